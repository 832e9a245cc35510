/*
 * Unpacks a zip archive into a folder in three phases: checks on the archive and the target,
 * unpacking every entry into a staging folder, and moving the staged files into place. libzip
 * handles are held by RAII helpers (ZipCloser, ZipFileCloser, Fd), and each entry is written to a
 * staged file named by its index. A case-folded key maps each name to one Planned record. The move
 * phase parks replaced files in the staging folder and undoes its own steps in reverse on a
 * failure, while destructors remove the staging folder and a newly created target.
 */
#include "archiveextractor.h"

#include "names.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QVector>

#include <zip.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Kind = ExtractError::Kind;

ExtractError makeError(Kind kind, const QString &text, int code = 0)
{
    ExtractError e;
    e.kind = kind;
    e.code = code;
    e.text = text;
    return e;
}

QString zipErrorText(int code)
{
    zip_error_t error;
    // The libzip error record is filled from the code, turned into text, and released again.
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

QByteArray fsPath(const QString &path)
{
    // Encodes the path in the file system's encoding for the POSIX calls below.
    return QFile::encodeName(path);
}

// lstat(): the entry itself, a symbolic link not followed.
bool lstatPath(const QString &path, struct stat *st)
{
    return ::lstat(fsPath(path).constData(), st) == 0;
}

bool renamePath(const QString &from, const QString &to)
{
    // rename replaces an existing file at `to` in one step and acts on a symbolic link itself, not
    // on what it points to.
    return ::rename(fsPath(from).constData(), fsPath(to).constData()) == 0;
}

struct ZipCloser
{
    // zip_discard closes the archive without writing anything back.
    void operator()(zip_t *za) const { zip_discard(za); }
};
struct ZipFileCloser
{
    void operator()(zip_file_t *zf) const { zip_fclose(zf); }
};

class Fd
{
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }
    // Returns the close result so that errors reported only at close are caught; the descriptor is
    // cleared first so the destructor does not close it again.
    bool close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        // An interrupted write is retried, and a partial write advances the pointer to write the
        // rest. A write of 0 counts as failure, so the loop cannot spin.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

// A staging folder inside the target folder (same file system, so the final
// moves are renames), removed with everything in it when this goes.
class StagingDir
{
public:
    explicit StagingDir(const QString &parent)
    {
        // mkdtemp replaces the six X with a unique suffix and creates the folder; on failure
        // m_path stays empty and isValid reports false.
        QByteArray templ = fsPath(parent + QStringLiteral("/.lumaro-update-XXXXXX"));
        if (::mkdtemp(templ.data()))
            m_path = QFile::decodeName(templ);
    }
    ~StagingDir()
    {
        if (!m_path.isEmpty())
            QDir(m_path).removeRecursively();
    }
    StagingDir(const StagingDir &) = delete;
    StagingDir &operator=(const StagingDir &) = delete;
    bool isValid() const { return !m_path.isEmpty(); }
    QString path() const { return m_path; }
    QString name() const { return QFileInfo(m_path).fileName(); }

private:
    QString m_path;
};

struct Planned
{
    QString target;  // file name in the target folder
    QString staged;  // unpacked file in the staging folder
};

}  // namespace

ArchiveExtractor::ArchiveExtractor(const ExtractLimits &limits) : m_limits(limits)
{}

QString ArchiveExtractor::lastNamePart(const QString &entryName)
{
    const qsizetype slash = entryName.lastIndexOf(QLatin1Char('/'));
    const qsizetype backslash = entryName.lastIndexOf(QLatin1Char('\\'));
    const qsizetype cut = qMax(slash, backslash);
    // For a/b\c.txt the cut falls at the backslash and gives "c.txt"; a folder entry "a/b/" gives
    // "", which isSkippedName drops.
    return cut < 0 ? entryName : entryName.mid(cut + 1);
}

bool ArchiveExtractor::isSkippedName(const QString &part)
{
    return part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..");
}

ExtractResult ArchiveExtractor::extract(const QString &archivePath, const QString &targetDir) const
{
    ExtractResult result;
    // Clears the installed list, so a failed result never names any files.
    auto fail = [&result](const ExtractError &error) {
        result.error = error;
        result.installed.clear();
        return result;
    };
    auto report = [this](ExtractProgress::Step step, qint64 index, qint64 count, const QString &name, qint64 bytes) {
        // With no progress callback set, nothing is built or sent.
        if (!m_progress)
            return;
        ExtractProgress p;
        p.step = step;
        p.index = index;
        p.count = count;
        p.name = name;
        p.bytes = bytes;
        m_progress(p);
    };

    // ---- the archive
    const QFileInfo archiveInfo(archivePath);
    if (!archiveInfo.isFile())
        return fail(makeError(Kind::NotAnArchive, QStringLiteral("Archive not found: ") + archivePath));
    // The file size is checked before libzip opens the archive.
    if (archiveInfo.size() > m_limits.maxArchiveBytes)
        return fail(makeError(Kind::ArchiveTooLarge,
                              QStringLiteral("The archive is larger than %1 bytes").arg(m_limits.maxArchiveBytes)));
    int zipErr = 0;
    std::unique_ptr<zip_t, ZipCloser> za(zip_open(fsPath(archivePath).constData(), ZIP_RDONLY, &zipErr));
    if (!za)
        return fail(
            makeError(Kind::NotAnArchive, QStringLiteral("Not a valid zip archive: ") + zipErrorText(zipErr), zipErr));
    const zip_int64_t count = zip_get_num_entries(za.get(), 0);
    if (count < 0)
        return fail(makeError(Kind::NotAnArchive, QStringLiteral("Not a valid zip archive")));
    result.entries = count;
    if (count > m_limits.maxEntries)
        return fail(makeError(Kind::TooManyEntries,
                              QStringLiteral("The archive holds more than %1 entries").arg(m_limits.maxEntries)));
    report(ExtractProgress::Step::DirectoryRead, 0, count, QString(), 0);

    // ---- the target folder and its staging folder
    bool createdTarget = false;
    struct stat targetStat;
    // lstat is used, so a symbolic link at the target path counts as not a folder and is refused
    // rather than followed.
    if (!lstatPath(targetDir, &targetStat)) {
        if (!QDir().mkpath(targetDir))
            return fail(makeError(Kind::WriteFailed, QStringLiteral("Cannot create folder ") + targetDir, errno));
        createdTarget = true;
    } else if (!S_ISDIR(targetStat.st_mode)) {
        return fail(makeError(Kind::TargetBlocked, QStringLiteral("Not a folder: ") + targetDir));
    }
    struct RemoveCreated
    {
        // These are references, not copies: clearing removeTargetOnExit after a success keeps the
        // folder, and rmdir removes it only if it is empty.
        const bool &active;
        const QString &dir;
        ~RemoveCreated()
        {
            if (active)
                QDir().rmdir(dir);
        }
    };
    bool removeTargetOnExit = createdTarget;
    RemoveCreated removeCreated{removeTargetOnExit, targetDir};

    // Declared before the staging folder, so that the folder is gone by the
    // time an empty target folder that was created for it is removed again.
    std::unique_ptr<StagingDir> staging(new StagingDir(targetDir));
    if (!staging->isValid())
        return fail(
            makeError(Kind::WriteFailed, QStringLiteral("Cannot create a staging folder in ") + targetDir, errno));

    // Files there now, by name without letter case; an exact name comes first.
    QHash<QString, QString> existing;
    QSet<QString> existingExact;
    const QStringList names =
        QDir(targetDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names) {
        // The staging folder just made appears in the listing and must not be taken for a file to
        // replace.
        if (name == staging->name())
            continue;
        existingExact.insert(name);
        const QString key = name.toCaseFolded();
        // Names come sorted by QDir::Name, so of several names that fold to the same key, the
        // first in that order is kept.
        if (!existing.contains(key))
            existing.insert(key, name);
    }

    // ---- unpack every entry into the staging folder
    QVector<Planned> plan;
    QHash<QString, int> planByKey;
    qint64 total = 0;
    static constexpr qint64 BufferSize = 64 * 1024;
    std::unique_ptr<char[]> buffer(new char[BufferSize]);

    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za.get(), zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
            const int code = zip_error_code_zip(zip_get_error(za.get()));
            return fail(makeError(Kind::CorruptEntry,
                                  QStringLiteral("Unreadable entry %1: ").arg(i) + zipErrorText(code), code));
        }
        const QString entryName = QString::fromUtf8(st.name);
        const QString part = lastNamePart(entryName);
        if (isSkippedName(part))
            continue;

        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(za.get(), zip_uint64_t(i), 0, &opsys, &attributes) == 0) {
            if (opsys == ZIP_OPSYS_UNIX) {
                // Unix entries keep their mode in the upper 16 bits. A type of 0 (none stored) is
                // taken as a file, and so is any entry whose attributes cannot be read.
                const mode_t type = mode_t(attributes >> 16) & S_IFMT;
                if (type == S_IFDIR)
                    continue;
                if (type != 0 && type != S_IFREG)
                    return fail(makeError(Kind::NotARegularFile, QStringLiteral("Not a regular file: ") + entryName));
            } else if (opsys == ZIP_OPSYS_DOS && (attributes & 0x10u)) {
                continue;  // MS-DOS folder attribute
            }
        }
        // A last part that Names::isPlainFileName refuses fails the whole archive instead of being
        // skipped.
        if (!Names::isPlainFileName(part))
            return fail(
                makeError(Kind::UnusableName, QStringLiteral("Unusable file name in the archive: ") + entryName));
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            return fail(makeError(Kind::CorruptEntry, QStringLiteral("Encrypted entry: ") + entryName));
        const bool sizeKnown = (st.valid & ZIP_STAT_SIZE) != 0;
        // A declared size lets an oversized entry fail before anything is inflated; the counting
        // below still applies when the declared size is false or missing.
        if (sizeKnown && st.size > zip_uint64_t(m_limits.maxEntryBytes))
            return fail(
                makeError(Kind::EntryTooLarge,
                          QStringLiteral("Entry larger than %1 bytes: ").arg(m_limits.maxEntryBytes) + entryName));
        if (sizeKnown && zip_uint64_t(total) + st.size > zip_uint64_t(m_limits.maxTotalBytes))
            return fail(
                makeError(Kind::TotalTooLarge,
                          QStringLiteral("The archive inflates to more than %1 bytes").arg(m_limits.maxTotalBytes)));

        std::unique_ptr<zip_file_t, ZipFileCloser> zf(zip_fopen_index(za.get(), zip_uint64_t(i), 0));
        if (!zf) {
            const int code = zip_error_code_zip(zip_get_error(za.get()));
            return fail(makeError(Kind::CorruptEntry,
                                  QStringLiteral("Cannot read %1: ").arg(entryName) + zipErrorText(code), code));
        }
        const QString stagedPath = staging->path() + QLatin1Char('/') + QString::number(i);
        // Staged files are named by entry index, so their names never collide; O_EXCL and
        // O_NOFOLLOW refuse any file or link already at that path.
        Fd out(::open(fsPath(stagedPath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (out.get() < 0)
            return fail(makeError(Kind::WriteFailed, QStringLiteral("Cannot create file ") + stagedPath, errno));

        report(ExtractProgress::Step::EntryStarted, i, count, entryName, 0);
        qint64 entryBytes = 0;
        qint64 sinceReport = 0;
        for (;;) {
            const zip_int64_t n = zip_fread(zf.get(), buffer.get(), zip_uint64_t(BufferSize));
            if (n < 0) {
                const int code = zip_error_code_zip(zip_file_get_error(zf.get()));
                return fail(makeError(Kind::CorruptEntry,
                                      QStringLiteral("Damaged entry %1: ").arg(entryName) + zipErrorText(code), code));
            }
            if (n == 0)
                break;
            entryBytes += n;
            total += n;
            // The limits are checked before writing, so at most one 64 KiB buffer past a limit is
            // inflated and none of it reaches disk.
            if (entryBytes > m_limits.maxEntryBytes)
                return fail(
                    makeError(Kind::EntryTooLarge,
                              QStringLiteral("Entry larger than %1 bytes: ").arg(m_limits.maxEntryBytes) + entryName));
            if (total > m_limits.maxTotalBytes)
                return fail(makeError(
                    Kind::TotalTooLarge,
                    QStringLiteral("The archive inflates to more than %1 bytes").arg(m_limits.maxTotalBytes)));
            if (!writeAll(out.get(), buffer.get(), n))
                return fail(makeError(Kind::WriteFailed, QStringLiteral("Cannot write file ") + stagedPath, errno));
            sinceReport += n;
            // Data progress is reported about once per MiB, not for every buffer.
            if (sinceReport >= 1024 * 1024) {
                sinceReport = 0;
                report(ExtractProgress::Step::EntryData, i, count, entryName, entryBytes);
            }
        }
        // A stream that ends short of, or past, its declared size is treated as damaged.
        if (sizeKnown && zip_uint64_t(entryBytes) != st.size)
            return fail(
                makeError(Kind::CorruptEntry, QStringLiteral("Damaged entry %1: size mismatch").arg(entryName)));
        // The close is checked too, since a write error may surface only there.
        if (!out.close())
            return fail(makeError(Kind::WriteFailed, QStringLiteral("Cannot write file ") + stagedPath, errno));
        report(ExtractProgress::Step::EntryDone, i, count, entryName, entryBytes);

        // Where it goes: the file there now whose name differs at most in
        // letter case, else the name of the first entry of that name.
        const QString key = part.toCaseFolded();
        const auto known = planByKey.constFind(key);
        if (known != planByKey.constEnd()) {
            Planned &earlier = plan[*known];
            // Duplicate names, including ones that differ only in case, keep the target chosen for
            // the first entry while the newer staged file replaces the earlier one. With entries
            // "A.txt" then "a.txt", the file lands as "A.txt" holding the second entry's bytes.
            QFile::remove(earlier.staged);  // the last entry of a name wins
            earlier.staged = stagedPath;
        } else {
            Planned p;
            p.staged = stagedPath;
            // Suppose the folder holds "Data.TXT" and the entry is "data.txt": there is no exact
            // match but the key exists, so the file goes to "Data.TXT". If "data.txt" were also
            // present, the exact name would win.
            p.target = (!existingExact.contains(part) && existing.contains(key)) ? existing.value(key) : part;
            planByKey.insert(key, plan.size());
            plan.append(p);
        }
    }
    result.inflatedBytes = total;

    // ---- move into place: nothing is replaced while a folder is in the way
    QVector<bool> present(plan.size(), false);
    for (int k = 0; k < plan.size(); ++k) {
        const Planned &p = plan[k];
        // Only names seen in the listing can be present. lstat confirms each is still there and
        // not a folder, so a blocking folder fails the extraction before anything is moved.
        if (!existingExact.contains(p.target))
            continue;
        struct stat st;
        const QString targetPath = targetDir + QLatin1Char('/') + p.target;
        if (lstatPath(targetPath, &st)) {
            if (S_ISDIR(st.st_mode))
                return fail(makeError(Kind::TargetBlocked, QStringLiteral("A folder is in the way of ") + p.target));
            present[k] = true;
        }
    }
    const QString backupDir = staging->path() + QStringLiteral("/old");
    // The backup folder lives inside the staging folder, so parked files go with it; staged files
    // are named by digits and never clash with "old".
    if (!plan.isEmpty() && ::mkdir(fsPath(backupDir).constData(), 0700) != 0)
        return fail(makeError(Kind::WriteFailed, QStringLiteral("Cannot create folder ") + backupDir, errno));

    struct Done
    {
        int index;
        bool movedOut;
    };
    QVector<Done> done;
    done.reserve(plan.size());
    // Undoes completed moves newest first: each installed file goes back to staging (or is deleted
    // if that fails), then the parked original returns to its name.
    auto rollBack = [&] {
        for (int k = done.size() - 1; k >= 0; --k) {
            const Planned &p = plan[done[k].index];
            const QString targetPath = targetDir + QLatin1Char('/') + p.target;
            if (!renamePath(targetPath, p.staged))
                ::unlink(fsPath(targetPath).constData());
            if (done[k].movedOut)
                renamePath(backupDir + QLatin1Char('/') + QString::number(done[k].index), targetPath);
        }
    };
    for (int k = 0; k < plan.size(); ++k) {
        const Planned &p = plan[k];
        const QString targetPath = targetDir + QLatin1Char('/') + p.target;
        bool movedOut = false;
        if (present[k]) {
            // The existing file is parked as old/k before the staged file takes its name.
            if (!renamePath(targetPath, backupDir + QLatin1Char('/') + QString::number(k))) {
                const int code = errno;
                rollBack();
                return fail(makeError(Kind::TargetBlocked, QStringLiteral("Cannot replace ") + p.target, code));
            }
            movedOut = true;
        }
        if (!renamePath(p.staged, targetPath)) {
            const int code = errno;
            // The step that failed is undone here, since it is not yet recorded in done.
            if (movedOut)
                renamePath(backupDir + QLatin1Char('/') + QString::number(k), targetPath);
            rollBack();
            return fail(makeError(Kind::TargetBlocked, QStringLiteral("Cannot replace ") + p.target, code));
        }
        done.append({k, movedOut});
    }
    // From here on the target folder stays even if it was created, and the staging folder's
    // destructor deletes the parked originals.
    removeTargetOnExit = false;
    for (const Planned &p : plan) {
        // installed follows plan order, which is the order in which each name first appeared in
        // the archive.
        result.installed.append(p.target);
        report(ExtractProgress::Step::Installed, 0, count, p.target, 0);
    }
    return result;
}
