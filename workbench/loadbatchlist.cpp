/*
 * Loads or deletes the saved batch lists in sitesDir. FormShow fills the name box from the store
 * each time the dialog is shown. OK loads the named list into m_urls and closes. Delete removes
 * the list and its listed name and leaves the dialog open. The result is reported through loaded()
 * and urls(), and the shared outcome is never set.
 */
#include "loadbatchlist.h"

#include "apperror.h"
#include "messages.h"
#include "simplecombo.h"

#include <QPushButton>

namespace {
const QString kNoSuchList = QStringLiteral("There is no batch list by that name");
}

Tloadbatch::Tloadbatch(const QString &sitesDir, QWidget *parent)
    : NamedListDialog({QStringLiteral("Load Batch List"),
                       QStringLiteral("Please select a batch list to load:"),
                       QStringLiteral("toloadlist"), true, true},
                      parent),
      m_store(NamedListStore::batchLists(sitesDir))
{
    // The whole dialog is set first so that the Delete button's own topic, set next, is not
    // overwritten.
    setHelpContextAll(1028);
    setHelpContext(deleteButton(), 1027);
}

void Tloadbatch::FormShow()
{
    guarded(this, [&] {
        nameBox()->setItems(m_store.names());
    });
}

void Tloadbatch::BitBtn1Click()
{
    guarded(this, [&] {
        const QString name = nameText();
        if (name.isEmpty()) {
            // No list has the empty name: the open error names the file it would be.
            closeAfterFailure();
            throw AppError::cannotOpen(m_store.sitesDir() + QStringLiteral("/.lmb"));
        }
        if (!m_store.isValidName(name)) {
            Messages::show(this, m_store.refusedMessage(name));
            return;
        }
        QStringList items;
        // A load error is shown by succeeded(); m_urls keeps its earlier value and the dialog
        // closes rejected.
        if (succeeded([&] { items = m_store.load(name); })) {
            m_urls = items;
            m_loaded = true;
            closeAfterOk();
        } else {
            closeAfterFailure();
        }
    });
}

void Tloadbatch::deletesiteClick()
{
    guarded(this, [&] {
        const QString name = nameText();
        if (name.isEmpty()) {
            Messages::show(this, QStringLiteral("Please select a batch list to delete."));
            return;
        }
        const bool removed = m_store.remove(name, true);
        // The name is dropped from the visible list even when the store had nothing to remove.
        removeListedName(name);
        if (!removed)
            Messages::show(this, kNoSuchList);
    });
}
