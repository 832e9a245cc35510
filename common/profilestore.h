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

    bool hasProfiles() const;   // lmxprofiles.lmx exists
    QStringList names() const;  // empty when missing
    QStringList urls() const;   // empty when missing

    // Saves the record under `name`: creates the folder, appends name and URL to
    // their lists when new, writes the keys in their order (LASTRUN and other keys
    // stay), maps the URL to the name. An empty name is refused with
    // AppError(emptyNameMessage()), a name that is not well-formed Unicode with
    // AppError(Names::refusedMessage(name)); an empty full URL is neither
    // listed nor mapped.
    void save(const QString &name, const SiteRecord &record);
    static QString emptyNameMessage();

    struct Loaded
    {
        SiteRecord record;
        QString lastRun;
    };
    // Every value, or its default when the profile or the key is missing.
    Loaded load(const QString &name) const;
    static QString defaultEmail();

    // Removes the profile's section; when the URL's map entry names this profile,
    // that entry and the URL's line in the URL list go too (a URL that a later
    // profile was saved with stays listed and mapped to it). `removeNameFromList`
    // removes the name from the name list as well. Only files that change are
    // written. Returns false when there was nothing to delete.
    bool remove(const QString &name, bool removeNameFromList = true);

    // The profile saved last for a full URL; empty when none.
    QString profileForUrl(const QString &fullUrl) const;
    // LASTRUN = "Last Submission: " + date, only in a profile section that exists.
    void stampLastRun(const QString &name, const QString &date);

    // sites/last.lmx
    QString lastSitePath() const;
    SiteRecord readLastSite() const;               // empty record when missing
    void writeLastSite(const SiteRecord &record);  // creates the folder first

private:
    QString m_dir;
};
