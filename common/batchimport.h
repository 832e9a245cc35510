#pragma once
// Batch import files: one site each, every file of the batch folder (which the
// program never creates). An INI-style file whose section "Lumaro Profile"
// holds the keys PROFILE, FORWARD, URL, TITLE, DESC, CATEGORY, KEY1..KEY18,
// NAME, COMPANY, CITY, COUNTRY, EMAIL, ADDRESS, STATE, ZIP, PHONE and FAX,
// names compared without letter case. A missing key takes its default
// ("None Entered", "Miscellaneous", "NA", "00000", "000-000-0000", the
// profiles' placeholder e-mail address, or the empty text); a key written
// with nothing after "=" is the empty text.
#include "siterecord.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class ProfileStore;

struct BatchImportFile
{
    QString profile;    // empty: imported into the site controls only
    SiteRecord record;  // its description is the one DESC line
    // FORWARD directly followed by URL.
    QString fullUrl() const { return record.forward + record.page; }
};

struct BatchImportError
{
    enum class Kind { None, ReadFailed, SaveFailed };
    Kind kind = Kind::None;
    QString file;  // the batch file being imported
    QString text;  // the message ("Cannot create file ...")
    bool isError() const { return kind != Kind::None; }
};

struct BatchImportResult
{
    QVector<BatchImportFile> imported;  // every file read, in order
    QStringList savedProfiles;          // profiles saved, in order
    BatchImportError error;
    bool ok() const { return !error.isError(); }
    // The full URLs of the imported files that have a profile, in order
    // (duplicates kept): what an unattended run submits.
    QStringList urlsToSubmit() const;
};

namespace BatchImport {
QString section();                       // "Lumaro Profile"
QString folder(const QString &baseDir);  // <base>/batch
// The names of the folder's files: no folders, no hidden files, sorted
// alphabetically without regard to case; empty when the folder is missing.
QStringList listFiles(const QString &batchDir);
// Throws AppError::cannotOpen when the file exists but cannot be read.
BatchImportFile read(const QString &path);
// Reads the named files of the folder in order; each record goes to `show`
// (the site controls), then a file with a profile is saved under it. The
// first failure (a file that cannot be read, a profile that cannot be saved)
// stops the import; what was saved before stays saved.
BatchImportResult import(const QString &batchDir, const QStringList &names, ProfileStore &store,
                         const std::function<void(const SiteRecord &)> &show);
// Deletes the named files of the folder that exist; returns the names of
// those that could not be deleted.
QStringList remove(const QString &batchDir, const QStringList &names);
}  // namespace BatchImport
