/*
 * Saves a given list of site URLs as a named batch list through the shared named-list dialog. When
 * the dialog is shown, the name box is filled with the stored names. OK checks the typed name and
 * writes the list. The dialog then closes whether the write worked or failed.
 */
#include "savebatchlist.h"

#include "messages.h"
#include "simplecombo.h"

Tsavebatch::Tsavebatch(const QString &sitesDir, const QStringList &urls, QWidget *parent)
    : NamedListDialog({QStringLiteral("Save Batch List"),
                       QStringLiteral("Please select a name for this batch list:"),
                       QStringLiteral("profiles"), false, false},
                      parent),
      m_store(NamedListStore::batchLists(sitesDir)),
      m_urls(urls)
{
    setHelpContextAll(1042);
}

bool Tsavebatch::inbatchnames(const QString &name) const
{
    return nameBox()->contains(name);
}

void Tsavebatch::FormShow()
{
    guarded(this, [&] {
        nameBox()->setItems(m_store.names());
    });
}

void Tsavebatch::BitBtn1Click()
{
    guarded(this, [&] {
        const QString name = nameText();
        // A refused name is explained and the dialog stays open for another try.
        if (!m_store.isValidName(name)) {
            Messages::show(this, m_store.refusedMessage(name));
            return;
        }
        // m_saved, which saved() reports, is set only when the save ran through.
        if (succeeded([&] { m_store.save(name, m_urls); })) {
            m_saved = true;
            // A name picked from the existing entries is not added a second time.
            if (!inbatchnames(name))
                nameBox()->addItem(name);
            closeAfterOk();
        } else {
            closeAfterFailure();
        }
    });
}
