// SubmissionRun without a window, against the loopback HTTP server: how each
// kind of answer comes out, what goes into error.log, Skip, Cancel, Pause and
// the time-out, the ways a run ends, the last-submission stamp, and the order
// in which the run reports to its window.
#include "clock.h"
#include "httpclient.h"
#include "httpserverfixture.h"
#include "profilestore.h"
#include "submissionrun.h"
#include "testfiles.h"

#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// The site address every plan submits unless a test passes its own list; in POST bodies it shows
// up percent-encoded as the value of the u field.
const QString kSite = QStringLiteral("http://www.example.com/");
// Written into each definition's URL key, it appears only in error.log entries, never on the wire:
// requests go to the definition's ACTION.
const QString kAddUrl = QStringLiteral("http://add.example/addurl.html");
// The run writes this line before each error.log entry, so expected logs are built as the header
// followed by separator-plus-entry pieces.
const QByteArray kSeparator = "=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-\r\n";
// clearErrorLog writes this header, so each test can compare the whole log byte for byte against
// the header plus the entries it expects.
const QByteArray kLogHeader = "Lumaro Error Log...\r\n";
// The plan's clock always returns this instant, so startedAt, completedAt and the last-submission
// stamp can be compared with Clock::longTime and Clock::shortDate of it.
const QDateTime kNow(QDate(2001, 2, 3), QTime(4, 5, 6));

// A loopback port with nothing listening on it.
quint16 deadPort()
{
    // Listening on port 0 lets the system pick a free port; closing the server straight after
    // leaves a port with no listener, so a connection to it is refused.
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const quint16 port = s.serverPort();
    s.close();
    return port;
}

// Gives each outcome kind a readable name, so a failing QCOMPARE and the log show words, not
// numbers; a value outside the listed kinds yields an empty string.
QString kindName(SubmissionOutcome::Kind k)
{
    switch (k) {
    case SubmissionOutcome::Kind::Succeeded:
        return QStringLiteral("Succeeded");
    case SubmissionOutcome::Kind::Failed:
        return QStringLiteral("Failed");
    case SubmissionOutcome::Kind::TimedOut:
        return QStringLiteral("TimedOut");
    case SubmissionOutcome::Kind::Skipped:
        return QStringLiteral("Skipped");
    case SubmissionOutcome::Kind::Cancelled:
        return QStringLiteral("Cancelled");
    }
    return QString();
}

QString endingName(SubmissionRun::Ending e)
{
    // Relies on the Qt meta-object system, so Ending must be registered as a meta enum; a value
    // with no key gives a null name and so an empty string.
    return QString::fromLatin1(QMetaEnum::fromType<SubmissionRun::Ending>().valueToKey(int(e)));
}

// A base folder (data/, sites/, error.log), a loopback server, a client and
// the run, with everything the run reports written down in order.
struct Bench
{
    // Each signal the run sends is connected to a lambda that appends one line to log, so a test
    // can check both what was reported and in what order.
    Bench()
    {
        // Every request in the outcome test is expected to carry exactly this User-Agent value.
        client.setUserAgent(QStringLiteral("Lumaro"));
        QObject::connect(&run, &SubmissionRun::started, [this](const QString &at) { log << "started " + at; });
        QObject::connect(&run, &SubmissionRun::siteStarted,
                         [this](int i, const QString &url) { log << QStringLiteral("site %1 ").arg(i) + url; });
        QObject::connect(&run, &SubmissionRun::siteLoaded, [this](const SiteRecord &r, const QString &lastRun) {
            log << "loaded " + r.title + " / " + lastRun;
        });
        QObject::connect(&run, &SubmissionRun::siteFilled, [this](const SiteRecord &r) { log << "filled " + r.title; });
        QObject::connect(&run, &SubmissionRun::engineStarted, [this](int i, int j, const QString &engine) {
            log << QStringLiteral("engine %1 %2 ").arg(i).arg(j) + engine;
        });
        QObject::connect(&run, &SubmissionRun::requestBuilt,
                         [this](const SubmissionRequest &r) { log << "request " + r.method + ' ' + r.url; });
        QObject::connect(&run, &SubmissionRun::outcome, [this](const SubmissionOutcome &o) {
            log << "outcome " + kindName(o.kind) + ' ' + o.entry;
            // Outcomes are kept whole, so tests can look at the attached HttpError and not just
            // the logged text.
            outcomes << o;
            // A copy of the panel at the moment of each outcome, as a window listing that outcome
            // would see it.
            panelsAtOutcome << run.panel();
        });
        QObject::connect(&run, &SubmissionRun::toDoTaken, [this] { log << QStringLiteral("taken"); });
        QObject::connect(&run, &SubmissionRun::soundDue,
                         [this](const QString &f) { log << "sound " + QFileInfo(f).fileName(); });
        QObject::connect(&run, &SubmissionRun::siteFinished,
                         [this](int i, const QString &) { log << QStringLiteral("finished %1").arg(i); });
        // Besides logging, this calls the optional onReports hook, letting a test act at the point
        // where a site's reports are due.
        QObject::connect(&run, &SubmissionRun::reportsDue, [this](int i, const QString &) {
            log << QStringLiteral("reports %1").arg(i);
            if (onReports)
                onReports(i);
        });
        // The notice text is logged first, then onNotice runs, so a test can react to the final
        // notice, for instance by cancelling.
        QObject::connect(&run, &SubmissionRun::noticeDue, [this](const QString &text) {
            log << "notice " + text;
            if (onNotice)
                onNotice();
        });
        // Besides logging the ending and its message, this checks that the run no longer reports
        // itself as running by the time ended is emitted.
        QObject::connect(&run, &SubmissionRun::ended, [this](SubmissionRun::Ending e, const QString &message) {
            log << "ended " + endingName(e) + (message.isEmpty() ? QString() : ' ' + message);
            QVERIFY(!run.isRunning());
        });
        // Every panelChanged must carry the same panel that run.panel() returns at that moment;
        // panels keeps the whole sequence for order checks.
        QObject::connect(&run, &SubmissionRun::panelChanged, [this](const SubmissionPanel &p) {
            QVERIFY(p == run.panel());
            panels << p;
        });
    }

    // All files live under the temporary folder, which is removed together with the Bench.
    QString path(const QString &rel) const { return dir.filePath(rel); }

    // Writes data/<engine>.lmx with a [SITE] section and a [FIELDS] section; the default field
    // list maps URL to the form key u, so a POST carries the site address as u=.
    void definition(const QString &engine, const QString &method, const QString &action,
                    const QByteArray &fields = "URL=u\r\n") const
    {
        writeBytes(path("data/" + engine + ".lmx"),
                   "[SITE]\r\nSITENAME=" + engine.toUtf8() + "\r\nURL=" + kAddUrl.toUtf8() + "\r\nMETHOD="
                       + method.toUtf8() + "\r\nACTION=" + action.toUtf8() + "\r\n[FIELDS]\r\n" + fields);
    }

    // Resets error.log to just its header, so later checks see only what this run appended.
    void clearErrorLog() const { writeBytes(path("error.log"), kLogHeader); }
    // Reads error.log back as raw bytes, so the comparisons cover line endings and separators too.
    QByteArray errorLog() const { return readBytes(path("error.log")); }

    // A plan for the given engines and sites, on the fixed clock.
    SubmissionPlan plan(const QStringList &engines, const QStringList &sites = {kSite}) const
    {
        SubmissionPlan p;
        p.sites = sites;
        p.engines = engines;
        // forward and page together make the site address; title is what the t field carries, for
        // example t=My+Site.
        p.site.forward = QStringLiteral("http://");
        p.site.page = QStringLiteral("www.example.com/");
        p.site.title = QStringLiteral("My Site");
        p.sitesDir = path("sites");
        p.dataDir = path("data");
        // The endpoint settings are left at their defaults.
        p.endpoints = Endpoints();
        // Long enough that only tests that lower it on purpose ever hit the time-out.
        p.timeoutMs = 60000;
        // error.log is written directly in the base folder, next to data/ and sites/.
        p.errorLogDir = dir.path();
        // Returns the fixed instant, so every time-based value can be predicted exactly.
        p.clock = [] { return kNow; };
        return p;
    }

    // run.run returns only when the run has ended, handing back how it ended; actions during the
    // run must therefore be scheduled through signals.
    SubmissionRun::Ending submit(const SubmissionPlan &p) { return run.run(p); }

    // Runs `action` once the server has the request number `index`, from the
    // loop the run waits in.
    void onRequest(int index, std::function<void()> action)
    {
        // The run is the connection's context, so the connection goes away with the run;
        // singleShot(0) defers the action until control is back in the loop rather than inside the
        // server's signal.
        QObject::connect(&server, &HttpServerFixture::requestReceived, &run, [index, action](int i) {
            // Request numbers start at 0, so onRequest(0, ...) acts on the first request the
            // server receives.
            if (i == index)
                QTimer::singleShot(0, action);
        });
    }

    // Filters log by line prefix, so a test can check one kind of report, such as every "outcome"
    // line, without caring how the others interleave.
    QStringList entries(const QString &prefix) const
    {
        QStringList out;
        for (const QString &e : log) {
            if (e.startsWith(prefix))
                out << e;
        }
        return out;
    }

    // Members are destroyed in reverse order, so the run goes before the client it was given and
    // before the server, and the folder goes last.
    QTemporaryDir dir;
    HttpServerFixture server;
    HttpClient client;
    // The run is built on the bench's client, so tests can watch that client's transfer signals
    // and check afterwards that its settings are unchanged.
    SubmissionRun run{&client};
    QStringList log;
    QList<SubmissionOutcome> outcomes;
    QList<SubmissionPanel> panels;
    QList<SubmissionPanel> panelsAtOutcome;
    // Set by a test to act when reports are due; left empty, nothing extra happens.
    std::function<void(int)> onReports;
    std::function<void()> onNotice;
};

// Builds the error.log bytes for a failed engine; for a 404 on Alpha it is the separator, then
// "Error   : 151: 404 Not Found Site Name: Alpha" on one line, then the URL, Method and Action
// lines.
QByteArray failedEntry(const QString &message, const QString &engine, const QString &method, const QString &action)
{
    return kSeparator + "Error   : " + message.toUtf8() + " Site Name: " + engine.toUtf8() + "\r\nURL     : "
        + kAddUrl.toUtf8() + "\r\nMethod  : " + method.toUtf8() + "\r\nAction  : " + action.toUtf8() + "\r\n";
}

}  // namespace

// QTest runs each private slot as one test, with outcome run once for each row that outcome_data
// adds.
class TestSubmissionRunRules : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the definition's method, where the request goes and how the server answers,
    // together with the outcome, log entry and error expected.
    void outcome_data();
    void outcome();
    void skipDuringRequest();
    void skipAfterReplyBeforeOutcome();
    void skipBeforeRequestSendsNothing();
    void cancelDuringRequest();
    void cancelAfterLastRequest();
    void pauseHoldsUntilResume();
    void pauseLongerThanTimeOut();
    void missingDefinitionEndsRun();
    void emptySiteUrlEndsRunSilently();
    void errorInsideRunEndsIt();
    void errorInReportsEndsRun();
    void noEngines();
    void signalOrderForOneSite();
    void profilesLoadedAndStamped();
    void definitionReadOncePerRun();
    void siteDataFromWindow();
    void countersAndGauges();
    void soundsOnlyForExistingFiles();
    void connectionsNotKept();
    void secondRunRefused();
};

// ---------------------------------------------------------------- outcomes

void TestSubmissionRunRules::outcome_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("target");  // "server", "refused", "ftp"
    QTest::addColumn<int>("code");        // reply status; 0: the server hangs
    QTest::addColumn<QByteArray>("reason");
    QTest::addColumn<QByteArray>("requestLine");  // empty: nothing sent
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("errorKind");   // HttpError::Kind, -1 for none
    QTest::addColumn<QString>("logged");  // the failure's message in the log; "-" none; "timeout"

    // An errorKind of -1 means the outcome must carry no HttpError at all.
    const int none = -1;
    const int status = int(HttpError::Kind::Status);
    // A 200 reply succeeds for both POST and GET and leaves nothing in the log.
    QTest::newRow("POST 200") << "POST"
                              << "server" << 200 << QByteArray("OK") << QByteArray("POST /add HTTP/1.1") << "Succeeded"
                              << "Alpha" << none << "-";
    QTest::newRow("GET 200") << "GET"
                             << "server" << 200 << QByteArray("OK") << QByteArray("GET /add HTTP/1.1") << "Succeeded"
                             << "Alpha" << none << "-";
    QTest::newRow("204") << "POST"
                         << "server" << 204 << QByteArray("No Content") << QByteArray("POST /add HTTP/1.1")
                         << "Succeeded"
                         << "Alpha" << none << "-";
    // A 302 whose reason phrase is exactly "Found", "Moved Temporarily" or "Document Found" counts
    // as a success, even though a Status error is still attached to the outcome.
    QTest::newRow("302 Found") << "POST"
                               << "server" << 302 << QByteArray("Found") << QByteArray("POST /add HTTP/1.1")
                               << "Succeeded"
                               << "Alpha" << status << "-";
    QTest::newRow("302 Moved Temporarily")
        << "GET"
        << "server" << 302 << QByteArray("Moved Temporarily") << QByteArray("GET /add HTTP/1.1") << "Succeeded"
        << "Alpha" << status << "-";
    QTest::newRow("302 Document Found") << "POST"
                                        << "server" << 302 << QByteArray("Document Found")
                                        << QByteArray("POST /add HTTP/1.1") << "Succeeded"
                                        << "Alpha" << status << "-";
    // The phrase match is case-sensitive: "found" in lower case fails like any other phrase, and
    // the log entry is prefixed with 151.
    QTest::newRow("302 found in lower case")
        << "POST"
        << "server" << 302 << QByteArray("found") << QByteArray("POST /add HTTP/1.1") << "Failed"
        << "Alpha" << status << "151: 302 found";
    QTest::newRow("302 another reason") << "POST"
                                        << "server" << 302 << QByteArray("Moved") << QByteArray("POST /add HTTP/1.1")
                                        << "Failed"
                                        << "Alpha" << status << "151: 302 Moved";
    // Any other 3xx, 4xx or 5xx reply fails, and the log entry reads "151: <code> <reason>".
    QTest::newRow("301") << "POST"
                         << "server" << 301 << QByteArray("Moved Permanently") << QByteArray("POST /add HTTP/1.1")
                         << "Failed"
                         << "Alpha" << status << "151: 301 Moved Permanently";
    QTest::newRow("404") << "POST"
                         << "server" << 404 << QByteArray("Not Found") << QByteArray("POST /add HTTP/1.1") << "Failed"
                         << "Alpha" << status << "151: 404 Not Found";
    QTest::newRow("500") << "GET"
                         << "server" << 500 << QByteArray("Internal Server Error") << QByteArray("GET /add HTTP/1.1")
                         << "Failed"
                         << "Alpha" << status << "151: 500 Internal Server Error";
    // Nothing reaches the fixture; the client's refused error becomes the logged message.
    QTest::newRow("refused connection") << "POST"
                                        << "refused" << 200 << QByteArray("OK") << QByteArray() << "Failed"
                                        << "Alpha" << int(HttpError::Kind::Refused) << "Connection refused";
    // A code of 0 makes the server hang; the entry gets the "Timed Out: " prefix, and the log
    // holds an "Engine Timed Out" line instead of a failure entry.
    QTest::newRow("time-out") << "POST"
                              << "server" << 0 << QByteArray() << QByteArray("POST /add HTTP/1.1") << "TimedOut"
                              << "Timed Out: Alpha" << int(HttpError::Kind::TimedOut) << "timeout";
    // A non-http scheme is turned down before sending, so the server sees no request.
    QTest::newRow("not an http URL") << "POST"
                                     << "ftp" << 200 << QByteArray("OK") << QByteArray() << "Failed"
                                     << "Alpha" << int(HttpError::Kind::NotSent) << "Unsupported URL scheme: ftp";
    // The method must be exactly POST or GET in upper case; anything else, an empty method
    // included, fails as NotSent with the method quoted in the message.
    QTest::newRow("method in lower case") << "post"
                                          << "server" << 200 << QByteArray("OK") << QByteArray() << "Failed"
                                          << "Alpha" << int(HttpError::Kind::NotSent) << "Unknown method: post";
    QTest::newRow("other method") << "PUT"
                                  << "server" << 200 << QByteArray("OK") << QByteArray() << "Failed"
                                  << "Alpha" << int(HttpError::Kind::NotSent) << "Unknown method: PUT";
    QTest::newRow("no method") << ""
                               << "server" << 200 << QByteArray("OK") << QByteArray() << "Failed"
                               << "Alpha" << int(HttpError::Kind::NotSent) << "Unknown method: ";
}

void TestSubmissionRunRules::outcome()
{
    QFETCH(QString, method);
    QFETCH(QString, target);
    QFETCH(int, code);
    QFETCH(QByteArray, reason);
    QFETCH(QByteArray, requestLine);
    QFETCH(QString, kind);
    QFETCH(QString, entry);
    QFETCH(int, errorKind);
    QFETCH(QString, logged);

    // A fresh bench for each row, so the server queue, the log and error.log start empty.
    Bench b;
    QString action = b.server.url("/add");
    // Only refused and ftp rows point ACTION away from the fixture; the ftp row still uses the
    // fixture's port but a scheme the client does not send.
    if (target == QLatin1String("refused"))
        action = QStringLiteral("http://127.0.0.1:%1/add").arg(deadPort());
    else if (target == QLatin1String("ftp"))
        action = QStringLiteral("ftp://127.0.0.1:%1/add").arg(b.server.port());
    if (code == 0) {
        b.server.enqueue(ScriptedReply::hang());
    } else {
        // 204 comes with no body, as that status has none; every other code carries a short body.
        ScriptedReply reply = ScriptedReply::status(code, reason, code == 204 ? QByteArray() : QByteArray("answer"));
        // 3xx replies get a Location header, as redirects normally carry one.
        if (code / 100 == 3)
            reply.header("Location", "http://127.0.0.1:1/elsewhere");
        b.server.enqueue(reply);
    }
    // Two fields, so a POST body has both a u and a t pair.
    b.definition(QStringLiteral("Alpha"), method, action, "URL=u\r\nTITLE=t\r\n");
    b.clearErrorLog();
    SubmissionPlan plan = b.plan({QStringLiteral("Alpha")});
    // A short time-out, so the hang row finishes quickly.
    if (code == 0)
        plan.timeoutMs = 200;

    // Failures and time-outs still end the run as Completed; per-engine results are told through
    // outcomes, not through the ending.
    QCOMPARE(b.submit(plan), SubmissionRun::Ending::Completed);

    // What went on the wire.
    QCOMPARE(b.server.requestCount(), requestLine.isEmpty() ? 0 : 1);
    if (!requestLine.isEmpty()) {
        const RecordedRequest req = b.server.requests().at(0);
        // Only the request line, up to the first CRLF, is compared: method, path and protocol.
        QCOMPARE(req.raw.left(req.raw.indexOf("\r\n")), requestLine);
        QCOMPARE(req.header("User-Agent"), QByteArray("Lumaro"));
        QCOMPARE(req.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
        // In the POST body each pair is form-encoded and ends with '&', the last included; for
        // example "My Site" becomes t=My+Site. A GET sends an empty body.
        QCOMPARE(req.body,
                 method == QLatin1String("POST") ? QByteArray("u=http%3A%2F%2Fwww.example.com%2F&t=My+Site&")
                                                 : QByteArray());
    }

    // The outcome as reported.
    QCOMPARE(b.outcomes.size(), 1);
    const SubmissionOutcome o = b.outcomes.at(0);
    QCOMPARE(kindName(o.kind), kind);
    QCOMPARE(o.entry, entry);
    QCOMPARE(o.engine, QStringLiteral("Alpha"));
    // Whether an error is attached is checked on its own, because successful 302 outcomes carry
    // one as well.
    QCOMPARE(o.error.has_value(), errorKind != -1);
    if (o.error) {
        QCOMPARE(int(o.error->kind()), errorKind);
        if (errorKind == int(HttpError::Kind::Status)) {
            QCOMPARE(o.error->statusCode(), code);
            QCOMPARE(o.error->reasonPhrase(), QString::fromLatin1(reason));
        }
    }
    const bool success = kind == QLatin1String("Succeeded");
    // successes and failures hold entry texts, so a timed-out engine appears among failures as
    // "Timed Out: Alpha".
    QCOMPARE(b.run.successes(), success ? QStringList{entry} : QStringList());
    QCOMPARE(b.run.failures(), success ? QStringList() : QStringList{entry});

    // error.log, byte for byte.
    QByteArray expectedLog = kLogHeader;
    if (logged == QLatin1String("timeout"))
        expectedLog += kSeparator + "Engine Timed Out: Alpha\r\n";
    else if (logged != QLatin1String("-"))
        expectedLog += failedEntry(logged, QStringLiteral("Alpha"), method, action);
    QCOMPARE(b.errorLog(), expectedLog);

    // The panel when the outcome was listed, and at the end.
    const SubmissionPanel at = b.panelsAtOutcome.at(0);
    // The panel shown at the outcome is Posted for a success, TimedOut for a time-out and Failed
    // for anything else.
    const RunStatus shown = success         ? RunStatus::Posted
        : kind == QLatin1String("TimedOut") ? RunStatus::TimedOut
                                            : RunStatus::Failed;
    QCOMPARE(SubmissionPanel::statusText(at.status), SubmissionPanel::statusText(shown));
    // The status blinks only for outcomes that are not successes; the lamp is on either way, green
    // for success and red otherwise.
    QCOMPARE(at.statusBlinking, !success);
    QVERIFY(at.lampOn);
    QCOMPARE(at.lampColour, success ? LampColour::Green : LampColour::Red);
    const SubmissionPanel end = b.run.panel();
    // When the run ends, the site and engine fields go back to 50 dots and the lamp turns off.
    QCOMPARE(SubmissionPanel::statusText(end.status), QStringLiteral("Complete"));
    QCOMPARE(end.site, QString(50, QLatin1Char('.')));
    QCOMPARE(end.engine, QString(50, QLatin1Char('.')));
    QVERIFY(!end.lampOn);
    QCOMPARE(end.successCount, success ? 1 : 0);
    QCOMPARE(end.failureCount, success ? 0 : 1);
    QCOMPARE(end.toDo, 1);
    // completedAt is the long form of the plan clock's time.
    QCOMPARE(b.run.completedAt(), Clock::longTime(kNow));
    // Exactly one notice, the completion one, whatever the engine's result.
    QCOMPARE(b.entries("notice"), QStringList{QStringLiteral("notice Submission Complete.")});
}

// ---------------------------------------------------------------- run control

void TestSubmissionRunRules::skipDuringRequest()
{
    Bench b;
    b.definition(QStringLiteral("Alpha"), QStringLiteral("POST"), b.server.url("/a"));
    b.definition(QStringLiteral("Beta"), QStringLiteral("POST"), b.server.url("/b"));
    // Only Alpha gets a scripted reply, a hang; Beta's expected outcome below shows it succeeds
    // with whatever the fixture sends when its queue is empty.
    b.server.enqueue(ScriptedReply::hang());
    b.clearErrorLog();
    // Skip is pressed while Alpha's request is still waiting for an answer.
    b.onRequest(0, [&] { b.run.skip(); });

    // A skip moves on to the next engine: both requests reach the server and the run still
    // completes.
    QCOMPARE(b.submit(b.plan({QStringLiteral("Alpha"), QStringLiteral("Beta")})), SubmissionRun::Ending::Completed);
    QCOMPARE(b.server.requestCount(), 2);
    QCOMPARE(b.entries("outcome"), (QStringList{"outcome Skipped Skipped: Alpha", "outcome Succeeded Beta"}));
    // A skipped engine writes its own one-line entry rather than a failure entry.
    QCOMPARE(b.errorLog(), kLogHeader + kSeparator + "User Skipped Engine: Alpha\r\n");
    // The attached error is Aborted, from the transfer the skip cut short.
    QCOMPARE(int(b.outcomes.at(0).error->kind()), int(HttpError::Kind::Aborted));
    QCOMPARE(SubmissionPanel::statusText(b.panelsAtOutcome.at(0).status), QStringLiteral("Site Skipped"));
    QCOMPARE(b.panelsAtOutcome.at(0).lampColour, LampColour::Red);
}

void TestSubmissionRunRules::skipAfterReplyBeforeOutcome()
{
    Bench b;
    b.definition(QStringLiteral("Alpha"), QStringLiteral("POST"), b.server.url("/a"));
    b.definition(QStringLiteral("Beta"), QStringLiteral("POST"), b.server.url("/b"));
    b.server.enqueue(ScriptedReply::status(404, "Not Found"));
    b.clearErrorLog();
    // Only the first transfer end triggers the skip, so Beta proceeds normally.
    bool first = true;
    // endTransfer comes after the reply is in but before the run reports the outcome, so the skip
    // lands in between.
    QObject::connect(&b.client, &HttpClient::endTransfer, &b.run, [&] {
        if (first)
            b.run.skip();
        first = false;
    });

    b.submit(b.plan({QStringLiteral("Alpha"), QStringLiteral("Beta")}));
    // The request had failed on its own, yet the engine counts as skipped.
    QCOMPARE(b.entries("outcome"), (QStringList{"outcome Skipped Skipped: Alpha", "outcome Succeeded Beta"}));
    QCOMPARE(b.errorLog(), kLogHeader + kSeparator + "User Skipped Engine: Alpha\r\n");
    // The 404 is still on the attached error, even though the outcome is Skipped.
    QCOMPARE(b.outcomes.at(0).error->statusCode(), 404);
}

void TestSubmissionRunRules::skipBeforeRequestSendsNothing()
{
    Bench b;
    b.definition(QStringLiteral("Alpha"), QStringLiteral("POST"), b.server.url("/a"));
    b.definition(QStringLiteral("Beta"), QStringLiteral("POST"), b.server.url("/b"));
    // Skip pressed while the run shows "Attempting to Post Site", before the
    // request goes out.
    QObject::connect(&b.run, &SubmissionRun::panelChanged, &b.run, [&](const SubmissionPanel &p) {
        // The engine check keeps the skip to Alpha; without it, Beta's Attempting status would
        // skip Beta too.
        if (p.status == RunStatus::Attempting && b.run.currentEngine() == QLatin1String("Alpha"))
            b.run.skip();
    });
    b.submit(b.plan({QStringLiteral("Alpha"), QStringLiteral("Beta")}));
    // Alpha's request never went out: the one request the server saw was Beta's.
    QCOMPARE(b.server.requestCount(), 1);
    QCOMPARE(b.server.requests().at(0).path, QByteArray("/b"));
    QCOMPARE(b.entries("outcome"), (QStringList{"outcome Skipped Skipped: Alpha", "outcome Succeeded Beta"}));
}

void TestSubmissionRunRules::cancelDuringRequest()
{
    Bench b;
    b.definition(QStringLiteral("Alpha"), QStringLiteral("POST"), b.server.url("/a"));
    b.definition(QStringLiteral("Beta"), QStringLiteral("POST"), b.server.url("/b"));
    // A saved profile for the submitted site with an old stamp, to show that a cancel leaves the
    // stamp as it was.
    ProfileStore store(b.path("sites"));
    SiteRecord r;
    r.forward = QStringLiteral("http://");
    r.page = QStringLiteral("www.example.com/");
    store.save(QStringLiteral("Mine"), r);
    store.stampLastRun(QStringLiteral("Mine"), QStringLiteral("long ago"));
    b.server.enqueue(ScriptedReply::hang());
    b.clearErrorLog();
    SubmissionPanel atCancel;
    b.onRequest(0, [&] {
        b.run.cancel();
        atCancel = b.run.panel();  // shown at once, before the run notices
    });

    // Two sites and two engines, cancelled during the very first request: the run ends Cancelled
    // with three requests never sent.
    QCOMPARE(b.submit(b.plan({QStringLiteral("Alpha"), QStringLiteral("Beta")}, {kSite, "http://zzz.example/"})),
             SubmissionRun::Ending::Cancelled);
    QCOMPARE(SubmissionPanel::statusText(atCancel.status), QStringLiteral("Cancelled"));
    QVERIFY(!atCancel.statusBlinking);
    QVERIFY(!atCancel.lampOn);
    // Cancel clears the site field to dots and empties the remaining gauge at once.
    QCOMPARE(atCancel.site, QString(50, QLatin1Char('.')));
    QCOMPARE(atCancel.remainingGauge, 0);

    QCOMPARE(b.server.requestCount(), 1);
    // A cancelled engine is reported with an empty entry and counted neither as success nor
    // failure, yet error.log still gets the skipped line.
    QCOMPARE(b.entries("outcome"), QStringList{"outcome Cancelled "});
    QVERIFY(b.run.failures().isEmpty());
    QCOMPARE(b.errorLog(), kLogHeader + kSeparator + "User Skipped Engine: Alpha\r\n");
    // After a cancel there are no reports, no notice and no to-do being taken.
    QVERIFY(b.entries("reports").isEmpty());
    QVERIFY(b.entries("notice").isEmpty());
    QVERIFY(b.entries("taken").isEmpty());
    QCOMPARE(b.run.toDoEntries(), (QStringList{"Alpha", "Beta"}));
    // load returns the stored text after "Last Submission: ", and it is still the old one.
    QCOMPARE(store.load(QStringLiteral("Mine")).lastRun, QStringLiteral("Last Submission: long ago"));
    QCOMPARE(b.log.last(), QStringLiteral("ended Cancelled"));
    const SubmissionPanel end = b.run.panel();
    QCOMPARE(SubmissionPanel::statusText(end.status), QStringLiteral("Cancelled"));
    QCOMPARE(end.completedGauge, 0);
    QCOMPARE(end.remainingCount, 0);
}

void TestSubmissionRunRules::cancelAfterLastRequest()
{
    Bench b;
    b.definition(QStringLiteral("Alpha"), QStringLiteral("POST"), b.server.url("/a"));
    // Cancel comes only from the final notice, after all work is done: the ending stays Completed
    // while the panel now shows Cancelled.
    b.onNotice = [&] { b.run.cancel(); };
    QCOMPARE(b.submit(b.plan({QStringLiteral("Alpha")})), SubmissionRun::Ending::Completed);
    QCOMPARE(b.run.successes(), QStringList{"Alpha"});
    QCOMPARE(SubmissionPanel::statusText(b.run.panel().status), QStringLiteral("Cancelled"));
    // Reports for the single site were already due before the cancel.
    QCOMPARE(b.entries("reports"), QStringList{"reports 0"});
}

void TestSubmissionRunRules::pauseHoldsUntilResume()
{
    Bench b;
    b.definition(QStringLiteral("Alpha"), QStringLiteral("POST"), b.server.url("/a"));
    b.definition(QStringLiteral("Beta"), QStringLiteral("POST"), b.server.url("/b"));
    // The body chunk is held back until releaseChunk, so the reply can only finish once the pause
    // is in place.
    b.server.enqueue(ScriptedReply::status(200, "OK").chunk("done", -1));
    SubmissionPanel whilePaused;
    bool heldAfterReply = false;
    // At the first request the run is paused, the paused panel is recorded, and only then is the
    // reply released.
    b.onRequest(0, [&] {
        b.run.pause();
        whilePaused = b.run.panel();
        b.server.releaseChunk();
    });
    // Once the answer is in, the run stays held: no outcome until Resume.
    QObject::connect(&b.client, &HttpClient::endTransfer, &b.run, [&] {
        if (!b.run.isPaused())
            return;
        // A 100 ms wait while paused shows that no outcome is reported; resume then lets the run
        // go on.
        QTimer::singleShot(100, &b.run, [&] {
            heldAfterReply = b.outcomes.isEmpty() && b.run.isPaused() && b.run.isRunning();
            b.run.resume();
        });
    });

    QCOMPARE(b.submit(b.plan({QStringLiteral("Alpha"), QStringLiteral("Beta")})), SubmissionRun::Ending::Completed);
    QCOMPARE(SubmissionPanel::statusText(whilePaused.status), QStringLiteral("Paused"));
    QCOMPARE(whilePaused.lampColour, LampColour::Orange);
    QVERIFY(heldAfterReply);
    QCOMPARE(b.entries("outcome"), (QStringList{"outcome Succeeded Alpha", "outcome Succeeded Beta"}));
    // Resume showed the request's status again.
    int paused = -1;
    // Finds the first paused panel; the one after it is what resume emitted.
    for (int i = 0; i < b.panels.size() && paused < 0; ++i) {
        if (b.panels.at(i).status == RunStatus::Paused)
            paused = i;
    }
    QVERIFY(paused >= 0 && paused + 1 < b.panels.size());
    const SubmissionPanel resumed = b.panels.at(paused + 1);
    // Resume restores the status shown before the pause: blinking, with a green lamp.
    QCOMPARE(SubmissionPanel::statusText(resumed.status), QStringLiteral("Attempting to Post Site"));
    QVERIFY(resumed.statusBlinking);
    QCOMPARE(resumed.lampColour, LampColour::Green);
    QVERIFY(!b.run.isPaused());
}

void TestSubmissionRunRules::pauseLongerThanTimeOut()
{
    Bench b;
    b.definition(QStringLiteral("Alpha"), QStringLiteral("POST"), b.server.url("/a"));
    b.definition(QStringLiteral("Beta"), QStringLiteral("POST"), b.server.url("/b"));
    // This chunk is never released, so only the time-out can end Alpha's request.
    b.server.enqueue(ScriptedReply::status(200, "OK").chunk("never", -1));
    b.clearErrorLog();
    b.onRequest(0, [&] { b.run.pause(); });
    // Resumed once the time-out has ended the paused request.
    QObject::connect(&b.client, &HttpClient::endTransfer, &b.run, [&] {
        if (b.run.isPaused())
            QTimer::singleShot(0, &b.run, [&] { b.run.resume(); });
    });
    SubmissionPlan plan = b.plan({QStringLiteral("Alpha"), QStringLiteral("Beta")});
    // 300 ms: the pause does not stop the time-out clock, so Alpha times out while paused.
    plan.timeoutMs = 300;
    b.submit(plan);
    QCOMPARE(b.entries("outcome"), (QStringList{"outcome TimedOut Timed Out: Alpha", "outcome Succeeded Beta"}));
    QCOMPARE(b.errorLog(), kLogHeader + kSeparator + "Engine Timed Out: Alpha\r\n");
    // The client's own settings are back.
    QCOMPARE(b.client.timeout(), 0);
    QVERIFY(b.client.keepAlive());
}

// ---------------------------------------------------------------- ways of ending

void TestSubmissionRunRules::missingDefinitionEndsRun()
{
    Bench b;
    b.definition(QStringLiteral("Alpha"), QStringLiteral("POST"), b.server.url("/a"));
    b.definition(QStringLiteral("Gamma"), QStringLiteral("POST"), b.server.url("/c"));
    // Beta has no definition file: Alpha is sent for the first site, then the run stops at Beta,
    // before Gamma and before the second site.
    QCOMPARE(b.submit(b.plan({"Alpha", "Beta", "Gamma"}, {kSite, "http://second.example/"})),
             SubmissionRun::Ending::MissingDefinition);
    QCOMPARE(b.server.requestCount(), 1);
    // The notice names the missing engine; no reports come for the unfinished site.
    QCOMPARE(b.entries("notice"), QStringList{"notice Data file for Beta missing."});
    QVERIFY(b.entries("reports").isEmpty());
    // The panel is left showing the engine whose file is missing.
    QCOMPARE(b.run.panel().engine, QStringLiteral("Beta"));
    QCOMPARE(b.log.last(), QStringLiteral("ended MissingDefinition"));
}

void TestSubmissionRunRules::emptySiteUrlEndsRunSilently()
{
    Bench b;
    b.definition(QStringLiteral("Alpha"), QStringLiteral("POST"), b.server.url("/a"), "URL=u\r\nTITLE=t\r\n");
    SubmissionPlan plan = b.plan({QStringLiteral("Alpha")});
    // An empty record gives an empty site address, which ends the run before any request, notice
    // or default fill.
    plan.site = SiteRecord();
    QCOMPARE(b.submit(plan), SubmissionRun::Ending::EmptySiteUrl);
    QCOMPARE(b.server.requestCount(), 0);
    QVERIFY(b.entries("notice").isEmpty());
    QVERIFY(b.entries("filled").isEmpty());  // the address comes before any default
    QCOMPARE(b.log.last(), QStringLiteral("ended EmptySiteUrl"));
}

void TestSubmissionRunRules::errorInsideRunEndsIt()
{
    Bench b;
    // A non-integer value in [ExtraFields] raises an error while reading; its message becomes the
    // ended message, and nothing is sent.
    b.definition(QStringLiteral("Alpha"), QStringLiteral("POST"), b.server.url("/a"),
                 "URL=u\r\n[ExtraFields]\r\nextrafields=abc\r\n");
    QCOMPARE(b.submit(b.plan({QStringLiteral("Alpha")})), SubmissionRun::Ending::Error);
    QCOMPARE(b.server.requestCount(), 0);
    QCOMPARE(b.log.last(), QStringLiteral("ended Error 'abc' is not a valid integer value"));
    QVERIFY(!b.run.isRunning());

    // error.log that cannot take the entry (a full disk, for root too).
    Bench c;
    c.definition(QStringLiteral("Alpha"), QStringLiteral("POST"), c.server.url("/a"));
    c.definition(QStringLiteral("Beta"), QStringLiteral("POST"), c.server.url("/b"));
    c.server.enqueue(ScriptedReply::status(500, "Internal Server Error"));
    c.clearErrorLog();
    {
        // Limits file size to the header's length, so the entry for Alpha's 500 cannot be
        // appended; the scope lifts the limit before the checks below.
        FileSizeLimit limit(kLogHeader.size());
        QVERIFY(limit.active());
        QCOMPARE(c.submit(c.plan({QStringLiteral("Alpha"), QStringLiteral("Beta")})), SubmissionRun::Ending::Error);
    }
    // A failed log write ends the run with Error, so Beta is never sent and the log still holds
    // only its header.
    QCOMPARE(c.log.last(), "ended Error Cannot open file " + c.path("error.log"));
    QCOMPARE(c.server.requestCount(), 1);
    QCOMPARE(c.errorLog(), kLogHeader);
}

void TestSubmissionRunRules::errorInReportsEndsRun()
{
    Bench b;
    b.definition(QStringLiteral("Alpha"), QStringLiteral("POST"), b.server.url("/a"));
    ProfileStore store(b.path("sites"));
    SiteRecord r;
    r.forward = QStringLiteral("http://");
    r.page = QStringLiteral("www.example.com/");
    store.save(QStringLiteral("Mine"), r);
    store.stampLastRun(QStringLiteral("Mine"), QStringLiteral("long ago"));
    // stopWithError from the reports hook ends the run after the first site, so the second site
    // sends nothing.
    b.onReports = [&](int) { b.run.stopWithError(QStringLiteral("Cannot create file /x/report.htm")); };
    QCOMPARE(b.submit(b.plan({QStringLiteral("Alpha")}, {kSite, "http://second.example/"})),
             SubmissionRun::Ending::Error);
    QCOMPARE(b.server.requestCount(), 1);
    QCOMPARE(b.entries("reports"), QStringList{"reports 0"});
    QCOMPARE(b.log.last(), QStringLiteral("ended Error Cannot create file /x/report.htm"));
    // No stamp for the site whose report failed.
    QCOMPARE(store.load(QStringLiteral("Mine")).lastRun, QStringLiteral("Last Submission: long ago"));
}

void TestSubmissionRunRules::noEngines()
{
    Bench b;
    ProfileStore store(b.path("sites"));
    SiteRecord r;
    r.forward = QStringLiteral("http://");
    r.page = QStringLiteral("one.example/");
    store.save(QStringLiteral("One"), r);
    writeBytes(b.path("site.wav"), "RIFF");
    // No engines, two sites: each site still plays its sound and gets reports, and only the site
    // with a saved profile gets a stamp.
    SubmissionPlan plan = b.plan({}, {QStringLiteral("http://one.example/"), QStringLiteral("http://two.example/")});
    plan.sounds.site = b.path("site.wav");

    QCOMPARE(b.submit(plan), SubmissionRun::Ending::Completed);
    QCOMPARE(b.server.requestCount(), 0);
    // The site sound plays once for each site, even with nothing submitted.
    QCOMPARE(b.entries("sound"), (QStringList{"sound site.wav", "sound site.wav"}));
    QCOMPARE(b.entries("reports"), (QStringList{"reports 0", "reports 1"}));
    QCOMPARE(store.load(QStringLiteral("One")).lastRun, QStringLiteral("Last Submission: ") + Clock::shortDate(kNow));
    // A gauge never has the range 0..0.
    QCOMPARE(b.run.panel().gaugeMaximum, 1);
    QCOMPARE(b.entries("notice"), QStringList{"notice Submission Complete."});
}

// ---------------------------------------------------------------- reporting

void TestSubmissionRunRules::signalOrderForOneSite()
{
    Bench b;
    ProfileStore store(b.path("sites"));
    SiteRecord r;
    r.forward = QStringLiteral("http://");
    r.page = QStringLiteral("www.example.com/");
    r.title = QStringLiteral("Saved Title");
    store.save(QStringLiteral("Mine"), r);
    store.stampLastRun(QStringLiteral("Mine"), QStringLiteral("long ago"));
    // Alpha has a NAME field and the record has no name, so "filled" is reported before Alpha's
    // request; Beta has only URL and fills nothing.
    b.definition(QStringLiteral("Alpha"), QStringLiteral("POST"), b.server.url("/a"), "URL=u\r\nNAME=n\r\n");
    b.definition(QStringLiteral("Beta"), QStringLiteral("GET"), b.server.url("/b"));
    // Replies are used in order: Alpha succeeds, Beta gets the 404.
    b.server.enqueue(ScriptedReply::ok("ok"));
    b.server.enqueue(ScriptedReply::status(404, "Not Found"));
    QString stampAtReports = QStringLiteral("not called");
    // Records the stamp as it stands when reports are due, to show that the stamp comes later.
    b.onReports = [&](int) { stampAtReports = store.load(QStringLiteral("Mine")).lastRun; };

    QCOMPARE(b.submit(b.plan({QStringLiteral("Alpha"), QStringLiteral("Beta")})), SubmissionRun::Ending::Completed);
    const QString a = b.server.url("/a");
    const QString bUrl = b.server.url("/b");
    // Note the order: for a success the outcome comes before "taken", for a failure "taken" comes
    // first; then come finished, reports, the notice and the ending.
    QCOMPARE(b.log,
             (QStringList{
                 "started " + Clock::longTime(kNow),
                 "site 0 http://www.example.com/",
                 "loaded Saved Title / Last Submission: long ago",
                 "engine 0 0 Alpha",
                 "filled Saved Title",
                 "request POST " + a,
                 "outcome Succeeded Alpha",
                 "taken",
                 "engine 0 1 Beta",
                 "request GET " + bUrl,
                 "taken",
                 "outcome Failed Beta",
                 "finished 0",
                 "reports 0",
                 "notice Submission Complete.",
                 "ended Completed",
             }));
    // The stamp comes after the reports.
    QCOMPARE(stampAtReports, QStringLiteral("Last Submission: long ago"));
    QCOMPARE(store.load(QStringLiteral("Mine")).lastRun, QStringLiteral("Last Submission: ") + Clock::shortDate(kNow));
    QCOMPARE(b.run.startedAt(), Clock::longTime(kNow));
}

void TestSubmissionRunRules::profilesLoadedAndStamped()
{
    Bench b;
    ProfileStore store(b.path("sites"));
    SiteRecord r;
    r.forward = QStringLiteral("http://");
    r.page = QStringLiteral("one.example/");
    r.title = QStringLiteral("First Title");
    store.save(QStringLiteral("One"), r);
    r.page = QStringLiteral("two.example/");
    r.title = QStringLiteral("Second Title");
    store.save(QStringLiteral("Two"), r);
    // The fields are listed TITLE first, yet the bodies below put u before t.
    b.definition(QStringLiteral("Alpha"), QStringLiteral("POST"), b.server.url("/a"), "TITLE=t\r\nURL=u\r\n");

    b.submit(
        b.plan({QStringLiteral("Alpha")}, {"http://one.example/", "http://three.example/", "http://two.example/"}));
    const QList<RecordedRequest> reqs = b.server.requests();
    QCOMPARE(reqs.size(), 3);
    QCOMPARE(reqs.at(0).body, QByteArray("u=http%3A%2F%2Fone.example%2F&t=First+Title&"));
    // No profile for the second site: the data as the first site left them.
    QCOMPARE(reqs.at(1).body, reqs.at(0).body);
    QCOMPARE(reqs.at(2).body, QByteArray("u=http%3A%2F%2Ftwo.example%2F&t=Second+Title&"));
    const QString stamp = QStringLiteral("Last Submission: ") + Clock::shortDate(kNow);
    QCOMPARE(store.load(QStringLiteral("One")).lastRun, stamp);
    QCOMPARE(store.load(QStringLiteral("Two")).lastRun, stamp);
    // No profile is created for the site that had none.
    QVERIFY(!readBytes(b.path("sites/lmxprofiles.lmx")).contains("three"));
}

void TestSubmissionRunRules::definitionReadOncePerRun()
{
    Bench b;
    b.definition(QStringLiteral("Alpha"), QStringLiteral("POST"), b.server.url("/first"));
    // After the first site the definition changes and then goes: the second
    // site is sent as the run read it at the start.
    b.onReports = [&](int site) {
        if (site != 0)
            return;
        b.definition(QStringLiteral("Alpha"), QStringLiteral("POST"), b.server.url("/second"));
        QFile::remove(b.path("data/Alpha.lmx"));
    };
    QCOMPARE(b.submit(b.plan({QStringLiteral("Alpha")}, {kSite, "http://second.example/"})),
             SubmissionRun::Ending::Completed);
    QCOMPARE(b.server.requestCount(), 2);
    // The second site still goes to /first, although the file was rewritten and then removed.
    QCOMPARE(b.server.requests().at(1).path, QByteArray("/first"));

    // A new run reads it again.
    b.definition(QStringLiteral("Alpha"), QStringLiteral("POST"), b.server.url("/third"));
    // Cleared, so the second run's reports do not touch the file again.
    b.onReports = nullptr;
    b.submit(b.plan({QStringLiteral("Alpha")}));
    QCOMPARE(b.server.requests().last().path, QByteArray("/third"));
}

void TestSubmissionRunRules::siteDataFromWindow()
{
    Bench b;
    // Both definitions ask for NAME while the record has none, so the default "None Entered" is
    // filled in.
    b.definition(QStringLiteral("Alpha"), QStringLiteral("POST"), b.server.url("/a"), "TITLE=t\r\nNAME=n\r\n");
    b.definition(QStringLiteral("Beta"), QStringLiteral("POST"), b.server.url("/b"), "TITLE=t\r\nNAME=n\r\n");
    QList<SiteRecord> filled;
    QObject::connect(&b.run, &SubmissionRun::siteFilled, &b.run, [&](const SiteRecord &r) { filled << r; });
    // The user changes the title while Alpha's request waits.
    b.onRequest(0, [&] {
        SiteRecord r = b.run.siteRecord();
        r.title = QStringLiteral("Changed");
        b.run.setSiteRecord(r);
    });
    SubmissionPlan plan = b.plan({QStringLiteral("Alpha"), QStringLiteral("Beta")});
    b.submit(plan);

    // Alpha's body was sent before the change; Beta's body picks up the changed title.
    QCOMPARE(b.server.requests().at(0).body, QByteArray("t=My+Site&n=None+Entered&"));
    QCOMPARE(b.server.requests().at(1).body, QByteArray("t=Changed&n=None+Entered&"));
    // The default is filled once for the site, not once for each engine.
    QCOMPARE(filled.size(), 1);  // the default, once
    QCOMPARE(filled.at(0).name, QStringLiteral("None Entered"));
    QCOMPARE(b.run.siteRecord().title, QStringLiteral("Changed"));
}

void TestSubmissionRunRules::countersAndGauges()
{
    Bench b;
    for (const char *e : {"Alpha", "Beta", "Gamma"})
        b.definition(QString::fromLatin1(e), QStringLiteral("POST"), b.server.url("/x"));
    b.server.enqueue(ScriptedReply::ok("ok"));
    b.server.enqueue(ScriptedReply::status(404, "Not Found"));
    b.server.enqueue(ScriptedReply::ok("ok"));
    QList<SubmissionPanel> atAttempt;
    // Records the panel as each request starts: three engines on two sites gives six attempts.
    QObject::connect(&b.client, &HttpClient::startTransfer, &b.run, [&] { atAttempt << b.run.panel(); });
    SubmissionPlan plan = b.plan({"Alpha", "Beta", "Gamma"}, {kSite, "http://second.example/"});
    // What an earlier, cancelled run left to do.
    plan.toDo = QStringList{"Beta", "Gamma"};
    SubmissionPanel atSecondSite;
    QObject::connect(&b.run, &SubmissionRun::siteStarted, &b.run, [&](int i) {
        if (i == 1)
            atSecondSite = b.run.panel();
    });
    b.submit(plan);

    QCOMPARE(atAttempt.size(), 6);
    // First site: the gauges count the two engines left to do.
    QCOMPARE(atAttempt.at(0).gaugeMaximum, 2);
    QList<int> completed, remaining, toDo;
    for (const SubmissionPanel &p : std::as_const(atAttempt)) {
        completed << p.completedGauge;
        remaining << p.remainingGauge;
        toDo << p.toDo;
        QCOMPARE(SubmissionPanel::statusText(p.status), QStringLiteral("Attempting to Post Site"));
        QVERIFY(p.statusBlinking);
        QVERIFY(p.lampOn);
        QCOMPARE(p.lampColour, LampColour::Green);
    }
    QCOMPARE(completed, (QList<int>{0, 1, 2, 0, 1, 2}));
    QCOMPARE(remaining, (QList<int>{2, 1, 0, 3, 2, 1}));
    QCOMPARE(toDo, (QList<int>{2, 1, 0, 3, 2, 1}));
    QCOMPARE(atAttempt.at(3).gaugeMaximum, 3);
    // The counters keep the last site's figures until the next entry.
    QCOMPARE(atSecondSite.successCount, 2);
    QCOMPARE(atSecondSite.failureCount, 1);
    QCOMPARE(atSecondSite.completedCount, 2);
    // At the end, the completed count is 3, nothing remains and the completed gauge is back to 0.
    QCOMPARE(b.run.panel().completedCount, 3);
    QCOMPARE(b.run.panel().remainingCount, 0);
    QCOMPARE(b.run.panel().completedGauge, 0);
    // successes hold the last site's three engines, and the to-do list is the full list again.
    QCOMPARE(b.run.successes(), (QStringList{"Alpha", "Beta", "Gamma"}));
    QCOMPARE(b.run.toDoEntries(), (QStringList{"Alpha", "Beta", "Gamma"}));
}

void TestSubmissionRunRules::soundsOnlyForExistingFiles()
{
    Bench b;
    for (const char *f : {"sub.wav", "fail.wav", "complete.wav"})
        writeBytes(b.path(QString::fromLatin1(f)), "RIFF");
    b.definition(QStringLiteral("Alpha"), QStringLiteral("POST"), b.server.url("/a"));
    b.definition(QStringLiteral("Beta"), QStringLiteral("POST"), b.server.url("/b"));
    b.server.enqueue(ScriptedReply::ok("ok"));
    b.server.enqueue(ScriptedReply::status(404, "Not Found"));
    SubmissionPlan plan = b.plan({QStringLiteral("Alpha"), QStringLiteral("Beta")});
    plan.sounds.success = b.path("sub.wav");
    plan.sounds.failure = b.path("fail.wav");
    // No file exists at this path, so no site sound is due.
    plan.sounds.site = b.path("missing.wav");
    plan.sounds.complete = b.path("complete.wav");
    b.submit(plan);
    // Only sounds whose files exist play: success, then failure, then completion.
    QCOMPARE(b.entries("sound"), (QStringList{"sound sub.wav", "sound fail.wav", "sound complete.wav"}));
}

void TestSubmissionRunRules::connectionsNotKept()
{
    Bench b;
    b.definition(QStringLiteral("Alpha"), QStringLiteral("POST"), b.server.url("/a"));
    b.definition(QStringLiteral("Beta"), QStringLiteral("POST"), b.server.url("/b"));
    // The server would keep the connection; the run does not.
    b.server.enqueue(ScriptedReply::ok("one").withKeepAlive());
    b.server.enqueue(ScriptedReply::ok("two").withKeepAlive());
    b.submit(b.plan({QStringLiteral("Alpha"), QStringLiteral("Beta")}));
    QCOMPARE(b.server.requestCount(), 2);
    for (const RecordedRequest &r : b.server.requests())
        QCOMPARE(r.header("Connection").toLower(), QByteArray("close"));
    // Waits until the server has seen every connection closed.
    QTRY_COMPARE(b.server.openConnectionCount(), 0);
    // The client keeps its own setting for other users.
    QVERIFY(b.client.keepAlive());
}

void TestSubmissionRunRules::secondRunRefused()
{
    Bench b;
    b.definition(QStringLiteral("Alpha"), QStringLiteral("POST"), b.server.url("/a"));
    SubmissionRun::Ending second = SubmissionRun::Ending::Completed;
    // A second run started from inside the first returns NotStarted at once and sends nothing.
    b.onRequest(0, [&] { second = b.run.run(b.plan({QStringLiteral("Alpha")})); });
    QCOMPARE(b.submit(b.plan({QStringLiteral("Alpha")})), SubmissionRun::Ending::Completed);
    QCOMPARE(second, SubmissionRun::Ending::NotStarted);
    QCOMPARE(b.server.requestCount(), 1);
}

// QTEST_MAIN provides main; the moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestSubmissionRunRules)
#include "tst_submissionrun.moc"
