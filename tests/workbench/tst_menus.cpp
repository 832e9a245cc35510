// The File and Help menus, the about box, and the first-use sign-up that
// start-up shows: Exit saves once and ends the program (also with the
// response window open and during a run), the web pages open in the browser,
// and the sign-up is shown modally on the first start only.
#include "workbenchfixture.h"

#include "aboutlm.h"
#include "debugform.h"
#include "help.h"
#include "httpclient.h"
#include "maillistform.h"
#include "optionstab.h"
#include "runpanel.h"
#include "sitedatatab.h"
#include "splash.h"
#include "ui_maillistform.h"
#include "urlopener.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// The message the sign-up is expected to show after the server answers; signUpSentFromStartUp
// compares Messages::shownTexts() with exactly this one text.
const char *const kThanks = "Thank you for using Lumaro";

// Every top-level window that is still on screen.
QStringList visibleWindows()
{
    // Each entry is "ClassName objectName" for a top-level widget that is still visible, so an
    // empty list means nothing is left on screen and the program can end.
    QStringList names;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible())
            names << QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName();
    }
    return names;
}

// The endpoints line that points the sign-up at `server`.
QByteArray signUpAt(const HttpServerFixture &server)
{
    // Builds an endpoints line ending in CR LF that points the sign-up form at the fixture
    // server's /cgi-bin/qmannounce, for BaseLayout::withEngineEndpoints.
    return "SignUpForm=" + server.url(QStringLiteral("/cgi-bin/qmannounce")).toUtf8() + "\r\n";
}

// Shutdown saves once: after the window has closed, a file it writes is
// changed from outside and nothing writes it again.
void checkNoSecondSave(const BaseFolder &base)
{
    // Overwrites a file that the shutdown save wrote, then lets queued events run; if any later
    // save ran, the file would hold the saved memo again and the comparison would fail.
    base.write(QStringLiteral("sites/custmsg.lmx"), "changed afterwards\r\n");
    QCoreApplication::processEvents();
    QCOMPARE(base.read(QStringLiteral("sites/custmsg.lmx")), QByteArray("changed afterwards\r\n"));
}

}  // namespace

class TestMenus : public QObject
{
    Q_OBJECT

private slots:
    // Recording is switched on for the whole run, so the tests can read what was asked of
    // UrlOpener and Help through opened() and shownContexts().
    void initTestCase()
    {
        prepareApplication();
        UrlOpener::setRecording(true);
        Help::setRecording(true);
    }
    // Everything recorded is cleared before each case, so each comparison sees only that case's
    // messages, URLs, help calls and sign-up showings. Tmaillist recording is switched back on
    // because the sign-up cases switch it off.
    void init()
    {
        Messages::clear();
        UrlOpener::clear();
        Help::clear();
        Tmaillist::clearRecorded();
        Tmaillist::setRecording(true);
    }

    void exitSavesOnceAndEnds();
    void exitWithResponseWindowOpen();
    void exitDuringRun();
    void helpMenu();
    void aboutBox();

    void signUpShownAtFirstStart();
    void signUpSentFromStartUp();
    void signUpClosedWhileWaiting();
    void signUpShownOnceOnly();
};

void TestMenus::exitSavesOnceAndEnds()
{
    // The signedUp layout keeps the first-use sign-up from appearing during start-up.
    BaseFolder base(BaseLayout::signedUp());
    {
        MainWindow w(base);
        QVERIFY(w.showActive());
        control<QLineEdit>(w.get(), "embername")->setText(QStringLiteral("By Exit"));
        control<QPlainTextEdit>(w.get(), "custmemo")->setPlainText(QStringLiteral("memo"));
        // The checks right after trigger() expect Exit to save and close synchronously, with no
        // event loop in between.
        control<QAction>(w.get(), "Exit1")->trigger();
        QVERIFY(!w->isVisible());
        QCOMPARE(visibleWindows(), QStringList());
        QVERIFY(Messages::shownTexts().isEmpty());  // no question
        QCOMPARE(base.storedSettings().value(QStringLiteral("EmberName")), QStringLiteral("By Exit"));
        QCOMPARE(base.read(QStringLiteral("sites/custmsg.lmx")), QByteArray("memo\r\n"));
        checkNoSecondSave(base);
    }
    // Checked again after the MainWindow has been destroyed, so that destruction itself does not
    // save a second time.
    checkNoSecondSave(base);
}

void TestMenus::exitWithResponseWindowOpen()
{
    BaseFolder base(BaseLayout::signedUp());
    MainWindow w(base);
    QVERIFY(w.showActive());
    // This opens the HTTP response window, a separate top-level window; the case checks that it
    // does not stay on screen after Exit.
    w->optionsTab()->startDebugCapture(w.get());
    QVERIFY(w->optionsTab()->debugWindow());
    QVERIFY(w->optionsTab()->debugWindow()->isVisible());
    control<QLineEdit>(w.get(), "embername")->setText(QStringLiteral("With Response Window"));

    control<QAction>(w.get(), "Exit1")->trigger();
    QVERIFY(!w->isVisible());
    // Nothing is left on screen, so the program ends.
    QCOMPARE(visibleWindows(), QStringList());
    QCOMPARE(base.storedSettings().value(QStringLiteral("EmberName")), QStringLiteral("With Response Window"));
    checkNoSecondSave(base);
}

void TestMenus::exitDuringRun()
{
    BaseFolder base(BaseLayout::signedUp());
    // HangingEngine keeps the run going, so the lambda passed to submit() runs while the run is
    // still in progress.
    HangingEngine engine(base);
    MainWindow w(base);
    QVERIFY(w.showActive());
    engine.choose(w);
    // A site in the list and a site record give the run something to submit.
    control<QListWidget>(w.get(), "ListBox4")->addItem(QStringLiteral("http://site.example/"));
    SiteRecord site;  // the run submits the site controls
    site.forward = QStringLiteral("http://");
    site.page = QStringLiteral("site.example/");
    w->siteData()->setSiteRecord(site);
    control<QLineEdit>(w.get(), "embername")->setText(QStringLiteral("During Run"));
    bool visibleWhileRunning = false;
    // Exit is triggered mid-run, so the window must stay visible and sites/last.lmx must not yet
    // exist; the save happens only after the run ends.
    engine.submit(w, [&] {
        control<QAction>(w.get(), "Exit1")->trigger();
        // Nothing is saved before the run has ended.
        visibleWhileRunning = w->isVisible();
        QVERIFY(!base.exists(QStringLiteral("sites/last.lmx")));
    });
    QVERIFY(engine.reached);
    QVERIFY(engine.running);
    QVERIFY(visibleWhileRunning);
    QVERIFY(!w->runPanel()->isRunning());
    // QTRY_VERIFY polls the event loop because the window closes once the run ends, and that can
    // happen after submit() returns.
    QTRY_VERIFY(!w->isVisible());  // closed once the run has ended
    QCOMPARE(visibleWindows(), QStringList());
    QCOMPARE(base.storedSettings().value(QStringLiteral("EmberName")), QStringLiteral("During Run"));
    QVERIFY(base.exists(QStringLiteral("sites/last.lmx")));
    checkNoSecondSave(base);
}

void TestMenus::helpMenu()
{
    BaseFolder base(BaseLayout::signedUp());
    MainWindow w(base);
    control<QAction>(w.get(), "Help2")->trigger();
    QCOMPARE(Help::shownContexts(), QList<int>{0});
    control<QAction>(w.get(), "LumaroHomePage1")->trigger();
    control<QAction>(w.get(), "QuillmarkHQHomePage1")->trigger();
    // The order of the URLs follows the order of the triggers: the product home page, then the
    // maker's home page.
    QCOMPARE(UrlOpener::opened(),
             (QStringList{QStringLiteral("http://%1/lumaro/home.htm").arg(kMaker),
                          QStringLiteral("http://%1/home.htm").arg(kMaker)}));
    QVERIFY(Messages::shownTexts().isEmpty());
}

void TestMenus::aboutBox()
{
    BaseFolder base(BaseLayout::signedUp());
    MainWindow w(base);
    QVERIFY(w.showActive());
    bool stayedOpen = false;
    // The driver acts on the modal about box from inside its exec(). Clicking BitBtn2 opens the
    // maker's page but leaves the box open, and Esc then closes it.
    ModalDriver<TAbout> driver([&](TAbout *about) {
        control<QPushButton>(about, "BitBtn2")->click();
        stayedOpen = about->isVisible();
        QTest::keyClick(about, Qt::Key_Escape);
    });
    control<QAction>(w.get(), "AboutLumaro1")->trigger();
    QVERIFY(driver.seen());
    QCOMPARE(driver.title(), QStringLiteral("About Lumaro"));
    QVERIFY(!driver.leftOpen());  // Esc closed it
    QVERIFY(stayedOpen);
    QCOMPARE(UrlOpener::opened(), QStringList{QStringLiteral("http://%1/home.htm").arg(kMaker)});
    QVERIFY(w->isVisible());
}

void TestMenus::signUpShownAtFirstStart()
{
    BaseFolder base(BaseLayout::firstUse().withEngineEndpoints("SignUpForm=http://127.0.0.1:9/cgi-bin/qmannounce\r\n"));
    base.writeCurrentVersion();
    MainWindow w(base);
    // With recording on, the showing is recorded instead of run modally, and the recorded value is
    // the sign-up URL taken from the endpoints line.
    QCOMPARE(Tmaillist::recordedShowings(), QStringList{"http://127.0.0.1:9/cgi-bin/qmannounce"});
    QVERIFY(w->startupComplete());
}

void TestMenus::signUpSentFromStartUp()
{
    HttpServerFixture server;
    // The server answers the sign-up post with a 302 redirect; the case expects the thank-you
    // message after that answer.
    server.enqueue(ScriptedReply::status(302, "Found").header("Location", "/thanks.htm"));
    BaseFolder base(BaseLayout::firstUse().withEngineEndpoints(signUpAt(server)));
    base.writeCurrentVersion();
    // With recording off, the dialog is really shown modally, so the ModalDriver can fill it in.
    // Recording is switched back on once start-up has finished.
    Tmaillist::setRecording(false);

    // Shown while the splash is on screen, and above it.
    Tsplashfrm splash;
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    bool parentIsMain = false;
    bool active = false;
    ModalDriver<Tmaillist> driver([&](Tmaillist *d) {
        parentIsMain = qobject_cast<TForm1 *>(d->parentWidget()) != nullptr;
        active = QTest::qWaitForWindowActive(d);
        d->form()->Edit1->setText(QStringLiteral("Ann"));
        d->form()->Edit2->setText(QStringLiteral("Lee & Co"));
        d->form()->Edit3->setText(QStringLiteral("ann@x.org"));
        d->form()->CheckBox2->setChecked(false);
        QTest::mouseClick(d->form()->Button1, Qt::LeftButton);
    });
    MainWindow w(base);
    Tmaillist::setRecording(true);

    QVERIFY(driver.seen());
    QVERIFY(!driver.leftOpen());  // closed after the thank-you
    QCOMPARE(driver.title(), QStringLiteral("First Time Use"));
    QVERIFY(parentIsMain);
    QVERIFY(active);
    QCOMPARE(Messages::shownTexts(), QStringList{kThanks});
    QCOMPARE(server.requestCount(), 1);
    QCOMPARE(server.requests().at(0).body,
             QByteArray("First=Ann&Last=Lee+%26+Co&E-Mail=ann%40x.org&Lumaro=Lumaro+Announcements"));
    QVERIFY(w->startupComplete());
}

void TestMenus::signUpClosedWhileWaiting()
{
    HttpServerFixture server;
    // The server never answers, so the dialog's client is still busy when the request arrives; the
    // dialog is closed at that moment.
    server.enqueue(ScriptedReply::hang());
    BaseFolder base(BaseLayout::firstUse().withEngineEndpoints(signUpAt(server)));
    base.writeCurrentVersion();
    // A custom engine file is written so that seeing it in ListBox1 proves start-up went on to
    // load engines after the dialog closed.
    base.write(QStringLiteral("data/custeng.lmx"), "My Custom Engine\r\n");
    Tmaillist::setRecording(false);

    bool waited = false;
    ModalDriver<Tmaillist> driver([&](Tmaillist *d) {
        // The dialog is the connection's context, so the handler is disconnected once the dialog
        // is destroyed.
        QObject::connect(&server, &HttpServerFixture::requestReceived, d, [&, d] {
            waited = d->HTTP3->isBusy();
            d->close();
        });
        QTest::mouseClick(d->form()->Button1, Qt::LeftButton);
    });
    MainWindow w(base);
    Tmaillist::setRecording(true);

    QVERIFY(driver.seen());
    QVERIFY(!driver.leftOpen());
    QVERIFY(waited);
    QVERIFY(Messages::shownTexts().isEmpty());
    // Start-up went on after the window had closed.
    QVERIFY(w->startupComplete());
    QVERIFY(listItems(control<QListView>(w.get(), "ListBox1")).contains(QStringLiteral("My Custom Engine")));
}

void TestMenus::signUpShownOnceOnly()
{
    BaseFolder base(BaseLayout::firstUse());
    base.writeCurrentVersion();
    {
        MainWindow first(base);
        QCOMPARE(Tmaillist::recordedShowings().size(), 1);
        // exit() saves the settings, and FirstTime is then expected to be "0", which stops the
        // sign-up at the next start.
        first.exit();
    }
    QCOMPARE(base.storedSettings().value(QStringLiteral("FirstTime")), QStringLiteral("0"));
    // The recorded showings are cleared so only the second start-up's showings are counted.
    Tmaillist::clearRecorded();
    MainWindow second(base);
    QVERIFY(Tmaillist::recordedShowings().isEmpty());
    QVERIFY(second->startupComplete());
}

QTEST_MAIN(TestMenus)
#include "tst_menus.moc"
