/*
 * Keeps site profiles in four sites-folder files plus last.lmx: two plain lists (profile names and
 * full URLs) and two INI files (records by profile name, and the last profile saved per full URL).
 * save writes them in the order names, URLs, records, map. remove walks them in the same order,
 * but touches the URL list only when the map still names the profile being removed. Records are
 * written through storedValues/writeRecord and read through readRecord, which shares the key names
 * and fills missing keys from a Defaults value; last.lmx uses the same layout under one section.
 */
#include "profilestore.h"

#include "apperror.h"
#include "inifile.h"
#include "names.h"
#include "plainlist.h"

#include <QDir>
#include <QFileInfo>
#include <QPair>
#include <QVector>

namespace {

const QString kNames = QStringLiteral("lmxplist.lmx");
const QString kUrls = QStringLiteral("lmxurls.lmx");
const QString kProfiles = QStringLiteral("lmxprofiles.lmx");
const QString kUrlMap = QStringLiteral("lmxurlsrev.lmx");
const QString kLast = QStringLiteral("last.lmx");
const QString kLastSection = QStringLiteral("LastSaved");
const QString kProfileKey = QStringLiteral("profile");
const QString kLastRunKey = QStringLiteral("LASTRUN");
const QString kNoneEntered = QStringLiteral("None Entered");

// Keys are numbered from 1 in the file: index 0 gives "KEY1".
QString keyName(int i)
{
    return QStringLiteral("KEY%1").arg(i + 1);
}

// The record's keys in the order and letter case in which they are written.
QVector<QPair<QString, QString>> storedValues(const SiteRecord &r)
{
    QVector<QPair<QString, QString>> v;
    v.reserve(33);
    v.append({QStringLiteral("FORWARD"), r.forward});
    v.append({QStringLiteral("URL"), r.page});
    v.append({QStringLiteral("TITLE"), r.title});
    // The description list is stored as one value; readRecord turns it back into a list with
    // descriptionFromStored.
    v.append({QStringLiteral("desc"), r.joinedDescription()});
    v.append({QStringLiteral("CATEGORY"), r.category});
    for (int i = 0; i < int(r.keys.size()); ++i)
        v.append({keyName(i), r.keys[size_t(i)]});
    v.append({QStringLiteral("NAME"), r.name});
    v.append({QStringLiteral("COMPANY"), r.company});
    v.append({QStringLiteral("CITY"), r.city});
    v.append({QStringLiteral("COUNTRY"), r.country});
    v.append({QStringLiteral("email"), r.email});
    v.append({QStringLiteral("address"), r.address});
    v.append({QStringLiteral("state"), r.state});
    v.append({QStringLiteral("zip"), r.zip});
    v.append({QStringLiteral("phone"), r.phone});
    v.append({QStringLiteral("fax"), r.fax});
    return v;
}

// Only the listed keys are written into the section; any other key already there, LASTRUN among
// them, is left alone.
void writeRecord(IniFile &ini, const QString &section, const SiteRecord &r)
{
    for (const auto &kv : storedValues(r))
        ini.writeString(section, kv.first, kv.second);
}

// Fallbacks for keys missing from a section. A default-constructed Defaults, as readLastSite uses,
// makes every missing value an empty string.
struct Defaults
{
    QString title, desc, category, company, city, country, email, address, state, zip, phone, fax;
};

SiteRecord readRecord(const IniFile &ini, const QString &section, const Defaults &d)
{
    SiteRecord r;
    // FORWARD, URL, the KEY values and NAME take no default and come back empty when missing.
    r.forward = ini.readString(section, QStringLiteral("FORWARD"));
    r.page = ini.readString(section, QStringLiteral("URL"));
    r.title = ini.readString(section, QStringLiteral("TITLE"), d.title);
    const QString desc = ini.readString(section, QStringLiteral("DESC"), d.desc);
    r.category = ini.readString(section, QStringLiteral("CATEGORY"), d.category);
    for (int i = 0; i < int(r.keys.size()); ++i)
        r.keys[size_t(i)] = ini.readString(section, keyName(i));
    r.name = ini.readString(section, QStringLiteral("NAME"));
    r.company = ini.readString(section, QStringLiteral("COMPANY"), d.company);
    r.city = ini.readString(section, QStringLiteral("CITY"), d.city);
    r.country = ini.readString(section, QStringLiteral("COUNTRY"), d.country);
    r.email = ini.readString(section, QStringLiteral("EMAIL"), d.email);
    r.address = ini.readString(section, QStringLiteral("ADDRESS"), d.address);
    r.state = ini.readString(section, QStringLiteral("STATE"), d.state);
    r.zip = ini.readString(section, QStringLiteral("ZIP"), d.zip);
    r.phone = ini.readString(section, QStringLiteral("PHONE"), d.phone);
    r.fax = ini.readString(section, QStringLiteral("FAX"), d.fax);
    // A stored DESC is split back into lines. Without one, the default becomes a single line, and
    // an empty default leaves desc as it is: load gives {"None Entered"}, readLastSite no line.
    if (ini.valueExists(section, QStringLiteral("DESC")))
        r.desc = SiteRecord::descriptionFromStored(desc);
    else if (!desc.isEmpty())
        r.desc = QStringList{desc};  // the default is the memo's one line as it stands
    return r;
}

QStringList readListIfAny(const QString &path)
{
    // A missing list reads as empty instead of raising PlainList::read's cannotOpen.
    return PlainList::exists(path) ? PlainList::read(path) : QStringList();
}

void ensureFolder(const QString &dir, const QString &firstFile)
{
    // A folder that cannot be made is reported as the first file that would be written in it, so
    // the message names a file.
    if (!QDir().mkpath(dir))
        throw AppError::cannotCreate(firstFile);
}

}  // namespace

ProfileStore::ProfileStore(const QString &sitesDir) : m_dir(sitesDir)
{}

QString ProfileStore::namesPath() const
{
    return m_dir + QLatin1Char('/') + kNames;
}
QString ProfileStore::urlsPath() const
{
    return m_dir + QLatin1Char('/') + kUrls;
}
QString ProfileStore::profilesPath() const
{
    return m_dir + QLatin1Char('/') + kProfiles;
}
QString ProfileStore::urlMapPath() const
{
    return m_dir + QLatin1Char('/') + kUrlMap;
}
QString ProfileStore::lastSitePath() const
{
    return m_dir + QLatin1Char('/') + kLast;
}

QString ProfileStore::emptyNameMessage()
{
    return QStringLiteral("You must enter a name for this site profile.");
}

bool ProfileStore::hasProfiles() const
{
    return QFileInfo(profilesPath()).isFile();
}
QStringList ProfileStore::names() const
{
    return readListIfAny(namesPath());
}
QStringList ProfileStore::urls() const
{
    return readListIfAny(urlsPath());
}

QString ProfileStore::defaultEmail()
{
    return QStringLiteral("None@Entered");
}

void ProfileStore::save(const QString &name, const SiteRecord &record)
{
    // Both checks run before the folder or any file is touched, so a refused name writes nothing.
    if (name.isEmpty())
        throw AppError(emptyNameMessage());
    // A lone surrogate cannot be written: the name list and the section header
    // would hold another name than the one asked for.
    if (!Names::isWellFormed(name))
        throw AppError(Names::refusedMessage(name));

    ensureFolder(m_dir, namesPath());

    // The name is appended only when new, but the name file is rewritten on every save.
    QStringList nameList = names();
    if (!nameList.contains(name))
        nameList.append(name);
    PlainList::write(namesPath(), nameList);

    // The URL list and the map are keyed by record.fullUrl(). remove() builds its key from the
    // stored FORWARD and URL values.
    const QString url = record.fullUrl();
    QStringList urlList = urls();
    if (!url.isEmpty() && !urlList.contains(url))
        urlList.append(url);
    // Rewritten even when the URL is empty and nothing was added.
    PlainList::write(urlsPath(), urlList);

    IniFile profiles(profilesPath());
    writeRecord(profiles, name, record);
    profiles.save();

    // The map holds the profile saved last with this URL: saving a second profile with the same
    // URL moves the entry to it.
    if (!url.isEmpty()) {
        IniFile map(urlMapPath());
        map.writeString(url, kProfileKey, name);
        map.save();
    }
}

ProfileStore::Loaded ProfileStore::load(const QString &name) const
{
    Defaults d;
    d.title = kNoneEntered;
    d.desc = kNoneEntered;
    d.category = QStringLiteral("Miscellaneous");
    d.company = kNoneEntered;
    d.city = kNoneEntered;
    d.country = kNoneEntered;
    d.email = defaultEmail();
    d.address = kNoneEntered;
    d.state = QStringLiteral("NA");
    d.zip = QStringLiteral("00000");
    d.phone = QStringLiteral("000-000-0000");
    d.fax = QStringLiteral("000-000-0000");

    const IniFile ini(profilesPath());
    Loaded out;
    // A profile that was never stamped by stampLastRun shows this text.
    out.lastRun = ini.readString(name, kLastRunKey, QStringLiteral("Last Submission: Unknown"));
    out.record = readRecord(ini, name, d);
    return out;
}

bool ProfileStore::remove(const QString &name, bool removeNameFromList)
{
    bool removedAnything = false;

    QString url;
    if (QFileInfo::exists(profilesPath())) {
        IniFile profiles(profilesPath());
        // Read before the section is erased, since afterwards the values are gone.
        url = profiles.readString(name, QStringLiteral("FORWARD")) + profiles.readString(name, QStringLiteral("URL"));
        // A name without a section still goes on to the map and the lists.
        if (profiles.sectionExists(name)) {
            profiles.eraseSection(name);
            profiles.save();
            removedAnything = true;
        }
    }

    // The URL belongs to this profile only while the map still names it; a later
    // profile saved with the same URL keeps its listing and its map entry.
    bool urlWasOurs = false;
    if (!url.isEmpty() && QFileInfo::exists(urlMapPath())) {
        IniFile map(urlMapPath());
        // The entry goes only while it still names this profile; an entry taken over by a later
        // save stays.
        if (map.sectionExists(url) && map.readString(url, kProfileKey) == name) {
            map.eraseSection(url);
            map.save();
            urlWasOurs = true;
            removedAnything = true;
        }
    }

    // removeAll drops every line equal to the URL, not only the first.
    if (urlWasOurs && PlainList::exists(urlsPath())) {
        QStringList urlList = PlainList::read(urlsPath());
        if (urlList.removeAll(url) > 0) {
            PlainList::write(urlsPath(), urlList);
            removedAnything = true;
        }
    }

    if (removeNameFromList && PlainList::exists(namesPath())) {
        QStringList nameList = PlainList::read(namesPath());
        if (nameList.removeAll(name) > 0) {
            PlainList::write(namesPath(), nameList);
            removedAnything = true;
        }
    }

    // True when any of the files changed.
    return removedAnything;
}

QString ProfileStore::profileForUrl(const QString &fullUrl) const
{
    // An empty URL or a missing map gives an empty name without opening any file.
    if (fullUrl.isEmpty() || !QFileInfo::exists(urlMapPath()))
        return QString();
    const IniFile map(urlMapPath());
    return map.readString(fullUrl, kProfileKey);
}

void ProfileStore::stampLastRun(const QString &name, const QString &date)
{
    // Quietly does nothing for an empty name, a missing profiles file or a missing section, so no
    // new section is ever made here.
    if (name.isEmpty() || !QFileInfo::exists(profilesPath()))
        return;
    IniFile profiles(profilesPath());
    if (!profiles.sectionExists(name))
        return;
    profiles.writeString(name, kLastRunKey, QStringLiteral("Last Submission: ") + date);
    profiles.save();
}

SiteRecord ProfileStore::readLastSite() const
{
    if (!QFileInfo::exists(lastSitePath()))
        return SiteRecord();
    const IniFile ini(lastSitePath());
    // Empty Defaults: missing keys come back empty here, unlike load(), which fills in "None
    // Entered" and the like.
    return readRecord(ini, kLastSection, Defaults());
}

void ProfileStore::writeLastSite(const SiteRecord &record)
{
    ensureFolder(m_dir, lastSitePath());
    IniFile ini(lastSitePath());
    writeRecord(ini, kLastSection, record);
    ini.save();
}
