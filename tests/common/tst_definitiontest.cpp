// The rules of the editor's live test: the site choice, the request at the
// editor's action URL and method, and how a failure is judged.
#include "definitiontest.h"
#include "testfiles.h"

#include <QTemporaryDir>
#include <QTest>

// Data-driven Qt tests of DefinitionTest's static rules. Each slot ending in _data adds the rows
// that the slot of the same name without _data then fetches and checks one by one.
class TestDefinitionTestRules : public QObject
{
    Q_OBJECT
private slots:
    void siteChosen_data();
    void siteChosen();
    void sendKind_data();
    void sendKind();
    void acceptedFailures_data();
    void acceptedFailures();
    void buildUsesEditorActionAndMethod();
    void buildOutcomes();
    void profileForChoice();
};

void TestDefinitionTestRules::siteChosen_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<bool>("chosen");
    // Only an empty choice or the exact placeholder text counts as no site chosen. The row with a
    // trailing blank expects true, so the placeholder is compared without trimming.
    QTest::newRow("empty") << "" << false;
    QTest::newRow("initial text") << "Select a site to test with" << false;
    QTest::newRow("initial text with blank") << "Select a site to test with " << true;
    QTest::newRow("profile") << "Mine" << true;
    QTest::newRow("full url") << "http://www.example.test/" << true;
}

void TestDefinitionTestRules::siteChosen()
{
    QFETCH(QString, choice);
    QFETCH(bool, chosen);
    QCOMPARE(DefinitionTest::siteChosen(choice), chosen);
}

void TestDefinitionTestRules::sendKind_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<int>("kind");
    // Only the exact upper-case words POST and GET give a send kind. Lower or mixed case, a
    // trailing blank, empty text or any other method gives Nothing. The enum is stored and
    // compared as int.
    QTest::newRow("POST") << "POST" << int(DefinitionTest::Send::Post);
    QTest::newRow("GET") << "GET" << int(DefinitionTest::Send::Get);
    QTest::newRow("post") << "post" << int(DefinitionTest::Send::Nothing);
    QTest::newRow("Get") << "Get" << int(DefinitionTest::Send::Nothing);
    QTest::newRow("POST blank") << "POST " << int(DefinitionTest::Send::Nothing);
    QTest::newRow("empty") << "" << int(DefinitionTest::Send::Nothing);
    QTest::newRow("PUT") << "PUT" << int(DefinitionTest::Send::Nothing);
}

void TestDefinitionTestRules::sendKind()
{
    QFETCH(QString, method);
    QFETCH(int, kind);
    QCOMPARE(int(DefinitionTest::sendKind(method)), kind);
}

void TestDefinitionTestRules::acceptedFailures_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("accepted");
    // A failure is accepted only for a 302 followed by one of these three reason phrases, in exact
    // case. A 301, a lower-case phrase, a bare 302 or an aborted request stays a failure.
    QTest::newRow("found") << "151: 302 Found" << true;
    QTest::newRow("moved temporarily") << "151: 302 Moved Temporarily" << true;
    QTest::newRow("document found") << "151: 302 Document Found" << true;
    QTest::newRow("lower case") << "151: 302 found" << false;
    QTest::newRow("301") << "151: 301 Moved Permanently" << false;
    QTest::newRow("no reason") << "151: 302" << false;
    QTest::newRow("aborted") << "Request aborted" << false;
}

void TestDefinitionTestRules::acceptedFailures()
{
    QFETCH(QString, message);
    QFETCH(bool, accepted);
    QCOMPARE(DefinitionTest::isAcceptedFailure(message), accepted);
}

void TestDefinitionTestRules::buildUsesEditorActionAndMethod()
{
    QTemporaryDir dir;
    const QString data = dir.path() + QStringLiteral("/data");
    // A built-in engine's name, and SITE values the test does not use.
    writeBytes(data + QStringLiteral("/HotBot.lmx"),
               crlf({QStringLiteral("[SITE]"), QStringLiteral("SITENAME=HotBot"), QStringLiteral("METHOD=GET"),
                     QStringLiteral("ACTION=http://file.test/"), QStringLiteral("[FIELDS]"), QStringLiteral("URL=u"),
                     QStringLiteral("TITLE=t"), QStringLiteral("[ExtraFields]"), QStringLiteral("extrafields=2"),
                     QStringLiteral("extra1=sid,12"), QStringLiteral("extra2=nocomma")}));
    // The URL to submit is forward joined with page. The title is left empty so that build fills
    // it in.
    SiteRecord site;
    site.forward = QStringLiteral("http://");
    site.page = QStringLiteral("a.test/?q=1&r=2");
    SubmissionRequest request;
    // The definition file says GET and has its own ACTION, yet the request must use the URL and
    // method passed in here.
    QCOMPARE(DefinitionTest::build(data, QStringLiteral("HotBot"), QStringLiteral("http://editor.test/cgi"),
                                   QStringLiteral("POST"), site, request),
             RequestBuilder::Outcome::Built);
    QCOMPARE(request.url, QStringLiteral("http://editor.test/cgi"));
    QCOMPARE(request.method, QStringLiteral("POST"));
    // Traced body: field u carries forward+page percent-encoded. ':' becomes %3A, '/' becomes %2F,
    // '?' becomes %3F, '=' becomes %3D and '&' becomes %26. The empty title becomes "None Entered"
    // with its blank as '+'. extra1 "sid,12" adds sid=12, extra2 without a comma adds nothing, and
    // every pair ends with '&'.
    QCOMPARE(request.body, QByteArray("u=http%3A%2F%2Fa.test%2F%3Fq%3D1%26r%3D2&t=None+Entered&sid=12&"));
    // build writes back into the site record: the default title, and the joined URL in keys[0].
    QCOMPARE(site.title, QStringLiteral("None Entered"));
    QCOMPARE(site.keys[0], QStringLiteral("http://a.test/?q=1&r=2"));
}

void TestDefinitionTestRules::buildOutcomes()
{
    QTemporaryDir dir;
    const QString data = dir.path() + QStringLiteral("/data");
    // E.lmx names only the URL field. With an empty site record, build reports EmptyUrl. The same
    // reused request then gives MissingDefinition for a name with no file.
    writeBytes(data + QStringLiteral("/E.lmx"), crlf({QStringLiteral("[FIELDS]"), QStringLiteral("URL=u")}));
    SiteRecord empty;
    SubmissionRequest request;
    QCOMPARE(DefinitionTest::build(data, QStringLiteral("E"), QStringLiteral("http://x.test/"), QStringLiteral("POST"),
                                   empty, request),
             RequestBuilder::Outcome::EmptyUrl);
    QCOMPARE(DefinitionTest::build(data, QStringLiteral("Missing"), QStringLiteral("http://x.test/"),
                                   QStringLiteral("POST"), empty, request),
             RequestBuilder::Outcome::MissingDefinition);
}

void TestDefinitionTestRules::profileForChoice()
{
    QTemporaryDir dir;
    const QString sites = dir.path() + QStringLiteral("/sites");
    // Before the reverse list exists, no profile is found. Afterwards, the section named by the
    // full URL yields its profile key. A profile name given as the choice maps to nothing.
    QCOMPARE(DefinitionTest::profileForChoice(sites, QStringLiteral("http://a.test/")), QString());
    writeBytes(sites + QStringLiteral("/lmxurlsrev.lmx"),
               crlf({QStringLiteral("[http://a.test/]"), QStringLiteral("profile=Alpha")}));
    QCOMPARE(DefinitionTest::profileForChoice(sites, QStringLiteral("http://a.test/")), QStringLiteral("Alpha"));
    QCOMPARE(DefinitionTest::profileForChoice(sites, QStringLiteral("Alpha")), QString());
}

QTEST_GUILESS_MAIN(TestDefinitionTestRules)
#include "tst_definitiontest.moc"
