#pragma once
// The eight engines of the ranking check: their order, page sizes, captions,
// result-link markers, request URLs, and the search for the site among the
// links of a result page.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

class Endpoints;

// In the order the check asks them.
enum class RankEngine { InfoSeek, Yahoo, AltaVista, AOLNetFind, LycosPro, Excite, HotBot, WebCrawler };
constexpr int kRankEngineCount = 8;

// First page of AOL NetFind, Excite and HotBot, which ask it in a form of its
// own; every other page is a Later page.
enum class RankPage { First, Later };

struct RankEngineInfo
{
    RankEngine engine;
    const char *endpointKey;  // host key of data/endpoints.lmx
    int pageSize;             // results per page
    const char *firstPrefix;  // progress caption prefix of the first page
    const char *laterPrefix;  // ... of later pages (differs for HotBot only)
    const char *finalCaption;
    const char *marker;      // text before each result link
    const char *terminator;  // text after it
    bool hasFirstPage;       // asks its first page with a request of its own
};

const RankEngineInfo &rankEngineInfo(RankEngine engine);
QList<RankEngine> rankEngines();  // in the check's order
inline int rankIndex(RankEngine engine)
{
    return int(engine);
}

// Caption texts beside the engines' own.
QString rankUnableCaption();   // "Unable to rank - Try Later"
QString rankNoMatchCaption();  // "No Match - See Alta Vista"

// The search depth from the depth field: a text that is no whole number gives
// 100, a value above 500 gives 500; no lower bound.
int rankDepth(const QString &text);
// The phrase with every blank turned into "+".
QString rankPhrase(const QString &typed);
// The phrase as it goes into a URL: "+" and every other character a URL can
// carry stay as typed; "#", a "%" that starts no escape, blanks, controls and
// non-ASCII characters (as UTF-8) are %-escaped.
QString rankPhraseForUrl(const QString &phrase);

// The full request URL of one page: "http://" + the engine's host, then its
// path and query with the phrase (as typed; escaped here) and start offset s.
QString rankRequestUrl(RankEngine engine, RankPage page, int s, const QString &phrase, const Endpoints &endpoints);

// The position of `site` among the marker-led links of `page` (1 = the first
// link taken), 0 when it is not there. After each marker the link is the text
// from the first "http:" up to the terminator (or to the end of the page when
// none follows); site and link compare with A-Z taken as a-z; markers,
// "http:" and terminators compare exactly. An empty site is never found.
// Linear in the size of the page.
int findrank(QByteArrayView page, QByteArrayView marker, QByteArrayView terminator, QByteArrayView site);
int findrank(const QString &page, const QString &marker, const QString &terminator, const QString &site);
