// The update's extractor against a bare libzip loop that writes the same
// files, on two generated archives: 5,000 small engine definitions, and one
// entry of 15 MB (just under the per-entry limit). Times are medians of
// several repetitions; peak memory is the child process's maximum resident
// size (each extraction runs in a forked child of its own). A 1 MB entry is
// measured too, so that the peak memory for 1 MB and for 15 MB can be
// compared: the extractor's memory must not grow with the entry's size.
#include "archiveextractor.h"
#include "ziptestarchive.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <zip.h>

namespace {

const int kRepetitions = 7;

// The bare loop: every entry, written under its last name part, no checks
// beyond libzip's own, no staging.
bool bareExtract(const QString &archive, const QString &dir)
{
    int err = 0;
    zip_t *za = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &err);
    if (!za)
        return false;
    const zip_int64_t n = zip_get_num_entries(za, 0);
    std::unique_ptr<char[]> buf(new char[64 * 1024]);
    for (zip_int64_t i = 0; i < n; ++i) {
        const QString name = QString::fromUtf8(zip_get_name(za, zip_uint64_t(i), 0));
        const QString part = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
        if (part.isEmpty())
            continue;
        zip_file_t *zf = zip_fopen_index(za, zip_uint64_t(i), 0);
        FILE *out = std::fopen(QFile::encodeName(dir + QLatin1Char('/') + part).constData(), "wb");
        if (!zf || !out)
            return false;
        zip_int64_t got;
        while ((got = zip_fread(zf, buf.get(), 64 * 1024)) > 0)
            std::fwrite(buf.get(), 1, size_t(got), out);
        std::fclose(out);
        zip_fclose(zf);
    }
    zip_discard(za);
    return true;
}

struct Sample
{
    double ms = 0;
    long peakKb = 0;
    bool ok = false;
};

// Runs one extraction in a child process into a fresh folder; the child
// reports its time through a pipe, its peak memory comes from wait4().
Sample runOnce(bool extractor, const QString &archive, const QString &dir)
{
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    int fds[2];
    if (pipe(fds) != 0)
        return Sample();
    const pid_t pid = fork();
    if (pid == 0) {
        ::close(fds[0]);
        QElapsedTimer t;
        t.start();
        const bool ok = extractor ? ArchiveExtractor().extract(archive, dir).ok() : bareExtract(archive, dir);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        const double message[2] = {ms, ok ? 1.0 : 0.0};
        if (::write(fds[1], message, sizeof message) != sizeof message)
            _exit(2);
        _exit(0);
    }
    ::close(fds[1]);
    double message[2] = {0, 0};
    const bool read = ::read(fds[0], message, sizeof message) == sizeof message;
    ::close(fds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    Sample s;
    s.ms = message[0];
    s.ok = read && message[1] == 1.0;
    s.peakKb = usage.ru_maxrss;
    return s;
}

struct Result
{
    double ms = 0;
    long peakKb = 0;
};

Result measure(bool extractor, const QString &archive, const QString &dir)
{
    runOnce(extractor, archive, dir);  // warm-up
    std::vector<double> times;
    long peak = 0;
    for (int i = 0; i < kRepetitions; ++i) {
        const Sample s = runOnce(extractor, archive, dir);
        if (!s.ok) {
            std::fprintf(stderr, "extraction failed\n");
            std::exit(1);
        }
        times.push_back(s.ms);
        peak = std::max(peak, s.peakKb);
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], peak};
}

QByteArray definition(int i)
{
    QByteArray d = "[SITE]\r\nSITENAME=Engine " + QByteArray::number(i) + "\r\nURL=http://engine"
        + QByteArray::number(i) + ".example/add.html\r\nMETHOD=POST\r\nACTION=http://engine" + QByteArray::number(i)
        + ".example/cgi-bin/add\r\n[FIELDS]\r\nURL=url\r\nTITLE=title\r\nDESC=description\r\nEMAIL=email\r\n";
    return d;
}

QByteArray bigEntry(qint64 size)
{
    QByteArray b;
    b.reserve(size);
    quint32 x = 12345;
    while (b.size() < size) {
        x = x * 1103515245u + 12345u;
        b += "Engine line " + QByteArray::number(x % 100000) + "\r\n";
    }
    b.truncate(size);
    return b;
}

}  // namespace

int main()
{
    QTemporaryDir tmp;
    const QString small = tmp.path() + QStringLiteral("/small.zip");
    const QString one15 = tmp.path() + QStringLiteral("/big15.zip");
    const QString one1 = tmp.path() + QStringLiteral("/big1.zip");
    {
        ZipTestArchive zip;
        for (int i = 0; i < 5000; ++i)
            zip.file("lmeng/Engine " + QByteArray::number(i) + ".lmx", definition(i));
        if (!zip.write(small))
            return 1;
    }
    if (!ZipTestArchive().file("big.lmx", bigEntry(15 * 1000 * 1000)).write(one15))
        return 1;
    if (!ZipTestArchive().file("big.lmx", bigEntry(1000 * 1000)).write(one1))
        return 1;

    const QString dir = tmp.path() + QStringLiteral("/data");
    struct Row
    {
        const char *name;
        QString archive;
    };
    const Row rows[] = {{"5,000 definitions", small}, {"one 15 MB entry", one15}, {"one 1 MB entry", one1}};
    std::printf("| archive | extractor | bare libzip loop | ratio | extractor peak | bare peak |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (const Row &row : rows) {
        const Result ex = measure(true, row.archive, dir);
        const Result bare = measure(false, row.archive, dir);
        std::printf("| %s | %.1f ms | %.1f ms | %.2f | %ld KB | %ld KB |\n", row.name, ex.ms, bare.ms, ex.ms / bare.ms,
                    ex.peakKb, bare.peakKb);
    }
    return 0;
}
