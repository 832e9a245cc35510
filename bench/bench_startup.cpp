// Start-up cost of the main window against reading its two engine lists.
//
// Builds a base folder with N available engines and N/10 custom engines (in a
// shuffled order, so the sort has work to do), then times, as the median of
// several repetitions, creating the main window (settings, category list,
// engine lists, last site, version file, custom message) and reading the two
// lists alone with PlainList::read. Printed at two sizes, one tenth apart, so
// the growth can be read off: linear growth gives a factor near 10 (n log n a
// little above).
#include "messages.h"
#include "plainlist.h"
#include "settingsstore.h"
#include "submitUnit.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const int kRepetitions = 7;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

QStringList shuffledNames(const QString &pattern, int count, quint32 seed)
{
    QStringList names;
    names.reserve(count);
    for (int i = 0; i < count; ++i)
        names << pattern.arg(i, 6, 10, QLatin1Char('0'));
    QRandomGenerator rng(seed);
    for (int i = count - 1; i > 0; --i)
        names.swapItemsAt(i, int(rng.bounded(i + 1)));
    return names;
}

struct Result
{
    double formMs = 0;
    double readMs = 0;
};

Result measure(int engines, int customEngines)
{
    QTemporaryDir dir;
    const QString base = dir.path();
    QDir().mkpath(base + QStringLiteral("/data"));
    QStringList categories;
    for (int i = 0; i < 143; ++i)
        categories << QStringLiteral("Category %1").arg(i);
    PlainList::write(base + QStringLiteral("/data/categories.lmx"), categories);
    PlainList::write(base + QStringLiteral("/data/sites.lmx"),
                     shuffledNames(QStringLiteral("Engine %1"), engines, 1));
    PlainList::write(base + QStringLiteral("/data/custeng.lmx"),
                     shuffledNames(QStringLiteral("custom engine %1"), customEngines, 2));
    PlainList::write(base + QStringLiteral("/data/lmversion.lmx"), {"[VERSION]", "version=2.35"});
    const QString ini = base + QStringLiteral("/settings.ini");
    {
        SettingsStore s(ini);
        s.writeString(QStringLiteral("FirstTime"), QStringLiteral("0"));
    }

    std::vector<double> form, read;
    // The first round warms up (fonts, styles, file cache) and is not counted.
    for (int r = -1; r < kRepetitions; ++r) {
        SettingsStore settings(ini);
        QElapsedTimer t;
        t.start();
        auto *w = new TForm1(base, &settings);
        const double formMs = t.nsecsElapsed() / 1e6;
        if (!w->startupComplete())
            std::fprintf(stderr, "start-up did not complete\n");
        delete w;   // not closed: nothing is written back

        t.restart();
        const QStringList a = PlainList::read(base + QStringLiteral("/data/sites.lmx"));
        const QStringList b = PlainList::read(base + QStringLiteral("/data/custeng.lmx"));
        const double readMs = t.nsecsElapsed() / 1e6;
        if (a.size() + b.size() != engines + customEngines)
            std::fprintf(stderr, "lists read incompletely\n");
        if (r >= 0) {
            form.push_back(formMs);
            read.push_back(readMs);
        }
    }
    return {median(form), median(read)};
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumaro"));
    Messages::setRecording(true);

    std::printf("main window start-up against reading the engine lists (median of %d)\n", kRepetitions);
    std::printf("%10s %10s %14s %14s %10s\n", "engines", "custom", "window ms", "lists ms", "ratio");
    // The empty lists give the window's fixed cost (its controls, settings and
    // small files); the growth is read from what lies above it.
    const int sizes[3][2] = {{0, 0}, {1000, 100}, {10000, 1000}};
    Result results[3];
    for (int i = 0; i < 3; ++i) {
        const Result r = measure(sizes[i][0], sizes[i][1]);
        results[i] = r;
        std::printf("%10d %10d %14.2f %14.2f %10s\n", sizes[i][0], sizes[i][1], r.formMs, r.readMs,
                    r.readMs > 0 ? QByteArray::number(r.formMs / r.readMs, 'f', 1).constData() : "-");
    }
    const double fixed = results[0].formMs;
    const double smallExtra = results[1].formMs - fixed;
    const double largeExtra = results[2].formMs - fixed;
    std::printf("window cost above its fixed part: %.2f ms -> %.2f ms for ten times the engines (x%.1f)\n",
                smallExtra, largeExtra, smallExtra > 0 ? largeExtra / smallExtra : 0.0);
    std::printf("reading the lists: x%.1f for ten times the engines\n",
                results[1].readMs > 0 ? results[2].readMs / results[1].readMs : 0.0);
    return 0;
}
