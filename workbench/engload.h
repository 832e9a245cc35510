#pragma once
// "Load Engine List": loads a saved engine list, or deletes one.
#include "namedlistdialog.h"
#include "namedlists.h"

#include <QStringList>

class Tloadeng : public NamedListDialog
{
    Q_OBJECT
public:
    Tloadeng(const QString &sitesDir, QWidget *parent = nullptr);

    // After the dialog: whether a list was loaded, and its engines. When nothing
    // was loaded the caller keeps its current choice.
    bool loaded() const { return m_loaded; }
    QStringList engines() const { return m_engines; }

public slots:
    // Loads the list named by the edit line. An empty name closes the dialog
    // without a message; a name with no list file gives "There is no engine list
    // by that name" and closes; a refused name is explained and the dialog stays.
    void BitBtn1Click() override;
    // Deletes the list named by the edit line: its file and its entry in the
    // name list and in the dialog's list. Asks nothing; the dialog stays open.
    void deletesiteClick() override;

protected:
    void FormShow() override;

private:
    NamedListStore m_store;
    QStringList m_engines;
    bool m_loaded = false;
};
