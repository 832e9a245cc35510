/*
 * Loads or deletes site profiles in a shared ProfileStore. The store is held by reference and must
 * outlive the dialog. A hidden list mirrors the store's URLs and is refilled on each show and
 * after each delete. OK loads the profile, keeps its contents in m_result, records the name as the
 * outcome, and closes.
 */
#include "lprofile.h"

#include "messages.h"
#include "simplecombo.h"

#include <QListWidget>

Tsiteload::Tsiteload(ProfileStore &store, QWidget *parent)
    : NamedListDialog({QStringLiteral("Load Site Profile"), QStringLiteral("Please select a site to load:"),
                       QStringLiteral("toloadlist"), true, true},
                      parent),
      m_store(store)
{
    // Owned by the dialog as a child and kept hidden.
    m_urls = new QListWidget(this);
    m_urls->setObjectName(QStringLiteral("urls"));
    m_urls->hide();
}

void Tsiteload::FormShow()
{
    guarded(this, [&] {
        nameBox()->setItems(m_store.names());
        m_urls->clear();
        m_urls->addItems(m_store.urls());
    });
}

void Tsiteload::BitBtn1Click()
{
    guarded(this, [&] {
        const QString name = nameText();
        ProfileStore::Loaded result;
        // The name goes to the store unchecked, including an empty one. A load error is shown by
        // succeeded() and closes the dialog rejected.
        if (succeeded([&] { result = m_store.load(name); })) {
            m_result = result;
            m_loaded = true;
            setOutcome(name);
            closeAfterOk();
        } else {
            closeAfterFailure();
        }
    });
}

void Tsiteload::deletesiteClick()
{
    guarded(this, [&] {
        const QString name = nameText();
        // remove() is tried even for an empty name. A false result then picks the message: an
        // empty name asks for a selection, any other name is reported as unknown.
        const bool removed = m_store.remove(name, true);
        removeListedName(name);
        m_urls->clear();
        m_urls->addItems(m_store.urls());
        if (!removed) {
            Messages::show(this,
                           name.isEmpty() ? QStringLiteral("Please select a site profile to delete.")
                                          : QStringLiteral("There is no site profile by that name."));
        }
    });
}
