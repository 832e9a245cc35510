// SubmissionRun against a bare loop of the same requests.
//
// A loopback server on a thread of its own (epoll, no Qt) answers every
// request at once, on one port or on one port per engine. A temporary base
// folder holds N engine definitions shaped like the installed ones (every
// field named, the 143 category values, an extra field). The program times:
//
//   - the run: SubmissionRun submitting one site to N engines (each engine's
//     definition read, the request built and sent through HttpClient, the
//     outcome judged, the lists, counters and panel reported to a listener
//     that keeps what a window would show);
//   - a bare loop: the same N POST requests (same URLs, headers and body)
//     straight through QNetworkAccessManager, each awaited before the next,
//     its connection treated as the run treats it ("Connection: close", not
//     kept by the network layer);
//
// and prints the time per submission of each and the ratios (fastest of a
// few rounds, after a warm-up; wall time and the processor time of the
// sending thread), for all engines on one server and for each engine on a
// server of its own. HttpClient alone, sending the same requests, is printed
// as well. Then it starts itself once per case with
// "--memory" and prints the peak resident memory (VmHWM) of a process that
// ran one site to N engines, each on its own port, for N = 1,000 and 10,000
// (the servers stay in this process, so that they do not count).
//
// The run is started the way a user's click starts it: from a handler that
// the application's event loop calls, so that everything the run leaves to
// that loop (deferred deletes, posted events) waits until the run is over.
#include "endpoints.h"
#include "httpclient.h"
#include "inifile.h"
#include "plainlist.h"
#include "submissionrequest.h"
#include "submissionrun.h"

#include "loopbackserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

const int kEngines = 1000;
const int kRounds = 9;

struct Cost
{
    double wallMs = -1;
    double cpuMs = -1;
};

double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

class Stopwatch
{
public:
    Stopwatch() : m_cpu(threadCpuMs()) { m_wall.start(); }
    Cost stop() const { return {m_wall.nsecsElapsed() / 1e6, threadCpuMs() - m_cpu}; }

private:
    QElapsedTimer m_wall;
    double m_cpu;
};

// ---------------------------------------------------------------- base folder

QString engineName(int i)
{
    return QStringLiteral("Engine %1").arg(i, 5, 10, QLatin1Char('0'));
}

QString actionFor(quint16 port)
{
    return QStringLiteral("http://127.0.0.1:%1/cgi-bin/add").arg(port);
}

SiteRecord benchSite()
{
    SiteRecord site;
    site.forward = QStringLiteral("http://");
    site.page = QStringLiteral("www.example.com/");
    site.title = QStringLiteral("An Example Site");
    site.email = QStringLiteral("owner@example.com");
    site.name = QStringLiteral("Ann Owner");
    site.desc = {QStringLiteral("A site for the benchmark.")};
    site.category = QStringLiteral("Miscellaneous");
    site.keys[0] = QStringLiteral("example");
    site.keys[1] = QStringLiteral("benchmark");
    return site;
}

// A base folder with one definition per engine; engine i posts to
// ports[i % ports.size()].
struct Base
{
    Base(int engines, const std::vector<quint16> &ports)
    {
        const QString data = dir.path() + QStringLiteral("/data");
        QDir().mkpath(data);
        QDir().mkpath(dir.path() + QStringLiteral("/sites"));
        for (int i = 0; i < engines; ++i) {
            const QString name = engineName(i);
            names << name;
            const QString action = actionFor(ports[size_t(i) % ports.size()]);
            actions << action;
            QStringList lines = {QStringLiteral("[SITE]"),
                                 QStringLiteral("SITENAME=") + name,
                                 QStringLiteral("URL=http://127.0.0.1/addurl.html"),
                                 QStringLiteral("METHOD=POST"),
                                 QStringLiteral("ACTION=") + action,
                                 QStringLiteral("[FIELDS]"),
                                 QStringLiteral("URL=url"),
                                 QStringLiteral("TITLE=title"),
                                 QStringLiteral("DESC=desc"),
                                 QStringLiteral("CATEGORY=cat"),
                                 QStringLiteral("KEYWORDS=keywords"),
                                 QStringLiteral("NAME=name"),
                                 QStringLiteral("EMAIL=email"),
                                 QStringLiteral("COMPANY=company"),
                                 QStringLiteral("FAX=fax"),
                                 QStringLiteral("PHONE=phone"),
                                 QStringLiteral("COUNTRY=country"),
                                 QStringLiteral("ZIP=zip"),
                                 QStringLiteral("STATE=state"),
                                 QStringLiteral("CITY=city"),
                                 QStringLiteral("ADDRESS=address"),
                                 QStringLiteral("[Categories]")};
            for (int c = 0; c < 143; ++c)
                lines << QStringLiteral("%1=cat%1").arg(c);
            lines << QStringLiteral("[ExtraFields]") << QStringLiteral("extrafields=1")
                  << QStringLiteral("Extra1=submit,Add URL");
            PlainList::write(data + QLatin1Char('/') + name + QStringLiteral(".lmx"), lines);
        }
    }

    SubmissionPlan plan() const
    {
        SubmissionPlan p;
        p.sites = {QStringLiteral("http://www.example.com/")};
        p.engines = names;
        p.site = benchSite();
        p.sitesDir = dir.path() + QStringLiteral("/sites");
        p.dataDir = dir.path() + QStringLiteral("/data");
        p.timeoutMs = 60000;
        p.errorLogDir = dir.path();
        return p;
    }

    // The body the run sends (the same for every engine).
    QByteArray body() const
    {
        SiteRecord site = benchSite();
        SubmissionRequest request;
        RequestBuilder::build(dir.path() + QStringLiteral("/data"), names.first(), site, Endpoints(), request);
        return request.body;
    }

    QTemporaryDir dir;
    QStringList names;
    QStringList actions;
};

// What a window keeps from the run's reports: the latest panel, the entries.
struct Listener
{
    explicit Listener(SubmissionRun &run)
    {
        QObject::connect(&run, &SubmissionRun::panelChanged, &run, [this](const SubmissionPanel &p) { panel = p; });
        QObject::connect(&run, &SubmissionRun::outcome, &run, [this](const SubmissionOutcome &o) {
            (o.listedAsSuccess() ? successes : failures) << o.entry;
        });
        QObject::connect(&run, &SubmissionRun::siteStarted, &run, [this] {
            successes.clear();
            failures.clear();
        });
    }
    SubmissionPanel panel;
    QStringList successes;
    QStringList failures;
};

// One site to every engine of `base`; the cost is -1 when not every engine
// succeeded.
Cost runOnce(const Base &base)
{
    HttpClient client;
    client.setUserAgent(QStringLiteral("Lumaro"));
    SubmissionRun run(&client);
    Listener listener(run);
    const SubmissionPlan plan = base.plan();
    Cost cost;
    SubmissionRun::Ending ending = SubmissionRun::Ending::Error;
    // Started the way "Submit!" starts it: from the running event loop.
    QTimer::singleShot(0, &run, [&] {
        const Stopwatch watch;
        ending = run.run(plan);
        cost = watch.stop();
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    const bool ok = ending == SubmissionRun::Ending::Completed && listener.successes.size() == base.names.size();
    return ok ? cost : Cost();
}

// The same requests with nothing around them.
Cost bareLoop(const QStringList &urls, const QByteArray &body, bool keepAlive)
{
    QNetworkAccessManager nam;
    nam.setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    nam.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    Cost cost;
    int ok = 0;
    QTimer::singleShot(0, &nam, [&] {
        const Stopwatch watch;
        for (const QString &url : urls) {
            QNetworkRequest request{QUrl(url)};
            request.setRawHeader("User-Agent", "Lumaro");
            request.setRawHeader("Content-Type", "application/x-www-form-urlencoded");
            request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
            request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
            request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
            if (!keepAlive) {
                request.setRawHeader("Connection", "close");
                request.setAttribute(QNetworkRequest::ConnectionCacheExpiryTimeoutSecondsAttribute, 0);
            }
            QNetworkReply *reply = nam.post(request, body);
            QEventLoop loop;
            QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
            if (!reply->isFinished())
                loop.exec();
            if (reply->error() == QNetworkReply::NoError && reply->readAll() == "OK")
                ++ok;
            delete reply;
        }
        cost = watch.stop();
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    return ok == urls.size() ? cost : Cost();
}

// The fastest round: whatever else the machine does only ever adds time.
double fastest(const std::vector<double> &v)
{
    return *std::min_element(v.begin(), v.end());
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The process's peak resident memory in KB: VmHWM, which starts afresh with
// the program (getrusage's ru_maxrss keeps the peak of the parent).
long peakRssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> lines = status.readAll().split('\n');
        for (const QByteArray &line : lines) {
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Child process: one site to one engine per port listed in `portsFile`,
// through the run ("run") or through the bare loop as the network layer does
// it by default ("kept": no "Connection: close", each server's connection
// kept for two minutes); prints the peak memory.
int memoryMode(const QString &what, const QString &portsFile)
{
    QFile f(portsFile);
    if (!f.open(QIODevice::ReadOnly))
        return 1;
    std::vector<quint16> ports;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (!line.isEmpty())
            ports.push_back(quint16(line.toUInt()));
    }
    int status = 0;
    {
        Base base(int(ports.size()), ports);
        const Cost cost = what == QLatin1String("run") ? runOnce(base) : bareLoop(base.actions, base.body(), true);
        if (cost.wallMs < 0)
            status = 1;
    }
    std::printf("%ld\n", peakRssKb());
    return status;
}

long childPeak(const QString &what, const std::vector<quint16> &ports, const QString &folder)
{
    const QString file = folder + QStringLiteral("/ports-%1-%2").arg(what).arg(ports.size());
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return -1;
    for (quint16 p : ports)
        f.write(QByteArray::number(p) + '\n');
    f.close();
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--memory"), what, file});
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return -1;
    return child.readAllStandardOutput().trimmed().toLong();
}

void raiseFileLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// The same requests through HttpClient alone, as the run sends them.
Cost clientLoop(const QStringList &urls, const QByteArray &body)
{
    HttpClient client;
    client.setUserAgent(QStringLiteral("Lumaro"));
    client.setKeepAlive(false);
    client.setTimeout(60000);
    Cost cost;
    int ok = 0;
    QTimer::singleShot(0, &client, [&] {
        const Stopwatch watch;
        for (const QString &url : urls) {
            try {
                if (client.post(url, body) == "OK")
                    ++ok;
            } catch (const HttpError &) {}
        }
        cost = watch.stop();
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    return ok == urls.size() ? cost : Cost();
}

// Per engine, from the fastest of the rounds: the run, HttpClient alone, the
// bare loop; wall time and the processor time of the thread that sends.
struct Timing
{
    Cost run, client, bare;
    // The median of the rounds' own ratios (each round's three loops ran
    // within seconds of each other, under the same load).
    double runRatio = 0, clientRatio = 0;
};

Timing timeRounds(const Base &base)
{
    const QByteArray body = base.body();
    std::vector<double> wall[3], cpu[3];
    // One round warms up; the three take turns in every round.
    for (int r = -1; r < kRounds; ++r) {
        const Cost costs[3] = {runOnce(base), clientLoop(base.actions, body), bareLoop(base.actions, body, false)};
        for (int k = 0; k < 3; ++k) {
            if (costs[k].wallMs < 0) {
                std::fprintf(stderr, "not every request succeeded\n");
                std::exit(1);
            }
            if (r >= 0) {
                wall[k].push_back(costs[k].wallMs);
                cpu[k].push_back(costs[k].cpuMs);
            }
        }
    }
    const double n = base.names.size();
    Timing t;
    Cost *out[3] = {&t.run, &t.client, &t.bare};
    for (int k = 0; k < 3; ++k)
        *out[k] = {fastest(wall[k]) / n, fastest(cpu[k]) / n};
    std::vector<double> runRatios, clientRatios;
    for (size_t r = 0; r < wall[0].size(); ++r) {
        runRatios.push_back(wall[0][r] / wall[2][r]);
        clientRatios.push_back(wall[1][r] / wall[2][r]);
    }
    t.runRatio = median(runRatios);
    t.clientRatio = median(clientRatios);
    return t;
}

void timingTable()
{
    std::printf("one site to %d engines on loopback servers that answer at once (fastest of %d rounds)\n\n", kEngines,
                kRounds);
    std::printf("%-36s %10s %10s %10s %9s %9s\n", "per engine", "run", "HttpClient", "bare loop", "run/bare",
                "cli/bare");
    for (const bool distinct : {false, true}) {
        LoopbackServer server(distinct ? kEngines : 1);
        if (server.ports().size() != size_t(distinct ? kEngines : 1)) {
            std::fprintf(stderr, "no loopback ports for the server\n");
            std::exit(1);
        }
        Base base(kEngines, server.ports());
        const Timing t = timeRounds(base);
        const char *where = distinct ? "one port per engine" : "one port for all";
        std::printf("%-20s wall ms        %10.3f %10.3f %10.3f %9.2f %9.2f\n", where, t.run.wallMs, t.client.wallMs,
                    t.bare.wallMs, t.run.wallMs / t.bare.wallMs, t.client.wallMs / t.bare.wallMs);
        std::printf("%-20s thread cpu ms  %10.3f %10.3f %10.3f %9.2f %9.2f\n", "", t.run.cpuMs, t.client.cpuMs,
                    t.bare.cpuMs, t.run.cpuMs / t.bare.cpuMs, t.client.cpuMs / t.bare.cpuMs);
        std::printf("%-20s wall, median of the rounds' ratios %19.2f %9.2f\n", "", t.runRatio, t.clientRatio);
    }
}

void memoryTable()
{
    std::printf("\npeak resident memory (KB) of a process that sent one site to N engines,\n"
                "each engine on a loopback port of its own\n");
    std::printf("%-34s %12s %12s %8s\n", "", "N = 1,000", "N = 10,000", "ratio");
    QTemporaryDir folder;
    LoopbackServer server(10000);
    if (server.ports().size() != 10000) {
        std::fprintf(stderr, "no 10,000 loopback ports for the server\n");
        std::exit(1);
    }
    const std::vector<quint16> all = server.ports();
    const std::vector<quint16> first(all.begin(), all.begin() + 1000);
    for (const char *what : {"run", "kept"}) {
        const long small = childPeak(QString::fromLatin1(what), first, folder.path());
        const long large = childPeak(QString::fromLatin1(what), all, folder.path());
        std::printf("%-34s %12ld %12ld %8.2f\n",
                    QLatin1String(what) == QLatin1String("run") ? "SubmissionRun" : "bare loop, connections kept",
                    small, large, small > 0 ? double(large) / double(small) : 0.0);
    }
}

}  // namespace

int main(int argc, char *argv[])
{
    raiseFileLimit();
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 4 && args.at(1) == QLatin1String("--memory"))
        return memoryMode(args.at(2), args.at(3));

    // No argument: both tables; "--timing" or "--memory-table": one.
    const QString only = args.value(1);
    if (only.isEmpty() || only == QLatin1String("--timing"))
        timingTable();
    if (only.isEmpty() || only == QLatin1String("--memory-table"))
        memoryTable();
    return 0;
}
