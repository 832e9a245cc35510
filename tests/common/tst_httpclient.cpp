// HttpClient against real servers on 127.0.0.1: the in-process scripted
// server and, for the proxy cases, tinyproxy.
#include "httpclient.h"
#include "httpserverfixture.h"
#include "proxyfixture.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTimer>
#include <QtTest>

#include <optional>

// Lets ScriptedReply be a column type in the data tables below.
Q_DECLARE_METATYPE(ScriptedReply)

namespace {

// A loopback port on which nothing listens.
quint16 deadPort()
{
    // Port 0 lets the system pick a free port. Closing the probe leaves that port with no
    // listener, so a connection to it is refused.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// A name other than "localhost" that the hosts file gives to 127.0.0.1;
// empty when there is none.
QString loopbackAlias()
{
    // Without a readable hosts file there is no alias, and the caller falls back to the address
    // itself.
    QFile hosts(QStringLiteral("/etc/hosts"));
    if (!hosts.open(QIODevice::ReadOnly))
        return QString();
    while (!hosts.atEnd()) {
        QByteArray line = hosts.readLine();
        const int comment = line.indexOf('#');
        if (comment >= 0)
            line.truncate(comment);
        // Cutting the comment and collapsing runs of whitespace into single blanks lets the split
        // on one blank give clean fields.
        line = line.simplified();
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 2 || fields.at(0) != "127.0.0.1")
            continue;
        for (int i = 1; i < fields.size(); ++i) {
            // Names are compared in lower case. "localhost" and names under "localhost." are
            // skipped, and the first other name on the line is taken.
            const QString name = QString::fromLatin1(fields.at(i)).toLower();
            if (name != QLatin1String("localhost") && !name.startsWith(QLatin1String("localhost.")))
                return name;
        }
    }
    return QString();
}

// A request target in the normal form of RFC 3986 (6.2.2.1, 6.2.2.2): an
// escape of an unreserved character (letters, digits, "-", ".", "_", "~")
// written as the character itself, the hex digits of every other escape in
// capitals. Both forms name the same resource, and the network layer always
// writes this one ("%41" as "A", "%2b" as "%2B"); every other byte, reserved
// escapes ("%2F", "%3D", "%25") included, is compared as sent.
QByteArray normalTarget(const QByteArray &target)
{
    // Gives the value of one hex digit in either case, or -1 for any other character.
    auto hexValue = [](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    QByteArray out;
    for (int i = 0; i < target.size(); ++i) {
        // A "%" starts an escape only when two more characters follow and both are hex digits. A
        // trailing "%4" fails the bounds check and is copied byte by byte.
        const int high = target.at(i) == '%' && i + 2 < target.size() ? hexValue(target.at(i + 1)) : -1;
        const int low = high >= 0 ? hexValue(target.at(i + 2)) : -1;
        if (low < 0) {
            out += target.at(i);
            continue;
        }
        // For example "%41" decodes to 'A', which is unreserved and so written plain, while "%2b"
        // decodes to '+', which is reserved and so is written back as "%2B".
        const char c = char(high * 16 + low);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
            || c == '_' || c == '~')
            out += c;
        else
            out += '%' + target.mid(i + 1, 2).toUpper();
        // Skips the two hex digits just used; the loop's own step passes the "%".
        i += 2;
    }
    return out;
}

// Runs the call and gives the HttpError message, or a null string on success.
template <typename F> QString failureOf(F &&call)
{
    try {
        // Any exception other than HttpError is not caught here and ends the test.
        call();
    } catch (const HttpError &e) {
        // A failure with an empty message comes back as an empty but non-null string, so it is
        // never mistaken for the null string of success.
        return e.message().isNull() ? QStringLiteral("") : e.message();
    }
    return QString();
}

// Records every event of a client as text, in order.
class EventLog : public QObject
{
public:
    // Each of the four client signals appends one entry. A transfer entry reads "transfer:<byte
    // count>:<text>", which transferEvents takes apart again.
    explicit EventLog(HttpClient *client)
    {
        connect(client, &HttpClient::startTransfer, this, [this] { events << QStringLiteral("start"); });
        connect(client, &HttpClient::header, this, [this](const QString &f, const QString &v) {
            events << QStringLiteral("header:") + f + QLatin1Char('=') + v;
        });
        connect(client, &HttpClient::transfer, this, [this](qint64 n, const QByteArray &text) {
            events << QStringLiteral("transfer:%1:").arg(n) + QString::fromLatin1(text);
        });
        connect(client, &HttpClient::endTransfer, this, [this] { events << QStringLiteral("end"); });
    }
    int count(const QString &prefix) const
    {
        int n = 0;
        // Counts entries by prefix, so "header:" counts every header event.
        for (const QString &e : events)
            n += e.startsWith(prefix) ? 1 : 0;
        return n;
    }
    QStringList events;
};

// Sets environment variables for one test and puts the old values back.
class EnvironmentGuard
{
public:
    void set(const char *name, const QByteArray &value)
    {
        // The old value is saved before the first change, so the destructor can put it back.
        remember(name);
        qputenv(name, value);
    }
    void unset(const char *name)
    {
        remember(name);
        qunsetenv(name);
    }
    ~EnvironmentGuard()
    {
        // A variable that was unset before is removed, and any other gets its old value back.
        for (const auto &old : m_saved) {
            if (old.second.isNull())
                qunsetenv(old.first.constData());
            else
                qputenv(old.first.constData(), old.second);
        }
    }

private:
    void remember(const char *name)
    {
        // Only the first value seen for a name is kept, so setting a name twice still restores the
        // value from before the test.
        for (const auto &old : m_saved) {
            if (old.first == name)
                return;
        }
        // A null QByteArray stands for a variable that was not set at all.
        m_saved.append(qMakePair(QByteArray(name), qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray()));
    }
    QList<QPair<QByteArray, QByteArray>> m_saved;
};

}  // namespace

class TestHttpClient : public QObject
{
    Q_OBJECT

private slots:
    void statusLine_data();
    void statusLine();
    void networkFailure_data();
    void networkFailure();
    void requestAsSent_data();
    void requestAsSent();
    void urlEscapesKept_data();
    void urlEscapesKept();
    void refusedUrl_data();
    void refusedUrl();
    void transferEvents_data();
    void transferEvents();
    void abortWhileWaiting_data();
    void abortWhileWaiting();
    void abortAfterFinishIsIgnored_data();
    void abortAfterFinishIsIgnored();
    void timeout();
    void secondRequestWhileBusy();
    void deletedWhileWaiting();
    void keepAliveConnectionIsReused();
    void keepAliveOffClosesEachConnection();
    void errorKinds_data();
    void errorKinds();
    void statusMessageText();
    void clientLeavesProcessSettingsAlone();
    void finishedRepliesDoNotPileUp_data();
    void finishedRepliesDoNotPileUp();
    void proxyThroughTinyproxy();
    void proxyIsUsedAndCleared();
    void outsideProxySettingsIgnored_data();
    void outsideProxySettingsIgnored();
};

// ---- status line -----------------------------------------------------------

void TestHttpClient::statusLine_data()
{
    // Each row gives the scripted reply, the expected error message, and the code and reason the
    // client must record in either case.
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("error");  // null: success
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("reason");

    QTest::newRow("200 OK") << ScriptedReply::ok("hello") << QString() << 200 << "OK";
    QTest::newRow("204 No Content") << ScriptedReply::status(204, "No Content") << QString() << 204 << "No Content";
    // Any code from 200 to 299 counts as success and returns the body.
    QTest::newRow("299 still success") << ScriptedReply::status(299, "Whatever", "x") << QString() << 299 << "Whatever";
    QTest::newRow("HTTP/1.0 reply") << ScriptedReply::ok("old").withStatusLine("HTTP/1.0 200 OK") << QString() << 200
                                    << "OK";
    // One row per reason text. The error carries the server's own reason, not a standard text for
    // the code.
    for (const char *reason : {"Found", "Moved Temporarily", "Document Found", "Moved"}) {
        QTest::newRow(qPrintable(QStringLiteral("302 ") + QLatin1String(reason)))
            << ScriptedReply::status(302, reason, "see elsewhere").header("Location", "/elsewhere")
            << QStringLiteral("151: 302 ") + QLatin1String(reason) << 302 << QString::fromLatin1(reason);
    }
    QTest::newRow("301 absolute Location")
        << ScriptedReply::status(301, "Moved Permanently").header("Location", "http://127.0.0.1:9/elsewhere")
        << "151: 301 Moved Permanently" << 301 << "Moved Permanently";
    QTest::newRow("300 Multiple Choices")
        << ScriptedReply::status(300, "Multiple Choices") << "151: 300 Multiple Choices" << 300 << "Multiple Choices";
    // With no reason in the status line the message is "151: 302" with no trailing blank, and the
    // recorded reason is empty.
    QTest::newRow("302 without reason")
        << ScriptedReply::status(302, "").withStatusLine("HTTP/1.1 302").header("Location", "/elsewhere") << "151: 302"
        << 302 << "";
    QTest::newRow("401 Unauthorized")
        << ScriptedReply::status(401, "Unauthorized", "no").header("WWW-Authenticate", "Basic realm=\"x\"")
        << "151: 401 Unauthorized" << 401 << "Unauthorized";
    QTest::newRow("404 Not Found") << ScriptedReply::status(404, "Not Found", "missing") << "151: 404 Not Found" << 404
                                   << "Not Found";
    QTest::newRow("500 Internal Server Error") << ScriptedReply::status(500, "Internal Server Error", "oops")
                                               << "151: 500 Internal Server Error" << 500 << "Internal Server Error";
}

void TestHttpClient::statusLine()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, error);
    QFETCH(int, code);
    QFETCH(QString, reason);

    HttpServerFixture server;
    QVERIFY(server.isListening());
    server.enqueue(reply);
    HttpClient client;
    QByteArray body;
    // The body is set only if get() returns, that is, on success.
    const QString failure = failureOf([&] { body = client.get(server.url("/add")); });

    QCOMPARE(failure, error);
    if (error.isNull())
        QCOMPARE(body, reply.body());
    // The code and reason are recorded for failures as well, so the caller can still read them
    // after a status error.
    QCOMPARE(client.lastStatusCode(), code);
    QCOMPARE(client.lastReasonPhrase(), reason);
    // A redirect is reported, never followed.
    QCOMPARE(server.requestCount(), 1);
    QCOMPARE(server.requests().at(0).path, QByteArray("/add"));
    // The client is no longer busy once the call returns, whatever the outcome.
    QVERIFY(!client.isBusy());
}

// ---- failures below HTTP ---------------------------------------------------

void TestHttpClient::networkFailure_data()
{
    QTest::addColumn<bool>("refused");
    QTest::addColumn<ScriptedReply>("reply");

    // A refused connection goes to a dead port, so the default reply is never used.
    QTest::newRow("connection refused") << true << ScriptedReply();
    QTest::newRow("closed without a reply") << false << ScriptedReply::closeAtOnce();
    // The declared length is larger than the body sent, so the connection closes before the body
    // is complete.
    QTest::newRow("body cut short") << false << ScriptedReply::ok("short").withContentLength(100);
    // The second chunk comes after a pause, and 5000 declared bytes are never reached, so the cut
    // comes in the middle of the transfer.
    QTest::newRow("body cut short after a pause")
        << false << ScriptedReply::ok(QByteArray()).chunk("abc").chunk("def", 20).withContentLength(5000);
    // Bytes that are no status line at all.
    QTest::newRow("not HTTP") << false << ScriptedReply::raw("hello there\r\n\r\n");
}

void TestHttpClient::networkFailure()
{
    QFETCH(bool, refused);
    QFETCH(ScriptedReply, reply);

    HttpServerFixture server;
    // The network layer may send a request once more when a connection closes
    // before any reply: every attempt meets the same fault.
    for (int i = 0; i < 8; ++i)
        server.enqueue(reply);
    const QString url = refused ? QStringLiteral("http://127.0.0.1:%1/add").arg(deadPort()) : server.url("/add");
    HttpClient client;
    EventLog log(&client);
    const QString failure = failureOf([&] { client.get(url); });

    // The failure must be non-null, must carry text, and must not be a "151" status message, since
    // no status line was ever read.
    QVERIFY2(!failure.isNull(), "a failed transfer must not count as success");
    QVERIFY2(!failure.isEmpty(), "the failure carries a message");
    QVERIFY2(!failure.startsWith(QLatin1String("151")), qPrintable(failure));
    if (refused)
        QCOMPARE(failure, QStringLiteral("Connection refused"));
    // Even a failed transfer reports exactly one start and one end, with end as the last event.
    QCOMPARE(log.count("start"), 1);
    QCOMPARE(log.count("end"), 1);
    QCOMPARE(log.events.last(), QStringLiteral("end"));
    QVERIFY(!client.isBusy());
}

// ---- what goes on the wire --------------------------------------------------

void TestHttpClient::requestAsSent_data()
{
    QTest::addColumn<bool>("isPost");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("agent");
    // A null value means setContentType is not called.
    QTest::addColumn<QString>("contentType");  // null: the default
    QTest::addColumn<QByteArray>("sentAgent");
    QTest::addColumn<QByteArray>("sentType");

    const QByteArray form = "application/x-www-form-urlencoded";
    // A GET still carries the form content type, which is the client's default.
    QTest::newRow("GET") << false << QByteArray() << "Lumaro" << QString() << QByteArray("Lumaro") << form;
    QTest::newRow("POST form") << true << QByteArray("url=http%3A%2F%2Fexample.com%2F&email=a%40b.c&title=My+Site")
                               << "Lumaro" << QString() << QByteArray("Lumaro") << form;
    // The body holds a bad escape, bytes that are not valid UTF-8, and a NUL byte in the middle.
    // Using sizeof minus 1 keeps that NUL and drops only the final terminator.
    static const char odd[] = "a=%ZZ&b=+ +&c=\xc3\xa9\xff&d=\0end";
    QTest::newRow("POST bytes kept exactly")
        << true << QByteArray(odd, sizeof(odd) - 1) << "Lumaro" << QString() << QByteArray("Lumaro") << form;
    QTest::newRow("POST empty body") << true << QByteArray() << "Lumaro" << QString() << QByteArray("Lumaro") << form;
    QTest::newRow("other content type") << true << QByteArray("x") << "Forgewright/1.0"
                                        << "text/plain" << QByteArray("Forgewright/1.0") << QByteArray("text/plain");
    // CR and LF in the agent each become a blank, so the value stays one header and no
    // "X-Injected" header reaches the server.
    QTest::newRow("line break in agent stays one header") << false << QByteArray() << "Lumaro\r\nX-Injected: 1"
                                                          << QString() << QByteArray("Lumaro  X-Injected: 1") << form;
}

void TestHttpClient::requestAsSent()
{
    QFETCH(bool, isPost);
    QFETCH(QByteArray, body);
    QFETCH(QString, agent);
    QFETCH(QString, contentType);
    QFETCH(QByteArray, sentAgent);
    QFETCH(QByteArray, sentType);

    HttpServerFixture server;
    HttpClient client;
    client.setUserAgent(agent);
    if (!contentType.isNull())
        client.setContentType(contentType);
    const QString url = server.url("/cgi-bin/add.cgi?x=1");
    // When nothing is queued, the server answers "OK".
    const QByteArray reply = isPost ? client.post(url, body) : client.get(url);
    QCOMPARE(reply, QByteArray("OK"));

    QCOMPARE(server.requestCount(), 1);
    const RecordedRequest req = server.requests().at(0);
    QCOMPARE(req.method, isPost ? QByteArray("POST") : QByteArray("GET"));
    QCOMPARE(req.path, QByteArray("/cgi-bin/add.cgi?x=1"));
    QCOMPARE(req.header("User-Agent"), sentAgent);
    QCOMPARE(req.header("Content-Type"), sentType);
    QVERIFY(!req.hasHeader("X-Injected"));
    QCOMPARE(req.body, body);
    // A POST declares its exact body length. A GET sends no body, at most a zero length, and no
    // chunked encoding.
    if (isPost) {
        QCOMPARE(req.header("Content-Length"), QByteArray::number(body.size()));
    } else {
        QVERIFY(req.body.isEmpty());
        QVERIFY(req.header("Content-Length").isEmpty() || req.header("Content-Length") == "0");
        QVERIFY(!req.hasHeader("Transfer-Encoding"));
    }
    QVERIFY2(req.version == "HTTP/1.1", req.version.constData());
}

// A URL from a definition goes out as written: escapes stay escapes, and only
// a "%" that starts no escape is sent as "%25".
void TestHttpClient::urlEscapesKept_data()
{
    // "sent" is compared in the normal form of normalTarget, not byte for byte.
    QTest::addColumn<QString>("target");   // path and query as written
    QTest::addColumn<QByteArray>("sent");  // the request target on the wire

    // "%2F", "%41", "%2b" and "%3D" are escapes and stay escapes. "%zz" is no escape, so only its
    // "%" becomes "%25".
    QTest::newRow("lone percent among escapes")
        << "/cgi?f=%2F&g=%41&p=%2b%3D&c=%zz" << QByteArray("/cgi?f=%2F&g=%41&p=%2b%3D&c=%25zz");
    QTest::newRow("escapes alone") << "/cgi?f=%2F&p=%2B%3D&a=%26&h=%23"
                                   << QByteArray("/cgi?f=%2F&p=%2B%3D&a=%26&h=%23");
    // "%25" is itself an escape and stays, so "%2525" is not escaped a second time.
    QTest::newRow("escaped percent") << "/cgi?a=%25&b=%2525" << QByteArray("/cgi?a=%25&b=%2525");
    QTest::newRow("percent at the end") << "/cgi?rate=50%" << QByteArray("/cgi?rate=50%25");
    // "%4&" has only one hex digit, so the "%" is lone and becomes "%25". The "%41" after it
    // stays.
    QTest::newRow("percent and one hex digit") << "/cgi?a=%4&b=%41" << QByteArray("/cgi?a=%254&b=%41");
    // The first "%" is followed by "%4", which is not two hex digits, so it becomes "%25". The
    // second "%" starts a real escape.
    QTest::newRow("percent before an escape") << "/cgi?a=%%41" << QByteArray("/cgi?a=%25%41");
    QTest::newRow("escaped slash in the path") << "/a%2Fb/c?x=%2F" << QByteArray("/a%2Fb/c?x=%2F");
    QTest::newRow("lone percent in the path") << "/50%/x%2Fy?q=1" << QByteArray("/50%25/x%2Fy?q=1");
    QTest::newRow("plus and escaped plus") << "/cgi?q=a+b%2Bc" << QByteArray("/cgi?q=a+b%2Bc");
    // Characters that cannot go on the wire as they are get escaped: a blank as "%20", and a
    // non-ASCII letter as the upper-case escapes of its UTF-8 bytes.
    QTest::newRow("blank and non-ASCII") << QString::fromUtf8("/cgi?q=a b&n=\xc3\xa9"
                                                              "%zz")
                                         << QByteArray("/cgi?q=a%20b&n=%C3%A9%25zz");
}

void TestHttpClient::urlEscapesKept()
{
    QFETCH(QString, target);
    QFETCH(QByteArray, sent);

    HttpServerFixture server;
    HttpClient client;
    // The same target is sent once by GET and once by POST.
    QCOMPARE(client.get(QStringLiteral("http://%1").arg(server.hostPort()) + target), QByteArray("OK"));
    QCOMPARE(client.post(QStringLiteral("http://%1").arg(server.hostPort()) + target, "a=1"), QByteArray("OK"));

    QCOMPARE(server.requestCount(), 2);
    for (const RecordedRequest &req : server.requests()) {
        // The request line as recorded, compared in the normal form above.
        QVERIFY2(req.raw.startsWith(req.method + ' ' + req.path + " HTTP/1.1\r\n"), req.raw.constData());
        // Both sides are normalised, because the network layer writes unreserved escapes plain and
        // hex digits in capitals.
        QCOMPARE(normalTarget(req.path), normalTarget(sent));
    }
}

// ---- URLs that are never sent ------------------------------------------------

void TestHttpClient::refusedUrl_data()
{
    QTest::addColumn<QString>("url");    // %1: the server's host:port
    QTest::addColumn<QString>("error");  // null: sent and answered

    // The scheme is compared without regard to case and reported in lower case, as the next row
    // shows.
    QTest::newRow("file") << "file:///etc/passwd"
                          << "Unsupported URL scheme: file";
    QTest::newRow("FILE upper case") << "FILE:///etc/passwd"
                                     << "Unsupported URL scheme: file";
    QTest::newRow("ftp to the server") << "ftp://%1/x"
                                       << "Unsupported URL scheme: ftp";
    QTest::newRow("data") << "data:text/plain,hello"
                          << "Unsupported URL scheme: data";
    QTest::newRow("qrc") << "qrc:/x"
                         << "Unsupported URL scheme: qrc";
    QTest::newRow("no scheme") << "www.example.com/add"
                               << "Invalid URL: www.example.com/add";
    // Without "//" the text before the colon is read as the scheme, so this URL is refused for its
    // scheme, not as invalid.
    QTest::newRow("host taken for a scheme") << "localhost:80/add"
                                             << "Unsupported URL scheme: localhost";
    QTest::newRow("relative") << "/cgi-bin/add"
                              << "Invalid URL: /cgi-bin/add";
    QTest::newRow("empty") << ""
                           << "Invalid URL: ";
    QTest::newRow("no host") << "http:///x"
                             << "Invalid URL: http:///x";
    // A port above 65535 makes the URL invalid.
    QTest::newRow("bad port") << "http://127.0.0.1:99999/x"
                              << "Invalid URL: http://127.0.0.1:99999/x";
    // Upper-case "HTTP" is accepted like "http".
    QTest::newRow("HTTP upper case is sent") << "HTTP://%1/x" << QString();
    QTest::newRow("http is sent") << "http://%1/x" << QString();
}

void TestHttpClient::refusedUrl()
{
    QFETCH(QString, url);
    QFETCH(QString, error);

    HttpServerFixture server;
    HttpClient client;
    EventLog log(&client);
    // Only URLs with the placeholder get the server's host and port.
    const QString target = url.contains(QLatin1String("%1")) ? url.arg(server.hostPort()) : url;
    const QString failure = failureOf([&] { client.get(target); });

    QCOMPARE(failure, error);
    // An accepted URL must reach the server exactly once.
    if (error.isNull()) {
        QCOMPARE(server.requestCount(), 1);
        return;
    }
    // Refused before anything happens: no connection, no events.
    QCOMPARE(server.connectionCount(), 0);
    QVERIFY(log.events.isEmpty());
    QVERIFY(!client.isBusy());
    // The same for POST.
    QCOMPARE(failureOf([&] { client.post(target, "a=1"); }), error);
    QCOMPARE(server.connectionCount(), 0);
}

// ---- events ---------------------------------------------------------------

void TestHttpClient::transferEvents_data()
{
    QTest::addColumn<bool>("stepped");  // each chunk goes only once the previous one was reported
    QTest::newRow("stepped chunks") << true;
    QTest::newRow("chunks after pauses") << false;
}

void TestHttpClient::transferEvents()
{
    QFETCH(bool, stepped);

    HttpServerFixture server;
    // With -1 a chunk waits for releaseChunk; otherwise it goes after a pause.
    const int pause = stepped ? -1 : 30;
    server.enqueue(ScriptedReply::ok(QByteArray())
                       .header("X-Lumaro-Test", "yes")
                       .header("Set-Cookie", "a=1")
                       .header("Set-Cookie", "b=2")
                       .chunk("first-")
                       .chunk("second-", pause)
                       .chunk("third", pause));
    HttpClient client;
    EventLog log(&client);
    // In stepped mode each reported chunk releases the next one, so every chunk arrives and is
    // reported on its own.
    if (stepped)
        connect(&client, &HttpClient::transfer, &server, &HttpServerFixture::releaseChunk);

    const QByteArray body = client.get(server.url("/page"));
    QCOMPARE(body, QByteArray("first-second-third"));

    const QStringList &ev = log.events;
    QCOMPARE(ev.first(), QStringLiteral("start"));
    QCOMPARE(ev.last(), QStringLiteral("end"));
    QCOMPARE(log.count("start"), 1);
    QCOMPARE(log.count("end"), 1);
    QVERIFY(ev.contains("header:X-Lumaro-Test=yes"));
    QVERIFY(ev.contains("header:Set-Cookie=a=1"));
    QVERIFY(ev.contains("header:Set-Cookie=b=2"));
    // The length is 18: 6, 7 and 5 bytes for the three chunks.
    QVERIFY(ev.contains("header:Content-Length=18"));
    // Every header comes before the first chunk of the body.
    int firstTransfer = -1, lastHeader = -1;
    QString joined;
    // Records the index of the last header and of the first transfer, joins the transfer texts,
    // and checks that each count equals the length of its text. section(':', 2) takes the whole
    // text, as no chunk holds a colon.
    for (int i = 0; i < ev.size(); ++i) {
        if (ev.at(i).startsWith("header:"))
            lastHeader = i;
        if (ev.at(i).startsWith("transfer:")) {
            if (firstTransfer < 0)
                firstTransfer = i;
            joined += ev.at(i).section(':', 2);
            QCOMPARE(ev.at(i).section(':', 1, 1).toInt(), ev.at(i).section(':', 2).size());
        }
    }
    // Index 0 is the start event, so a header must come after it.
    QVERIFY(lastHeader > 0);
    QVERIFY(firstTransfer > lastHeader);
    QCOMPARE(joined, QStringLiteral("first-second-third"));
    // Stepped delivery must give one transfer per chunk, in order.
    if (stepped) {
        const QStringList transfers = ev.filter(QRegularExpression("^transfer:"));
        QCOMPARE(transfers, QStringList({"transfer:6:first-", "transfer:7:second-", "transfer:5:third"}));
    }
}

// ---- abort ----------------------------------------------------------------

void TestHttpClient::abortWhileWaiting_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::newRow("timer") << "timer";
    QTest::newRow("once the server has the request") << "received";
    QTest::newRow("from the start event") << "start";
    QTest::newRow("from a transfer event") << "transfer";
    QTest::newRow("from a header event") << "header";
}

void TestHttpClient::abortWhileWaiting()
{
    QFETCH(QString, trigger);

    HttpServerFixture server;
    // The transfer and header triggers need a reply that starts and then stalls. The other
    // triggers use a server that never answers.
    if (trigger == "transfer" || trigger == "header")
        server.enqueue(ScriptedReply::ok(QByteArray()).chunk("part one").chunk("never sent", -1));
    else
        server.enqueue(ScriptedReply::hang());
    HttpClient client;
    client.setTimeout(60000);  // only so that a broken abort() fails instead of hanging
    EventLog log(&client);

    int abortCalls = 0;
    // Inside the handler the client must still be busy. abort() only asks the waiting get() to
    // end, and the busy state ends when get() returns.
    auto doAbort = [&] {
        ++abortCalls;
        client.abort();
        QVERIFY(client.isBusy());  // the waiting call ends once the handler returns
    };
    if (trigger == "timer")
        QTimer::singleShot(100, &client, doAbort);
    else if (trigger == "received")
        connect(&server, &HttpServerFixture::requestReceived, &client, doAbort, Qt::QueuedConnection);
    else if (trigger == "start")
        connect(&client, &HttpClient::startTransfer, &client, doAbort);
    else if (trigger == "transfer")
        connect(&client, &HttpClient::transfer, &client, doAbort);
    else if (trigger == "header")
        connect(&client, &HttpClient::header, &client, doAbort);

    const QString failure = failureOf([&] { client.get(server.url("/slow")); });
    QCOMPARE(failure, QStringLiteral("Request aborted"));
    // At least one call; a signal may fire again before the waiting call has ended.
    QVERIFY(abortCalls >= 1);
    QCOMPARE(log.count("start"), 1);
    QCOMPARE(log.count("end"), 1);
    QCOMPARE(log.events.last(), QStringLiteral("end"));
    if (trigger == "header")
        QCOMPARE(log.count("header:"), 1);  // no more events after the abort
    QVERIFY(!client.isBusy());

    // The client is usable again, and an abort while idle does nothing.
    server.clearQueue();
    // Removes the abort handlers, so the next request is not aborted.
    disconnect(&client, nullptr, &client, nullptr);
    disconnect(&server, nullptr, &client, nullptr);
    // An abort while idle must change nothing and must not spoil the next request.
    client.abort();
    QCOMPARE(client.get(server.url("/again")), QByteArray("OK"));
    QCOMPARE(server.requests().last().path, QByteArray("/again"));
}

void TestHttpClient::abortAfterFinishIsIgnored_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("error");
    QTest::newRow("success") << ScriptedReply::ok("done") << QString();
    QTest::newRow("302") << ScriptedReply::status(302, "Found") << "151: 302 Found";
}

void TestHttpClient::abortAfterFinishIsIgnored()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, error);

    HttpServerFixture server;
    server.enqueue(reply);
    HttpClient client;
    // The abort runs from the end event, when the outcome is already fixed. A success still
    // returns its body and a 302 still fails with its status.
    connect(&client, &HttpClient::endTransfer, &client, &HttpClient::abort);
    QByteArray body;
    QCOMPARE(failureOf([&] { body = client.get(server.url("/")); }), error);
    if (error.isNull())
        QCOMPARE(body, QByteArray("done"));
}

void TestHttpClient::timeout()
{
    HttpServerFixture server;
    server.enqueue(ScriptedReply::hang());
    server.enqueue(ScriptedReply::ok("in time"));
    HttpClient client;
    EventLog log(&client);
    // The first request never gets an answer, so the 200 timeout ends it.
    client.setTimeout(200);
    QCOMPARE(client.timeout(), 200);

    QCOMPARE(failureOf([&] { client.get(server.url("/hang")); }), QStringLiteral("Request timed out"));
    // A timed-out request reports only start and end, with no header or transfer.
    QCOMPARE(log.events, QStringList({"start", "end"}));
    QVERIFY(!client.isBusy());

    client.setTimeout(60000);
    QCOMPARE(client.get(server.url("/quick")), QByteArray("in time"));
    // A negative timeout is stored as 0.
    client.setTimeout(-5);
    QCOMPARE(client.timeout(), 0);
}

// ---- re-entrancy and lifetime ---------------------------------------------

void TestHttpClient::secondRequestWhileBusy()
{
    HttpServerFixture server;
    server.enqueue(ScriptedReply::ok(QByteArray()).chunk("one-").chunk("two", -1));
    HttpClient client;
    QStringList nested;
    // The nested calls run while the outer get() waits for the held second chunk. The guard lets
    // them run only once, and releaseChunk then lets the outer request finish.
    connect(&client, &HttpClient::transfer, &client, [&] {
        if (!nested.isEmpty())
            return;
        nested << failureOf([&] { client.get(server.url("/nested")); });
        nested << failureOf([&] { client.post(server.url("/nested"), "x"); });
        server.releaseChunk();
    });

    QCOMPARE(client.get(server.url("/outer")), QByteArray("one-two"));
    // Both nested calls are refused as "Client busy", and neither reaches the server.
    QCOMPARE(nested, QStringList({"Client busy", "Client busy"}));
    QCOMPARE(server.requestCount(), 1);
}

void TestHttpClient::deletedWhileWaiting()
{
    HttpServerFixture server;
    server.enqueue(ScriptedReply::hang());
    // The QPointer becomes null when the client is deleted, which the check below relies on.
    QPointer<HttpClient> client = new HttpClient;
    client->setTimeout(60000);
    // deleteLater runs from the event loop that get() runs while waiting. The waiting call must
    // then end with "Request aborted" rather than touch a deleted object.
    connect(&server, &HttpServerFixture::requestReceived, client, [&] { client->deleteLater(); });

    const QString failure = failureOf([&] { client->get(server.url("/hang")); });
    QCOMPARE(failure, QStringLiteral("Request aborted"));
    QVERIFY(client.isNull());
    // Nothing left behind that trips later.
    QTest::qWait(50);
}

// Both replies keep the connection open, so the client must send the second request, a POST, over
// the same single connection.
void TestHttpClient::keepAliveConnectionIsReused()
{
    HttpServerFixture server;
    server.enqueue(ScriptedReply::ok("first").withKeepAlive());
    server.enqueue(ScriptedReply::ok("second").withKeepAlive());
    HttpClient client;
    QCOMPARE(client.get(server.url("/1")), QByteArray("first"));
    QCOMPARE(client.post(server.url("/2"), "a=b"), QByteArray("second"));
    QCOMPARE(server.requestCount(), 2);
    QCOMPARE(server.requests().at(1).body, QByteArray("a=b"));
    QCOMPARE(server.connectionCount(), 1);
}

void TestHttpClient::keepAliveOffClosesEachConnection()
{
    HttpServerFixture server;
    // The server would keep each connection open.
    for (int i = 0; i < 3; ++i)
        server.enqueue(ScriptedReply::ok("kept?").withKeepAlive());
    HttpClient client;
    // Keep-alive is on by default.
    QVERIFY(client.keepAlive());
    client.setKeepAlive(false);
    QVERIFY(!client.keepAlive());
    QCOMPARE(client.get(server.url("/1")), QByteArray("kept?"));
    // The client lets go of the connection once the reply is in.
    QTRY_COMPARE(server.openConnectionCount(), 0);
    QCOMPARE(client.post(server.url("/2"), "a=b"), QByteArray("kept?"));
    QTRY_COMPARE(server.openConnectionCount(), 0);
    QCOMPARE(server.requestCount(), 2);
    // Two requests need two connections once keep-alive is off, and each request asks for
    // "Connection: close".
    QCOMPARE(server.connectionCount(), 2);
    for (const RecordedRequest &r : server.requests())
        QCOMPARE(r.header("Connection").toLower(), QByteArray("close"));

    // On again: the connection stays for the next request.
    client.setKeepAlive(true);
    QCOMPARE(client.get(server.url("/3")), QByteArray("kept?"));
    // After a pause the connection is still open, because keep-alive is back on.
    QTest::qWait(200);
    QCOMPARE(server.openConnectionCount(), 1);
    QVERIFY(!server.requests().last().hasHeader("Connection")
            || server.requests().last().header("Connection").toLower() != "close");
}

// What each way of failing throws: its kind, status line and message.
void TestHttpClient::errorKinds_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("message");  // "*": the network layer's own text

    // The kind is compared as a number, so the data table holds ints.
    const int status = int(HttpError::Kind::Status);
    QTest::newRow("404") << "404" << status << 404 << "Not Found"
                         << "151: 404 Not Found";
    QTest::newRow("302 Found") << "302" << status << 302 << "Found"
                               << "151: 302 Found";
    QTest::newRow("302 without reason") << "302 bare" << status << 302 << ""
                                        << "151: 302";
    // Failures below HTTP carry code 0 and an empty reason.
    QTest::newRow("connection refused") << "refused" << int(HttpError::Kind::Refused) << 0 << ""
                                        << "Connection refused";
    QTest::newRow("closed without a reply") << "closed" << int(HttpError::Kind::Network) << 0 << ""
                                            << "*";
    QTest::newRow("not HTTP") << "not http" << int(HttpError::Kind::Network) << 0 << ""
                              << "*";
    // A body cut short has its own fixed message, unlike the network layer's text in the two rows
    // above.
    QTest::newRow("body cut short") << "short" << int(HttpError::Kind::Network) << 0 << ""
                                    << "Connection closed";
    QTest::newRow("aborted by the caller") << "abort" << int(HttpError::Kind::Aborted) << 0 << ""
                                           << "Request aborted";
    QTest::newRow("client deleted") << "delete" << int(HttpError::Kind::Aborted) << 0 << ""
                                    << "Request aborted";
    QTest::newRow("timed out") << "timeout" << int(HttpError::Kind::TimedOut) << 0 << ""
                               << "Request timed out";
    QTest::newRow("not an http URL") << "ftp" << int(HttpError::Kind::NotSent) << 0 << ""
                                     << "Unsupported URL scheme: ftp";
    QTest::newRow("invalid URL") << "invalid" << int(HttpError::Kind::NotSent) << 0 << ""
                                 << "Invalid URL: /x";
    QTest::newRow("client busy") << "busy" << int(HttpError::Kind::NotSent) << 0 << ""
                                 << "Client busy";
}

void TestHttpClient::errorKinds()
{
    QFETCH(QString, how);
    QFETCH(int, kind);
    QFETCH(int, code);
    QFETCH(QString, reason);
    QFETCH(QString, message);

    HttpServerFixture server;
    QString url = server.url("/x");
    // Made on the heap so the "delete" case can delete it. The final delete of a null QPointer
    // deletes nothing.
    QPointer<HttpClient> client = new HttpClient;
    client->setTimeout(60000);
    if (how == "404")
        server.enqueue(ScriptedReply::status(404, "Not Found"));
    else if (how == "302")
        server.enqueue(ScriptedReply::status(302, "Found").header("Location", "/y"));
    else if (how == "302 bare")
        server.enqueue(ScriptedReply::status(302, "").withStatusLine("HTTP/1.1 302").header("Location", "/y"));
    else if (how == "refused")
        url = QStringLiteral("http://127.0.0.1:%1/x").arg(deadPort());
    else if (how == "closed")
        for (int i = 0; i < 8; ++i)
            server.enqueue(ScriptedReply::closeAtOnce());
    else if (how == "not http")
        for (int i = 0; i < 8; ++i)
            server.enqueue(ScriptedReply::raw("hello there\r\n\r\n"));
    else if (how == "short")
        server.enqueue(ScriptedReply::ok("short").withContentLength(100));
    else if (how == "abort" || how == "delete" || how == "timeout")
        server.enqueue(ScriptedReply::hang());
    else if (how == "ftp")
        url = QStringLiteral("ftp://%1/x").arg(server.hostPort());
    else if (how == "invalid")
        url = QStringLiteral("/x");
    // Queued, as in abortWhileWaiting, so the abort runs from the loop that get() runs while it
    // waits.
    if (how == "abort")
        connect(&server, &HttpServerFixture::requestReceived, client, &HttpClient::abort, Qt::QueuedConnection);
    if (how == "delete")
        connect(&server, &HttpServerFixture::requestReceived, client, &QObject::deleteLater);
    if (how == "timeout")
        client->setTimeout(100);

    // Keeps the first HttpError thrown by request(), if any.
    std::optional<HttpError> error;
    auto request = [&] {
        try {
            client->get(url);
        } catch (const HttpError &e) {
            error = e;
        }
    };
    // The outer get() waits for the held chunk. From the transfer handler one nested request is
    // made while no error has yet been recorded, and it is refused as busy. releaseChunk then lets
    // the outer call return normally.
    if (how == "busy") {
        server.enqueue(ScriptedReply::ok(QByteArray()).chunk("one").chunk("two", -1));
        connect(client, &HttpClient::transfer, client, [&] {
            if (!error)
                request();
            server.releaseChunk();
        });
        client->get(url);
    } else {
        request();
    }

    QVERIFY(error.has_value());
    QCOMPARE(int(error->kind()), kind);
    QCOMPARE(error->statusCode(), code);
    QCOMPARE(error->reasonPhrase(), reason);
    // "*" accepts any non-empty message from the network layer that is not a "151" status message.
    if (message == "*")
        QVERIFY(!error->message().isEmpty() && !error->message().startsWith(QLatin1String("151")));
    else
        QCOMPARE(error->message(), message);
    delete client;
}

void TestHttpClient::statusMessageText()
{
    // The message is "151: " plus the code and, only when there is one, a blank and the reason.
    QCOMPARE(HttpError::statusMessage(302, QStringLiteral("Moved Temporarily")),
             QStringLiteral("151: 302 Moved Temporarily"));
    QCOMPARE(HttpError::statusMessage(500, QString()), QStringLiteral("151: 500"));
    const HttpError e = HttpError::fromStatus(404, QStringLiteral("Not Found"));
    QCOMPARE(int(e.kind()), int(HttpError::Kind::Status));
    QCOMPARE(e.message(), QStringLiteral("151: 404 Not Found"));
    // A message alone is a network failure.
    QCOMPARE(int(HttpError(QStringLiteral("Broken")).kind()), int(HttpError::Kind::Network));
}

// Creating a client changes nothing for the rest of the program: the
// application's use of the system's proxy settings stays as it was.
void TestHttpClient::clientLeavesProcessSettingsAlone()
{
    // The destructor restores the setting even when a check returns early.
    struct Restore
    {
        ~Restore() { QNetworkProxyFactory::setUseSystemConfiguration(false); }
    } restore;
    // Both starting values are tried. Building a client must leave the setting exactly as it was.
    for (bool before : {true, false}) {
        QNetworkProxyFactory::setUseSystemConfiguration(before);
        HttpClient client;
        QCOMPARE(QNetworkProxyFactory::usesSystemConfiguration(), before);
    }
}

// Finished replies go at once, also when the requests are made from a handler
// that runs inside the application's event loop (a button's click), where
// deferred deletes would wait until that handler returns.
void TestHttpClient::finishedRepliesDoNotPileUp_data()
{
    QTest::addColumn<QString>("outcome");
    for (const char *o : {"answered", "status 500", "aborted", "timed out", "refused"})
        QTest::newRow(o) << QString::fromLatin1(o);
}

void TestHttpClient::finishedRepliesDoNotPileUp()
{
    QFETCH(QString, outcome);
    // Fifty requests in a row, so finished replies that pile up would show.
    const int requests = 50;

    HttpServerFixture server;
    for (int i = 0; i < requests; ++i) {
        if (outcome == "status 500")
            server.enqueue(ScriptedReply::status(500, "Internal Server Error", "oops"));
        else if (outcome == "aborted" || outcome == "timed out")
            server.enqueue(ScriptedReply::hang());
        else
            server.enqueue(ScriptedReply::ok("body").withKeepAlive());
    }
    const QString url =
        outcome == "refused" ? QStringLiteral("http://127.0.0.1:%1/r").arg(deadPort()) : server.url("/r");
    HttpClient client;
    // Each request is aborted from its own start event.
    if (outcome == "aborted")
        connect(&client, &HttpClient::startTransfer, &client, &HttpClient::abort);
    // A 5 timeout lets every hanging request time out quickly. The other outcomes get a long one.
    client.setTimeout(outcome == "timed out" ? 5 : 60000);

    QStringList failures;
    QList<int> liveReplies;
    QEventLoop mainLoop;  // stands in for the application's loop
    // The zero-delay timer runs all requests from inside the running mainLoop, as a click handler
    // would.
    QTimer::singleShot(0, &client, [&] {
        for (int i = 0; i < requests; ++i) {
            failures << failureOf([&] { client.get(url); });
            // findChildren searches all descendants. At most one live reply after each request
            // means finished replies are deleted at once, not deferred until the handler returns.
            liveReplies << int(client.findChildren<QNetworkReply *>().size());
        }
        mainLoop.quit();
    });
    mainLoop.exec();

    QCOMPARE(liveReplies.size(), requests);
    for (int i = 0; i < requests; ++i)
        QVERIFY2(liveReplies.at(i) <= 1,
                 qPrintable(QStringLiteral("after request %1: %2 replies alive").arg(i + 1).arg(liveReplies.at(i))));
    QVERIFY(client.findChildren<QNetworkReply *>().size() <= 1);
    // Each request had its own outcome.
    const QString expected = outcome == "answered" ? QString()
        : outcome == "status 500"                  ? QStringLiteral("151: 500 Internal Server Error")
        : outcome == "aborted"                     ? QStringLiteral("Request aborted")
        : outcome == "timed out"                   ? QStringLiteral("Request timed out")
                                                   : QStringLiteral("Connection refused");
    // Every one of the 50 requests must have failed, or succeeded, in the same way as the first.
    QCOMPARE(failures, QStringList(QList<QString>(requests, expected)));
    QVERIFY(!client.isBusy());
}

// ---- proxy ------------------------------------------------------------------

void TestHttpClient::proxyThroughTinyproxy()
{
    if (!ProxyFixture::available())
        QSKIP("tinyproxy is not installed");
    ProxyFixture proxy;
    QVERIFY2(proxy.start(), qPrintable(proxy.errorString()));

    HttpServerFixture server;
    server.enqueue(ScriptedReply::ok("proxied get"));
    server.enqueue(ScriptedReply::ok("proxied post"));
    server.enqueue(ScriptedReply::status(302, "Found").header("Location", "/elsewhere"));
    HttpClient client;
    client.setUserAgent("Lumaro");
    // The getters give back the host and port just set.
    client.setProxy(proxy.host(), proxy.port());
    QCOMPARE(client.proxyHost(), proxy.host());
    QCOMPARE(client.proxyPort(), proxy.port());

    QCOMPARE(client.get(server.url("/via-proxy")), QByteArray("proxied get"));
    QCOMPARE(client.post(server.url("/post-via-proxy"), "a=1&b=%202"), QByteArray("proxied post"));
    // The reply line passes through the proxy unchanged.
    QCOMPARE(failureOf([&] { client.get(server.url("/redirect")); }), QStringLiteral("151: 302 Found"));

    // All three requests passed the proxy: each carries its "Via" header and the client's agent
    // unchanged.
    QCOMPARE(server.requestCount(), 3);
    const QList<RecordedRequest> reqs = server.requests();
    for (const RecordedRequest &req : reqs) {
        QVERIFY2(req.header("Via").contains("tinyproxy"), req.raw.constData());
        QCOMPARE(req.header("User-Agent"), QByteArray("Lumaro"));
    }
    QCOMPARE(reqs.at(0).path, QByteArray("/via-proxy"));
    QCOMPARE(reqs.at(1).body, QByteArray("a=1&b=%202"));
    QCOMPARE(reqs.at(1).header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    // The proxy's log holds the full URL, which shows that the request named the target to the
    // proxy.
    QVERIFY2(proxy.log().contains(server.url("/via-proxy")), qPrintable(proxy.log()));

    // Back to direct connections.
    client.setProxy(QString(), 0);
    QCOMPARE(client.get(server.url("/direct")), QByteArray("OK"));
    QCOMPARE(server.requestCount(), 4);
    // After clearing the proxy no request has a "Via" header and the proxy logs nothing more.
    QVERIFY(!server.requests().last().hasHeader("Via"));
    QVERIFY(!proxy.log().contains(server.url("/direct")));
}

void TestHttpClient::proxyIsUsedAndCleared()
{
    HttpServerFixture server;
    HttpClient client;
    // Nothing listens on the proxy port, so a request can only fail, and it must never fall back
    // to a direct connection.
    client.setProxy("127.0.0.1", deadPort());

    const QString failure = failureOf([&] { client.get(server.url("/x")); });
    QVERIFY2(!failure.isNull() && !failure.startsWith("151"), qPrintable(failure));
    // A proxied attempt must not reach the target server at all.
    QCOMPARE(server.connectionCount(), 0);

    // An empty host clears the proxy, and the next request goes directly.
    client.setProxy("", 0);
    QVERIFY(client.proxyHost().isEmpty());
    QCOMPARE(client.get(server.url("/x")), QByteArray("OK"));
    QCOMPARE(server.requestCount(), 1);
    QCOMPARE(server.requests().at(0).path, QByteArray("/x"));

    // A change made while a request runs leaves that request alone and
    // applies from the next one on.
    server.enqueue(ScriptedReply::ok(QByteArray()).chunk("a").chunk("b", -1));
    const quint16 dead = deadPort();
    // The proxy is changed to a dead port in the middle of a transfer. The running request still
    // completes directly, and the next one fails through the dead proxy.
    connect(&client, &HttpClient::transfer, &client, [&] {
        client.setProxy("127.0.0.1", dead);
        server.releaseChunk();
    });
    QCOMPARE(client.get(server.url("/running")), QByteArray("ab"));
    QCOMPARE(client.proxyPort(), dead);
    QVERIFY(!failureOf([&] { client.get(server.url("/after")); }).isNull());
    // The failed request never reached the server.
    QCOMPARE(server.requestCount(), 2);
}

void TestHttpClient::outsideProxySettingsIgnored_data()
{
    QTest::addColumn<QString>("source");
    for (const char *s : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY", "system configuration",
                          "application proxy", "proxy factory", "all at once"})
        QTest::newRow(s) << QString::fromLatin1(s);
}

void TestHttpClient::outsideProxySettingsIgnored()
{
    QFETCH(QString, source);

    HttpServerFixture server;
    // trapUrl is the value given to the proxy variables below.
    HttpServerFixture trap;  // plays the outside proxy and records what reaches it
    const QByteArray trapUrl = trap.url().toLatin1();
    EnvironmentGuard env;
    // Both spellings are unset so that no exclusion list could hide a proxy the client wrongly
    // took from the environment.
    env.unset("no_proxy");
    env.unset("NO_PROXY");

    struct Restore
    {
        // Puts back the application proxy, the factory and the system setting, whatever way the
        // test ends.
        ~Restore()
        {
            QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::DefaultProxy));
            QNetworkProxyFactory::setApplicationProxyFactory(nullptr);
            QNetworkProxyFactory::setUseSystemConfiguration(false);
        }
    } restore;

    class TrapFactory : public QNetworkProxyFactory
    {
    public:
        explicit TrapFactory(quint16 port) : m_port(port) {}
        // Answers every query with the trap, so any use of the factory would send the request
        // there.
        QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &) override
        {
            return {QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), m_port)};
        }

    private:
        quint16 m_port;
    };

    const bool all = source == "all at once";
    // "all at once" sets all four variables before the client exists, then adds the system setting
    // and the application proxy below.
    if (all) {
        for (const char *name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
            env.set(name, trapUrl);
    } else if (source.endsWith("_proxy", Qt::CaseInsensitive)) {
        // A single variable is set before the client exists.
        env.set(source.toLatin1().constData(), trapUrl);
    }

    HttpClient client;
    // Settings made after the client exists must not reach it either.
    if (source == "system configuration" || all) {
        env.set("http_proxy", trapUrl);
        QNetworkProxyFactory::setUseSystemConfiguration(true);
    }
    if (source == "application proxy" || all)
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", trap.port()));
    if (source == "proxy factory")
        QNetworkProxyFactory::setApplicationProxyFactory(new TrapFactory(trap.port()));

    // What the client's network manager goes by: an explicit "no proxy" and
    // no factory of its own, so that neither the application's proxy nor the
    // system's settings are ever asked.
    const auto managers = client.findChildren<QNetworkAccessManager *>();
    QCOMPARE(managers.size(), 1);
    QCOMPARE(managers.at(0)->proxy().type(), QNetworkProxy::NoProxy);
    QVERIFY(!managers.at(0)->proxyFactory());

    // And on the wire. Qt never proxies requests to "localhost" or a loopback
    // address, so where the hosts file gives 127.0.0.1 another name the target
    // is named by it (no name lookup leaves the machine); otherwise the
    // request goes to the address and checks that it still arrives directly.
    const QString alias = loopbackAlias();
    const QString host = alias.isEmpty() ? QStringLiteral("127.0.0.1") : alias;
    const QString url = QStringLiteral("http://%1:%2/direct").arg(host).arg(server.port());
    const QString failure = failureOf([&] { client.get(url); });
    // These are checked before the result, so a request that went to the trap fails on the trap's
    // counts first.
    QCOMPARE(trap.requestCount(), 0);
    QCOMPARE(trap.connectionCount(), 0);
    // The direct request must succeed and reach the real server with its path unchanged.
    QVERIFY2(failure.isNull(), qPrintable(failure));
    QCOMPARE(server.requestCount(), 1);
    QCOMPARE(server.requests().at(0).path, QByteArray("/direct"));
}

QTEST_MAIN(TestHttpClient)
#include "tst_httpclient.moc"
