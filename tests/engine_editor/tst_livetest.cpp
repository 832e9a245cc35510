// The live test of a definition against the loopback HTTP server fixture.
#include "editorfixture.h"

#include "answerviewer.h"
#include "categoriespage.h"
#include "httpclient.h"
#include "httpserverfixture.h"
#include "lamp.h"
#include "testsite.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QToolButton>

namespace {

QLineEdit *edit(Tmain *w, const QString &name)
{
    return control<QLineEdit>(w, name);
}
// Takes the object name as a Latin-1 C string and converts it to a QString for the lookup.
QToolButton *button(Tmain *w, const char *name)
{
    return control<QToolButton>(w, QString::fromLatin1(name));
}
QComboBox *siteChoice(Tmain *w)
{
    return control<QComboBox>(w, QStringLiteral("ComboBox1"));
}

// The prompt every run that passes the checks shows first, including runs that then send nothing.
const char kPrompt[] = "Make sure you have an internet connection established and then hit OK";

// A base folder with two saved sites: "Mine" (full data) and "Bare" (no URL).
void writeSites(const EditorBase &base)
{
    // crlf joins the lines with CR LF endings. The site list names only Mine and Bare.
    base.write(QStringLiteral("sites/lmxplist.lmx"), crlf({QStringLiteral("Mine"), QStringLiteral("Bare")}));
    // The Mine values include a space, an ampersand and a trailing space, so encoding shows up in
    // the body sent. Bare has only a title. Other is a profile that is not in the site list.
    base.write(
        QStringLiteral("sites/lmxprofiles.lmx"),
        crlf({QStringLiteral("[Mine]"), QStringLiteral("FORWARD=http://"), QStringLiteral("URL=www.example.test/a b"),
              QStringLiteral("TITLE=My Site & Co"), QStringLiteral("desc=Fine things "),
              QStringLiteral("CATEGORY=Business => Law"), QStringLiteral("KEY1=shoes"), QStringLiteral("NAME=Jo Doe"),
              QStringLiteral("email=jo@example.test"), QStringLiteral("[Bare]"), QStringLiteral("TITLE=No address"),
              QStringLiteral("[Other]"), QStringLiteral("FORWARD=http://"), QStringLiteral("URL=other.example.test"),
              QStringLiteral("TITLE=Other title")}));
    // Maps the full URL to the profile named Other. typedFullUrlTestsItsProfile reaches that
    // profile through this map by typing the URL.
    base.write(QStringLiteral("sites/lmxurlsrev.lmx"),
               crlf({QStringLiteral("[http://other.example.test]"), QStringLiteral("profile=Other")}));
}

// A saved definition "Probe" posting to the server: URL, title, name and
// category fields, the category value of "Business => Law", and one extra field.
void defineProbe(Tmain *w, const HttpServerFixture &server, const QString &method = QStringLiteral("POST"))
{
    edit(w, QStringLiteral("aeenginename"))->setText(QStringLiteral("Probe"));
    edit(w, QStringLiteral("aeaction"))->setText(server.url(QStringLiteral("/cgi-bin/add")));
    control<QComboBox>(w, QStringLiteral("aemethod"))->setCurrentText(method);
    edit(w, QStringLiteral("Edit1"))->setText(QStringLiteral("u"));
    edit(w, QStringLiteral("Edit2"))->setText(QStringLiteral("t"));
    edit(w, QStringLiteral("Edit6"))->setText(QStringLiteral("n"));
    edit(w, QStringLiteral("Edit4"))->setText(QStringLiteral("cat"));
    // Category edit 26 gets LAW. With Mine's category this becomes cat=LAW in kMineBody.
    edit(w, CategoriesPage::editName(26))->setText(QStringLiteral("LAW"));
    // The extra field is written as name,value, so "sid,12" is sent as sid=12.
    control<QListWidget>(w, QStringLiteral("extralist"))->addItem(QStringLiteral("sid,12"));
    // btn3 saves the definition. The messages shown by the save are then cleared, so each test
    // sees only the messages from its own run.
    button(w, "btn3")->click();
    forgetShown();
}

const QByteArray kMineBody = "u=http%3A%2F%2Fwww.example.test%2Fa+b&t=My+Site+%26+Co&n=Jo+Doe&cat=LAW&sid=12&";

}  // namespace

class TestLiveTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { prepareEditor(); }
    // Clears the recorded messages before each test function, so the comparisons start from an
    // empty list.
    void init() { forgetShown(); }

    void postsTheSite();
    void getSendsUrlAlone();
    void otherMethodSendsNothing();
    void failuresJudged_data();
    void failuresJudged();
    void cancelEndsHangingRequest();
    void closingWindowEndsRequest();
    void checksComeFirst_data();
    void checksComeFirst();
    void typedFullUrlTestsItsProfile();
    void siteWithoutUrlEndsQuietly();
    void testSavesQuietly();
    void builtinNameUsesOwnAction();
    void answerLoadsAndRunsNothing();
    void answerThatIsNoText();
    void secondTestShowsSecondAnswer();
};

void TestLiveTest::postsTheSite()
{
    HttpServerFixture server;
    server.enqueue(
        ScriptedReply::ok("<html><body><p>Thanks for adding</p></body></html>").header("Content-Type", "text/html"));
    EditorBase base;
    writeSites(base);
    auto w = base.open();
    defineProbe(w.get(), server);
    siteChoice(w.get())->setCurrentText(QStringLiteral("Mine"));

    bool lampLit = false;
    // This runs while the request is in flight, after the server has received it. Once the click
    // returns, the answer has already been handled. During the request the lamp is lit and btn1 is
    // disabled.
    QObject::connect(&server, &HttpServerFixture::requestReceived, w.get(), [&] {
        lampLit = control<Lamp>(w.get(), QStringLiteral("Led"))->isOn();
        QVERIFY(!button(w.get(), "btn1")->isEnabled());
    });
    button(w.get(), "btn1")->click();

    // Only the prompt is shown, under the caption "Lumaro Forgewright"; a successful answer adds
    // no message.
    QCOMPARE(Messages::shownTexts(), QStringList{QString::fromLatin1(kPrompt)});
    QCOMPARE(Messages::shown().at(0).caption, QStringLiteral("Lumaro Forgewright"));
    QCOMPARE(server.requestCount(), 1);
    const RecordedRequest r = server.requests().at(0);
    QCOMPARE(r.method, QByteArray("POST"));
    QCOMPARE(r.path, QByteArray("/cgi-bin/add"));
    QCOMPARE(r.body, kMineBody);
    QCOMPARE(r.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    QCOMPARE(r.header("User-Agent"), QByteArray("devSoft's ipwHTTP Component"));
    QVERIFY(lampLit);
    // After the answer, the lamp is off and btn1 is enabled again, ready for another run.
    QVERIFY(!control<Lamp>(w.get(), QStringLiteral("Led"))->isOn());
    QVERIFY(button(w.get(), "btn1")->isEnabled());
    QVERIFY(control<AnswerViewer>(w.get(), QStringLiteral("viewer"))
                ->toPlainText()
                .contains(QStringLiteral("Thanks for adding")));
    // The answer is shown both rendered in the viewer and as text in Memo1.
    QVERIFY(control<QPlainTextEdit>(w.get(), QStringLiteral("Memo1"))
                ->toPlainText()
                .contains(QStringLiteral("Thanks for adding")));
    // The defaults put in for empty data stay in the test form.
    QCOMPARE(control<QLineEdit>(w->testSite(), QStringLiteral("company"))->text(), QStringLiteral("None Entered"));
    // KEY1 from the profile reaches the key1 field of the test form unchanged.
    QCOMPARE(control<QLineEdit>(w->testSite(), QStringLiteral("key1"))->text(), QStringLiteral("shoes"));
}

void TestLiveTest::getSendsUrlAlone()
{
    HttpServerFixture server;
    EditorBase base;
    writeSites(base);
    auto w = base.open();
    defineProbe(w.get(), server, QStringLiteral("GET"));
    siteChoice(w.get())->setCurrentText(QStringLiteral("Mine"));
    button(w.get(), "btn1")->click();
    QCOMPARE(server.requestCount(), 1);
    const RecordedRequest r = server.requests().at(0);
    QCOMPARE(r.method, QByteArray("GET"));
    QCOMPARE(r.path, QByteArray("/cgi-bin/add"));
    // With GET, no form body is sent.
    QCOMPARE(r.body, QByteArray());
    QCOMPARE(Messages::shownTexts(), QStringList{QString::fromLatin1(kPrompt)});
}

void TestLiveTest::otherMethodSendsNothing()
{
    HttpServerFixture server;
    EditorBase base;
    writeSites(base);
    auto w = base.open();
    // The lowercase "post" is taken as neither POST nor GET. The prompt is still shown, but
    // nothing is sent.
    defineProbe(w.get(), server, QStringLiteral("post"));
    siteChoice(w.get())->setCurrentText(QStringLiteral("Mine"));
    button(w.get(), "btn1")->click();
    // Lets any stray connection reach the server before the count is read.
    QCoreApplication::processEvents();
    QCOMPARE(server.connectionCount(), 0);
    QCOMPARE(Messages::shownTexts(), QStringList{QString::fromLatin1(kPrompt)});
    QVERIFY(!control<Lamp>(w.get(), QStringLiteral("Led"))->isOn());
    QCOMPARE(control<AnswerViewer>(w.get(), QStringLiteral("viewer"))->toPlainText(), QString());
}

void TestLiveTest::failuresJudged_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("reason");
    QTest::addColumn<QStringList>("messages");
    const QString prompt = QString::fromLatin1(kPrompt);
    // A 302 whose reason is Found, Moved Temporarily or Document Found counts as success, so only
    // the prompt appears. Any other 302 reason, and the 404 and 500 rows, add an error message
    // built as "151: " followed by the code and reason.
    QTest::newRow("302 Found") << 302 << QByteArray("Found") << QStringList{prompt};
    QTest::newRow("302 Moved Temporarily") << 302 << QByteArray("Moved Temporarily") << QStringList{prompt};
    QTest::newRow("302 Document Found") << 302 << QByteArray("Document Found") << QStringList{prompt};
    QTest::newRow("302 other text") << 302 << QByteArray("Elsewhere")
                                    << QStringList{prompt,
                                                   QStringLiteral("The following error occurred: 151: 302 Elsewhere")};
    QTest::newRow("404") << 404 << QByteArray("Not Found")
                         << QStringList{prompt, QStringLiteral("The following error occurred: 151: 404 Not Found")};
    QTest::newRow("500") << 500 << QByteArray("Internal Server Error")
                         << QStringList{prompt,
                                        QStringLiteral("The following error occurred: 151: 500 Internal Server Error")};
}

void TestLiveTest::failuresJudged()
{
    QFETCH(int, code);
    QFETCH(QByteArray, reason);
    QFETCH(QStringList, messages);
    HttpServerFixture server;
    // Every reply carries a Location header, so the single request that is counted proves the
    // redirect is not followed.
    server.enqueue(ScriptedReply::status(code, reason, "<p>moved</p>").header("Location", "/elsewhere"));
    EditorBase base;
    writeSites(base);
    auto w = base.open();
    defineProbe(w.get(), server);
    siteChoice(w.get())->setCurrentText(QStringLiteral("Mine"));
    button(w.get(), "btn1")->click();
    QCOMPARE(Messages::shownTexts(), messages);
    QCOMPARE(server.requestCount(), 1);  // the redirect is not followed
    QVERIFY(!control<Lamp>(w.get(), QStringLiteral("Led"))->isOn());
}

void TestLiveTest::cancelEndsHangingRequest()
{
    HttpServerFixture server;
    // The server never answers, so the run stays busy until it is aborted.
    server.enqueue(ScriptedReply::hang());
    EditorBase base;
    writeSites(base);
    auto w = base.open();
    defineProbe(w.get(), server);
    siteChoice(w.get())->setCurrentText(QStringLiteral("Mine"));
    bool lampLit = false;
    QObject::connect(&server, &HttpServerFixture::requestReceived, w.get(), [&] {
        lampLit = control<Lamp>(w.get(), QStringLiteral("Led"))->isOn();
        // Presses ExplorerButton1 while the request hangs. The abort comes back as the "Request
        // aborted" error message.
        button(w.get(), "ExplorerButton1")->click();
    });
    button(w.get(), "btn1")->click();
    QVERIFY(lampLit);
    QCOMPARE(
        Messages::shownTexts(),
        (QStringList{QString::fromLatin1(kPrompt), QStringLiteral("The following error occurred: Request aborted")}));
    QVERIFY(!control<Lamp>(w.get(), QStringLiteral("Led"))->isOn());
    QVERIFY(!w->http()->isBusy());
    QVERIFY(button(w.get(), "btn1")->isEnabled());
    // With nothing running, "Cancel Test" does nothing visible.
    button(w.get(), "ExplorerButton1")->click();
    QCOMPARE(Messages::shown().size(), 2);
    // A test waits a minute at most.
    QCOMPARE(w->http()->timeout(), 60000);
}

void TestLiveTest::closingWindowEndsRequest()
{
    HttpServerFixture server;
    server.enqueue(ScriptedReply::hang());
    EditorBase base;
    writeSites(base);
    auto w = base.open();
    defineProbe(w.get(), server);
    siteChoice(w.get())->setCurrentText(QStringLiteral("Mine"));
    // Closes the window while the request is in flight. The close must end the request: the client
    // is no longer busy, and the abort message is shown last.
    QObject::connect(&server, &HttpServerFixture::requestReceived, w.get(), [&] { w->close(); });
    button(w.get(), "btn1")->click();
    QVERIFY(!w->isVisible());
    QVERIFY(!w->http()->isBusy());
    QCOMPARE(Messages::shownTexts().last(), QStringLiteral("The following error occurred: Request aborted"));
}

void TestLiveTest::checksComeFirst_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("message");
    // A choice equal to the placeholder text, or an empty choice, counts as no site. The third row
    // is neither saved nor given a site, yet it gets the site message, so the site check runs
    // before the save check. The last row has a site but was never saved.
    QTest::newRow("no site yet") << "Select a site to test with" << true
                                 << "You must first select a site to submit to this test engine.";
    QTest::newRow("empty site") << "" << true << "You must first select a site to submit to this test engine.";
    QTest::newRow("site check first") << "" << false << "You must first select a site to submit to this test engine.";
    QTest::newRow("never saved") << "Mine" << false << "Please save this engine before testing it.";
}

void TestLiveTest::checksComeFirst()
{
    QFETCH(QString, choice);
    QFETCH(bool, saved);
    QFETCH(QString, message);
    HttpServerFixture server;
    EditorBase base;
    writeSites(base);
    auto w = base.open();
    if (saved) {
        defineProbe(w.get(), server);
        // Leaves an unsaved edit after a save, so the snapshot comparison shows that a failed
        // check writes nothing.
        edit(w.get(), QStringLiteral("Edit2"))->setText(QStringLiteral("changed"));
    } else {
        edit(w.get(), QStringLiteral("aeenginename"))->setText(QStringLiteral("Fresh"));
    }
    siteChoice(w.get())->setCurrentText(choice);
    // The snapshot of the base folder taken before the click must equal the one taken after it.
    const auto before = snapshot(base.path());
    button(w.get(), "btn1")->click();
    QCOMPARE(Messages::shownTexts(), QStringList{message});
    QCOMPARE(snapshot(base.path()), before);
    QCOMPARE(server.connectionCount(), 0);
}

void TestLiveTest::typedFullUrlTestsItsProfile()
{
    HttpServerFixture server;
    EditorBase base;
    writeSites(base);
    auto w = base.open();
    defineProbe(w.get(), server);
    // Typed character by character: each text loads the profile it names (none).
    siteChoice(w.get())->setFocus();
    siteChoice(w.get())->lineEdit()->clear();
    QTest::keyClicks(siteChoice(w.get())->lineEdit(), QStringLiteral("http://other.example.test"));
    QCOMPARE(siteChoice(w.get())->currentText(), QStringLiteral("http://other.example.test"));
    button(w.get(), "btn1")->click();
    QCOMPARE(server.requestCount(), 1);
    // The typed URL is resolved through lmxurlsrev to the profile Other. Other has no name, so n
    // gets the default None Entered, and it has no category, so cat is empty. The extra field is
    // still added.
    QCOMPARE(server.requests().at(0).body,
             QByteArray("u=http%3A%2F%2Fother.example.test&t=Other+title&n=None+Entered&cat=&sid=12&"));
}

void TestLiveTest::siteWithoutUrlEndsQuietly()
{
    HttpServerFixture server;
    EditorBase base;
    writeSites(base);
    auto w = base.open();
    defineProbe(w.get(), server);
    // Bare has no URL. After the prompt the run ends with no error, no connection and the lamp
    // off.
    siteChoice(w.get())->setCurrentText(QStringLiteral("Bare"));
    button(w.get(), "btn1")->click();
    QCOMPARE(Messages::shownTexts(), QStringList{QString::fromLatin1(kPrompt)});
    QCOMPARE(server.connectionCount(), 0);
    QVERIFY(!control<Lamp>(w.get(), QStringLiteral("Led"))->isOn());
}

void TestLiveTest::testSavesQuietly()
{
    HttpServerFixture server;
    EditorBase base;
    writeSites(base);
    auto w = base.open();
    defineProbe(w.get(), server);
    edit(w.get(), QStringLiteral("Edit2"))->setText(QStringLiteral("title2"));
    siteChoice(w.get())->setCurrentText(QStringLiteral("Mine"));
    // The test saves the unsaved title edit itself, without the "Probe Saved" message; the only
    // message is the prompt.
    button(w.get(), "btn1")->click();
    QCOMPARE(Messages::shownTexts(), QStringList{QString::fromLatin1(kPrompt)});
    // The edit made before the test was saved and sent.
    QVERIFY(base.read(QStringLiteral("data/Probe.lmx")).contains("TITLE=title2\r\n"));
    // Edit2 holds the title field's name, so the new name title2 is sent with Mine's title, "My
    // Site & Co", encoded.
    QVERIFY(server.requests().at(0).body.contains("title2=My+Site"));
    // The next save by the user is announced again.
    button(w.get(), "btn3")->click();
    QCOMPARE(Messages::shownTexts().last(), QStringLiteral("Probe Saved"));
}

void TestLiveTest::builtinNameUsesOwnAction()
{
    HttpServerFixture server;
    EditorBase base;
    writeSites(base);
    auto w = base.open();
    defineProbe(w.get(), server);
    // Renamed to HotBot and saved, the definition still posts to the action typed in aeaction,
    // with the same body as Probe.
    edit(w.get(), QStringLiteral("aeenginename"))->setText(QStringLiteral("HotBot"));
    button(w.get(), "btn3")->click();
    siteChoice(w.get())->setCurrentText(QStringLiteral("Mine"));
    button(w.get(), "btn1")->click();
    QCOMPARE(server.requestCount(), 1);
    QCOMPARE(server.requests().at(0).path, QByteArray("/cgi-bin/add"));
    QCOMPARE(server.requests().at(0).body, kMineBody);
}

void TestLiveTest::answerLoadsAndRunsNothing()
{
    HttpServerFixture server;
    // The answer refers to a stylesheet, a picture, a link on the server and a local file URL, and
    // carries a script.
    const QByteArray page = "<html><head><link rel=stylesheet href=" + server.url("/style.css").toUtf8()
        + "></head><body><img src=" + server.url("/pic.png").toUtf8()
        + "><script>document.write('ran');</script><p>Accepted</p><a href=" + server.url("/next").toUtf8()
        + ">next</a><img src=file:///etc/hostname></body></html>";
    server.enqueue(ScriptedReply::ok(page).header("Content-Type", "text/html; charset=utf-8"));
    EditorBase base;
    writeSites(base);
    auto w = base.open();
    defineProbe(w.get(), server);
    siteChoice(w.get())->setCurrentText(QStringLiteral("Mine"));
    button(w.get(), "btn1")->click();
    auto *viewer = control<AnswerViewer>(w.get(), QStringLiteral("viewer"));
    viewer->grab();  // lays the page out, pictures included
    viewer->setSource(server.url(QStringLiteral("/next")));
    // Gives any request triggered by the layout or by setSource time to reach the server before
    // the counts are read.
    QTest::qWait(50);
    // Only the test's own request reached the server. The stylesheet, picture and link were not
    // fetched, and refusedResources shows they were asked for.
    QCOMPARE(server.requestCount(), 1);
    QCOMPARE(server.connectionCount(), 1);
    QVERIFY(viewer->refusedResources() > 0);  // asked for, and refused
    const QString shown = viewer->toPlainText();
    QVERIFY(shown.contains(QStringLiteral("Accepted")));
    // The script neither ran nor had its source shown as text.
    QVERIFY(!shown.contains(QStringLiteral("ran")));
    QVERIFY(!shown.contains(QStringLiteral("document.write")));
    // setSource did not navigate, so the viewer's source stays empty.
    QVERIFY(viewer->source().isEmpty());
}

void TestLiveTest::answerThatIsNoText()
{
    HttpServerFixture server;
    // 16 bytes containing zero bytes, sent with the image/png content type.
    QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    server.enqueue(ScriptedReply::ok(png).header("Content-Type", "image/png"));
    // A second answer with a zero byte inside it and no content type, used on the second run.
    server.enqueue(ScriptedReply::ok(QByteArray("<b>bold\0tail", 12)));
    EditorBase base;
    writeSites(base);
    auto w = base.open();
    defineProbe(w.get(), server);
    siteChoice(w.get())->setCurrentText(QStringLiteral("Mine"));
    button(w.get(), "btn1")->click();
    auto *viewer = control<AnswerViewer>(w.get(), QStringLiteral("viewer"));
    QVERIFY(viewer->toPlainText().contains(QStringLiteral("IHDR")));
    button(w.get(), "btn1")->click();
    // The second answer's tag shows up as literal text. Two messages in all means that neither
    // answer caused an error.
    QVERIFY(viewer->toPlainText().contains(QStringLiteral("<b>bold")));
    QCOMPARE(Messages::shownTexts().size(), 2);
}

void TestLiveTest::secondTestShowsSecondAnswer()
{
    HttpServerFixture server;
    server.enqueue(ScriptedReply::ok("<p>first answer</p>"));
    // The second answer arrives in two chunks, the second sent after a delay. It must be read in
    // full.
    server.enqueue(ScriptedReply::ok(QByteArray()).chunk("<p>second ").chunk("answer</p>", 20));
    EditorBase base;
    writeSites(base);
    auto w = base.open();
    defineProbe(w.get(), server);
    siteChoice(w.get())->setCurrentText(QStringLiteral("Mine"));
    button(w.get(), "btn1")->click();
    button(w.get(), "btn1")->click();
    const QString shown = control<AnswerViewer>(w.get(), QStringLiteral("viewer"))->toPlainText();
    // The viewer and Memo1 show only the second answer; the first is replaced, not kept.
    QVERIFY(shown.contains(QStringLiteral("second answer")));
    QVERIFY(!shown.contains(QStringLiteral("first")));
    QVERIFY(
        !control<QPlainTextEdit>(w.get(), QStringLiteral("Memo1"))->toPlainText().contains(QStringLiteral("first")));
}

QTEST_MAIN(TestLiveTest)
#include "tst_livetest.moc"
