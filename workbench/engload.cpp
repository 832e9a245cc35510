/*
 * Runs the Load Engine List dialog over the engine-list NamedListStore of the sites folder.
 * FormShow fills the name box with the stored names. OK validates the name, loads the list into
 * m_engines and sets m_loaded. Delete removes the named list from the store and from the box. All
 * three run under guarded().
 */
#include "engload.h"

#include "messages.h"
#include "simplecombo.h"

#include <QPushButton>

namespace {
const QString kNoSuchList = QStringLiteral("There is no engine list by that name");
}

Tloadeng::Tloadeng(const QString &sitesDir, QWidget *parent)
    : NamedListDialog({QStringLiteral("Load Engine List"),
                       QStringLiteral("Please select an engine list to load:"),
                       QStringLiteral("loadlist"), true, false},
                      parent),
      m_store(NamedListStore::engineLists(sitesDir))
{
    // Every control gets topic 1041 first; the three buttons are then set to 1027, and reversing
    // the order would overwrite them.
    setHelpContextAll(1041);
    setHelpContext(okButton(), 1027);
    setHelpContext(cancelButton(), 1027);
    setHelpContext(deleteButton(), 1027);
}

void Tloadeng::FormShow()
{
    guarded(this, [&] {
        nameBox()->setItems(m_store.names());
    });
}

void Tloadeng::BitBtn1Click()
{
    guarded(this, [&] {
        const QString name = nameText();
        if (name.isEmpty()) {
            closeAfterFailure();
            return;
        }
        // A refused name returns without closing, so the user can correct it in place.
        if (!m_store.isValidName(name)) {
            Messages::show(this, m_store.refusedMessage(name));
            return;
        }
        if (!m_store.exists(name)) {
            Messages::show(this, kNoSuchList);
            closeAfterFailure();
            return;
        }
        QStringList items;
        // m_engines and m_loaded change only when the load finished, so after a failure loaded()
        // stays false and the caller keeps its choice.
        if (succeeded([&] { items = m_store.load(name); })) {
            m_engines = items;
            m_loaded = true;
            closeAfterOk();
        } else {
            closeAfterFailure();
        }
    });
}

void Tloadeng::deletesiteClick()
{
    guarded(this, [&] {
        const QString name = nameText();
        if (name.isEmpty()) {
            Messages::show(this, QStringLiteral("Please select an engine list to delete."));
            return;
        }
        // The name leaves the dialog's list even when the store reports that nothing was removed.
        const bool removed = m_store.remove(name, true);
        removeListedName(name);
        if (!removed)
            Messages::show(this, kNoSuchList);
    });
}
