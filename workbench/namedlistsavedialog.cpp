/*
 * Save dialog with no Delete button. FormShow lists the names already saved. OK checks the name,
 * saves the items given at construction, records the outcome, and makes sure the name appears in
 * the box.
 */
#include "namedlistsavedialog.h"

#include "messages.h"
#include "simplecombo.h"

NamedListSaveDialog::NamedListSaveDialog(const NamedListUse &use, const QStringList &items, QWidget *parent)
    : NamedListDialog({use.saveCaption, use.saveLabel, use.saveBoxName, false, false}, parent), m_use(use),
      m_items(items)
{
    setHelpContextAll(use.saveHelp);
}

void NamedListSaveDialog::FormShow()
{
    guarded(this, [&] { nameBox()->setItems(m_use.store.names()); });
}

void NamedListSaveDialog::BitBtn1Click()
{
    guarded(this, [&] {
        const QString name = nameText();
        if (!m_use.store.isValidName(name)) {
            Messages::show(this, m_use.store.refusedMessage(name));
            return;
        }
        if (succeeded([&] { m_use.store.save(name, m_items); })) {
            setOutcome(name);
            // Saving under a name already listed does not add it a second time.
            if (!nameBox()->contains(name))
                nameBox()->addItem(name);
            closeAfterOk();
        } else {
            // A failed save was already shown by succeeded(); the outcome stays not done.
            closeAfterFailure();
        }
    });
}
