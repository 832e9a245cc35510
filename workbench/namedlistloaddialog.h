#pragma once
// Loads a saved list, or deletes one, for the kind of list its NamedListUse
// names. After the dialog, outcome() tells whether a list was loaded and
// holds its items; when nothing was loaded the caller keeps what it has.
#include "namedlistdialog.h"
#include "namedlistuse.h"

class NamedListLoadDialog : public NamedListDialog
{
    Q_OBJECT
public:
    NamedListLoadDialog(const NamedListUse &use, QWidget *parent = nullptr);

public slots:
    // Loads the list named by the edit line. A refused name other than the
    // empty one is explained and the dialog stays open.
    void BitBtn1Click() override;
    // Deletes the list named by the edit line: its file and its entry in the
    // name list and in the dialog's list. Asks nothing; the dialog stays open.
    void deletesiteClick() override;

protected:
    void FormShow() override;

private:
    NamedListUse m_use;
};
