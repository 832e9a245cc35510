#pragma once
// "Save Site Profile": stores the site record under a name in the profile store.
#include "namedlistdialog.h"
#include "profilestore.h"
#include "siterecord.h"

class QListWidget;

class Tsitesave : public NamedListDialog
{
    Q_OBJECT
public:
    Tsitesave(ProfileStore &store, const SiteRecord &record, QWidget *parent = nullptr);

    bool saved() const { return m_saved; }

public slots:
    // Stores the record under the edit line's name. An empty name is refused
    // with a message and the dialog stays open; a failed write is shown and the
    // dialog closes.
    void BitBtn1Click() override;

protected:
    void FormShow() override;

private:
    ProfileStore &m_store;
    SiteRecord m_record;
    QListWidget *m_webtext = nullptr;  // `webtext`: the stored URLs (never shown)
    bool m_saved = false;
};
