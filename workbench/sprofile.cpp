/*
 * Each time the save dialog is shown, it reloads its hidden URL list and the name choices from the
 * store. Its OK handler saves the record copied at construction under the typed name.
 */
#include "sprofile.h"

#include "messages.h"
#include "simplecombo.h"

#include <QListWidget>

Tsitesave::Tsitesave(ProfileStore &store, const SiteRecord &record, QWidget *parent)
    : NamedListDialog({QStringLiteral("Save Site Profile"), QStringLiteral("Enter a name for this site profile"),
                       QStringLiteral("profiles"), false, true},
                      parent),
      m_store(store), m_record(record)
{
    m_webtext = new QListWidget(this);
    m_webtext->setObjectName(QStringLiteral("webtext"));
    m_webtext->hide();
}

void Tsitesave::FormShow()
{
    guarded(this, [&] {
        m_webtext->clear();
        m_webtext->addItems(m_store.urls());
        nameBox()->setItems(m_store.names());
        // The name box offers every stored name but starts with an empty text.
        nameBox()->setText(QString());
    });
}

void Tsitesave::BitBtn1Click()
{
    guarded(this, [&] {
        const QString name = nameText();
        if (name.isEmpty()) {
            Messages::show(this, ProfileStore::emptyNameMessage());
            return;
        }
        // m_saved is set only when the save succeeds, so saved() stays false after a failed write
        // even though the dialog closes.
        if (succeeded([&] { m_store.save(name, m_record); })) {
            m_saved = true;
            setOutcome(name);
            closeAfterOk();
        } else {
            closeAfterFailure();
        }
    });
}
