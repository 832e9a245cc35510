#pragma once
// Unpacks a downloaded zip archive into one folder (the data folder), all or
// nothing:
// - each entry is written under the last part of its name (split on "/" and
//   "\"); entries whose last part is "", "." or ".." (folders) are skipped;
// - only regular files are taken: an entry that is a symbolic link, a device
//   or anything else but a file or a folder fails the whole archive;
// - every entry's CRC is checked, and the inflated bytes are counted as they
//   come (not taken from the archive's own size fields) against the limits;
// - everything is unpacked into a staging folder inside the target folder and
//   moved into place only when every entry unpacked cleanly; an existing file
//   of the same name is replaced (a symbolic link is replaced itself, never
//   followed), and so is one whose name differs only in letter case (the
//   file keeps its name); of two entries with the same name the last wins;
// - on any failure the target folder is left exactly as it was (a target
//   folder that had to be created is removed again).
// Errors are returned as values.
#include <QString>
#include <QStringList>

#include <functional>

struct ExtractLimits
{
    qint64 maxArchiveBytes = 32LL * 1024 * 1024;
    qint64 maxEntries = 10000;
    qint64 maxEntryBytes = 16LL * 1024 * 1024;
    qint64 maxTotalBytes = 256LL * 1024 * 1024;
};

struct ExtractError
{
    enum class Kind {
        None,
        NotAnArchive,     // missing, unreadable or not a zip archive
        ArchiveTooLarge,  // the archive file is larger than maxArchiveBytes
        TooManyEntries,
        EntryTooLarge,    // one entry inflates to more than maxEntryBytes
        TotalTooLarge,    // all entries inflate to more than maxTotalBytes
        NotARegularFile,  // a symbolic link, device, ... in the archive
        UnusableName,     // a name part with a control character
        CorruptEntry,     // CRC error, bad compressed data, encrypted entry
        WriteFailed,      // the staging folder or a file in it could not be written
        TargetBlocked,    // a folder stands where a file is to go, or a move failed
    };
    Kind kind = Kind::None;
    int code = 0;  // libzip's error code or errno, where there is one
    QString text;  // for the user

    bool isError() const { return kind != Kind::None; }
};

struct ExtractResult
{
    ExtractError error;
    QStringList installed;  // file names now in the target folder, in archive order
    qint64 entries = 0;     // entries in the archive
    qint64 inflatedBytes = 0;
    bool ok() const { return !error.isError(); }
};

// What the extraction reports while it works.
struct ExtractProgress
{
    enum class Step { DirectoryRead, EntryStarted, EntryData, EntryDone, Installed };
    Step step = Step::DirectoryRead;
    qint64 index = 0;  // entry index
    qint64 count = 0;  // entries in the archive
    QString name;      // the entry's name as stored
    qint64 bytes = 0;  // bytes of this entry so far
};

class ArchiveExtractor
{
public:
    using ProgressFn = std::function<void(const ExtractProgress &)>;

    explicit ArchiveExtractor(const ExtractLimits &limits = ExtractLimits());
    void setProgress(ProgressFn fn) { m_progress = std::move(fn); }

    ExtractResult extract(const QString &archivePath, const QString &targetDir) const;

    // The last part of an entry name: what follows the last "/" or "\".
    static QString lastNamePart(const QString &entryName);
    // "", "." and "..": no file of their own.
    static bool isSkippedName(const QString &part);

private:
    ExtractLimits m_limits;
    ProgressFn m_progress;
};
