/*
 * Builds the address of a search engine's own result page for a typed site address or keywords,
 * from one fixed table. The table pairs each Engine with its caption, its endpoint key, and the
 * path and query that go around the text. Each public function looks its engine up in that table.
 * resultPageUrl asks Endpoints for the host by the engine's key and puts the text, unencoded,
 * between the table's two query parts.
 */
#include "searchcheck.h"

namespace SearchCheck {

namespace {

// One row of the engine table. `before` and `after` surround the user's text with nothing added
// between them, and an empty `after` means the text ends the address.
struct Entry
{
    Engine engine;
    const char *caption;
    const char *key;
    const char *before;  // path and query up to the text
    const char *after;   // the rest of the query
};

// Rows follow the Engine enum's order, and engines() passes that order on unchanged.
const Entry kEntries[] = {
    {Engine::InfoSeek, "InfoSeek", "SearchInfoSeek", "/Titles?col=WW&qt=url%3A", "&lk=ip-noframes"},
    {Engine::Yahoo, "Yahoo", "SearchYahoo", "/search?p=", ""},
    {Engine::AltaVista, "Alta Vista", "SearchAltaVista", "/cgi-bin/query?pg=q&what=web&kl=XX&q=", ""},
    {Engine::Lycos, "Lycos", "SearchLycos",
     "/cgi-bin/pursuit?etemp=error_nojava&mtemp=nojava&adv=1&cat=lycos&npl=matchmode%3Dand%26adv%3D1&query=", ""},
    {Engine::AolNetFind, "AOL Net Find", "SearchAOLNetFind", "/search.gw?search=", "&lk=excite_netfind_us"},
    {Engine::Excite, "Excite", "SearchExcite", "/search.gw?trace=a&search=", ""},
    {Engine::HotBot, "Hot Bot", "SearchHotBot",
     "/hResult.html/?SM=MC&MT=", "&DV=7&RG=.com&DC=10&DE=2&OPs=MDRTP&_v=2&DU=days&SW=web&search.x=20&search.y=9"},
    {Engine::WebCrawler, "Web Crawler", "SearchWebCrawler", "/cgi-bin/WebQuery?searchText=", ""},
};

// Linear search of the table; an engine value with no row gets the first row instead of failing.
const Entry &entry(Engine engine)
{
    for (const Entry &e : kEntries) {
        if (e.engine == engine)
            return e;
    }
    return kEntries[0];
}

}  // namespace

const QList<Engine> &engines()
{
    // Built once, on the first call, in the table's order.
    static const QList<Engine> list = [] {
        QList<Engine> l;
        for (const Entry &e : kEntries)
            l.append(e.engine);
        return l;
    }();
    return list;
}

QString caption(Engine engine)
{
    return QLatin1String(entry(engine).caption);
}

QString endpointKey(Engine engine)
{
    return QLatin1String(entry(engine).key);
}

QString resultPageUrl(const Endpoints &endpoints, Engine engine, const QString &text)
{
    const Entry &e = entry(engine);
    return endpoints.httpBase(QLatin1String(e.key)) + QLatin1String(e.before) + text + QLatin1String(e.after);
}

std::optional<QString> resultPageUrl(const Endpoints &endpoints, std::optional<Engine> engine, const QString &text)
{
    if (!engine)
        return std::nullopt;
    return resultPageUrl(endpoints, *engine, text);
}

}  // namespace SearchCheck
