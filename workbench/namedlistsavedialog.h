#pragma once
// Saves a list under a name (sites/<name>.<ext>, the name added to the list
// of names), for the kind of list its NamedListUse names.
#include "namedlistdialog.h"
#include "namedlistuse.h"

class NamedListSaveDialog : public NamedListDialog
{
    Q_OBJECT
public:
    NamedListSaveDialog(const NamedListUse &use, const QStringList &items, QWidget *parent = nullptr);

public slots:
    // A refused name (empty, or unusable as a file name) is explained and the
    // dialog stays open for a corrected name; a failed write is shown and the
    // dialog closes.
    void BitBtn1Click() override;

protected:
    void FormShow() override;

private:
    NamedListUse m_use;
    QStringList m_items;
};
