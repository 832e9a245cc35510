// findrank against one plain scan of the same page for its marker.
//
// Pages of 100 KB, 1 MB and 10 MB hold a marker-led result link every 200
// bytes (InfoSeek's form: "%</b>", the link, a blank) and never the site, so
// findrank takes every link of the page. For each size the program times, as
// the median of several repetitions after one warm-up round, findrank and a
// loop of QByteArrayView::indexOf that only counts the markers, and prints the
// time per MB of both and their ratio. A linear findrank keeps the ratio (and
// its time per MB) flat as the page grows; one that copied the rest of the
// page for every link would grow with the page.
#include "rankengines.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QElapsedTimer>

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

QByteArray page(qsizetype size)
{
    QByteArray out;
    out.reserve(size + 256);
    int n = 0;
    while (out.size() < size) {
        ++n;
        QByteArray block = "<p>" + QByteArray::number(n) + ". 87%</b> http://www.example" + QByteArray::number(n % 9973)
            + ".com/section/page" + QByteArray::number(n) + ".html <i>Result title</i> ";
        block += QByteArray(200 - block.size() - 6, 'x');
        block += "</p>\r\n";
        out += block;
    }
    out.truncate(size);
    return out;
}

template <typename F> double timeMs(F &&f, int *sink)
{
    std::vector<double> times;
    *sink += f();  // warm-up
    for (int i = 0; i < kRepetitions; ++i) {
        QElapsedTimer t;
        t.start();
        *sink += f();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return median(times);
}

}  // namespace

int main()
{
    const QByteArrayView marker("%</b>");
    const QByteArrayView terminator(" ");
    const QByteArrayView site("www.mysite.com");
    int sink = 0;

    std::printf("%-8s %12s %14s %14s %16s %8s\n", "page", "links", "findrank", "per MB", "marker scan/MB", "ratio");
    for (const qsizetype size : {qsizetype(100) * 1024, qsizetype(1024) * 1024, qsizetype(10) * 1024 * 1024}) {
        const QByteArray text = page(size);
        const QByteArrayView view(text);
        int links = 0;
        for (qsizetype at = view.indexOf(marker); at >= 0; at = view.indexOf(marker, at + marker.size()))
            ++links;

        const double rankMs = timeMs([&] { return findrank(view, marker, terminator, site); }, &sink);
        const double scanMs = timeMs(
            [&] {
                int count = 0;
                for (qsizetype at = view.indexOf(marker); at >= 0; at = view.indexOf(marker, at + marker.size()))
                    ++count;
                return count;
            },
            &sink);
        const double mb = double(size) / (1024.0 * 1024.0);
        std::printf("%-8s %12d %11.3f ms %11.3f ms %13.3f ms %8.2f\n",
                    size >= 1024 * 1024 ? qPrintable(QString::number(size / (1024 * 1024)) + " MB")
                                        : qPrintable(QString::number(size / 1024) + " KB"),
                    links, rankMs, rankMs / mb, scanMs / mb, rankMs / scanMs);
    }
    std::printf("(checksum %d)\n", sink);
    return 0;
}
