/*
 * Collects entry descriptions in m_entries through chainable file(), folder(), link() and device()
 * calls, in insertion order. write() then turns them into a zip archive in one pass with libzip.
 * Each entry gets a buffer source (or a directory entry), optional stored compression, and Unix
 * mode bits in its external attributes; those bits are what make an entry read as a link or a
 * device. bytes() writes to a scratch path and returns that file's content.
 */
#pragma once
// Zip archives built by the tests with libzip: files (deflated or stored),
// folder entries, and entries whose Unix mode makes them symbolic links or
// devices. Names go in as written ("../../x.lmx", "a\b.lmx", "/abs.lmx").
//
//   ZipTestArchive zip;
//   zip.file("sites.lmx", crlf({"Excite"})).link("evil", "/etc/passwd");
//   QVERIFY(zip.write(path));
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <sys/stat.h>
#include <zip.h>

class ZipTestArchive
{
public:
    enum class Type { File, Folder, Link, Device };
    struct Entry
    {
        QByteArray name;
        QByteArray data;
        Type type = Type::File;
        bool stored = false;
    };

    ZipTestArchive &file(const QByteArray &name, const QByteArray &data, bool stored = false)
    {
        m_entries.append({name, data, Type::File, stored});
        return *this;
    }
    ZipTestArchive &folder(const QByteArray &name)
    {
        m_entries.append({name, QByteArray(), Type::Folder, false});
        return *this;
    }
    ZipTestArchive &link(const QByteArray &name, const QByteArray &target)
    {
        // A link keeps its target path as its data and is stored uncompressed.
        m_entries.append({name, target, Type::Link, true});
        return *this;
    }
    ZipTestArchive &device(const QByteArray &name)
    {
        // A device entry has no data; only its mode bits mark it as a character device.
        m_entries.append({name, QByteArray(), Type::Device, true});
        return *this;
    }
    int count() const { return m_entries.size(); }

    // Writes the archive; false when libzip refused something.
    bool write(const QString &path) const
    {
        // Removes any old file first; ZIP_TRUNCATE also empties an archive that is already there.
        QFile::remove(path);
        int err = 0;
        zip_t *za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        if (!za)
            return false;
        for (const Entry &e : m_entries) {
            zip_int64_t index = -1;
            if (e.type == Type::Folder) {
                // ZIP_FL_ENC_RAW passes the name bytes through unchanged, so names such as
                // "../../x.lmx" or "a\b.lmx" stay as written.
                index = zip_dir_add(za, e.name.constData(), ZIP_FL_ENC_RAW);
            } else {
                // The buffers live in m_entries until zip_close() has read them.
                zip_source_t *src = zip_source_buffer(za, e.data.constData(), zip_uint64_t(e.data.size()), 0);
                if (!src) {
                    zip_discard(za);
                    return false;
                }
                // On success the archive owns src; on failure src is freed here. A name that is
                // already in the archive makes zip_file_add fail, so write() returns false.
                index = zip_file_add(za, e.name.constData(), src, ZIP_FL_ENC_RAW);
                if (index < 0)
                    zip_source_free(src);
            }
            if (index < 0) {
                // zip_discard drops the archive without writing anything.
                zip_discard(za);
                return false;
            }
            if (e.stored)
                zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_STORE, 0);
            zip_uint32_t mode = 0;
            switch (e.type) {
            case Type::File:
                mode = S_IFREG | 0644;
                break;
            case Type::Folder:
                mode = S_IFDIR | 0755;
                break;
            case Type::Link:
                mode = S_IFLNK | 0777;
                break;
            case Type::Device:
                mode = S_IFCHR | 0644;
                break;
            }
            // The Unix mode goes in the high 16 bits. For a link, S_IFLNK|0777 is 0120777, and
            // shifting it left by 16 gives 0xA1FF0000.
            zip_file_set_external_attributes(za, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, mode << 16);
        }
        // libzip reads the buffers only inside zip_close(), which is why they must stay alive
        // until here; a nonzero result means no archive was written.
        return zip_close(za) == 0;
    }

    QByteArray bytes(const QString &scratchPath) const
    {
        // Returns empty when either the write or the read-back fails; the scratch file is left
        // where it is.
        if (!write(scratchPath))
            return QByteArray();
        QFile f(scratchPath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QList<Entry> m_entries;
};
