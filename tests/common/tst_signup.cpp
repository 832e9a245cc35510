// The first-use sign-up: the form body, the proxy port, and the sending and
// its outcome against a server on loopback (and through tinyproxy).
#include "httpclient.h"
#include "httpserverfixture.h"
#include "proxyfixture.h"
#include "signup.h"

#include <QTcpServer>
#include <QTest>

using SignUp::Result;
using SignUp::Verdict;

// Registers the verdict enum with the meta-type system so outcome_data can hold it in a data
// column and QFETCH can read it back.
Q_DECLARE_METATYPE(Verdict::Kind)

namespace {

// Builds a sign-up form from plain values so each test row can state its five inputs inline.
SignUp::Form form(const QString &first, const QString &last, const QString &email, bool lumaro, bool other)
{
    SignUp::Form f;
    f.first = first;
    f.last = last;
    f.email = email;
    f.lumaroAnnouncements = lumaro;
    f.otherAnnouncements = other;
    return f;
}

// A port on loopback where nothing listens.
quint16 closedPort()
{
    QTcpServer server;
    // Port 0 lets the OS pick a free loopback port; closing the server right after leaves that
    // port with no listener, so a connection to it is refused instead of reaching some other
    // service.
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

}  // namespace

class TestSignUp : public QObject
{
    Q_OBJECT

private slots:
    void body_data();
    void body();
    void formUrl();
    void proxyPort_data();
    void proxyPort();
    void postCarriesTheForm();
    void outcome_data();
    void outcome();
    void otherErrorIsShown();
    void proxyUsed();
    void boundedWait();
    void abortedWaitIsSilent();
};

// Each row pairs the five form inputs with the exact body expected. The body is URL-encoded in a
// fixed field order (First, Last, E-Mail, then each ticked box), space becomes '+' and '@' becomes
// %40.
void TestSignUp::body_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("email");
    QTest::addColumn<bool>("lumaro");
    QTest::addColumn<bool>("other");
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("both boxes ticked")
        << "Ann"
        << "Smith"
        << "ann@example.org" << true << true
        << QByteArray("First=Ann&Last=Smith&E-Mail=ann%40example.org&Lumaro=Lumaro+Announcements"
                      "&QmHQ=Other+Quillmark+HQ+Announcements");
    QTest::newRow("Lumaro box only") << "Ann"
                                     << "Smith"
                                     << "a@b.c" << true << false
                                     << QByteArray("First=Ann&Last=Smith&E-Mail=a%40b.c&Lumaro=Lumaro+Announcements");
    QTest::newRow("other box only") << "Ann"
                                    << "Smith"
                                    << "a@b.c" << false << true
                                    << QByteArray(
                                           "First=Ann&Last=Smith&E-Mail=a%40b.c&QmHQ=Other+Quillmark+HQ+Announcements");
    QTest::newRow("no box") << "Ann"
                            << "Smith"
                            << "a@b.c" << false << false << QByteArray("First=Ann&Last=Smith&E-Mail=a%40b.c");
    // Empty text fields still appear as "name=" pairs, while unticked boxes leave their pair out
    // entirely.
    QTest::newRow("empty fields") << ""
                                  << ""
                                  << "" << false << false << QByteArray("First=&Last=&E-Mail=");
    // Characters with meaning in a form body are escaped, for example "Tom & Jerry" becomes
    // Tom+%26+Jerry and "A+B" becomes A%2BB, so a literal '+' is not later read as a space.
    QTest::newRow("ampersand and plus") << "Tom & Jerry"
                                        << "A+B"
                                        << "x+y@z.org" << false << false
                                        << QByteArray("First=Tom+%26+Jerry&Last=A%2BB&E-Mail=x%2By%40z.org");
    // A value that looks like further fields must stay inside its own field: '=' becomes %3D and
    // '&' becomes %26, so no extra Last pair appears.
    QTest::newRow("field names typed") << "a=b&Last=x"
                                       << ""
                                       << "" << false << false << QByteArray("First=a%3Db%26Last%3Dx&Last=&E-Mail=");
    // Non-ASCII text is encoded as UTF-8 bytes before percent-escaping: é is the two bytes C3 A9.
    QTest::newRow("accent") << QString::fromUtf8("Ren\u00e9e") << ""
                            << "" << false << false << QByteArray("First=Ren%C3%A9e&Last=&E-Mail=");
}

void TestSignUp::body()
{
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QString, email);
    QFETCH(bool, lumaro);
    QFETCH(bool, other);
    QFETCH(QByteArray, body);
    QCOMPARE(SignUp::body(form(first, last, email, lumaro, other)), body);
}

// With no override, formUrl falls back to its built-in address. An Endpoints entry named
// SignUpForm replaces it, which lets the other tests point the sender at a loopback server.
void TestSignUp::formUrl()
{
    QCOMPARE(SignUp::formUrl(Endpoints()), QStringLiteral("http://www.quillmarkhq.invalid/cgi-bin/qmannounce"));
    Endpoints e;
    e.set(QStringLiteral("SignUpForm"), QStringLiteral("http://127.0.0.1:5/qmannounce"));
    QCOMPARE(SignUp::formUrl(e), QStringLiteral("http://127.0.0.1:5/qmannounce"));
}

// Valid text is an integer from 1 to 65535, and a 0x prefix is also read as hexadecimal (0x1F90 is
// 8080). Empty text is no error and means 80.
void TestSignUp::proxyPort_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("error");
    QTest::newRow("empty") << "" << 80 << "";
    QTest::newRow("80") << "80" << 80 << "";
    QTest::newRow("8080") << "8080" << 8080 << "";
    QTest::newRow("1") << "1" << 1 << "";
    QTest::newRow("65535") << "65535" << 65535 << "";
    QTest::newRow("hexadecimal") << "0x1F90" << 8080 << "";
    // Every rejected input still yields 80 as the value, together with an error that quotes the
    // text as typed.
    QTest::newRow("letter in it") << "8o" << 80 << "'8o' is not a valid integer value";
    QTest::newRow("too big") << "70000" << 80 << "'70000' is not a valid integer value";
    QTest::newRow("65536") << "65536" << 80 << "'65536' is not a valid integer value";
    QTest::newRow("zero") << "0" << 80 << "'0' is not a valid integer value";
    QTest::newRow("negative") << "-80" << 80 << "'-80' is not a valid integer value";
    // A single space does not count as empty, so it fails like any other non-number.
    QTest::newRow("blank") << " " << 80 << "' ' is not a valid integer value";
}

void TestSignUp::proxyPort()
{
    QFETCH(QString, text);
    QFETCH(int, port);
    QFETCH(QString, error);
    const SignUp::Port p = SignUp::proxyPort(text);
    QCOMPARE(p.error, error);
    // ok() holds exactly when the error text is empty. The value is compared only then, since the
    // rows for rejected input expect the fallback rather than a parsed number.
    QCOMPARE(p.ok(), error.isEmpty());
    if (p.ok())
        QCOMPARE(int(p.value), port);
}

// A successful send makes exactly one request: a POST to the given path with a form content type
// and the encoded body.
void TestSignUp::postCarriesTheForm()
{
    HttpServerFixture server;
    HttpClient client;
    SignUp::Sender sender(&client);
    // The default timeout is 60000 until setTimeout changes it (boundedWait lowers it).
    QCOMPARE(sender.timeout(), 60000);
    // An empty proxy host means a direct connection, and the port argument of 80 goes unused.
    const Result r =
        sender.send(server.url("/cgi-bin/qmannounce"), form("A & B", "C+D", "", true, false), QString(), 80);
    QCOMPARE(r.kind, Result::Kind::Sent);
    QCOMPARE(server.requestCount(), 1);
    const RecordedRequest req = server.requests().at(0);
    QCOMPARE(req.method, QByteArray("POST"));
    QCOMPARE(req.path, QByteArray("/cgi-bin/qmannounce"));
    QCOMPARE(req.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    // The empty e-mail is sent as "E-Mail=" rather than dropped.
    QCOMPARE(req.body, QByteArray("First=A+%26+B&Last=C%2BD&E-Mail=&Lumaro=Lumaro+Announcements"));
}

// The server replies with the given status line plus a Location header. Code 0 stands for no
// server at all.
void TestSignUp::outcome_data()
{
    QTest::addColumn<int>("code");  // 0: nothing listens
    QTest::addColumn<QByteArray>("reason");
    QTest::addColumn<Verdict::Kind>("verdict");

    // A thank-you comes only from 200, 204, or a 302 whose reason phrase is exactly "Found",
    // "Moved Temporarily" or "Document Found".
    QTest::newRow("200 OK") << 200 << QByteArray("OK") << Verdict::Kind::ThankYou;
    QTest::newRow("204 No Content") << 204 << QByteArray("No Content") << Verdict::Kind::ThankYou;
    QTest::newRow("302 Found") << 302 << QByteArray("Found") << Verdict::Kind::ThankYou;
    QTest::newRow("302 Moved Temporarily") << 302 << QByteArray("Moved Temporarily") << Verdict::Kind::ThankYou;
    QTest::newRow("302 Document Found") << 302 << QByteArray("Document Found") << Verdict::Kind::ThankYou;
    // Any other reason phrase on a 302, a different case ("found"), another 3xx code or a 5xx
    // gives Silent.
    QTest::newRow("302 Redirect") << 302 << QByteArray("Redirect") << Verdict::Kind::Silent;
    QTest::newRow("302 found (letter case)") << 302 << QByteArray("found") << Verdict::Kind::Silent;
    QTest::newRow("301 Moved Permanently") << 301 << QByteArray("Moved Permanently") << Verdict::Kind::Silent;
    QTest::newRow("303 Found") << 303 << QByteArray("Found") << Verdict::Kind::Silent;
    QTest::newRow("500 Internal Server Error") << 500 << QByteArray("Internal Server Error") << Verdict::Kind::Silent;
    // A refused connection is also Silent rather than an Error verdict.
    QTest::newRow("refused connection") << 0 << QByteArray() << Verdict::Kind::Silent;
}

void TestSignUp::outcome()
{
    QFETCH(int, code);
    QFETCH(QByteArray, reason);
    QFETCH(Verdict::Kind, verdict);

    HttpServerFixture server;
    QString url = server.url("/qmannounce");
    // For code 0 the URL is pointed at a closed port, and the fixture gets no scripted reply.
    if (code == 0)
        url = QStringLiteral("http://127.0.0.1:%1/qmannounce").arg(closedPort());
    else
        server.enqueue(ScriptedReply::status(code, reason, code == 204 ? QByteArray() : QByteArray("answer"))
                           .header("Location", "/thanks.htm"));

    HttpClient client;
    SignUp::Sender sender(&client);
    // Both boxes are ticked, so the body carries every field.
    const Result r = sender.send(url, form("A", "B", "C", true, true), QString(), 80);
    const Verdict v = SignUp::judge(r);
    QCOMPARE(v.kind, verdict);
    if (verdict == Verdict::Kind::ThankYou)
        QCOMPARE(v.message, QStringLiteral("Thank you for using Lumaro"));
    else
        QVERIFY(v.message.isEmpty());
    // Exactly one request arrives even for 3xx replies, so the Location header is not followed.
    QCOMPARE(server.requestCount(), code == 0 ? 0 : 1);
    // The client must be idle after every outcome, including a refused connection, so it can be
    // used again.
    QVERIFY(!client.isBusy());
}

// Only an OtherFailure result becomes an Error verdict, and its message passes to the user
// unchanged.
void TestSignUp::otherErrorIsShown()
{
    Result r;
    r.kind = Result::Kind::OtherFailure;
    r.message = QStringLiteral("Out of memory");
    const Verdict v = SignUp::judge(r);
    QCOMPARE(v.kind, Verdict::Kind::Error);
    QCOMPARE(v.message, QStringLiteral("Out of memory"));
}

void TestSignUp::proxyUsed()
{
    // Needs the tinyproxy binary, and the test is skipped without it.
    if (!ProxyFixture::available())
        QSKIP("tinyproxy is not installed");
    ProxyFixture proxy;
    QVERIFY2(proxy.start(), qPrintable(proxy.errorString()));
    HttpServerFixture server;
    HttpClient client;
    SignUp::Sender sender(&client);
    const Result r =
        sender.send(server.url("/qmannounce"), form("A", "B", "C", false, false), proxy.host(), proxy.port());
    QCOMPARE(r.kind, Result::Kind::Sent);
    QCOMPARE(server.requestCount(), 1);
    // tinyproxy adds a Via header naming itself, which shows the request went through the proxy.
    QVERIFY(server.requests().at(0).header("Via").contains("tinyproxy"));
    QCOMPARE(server.requests().at(0).body, QByteArray("First=A&Last=B&E-Mail=C"));

    // An empty server: straight to the form handler again.
    const Result direct = sender.send(server.url("/qmannounce"), form("A", "B", "C", false, false), QString(), 80);
    QCOMPARE(direct.kind, Result::Kind::Sent);
    QCOMPARE(server.requestCount(), 2);
    QVERIFY(!server.requests().at(1).hasHeader("Via"));
}

// The server never answers, so only the sender's timeout, lowered to 200, can end the wait. It
// must return Interrupted and leave the client idle.
void TestSignUp::boundedWait()
{
    HttpServerFixture server;
    server.enqueue(ScriptedReply::hang());
    HttpClient client;
    SignUp::Sender sender(&client);
    sender.setTimeout(200);
    const Result r = sender.send(server.url("/qmannounce"), form("A", "B", "C", true, true), QString(), 80);
    QCOMPARE(r.kind, Result::Kind::Interrupted);
    QCOMPARE(SignUp::judge(r).kind, Verdict::Kind::Silent);
    QVERIFY(!client.isBusy());
}

void TestSignUp::abortedWaitIsSilent()
{
    // The redirect's head has arrived, its body has not when the wait is
    // aborted: an interrupted sending, not a success.
    HttpServerFixture server;
    // The head and the first four bytes are sent at once, while the second chunk is held back. The
    // declared length of 8 means the body cannot be complete until it is released.
    server.enqueue(ScriptedReply::status(302, "Found").chunk("part", 0).chunk("rest", -1).withContentLength(8));
    HttpClient client;
    SignUp::Sender sender(&client);
    // Aborting on the header signal ends the send after the 302 head has arrived but before the
    // body has.
    connect(&client, &HttpClient::header, &sender, &SignUp::Sender::abort);
    const Result r = sender.send(server.url("/qmannounce"), form("A", "B", "C", true, true), QString(), 80);
    QCOMPARE(r.kind, Result::Kind::Interrupted);
    QCOMPARE(SignUp::judge(r).kind, Verdict::Kind::Silent);
    // Lets the held chunk go, so the fixture is not left waiting on it.
    server.releaseChunk();
}

QTEST_GUILESS_MAIN(TestSignUp)
#include "tst_signup.moc"
