/*
 * Holds the fixed table of the eight engines and the functions the check builds on. They look an
 * engine up, turn a phrase into its URL form, assemble each page's request URL from the engine's
 * host key and start offset, and find the site's position among a page's result links.
 * rankEngineInfo indexes the table by the enum's value, so the rows must stay in the enum's order;
 * rankEngines lists them in that same order. Nothing here keeps state between calls.
 */
#include "rankengines.h"

#include "apperror.h"
#include "endpoints.h"

#include <array>

namespace {

// One row per engine, fields in RankEngineInfo's order: engine, host key, page size, first and
// later caption prefixes, final caption, marker, terminator, and whether the first page has a
// request of its own. Row i must hold the engine whose enum value is i, since rankEngineInfo looks
// rows up by position.
const std::array<RankEngineInfo, kRankEngineCount> kEngines = {{
    {RankEngine::InfoSeek, "RankInfoSeek", 25, "Checking InfoSeek results ", "Checking InfoSeek results ",
     "Checked InfoSeek", "%</b>", " ", false},
    {RankEngine::Yahoo, "RankYahoo", 50, "Checking Yahoo results ", "Checking Yahoo results ", "Checked Yahoo", "HREF",
     "<b>", false},
    {RankEngine::AltaVista, "RankAltaVista", 10, "Checking Alta Vista results ", "Checking Alta Vista results ",
     "Checked Alta Vista", ". </b>", " ", false},
    {RankEngine::AOLNetFind, "RankAOLNetFind", 50, "Checking NetFind results ", "Checking NetFind results ",
     "Checked AOL Net Find", "geneva,arial\">", " ", true},
    {RankEngine::LycosPro, "RankLycosPro", 50, "Checking Lycos Pro results ", "Checking Lycos Pro results ",
     "Checked Lycos Pro", "%]", " ", false},
    {RankEngine::Excite, "RankExcite", 50, "Checking Excite results ", "Checking Excite results ", "Checked Excite",
     "% </B></FONT>", " ", true},
    {RankEngine::HotBot, "RankHotBot", 50, "Checking Hot Bot results ", "Checking HotBot results ", "Checked Hot Bot",
     ". </B>", "%</font>", true},
    {RankEngine::WebCrawler, "RankWebCrawler", 50, "Checking WC results ", "Checking WC results ",
     "Checked Web Crawler", "% </B>", "</A>", false},
}};

// Upper-case digits, so every escaped byte is written as two upper-case hex characters.
const char kHexDigits[] = "0123456789ABCDEF";

bool isHex(QChar c)
{
    const char16_t u = c.unicode();
    // Only ASCII digits and the letters a-f in either case count; this decides whether a '%'
    // already begins an escape.
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

// Writes each byte as '%' and two hex digits, high nibble first: '#' (0x23) becomes %23 and 0x7F
// becomes %7F. Each byte is taken unsigned, so values of 0x80 and above still index the 16-entry
// table.
void appendEscaped(QString &out, const QByteArray &bytes)
{
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        out += QLatin1Char('%');
        out += QLatin1Char(kHexDigits[b >> 4]);
        out += QLatin1Char(kHexDigits[b & 0x0F]);
    }
}

inline char lowerAscii(char c)
{
    // Only A-Z change; the bytes of UTF-8 sequences and everything else stay as they are, so
    // non-ASCII text compares exactly.
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

}  // namespace

const RankEngineInfo &rankEngineInfo(RankEngine engine)
{
    // at() throws std::out_of_range for a value outside the table instead of reading past it.
    return kEngines.at(size_t(engine));
}

QList<RankEngine> rankEngines()
{
    QList<RankEngine> list;
    for (const RankEngineInfo &info : kEngines)
        list.append(info.engine);
    return list;
}

QString rankUnableCaption()
{
    return QStringLiteral("Unable to rank - Try Later");
}

QString rankNoMatchCaption()
{
    return QStringLiteral("No Match - See Alta Vista");
}

int rankDepth(const QString &text)
{
    // Examples: "750" gives 500, "abc" gives 100 (strToIntDef's default), and "-5" stays -5.
    const int depth = strToIntDef(text, 100);
    return depth > 500 ? 500 : depth;
}

QString rankPhrase(const QString &typed)
{
    QString phrase = typed;
    phrase.replace(QLatin1Char(' '), QLatin1Char('+'));
    return phrase;
}

QString rankPhraseForUrl(const QString &phrase)
{
    QString out;
    out.reserve(phrase.size());
    for (qsizetype i = 0; i < phrase.size(); ++i) {
        const QChar c = phrase.at(i);
        const char16_t u = c.unicode();
        if (u == '%') {
            // Kept only when two hex digits follow: "%2F" passes as it is, while "%zz", or "%4" at
            // the end, gets its '%' written as %25. The i + 2 < size test keeps both look-ahead
            // reads inside the phrase.
            if (i + 2 < phrase.size() && isHex(phrase.at(i + 1)) && isHex(phrase.at(i + 2)))
                out += c;
            else
                out += QLatin1String("%25");
        } else if (u <= 0x20 || u == 0x7F || u == '#') {
            // Blank, controls up to 0x20, DEL and '#' are escaped, so a blank becomes %20 and '#'
            // cannot cut the query short.
            appendEscaped(out, QByteArray(1, char(u)));
        } else if (u < 0x80) {
            out += c;
        } else {
            // A surrogate pair goes as one UTF-8 sequence.
            qsizetype len = 1;
            // Only a high surrogate followed by a low one is taken as one character of two units,
            // so its four UTF-8 bytes are escaped together; é (U+00E9) gives %C3%A9.
            if (c.isHighSurrogate() && i + 1 < phrase.size() && phrase.at(i + 1).isLowSurrogate())
                len = 2;
            appendEscaped(out, phrase.mid(i, len).toUtf8());
            // Skips the low surrogate already written; the loop's own ++i then moves past the high
            // one.
            i += len - 1;
        }
    }
    return out;
}

QString rankRequestUrl(RankEngine engine, RankPage page, int s, const QString &phrase, const Endpoints &endpoints)
{
    const RankEngineInfo &info = rankEngineInfo(engine);
    // The phrase is escaped once and shared by every branch; n is the zero-based start offset as
    // text.
    const QString p = rankPhraseForUrl(phrase);
    const QString n = QString::number(s);
    QString path;
    switch (engine) {
    case RankEngine::InfoSeek:
        // InfoSeek and Lycos Pro count results from 1, so they get the offset plus one: s = 0
        // sends st=1.
        path = QStringLiteral("/Titles?qt=") + p + QStringLiteral("&lk=ip-noframes&st=") + QString::number(s + 1)
            + QStringLiteral("&rf=0&nh=25");
        break;
    case RankEngine::Yahoo:
        path = QStringLiteral("/search?o=1&p=") + p + QStringLiteral("&d=y&n=50&n=50&n=50&hc=5&hs=952&h=s&b=") + n;
        break;
    case RankEngine::AltaVista:
        path = QStringLiteral("/cgi-bin/query?pg=q");
        // Alta Vista goes by tens. An s below 10 gives the first page, 10 to 19 the second with
        // the navig10 button, and from 20 on stq carries s - 10 with navig s: s = 30 sends stq=20
        // and navig30.
        if (s < 10)
            path += QStringLiteral("&what=web&kl=XX&q=") + p;
        else if (s < 20)
            path += QStringLiteral("&what=web&kl=XX&q=") + p + QStringLiteral("&navig10.x=8&navig10.y=9");
        else
            path += QStringLiteral("&stq=") + QString::number(s - 10) + QStringLiteral("&what=web&kl=XX&q=") + p
                + QStringLiteral("&navig") + n + QStringLiteral(".x=6&navig") + n + QStringLiteral(".y=14");
        break;
    case RankEngine::AOLNetFind:
        // The later-page form sends s - 50 as its start, so s = 50 sends start=0; Excite and
        // HotBot do the same below.
        if (page == RankPage::First)
            path = QStringLiteral("/search.gw?search=") + p
                + QStringLiteral("&Search=Find%21&look=excite_netfind_us&sorig=rpage&perPage=50&showSummary=false");
        else
            path = QStringLiteral("/search.gw?lk=excite_netfind_us&c=web&start=") + QString::number(s - 50)
                + QStringLiteral("&showSummary=false&s=") + p + QStringLiteral("&perPage=50");
        break;
    case RankEngine::LycosPro:
        path = QStringLiteral("/cgi-bin/pursuit?query=") + p
            + QStringLiteral("&maxhits=50&results=terse&adv=1&mtemp=java&etemp=error_java&rt=1&rtwm=500&rttf=50"
                             "&rtfd=50&rtpn=15&rtpy=50&rtor=10&first=")
            + QString::number(s + 1);
        break;
    case RankEngine::Excite:
        if (page == RankPage::First)
            path = QStringLiteral("/search.gw?search=") + p
                + QStringLiteral("&Search=Find%21&sorig=rpage&perPage=50&showSummary=false");
        else
            path = QStringLiteral("/search.gw?look=default&collection=web&search=") + p + QStringLiteral("&start=")
                + QString::number(s - 50) + QStringLiteral("&showSummary=false&perPage=50&next=Next+Results");
        break;
    case RankEngine::HotBot: {
        // The segment from the endpoints under RankHotBotSegment leads both page forms.
        const QString segment = QLatin1Char('/') + endpoints.value(QStringLiteral("RankHotBotSegment"));
        if (page == RankPage::First)
            path = segment + QStringLiteral("/hResult.html?SM=MC&MT=") + p
                + QStringLiteral("&DV=7&RG=.com&DC=50&DE=0&OPs=MDRTP&_v=2&DU=days&SW=web&search.x=25&search.y=11");
        else
            path = segment + QStringLiteral("/hResult.html?DV=7&OPs=MDRTP&MT=") + p + QStringLiteral("&base=")
                + QString::number(s - 50)
                + QStringLiteral("&DE=0&RG=.com&DC=50&DU=days&_v=2&NUMMOD=0&act.next.x=5&act.next.y=15");
        break;
    }
    case RankEngine::WebCrawler:
        path = QStringLiteral("/cgi-bin/WebQuery?search=") + p + QStringLiteral("&src=wc_more&perPage=50&start=") + n;
        break;
    }
    // The host comes from the engine's endpoint key; the path and query are appended unchanged.
    return endpoints.httpBase(QLatin1String(info.endpointKey)) + path;
}

// Every step searches forward from where the last one stopped (marker, then
// "http:", then the terminator, then the next marker), and each link is
// lowered once into a buffer that is reused, so the page is passed over a
// fixed number of times whatever the number of links.
int findrank(QByteArrayView page, QByteArrayView marker, QByteArrayView terminator, QByteArrayView site)
{
    // An empty marker would match everywhere and an empty site would lie inside every link, so
    // both give 0 at once.
    if (marker.isEmpty() || site.isEmpty())
        return 0;
    qsizetype at = page.indexOf(marker);
    if (at < 0)
        return 0;

    // The site is lowered once here and each link just before the test, so only A-Z differ in case
    // between them.
    QByteArray lowSite(site.data(), site.size());
    for (char &c : lowSite)
        c = lowerAscii(c);

    static constexpr QByteArrayView kHttp("http:");
    QByteArray link;
    int counter = 0;
    for (;;) {
        const qsizetype from = at + marker.size();
        // The link starts at the first "http:" after the marker, wherever that lies.
        const qsizetype start = page.indexOf(kHttp, from);
        if (start < 0)
            return 0;
        // Without a terminator, or when none follows, the link runs to the end of the page.
        qsizetype end = terminator.isEmpty() ? -1 : page.indexOf(terminator, start);
        if (end < 0)
            end = page.size();
        // Every link taken is counted, matched or not, so counter is the 1-based position.
        ++counter;
        // resize reuses link's storage from earlier links when it is large enough.
        link.resize(end - start);
        const char *src = page.data() + start;
        char *dst = link.data();
        for (qsizetype i = 0; i < link.size(); ++i)
            dst[i] = lowerAscii(src[i]);
        if (QByteArrayView(link).indexOf(lowSite) >= 0)
            return counter;
        // A link that ran to the end of the page leaves nothing more to search.
        if (end >= page.size())
            return 0;
        // The next marker is looked for from the terminator on, so text inside the link is never
        // taken as a marker.
        at = page.indexOf(marker, end);
        if (at < 0)
            return 0;
    }
}

int findrank(const QString &page, const QString &marker, const QString &terminator, const QString &site)
{
    // Each argument is converted to UTF-8; the temporaries live until the full expression ends, so
    // the views stay valid for the call.
    return findrank(QByteArrayView(page.toUtf8()), QByteArrayView(marker.toUtf8()), QByteArrayView(terminator.toUtf8()),
                    QByteArrayView(site.toUtf8()));
}
