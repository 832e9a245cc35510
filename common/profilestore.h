#pragma once
// The site profiles kept in the sites folder:
//   lmxplist.lmx    profile names (plain list, order of first save)
//   lmxurls.lmx     full URLs (plain list, order of first save)
//   lmxprofiles.lmx one section per profile name (INI)
//   lmxurlsrev.lmx  one section per full URL, key "profile" (INI)
// and sites/last.lmx, section LastSaved, the site on screen at exit.
#include "siterecord.h"

#include <QString>
#include <QStringList>

class ProfileStore
{
public:
    explicit ProfileStore(const QString &sitesDir);
    QString sitesDir() const { return m_dir; }

    QString namesPath() const;
    QString urlsPath() const;
    QString profilesPath() const;
    QString urlMapPath() const;

    bool hasProfiles() const;                      // lmxprofiles.lmx exists
    QStringList names() const;                     // empty when missing
    QStringList urls() const;                      // empty when missing

    // Saves the record under `name` (empty name allowed, as the dialog allows it):
    // creates the folder, appends name and URL to their lists when new, writes the
    // keys in their order (LASTRUN and other keys stay), maps the URL to the name.
    void save(const QString &name, const SiteRecord &record);

    struct Loaded { SiteRecord record; QString lastRun; };
    // Every value, or its default when the profile or the key is missing.
    Loaded load(const QString &name) const;
    static QString defaultEmail();

    // Removes the profile's section, its URL from the URL list, and the URL's
    // map entry when the map names this profile. `removeNameFromList` removes the
    // name from the name list as well. Returns false when there was nothing to delete.
    bool remove(const QString &name, bool removeNameFromList = true);

    // The profile saved last for a full URL; empty when none.
    QString profileForUrl(const QString &fullUrl) const;
    // LASTRUN = "Last Submission: " + date.
    void stampLastRun(const QString &name, const QString &date);

    // sites/last.lmx
    QString lastSitePath() const;
    SiteRecord readLastSite() const;               // empty record when missing
    void writeLastSite(const SiteRecord &record);  // creates the folder first

private:
    QString m_dir;
};
