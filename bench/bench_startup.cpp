// Start-up cost of the main window against reading its two engine lists.
//
// Builds a base folder with N available engines and N/10 custom engines (in a
// shuffled order, so the sort has work to do), then times, as the median of
// several repetitions, creating the main window (settings, category list,
// engine lists, last site, version file, custom message) and reading the two
// lists alone with PlainList::read. Measured with empty lists (the window's
// fixed cost) and at two sizes a factor of ten apart, large enough that the
// engines' share stands well above the fixed cost and the noise: the cost per
// engine of the window above its fixed part, against the cost per engine of
// reading the lists, and their growth (linear growth gives a factor near 10,
// n log n a little above, one-at-a-time sorted inserts near 100).
#include "messages.h"
#include "plainlist.h"
#include "settingsstore.h"
#include "sortedlist.h"
#include "submitUnit.h"

#include <QApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <vector>

namespace {

const int kRepetitions = 9;

// The processor time of this thread, in milliseconds: what the window's
// start-up costs itself, whatever else runs on the machine at the time
// (start-up is all on this thread).
class CpuTimer
{
public:
    void start() { m_start = now(); }
    void restart() { m_start = now(); }
    double elapsedMs() const { return now() - m_start; }

private:
    static double now()
    {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
    }
    double m_start = 0;
};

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
    double formMs = 0;  // medians
    double readMs = 0;
    double sortMs = 0;
    double formLowMs = 0;  // fastest and slowest repetition of the window
    double formHighMs = 0;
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
    PlainList::write(base + QStringLiteral("/data/sites.lmx"), shuffledNames(QStringLiteral("Engine %1"), engines, 1));
    PlainList::write(base + QStringLiteral("/data/custeng.lmx"),
                     shuffledNames(QStringLiteral("custom engine %1"), customEngines, 2));
    PlainList::write(base + QStringLiteral("/data/lmversion.lmx"), {"[VERSION]", "version=2.35"});
    const QString ini = base + QStringLiteral("/settings.ini");
    {
        SettingsStore s(ini);
        s.writeString(QStringLiteral("FirstTime"), QStringLiteral("0"));
    }

    std::vector<double> form, read, sort;
    // The first round warms up (fonts, styles, file cache) and is not counted.
    for (int r = -1; r < kRepetitions; ++r) {
        SettingsStore settings(ini);
        CpuTimer t;
        t.start();
        auto *w = new TForm1(base, &settings);
        const double formMs = t.elapsedMs();
        if (!w->startupComplete())
            std::fprintf(stderr, "start-up did not complete\n");
        delete w;  // not closed: nothing is written back

        t.restart();
        const QStringList a = PlainList::read(base + QStringLiteral("/data/sites.lmx"));
        const QStringList b = PlainList::read(base + QStringLiteral("/data/custeng.lmx"));
        const double readMs = t.elapsedMs();
        if (a.size() + b.size() != engines + customEngines)
            std::fprintf(stderr, "lists read incompletely\n");

        // The sort the window does, without the list box.
        t.restart();
        const QStringList all = SortedList::sorted(a + b);
        const double sortMs = t.elapsedMs();
        if (all.size() != a.size() + b.size())
            std::fprintf(stderr, "sort lost items\n");
        if (r >= 0) {
            form.push_back(formMs);
            read.push_back(readMs);
            sort.push_back(sortMs);
        }
    }
    const auto [low, high] = std::minmax_element(form.begin(), form.end());
    return {median(form), median(read), median(sort), *low, *high};
}

}  // namespace

int main(int argc, char *argv[])
{
    // The number of available engines (N; N/10 custom ones come with them).
    int engines = 10000;
    if (argc > 1) {
        bool ok = false;
        engines = QByteArray(argv[1]).toInt(&ok);
        if (!ok || engines < 10 || engines > 1000000) {
            std::fprintf(stderr, "usage: %s [engines, 10..1000000; default 10000]\n", argv[0]);
            return 2;
        }
    }

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumaro"));
    Messages::setRecording(true);

    std::printf("main window start-up against reading the engine lists (thread processor time, median of %d)\n",
                kRepetitions);
    std::printf("%10s %10s %14s %19s %14s %10s %12s\n", "engines", "custom", "window ms", "(fastest-slowest)",
                "lists ms", "ratio", "sort ms");
    // The empty lists give the window's fixed cost (its controls, settings and
    // small files); the engines' cost is what lies above it. At 1,000 engines
    // that part is about as large as the repetitions' spread, so the default
    // N is 10,000; ten times N shows the growth.
    const int sizes[3][2] = {{0, 0}, {engines, engines / 10}, {engines * 10, engines}};
    Result results[3];
    for (int i = 0; i < 3; ++i) {
        const Result r = measure(sizes[i][0], sizes[i][1]);
        results[i] = r;
        const QByteArray spread =
            QByteArray::number(r.formLowMs, 'f', 2) + '-' + QByteArray::number(r.formHighMs, 'f', 2);
        std::printf("%10d %10d %14.2f %19s %14.2f %10s %12.2f\n", sizes[i][0], sizes[i][1], r.formMs,
                    spread.constData(), r.readMs,
                    r.readMs > 0 ? QByteArray::number(r.formMs / r.readMs, 'f', 1).constData() : "-", r.sortMs);
    }

    const double fixed = results[0].formMs;
    std::printf("\nper engine (available and custom together), in microseconds:\n");
    std::printf("%10s %10s %22s %16s %10s\n", "engines", "custom", "window above fixed", "reading lists", "ratio");
    double windowPerEngine[3] = {0, 0, 0};
    double readPerEngine[3] = {0, 0, 0};
    for (int i = 1; i < 3; ++i) {
        const int n = sizes[i][0] + sizes[i][1];
        windowPerEngine[i] = (results[i].formMs - fixed) * 1000.0 / n;
        readPerEngine[i] = results[i].readMs * 1000.0 / n;
        std::printf("%10d %10d %22.3f %16.3f %10.1f\n", sizes[i][0], sizes[i][1], windowPerEngine[i], readPerEngine[i],
                    readPerEngine[i] > 0 ? windowPerEngine[i] / readPerEngine[i] : 0.0);
    }
    const double smallExtra = results[1].formMs - fixed;
    const double largeExtra = results[2].formMs - fixed;
    std::printf("\nfor ten times the engines: window above its fixed part %.2f ms -> %.2f ms (x%.1f), "
                "reading the lists %.2f ms -> %.2f ms (x%.1f)\n",
                smallExtra, largeExtra, smallExtra > 0 ? largeExtra / smallExtra : 0.0, results[1].readMs,
                results[2].readMs, results[1].readMs > 0 ? results[2].readMs / results[1].readMs : 0.0);
    std::printf("the sort alone (case-insensitive, as the window sorts): %.2f ms -> %.2f ms (x%.1f)\n",
                results[1].sortMs, results[2].sortMs,
                results[1].sortMs > 0 ? results[2].sortMs / results[1].sortMs : 0.0);

    // The engines' part of start-up against what it cannot do without:
    // reading the two lists and sorting the names once.
    std::printf("\nengines' part of start-up (window above its fixed part) against reading the lists plus "
                "one sort:\n");
    std::printf("%10s %10s %16s %16s %10s\n", "engines", "custom", "engines' part ms", "read + sort ms", "ratio");
    for (int i = 1; i < 3; ++i) {
        const double part = results[i].formMs - fixed;
        const double floor = results[i].readMs + results[i].sortMs;
        std::printf("%10d %10d %16.2f %16.2f %10.2f\n", sizes[i][0], sizes[i][1], part, floor,
                    floor > 0 ? part / floor : 0.0);
    }
    return 0;
}
