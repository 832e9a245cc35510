// The Search tab: its eight exclusive engines, "Check Site" opening the
// engine's result page through the URL launcher, a launcher that fails, and
// the help topic of its controls.
#include "workbenchfixture.h"

#include "help.h"
#include "searchtab.h"
#include "urlopener.h"

#include <QDesktopServices>
#include <QRadioButton>
#include <QToolButton>

namespace {

// The Search tab's eight radio buttons by object name. radiosExclusive clicks through them in this
// order, and helpTopic makes one row from each.
const QStringList kRadios = {"isradio", "aolradio",   "avradio", "exciteradio",
                             "hbradio", "lycosradio", "wcradio", "yahooradio"};

// Each engine's result pages on a host of its own.
const QByteArray kSearchHosts = "SearchInfoSeek=is.test\r\nSearchYahoo=yahoo.test\r\nSearchAltaVista=av.test\r\n"
                                "SearchLycos=lycos.test\r\nSearchAOLNetFind=aol.test\r\nSearchExcite=excite.test\r\n"
                                "SearchHotBot=hotbot.test\r\nSearchWebCrawler=127.0.0.1:8099\r\n";

// Stands in for the desktop's browser: takes web addresses, or fails to
// start (it then offers no handler the desktop can call).
class Browser : public QObject
{
    Q_OBJECT
public:
    // Registering an http handler on QDesktopServices sends every http address opened through it
    // to this object for as long as it exists.
    explicit Browser(bool starts)
    {
        // With starts false, the slot name given does not exist. QDesktopServices then cannot
        // invoke the handler, so opening the address reports failure, which is how a browser that
        // fails to start is imitated.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, starts ? "take" : "missing");
    }
    // Removing the handler on destruction returns later tests to the normal desktop route, so each
    // Browser must stay within the test that made it.
    ~Browser() override { QDesktopServices::unsetUrlHandler(QStringLiteral("http")); }
    // Every address the handler received, in arrival order.
    QList<QUrl> taken;

public slots:
    void take(const QUrl &url) { taken.append(url); }
};

}  // namespace

class TestSearchTab : public QObject
{
    Q_OBJECT

private slots:
    // The help file is installed once for the whole run, and the URL opener and help recorders
    // stay on across tests. Tests that need the real route switch recording off briefly.
    void initTestCase()
    {
        prepareApplication();
        UrlOpener::setRecording(true);
        Help::install(QStringLiteral("lumaro"));
        Help::setRecording(true);
    }
    // The three logs are cleared before each test and each data row, so every comparison sees only
    // that row's calls.
    void init()
    {
        Messages::clear();
        UrlOpener::clear();
        Help::clear();
    }

    void radiosExclusive();
    void checkSite_data();
    void checkSite();
    void noEngineNoPage();
    void browserGetsTheAddress();
    void browserThatFailsToStart();
    void helpTopic_data();
    void helpTopic();
};

// The window is shown and active so real mouse clicks reach the buttons. The first radio starts
// checked. After each click, exactly the clicked one may be checked, so the eight form one
// exclusive group.
void TestSearchTab::radiosExclusive()
{
    BaseFolder base(BaseLayout::signedUp());
    MainWindow w(base);
    QVERIFY(w.showActive());
    QVERIFY(control<QRadioButton>(w.get(), "isradio")->isChecked());
    for (const QString &name : kRadios) {
        auto *radio = control<QRadioButton>(w.get(), name);
        // The click lands 4 pixels in from the left, at half the height, to hit the indicator
        // rather than empty space at the right of a wide button.
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(4, radio->height() / 2));
        for (const QString &other : kRadios)
            QCOMPARE(control<QRadioButton>(w.get(), other)->isChecked(), other == name);
    }
}

// Each engine's pages sit on a host of its own in kSearchHosts, so the host shows which engine's
// address was built. The typed text goes in as typed: spaces and "&" are not encoded, and an empty
// text still opens the page with an empty value.
void TestSearchTab::checkSite_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("url");

    QTest::newRow("InfoSeek") << "isradio"
                              << "http://www.site.example/"
                              << "http://is.test/Titles?col=WW&qt=url%3Ahttp://www.site.example/&lk=ip-noframes";
    QTest::newRow("Yahoo") << "yahooradio"
                           << "http://www.site.example/"
                           << "http://yahoo.test/search?p=http://www.site.example/";
    // The "&" in the text stays bare here, so the expected address holds two ampersands that are
    // not separators of the engine's own.
    QTest::newRow("Alta Vista") << "avradio"
                                << "red & blue"
                                << "http://av.test/cgi-bin/query?pg=q&what=web&kl=XX&q=red & blue";
    QTest::newRow("Lycos") << "lycosradio"
                           << "cars"
                           << "http://lycos.test/cgi-bin/pursuit?etemp=error_nojava&mtemp=nojava&adv=1&cat=lycos"
                              "&npl=matchmode%3Dand%26adv%3D1&query=cars";
    QTest::newRow("AOL Net Find") << "aolradio"
                                  << "cars"
                                  << "http://aol.test/search.gw?search=cars&lk=excite_netfind_us";
    QTest::newRow("Excite") << "exciteradio"
                            << ""
                            << "http://excite.test/search.gw?trace=a&search=";
    QTest::newRow("Hot Bot") << "hbradio"
                             << "a b"
                             << "http://hotbot.test/hResult.html/?SM=MC&MT=a b&DV=7&RG=.com&DC=10&DE=2&OPs=MDRTP"
                                "&_v=2&DU=days&SW=web&search.x=20&search.y=9";
    QTest::newRow("Web Crawler") << "wcradio"
                                 << "cars"
                                 << "http://127.0.0.1:8099/cgi-bin/WebQuery?searchText=cars";
}

// One radio is checked, the text is set and the check button is clicked. Exactly one address must
// be opened and no message shown.
void TestSearchTab::checkSite()
{
    QFETCH(QString, radio);
    QFETCH(QString, text);
    QFETCH(QString, url);

    BaseFolder base(BaseLayout::signedUp().withEngineEndpoints(kSearchHosts));
    MainWindow w(base);
    control<QRadioButton>(w.get(), radio)->setChecked(true);
    control<SimpleCombo>(w.get(), "search")->setText(text);
    control<QToolButton>(w.get(), "BitBtn11")->click();
    QCOMPARE(UrlOpener::opened(), QStringList{url});
    QVERIFY(Messages::shownTexts().isEmpty());
}

// This base folder has no signed-up layout, only the categories file and the endpoints, so
// start-up ends early. With no radio checked, a click must open nothing and say nothing.
void TestSearchTab::noEngineNoPage()
{
    // Start-up that ends early (no engine list) checks no engine.
    BaseFolder base;
    base.copyData({QStringLiteral("categories.lmx")});
    base.writeEndpoints(kSearchHosts);
    MainWindow w(base);
    // Start-up on this folder may show messages of its own, so the log is cleared before the click
    // is judged.
    Messages::clear();
    for (const QString &name : kRadios)
        QVERIFY(!control<QRadioButton>(w.get(), name)->isChecked());
    control<SimpleCombo>(w.get(), "search")->setText(QStringLiteral("anything"));
    control<QToolButton>(w.get(), "BitBtn11")->click();
    QVERIFY(UrlOpener::opened().isEmpty());
    QVERIFY(Messages::shownTexts().isEmpty());
}

// With recording off, the opener goes through QDesktopServices to Browser::take, so this checks
// the address that actually reaches the desktop, decoded with its space.
void TestSearchTab::browserGetsTheAddress()
{
    BaseFolder base(BaseLayout::signedUp().withEngineEndpoints(kSearchHosts));
    MainWindow w(base);
    Browser browser(true);
    UrlOpener::setRecording(false);
    control<QRadioButton>(w.get(), "yahooradio")->setChecked(true);
    control<SimpleCombo>(w.get(), "search")->setText(QStringLiteral("red cars"));
    control<QToolButton>(w.get(), "BitBtn11")->click();
    // Recording is turned back on before any QCOMPARE, because a failing check returns early and
    // would leave it off for every later test.
    UrlOpener::setRecording(true);
    QCOMPARE(browser.taken.size(), 1);
    QCOMPARE(browser.taken.at(0).host(), QStringLiteral("yahoo.test"));
    QCOMPARE(browser.taken.at(0).query(QUrl::FullyDecoded), QStringLiteral("p=red cars"));
    QVERIFY(Messages::shownTexts().isEmpty());
}

// No radio is set, so the check uses the engine checked at start-up. The handler cannot be
// invoked, so the launch fails.
void TestSearchTab::browserThatFailsToStart()
{
    BaseFolder base(BaseLayout::signedUp().withEngineEndpoints(kSearchHosts));
    MainWindow w(base);
    Browser browser(false);
    UrlOpener::setRecording(false);
    control<QToolButton>(w.get(), "BitBtn11")->click();
    UrlOpener::setRecording(true);
    // The failure is shown once, with a critical icon. The click is not retried.
    QCOMPARE(Messages::shownTexts(), QStringList{"Couldn't launch default browser"});
    QCOMPARE(Messages::shown().at(0).icon, QMessageBox::Critical);

    // The program goes on: the next check opens its page.
    control<QToolButton>(w.get(), "BitBtn11")->click();
    // With recording back on, the second click is recorded normally. One address and a
    // still-enabled window show that the failure left nothing blocked.
    QCOMPARE(UrlOpener::opened().size(), 1);
    QVERIFY(w->isEnabled());
}

// One row for each radio, plus the search combo box, which all share one help context.
void TestSearchTab::helpTopic_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &r : kRadios)
        QTest::newRow(qPrintable(r)) << r;
    QTest::newRow("search") << "search";
}

// F1 is pressed on whichever widget really holds the focus. Each of the nine controls must ask for
// the same single context.
void TestSearchTab::helpTopic()
{
    QFETCH(QString, name);
    BaseFolder base(BaseLayout::signedUp());
    MainWindow w(base);
    QVERIFY(w.showActive());
    // The Search tab is made current first, because widgets on a hidden tab cannot take the focus.
    control<QTabWidget>(w.get(), "PageControl1")->setCurrentWidget(control<QWidget>(w.get(), "TabSheet6"));
    QWidget *target = control<QWidget>(w.get(), name);
    // A combo box may pass its focus to a proxy child, so the proxy is focused when there is one.
    if (auto *combo = qobject_cast<SimpleCombo *>(target))
        target = combo->focusProxy() ? combo->focusProxy() : combo;
    target->setFocus(Qt::TabFocusReason);
    // Focus arrives through events, so the check retries. The focus may land inside the target,
    // which is why isAncestorOf is accepted too.
    QTRY_VERIFY(target->hasFocus() || target->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    QCOMPARE(Help::shownContexts(), QList<int>{1006});
}

QTEST_MAIN(TestSearchTab)
#include "tst_searchtab.moc"
