#pragma once
// Shared helpers of the fuzz targets: a scratch folder per process, input
// bytes written to a file there, and a check that stops the run with a
// message when one of a reader's promises does not hold.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace Fuzz {

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// UTF-16 text straight from the input bytes (two per code unit), so that
// lone surrogates and every other code unit are reachable.
inline QString utf16(const QByteArray &raw)
{
    QString text;
    text.reserve(raw.size() / 2);
    for (qsizetype i = 0; i + 1 < raw.size(); i += 2)
        text.append(QChar(char16_t(uchar(raw.at(i)) | (uchar(raw.at(i + 1)) << 8))));
    return text;
}

// One scratch folder for the whole run, in memory where the system has
// /dev/shm (every file is written with fsync, which costs little there).
inline const QString &scratch()
{
    static QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                 ? QStringLiteral("/dev/shm/lumaro-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/lumaro-fuzz-XXXXXX"));
    if (!dir.isValid()) {
        std::fprintf(stderr, "no scratch folder\n");
        std::abort();
    }
    static const QString path = dir.path();
    return path;
}

inline QString put(const QString &relative, const QByteArray &content)
{
    const QString path = scratch() + QLatin1Char('/') + relative;
    QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::abort();
    }
    return path;
}

inline void removeAll(const QString &relativeDir)
{
    QDir(scratch() + QLatin1Char('/') + relativeDir).removeRecursively();
}

// Splits the input at "\n--\n" into at most `parts` pieces (missing ones empty).
inline QList<QByteArray> pieces(const QByteArray &raw, int parts)
{
    QList<QByteArray> out;
    qsizetype start = 0;
    while (out.size() < parts - 1) {
        const qsizetype at = raw.indexOf("\n--\n", start);
        if (at < 0)
            break;
        out.append(raw.mid(start, at - start));
        start = at + 4;
    }
    out.append(raw.mid(start));
    while (out.size() < parts)
        out.append(QByteArray());
    return out;
}

[[noreturn]] inline void fail(const char *what, const char *file, int line)
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
    std::abort();
}

}  // namespace Fuzz

#define FUZZ_CHECK(cond) ((cond) ? void(0) : Fuzz::fail(#cond, __FILE__, __LINE__))
