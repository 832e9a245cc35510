#pragma once
// "Load Batch List": loads a saved batch list, or deletes one.
#include "namedlistdialog.h"
#include "namedlists.h"

#include <QStringList>

class Tloadbatch : public NamedListDialog
{
    Q_OBJECT
public:
    Tloadbatch(const QString &sitesDir, QWidget *parent = nullptr);

    // After the dialog: whether a list was loaded, and its sites. When nothing
    // was loaded the caller keeps its current sites.
    bool loaded() const { return m_loaded; }
    QStringList urls() const { return m_urls; }

public slots:
    // Loads the list named by the edit line (a double click in the list does
    // the same). A name with no list file gives "Cannot open file " + its path
    // and closes; a refused name other than the empty one is explained and the
    // dialog stays open.
    void BitBtn1Click() override;
    // Deletes the list named by the edit line: its file and its entry in the
    // name list and in the dialog's list. Asks nothing; the dialog stays open.
    void deletesiteClick() override;

protected:
    void FormShow() override;

private:
    NamedListStore m_store;
    QStringList m_urls;
    bool m_loaded = false;
};
