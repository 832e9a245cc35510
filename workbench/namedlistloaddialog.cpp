/*
 * Generic load-or-delete dialog driven by a NamedListUse, which supplies the texts, help topics,
 * store and behaviour flags. FormShow lists the stored names. OK checks the name and loads the
 * list into the shared outcome. Delete removes the file and the listed name.
 */
#include "namedlistloaddialog.h"

#include "apperror.h"
#include <QPushButton>
#include "messages.h"
#include "simplecombo.h"

NamedListLoadDialog::NamedListLoadDialog(const NamedListUse &use, QWidget *parent)
    : NamedListDialog({use.loadCaption, use.loadLabel, use.loadBoxName, true, use.doubleClickIsOk}, parent), m_use(use)
{
    // Set after the whole-dialog topic so they override it; a zero value leaves the buttons on the
    // dialog's topic.
    setHelpContextAll(use.loadHelp);
    if (use.loadButtonsHelp) {
        setHelpContext(okButton(), use.loadButtonsHelp);
        setHelpContext(cancelButton(), use.loadButtonsHelp);
    }
    // The Delete button always exists here, because the setup passes withDelete as true.
    setHelpContext(deleteButton(), use.deleteHelp);
}

void NamedListLoadDialog::FormShow()
{
    guarded(this, [&] { nameBox()->setItems(m_use.store.names()); });
}

void NamedListLoadDialog::BitBtn1Click()
{
    guarded(this, [&] {
        const QString name = nameText();
        if (name.isEmpty()) {
            // Closed before the optional throw. Without emptyNameIsOpenError, an empty name simply
            // closes the dialog with nothing loaded.
            closeAfterFailure();
            // No list has the empty name: the open error names the file it would be.
            if (m_use.emptyNameIsOpenError)
                throw AppError::cannotOpen(m_use.store.sitesDir() + QStringLiteral("/.lmb"));
            return;
        }
        if (!m_use.store.isValidName(name)) {
            Messages::show(this, m_use.store.refusedMessage(name));
            return;
        }
        // Without this flag, a missing list reaches load(), and its error is shown by succeeded().
        if (m_use.missingIsNoSuchList && !m_use.store.exists(name)) {
            Messages::show(this, m_use.noSuchList);
            closeAfterFailure();
            return;
        }
        QStringList items;
        // The loaded items go into the outcome; on failure the outcome stays not done.
        if (succeeded([&] { items = m_use.store.load(name); })) {
            setOutcome(name, items);
            closeAfterOk();
        } else {
            closeAfterFailure();
        }
    });
}

void NamedListLoadDialog::deletesiteClick()
{
    guarded(this, [&] {
        const QString name = nameText();
        if (name.isEmpty()) {
            Messages::show(this, m_use.chooseToDelete);
            return;
        }
        const bool removed = m_use.store.remove(name, true);
        // Removed from the visible list even when the store found nothing to delete.
        removeListedName(name);
        if (!removed)
            Messages::show(this, m_use.noSuchList);
    });
}
