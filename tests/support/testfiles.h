#pragma once
// Files as the tests see them: whole files read and written as bytes, lines
// joined with CR LF, everything below a folder at once, and a lowered file
// size limit that makes a write fail the way a full disk does.
//
//   writeBytes(dir + "/sites/Mine.lmx", crlf({"Excite", "Yahoo"}));
//   const auto before = snapshot(dir);
//   ...
//   QCOMPARE(snapshot(dir), before);
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <QStringList>

#include <csignal>
#include <sys/resource.h>

// The file's bytes; empty when it cannot be read.
inline QByteArray readBytesOrEmpty(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file's bytes; "<missing>" when it cannot be read, so that a missing file
// never compares equal to an empty one.
inline QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Writes the whole file in place of any old one; false when it cannot. Makes
// no folder: a test may mean the write to fail.
inline bool putFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Writes the whole file, with the folders it needs. A failure ends the test
// program, since nothing after it could be checked.
inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!putFile(path, bytes))
        qFatal("cannot write %s", qPrintable(path));
}

// Each line in UTF-8 followed by CR LF.
inline QByteArray crlf(const QStringList &lines)
{
    QByteArray out;
    for (const QString &l : lines)
        out += l.toUtf8() + "\r\n";
    return out;
}

// Every file and folder below `dir`, hidden ones too: relative path -> bytes,
// "<dir>" for a folder.
inline QMap<QString, QByteArray> snapshot(const QString &dir)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(dir).relativeFilePath(path), it.fileInfo().isDir() ? QByteArray("<dir>") : readBytes(path));
    }
    return files;
}

// Lowers the process's file size limit for its lifetime, so that a write past
// it fails the way a full disk does (also when the tests run as root).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limited = m_old;
        limited.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_old); }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    bool active() const { return m_active; }

private:
    rlimit m_old{};
    bool m_active = false;
};
