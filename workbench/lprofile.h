#pragma once
// "Load Site Profile": loads a stored site profile, or deletes one.
#include "namedlistdialog.h"
#include "profilestore.h"

class QListWidget;

class Tsiteload : public NamedListDialog
{
    Q_OBJECT
public:
    Tsiteload(ProfileStore &store, QWidget *parent = nullptr);

    // After the dialog: whether a profile was loaded, and what it holds (a name
    // that is not stored gives the defaults of every value).
    bool loaded() const { return m_loaded; }
    ProfileStore::Loaded result() const { return m_result; }

public slots:
    // Loads the profile named by the edit line (a double click in the list does
    // the same) and closes.
    void BitBtn1Click() override;
    // Deletes the profile named by the edit line: its record, its URL when no
    // later profile took it over, and its name in the name list and in the
    // dialog's list. Asks nothing; the dialog stays open with the name in the
    // edit line. A name with nothing stored is reported.
    void deletesiteClick() override;

protected:
    void FormShow() override;

private:
    ProfileStore &m_store;
    QListWidget *m_urls = nullptr;  // `urls`: the stored URLs (never shown)
    ProfileStore::Loaded m_result;
    bool m_loaded = false;
};
