#pragma once
// "Save Engine List": saves the engines to submit under a name (sites/<name>.lmx,
// the name listed in sites/englist.lmx).
#include "namedlistdialog.h"
#include "namedlists.h"

#include <QStringList>

class Tsaveeng : public NamedListDialog
{
    Q_OBJECT
public:
    Tsaveeng(const QString &sitesDir, const QStringList &engines, QWidget *parent = nullptr);

    // True once OK has stored the list.
    bool saved() const { return m_saved; }
    // Is `name` an item of the name list (exact comparison)?
    bool insavelist(const QString &name) const;

public slots:
    // A refused name (empty, or unusable as a file name) is explained and the
    // dialog stays open for a corrected name; a failed write is shown and the
    // dialog closes.
    void BitBtn1Click() override;

protected:
    void FormShow() override;

private:
    NamedListStore m_store;
    QStringList m_engines;
    bool m_saved = false;
};
