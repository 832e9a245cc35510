// The submission run against a bare loop of the same requests.
//
// A loopback server on its own thread answers every request at once (HTTP/1.1,
// kept alive). A temporary base folder holds N engine definitions that post a
// few site fields to it. The program times:
//
//   - the run: one site to N engines through the main window's "Submit!"
//     (definition read per engine, request built, sent through the HTTP client,
//     outcome sorted into the lists, counters, gauges and status updated);
//   - a bare loop: the same N POST requests, same URL and body, straight through
//     QNetworkAccessManager, each awaited before the next;
//
// and prints the time per submission of both and their ratio (median of a few
// rounds, after a warm-up). Then it starts itself once per engine count with
// "--memory N" and prints the peak resident memory (VmHWM) of a
// process that has created the window and run one site to N engines, for N = 0
// (the window alone), 1,000 and 10,000.
//
// The run is started the way a user's click starts it: from a handler that the
// application's event loop calls, so that everything the run leaves to that
// loop (deferred deletes, posted events) waits until the run is over, as it
// does in the program.
#include "messages.h"
#include "plainlist.h"
#include "settingsstore.h"
#include "sortedlist.h"
#include "runpanel.h"
#include "sitedatatab.h"
#include "submitUnit.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QHostAddress>
#include <QListWidget>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const int kEngines = 1000;
const int kRounds = 5;
const QByteArray kReply = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 2\r\n\r\nOK";

// Answers each request on a connection with kReply as soon as its head and
// body are in. Lives on its own thread.
class InstantServer : public QTcpServer
{
public:
    explicit InstantServer(QObject *parent = nullptr) : QTcpServer(parent) {}

protected:
    void incomingConnection(qintptr handle) override
    {
        auto *socket = new QTcpSocket(this);
        socket->setSocketDescriptor(handle);
        auto *buffer = new QByteArray;
        connect(socket, &QTcpSocket::readyRead, socket, [socket, buffer] {
            *buffer += socket->readAll();
            for (;;) {
                const int headEnd = buffer->indexOf("\r\n\r\n");
                if (headEnd < 0)
                    return;
                qsizetype length = 0;
                const QList<QByteArray> lines = buffer->left(headEnd).split('\n');
                for (const QByteArray &line : lines) {
                    if (line.toLower().startsWith("content-length:"))
                        length = line.mid(15).trimmed().toLongLong();
                }
                const qsizetype total = headEnd + 4 + length;
                if (buffer->size() < total)
                    return;
                buffer->remove(0, total);
                socket->write(kReply);
            }
        });
        connect(socket, &QTcpSocket::disconnected, socket, [socket, buffer] {
            delete buffer;
            socket->deleteLater();
        });
    }
};

class ServerThread : public QThread
{
public:
    quint16 port() const { return m_port; }
    void startAndWait()
    {
        start();
        while (m_port == 0 && isRunning())
            QThread::msleep(1);
    }

protected:
    void run() override
    {
        InstantServer server;
        if (!server.listen(QHostAddress::LocalHost, 0))
            return;
        m_port = server.serverPort();
        exec();
    }

private:
    std::atomic<quint16> m_port{0};
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

QString engineName(int i)
{
    return QStringLiteral("Engine %1").arg(i, 5, 10, QLatin1Char('0'));
}

// A base folder with `engines` definitions posting to the server.
struct Base
{
    Base(int engines, quint16 port)
    {
        const QString data = dir.path() + QStringLiteral("/data");
        QDir().mkpath(data);
        PlainList::write(data + QStringLiteral("/categories.lmx"), {QStringLiteral("Miscellaneous")});
        PlainList::write(data + QStringLiteral("/sites.lmx"), {QStringLiteral("Engine 00000")});
        PlainList::write(data + QStringLiteral("/lmversion.lmx"), {"[VERSION]", "version=2.35"});
        action = QStringLiteral("http://127.0.0.1:%1/add").arg(port);
        for (int i = 0; i < engines; ++i) {
            const QString name = engineName(i);
            names << name;
            PlainList::write(data + QLatin1Char('/') + name + QStringLiteral(".lmx"),
                             {QStringLiteral("[SITE]"), QStringLiteral("SITENAME=") + name,
                              QStringLiteral("URL=http://127.0.0.1/addurl.html"), QStringLiteral("METHOD=POST"),
                              QStringLiteral("ACTION=") + action, QStringLiteral("[FIELDS]"), QStringLiteral("URL=url"),
                              QStringLiteral("TITLE=title"), QStringLiteral("EMAIL=email"),
                              QStringLiteral("KEYWORDS=keywords"), QStringLiteral("DESC=desc")});
        }
        ini = dir.path() + QStringLiteral("/settings.ini");
        SettingsStore s(ini);
        s.writeString(QStringLiteral("FirstTime"), QStringLiteral("0"));
        s.writeString(QStringLiteral("HTTPTimeOut"), QStringLiteral("60"));
        s.sync();
    }

    QTemporaryDir dir;
    QString ini;
    QString action;
    QStringList names;
};

// One site to every engine of `base` through the window; returns the run's
// milliseconds, or -1 when not every engine succeeded.
double runOnce(TForm1 &w, const Base &base)
{
    QListWidget *engines = w.findChild<QListWidget *>(QStringLiteral("ListBox2"));
    QListWidget *todo = w.findChild<QListWidget *>(QStringLiteral("ListBox3"));
    QListWidget *sites = w.findChild<QListWidget *>(QStringLiteral("ListBox4"));
    QListWidget *done = w.findChild<QListWidget *>(QStringLiteral("successlist"));
    SortedList::setItems(engines, base.names);
    SortedList::setItems(todo, base.names);
    SortedList::setItems(sites, {QStringLiteral("http://www.example.com/")});
    SiteRecord site;
    site.forward = QStringLiteral("http://");
    site.page = QStringLiteral("www.example.com/");
    site.title = QStringLiteral("An Example Site");
    site.email = QStringLiteral("owner@example.com");
    site.desc = {QStringLiteral("A site for the benchmark.")};
    site.keys[0] = QStringLiteral("example");
    site.keys[1] = QStringLiteral("benchmark");
    w.siteData()->setSiteRecord(site);

    double ms = 0;
    // "Submit!" pressed while the application's event loop runs.
    QTimer::singleShot(0, &w, [&] {
        QElapsedTimer t;
        t.start();
        w.runPanel()->BitBtn1Click();
        ms = t.nsecsElapsed() / 1e6;
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    return done->count() == base.names.size() ? ms : -1;
}

// The same requests with nothing around them.
double bareLoop(const QString &url, const QByteArray &body, int count)
{
    QNetworkAccessManager nam;
    nam.setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    QNetworkRequest request{QUrl(url)};
    request.setRawHeader("User-Agent", "Lumaro");
    request.setRawHeader("Content-Type", "application/x-www-form-urlencoded");
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    QElapsedTimer t;
    t.start();
    int ok = 0;
    for (int i = 0; i < count; ++i) {
        QNetworkReply *reply = nam.post(request, body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (!reply->isFinished())
            loop.exec();
        if (reply->error() == QNetworkReply::NoError && reply->readAll() == "OK")
            ++ok;
        reply->deleteLater();
    }
    const double ms = t.nsecsElapsed() / 1e6;
    return ok == count ? ms : -1;
}

// The process's peak resident memory in KB: VmHWM, which starts afresh with
// the program. (getrusage's ru_maxrss does not: it keeps the peak of the
// process it was forked from, here the timing rounds.)
long peakRssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        // Read whole: the file reports a size of 0.
        const QList<QByteArray> lines = status.readAll().split('\n');
        for (const QByteArray &line : lines) {
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;   // kilobytes on Linux
}

int memoryMode(int engines)
{
    ServerThread server;
    server.startAndWait();
    int status = 0;
    {
        Base base(engines, server.port());
        SettingsStore settings(base.ini);
        TForm1 w(base.dir.path(), &settings);
        if (engines > 0 && runOnce(w, base) < 0)
            status = 1;
    }
    server.quit();
    server.wait();
    std::printf("%ld\n", peakRssKb());
    return status;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumaro"));
    Messages::setRecording(true);

    const QStringList args = QApplication::arguments();
    if (args.size() == 3 && args.at(1) == QLatin1String("--memory"))
        return memoryMode(args.at(2).toInt());

    ServerThread server;
    server.startAndWait();
    if (server.port() == 0) {
        std::fprintf(stderr, "no loopback port for the server\n");
        return 1;
    }

    std::printf("one site to %d engines on a loopback server that answers at once (median of %d)\n",
                kEngines, kRounds);
    Base base(kEngines, server.port());
    SettingsStore settings(base.ini);
    TForm1 w(base.dir.path(), &settings);
    // The body the run sends for each engine (the same for all of them).
    const QByteArray body = "url=http%3A%2F%2Fwww.example.com%2F&title=An+Example+Site&email=owner%40example.com"
                            "&desc=A+site+for+the+benchmark.+&keywords=example%2C+benchmark"
                            + QByteArray("%2C+").repeated(16) + "&";

    std::vector<double> runs, bares;
    for (int r = -1; r < kRounds; ++r) {
        const double runMs = runOnce(w, base);
        const double bareMs = bareLoop(base.action, body, kEngines);
        if (runMs < 0 || bareMs < 0) {
            std::fprintf(stderr, "not every request succeeded\n");
            return 1;
        }
        if (r >= 0) {   // round -1 warms up
            runs.push_back(runMs);
            bares.push_back(bareMs);
        }
    }
    const double run = median(runs) / kEngines;
    const double bare = median(bares) / kEngines;
    std::printf("%-28s %10.3f ms per submission\n", "submission run", run);
    std::printf("%-28s %10.3f ms per request\n", "bare QNetworkAccessManager", bare);
    std::printf("%-28s %10.2f\n", "ratio run / bare", bare > 0 ? run / bare : 0.0);

    server.quit();
    server.wait();

    std::printf("\npeak resident memory of a process that ran one site to N engines\n");
    std::printf("%10s %14s\n", "engines", "peak RSS KB");
    for (int n : {0, 1000, 10000}) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--memory"), QString::number(n)});
        if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
            std::printf("%10d %14s\n", n, "failed");
            continue;
        }
        std::printf("%10d %14s\n", n, child.readAllStandardOutput().trimmed().constData());
    }
    return 0;
}
