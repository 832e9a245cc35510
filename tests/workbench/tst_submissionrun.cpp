// The submission run against a loopback server: the bytes of each request,
// the outcome of each kind of reply, what the run leaves in the lists, the
// counters and error.log, the sounds, the automatic reports and the
// last-submission stamp of the site profiles.
// The form first: the fixture reads the run's controls through it.
#include "ui_submitUnit.h"
#include "submissionrunfixture.h"

#include "clock.h"
#include "httpclient.h"
#include "profilestore.h"
#include "soundplayer.h"

#include <QSignalSpy>

namespace {

// kSiteEnc is kSite form-encoded, with ':' and '/' percent-escaped, as it appears in request
// bodies and query strings.
const QString kSite = QStringLiteral("http://www.example.com/");
const QByteArray kSiteEnc = "http%3A%2F%2Fwww.example.com%2F";
const QString kComplete = QStringLiteral("Submission Complete.");
const QString kConnect = QStringLiteral("Make sure you have an internet connection established and then hit OK");
// Shown when the sites list is empty, in place of the connection reminder.
const QString kNoSites = QStringLiteral(
    "You don't have any websites listed in the Sites To Submit Box.  Select a saved site to submit and try again.");

// Every datum named, in an order unlike the one the request uses.
const QByteArray kAllFields =
    "category=cat\r\nKEYWORDS=k\r\nDESC=d\r\nFAX=f\r\nPHONE=p\r\nCOUNTRY=co\r\nZIP=z\r\nSTATE=s\r\n"
    "CITY=ci\r\nADDRESS=a\r\nCOMPANY=c\r\nEMAIL=e\r\nNAME=n\r\nTITLE=t\r\nURL=u\r\n";
// Category values by index; with this table the full site sends cat=BOOKS and the URL-only site
// cat=GEN, as the expected bodies show.
const QByteArray kCategories = "[Categories]\r\n0=GEN\r\n1=BOOKS\r\n";

// Passed through the int data column "site" and turned into a record by siteOf.
enum SiteKind { FullSite, UrlOnly, SpecialCharacters };

// Every kind starts from the same scheme and page. UrlOnly stops there, so every other field is
// empty and the run's defaults apply; SpecialCharacters replaces the title, name and company with
// text that form-encoding must escape: & = # + space, % and non-ASCII letters.
SiteRecord siteOf(int kind)
{
    SiteRecord r;
    r.forward = QStringLiteral("http://");
    r.page = QStringLiteral("www.example.com/");
    if (kind == UrlOnly)
        return r;
    r.title = QStringLiteral("My Site");
    r.desc = QStringList{QStringLiteral("Line one"), QStringLiteral("Line two")};
    r.category = QStringLiteral("Arts & Entertainment => Books");
    r.keys[0] = QStringLiteral("alpha");
    r.keys[1] = QStringLiteral("beta");
    r.keys[2] = QStringLiteral("gamma");
    r.name = QStringLiteral("Ann Smith");
    r.email = QStringLiteral("ann@example.com");
    r.company = QStringLiteral("Acme & Sons");
    r.address = QStringLiteral("1 Main St");
    r.city = QStringLiteral("Springfield");
    r.state = QStringLiteral("IL");
    r.zip = QStringLiteral("62701");
    r.country = QStringLiteral("USA");
    r.phone = QStringLiteral("555-1234");
    r.fax = QStringLiteral("555-5678");
    if (kind == SpecialCharacters) {
        r.title = QStringLiteral("A&B=C#D+E F");
        r.name = QStringLiteral("Zo\u00eb \u65e5\u672c");
        r.company = QStringLiteral("50% off");
    }
    return r;
}

// Builds runs of the keyword separator "%2C+" (", " encoded): the keyword list has 18 slots, so
// three keywords give 2 separators and 15 more follow, 17 in all.
QByteArray repeated(const QByteArray &piece, int times)
{
    QByteArray out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// What a client gets from a URL, as error text ("" when it succeeds).
QString failureOf(const QString &url)
{
    HttpClient client;
    try {
        client.get(url);
    } catch (const HttpError &e) {
        return e.message();
    }
    return QString();
}

}  // namespace

// Each test builds its own RunBench with definitions, engines and sites, runs one submission with
// submit(), and checks what the loopback server received and what the run left behind.
class TestSubmissionRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareRunTests(); }
    void init() { clearRunRecords(); }

    void requestBytes_data();
    void requestBytes();
    void defaultsStayInControls();

    void outcome_data();
    void outcome();
    void progressDuringSite();

    void missingDefinitionEndsRun();
    void emptySiteUrlEndsRunSilently_data();
    void emptySiteUrlEndsRunSilently();
    void runUsesTheShownFullUrl();
    void noSites();
    void noEngines();
    void badTimeout_data();
    void badTimeout();
    void buttonsAfterEnding_data();
    void buttonsAfterEnding();

    void noErrorLogCreated();
    void soundsInOrder();
    void profilesLoadedAndStamped();
    void automaticReportsInOrder();
};

// ---------------------------------------------------------------- requests

void TestSubmissionRun::requestBytes_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("actionPath");  // on the server; "-" for an address elsewhere
    QTest::addColumn<QByteArray>("definition");
    QTest::addColumn<int>("site");
    QTest::addColumn<QByteArray>("requestLine");
    QTest::addColumn<QByteArray>("body");

    // The fixed order is u, t, n, e, c, a, ci, s, z, co, p, f, d, k, cat, whatever the order of
    // the definition; the two description lines are joined by spaces with one trailing, and every
    // pair, the last too, ends with "&".
    const QByteArray allBody = "u=" + kSiteEnc
        + "&t=My+Site&n=Ann+Smith&e=ann%40example.com&c=Acme+%26+Sons&a=1+Main+St"
          "&ci=Springfield&s=IL&z=62701&co=USA&p=555-1234&f=555-5678&d=Line+one+Line+two+"
          "&k=alpha%2C+beta%2C+gamma"
        + repeated("%2C+", 15) + "&cat=BOOKS&";
    QTest::newRow("every field, fixed order")
        << "Alpha"
        << "POST"
        << "/add" << (kAllFields + kCategories) << int(FullSite) << QByteArray("POST /add HTTP/1.1") << allBody;

    // With nothing entered each field gets its default, and the first keyword slot gets the site
    // URL followed by 17 empty slots.
    const QByteArray defaultsBody = "u=" + kSiteEnc
        + "&t=None+Entered&n=None+Entered&e=None%40Entered&c=None+Entered&a=None+Entered"
          "&ci=None+Entered&s=NA&z=00000&co=NA&p=000-000-0000&f=000-000-0000&d=No+Description+Entered"
          "&k="
        + kSiteEnc + repeated("%2C+", 17) + "&cat=GEN&";
    QTest::newRow("defaults for empty fields")
        << "Alpha"
        << "POST"
        << "/add" << (kAllFields + kCategories) << int(UrlOnly) << QByteArray("POST /add HTTP/1.1") << defaultsBody;

    // Only three fields are named, so only three are sent; "A&B=C#D+E F" becomes
    // "A%26B%3DC%23D%2BE+F" and non-ASCII text goes as percent-encoded UTF-8.
    QTest::newRow("form-encoding of site data")
        << "Alpha"
        << "POST"
        << "/add" << QByteArray("NAME=n\r\nCOMPANY=c\r\nTITLE=t\r\n") << int(SpecialCharacters)
        << QByteArray("POST /add HTTP/1.1")
        << QByteArray("t=A%26B%3DC%23D%2BE+F&n=Zo%C3%AB+%E6%97%A5%E6%9C%AC&c=50%25+off&");

    // extrafields=4 limits the extras to Extra1 to Extra4, so Extra5 is not sent. The first comma
    // splits name from value: "x,1" gives x=1, "y,a,b" gives y=a,b with the later comma unescaped,
    // "," gives an empty name and value, and "nocomma" gives nothing.
    QTest::newRow("extra fields as written")
        << "Alpha"
        << "POST"
        << "/add"
        << QByteArray("URL=u\r\n[ExtraFields]\r\nextrafields=4\r\nExtra1=x,1\r\nExtra2=y,a,b\r\nExtra3=,\r\n"
                      "Extra4=nocomma\r\nExtra5=late,5\r\n")
        << int(FullSite) << QByteArray("POST /add HTTP/1.1") << QByteArray("u=" + kSiteEnc + "&x=1&y=a,b&=&");

    // A definition naming no fields gives an empty body, still sent as a POST.
    QTest::newRow("no field named: empty body")
        << "Alpha"
        << "POST"
        << "/add" << QByteArray() << int(FullSite) << QByteArray("POST /add HTTP/1.1") << QByteArray();

    // A GET keeps the query of its ACTION and sends no body although URL and TITLE are named.
    QTest::newRow("GET sends no body") << "Alpha"
                                       << "GET"
                                       << "/get?a=1" << QByteArray("URL=u\r\nTITLE=t\r\n") << int(FullSite)
                                       << QByteArray("GET /get?a=1 HTTP/1.1") << QByteArray();

    // For a built-in engine name the run builds that engine's own URL from the site: ACTION here
    // is an address off the server, yet the recorded request line carries the built path and
    // query.
    QTest::newRow("built-in engine, GET")
        << "Lycos"
        << "GET"
        << "-" << QByteArray("URL=u\r\n") << int(FullSite)
        << QByteArray("GET /cgi-bin/spider_now.pl?query=" + kSiteEnc + "&email=ann%40example.com HTTP/1.1")
        << QByteArray();

    // A built-in POST goes to the built URL while its body still follows the definition.
    QTest::newRow("built-in engine, POST to the built URL")
        << "Alta Vista"
        << "POST"
        << "-" << QByteArray("URL=u\r\n") << int(FullSite)
        << QByteArray("POST /cgi-bin/newurl?ad=1&q=" + kSiteEnc + " HTTP/1.1") << QByteArray("u=" + kSiteEnc + "&");

    // Site values reach the built URL even with an empty definition; the contact name is encoded
    // as in a form body.
    QTest::newRow("built-in engine, encoded site values")
        << "Northern Light"
        << "GET"
        << "-" << QByteArray() << int(SpecialCharacters)
        << QByteArray("GET /cgi-bin/urlsubmit.pl?page=" + kSiteEnc
                      + "&contact=Zo%C3%AB+%E6%97%A5%E6%9C%AC&email=ann%40example.com&sb.x=37&sb.y=9 HTTP/1.1")
        << QByteArray();

    // Built-in names match only in their own letter case, so this name is an ordinary engine and
    // goes to its ACTION.
    QTest::newRow("built-in name in other letter case uses ACTION")
        << "LYCOS"
        << "GET"
        << "/own" << QByteArray("URL=u\r\n") << int(FullSite) << QByteArray("GET /own HTTP/1.1") << QByteArray();
}

void TestSubmissionRun::requestBytes()
{
    QFETCH(QString, engine);
    QFETCH(QString, method);
    QFETCH(QString, actionPath);
    QFETCH(QByteArray, definition);
    QFETCH(int, site);
    QFETCH(QByteArray, requestLine);
    QFETCH(QByteArray, body);

    RunBench b;
    // "-" maps to an address off the server, used only with built-in engines.
    const QString action =
        actionPath == QLatin1String("-") ? QStringLiteral("http://elsewhere.invalid/x") : b.server.url(actionPath);
    b.definition(engine, method, action, definition);
    b.setEngines({engine});
    b.setSites({kSite});
    b.w->siteData()->setSiteRecord(siteOf(site));
    b.submit();

    QCOMPARE(b.server.requestCount(), 1);
    const RecordedRequest req = b.server.requests().at(0);
    // The request line is the raw request up to its first CRLF.
    QCOMPARE(req.raw.left(req.raw.indexOf("\r\n")), requestLine);
    QCOMPARE(req.body, body);
    // Every request carries these two headers, GET included.
    QCOMPARE(req.header("User-Agent"), QByteArray("Lumaro"));
    QCOMPARE(req.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    // A GET may omit Content-Length or give 0.
    if (method == QLatin1String("GET"))
        QVERIFY(req.header("Content-Length").isEmpty() || req.header("Content-Length") == "0");
    QCOMPARE(b.successes(), QStringList{engine});
    QVERIFY(b.failures().isEmpty());
}

void TestSubmissionRun::defaultsStayInControls()
{
    // The defaults the run applies to an empty site are written back into the controls: key1 takes
    // the site URL and key2 stays empty, while the description box stays empty and its default is
    // kept in state().descline instead.
    RunBench b;
    b.definition(QStringLiteral("Alpha"), QStringLiteral("POST"), b.server.url("/add"), kAllFields + kCategories);
    b.setEngines({QStringLiteral("Alpha")});
    b.setSites({kSite});
    b.w->siteData()->setSiteRecord(siteOf(UrlOnly));
    b.submit();

    const Ui::Form1 *u = b.ui();
    QCOMPARE(u->key1->text(), kSite);
    QCOMPARE(u->key2->text(), QString());
    QCOMPARE(u->title->text(), QStringLiteral("None Entered"));
    QCOMPARE(u->name->text(), QStringLiteral("None Entered"));
    QCOMPARE(u->email->text(), QStringLiteral("None@Entered"));
    QCOMPARE(u->company->text(), QStringLiteral("None Entered"));
    QCOMPARE(u->address->text(), QStringLiteral("None Entered"));
    QCOMPARE(u->city->text(), QStringLiteral("None Entered"));
    QCOMPARE(u->state->text(), QStringLiteral("NA"));
    QCOMPARE(u->zip->text(), QStringLiteral("00000"));
    QCOMPARE(u->country->text(), QStringLiteral("NA"));
    QCOMPARE(u->phone->text(), QStringLiteral("000-000-0000"));
    QCOMPARE(u->fax->text(), QStringLiteral("000-000-0000"));
    QCOMPARE(u->desc->toPlainText(), QString());
    QCOMPARE(b.w->state().descline, QStringLiteral("No Description Entered"));
    QCOMPARE(u->url->text(), kSite);
}

// The site's full URL is the text of the hidden `url`, rebuilt from the
// scheme and page boxes only at its own moments (leaving the page box, saving,
// loading, clearing): a scheme changed since is not sent, and the run's
// defaults written back into the controls do not rebuild it either.
void TestSubmissionRun::runUsesTheShownFullUrl()
{
    RunBench b;
    b.definition(QStringLiteral("Alpha"), QStringLiteral("POST"), b.server.url("/add"), "URL=u\r\nKEYWORDS=k\r\n");
    b.definition(QStringLiteral("Lycos"), QStringLiteral("GET"), QStringLiteral("http://elsewhere.invalid/x"),
                 "URL=u\r\n");
    b.setEngines({QStringLiteral("Alpha"), QStringLiteral("Lycos")});
    b.setSites({kSite});
    SiteRecord site = siteOf(FullSite);
    // With no keywords, the first keyword slot is filled with the full URL.
    site.keys = {};  // the first keyword defaults to the full URL
    b.w->siteData()->setSiteRecord(site);
    QCOMPARE(b.ui()->url->text(), kSite);
    auto *url1 = b.w.ui()->url1;
    url1->setEditText(QStringLiteral("https://"));
    b.submit();

    QCOMPARE(b.server.requestCount(), 2);
    const QList<RecordedRequest> requests = b.server.requests();
    // 17 separators: the URL fills the first of 18 keyword slots and the other 17 are empty.
    QCOMPARE(requests.at(0).body, "u=" + kSiteEnc + "&k=" + kSiteEnc + repeated("%2C+", 17) + "&");
    const QByteArray lycos = requests.at(1).raw;
    // The built-in engine builds its URL from the same full URL, with the e-mail from the site
    // record.
    QCOMPARE(lycos.left(lycos.indexOf("\r\n")),
             QByteArray("GET /cgi-bin/spider_now.pl?query=" + kSiteEnc + "&email=ann%40example.com HTTP/1.1"));
    QCOMPARE(b.successes(), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Lycos")}));

    // The defaults went into the controls; the full URL and the scheme box
    // stay as they were.
    QCOMPARE(b.ui()->key1->text(), kSite);
    QCOMPARE(b.ui()->url->text(), kSite);
    QCOMPARE(url1->currentText(), QStringLiteral("https://"));
}

// ---------------------------------------------------------------- outcomes

void TestSubmissionRun::outcome_data()
{
    QTest::addColumn<QString>("kind");  // "reply", "refused", "scheme", "method"
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("reason");
    QTest::addColumn<QString>("method");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("message");  // the failure's error text; "*" = as the client says

    // 2xx codes succeed, and a 302 succeeds only with one of three reason phrases; a 302 with any
    // other reason, and 301, 404 and 500, fail with "151: " followed by code and reason.
    QTest::newRow("200") << "reply" << 200 << QByteArray("OK") << "POST" << true << QString();
    QTest::newRow("204, GET") << "reply" << 204 << QByteArray("No Content") << "GET" << true << QString();
    QTest::newRow("302 Found") << "reply" << 302 << QByteArray("Found") << "POST" << true << QString();
    QTest::newRow("302 Moved Temporarily")
        << "reply" << 302 << QByteArray("Moved Temporarily") << "POST" << true << QString();
    QTest::newRow("302 Document Found") << "reply" << 302 << QByteArray("Document Found") << "GET" << true << QString();
    QTest::newRow("302, another reason") << "reply" << 302 << QByteArray("Moved") << "POST" << false
                                         << "151: 302 Moved";
    QTest::newRow("301") << "reply" << 301 << QByteArray("Moved Permanently") << "POST" << false
                         << "151: 301 Moved Permanently";
    QTest::newRow("404") << "reply" << 404 << QByteArray("Not Found") << "POST" << false << "151: 404 Not Found";
    QTest::newRow("500") << "reply" << 500 << QByteArray("Internal Server Error") << "GET" << false
                         << "151: 500 Internal Server Error";
    // The expected text for a refused connection is filled in by failureOf at the start of
    // outcome.
    QTest::newRow("refused connection") << "refused" << 0 << QByteArray() << "POST" << false << "*";
    // An ftp ACTION and an unknown method fail before anything is sent; the method check is
    // case-sensitive, so "post" fails.
    QTest::newRow("not an http URL") << "scheme" << 0 << QByteArray() << "POST" << false
                                     << "Unsupported URL scheme: ftp";
    QTest::newRow("method in lower case") << "method" << 0 << QByteArray() << "post" << false << "Unknown method: post";
    QTest::newRow("other method") << "method" << 0 << QByteArray() << "PUT" << false << "Unknown method: PUT";
    QTest::newRow("empty method") << "method" << 0 << QByteArray() << "" << false << "Unknown method: ";
}

void TestSubmissionRun::outcome()
{
    QFETCH(QString, kind);
    QFETCH(int, code);
    QFETCH(QByteArray, reason);
    QFETCH(QString, method);
    QFETCH(bool, success);
    QFETCH(QString, message);

    RunBench b;
    QString action = b.server.url("/add");
    // "refused" points at a port nobody listens on; "scheme" keeps the server's own port, so only
    // the scheme stops the request.
    if (kind == QLatin1String("refused"))
        action = QStringLiteral("http://127.0.0.1:%1/add").arg(RunBench::deadPort());
    else if (kind == QLatin1String("scheme"))
        action = QStringLiteral("ftp://127.0.0.1:%1/add").arg(b.server.port());
    // The filled-in text must not be empty, or the error.log comparison would not test the failure
    // text.
    if (message == QLatin1String("*")) {
        message = failureOf(action);
        QVERIFY(!message.isEmpty());
    }
    if (kind == QLatin1String("reply")) {
        // A 204 carries no body; every 3xx reply carries a Location header pointing away from the
        // server.
        ScriptedReply reply = ScriptedReply::status(code, reason, code == 204 ? QByteArray() : QByteArray("answer"));
        if (code / 100 == 3)
            reply.header("Location", "http://127.0.0.1:1/elsewhere");
        b.server.enqueue(reply);
    }
    const QString engine = QStringLiteral("Alpha");
    // The add-page address that the error.log entry for Alpha names.
    const QString addUrl = QStringLiteral("http://add.example/addurl.html");
    b.definition(engine, method, action);
    b.setEngines({engine});
    b.setSites({kSite});
    b.setSiteUrl(QStringLiteral("http://"), QStringLiteral("www.example.com/"));
    // The HTML report is ticked so b.w->reports records the panel when the site ends.
    b.ui()->htmlcheck->setChecked(true);
    b.clearErrorLog();
    b.submit();

    // Only the "reply" rows reach the server; the others fail in the client.
    const bool sends = kind == QLatin1String("reply");
    QCOMPARE(b.server.requestCount(), sends ? 1 : 0);
    QCOMPARE(b.successes(), success ? QStringList{engine} : QStringList());
    QCOMPARE(b.failures(), success ? QStringList() : QStringList{engine});
    // A success adds nothing to error.log; a failure adds one entry with the message, engine, add
    // page, method and ACTION.
    QCOMPARE(b.errorLog(),
             LogBytes::header() + (success ? QByteArray() : LogBytes::failed(message, engine, addUrl, method, action)));

    // The panel as the site's report finds it.
    QCOMPARE(b.w->reports.size(), 1);
    const RecordingForm::Snapshot s = b.w->reports.at(0);
    QCOMPARE(s.status, success ? QStringLiteral("Posted Site") : QStringLiteral("Site Failed"));
    QCOMPARE(s.statusBlinking, !success);
    QCOMPARE(s.lampColor, success ? QColor(0x00, 0xFF, 0x00) : QColor(0xFF, 0x00, 0x00));
    // The lamp is off at report time while its colour still tells success from failure.
    QVERIFY(!s.lampOn);
    QCOMPARE(s.currentEngine, engine);
    QCOMPARE(s.beingSubmitted, kSite);
    const int ok = success ? 1 : 0;
    // ledn1 .. ledn7: ListBox3 whole again, successes, failures, successes,
    // failures, engines completed, engines remaining (0 after the site).
    QCOMPARE(s.leds, (QList<int>{1, ok, 1 - ok, ok, 1 - ok, 1, 0}));
    QCOMPARE(s.pb1, 0);
    QCOMPARE(s.pb2, 0);
    // One engine, so the first gauge's maximum is 1.
    QCOMPARE(s.pb1max, 1);

    // The end of the run.
    const Ui::Form1 *u = b.ui();
    // The run ends with the completion message, the Complete status, the labels reset to 50 dots,
    // the lamp off in its idle colour and the buttons idle.
    QCOMPARE(Messages::shownTexts(), (QStringList{kConnect, kComplete}));
    QCOMPARE(u->statusl->text(), QStringLiteral("Complete"));
    QCOMPARE(u->beingsubmittedl->text(), QString(50, QLatin1Char('.')));
    QCOMPARE(u->currentenginel->text(), QString(50, QLatin1Char('.')));
    QVERIFY(!u->Led->isOn());
    QCOMPARE(u->Led->offColor(), QColor(0x00, 0x44, 0x00));
    QCOMPARE(buttonStateMismatch(u, false), QString());
    QCOMPARE(SortedList::items(u->ListBox3), QStringList{engine});
    QCOMPARE(b.w->state().runcompleted, Clock::longTime());
    QCOMPARE(b.w->state().runstarted, Clock::longTime());
}

void TestSubmissionRun::progressDuringSite()
{
    // Three engines are answered ok, 404 and ok; the panel is recorded each time the server
    // receives a request, while that request waits.
    RunBench b;
    const QStringList engines = {QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")};
    b.definition(QStringLiteral("Alpha"), QStringLiteral("POST"), b.server.url("/a"));
    b.definition(QStringLiteral("Beta"), QStringLiteral("POST"), b.server.url("/b"));
    b.definition(QStringLiteral("Gamma"), QStringLiteral("POST"), b.server.url("/c"));
    b.server.enqueue(ScriptedReply::ok("ok"));
    b.server.enqueue(ScriptedReply::status(404, "Not Found"));
    b.server.enqueue(ScriptedReply::ok("ok"));
    b.setEngines(engines);
    b.setSites({kSite});
    b.setSiteUrl(QStringLiteral("http://"), QStringLiteral("www.example.com/"));

    // The panel as the user sees it while each request waits.
    QList<RecordingForm::Snapshot> atStart;
    QObject::connect(&b.server, &HttpServerFixture::requestReceived, b.w.get(),
                     [&] { atStart.append(b.w->snapshot(QStringLiteral("start"))); });
    b.submit();

    QCOMPARE(atStart.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const RecordingForm::Snapshot &s = atStart.at(i);
        QCOMPARE(s.status, QStringLiteral("Attempting to Post Site"));
        QVERIFY(s.statusBlinking);
        QVERIFY(s.lampOn);
        QCOMPARE(s.lampColor, QColor(0x00, 0xFF, 0x00));
        QCOMPARE(s.currentEngine, engines.at(i));
        QCOMPARE(s.beingSubmitted, kSite);
        QCOMPARE(s.pb1max, 3);
        QCOMPARE(s.pb2max, 3);
        // At engine i's request, i engines are done and 3 - i remain counting the current one: at
        // Gamma's (i = 2) pb1 is 2, pb2 is 1, and ledn1 and ledn7 are 1.
        QCOMPARE(s.pb1, i);
        QCOMPARE(s.pb2, 3 - i);
        QCOMPARE(s.leds.at(0), 3 - i);  // ListBox3 loses each finished engine
        QCOMPARE(s.leds.at(5), i);
        QCOMPARE(s.leds.at(6), 3 - i);
    }
    // Alpha's success is listed before Beta's request and Beta's failure before Gamma's; ledn2 and
    // ledn3 then count one each.
    QCOMPARE(atStart.at(1).successes, QStringList{QStringLiteral("Alpha")});
    QCOMPARE(atStart.at(2).failures, QStringList{QStringLiteral("Beta")});
    QCOMPARE(atStart.at(2).leds.at(1), 1);
    QCOMPARE(atStart.at(2).leds.at(2), 1);
    QCOMPARE(b.successes(), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Gamma")}));
    QCOMPARE(b.failures(), QStringList{QStringLiteral("Beta")});
    // ledn6 ends at 3, and ListBox3 holds all three engines again.
    QCOMPARE(b.ui()->ledn6->value(), 3);
    QCOMPARE(SortedList::items(b.ui()->ListBox3), engines);
}

// ---------------------------------------------------------------- ways of ending

void TestSubmissionRun::missingDefinitionEndsRun()
{
    // Beta has no definition, so the run stops there: Alpha's is the only request, Gamma and the
    // second site are never tried, no report is made, the missing-file message replaces the
    // completion text and currentenginel is left naming Beta.
    RunBench b;
    b.definition(QStringLiteral("Alpha"), QStringLiteral("POST"), b.server.url("/a"));
    b.definition(QStringLiteral("Gamma"), QStringLiteral("POST"), b.server.url("/c"));
    b.setEngines({QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")});
    b.setSites({kSite, QStringLiteral("http://second.example/")});
    b.setSiteUrl(QStringLiteral("http://"), QStringLiteral("www.example.com/"));
    b.ui()->htmlcheck->setChecked(true);
    b.submit();

    QCOMPARE(b.server.requestCount(), 1);
    QCOMPARE(b.server.requests().at(0).path, QByteArray("/a"));
    QCOMPARE(b.successes(), QStringList{QStringLiteral("Alpha")});
    QCOMPARE(Messages::shownTexts(), (QStringList{kConnect, QStringLiteral("Data file for Beta missing.")}));
    QVERIFY(b.w->reports.isEmpty());
    QCOMPARE(b.ui()->currentenginel->text(), QStringLiteral("Beta"));
    QCOMPARE(buttonStateMismatch(b.ui(), false), QString());
    QVERIFY(!b.w->runPanel()->isRunning());
}

void TestSubmissionRun::emptySiteUrlEndsRunSilently_data()
{
    QTest::addColumn<QString>("forward");
    QTest::addColumn<QString>("page");
    QTest::newRow("nothing entered") << ""
                                     << "";
    // Typed, but the full URL was not rebuilt since it was emptied: it is
    // the full URL that counts.
    QTest::newRow("scheme and page typed afterwards") << "http://"
                                                      << "www.example.com/";
}

void TestSubmissionRun::emptySiteUrlEndsRunSilently()
{
    QFETCH(QString, forward);
    QFETCH(QString, page);
    RunBench b;
    b.definition(QStringLiteral("Alpha"), QStringLiteral("POST"), b.server.url("/a"), kAllFields);
    b.setEngines({QStringLiteral("Alpha")});
    b.setSites({kSite});
    // setSiteUrl empties the full URL; the boxes are then filled directly, which does not rebuild
    // it.
    b.setSiteUrl(QString(), QString());
    b.w.ui()->url1->setEditText(forward);
    b.w.ui()->url2->setText(page);
    b.ui()->htmlcheck->setChecked(true);
    b.submit();

    // Nothing is sent and no message follows the reminder: an empty full URL ends the run without
    // a word.
    QCOMPARE(b.server.requestCount(), 0);
    QCOMPARE(Messages::shownTexts(), QStringList{kConnect});
    QVERIFY(b.w->reports.isEmpty());
    // No defaults were written: the address comes first.
    QCOMPARE(b.ui()->title->text(), QString());
    QCOMPARE(buttonStateMismatch(b.ui(), false), QString());
}

// With no sites the run stops before the connection reminder, shows only kNoSites, sends nothing
// and leaves autorunflag set.
void TestSubmissionRun::noSites()
{
    RunBench b;
    b.definition(QStringLiteral("Alpha"), QStringLiteral("POST"), b.server.url("/a"));
    b.setEngines({QStringLiteral("Alpha")});
    b.w->state().autorunflag = true;
    b.submit();

    QCOMPARE(Messages::shownTexts(), QStringList{kNoSites});
    QCOMPARE(b.server.requestCount(), 0);
    QVERIFY(b.w->state().autorunflag);
    // Nothing ran: the report buttons keep their first, disabled state.
    QVERIFY(b.ui()->BitBtn1->isEnabled());
    QVERIFY(!b.ui()->BitBtn14->isEnabled());
    QVERIFY(!b.ui()->BitBtn13->isEnabled());
    QVERIFY(!b.ui()->BitBtn3->isEnabled());
    QVERIFY(!b.ui()->BitBtn2->isEnabled());
}

void TestSubmissionRun::noEngines()
{
    // With an empty engine list each site is still gone through: its sound plays, its text report
    // is made and its profile stamped, once per site, and autorunflag is cleared at the end.
    RunBench b;
    const QString one = QStringLiteral("http://one.example/");
    const QString two = QStringLiteral("http://two.example/");
    ProfileStore store(b.path(QStringLiteral("sites")));
    SiteRecord r;
    r.forward = QStringLiteral("http://");
    r.page = QStringLiteral("one.example/");
    store.save(QStringLiteral("One"), r);
    r.page = QStringLiteral("two.example/");
    store.save(QStringLiteral("Two"), r);
    // The sound is played only when its file exists; "RIFF" is enough content.
    writeBytes(b.path(QStringLiteral("site.wav")), "RIFF");
    b.ui()->sitewav->setText(b.path(QStringLiteral("site.wav")));
    b.ui()->sitewavchk->setChecked(true);
    b.ui()->textcheck->setChecked(true);
    b.setEngines({});
    b.setSites({one, two});
    b.w->state().autorunflag = true;
    b.submit();

    QCOMPARE(b.server.requestCount(), 0);
    QVERIFY(!b.w->state().autorunflag);
    QCOMPARE(Messages::shownTexts(), (QStringList{kConnect, kComplete}));
    QCOMPARE(SoundPlayer::played(), (QStringList{b.path("site.wav"), b.path("site.wav")}));
    QCOMPARE(b.w->reports.size(), 2);
    for (const RecordingForm::Snapshot &s : std::as_const(b.w->reports)) {
        QCOMPARE(s.kind, QStringLiteral("text"));
        // A gauge never has the range 0..0.
        QCOMPARE(s.pb1max, 1);
        QCOMPARE(s.pb2max, 1);
        QCOMPARE(s.pb2, 0);
    }
    QCOMPARE(b.w->reports.at(0).beingSubmitted, one);
    QCOMPARE(b.w->reports.at(1).beingSubmitted, two);
    const QString stamp = QStringLiteral("Last Submission: ") + Clock::shortDate();
    QCOMPARE(store.load(QStringLiteral("One")).lastRun, stamp);
    QCOMPARE(store.load(QStringLiteral("Two")).lastRun, stamp);
    QCOMPARE(buttonStateMismatch(b.ui(), false), QString());
}

void TestSubmissionRun::badTimeout_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // Text that does not convert to an integer gets the conversion message; a converted value
    // below 1 gets belowOne.
    const QString belowOne = QStringLiteral("The time-out must be a whole number of seconds from 1 up.");
    auto conversion = [](const char *text) { return QStringLiteral("'%1' is not a valid integer value").arg(text); };
    QTest::newRow("letters") << "abc" << conversion("abc");
    QTest::newRow("empty") << "" << conversion("");
    QTest::newRow("number and letters") << "5x" << conversion("5x");
    QTest::newRow("decimal fraction") << "0.5" << conversion("0.5");
    // Rejected by the conversion, with the same message as letters.
    QTest::newRow("too large for the timer") << "99999999" << conversion("99999999");
    QTest::newRow("zero") << "0" << belowOne;
    QTest::newRow("negative") << "-5" << belowOne;
    // "0x0" converts as hexadecimal zero, so it reaches the range check.
    QTest::newRow("zero in hexadecimal") << "0x0" << belowOne;
}

void TestSubmissionRun::badTimeout()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    RunBench b;
    b.definition(QStringLiteral("Alpha"), QStringLiteral("POST"), b.server.url("/a"));
    b.setEngines({QStringLiteral("Alpha")});
    b.setSites({kSite});
    b.setSiteUrl(QStringLiteral("http://"), QStringLiteral("www.example.com/"));
    b.setTimeout(text);
    b.ui()->statusl->setText(QStringLiteral("before"));
    b.submit();

    // Exactly one message, critical, and no connection reminder: the time-out is checked before
    // anything else, the status label keeps its earlier text and the report button stays off.
    QCOMPARE(Messages::shownTexts(), QStringList{message});
    QCOMPARE(Messages::shown().at(0).icon, QMessageBox::Critical);
    QCOMPARE(b.server.requestCount(), 0);
    QCOMPARE(b.ui()->statusl->text(), QStringLiteral("before"));
    QVERIFY(!b.ui()->BitBtn14->isEnabled());
}

// The four ways a run can end: normally, at an engine with no definition, at an empty site URL,
// and on an error raised inside the run.
void TestSubmissionRun::buttonsAfterEnding_data()
{
    QTest::addColumn<QString>("ending");
    QTest::newRow("completed") << "completed";
    QTest::newRow("missing definition") << "missing";
    QTest::newRow("empty site URL") << "emptyurl";
    QTest::newRow("error inside the run") << "error";
}

void TestSubmissionRun::buttonsAfterEnding()
{
    QFETCH(QString, ending);
    RunBench b;
    const Ui::Form1 *u = b.ui();
    // A list button that was off before the run stays off after it.
    u->BitBtn9->setEnabled(false);
    // "abc" as the extra-field count raises the conversion error inside the run.
    b.definition(QStringLiteral("Alpha"), QStringLiteral("POST"), b.server.url("/a"),
                 ending == QLatin1String("error") ? QByteArray("URL=u\r\n[ExtraFields]\r\nextrafields=abc\r\n")
                                                  : QByteArray("URL=u\r\n"));
    b.setEngines({ending == QLatin1String("missing") ? QStringLiteral("Nowhere") : QStringLiteral("Alpha")});
    b.setSites({kSite});
    if (ending == QLatin1String("emptyurl"))
        b.setSiteUrl(QString(), QString());
    else
        b.setSiteUrl(QStringLiteral("http://"), QStringLiteral("www.example.com/"));

    QString duringRun = QStringLiteral("not checked");
    // Records the button state at each message after the reminder; the last one counts.
    Messages::setOnShown([&](const Messages::Shown &m) {
        if (m.text == kConnect)
            return;  // the buttons change after this message
        duringRun = buttonStateMismatch(u, true);
    });
    b.submit();
    Messages::setOnShown(nullptr);

    if (ending == QLatin1String("error"))
        QCOMPARE(Messages::shownTexts().last(), QStringLiteral("'abc' is not a valid integer value"));
    // The completion and missing-file messages come while the run still holds
    // its buttons.
    if (ending == QLatin1String("completed") || ending == QLatin1String("missing"))
        QCOMPARE(duringRun, QString());
    QVERIFY(!b.w->runPanel()->isRunning());
    // The run put BitBtn9 back to off instead of turning every button on; it is then enabled by
    // hand so the rest can be compared with the idle state.
    QVERIFY(!u->BitBtn9->isEnabled());
    u->BitBtn9->setEnabled(true);
    QCOMPARE(buttonStateMismatch(u, false), QString());
}

// ---------------------------------------------------------------- error log, sounds, profiles, reports

void TestSubmissionRun::noErrorLogCreated()
{
    RunBench b;
    b.definition(QStringLiteral("Alpha"), QStringLiteral("POST"), b.server.url("/a"));
    // Alpha fails with 500 and Beta with the unknown method "nope"; with no clearErrorLog
    // beforehand, neither failure creates error.log.
    b.definition(QStringLiteral("Beta"), QStringLiteral("nope"), b.server.url("/b"));
    b.server.enqueue(ScriptedReply::status(500, "Internal Server Error"));
    b.setEngines({QStringLiteral("Alpha"), QStringLiteral("Beta")});
    b.setSites({kSite});
    b.setSiteUrl(QStringLiteral("http://"), QStringLiteral("www.example.com/"));
    b.submit();

    QCOMPARE(b.failures(), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta")}));
    QVERIFY(!b.exists(QStringLiteral("error.log")));
}

void TestSubmissionRun::soundsInOrder()
{
    RunBench b;
    const QString sub = b.path(QStringLiteral("sub.wav"));
    const QString fail = b.path(QStringLiteral("fail.wav"));
    const QString site = b.path(QStringLiteral("site.wav"));
    const QString complete = b.path(QStringLiteral("complete.wav"));
    // Four sounds, each ticked and backed by an existing file.
    for (const QString &f : {sub, fail, site, complete})
        writeBytes(f, "RIFF");
    const Ui::Form1 *u = b.ui();
    u->subwav->setText(sub);
    u->failwav->setText(fail);
    u->sitewav->setText(site);
    u->completewav->setText(complete);
    for (QCheckBox *c : {u->subwavchk, u->failwavchk, u->sitewavchk, u->completewavchk})
        c->setChecked(true);

    b.definition(QStringLiteral("Alpha"), QStringLiteral("POST"), b.server.url("/a"));
    b.definition(QStringLiteral("Beta"), QStringLiteral("POST"), b.server.url("/b"));
    b.server.enqueue(ScriptedReply::ok("ok"));
    b.server.enqueue(ScriptedReply::status(404, "Not Found"));
    b.setEngines({QStringLiteral("Alpha"), QStringLiteral("Beta")});
    b.setSites({kSite, QStringLiteral("http://second.example/")});
    b.setSiteUrl(QStringLiteral("http://"), QStringLiteral("www.example.com/"));
    b.submit();
    // Traced: on the first site Alpha's success plays sub and Beta's 404 plays fail, then site at
    // its end; on the second site, with no scripted reply left, both engines succeed, sub twice,
    // then site; complete ends the run.
    QCOMPARE(SoundPlayer::played(), (QStringList{sub, fail, site, sub, sub, site, complete}));

    // An unticked box or a missing file plays nothing.
    SoundPlayer::clear();
    // Second run, one site: sub unticked and the site file deleted leave only fail and complete.
    u->subwavchk->setChecked(false);
    QFile::remove(site);
    b.server.enqueue(ScriptedReply::ok("ok"));
    b.server.enqueue(ScriptedReply::status(404, "Not Found"));
    b.setSites({kSite});
    b.submit();
    QCOMPARE(SoundPlayer::played(), (QStringList{fail, complete}));
}

void TestSubmissionRun::profilesLoadedAndStamped()
{
    RunBench b;
    ProfileStore store(b.path(QStringLiteral("sites")));
    SiteRecord r;
    r.forward = QStringLiteral("http://");
    r.page = QStringLiteral("one.example/");
    r.title = QStringLiteral("First Title");
    store.save(QStringLiteral("One"), r);
    // "One" carries an old stamp and "Two" none; the third site has no profile.
    store.stampLastRun(QStringLiteral("One"), QStringLiteral("long ago"));
    r.page = QStringLiteral("two.example/");
    r.title = QStringLiteral("Second Title");
    store.save(QStringLiteral("Two"), r);

    b.definition(QStringLiteral("Alpha"), QStringLiteral("POST"), b.server.url("/a"), "TITLE=t\r\nURL=u\r\n");
    b.setEngines({QStringLiteral("Alpha")});
    // Sorted: one, three (no profile), two.
    b.setSites({QStringLiteral("http://one.example/"), QStringLiteral("http://two.example/"),
                QStringLiteral("http://three.example/")});
    // A start page unlike every site, so the URLs sent must come from the profiles.
    b.setSiteUrl(QStringLiteral("http://"), QStringLiteral("start.example/"));
    b.ui()->htmlcheck->setChecked(true);
    b.submit();

    QCOMPARE(b.server.requestCount(), 3);
    const QList<RecordedRequest> reqs = b.server.requests();
    // Each profile is loaded into the controls before its site's requests; sites go in sorted
    // order.
    QCOMPARE(reqs.at(0).body, QByteArray("u=http%3A%2F%2Fone.example%2F&t=First+Title&"));
    // No profile for the second site: the controls as the first site left them.
    QCOMPARE(reqs.at(1).body, reqs.at(0).body);
    QCOMPARE(reqs.at(2).body, QByteArray("u=http%3A%2F%2Ftwo.example%2F&t=Second+Title&"));

    QCOMPARE(b.w->reports.size(), 3);
    // The report sees the stamp the profile had before this run.
    QCOMPARE(b.w->reports.at(0).lastRunText, QStringLiteral("Last Submission: long ago"));
    QCOMPARE(b.w->reports.at(2).title, QStringLiteral("Second Title"));

    const QString stamp = QStringLiteral("Last Submission: ") + Clock::shortDate();
    QCOMPARE(store.load(QStringLiteral("One")).lastRun, stamp);
    QCOMPARE(store.load(QStringLiteral("Two")).lastRun, stamp);
    // A site with no profile is not added to the profile file.
    QVERIFY(!b.read(QStringLiteral("sites/lmxprofiles.lmx")).contains("three"));
}

void TestSubmissionRun::automaticReportsInOrder()
{
    // All three report kinds are ticked and autoreport is false beforehand; every report must see
    // autoreport set, the completion time and Alpha's success.
    RunBench b;
    b.definition(QStringLiteral("Alpha"), QStringLiteral("POST"), b.server.url("/a"));
    b.setEngines({QStringLiteral("Alpha")});
    b.setSites({kSite, QStringLiteral("http://second.example/")});
    b.setSiteUrl(QStringLiteral("http://"), QStringLiteral("www.example.com/"));
    const Ui::Form1 *u = b.ui();
    u->emailcheck->setChecked(true);
    u->textcheck->setChecked(true);
    u->htmlcheck->setChecked(true);
    b.w->state().autoreport = false;
    b.submit();

    QStringList kinds;
    for (const RecordingForm::Snapshot &s : std::as_const(b.w->reports)) {
        kinds << s.kind;
        QVERIFY(s.autoreport);
        QCOMPARE(s.runcompleted, Clock::longTime());
        QCOMPARE(s.successes, QStringList{QStringLiteral("Alpha")});
    }
    // Per site, html, then text, then email.
    QCOMPARE(kinds, (QStringList{"html", "text", "email", "html", "text", "email"}));
    // Sites in the list's sorted order.
    QCOMPARE(b.w->reports.at(0).beingSubmitted, QStringLiteral("http://second.example/"));
    QCOMPARE(b.w->reports.at(3).beingSubmitted, kSite);
    // The report buttons are on once the run has ended.
    QVERIFY(u->BitBtn14->isEnabled() && u->BitBtn13->isEnabled() && u->BitBtn3->isEnabled());
}

QTEST_MAIN(TestSubmissionRun)
#include "tst_submissionrun.moc"
