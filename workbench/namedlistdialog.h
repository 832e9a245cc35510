#pragma once
// The common shape of the named-list dialogs (site profiles, engine lists,
// batch lists): a caption label over a name box of the simple style (edit line
// above an always-open list), an optional "Delete" button, Cancel and OK.
// Layout in namedlistdialog.ui. Modal, fixed size, no title-bar buttons,
// centred on the screen. OK is the default button; Esc cancels.
//
// Subclasses fill the name box in FormShow() (each time the dialog is shown),
// act in BitBtn1Click() (OK) and, when they have one, deletesiteClick(). The
// dialog closes only when a handler calls closeAfterOk() or closeAfterFailure().
#include "messages.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>

class QLabel;
class QPushButton;
class SimpleCombo;
namespace Ui {
class NamedListDialog;
}

class NamedListDialog : public QDialog
{
    Q_OBJECT
public:
    struct Setup
    {
        QString caption;
        QString label;
        QString boxName;               // objectName of the name box
        bool withDelete = false;       // "Delete" button `deletesite`
        bool doubleClickIsOk = false;  // a double click in the list presses OK
    };

    NamedListDialog(const Setup &setup, QWidget *parent);
    ~NamedListDialog() override;

    SimpleCombo *nameBox() const { return m_box; }
    QLabel *captionLabel() const { return m_label; }
    QPushButton *okButton() const { return m_ok; }          // `BitBtn1`
    QPushButton *cancelButton() const { return m_cancel; }  // `BitBtn2`
    QPushButton *deleteButton() const { return m_delete; }  // `deletesite`, or null
    // The text of the name box's edit line: the name every action uses.
    QString nameText() const;

    // What the dialog did, once it has closed: every named-list dialog
    // reports through this one result.
    struct Outcome
    {
        bool done = false;  // the list was saved or loaded
        QString name;       // under this name
        QStringList items;  // what a load dialog loaded
    };
    const Outcome &outcome() const { return m_outcome; }

public slots:
    virtual void BitBtn1Click() = 0;
    virtual void deletesiteClick() {}

protected:
    virtual void FormShow() {}
    void showEvent(QShowEvent *event) override;

    // Runs `body` as a guarded handler step: true when it ended normally, false
    // when it raised an error (already shown in the error box).
    template <typename F> bool succeeded(F &&body)
    {
        bool ok = false;
        guarded(this, [&] {
            body();
            ok = true;
        });
        return ok;
    }

    void setOutcome(const QString &name, const QStringList &items = {}) { m_outcome = {true, name, items}; }
    void closeAfterOk() { accept(); }
    void closeAfterFailure() { reject(); }
    // Removes every item of the name box's list equal to `name` (exact).
    void removeListedName(const QString &name);
    // Puts the help topic on the dialog and all its controls.
    void setHelpContextAll(int context);
    static void setHelpContext(QWidget *w, int context);

private:
    std::unique_ptr<Ui::NamedListDialog> m_form;
    Outcome m_outcome;
    SimpleCombo *m_box = nullptr;
    QLabel *m_label = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_delete = nullptr;
};
