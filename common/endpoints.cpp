/*
 * Keeps the configurable hosts, path segments and URLs, with a built-in table as defaults and an
 * ini file as overrides. Each table entry has a kind that chooses its check: host, segment or URL.
 * load reads every table key from the file and keeps only values that pass isValidValue. value
 * looks first in the overrides by lower-case key, then in the table. save writes every table key
 * back with its current value.
 */
#include "endpoints.h"

#include "inifile.h"

#include <QDir>
#include <QRegularExpression>
#include <QUrl>

#include <utility>
#include <vector>

namespace {

const QString kSection = QStringLiteral("Endpoints");

enum class Kind { Host, Segment, Url };

struct Entry
{
    // key and value point to string literals, so they stay valid for the program's life.
    const char *key;
    const char *value;
    Kind kind;
};

// The shipped values. The maker runs no server, so its addresses use the
// reserved ".invalid" domain; installations and tests point them elsewhere.
const std::vector<Entry> &entries()
{
    // Built on first use; keys() and save() follow this order.
    static const std::vector<Entry> list = {
        // Add-URL hosts of the engines whose request URL is built from the site data.
        {"Infoseek", "www.infoseek.com", Kind::Host},
        {"Meta Data", "www.metadata.net", Kind::Host},
        {"Lycos UK", "www.lycos.co.uk", Kind::Host},
        {"Lycos Germany", "www.lycos.de", Kind::Host},
        {"Lycos Sweden", "www.lycos.se", Kind::Host},
        {"Lycos", "www.lycos.com", Kind::Host},
        {"Intersearch", "www.intersearch.com.au", Kind::Host},
        {"Infospace", "www.infospace.com", Kind::Host},
        {"HotBot", "www.hotbot.com", Kind::Host},
        {"Fireball", "www.fireball.de", Kind::Host},
        {"Eule", "www.eule.de", Kind::Host},
        {"Scrub The Web", "www.scrubtheweb.com", Kind::Host},
        {"Northern Light", "www.northernlight.com", Kind::Host},
        {"Austronaut", "www.austronaut.at", Kind::Host},
        {"Ariana", "www.ariana.at", Kind::Host},
        {"Anzwers", "www.anzwers.com.au", Kind::Host},
        {"Euro Seek Links", "www.euroseek.com", Kind::Host},
        {"Alta Vista", "www.altavista.com", Kind::Host},
        {"AnzwersSegment", "Az7Wq3Lmc88d2f58e1faa1b1e499b7beb60bbb0b", Kind::Segment},
        // Ranking check.
        {"RankInfoSeek", "www.infoseek.com", Kind::Host},
        {"RankYahoo", "search.yahoo.com", Kind::Host},
        {"RankAltaVista", "www.altavista.com", Kind::Host},
        {"RankAOLNetFind", "netfind.aol.com", Kind::Host},
        {"RankLycosPro", "lycospro.lycos.com", Kind::Host},
        {"RankExcite", "search.excite.com", Kind::Host},
        {"RankHotBot", "www.hotbot.com", Kind::Host},
        {"RankWebCrawler", "www.webcrawler.com", Kind::Host},
        {"RankHotBotSegment", "Hb4Kx9Tr32cd066abd32c524ff3f4108623e8909", Kind::Segment},
        // Result pages of the site check.
        {"SearchInfoSeek", "www.infoseek.com", Kind::Host},
        {"SearchYahoo", "search.yahoo.com", Kind::Host},
        {"SearchAltaVista", "www.altavista.com", Kind::Host},
        {"SearchLycos", "www.lycos.com", Kind::Host},
        {"SearchAOLNetFind", "netfind.aol.com", Kind::Host},
        {"SearchExcite", "search.excite.com", Kind::Host},
        {"SearchHotBot", "www.hotbot.com", Kind::Host},
        {"SearchWebCrawler", "www.webcrawler.com", Kind::Host},
        // The maker.
        {"MakerWeb", "www.quillmarkhq.invalid", Kind::Host},
        {"SignUpForm", "http://www.quillmarkhq.invalid/cgi-bin/qmannounce", Kind::Url},
        {"UpdateArchive", "http://www.quillmarkhq.invalid/lumaro/engines/lmeng.zip", Kind::Url},
    };
    return list;
}

const Entry *find(const QString &key)
{
    for (const Entry &e : entries()) {
        // Case-insensitive like the lower-cased keys of m_values, so "makerweb" finds MakerWeb.
        if (QString::compare(QLatin1String(e.key), key, Qt::CaseInsensitive) == 0)
            return &e;
    }
    return nullptr;
}

bool hasControlOrBlank(const QString &text)
{
    for (const QChar c : text) {
        // Catches space, C0 controls and DEL; characters above DEL, such as a non-breaking space,
        // pass.
        if (c.unicode() <= 0x20 || c.unicode() == 0x7F)
            return true;
    }
    return false;
}

bool isValidPort(QStringView digits)
{
    // More than five digits is refused before conversion; "0" and "65536" fail the range check,
    // while "080" passes as 80.
    if (digits.isEmpty() || digits.size() > 5)
        return false;
    bool ok = false;
    const int port = digits.toInt(&ok);
    return ok && port >= 1 && port <= 65535;
}

// DNS limits: a label holds 1 to 63 characters, the whole name at most 253.
bool withinDnsLimits(QStringView name)
{
    if (name.size() > 253)
        return false;
    // split keeps empty parts, which have size 0 and pass.
    for (const QStringView label : name.split(QLatin1Char('.'))) {
        if (label.size() > 63)
            return false;
    }
    return true;
}

bool isValidHost(const QString &value)
{
    // A DNS name or IPv4 address, or an IPv6 address in brackets, then an
    // optional ":port". Nothing that could carry a path, query or user part.
    static const QRegularExpression re(
        QStringLiteral("^(?:([A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)*)"
                       "|(\\[[0-9A-Fa-f:.]+\\]))(?::([0-9]+))?$"));
    const QRegularExpressionMatch m = re.match(value);
    if (!m.hasMatch())
        return false;
    // A port must lie in 1 to 65535: "host:0" and "host:70000" match the pattern but are refused
    // here.
    if (m.capturedLength(3) > 0 || value.endsWith(QLatin1Char(':'))) {
        if (!isValidPort(m.capturedView(3)))
            return false;
    }
    // Only the name form is length-checked; a 64-character label matches the pattern but fails
    // here.
    if (m.capturedLength(1) > 0 && !withinDnsLimits(m.capturedView(1)))
        return false;
    // The value only counts when the HTTP client can send to it: a host its
    // URL parser refuses (a malformed IPv6 address, say) would fail every
    // request with "Invalid URL".
    const QUrl url(QStringLiteral("http://") + value + QLatin1Char('/'), QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty();
}

bool isValidSegment(const QString &value)
{
    // Eight letters or digits, then 32 hexadecimal digits: 40 characters in all.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9]{8}[0-9A-Fa-f]{32}$"));
    return re.match(value).hasMatch();
}

bool isValidUrl(const QString &value)
{
    if (hasControlOrBlank(value))
        return false;
    const QUrl url(value, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return false;
    // A query and a path are allowed; user info, a fragment or a host beyond DNS limits is not.
    return !url.host().isEmpty() && withinDnsLimits(url.host()) && url.userInfo().isEmpty() && !url.hasFragment();
}

}  // namespace

QMap<QString, QString> Endpoints::defaults()
{
    QMap<QString, QString> map;
    // QMap orders keys by text, so defaults() does not keep the table's order; keys() does.
    for (const Entry &e : entries())
        map.insert(QLatin1String(e.key), QLatin1String(e.value));
    return map;
}

QStringList Endpoints::keys()
{
    QStringList list;
    for (const Entry &e : entries())
        list.append(QLatin1String(e.key));
    return list;
}

QString Endpoints::path(const QString &dataDir)
{
    return dataDir + QStringLiteral("/endpoints.lmx");
}

bool Endpoints::isValidValue(const QString &key, const QString &value)
{
    if (value.isEmpty())
        return false;
    const Entry *e = find(key);
    // A key outside the table only needs a value without blanks or controls.
    if (!e)
        return !hasControlOrBlank(value);
    switch (e->kind) {
    case Kind::Host:
        return isValidHost(value);
    case Kind::Segment:
        return isValidSegment(value);
    case Kind::Url:
        return isValidUrl(value);
    }
    return false;
}

Endpoints Endpoints::load(const QString &dataDir)
{
    Endpoints result;
    const IniFile ini(path(dataDir));
    for (const Entry &e : entries()) {
        const QString key = QLatin1String(e.key);
        // A missing or empty value fails isValidValue, so no override is set and value() falls
        // back to the table.
        const QString value = ini.readString(kSection, key);
        // A value of the wrong form (an update that carries a path in a host
        // key, say) keeps the built-in value rather than send requests astray.
        if (isValidValue(key, value))
            result.set(key, value);
    }
    return result;
}

QString Endpoints::value(const QString &key) const
{
    // Overrides are stored under lower-case keys, so set("MakerWeb", x) then value("makerweb")
    // gives x.
    const auto it = m_values.constFind(key.toLower());
    if (it != m_values.constEnd())
        return it.value();
    if (const Entry *e = find(key))
        return QLatin1String(e->value);
    return QString();
}

QString Endpoints::httpBase(const QString &key) const
{
    return QStringLiteral("http://") + value(key);
}

QString Endpoints::makerHomePage() const
{
    return httpBase(QStringLiteral("MakerWeb")) + QStringLiteral("/home.htm");
}

QString Endpoints::productHomePage() const
{
    return httpBase(QStringLiteral("MakerWeb")) + QStringLiteral("/lumaro/home.htm");
}

void Endpoints::set(const QString &key, const QString &value)
{
    // No validation here; only load filters values through isValidValue.
    m_values.insert(key.toLower(), value);
}

void Endpoints::save(const QString &dataDir) const
{
    // Creates the folder first so the file can be written there.
    QDir().mkpath(dataDir);
    IniFile ini(path(dataDir));
    for (const Entry &e : entries()) {
        const QString key = QLatin1String(e.key);
        // Writes value(key), so table defaults are written for keys never overridden; keys set but
        // not in the table are not written.
        ini.writeString(kSection, key, value(key));
    }
    ini.save();
}
