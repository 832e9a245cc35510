// The ranking check against the loopback server, with all eight engines'
// hosts pointed at it: the requests each engine sends, and what the check
// reports for found sites, failures, retries, time-outs and changes made
// while it runs.
#include "endpoints.h"
#include "httpclient.h"
#include "httpserverfixture.h"
#include "rankcheck.h"

#include <QtTest>

#include <set>

// Registers RankEngine so data tables can hold engine values in a column.
Q_DECLARE_METATYPE(RankEngine)

namespace {

// A fixed path segment that every HotBot request starts with. The expected targets are built from
// it.
const QString kSegment = QStringLiteral("Hb4Kx9Tr32cd066abd32c524ff3f4108623e8909");

// The check wired to a scripted server, with everything it reports recorded.
struct Rig
{
    // Every engine's endpoint points at this server. It records each request, and replies can be
    // queued on it with enqueue. requestTable queues nothing and still expects every page to be
    // asked and the site not to be found.
    HttpServerFixture server;
    HttpClient client;
    RankCheck check;
    // Stands for the phrase field. The check reads it for each request through the phrase source
    // and writes it back through phraseChanged.
    QString phrase = QStringLiteral("red blue green");
    // The engines whose boxes are ticked. The check asks for each one through the ticked source.
    std::set<RankEngine> ticked;
    // These lists record every emitted caption, position, lamp state, error text, Alta Vista URL
    // and memo chunk in emission order, so tests can assert on sequences.
    QList<QPair<RankEngine, QString>> captions;
    QList<QPair<RankEngine, int>> positions;
    QList<QPair<RankEngine, bool>> lamps;
    QStringList errors;
    QStringList altaVistaUrls;
    QStringList memo;

    // The sources and handlers capture this, so they read and write the Rig's own fields.
    Rig() : check(&client, endpointsFor(server))
    {
        // userAgent checks that this value reaches the server on each request.
        client.setUserAgent(QStringLiteral("Lumaro"));
        check.setPhraseSource([this] { return phrase; });
        check.setTickedSource([this](RankEngine e) { return ticked.count(e) > 0; });
        // Writing the rewritten phrase back lets tests see it, for example blanks turned into +
        // after a run.
        QObject::connect(&check, &RankCheck::phraseChanged, [this](const QString &p) { phrase = p; });
        QObject::connect(&check, &RankCheck::captionChanged, [this](RankEngine e, const QString &c) {
            captions.append({e, c});
        });
        QObject::connect(&check, &RankCheck::positionChanged, [this](RankEngine e, int p) {
            positions.append({e, p});
        });
        QObject::connect(&check, &RankCheck::lampChanged, [this](RankEngine e, bool on) { lamps.append({e, on}); });
        QObject::connect(&check, &RankCheck::errorMessage, [this](const QString &t) { errors.append(t); });
        QObject::connect(&check, &RankCheck::altaVistaUrl, [this](const QString &u) { altaVistaUrls.append(u); });
        // memoCleared empties the recorded memo, and each memoAppended chunk becomes one entry.
        QObject::connect(&check, &RankCheck::memoCleared, [this] { memo.clear(); });
        QObject::connect(&check, &RankCheck::memoAppended, [this](const QString &chunk) { memo.append(chunk); });
    }

    // Maps every engine's endpoint key to the one server's host and port, so all eight engines
    // send their requests to it.
    static Endpoints endpointsFor(const HttpServerFixture &server)
    {
        Endpoints endpoints;
        for (const RankEngine e : rankEngines())
            endpoints.set(QLatin1String(rankEngineInfo(e).endpointKey), server.hostPort());
        return endpoints;
    }

    // The request targets, path plus query, in the order the server received them.
    QList<QByteArray> targets() const
    {
        QList<QByteArray> list;
        for (const RecordedRequest &r : server.requests())
            list.append(r.path);
        return list;
    }

    // Keeps only the captions emitted for the given engine, in order.
    QStringList captionsOf(RankEngine e) const
    {
        QStringList list;
        for (const auto &c : captions) {
            if (c.first == e)
                list.append(c.second);
        }
        return list;
    }

    // Keeps only the positions emitted for the given engine, in order.
    QList<int> positionsOf(RankEngine e) const
    {
        QList<int> list;
        for (const auto &p : positions) {
            if (p.first == e)
                list.append(p.second);
        }
        return list;
    }
};

// A result page of InfoSeek's form: `count` marker-led links, the one at
// `siteAt` (1-based; 0 = none) pointing at the site.
QByteArray infoSeekPage(int count, int siteAt)
{
    QByteArray page = "<html><body>\n";
    for (int i = 1; i <= count; ++i) {
        const QByteArray host =
            i == siteAt ? QByteArray("www.mysite.com") : "www.other" + QByteArray::number(i) + ".com";
        page += "<p>" + QByteArray::number(i) + ". 97%</b> http://" + host + "/index.html <i>Title</i></p>\n";
    }
    return page + "</body></html>\n";
}

// Converts each expected target to Latin-1 bytes for comparison with the recorded paths. The
// targets are plain ASCII, so nothing is lost.
QList<QByteArray> toBytes(const QStringList &list)
{
    QList<QByteArray> out;
    for (const QString &s : list)
        out.append(s.toLatin1());
    return out;
}

}  // namespace

// Each test builds its own Rig, ticks the engines it needs, calls run and then checks what the
// server received and what the check emitted.
class TestRankCheck : public QObject
{
    Q_OBJECT
private slots:
    void requestTable_data();
    void requestTable();
    void captionsOfPages_data();
    void captionsOfPages();
    void altaVistaUrlShown();
    void failedFirstPageGoesOnAtMinusFifty_data();
    void failedFirstPageGoesOnAtMinusFifty();
    void depthBounds_data();
    void depthBounds();
    void phraseEncoding_data();
    void phraseEncoding();
    void phraseOnTheWire();
    void userAgent();

    void foundOnSecondPage();
    void foundFirstOnAltaVista();
    void yahooNoMatch_data();
    void yahooNoMatch();
    void failsTwiceThenAnswers();
    void failsForever();
    void neverAnswers();
    void untickedEngineKeepsEarlierResult();
    void phraseChangedDuringCheck();
    void tickChangedDuringCheck();
    void pageTextIsHeadersThenBody();
    void siteSplitAcrossChunksIsFound();
    void secondRunRefusedWhileRunning();
    void abortEndsTheCheck();
};

// Each row lists, in order, the targets one engine must send at depth 60 when no page holds the
// site.
void TestRankCheck::requestTable_data()
{
    QTest::addColumn<RankEngine>("engine");
    QTest::addColumn<QStringList>("expected");

    const QString seg = QLatin1Char('/') + kSegment;
    // Pages hold 25 links and st is the first link of each, so 1, 26 and 51 reach 75, which covers
    // 60.
    QTest::newRow("InfoSeek") << RankEngine::InfoSeek
                              << QStringList{"/Titles?qt=red+blue+green&lk=ip-noframes&st=1&rf=0&nh=25",
                                             "/Titles?qt=red+blue+green&lk=ip-noframes&st=26&rf=0&nh=25",
                                             "/Titles?qt=red+blue+green&lk=ip-noframes&st=51&rf=0&nh=25"};
    // Pages hold 50 links: b=0 and b=50 cover 100.
    QTest::newRow("Yahoo") << RankEngine::Yahoo
                           << QStringList{"/search?o=1&p=red+blue+green&d=y&n=50&n=50&n=50&hc=5&hs=952&h=s&b=0",
                                          "/search?o=1&p=red+blue+green&d=y&n=50&n=50&n=50&hc=5&hs=952&h=s&b=50"};
    // Pages hold 10 links, so six requests cover 60. The second request has a navig10 pair but no
    // stq; after that, stq trails the navig number by ten.
    QTest::newRow("Alta Vista")
        << RankEngine::AltaVista
        << QStringList{"/cgi-bin/query?pg=q&what=web&kl=XX&q=red+blue+green",
                       "/cgi-bin/query?pg=q&what=web&kl=XX&q=red+blue+green&navig10.x=8&navig10.y=9",
                       "/cgi-bin/query?pg=q&stq=10&what=web&kl=XX&q=red+blue+green&navig20.x=6&navig20.y=14",
                       "/cgi-bin/query?pg=q&stq=20&what=web&kl=XX&q=red+blue+green&navig30.x=6&navig30.y=14",
                       "/cgi-bin/query?pg=q&stq=30&what=web&kl=XX&q=red+blue+green&navig40.x=6&navig40.y=14",
                       "/cgi-bin/query?pg=q&stq=40&what=web&kl=XX&q=red+blue+green&navig50.x=6&navig50.y=14"};
    // The first page uses another query form. The second request uses start=0.
    QTest::newRow("AOL NetFind")
        << RankEngine::AOLNetFind
        << QStringList{"/search.gw?search=red+blue+green&Search=Find%21&look=excite_netfind_us&sorig=rpage&perPage=50"
                       "&showSummary=false",
                       "/search.gw?lk=excite_netfind_us&c=web&start=0&showSummary=false&s=red+blue+green&perPage=50"};
    QTest::newRow("Lycos Pro")
        << RankEngine::LycosPro
        << QStringList{
               "/cgi-bin/pursuit?query=red+blue+green&maxhits=50&results=terse&adv=1&mtemp=java&etemp=error_java"
               "&rt=1&rtwm=500&rttf=50&rtfd=50&rtpn=15&rtpy=50&rtor=10&first=1",
               "/cgi-bin/pursuit?query=red+blue+green&maxhits=50&results=terse&adv=1&mtemp=java&etemp=error_java"
               "&rt=1&rtwm=500&rttf=50&rtfd=50&rtpn=15&rtpy=50&rtor=10&first=51"};
    QTest::newRow("Excite")
        << RankEngine::Excite
        << QStringList{"/search.gw?search=red+blue+green&Search=Find%21&sorig=rpage&perPage=50&showSummary=false",
                       "/search.gw?look=default&collection=web&search=red+blue+green&start=0&showSummary=false"
                       "&perPage=50&next=Next+Results"};
    // Both requests start with the fixed segment. The second uses base=0 and a next-button pair.
    QTest::newRow("HotBot") << RankEngine::HotBot
                            << QStringList{
                                   seg
                                       + "/hResult.html?SM=MC&MT=red+blue+green&DV=7&RG=.com&DC=50&DE=0&OPs=MDRTP"
                                         "&_v=2&DU=days&SW=web&search.x=25&search.y=11",
                                   seg
                                       + "/hResult.html?DV=7&OPs=MDRTP&MT=red+blue+green&base=0&DE=0&RG=.com"
                                         "&DC=50&DU=days&_v=2&NUMMOD=0&act.next.x=5&act.next.y=15"};
    QTest::newRow("WebCrawler") << RankEngine::WebCrawler
                                << QStringList{
                                       "/cgi-bin/WebQuery?search=red+blue+green&src=wc_more&perPage=50&start=0",
                                       "/cgi-bin/WebQuery?search=red+blue+green&src=wc_more&perPage=50&start=50"};
}

// A depth of 60, a phrase of three words, the site found nowhere.
void TestRankCheck::requestTable()
{
    QFETCH(RankEngine, engine);
    QFETCH(QStringList, expected);
    Rig rig;
    rig.ticked = {engine};
    // run returns true when it starts a check and returns only after the whole check has finished,
    // so the recorded requests are complete here.
    QVERIFY(rig.check.run(QStringLiteral("www.mysite.com"), QStringLiteral("60")));
    QCOMPARE(rig.targets(), toBytes(expected));
    for (const RecordedRequest &r : rig.server.requests())
        QCOMPARE(r.method, QByteArray("GET"));
    // The check wrote the phrase back with its blanks replaced by +.
    QCOMPARE(rig.phrase, QStringLiteral("red+blue+green"));
    // Position 0 means not found. It is emitted once, at the end, and also stored in result().
    QCOMPARE(rig.positionsOf(engine), QList<int>{0});
    QCOMPARE(rig.check.result(engine).position, 0);
}

// Each row gives the exact captions for one engine at depth 60: one per page and then a final one.
// Spellings differ within a row, such as HotBot's "Hot Bot" and "HotBot", and the expected strings
// hold them as they are.
void TestRankCheck::captionsOfPages_data()
{
    QTest::addColumn<RankEngine>("engine");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("InfoSeek") << RankEngine::InfoSeek
                              << QStringList{"Checking InfoSeek results 1 to 25", "Checking InfoSeek results 26 to 50",
                                             "Checking InfoSeek results 51 to 75", "Checked InfoSeek"};
    QTest::newRow("Yahoo") << RankEngine::Yahoo
                           << QStringList{"Checking Yahoo results 1 to 50", "Checking Yahoo results 51 to 100",
                                          "Checked Yahoo"};
    QTest::newRow("Alta Vista") << RankEngine::AltaVista
                                << QStringList{"Checking Alta Vista results 1 to 10",
                                               "Checking Alta Vista results 11 to 20",
                                               "Checking Alta Vista results 21 to 30",
                                               "Checking Alta Vista results 31 to 40",
                                               "Checking Alta Vista results 41 to 50",
                                               "Checking Alta Vista results 51 to 60",
                                               "Checked Alta Vista"};
    QTest::newRow("AOL NetFind") << RankEngine::AOLNetFind
                                 << QStringList{"Checking NetFind results 1 to 50",
                                                "Checking NetFind results 51 to 100", "Checked AOL Net Find"};
    QTest::newRow("Lycos Pro") << RankEngine::LycosPro
                               << QStringList{"Checking Lycos Pro results 1 to 50",
                                              "Checking Lycos Pro results 51 to 100", "Checked Lycos Pro"};
    QTest::newRow("Excite") << RankEngine::Excite
                            << QStringList{"Checking Excite results 1 to 50", "Checking Excite results 51 to 100",
                                           "Checked Excite"};
    QTest::newRow("HotBot") << RankEngine::HotBot
                            << QStringList{"Checking Hot Bot results 1 to 50", "Checking HotBot results 51 to 100",
                                           "Checked Hot Bot"};
    QTest::newRow("WebCrawler") << RankEngine::WebCrawler
                                << QStringList{"Checking WC results 1 to 50", "Checking WC results 51 to 100",
                                               "Checked Web Crawler"};
}

void TestRankCheck::captionsOfPages()
{
    QFETCH(RankEngine, engine);
    QFETCH(QStringList, expected);
    Rig rig;
    rig.ticked = {engine};
    // The return value is not needed here; only the emitted signals are checked.
    rig.check.run(QStringLiteral("www.mysite.com"), QStringLiteral("60"));
    QCOMPARE(rig.captionsOf(engine), expected);
    // Lit for each page, out at the end.
    QVERIFY(!rig.lamps.isEmpty());
    QCOMPARE(rig.lamps.first(), qMakePair(engine, true));
    QCOMPARE(rig.lamps.last(), qMakePair(engine, false));
    // No other row is touched.
    for (const auto &c : rig.captions)
        QCOMPARE(c.first, engine);
}

// At depth 30 there are three pages. Each emits the full URL it asks, built on the server's own
// base, so the URL can be shown to the user.
void TestRankCheck::altaVistaUrlShown()
{
    Rig rig;
    rig.ticked = {RankEngine::AltaVista};
    rig.check.run(QStringLiteral("www.mysite.com"), QStringLiteral("30"));
    const QString base = rig.server.url(QStringLiteral("/cgi-bin/query?pg=q"));
    QCOMPARE(rig.altaVistaUrls,
             (QStringList{base + "&what=web&kl=XX&q=red+blue+green",
                          base + "&what=web&kl=XX&q=red+blue+green&navig10.x=8&navig10.y=9",
                          base + "&stq=10&what=web&kl=XX&q=red+blue+green&navig20.x=6&navig20.y=14"}));
}

// Each row gives the later page's target and its caption. The start or base value is -50, and the
// caption still reads "1 to 50".
void TestRankCheck::failedFirstPageGoesOnAtMinusFifty_data()
{
    QTest::addColumn<RankEngine>("engine");
    QTest::addColumn<QString>("later");
    QTest::addColumn<QString>("laterCaption");
    QTest::newRow("AOL NetFind")
        << RankEngine::AOLNetFind
        << "/search.gw?lk=excite_netfind_us&c=web&start=-50&showSummary=false&s=red+blue+green&perPage=50"
        << "Checking NetFind results 1 to 50";
    QTest::newRow("Excite") << RankEngine::Excite
                            << "/search.gw?look=default&collection=web&search=red+blue+green&start=-50"
                               "&showSummary=false&perPage=50&next=Next+Results"
                            << "Checking Excite results 1 to 50";
    QTest::newRow("HotBot") << RankEngine::HotBot
                            << QLatin1Char('/') + kSegment
            + "/hResult.html?DV=7&OPs=MDRTP&MT=red+blue+green&base=-50&DE=0&RG=.com&DC=50&DU=days&_v=2&NUMMOD=0"
              "&act.next.x=5&act.next.y=15"
                            << "Checking HotBot results 1 to 50";
}

// Depth 50: the first page fails and is not asked again; one later page at
// start value -50 follows, and its link counts from 1.
void TestRankCheck::failedFirstPageGoesOnAtMinusFifty()
{
    QFETCH(RankEngine, engine);
    QFETCH(QString, later);
    QFETCH(QString, laterCaption);
    Rig rig;
    rig.ticked = {engine};
    rig.server.enqueue(ScriptedReply::status(500, "Internal Server Error"));
    const RankEngineInfo &info = rankEngineInfo(engine);
    // Built from the engine's own marker and terminator, so each engine's parser sees two links
    // with the site second.
    rig.server.enqueue(ScriptedReply::ok(QByteArray(info.marker) + " http://www.other.com/" + info.terminator
                                         + QByteArray(info.marker) + " http://www.mysite.com/" + info.terminator));
    // The first page's failure sends no second attempt of it, unlike InfoSeek's retries. Only the
    // later page follows, two requests in all.
    rig.check.run(QStringLiteral("www.mysite.com"), QStringLiteral("50"));
    const QList<QByteArray> targets = rig.targets();
    QCOMPARE(targets.size(), 2);
    QCOMPARE(targets.at(1), later.toLatin1());
    const QStringList captions = rig.captionsOf(engine);
    QCOMPARE(captions.size(), 4);
    // The failure shows as this caption between the first page's caption and the later page's
    // caption.
    QCOMPARE(captions.at(1), QStringLiteral("Unable to rank - Try Later"));
    QCOMPARE(captions.at(2), laterCaption);
    QCOMPARE(rig.positionsOf(engine), QList<int>{2});
    // This failure emits no error message, unlike the retried failures in failsTwiceThenAnswers.
    QVERIFY(rig.errors.isEmpty());
}

// Depth 0 or below makes InfoSeek, Yahoo and Lycos send nothing, while AOL and Excite still send
// their first page. Letters or an empty depth count as 100, and 1000 is cut to 500.
void TestRankCheck::depthBounds_data()
{
    QTest::addColumn<RankEngine>("engine");
    QTest::addColumn<QString>("depth");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("finalCaption");

    QTest::newRow("0: InfoSeek asks nothing") << RankEngine::InfoSeek << "0" << QStringList() << "Checked InfoSeek";
    QTest::newRow("-5: Yahoo asks nothing") << RankEngine::Yahoo << "-5" << QStringList() << "Checked Yahoo";
    QTest::newRow("0: Lycos asks nothing") << RankEngine::LycosPro << "0" << QStringList() << "Checked Lycos Pro";
    QTest::newRow("0: AOL its first page only")
        << RankEngine::AOLNetFind << "0"
        << QStringList{"/search.gw?search=red+blue+green&Search=Find%21&look=excite_netfind_us&sorig=rpage&perPage=50"
                       "&showSummary=false"}
        << "Checked AOL Net Find";
    QTest::newRow("-100: Excite its first page only")
        << RankEngine::Excite << "-100"
        << QStringList{"/search.gw?search=red+blue+green&Search=Find%21&sorig=rpage&perPage=50&showSummary=false"}
        << "Checked Excite";
    QTest::newRow("letters: 100") << RankEngine::Yahoo << "fifty"
                                  << QStringList{"/search?o=1&p=red+blue+green&d=y&n=50&n=50&n=50&hc=5&hs=952&h=s&b=0",
                                                 "/search?o=1&p=red+blue+green&d=y&n=50&n=50&n=50&hc=5&hs=952&h=s&b=50"}
                                  << "Checked Yahoo";
    // 500 links at 50 a page is ten requests, with start running from 0 to 450.
    QStringList webCrawler500;
    for (const char *start : {"0", "50", "100", "150", "200", "250", "300", "350", "400", "450"})
        webCrawler500 << QStringLiteral("/cgi-bin/WebQuery?search=red+blue+green&src=wc_more&perPage=50&start=")
                + QLatin1String(start);
    QTest::newRow("1000: 500") << RankEngine::WebCrawler << "1000" << webCrawler500 << "Checked Web Crawler";
    QTest::newRow("empty: 100")
        << RankEngine::WebCrawler << ""
        << QStringList{"/cgi-bin/WebQuery?search=red+blue+green&src=wc_more&perPage=50&start=0",
                       "/cgi-bin/WebQuery?search=red+blue+green&src=wc_more&perPage=50&start=50"}
        << "Checked Web Crawler";
}

void TestRankCheck::depthBounds()
{
    QFETCH(RankEngine, engine);
    QFETCH(QString, depth);
    QFETCH(QStringList, expected);
    QFETCH(QString, finalCaption);
    Rig rig;
    rig.ticked = {engine};
    rig.check.run(QStringLiteral("www.mysite.com"), depth);
    QCOMPARE(rig.targets(), toBytes(expected));
    QCOMPARE(rig.captionsOf(engine).last(), finalCaption);
    // Even when nothing was asked, a final caption and position 0 are emitted.
    QCOMPARE(rig.positionsOf(engine), QList<int>{0});
}

void TestRankCheck::phraseEncoding_data()
{
    // Each row checks rankPhraseForUrl alone. + and & pass as they are, as does a % followed by
    // two hex digits. Any other % becomes %25. Blanks, #, control characters and non-ASCII text
    // are percent-encoded from UTF-8 with upper-case hex.
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QString>("inUrl");
    QTest::newRow("plain") << "red+blue"
                           << "red+blue";
    QTest::newRow("ampersand and escape kept") << "a&b%2Fc"
                                               << "a&b%2Fc";
    QTest::newRow("lone percent") << "50%"
                                  << "50%25";
    // Neither percent is escaped by the input: the first is followed by letters and the second by
    // a single digit at the end, so both become %25.
    QTest::newRow("percent without two hex digits") << "%zz%4"
                                                    << "%25zz%254";
    QTest::newRow("hash") << "c#"
                          << "c%23";
    // A blank left in the phrase at request time is encoded as %20. Before a check, blanks are
    // already turned into +.
    QTest::newRow("blank typed during a check") << "a b"
                                                << "a%20b";
    QTest::newRow("control") << QString("a\tb") << "a%09b";
    QTest::newRow("non-ASCII as UTF-8") << QString::fromUtf8("caf\xc3\xa9") << "caf%C3%A9";
    QTest::newRow("outside the BMP") << QString::fromUtf8("\xf0\x9f\x98\x80") << "%F0%9F%98%80";
}

void TestRankCheck::phraseEncoding()
{
    QFETCH(QString, phrase);
    QFETCH(QString, inUrl);
    QCOMPARE(rankPhraseForUrl(phrase), inUrl);
}

// "&" and "%" go into the URL as typed; blanks become "+" and are written back.
void TestRankCheck::phraseOnTheWire()
{
    Rig rig;
    // Blanks become + and are written back to the phrase. The & then travels raw inside the search
    // value, and only the lone % at the end is escaped.
    rig.phrase = QStringLiteral("cats & dogs 100%");
    rig.ticked = {RankEngine::WebCrawler};
    rig.check.run(QStringLiteral("www.mysite.com"), QStringLiteral("50"));
    QCOMPARE(rig.phrase, QStringLiteral("cats+&+dogs+100%"));
    QCOMPARE(rig.targets(),
             QList<QByteArray>{"/cgi-bin/WebQuery?search=cats+&+dogs+100%25&src=wc_more&perPage=50&start=0"});
}

void TestRankCheck::userAgent()
{
    Rig rig;
    rig.ticked = {RankEngine::Yahoo};
    // Depth 50 is one Yahoo page, so exactly one request is recorded.
    rig.check.run(QStringLiteral("www.mysite.com"), QStringLiteral("50"));
    QCOMPARE(rig.server.requestCount(), 1);
    QCOMPARE(rig.server.requests().at(0).header("User-Agent"), QByteArray("Lumaro"));
}

// The third link of InfoSeek's second page: 25 + 3.
void TestRankCheck::foundOnSecondPage()
{
    Rig rig;
    rig.ticked = {RankEngine::InfoSeek};
    rig.server.enqueue(ScriptedReply::ok(infoSeekPage(25, 0)));
    rig.server.enqueue(ScriptedReply::ok(infoSeekPage(25, 3)));
    // The site is given in mixed case and still matches the lower-case host. Finding it on the
    // second page ends the check, although depth 200 would allow eight pages.
    rig.check.run(QStringLiteral("WWW.MySite.com"), QStringLiteral("200"));
    QCOMPARE(rig.server.requestCount(), 2);
    QCOMPARE(rig.positionsOf(RankEngine::InfoSeek), QList<int>{28});
    QCOMPARE(rig.captionsOf(RankEngine::InfoSeek).last(), QStringLiteral("Checked InfoSeek"));
    QCOMPARE(rig.check.result(RankEngine::InfoSeek).position, 28);
}

void TestRankCheck::foundFirstOnAltaVista()
{
    Rig rig;
    rig.ticked = {RankEngine::AltaVista};
    // A single first-page link in Alta Vista's result form gives position 1. The check stops there
    // instead of asking the other four pages allowed by depth 50.
    rig.server.enqueue(ScriptedReply::ok("<dl><dt>1. </b><a href=\"http://www.mysite.com/\">Mine</a> x"));
    rig.check.run(QStringLiteral("www.mysite.com"), QStringLiteral("50"));
    QCOMPARE(rig.server.requestCount(), 1);
    QCOMPARE(rig.positionsOf(RankEngine::AltaVista), QList<int>{1});
}

void TestRankCheck::yahooNoMatch_data()
{
    // Three 302 replies are queued, and only the reason phrase differs between rows. Found, Moved
    // Temporarily and Document Found end Yahoo at once with the No Match caption. Moved counts as
    // a failure and is tried up to three times.
    QTest::addColumn<QByteArray>("reason");
    QTest::addColumn<int>("requests");
    QTest::addColumn<QString>("finalCaption");
    QTest::newRow("Found") << QByteArray("Found") << 1 << "No Match - See Alta Vista";
    QTest::newRow("Moved Temporarily") << QByteArray("Moved Temporarily") << 1 << "No Match - See Alta Vista";
    QTest::newRow("Document Found") << QByteArray("Document Found") << 1 << "No Match - See Alta Vista";
    // Any other failure is tried again, up to the bound.
    QTest::newRow("Moved") << QByteArray("Moved") << 3 << "Unable to rank - Try Later";
}

void TestRankCheck::yahooNoMatch()
{
    QFETCH(QByteArray, reason);
    QFETCH(int, requests);
    QFETCH(QString, finalCaption);
    Rig rig;
    rig.ticked = {RankEngine::Yahoo};
    for (int i = 0; i < 3; ++i)
        rig.server.enqueue(ScriptedReply::status(302, reason).header("Location", "http://127.0.0.1:1/"));
    rig.check.run(QStringLiteral("www.mysite.com"), QStringLiteral("100"));
    // Only requests that reach this server are counted.
    QCOMPARE(rig.server.requestCount(), requests);
    QCOMPARE(rig.captionsOf(RankEngine::Yahoo).last(), finalCaption);
    QCOMPARE(rig.positionsOf(RankEngine::Yahoo), QList<int>{0});
    QCOMPARE(rig.lamps.last(), qMakePair(RankEngine::Yahoo, false));
    // No row emits an error message, not even the three failed Moved attempts.
    QVERIFY(rig.errors.isEmpty());
}

void TestRankCheck::failsTwiceThenAnswers()
{
    Rig rig;
    rig.ticked = {RankEngine::InfoSeek};
    rig.server.enqueue(ScriptedReply::status(500, "Internal Server Error"));
    rig.server.enqueue(ScriptedReply::status(404, "Not Found"));
    rig.server.enqueue(ScriptedReply::ok(infoSeekPage(25, 4)));
    // Depth 25 is a single page. Each failure shows the Unable caption, and the same page is asked
    // again, up to three attempts.
    rig.check.run(QStringLiteral("www.mysite.com"), QStringLiteral("25"));
    const QList<QByteArray> targets = rig.targets();
    QCOMPARE(targets.size(), 3);
    QCOMPARE(targets.at(1), targets.at(0));
    QCOMPARE(targets.at(2), targets.at(0));
    QCOMPARE(rig.captionsOf(RankEngine::InfoSeek),
             (QStringList{"Checking InfoSeek results 1 to 25", "Unable to rank - Try Later",
                          "Checking InfoSeek results 1 to 25", "Unable to rank - Try Later",
                          "Checking InfoSeek results 1 to 25", "Checked InfoSeek"}));
    QCOMPARE(rig.positionsOf(RankEngine::InfoSeek), QList<int>{4});
    // Each failed attempt emits one error text in this exact format, with the status code and
    // reason phrase.
    QCOMPARE(rig.errors, (QStringList{"Error   : 151: 500 Internal Server Error", "Error   : 151: 404 Not Found"}));
}

// Three failed attempts end InfoSeek's loop; Yahoo is asked next.
void TestRankCheck::failsForever()
{
    Rig rig;
    // After InfoSeek's three failures, Yahoo gets the default reply and finishes normally.
    rig.ticked = {RankEngine::InfoSeek, RankEngine::Yahoo};
    for (int i = 0; i < 3; ++i)
        rig.server.enqueue(ScriptedReply::status(503, "Service Unavailable"));
    rig.check.run(QStringLiteral("www.mysite.com"), QStringLiteral("50"));
    const QList<QByteArray> targets = rig.targets();
    QCOMPARE(targets.size(), 4);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(targets.at(i), QByteArray("/Titles?qt=red+blue+green&lk=ip-noframes&st=1&rf=0&nh=25"));
    QVERIFY(targets.at(3).startsWith("/search?o=1&p=red+blue+green"));
    QCOMPARE(rig.captionsOf(RankEngine::InfoSeek).last(), QStringLiteral("Unable to rank - Try Later"));
    QCOMPARE(rig.positionsOf(RankEngine::InfoSeek), QList<int>{0});
    // One error for each failed attempt.
    QCOMPARE(rig.errors, QStringList(3, QStringLiteral("Error   : 151: 503 Service Unavailable")));
    QCOMPARE(rig.captionsOf(RankEngine::Yahoo).last(), QStringLiteral("Checked Yahoo"));
}

// A server that takes the request and never answers: each attempt ends at
// the time-out, and after the third the next engine is asked.
void TestRankCheck::neverAnswers()
{
    Rig rig;
    // A short time-out keeps each hanging attempt from holding the test up.
    rig.check.setTimeout(200);
    rig.ticked = {RankEngine::Excite, RankEngine::WebCrawler};
    // Four hangs cover Excite's single first-page attempt and the three attempts at its later
    // page. WebCrawler, the fifth request, gets the default reply.
    for (int i = 0; i < 4; ++i)
        rig.server.enqueue(ScriptedReply::hang());
    rig.check.run(QStringLiteral("www.mysite.com"), QStringLiteral("50"));
    // Excite: its first page once, then its later page three times.
    const QList<QByteArray> targets = rig.targets();
    QCOMPARE(targets.size(), 5);
    QVERIFY(targets.at(0).contains("&Search=Find%21&sorig=rpage"));
    QVERIFY(targets.at(1).contains("&start=-50&"));
    // The third and fourth targets repeat the later page, as retries of it.
    QCOMPARE(targets.at(3), targets.at(1));
    QVERIFY(targets.at(4).startsWith("/cgi-bin/WebQuery?"));
    QCOMPARE(rig.captionsOf(RankEngine::Excite).last(), QStringLiteral("Unable to rank - Try Later"));
    QCOMPARE(rig.positionsOf(RankEngine::Excite), QList<int>{0});
    QCOMPARE(rig.captionsOf(RankEngine::WebCrawler).last(), QStringLiteral("Checked Web Crawler"));
}

void TestRankCheck::untickedEngineKeepsEarlierResult()
{
    Rig rig;
    rig.ticked = {RankEngine::InfoSeek};
    rig.server.enqueue(ScriptedReply::ok(infoSeekPage(25, 2)));
    rig.check.run(QStringLiteral("www.mysite.com"), QStringLiteral("25"));
    // The first run stores InfoSeek's result at position 2.
    QCOMPARE(rig.check.result(RankEngine::InfoSeek).position, 2);

    rig.captions.clear();
    rig.positions.clear();
    rig.lamps.clear();
    // In the second run InfoSeek is unticked. It gets no caption, position or lamp signal, and
    // result() still holds its earlier position and caption.
    rig.ticked = {RankEngine::LycosPro};
    rig.check.run(QStringLiteral("www.mysite.com"), QStringLiteral("25"));
    QVERIFY(rig.captionsOf(RankEngine::InfoSeek).isEmpty());
    QVERIFY(rig.positionsOf(RankEngine::InfoSeek).isEmpty());
    for (const auto &lamp : rig.lamps)
        QCOMPARE(lamp.first, RankEngine::LycosPro);
    QCOMPARE(rig.check.result(RankEngine::InfoSeek).position, 2);
    QCOMPARE(rig.check.result(RankEngine::InfoSeek).caption, QStringLiteral("Checked InfoSeek"));
}

// The phrase is read for every request.
void TestRankCheck::phraseChangedDuringCheck()
{
    Rig rig;
    rig.ticked = {RankEngine::Yahoo, RankEngine::WebCrawler};
    // requestReceived fires as each request arrives. Changing the phrase at the first one shows
    // the check reads the phrase again for every later request.
    QObject::connect(&rig.server, &HttpServerFixture::requestReceived, [&rig](int index) {
        if (index == 0)
            rig.phrase = QStringLiteral("other+words");
    });
    rig.check.run(QStringLiteral("www.mysite.com"), QStringLiteral("100"));
    const QList<QByteArray> targets = rig.targets();
    // Depth 100 gives two Yahoo pages and two WebCrawler pages.
    QCOMPARE(targets.size(), 4);
    QVERIFY(targets.at(0).startsWith("/search?o=1&p=red+blue+green&"));
    QVERIFY(targets.at(1).startsWith("/search?o=1&p=other+words&"));
    QVERIFY(targets.at(3).startsWith("/cgi-bin/WebQuery?search=other+words&"));
}

// Each engine's box is read when its turn comes.
void TestRankCheck::tickChangedDuringCheck()
{
    Rig rig;
    rig.ticked = {RankEngine::Yahoo};
    // HotBot is ticked while Yahoo's single request is in progress. It is still asked, because its
    // box is read when its turn comes after Yahoo's.
    QObject::connect(&rig.server, &HttpServerFixture::requestReceived, [&rig](int index) {
        if (index == 0)
            rig.ticked.insert(RankEngine::HotBot);
    });
    rig.check.run(QStringLiteral("www.mysite.com"), QStringLiteral("50"));
    const QList<QByteArray> targets = rig.targets();
    QCOMPARE(targets.size(), 2);
    QVERIFY(targets.at(1).contains("/hResult.html?SM=MC&"));
}

// The response buffer: header values, then the body chunks, each a line of
// its own; the text searched holds the header values too.
void TestRankCheck::pageTextIsHeadersThenBody()
{
    Rig rig;
    rig.ticked = {RankEngine::WebCrawler};
    // The header value looks like a WebCrawler result link while the body chunks hold none. A
    // found position therefore shows the searched text includes header values.
    rig.server.enqueue(ScriptedReply::ok(QByteArray())
                           .header("X-Note", "% </B>http://www.mysite.com/</A>")
                           .chunk("first chunk")
                           .chunk("second chunk", 50));
    rig.check.run(QStringLiteral("www.mysite.com"), QStringLiteral("50"));
    QVERIFY(rig.memo.contains(QStringLiteral("% </B>http://www.mysite.com/</A>")));
    // Each body chunk is its own memo entry, in the order received.
    QCOMPARE(rig.memo.mid(rig.memo.size() - 2), (QStringList{"first chunk", "second chunk"}));
    QVERIFY(rig.check.pageText().contains("% </B>http://www.mysite.com/</A>\r\n"));
    // In the page text the two chunks are run together and followed by CRLF.
    QVERIFY(rig.check.pageText().endsWith("first chunksecond chunk\r\n"));
    QCOMPARE(rig.positionsOf(RankEngine::WebCrawler), QList<int>{1});
}

// Where the network cuts the body does not change the result.
void TestRankCheck::siteSplitAcrossChunksIsFound()
{
    Rig rig;
    rig.ticked = {RankEngine::WebCrawler};
    rig.server.enqueue(
        ScriptedReply::ok(QByteArray()).chunk("<b>1% </B><A HREF=http://www.mys").chunk("ite.com/>Mine</A>", 50));
    rig.check.run(QStringLiteral("www.mysite.com"), QStringLiteral("50"));
    QCOMPARE(rig.positionsOf(RankEngine::WebCrawler), QList<int>{1});
}

void TestRankCheck::secondRunRefusedWhileRunning()
{
    Rig rig;
    rig.ticked = {RankEngine::Yahoo};
    bool second = true;
    bool wasRunning = false;
    // The handler runs while the outer run is still in progress. It checks isRunning and tries a
    // second run, which must return false and send nothing.
    QObject::connect(&rig.server, &HttpServerFixture::requestReceived, [&](int) {
        wasRunning = rig.check.isRunning();
        second = rig.check.run(QStringLiteral("www.mysite.com"), QStringLiteral("50"));
    });
    QVERIFY(rig.check.run(QStringLiteral("www.mysite.com"), QStringLiteral("50")));
    QVERIFY(wasRunning);
    QVERIFY(!second);
    // Only the outer run's one request reaches the server.
    QCOMPARE(rig.server.requestCount(), 1);
    QVERIFY(!rig.check.isRunning());
}

// Aborting (the main window closing) ends the request and the whole check.
void TestRankCheck::abortEndsTheCheck()
{
    Rig rig;
    rig.ticked = {RankEngine::InfoSeek, RankEngine::Yahoo, RankEngine::WebCrawler};
    // The first InfoSeek request hangs, and abort is called as soon as it arrives.
    rig.server.enqueue(ScriptedReply::hang());
    QObject::connect(&rig.server, &HttpServerFixture::requestReceived, [&](int) { rig.check.abort(); });
    int finished = 0;
    QObject::connect(&rig.check, &RankCheck::finished, [&] { ++finished; });
    QVERIFY(rig.check.run(QStringLiteral("www.mysite.com"), QStringLiteral("100")));
    // Yahoo and WebCrawler are never asked, and finished is emitted exactly once.
    QCOMPARE(rig.server.requestCount(), 1);
    QCOMPARE(finished, 1);
    QVERIFY(rig.errors.isEmpty());
    // The aborted engine's lamp is turned off, and no error message is emitted for the cut
    // request.
    QCOMPARE(rig.lamps.last(), qMakePair(RankEngine::InfoSeek, false));
    QVERIFY(!rig.check.isRunning());
}

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestRankCheck)
#include "tst_rankcheck.moc"
