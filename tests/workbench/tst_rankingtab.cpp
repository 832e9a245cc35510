// The Ranking tab in the main window: the check through the ranking client
// and what the rows show, one check at a time, the Options tab's time-out,
// the site list refilled on every drop-down, "Search Information", the hidden
// "&Debug", help, the reports, and closing the window during a check.
#include "filechooser.h"
#include "help.h"
#include "lamp.h"
#include "ledcounter.h"
#include "rankcheck.h"
#include "rankinf.h"
#include "rankingtab.h"
#include "ui_submitUnit.h"
#include "workbenchfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QtTest>

namespace {

// The installation with every ranking host pointed at the server.
class RankBase : public BaseFolder
{
public:
    // Writes one CRLF line per ranking key, each set to the fixture's host:port, so that every
    // engine request reaches the local test server.
    explicit RankBase(const HttpServerFixture &server) : BaseFolder(BaseLayout::installed())
    {
        QByteArray lines;
        for (const char *key : {"RankInfoSeek", "RankYahoo", "RankAltaVista", "RankAOLNetFind", "RankLycosPro",
                                "RankExcite", "RankHotBot", "RankWebCrawler"})
            lines += QByteArray(key) + "=" + server.hostPort().toLatin1() + "\r\n";
        writeEndpoints(lines);
    }
};

// These are the object names of the eight engine boxes. The same list also supplies help-topic
// rows.
const char *const kBoxes[] = {"iscb", "yhcb", "avcb", "aolcb", "lycb", "excb", "hbcb", "wccb"};

// Only the named engine boxes ticked.
void tickOnly(const MainWindow &w, const QStringList &names)
{
    // Every box is set, not only the named ones, so ticks left from the window's start-up cannot
    // leak into a test.
    for (const char *name : kBoxes)
        control<QCheckBox>(w.get(), QLatin1String(name))->setChecked(names.contains(QLatin1String(name)));
}

void showRankingTab(MainWindow &w)
{
    // The Ranking page is made current so its widgets are visible, which the focus, key and popup
    // tests need.
    control<QTabWidget>(w.get(), "PageControl1")->setCurrentWidget(w->ranking());
}

}  // namespace

class TestRankingTab : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void checkShowsResult();
    void oneCheckAtATime();
    void infoSeekFailuresShowErrorBoxes();
    void timeoutFromOptions_data();
    void timeoutFromOptions();
    void siteListRefilledOnDropDown();
    void siteListKeptWithoutUrlFile();
    void searchInformation();
    void debugRevealsResponse();
    void helpTopic_data();
    void helpTopic();
    void textReportFromTheTab();
    void closingDuringCheck();
};

void TestRankingTab::initTestCase()
{
    prepareApplication();
    Help::install(QStringLiteral("lumaro"));
}

// Recording is switched on per test, so chooser and help calls are logged rather than shown.
void TestRankingTab::init()
{
    Messages::clear();
    FileChooser::setRecording(true);
    FileChooser::clear();
    Help::setRecording(true);
    Help::clear();
}

void TestRankingTab::cleanup()
{
    Messages::clear();
    FileChooser::clear();
    Help::clear();
}

// Only InfoSeek is ticked, so exactly one request goes out. The space in the key phrase becomes
// '+' in the query and in the edit itself.
void TestRankingTab::checkShowsResult()
{
    HttpServerFixture server;
    RankBase base(server);
    MainWindow w(base);
    tickOnly(w, {"iscb"});
    w.ui()->sitetorankedit->setEditText(QStringLiteral("www.mysite.com"));
    w.ui()->keyphraseedit->setText(QStringLiteral("red blue"));
    w.ui()->depthedit->setEditText(QStringLiteral("50"));
    server.enqueue(ScriptedReply::ok("1. 90%</b> http://a.com/ 2. 80%</b> http://www.mysite.com/ "));
    w.ui()->rankbtn->click();
    QCOMPARE(server.requestCount(), 1);
    QCOMPARE(server.requests().at(0).path, QByteArray("/Titles?qt=red+blue&lk=ip-noframes&st=1&rf=0&nh=25"));
    QCOMPARE(server.requests().at(0).header("User-Agent"), QByteArray("Lumaro"));
    QCOMPARE(w.ui()->keyphraseedit->text(), QStringLiteral("red+blue"));
    QCOMPARE(w.ui()->iscb->text(), QStringLiteral("Checked InfoSeek"));
    QCOMPARE(w.ui()->isdigit->value(), 2);
    QVERIFY(!w.ui()->isled->isOn());
    QVERIFY(w.ui()->rankmemo->toPlainText().contains(QStringLiteral("http://www.mysite.com/")));
    // The rows not asked keep their captions.
    QCOMPARE(w.ui()->yhcb->text(), QStringLiteral("Check Yahoo"));
    QCOMPARE(w.ui()->yhdigit->value(), 0);
    QVERIFY(Messages::shown().isEmpty());
}

// While the request is in flight, the handler records whether the button is disabled and calls
// rankbtnClick again. Only one request arrives and the button is enabled afterwards, so a second
// click during a check starts nothing.
void TestRankingTab::oneCheckAtATime()
{
    HttpServerFixture server;
    RankBase base(server);
    MainWindow w(base);
    tickOnly(w, {"wccb"});
    bool disabled = false;
    QObject::connect(&server, &HttpServerFixture::requestReceived, [&](int) {
        disabled = !w.ui()->rankbtn->isEnabled();
        w->ranking()->rankbtnClick();
    });
    w.ui()->depthedit->setEditText(QStringLiteral("50"));
    w.ui()->rankbtn->click();
    QVERIFY(disabled);
    QCOMPARE(server.requestCount(), 1);
    QVERIFY(w.ui()->rankbtn->isEnabled());
}

// Three queued 500 replies give three identical error boxes, one per failed reply. The row then
// reads "Unable to rank - Try Later" with digit 0.
void TestRankingTab::infoSeekFailuresShowErrorBoxes()
{
    HttpServerFixture server;
    RankBase base(server);
    MainWindow w(base);
    tickOnly(w, {"iscb"});
    w.ui()->depthedit->setEditText(QStringLiteral("25"));
    for (int i = 0; i < 3; ++i)
        server.enqueue(ScriptedReply::status(500, "Internal Server Error"));
    w.ui()->rankbtn->click();
    QCOMPARE(Messages::shownTexts(), QStringList(3, QStringLiteral("Error   : 151: 500 Internal Server Error")));
    QCOMPARE(w.ui()->iscb->text(), QStringLiteral("Unable to rank - Try Later"));
    QCOMPARE(w.ui()->isdigit->value(), 0);
}

// The typed value is seconds and comes back as milliseconds: "7" gives 7000. Text that is not a
// number, or 0, falls back to 60 seconds.
void TestRankingTab::timeoutFromOptions_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("ms");
    QTest::newRow("7 seconds") << "7" << 7000;
    QTest::newRow("not a number: 60 seconds") << "soon" << 60000;
    QTest::newRow("0: 60 seconds") << "0" << 60000;
}

void TestRankingTab::timeoutFromOptions()
{
    QFETCH(QString, typed);
    QFETCH(int, ms);
    HttpServerFixture server;
    RankBase base(server);
    MainWindow w(base);
    // No box is ticked, so no request is sent, yet clicking still applies the time-out to the
    // check.
    tickOnly(w, {});
    w.ui()->timeoutcb->setEditText(typed);
    w.ui()->rankbtn->click();
    QCOMPARE(w->ranking()->rankCheck()->timeout(), ms);
    QCOMPARE(server.requestCount(), 0);
}

// F4 opens the drop-down. Each drop-down reloads the list from sites/lmxurls.lmx, replacing the
// items but keeping the typed text.
void TestRankingTab::siteListRefilledOnDropDown()
{
    HttpServerFixture server;
    RankBase base(server);
    MainWindow w(base);
    QVERIFY(w.showActive());
    showRankingTab(w);
    base.write(QStringLiteral("sites/lmxurls.lmx"), crlf({"http://one.example/", "https://two.example/"}));
    QComboBox *combo = w.ui()->sitetorankedit;
    combo->setEditText(QStringLiteral("typed.example"));
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_F4);
    combo->hidePopup();
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->itemText(0), QStringLiteral("http://one.example/"));
    QCOMPARE(combo->itemText(1), QStringLiteral("https://two.example/"));
    QCOMPARE(combo->currentText(), QStringLiteral("typed.example"));

    // Each drop-down reads the file again.
    base.write(QStringLiteral("sites/lmxurls.lmx"), crlf({"http://three.example/"}));
    // Alt+Down is the second way to open the list. The file now has one line, so the list shrinks
    // to one item.
    QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
    combo->hidePopup();
    QCOMPARE(combo->count(), 1);
    QCOMPARE(combo->currentText(), QStringLiteral("typed.example"));
}

// Without the URL file the items already in the list stay, and no message appears.
void TestRankingTab::siteListKeptWithoutUrlFile()
{
    HttpServerFixture server;
    RankBase base(server);
    MainWindow w(base);
    QVERIFY(w.showActive());
    showRankingTab(w);
    QComboBox *combo = w.ui()->sitetorankedit;
    combo->addItems({QStringLiteral("kept.example")});
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_F4);
    combo->hidePopup();
    QCOMPARE(combo->count(), 1);
    QCOMPARE(combo->itemText(0), QStringLiteral("kept.example"));
    QVERIFY(Messages::shown().isEmpty());
}

void TestRankingTab::searchInformation()
{
    HttpServerFixture server;
    RankBase base(server);
    MainWindow w(base);
    // The driver catches the Trankinf dialog without acting on it, so the test can check that the
    // dialog opened and what its title was.
    ModalDriver<Trankinf> driver([](Trankinf *) {});
    w.ui()->TransparentButton5->click();
    QVERIFY(driver.seen());
    QCOMPARE(driver.title(), QStringLiteral("Ranking Information"));
}

// The memo and Edit1 start hidden; the first Alt+D shows both. A second Alt+D leaves them shown,
// and waiting for the button to pop back up makes sure that press has finished before the check.
void TestRankingTab::debugRevealsResponse()
{
    HttpServerFixture server;
    RankBase base(server);
    MainWindow w(base);
    QVERIFY(w.showActive());
    showRankingTab(w);
    QVERIFY(!w.ui()->rankmemo->isVisible());
    QVERIFY(!w.ui()->Edit1->isVisible());
    // The accelerator presses the button as a click does, after a moment.
    QTest::keyClick(w.get(), Qt::Key_D, Qt::AltModifier);
    QTRY_VERIFY(w.ui()->rankmemo->isVisible());
    QVERIFY(w.ui()->Edit1->isVisible());
    QCOMPARE(w.ui()->Edit1->text(), QStringLiteral("Edit1"));
    QTest::keyClick(w.get(), Qt::Key_D, Qt::AltModifier);
    QTRY_VERIFY(!w.ui()->debugb->isDown());
    QVERIFY(w.ui()->rankmemo->isVisible());
    QVERIFY(w.ui()->Edit1->isVisible());
}

// The three input fields and all eight engine boxes each make a row, and every one expects help
// context 2004.
void TestRankingTab::helpTopic_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"sitetorankedit", "keyphraseedit", "depthedit"})
        QTest::newRow(name) << QString::fromLatin1(name);
    for (const char *name : kBoxes)
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestRankingTab::helpTopic()
{
    QFETCH(QString, name);
    HttpServerFixture server;
    RankBase base(server);
    MainWindow w(base);
    QVERIFY(w.showActive());
    showRankingTab(w);
    QWidget *field = control<QWidget>(w.get(), name);
    field->setFocus();
    // Focus may land on a child, such as a combo box's own line edit, so F1 goes to whatever
    // widget really holds focus.
    QTRY_VERIFY(field->hasFocus() || field->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    QCOMPARE(Help::shownContexts(), QList<int>{2004});
}

// Yahoo's digit is left at 0 and prints as "Not Found" with asterisks, while Webcrawler prints its
// 17. Infoseek is unticked and must be absent. The maker name heads the report title.
void TestRankingTab::textReportFromTheTab()
{
    HttpServerFixture server;
    RankBase base(server);
    MainWindow w(base);
    tickOnly(w, {"yhcb", "wccb"});
    w.ui()->sitetorankedit->setEditText(QStringLiteral("www.mysite.com"));
    w.ui()->keyphraseedit->setText(QStringLiteral("red+blue"));
    w.ui()->depthedit->setEditText(QStringLiteral("1000"));
    w.ui()->wcdigit->setValue(17);
    w.ui()->embername->setText(QStringLiteral("Acme"));
    const QString path = base.path(QStringLiteral("report.txt"));
    FileChooser::queueAnswer(path);
    w.ui()->ranktextbtn->click();
    QCOMPARE(Messages::shownTexts(), QStringList{QStringLiteral("Your Text report has been saved")});
    const QByteArray text = base.read(QStringLiteral("report.txt"));
    QVERIFY(text.startsWith("=================================================================\r\n"
                            "Acme Site Ranking Report\r\n"));
    QVERIFY(text.contains("Website Searched For : www.mysite.com\r\n"));
    QVERIFY(text.contains("Searched in top      : 1000 Results\r\n"));
    QVERIFY(text.contains("Yahoo*                Not Found*\r\nWebcrawler            17\r\n\r\n"));
    QVERIFY(!text.contains("Infoseek"));
}

// Closing the window during a check ends the request and the check; the
// window then closes, and shutdown saves once, after the check.
void TestRankingTab::closingDuringCheck()
{
    // The hanging reply keeps the request open. On its arrival the handler closes the window and
    // records whether sites/last.lmx exists yet.
    HttpServerFixture server;
    RankBase base(server);
    MainWindow w(base);
    QVERIFY(w.showActive());
    tickOnly(w, {"iscb", "yhcb"});
    server.enqueue(ScriptedReply::hang());
    // The flag starts true, so the check below fails if the handler never runs.
    bool savedDuringCheck = true;
    QObject::connect(&server, &HttpServerFixture::requestReceived, w.get(), [&](int) {
        w->close();
        savedDuringCheck = base.exists(QStringLiteral("sites/last.lmx"));
    });
    // The 20-second abort is a fallback that ends the check if closing the window does not, so the
    // test cannot hang.
    QTimer::singleShot(20000, w.get(), [&] { w->ranking()->rankCheck()->abort(); });
    w.ui()->rankbtn->click();
    QVERIFY(!savedDuringCheck);
    QCOMPARE(server.requestCount(), 1);
    // The window disappears only after the check has ended, and the save file exists only then,
    // written once after the check.
    QTRY_VERIFY(!w->isVisible());
    QVERIFY(base.exists(QStringLiteral("sites/last.lmx")));
    QVERIFY(Messages::shown().isEmpty());
}

QTEST_MAIN(TestRankingTab)
#include "tst_rankingtab.moc"
