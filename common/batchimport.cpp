/*
 * Turns each file of the batch folder into a site record. listFiles picks and orders the names,
 * and read fills a BatchImportFile from one INI section, giving a default to every absent key.
 * import walks the chosen names, hands each record to the display callback and saves those that
 * name a profile into the ProfileStore. The first read or save failure ends import with the
 * partial result and an error naming the file. remove deletes files by name and skips those
 * already gone, and urlsToSubmit gives the forward-plus-page URLs of the files that have a
 * profile.
 */
#include "batchimport.h"

#include "apperror.h"
#include "inifile.h"
#include "names.h"
#include "profilestore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// Default for the free-text fields an INI file leaves out.
const QString kNoneEntered = QStringLiteral("None Entered");
// One default shared by both PHONE and FAX.
const QString kNoPhone = QStringLiteral("000-000-0000");

}  // namespace

QStringList BatchImportResult::urlsToSubmit() const
{
    QStringList urls;
    for (const BatchImportFile &f : imported) {
        // Files without a profile were only shown, not saved, so they add no URL; two files with
        // the same URL give it twice.
        if (!f.profile.isEmpty())
            urls.append(f.fullUrl());
    }
    return urls;
}

namespace BatchImport {

QString section()
{
    return QStringLiteral("Lumaro Profile");
}

QString folder(const QString &baseDir)
{
    return baseDir + QStringLiteral("/batch");
}

QStringList listFiles(const QString &batchDir)
{
    QDir dir(batchDir);
    // A missing path and a plain file both give an empty list, not an error.
    if (!QFileInfo(batchDir).isDir())
        return QStringList();
    // Without QDir::Hidden, hidden files are left out. QDir's name order is then re-sorted without
    // case; stable_sort keeps QDir's order among names equal but for case, e.g. "A.ini" and
    // "a.ini".
    QStringList names = dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

BatchImportFile read(const QString &path)
{
    const IniFile ini(path);
    const QString s = section();
    // Reads one key of the profile section; a key that is not found gives def, which is the empty
    // text when none is passed.
    auto value = [&](const char *key, const QString &def = QString()) {
        return ini.readString(s, QString::fromLatin1(key), def);
    };

    BatchImportFile f;
    SiteRecord &r = f.record;
    f.profile = value("PROFILE");
    r.forward = value("FORWARD");
    r.page = value("URL");
    r.title = value("TITLE", kNoneEntered);
    const QString desc = value("DESC", kNoneEntered);
    r.category = value("CATEGORY", QStringLiteral("Miscellaneous"));
    // One KEYn per slot of the record's fixed key array, numbered from 1: slot 0 reads KEY1, and
    // an absent key gives the empty text.
    for (int i = 0; i < int(r.keys.size()); ++i)
        r.keys[size_t(i)] = ini.readString(s, QStringLiteral("KEY%1").arg(i + 1));
    r.name = value("NAME");
    r.company = value("COMPANY", kNoneEntered);
    r.city = value("CITY", kNoneEntered);
    r.country = value("COUNTRY", kNoneEntered);
    // The placeholder address comes from ProfileStore, so it follows that class rather than a
    // literal here.
    r.email = value("EMAIL", ProfileStore::defaultEmail());
    r.address = value("ADDRESS", kNoneEntered);
    r.state = value("STATE", QStringLiteral("NA"));
    r.zip = value("ZIP", QStringLiteral("00000"));
    r.phone = value("PHONE", kNoPhone);
    r.fax = value("FAX", kNoPhone);
    // The description last: its one line replaces the memo's lines.
    r.desc = QStringList{desc};
    return f;
}

BatchImportResult import(const QString &batchDir, const QStringList &names, ProfileStore &store,
                         const std::function<void(const SiteRecord &)> &show)
{
    BatchImportResult result;
    for (const QString &name : names) {
        const QString path = batchDir + QLatin1Char('/') + name;
        BatchImportFile file;
        try {
            // A name that isPlainFileName rejects is reported as a read failure, with the joined
            // path in the message, before anything is opened.
            if (!Names::isPlainFileName(name))
                throw AppError::cannotOpen(path);
            file = read(path);
        } catch (const AppError &e) {
            // The error names the batch file, not its full path; files read before it stay in
            // imported.
            result.error.kind = BatchImportError::Kind::ReadFailed;
            result.error.file = name;
            result.error.text = e.message();
            return result;
        }
        // The record is shown before the save, so it is shown even when saving it then fails.
        if (show)
            show(file.record);
        if (!file.profile.isEmpty()) {
            try {
                store.save(file.profile, file.record);
            } catch (const AppError &e) {
                result.error.kind = BatchImportError::Kind::SaveFailed;
                result.error.file = name;
                result.error.text = e.message();
                return result;
            }
            // Reached only after a successful save; a profile named by two files appears here
            // twice.
            result.savedProfiles.append(file.profile);
        }
        result.imported.append(file);
    }
    return result;
}

QStringList remove(const QString &batchDir, const QStringList &names)
{
    QStringList failed;
    for (const QString &name : names) {
        // Rejected names are reported as failed, unlike names whose file is simply missing.
        if (!Names::isPlainFileName(name)) {
            failed.append(name);
            continue;
        }
        const QString path = batchDir + QLatin1Char('/') + name;
        const QFileInfo info(path);
        // A dangling symbolic link fails exists() but is still removed; anything truly absent
        // counts as done, not failed.
        if (!info.exists() && !info.isSymLink())
            continue;
        if (!QFile::remove(path))
            failed.append(name);
    }
    return failed;
}

}  // namespace BatchImport
