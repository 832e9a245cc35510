// The site check's addresses: each engine's host from the endpoints, its fixed
// path and query, and the text put in as typed.
#include "endpoints.h"
#include "searchcheck.h"

#include <QTest>

using SearchCheck::Engine;

// Registers Engine so it can be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(SearchCheck::Engine)

namespace {

// Every search host moved to a host of its own, so that a wrong key shows.
Endpoints testEndpoints()
{
    // Hosts differ per key, one with a port and one an IP with a port. The expected URL then shows
    // both which key was read and that the port is kept.
    Endpoints e;
    e.set(QStringLiteral("SearchInfoSeek"), QStringLiteral("is.test:81"));
    e.set(QStringLiteral("SearchYahoo"), QStringLiteral("yahoo.test"));
    e.set(QStringLiteral("SearchAltaVista"), QStringLiteral("av.test"));
    e.set(QStringLiteral("SearchLycos"), QStringLiteral("lycos.test"));
    e.set(QStringLiteral("SearchAOLNetFind"), QStringLiteral("aol.test"));
    e.set(QStringLiteral("SearchExcite"), QStringLiteral("excite.test"));
    e.set(QStringLiteral("SearchHotBot"), QStringLiteral("hotbot.test"));
    e.set(QStringLiteral("SearchWebCrawler"), QStringLiteral("127.0.0.1:8099"));
    return e;
}

}  // namespace

class TestSearchCheck : public QObject
{
    Q_OBJECT

private slots:
    void resultPage_data();
    void resultPage();
    void noEngineChosen();
    void enginesInRadioOrder();
    void shippedHosts_data();
    void shippedHosts();
};

void TestSearchCheck::resultPage_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("url");

    // One engine, its caption for the row names, and the expected URL for each of three inputs.
    struct Row
    {
        Engine engine;
        const char *name;
        const char *site;    // for "http://www.site.example/"
        const char *spaced;  // for "red & blue cars"
        const char *empty;   // for ""
    };
    // The text goes into the URL as typed, not encoded. The site address keeps its colon and
    // slashes, "red & blue cars" keeps its blanks and ampersand, and empty text leaves the
    // parameter empty. The fixed parts around it, escapes such as %3A included, stay as written
    // for each engine.
    const Row rows[] = {
        {Engine::InfoSeek, "InfoSeek",
         "http://is.test:81/Titles?col=WW&qt=url%3Ahttp://www.site.example/&lk=ip-noframes",
         "http://is.test:81/Titles?col=WW&qt=url%3Ared & blue cars&lk=ip-noframes",
         "http://is.test:81/Titles?col=WW&qt=url%3A&lk=ip-noframes"},
        {Engine::Yahoo, "Yahoo", "http://yahoo.test/search?p=http://www.site.example/",
         "http://yahoo.test/search?p=red & blue cars", "http://yahoo.test/search?p="},
        {Engine::AltaVista, "Alta Vista", "http://av.test/cgi-bin/query?pg=q&what=web&kl=XX&q=http://www.site.example/",
         "http://av.test/cgi-bin/query?pg=q&what=web&kl=XX&q=red & blue cars",
         "http://av.test/cgi-bin/query?pg=q&what=web&kl=XX&q="},
        {Engine::Lycos, "Lycos",
         "http://lycos.test/cgi-bin/"
         "pursuit?etemp=error_nojava&mtemp=nojava&adv=1&cat=lycos&npl=matchmode%3Dand%26adv%3D1&query=http://"
         "www.site.example/",
         "http://lycos.test/cgi-bin/"
         "pursuit?etemp=error_nojava&mtemp=nojava&adv=1&cat=lycos&npl=matchmode%3Dand%26adv%3D1&query=red & blue cars",
         "http://lycos.test/cgi-bin/"
         "pursuit?etemp=error_nojava&mtemp=nojava&adv=1&cat=lycos&npl=matchmode%3Dand%26adv%3D1&query="},
        {Engine::AolNetFind, "AOL Net Find",
         "http://aol.test/search.gw?search=http://www.site.example/&lk=excite_netfind_us",
         "http://aol.test/search.gw?search=red & blue cars&lk=excite_netfind_us",
         "http://aol.test/search.gw?search=&lk=excite_netfind_us"},
        {Engine::Excite, "Excite", "http://excite.test/search.gw?trace=a&search=http://www.site.example/",
         "http://excite.test/search.gw?trace=a&search=red & blue cars", "http://excite.test/search.gw?trace=a&search="},
        {Engine::HotBot, "Hot Bot",
         "http://hotbot.test/hResult.html/?SM=MC&MT=http://www.site.example/"
         "&DV=7&RG=.com&DC=10&DE=2&OPs=MDRTP&_v=2&DU=days&SW=web&search.x=20&search.y=9",
         "http://hotbot.test/hResult.html/?SM=MC&MT=red & blue "
         "cars&DV=7&RG=.com&DC=10&DE=2&OPs=MDRTP&_v=2&DU=days&SW=web&search.x=20&search.y=9",
         "http://hotbot.test/hResult.html/"
         "?SM=MC&MT=&DV=7&RG=.com&DC=10&DE=2&OPs=MDRTP&_v=2&DU=days&SW=web&search.x=20&search.y=9"},
        {Engine::WebCrawler, "Web Crawler",
         "http://127.0.0.1:8099/cgi-bin/WebQuery?searchText=http://www.site.example/",
         "http://127.0.0.1:8099/cgi-bin/WebQuery?searchText=red & blue cars",
         "http://127.0.0.1:8099/cgi-bin/WebQuery?searchText="},
    };
    // Three rows per engine, 24 in all, named from the caption through addRow's format string.
    for (const Row &r : rows) {
        QTest::addRow("%s, site", r.name) << r.engine << "http://www.site.example/" << r.site;
        QTest::addRow("%s, blanks and ampersand", r.name) << r.engine << "red & blue cars" << r.spaced;
        QTest::addRow("%s, empty", r.name) << r.engine << "" << r.empty;
    }
}

void TestSearchCheck::resultPage()
{
    QFETCH(Engine, engine);
    QFETCH(QString, text);
    QFETCH(QString, url);
    // The plain overload returns the URL itself.
    QCOMPARE(SearchCheck::resultPageUrl(testEndpoints(), engine, text), url);
    // The optional overload, given an engine, returns the same URL wrapped.
    QCOMPARE(SearchCheck::resultPageUrl(testEndpoints(), std::optional<Engine>(engine), text),
             std::optional<QString>(url));
}

// With no engine chosen no URL is built, whatever the text.
void TestSearchCheck::noEngineChosen()
{
    QCOMPARE(SearchCheck::resultPageUrl(testEndpoints(), std::optional<Engine>(), QStringLiteral("anything")),
             std::optional<QString>());
}

// engines() gives the order of the choices on screen, and caption gives their display text, which
// differs from the enumerator names in spacing and case.
void TestSearchCheck::enginesInRadioOrder()
{
    QStringList captions;
    for (const Engine e : SearchCheck::engines())
        captions << SearchCheck::caption(e);
    QCOMPARE(
        captions,
        (QStringList{"InfoSeek", "Yahoo", "Alta Vista", "Lycos", "AOL Net Find", "Excite", "Hot Bot", "Web Crawler"}));
}

// Each prefix runs up to the '?', covering scheme, host and path.
void TestSearchCheck::shippedHosts_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("InfoSeek") << Engine::InfoSeek << "http://www.infoseek.com/Titles?";
    QTest::newRow("Yahoo") << Engine::Yahoo << "http://search.yahoo.com/search?";
    QTest::newRow("Alta Vista") << Engine::AltaVista << "http://www.altavista.com/cgi-bin/query?";
    QTest::newRow("Lycos") << Engine::Lycos << "http://www.lycos.com/cgi-bin/pursuit?";
    QTest::newRow("AOL Net Find") << Engine::AolNetFind << "http://netfind.aol.com/search.gw?";
    QTest::newRow("Excite") << Engine::Excite << "http://search.excite.com/search.gw?";
    QTest::newRow("Hot Bot") << Engine::HotBot << "http://www.hotbot.com/hResult.html/?";
    QTest::newRow("Web Crawler") << Engine::WebCrawler << "http://www.webcrawler.com/cgi-bin/WebQuery?";
}

// Only the start of the URL is compared; resultPage covers the query after the '?'.
void TestSearchCheck::shippedHosts()
{
    QFETCH(Engine, engine);
    QFETCH(QString, prefix);
    // Without an endpoints file the shipped hosts apply.
    QVERIFY(SearchCheck::resultPageUrl(Endpoints(), engine, QStringLiteral("x")).startsWith(prefix));
}

// Runs the tests with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestSearchCheck)
#include "tst_searchcheck.moc"
