#include "submissionrequest.h"

#include "apperror.h"
#include "categories.h"
#include "enginedefinition.h"
#include "inifile.h"

#include <QFileInfo>

namespace {

// The default for empty text fields; e-mail, state, zip, phone and fax have their own defaults in
// build().
const QString kNoneEntered = QStringLiteral("None Entered");

// Only an empty string is replaced; a value of blanks counts as filled and is kept.
void defaultIfEmpty(QString &value, const QString &def)
{
    if (value.isEmpty())
        value = def;
}

// True for an empty list and for a list of only empty lines; a line holding just a blank makes the
// memo non-empty.
bool memoIsEmpty(const QStringList &lines)
{
    for (const QString &line : lines) {
        if (!line.isEmpty())
            return false;
    }
    return true;
}

// formEncode yields only ASCII (letters, digits, "*-._", "+", "%" and hex digits), so reading the
// bytes as Latin-1 loses nothing.
QString enc(const QString &text)
{
    return QString::fromLatin1(RequestBuilder::formEncode(text));
}

// The site values as build() leaves them after the defaults, so a built URL carries "None Entered"
// and the like rather than empty parameters; categoryValue and anzwersSegment are inserted without
// encoding.
struct BuiltinValues
{
    QString url, title, email, name, company, city, state, country, phone, fax, descline, categoryValue, k1, k2, k3, k4,
        anzwersSegment;
};

// Path and query of a built-in engine's request URL; empty for any other name.
QString builtinPath(const QString &engine, const BuiltinValues &v)
{
    // The URL and e-mail are encoded once here and reused by most branches.
    const QString u = enc(v.url);
    const QString e = enc(v.email);
    // Each of the first four keywords is encoded on its own, then joined by "+"; an empty keyword
    // leaves two "+" in a row, so "a", "", "b", "c" gives "a++b+c".
    const QString keywords4 =
        enc(v.k1) + QLatin1Char('+') + enc(v.k2) + QLatin1Char('+') + enc(v.k3) + QLatin1Char('+') + enc(v.k4);

    if (engine == QLatin1String("Infoseek"))
        return QStringLiteral("/AddURL/addurl?sv=IS&lk=ip-noframes&nh=10&url=") + u
            + QStringLiteral("&CAT=Add%2FUpdate+URL&pg=URL.html");
    if (engine == QLatin1String("Meta Data"))
        return QStringLiteral("/cgi-bin/RDU/Harvest/admin.cgi?url=") + u
            + QStringLiteral("&node=Rootnodes&Depth=0&max_url=1");
    // These three names share one path and differ only by the host that build() takes from the
    // endpoints.
    if (engine == QLatin1String("Lycos UK") || engine == QLatin1String("Lycos Germany")
        || engine == QLatin1String("Lycos"))
        return QStringLiteral("/cgi-bin/spider_now.pl?query=") + u + QStringLiteral("&email=") + e;
    if (engine == QLatin1String("Lycos Sweden"))
        return QStringLiteral("/cgi-bin/urlSave?url=") + u;
    if (engine == QLatin1String("Intersearch"))
        return QStringLiteral("/cgi-bin/add?u=") + u;
    if (engine == QLatin1String("Infospace"))
        return QStringLiteral("/_1_23555413__info/homepage?type=biz&title=") + enc(v.title) + QStringLiteral("&url=")
            + u + QStringLiteral("&keywords=") + keywords4 + QStringLiteral("&org=") + enc(v.company)
            + QStringLiteral("&city=") + enc(v.city) + QStringLiteral("&state=") + enc(v.state)
            + QStringLiteral("&country=") + enc(v.country) + QStringLiteral("&name=") + enc(v.name)
            + QStringLiteral("&email=") + e + QStringLiteral("&phone=") + enc(v.phone) + QStringLiteral("&fax=")
            + enc(v.fax) + QStringLiteral("&descrip=") + enc(v.descline) + QStringLiteral("&arbooos=1");
    if (engine == QLatin1String("HotBot"))
        return QStringLiteral("/addurl2.html?newurl=") + u + QStringLiteral("&email=") + e;
    if (engine == QLatin1String("Fireball"))
        return QStringLiteral("/register-fireball.fcg?url=") + u + QStringLiteral("&action=register");
    if (engine == QLatin1String("Eule"))
        return QStringLiteral("/cgi-bin/addurl.exe?URL=") + u;
    // The category value goes in as read from the definition's Categories section, not encoded.
    if (engine == QLatin1String("Scrub The Web"))
        return QStringLiteral("/cgi-bin/addurl.cgi?action=Add+Listing&Title=") + enc(v.title)
            + QStringLiteral("&Email=") + e + QStringLiteral("&URL=") + u + QStringLiteral("&cat=") + v.categoryValue
            + QStringLiteral("&Description=") + enc(v.descline) + QStringLiteral("&Keywords=") + keywords4;
    if (engine == QLatin1String("Northern Light"))
        return QStringLiteral("/cgi-bin/urlsubmit.pl?page=") + u + QStringLiteral("&contact=") + enc(v.name)
            + QStringLiteral("&email=") + e + QStringLiteral("&sb.x=37&sb.y=9");
    if (engine == QLatin1String("Austronaut"))
        return QStringLiteral("/cgi-bin/url.pl?url=") + u;
    if (engine == QLatin1String("Ariana"))
        return QStringLiteral("/abin/addurl.pl?url=") + u;
    // The first path segment comes from the endpoints, not from the site, and is inserted as
    // written.
    if (engine == QLatin1String("Anzwers"))
        return QLatin1Char('/') + v.anzwersSegment + QStringLiteral("/addurl.html?newurl=") + u
            + QStringLiteral("&email=") + e + QStringLiteral("&Send=Send");
    if (engine == QLatin1String("Euro Seek Links"))
        // This engine takes the state as its country.
        return QStringLiteral("/page?page=addurl2&ifl=uk&urlen=") + u + QStringLiteral("&name=") + enc(v.name)
            + QStringLiteral("&email=") + e + QStringLiteral("&sitename=") + enc(v.title) + QStringLiteral("&desc=")
            + enc(v.descline) + QStringLiteral("&cat=") + v.categoryValue + QStringLiteral("&country=") + enc(v.state);
    if (engine == QLatin1String("Alta Vista"))
        return QStringLiteral("/cgi-bin/newurl?ad=1&q=") + u;
    // build() calls this only for names in builtinEngines(), so every name in that list needs a
    // branch here.
    return QString();
}

}  // namespace

namespace RequestBuilder {

// Decides in build() whether the definition's ACTION is replaced by a built URL; the names are
// compared exactly, including case, with those tested in builtinPath().
const QStringList &builtinEngines()
{
    static const QStringList engines = {
        QStringLiteral("Infoseek"),
        QStringLiteral("Meta Data"),
        QStringLiteral("Lycos UK"),
        QStringLiteral("Lycos Germany"),
        QStringLiteral("Lycos Sweden"),
        QStringLiteral("Lycos"),
        QStringLiteral("Intersearch"),
        QStringLiteral("Infospace"),
        QStringLiteral("HotBot"),
        QStringLiteral("Fireball"),
        QStringLiteral("Eule"),
        QStringLiteral("Scrub The Web"),
        QStringLiteral("Northern Light"),
        QStringLiteral("Austronaut"),
        QStringLiteral("Ariana"),
        QStringLiteral("Anzwers"),
        QStringLiteral("Euro Seek Links"),
        QStringLiteral("Alta Vista"),
    };
    return engines;
}

// Works on the UTF-8 bytes, so a non-ASCII character becomes several escapes: "a b/é" gives
// "a+b%2F%C3%A9".
QByteArray formEncode(const QString &text)
{
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    // In the worst case every byte becomes three characters.
    out.reserve(utf8.size() * 3);
    for (const char ch : utf8) {
        // The cast makes bytes of 0x80 and above compare and shift as 128..255 rather than as
        // negative values.
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' || c == '-'
            || c == '.' || c == '_') {
            out += char(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            // The high nibble first, then the low one, in upper-case hex.
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

// out is reset first, so a missing definition leaves an empty request rather than one left over
// from an earlier call.
Outcome build(const QString &dataDir, const QString &engine, SiteRecord &site, const Endpoints &endpoints,
              SubmissionRequest &out)
{
    out = SubmissionRequest();

    const QString path = EngineFile::pathFor(dataDir, engine);
    // An empty path, for a name that cannot be a file name, and a missing file both count as a
    // missing definition.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return Outcome::MissingDefinition;

    const IniFile ini(path);
    return build(ini, engine, site, endpoints, out);
}

Outcome build(const IniFile &ini, const QString &engine, SiteRecord &site, const Endpoints &endpoints,
              SubmissionRequest &out)
{
    // Reset so that no field of an earlier build on the same object survives an EmptyUrl return.
    out = SubmissionRequest();
    // The joined memo is taken before anything else and is replaced below only when every memo
    // line is empty.
    out.descline = site.joinedDescription();

    const QString fieldsSection = QStringLiteral("Fields");
    QByteArray body;
    // A key that the Fields section does not name is left out of the body, though its default is
    // still written into the record. Every pair ends with "&", so a non-empty body always has a
    // trailing "&".
    auto append = [&](const QString &key, const QString &value) {
        const QString fieldName = ini.readString(fieldsSection, key);
        if (fieldName.isEmpty())
            return;
        body += fieldName.toUtf8();
        body += '=';
        body += formEncode(value);
        body += '&';
    };

    const QString url = site.fullUrl();
    // Returned before any default is written, so the caller's record is unchanged when the URL is
    // empty.
    if (url.isEmpty())
        return Outcome::EmptyUrl;
    append(QStringLiteral("URL"), url);

    // Defaults go into the caller's record even when the definition has no field for them, so
    // after a build every one of these fields is filled.
    defaultIfEmpty(site.title, kNoneEntered);
    append(QStringLiteral("TITLE"), site.title);
    defaultIfEmpty(site.name, kNoneEntered);
    append(QStringLiteral("NAME"), site.name);
    defaultIfEmpty(site.email, QStringLiteral("None@Entered"));
    append(QStringLiteral("EMAIL"), site.email);
    defaultIfEmpty(site.company, kNoneEntered);
    append(QStringLiteral("COMPANY"), site.company);
    defaultIfEmpty(site.address, kNoneEntered);
    append(QStringLiteral("ADDRESS"), site.address);
    defaultIfEmpty(site.city, kNoneEntered);
    append(QStringLiteral("CITY"), site.city);
    defaultIfEmpty(site.state, QStringLiteral("NA"));
    append(QStringLiteral("STATE"), site.state);
    defaultIfEmpty(site.zip, QStringLiteral("00000"));
    append(QStringLiteral("ZIP"), site.zip);
    defaultIfEmpty(site.country, QStringLiteral("NA"));
    append(QStringLiteral("COUNTRY"), site.country);
    defaultIfEmpty(site.phone, QStringLiteral("000-000-0000"));
    append(QStringLiteral("PHONE"), site.phone);
    defaultIfEmpty(site.fax, QStringLiteral("000-000-0000"));
    append(QStringLiteral("FAX"), site.fax);

    // The memo stays empty; only the line sent and reported gets the default.
    if (memoIsEmpty(site.desc))
        out.descline = QStringLiteral("No Description Entered");
    append(QStringLiteral("DESC"), out.descline);

    // Only an empty first keyword is defaulted, to the site URL. Empty later keywords still take
    // part in the join and leave runs such as ", , ".
    defaultIfEmpty(site.keys[0], url);
    QStringList keywords;
    for (const QString &k : site.keys)
        keywords.append(k);
    append(QStringLiteral("KEYWORDS"), keywords.join(QStringLiteral(", ")));

    // The category text is mapped to a key, and the key to this engine's own value; a key that the
    // Categories section lacks gives an empty value, which is still sent.
    const QString categoryValue =
        ini.readString(QStringLiteral("Categories"), Categories::key(Categories::lookup(site.category)));
    const QString categoryField = ini.readString(fieldsSection, QStringLiteral("category"));
    // This field is looked up under the lower-case key "category", and its value goes in
    // unencoded.
    if (!categoryField.isEmpty()) {
        body += categoryField.toUtf8();
        body += '=';
        body += categoryValue.toUtf8();
        body += '&';
    }

    // The entries "Extra1" up to the count that the file holds, in number
    // order; only the keys present are visited, whatever the count says.
    const int count =
        EngineFile::extraCount(ini.readString(QStringLiteral("ExtraFields"), QStringLiteral("extrafields")));
    const QStringList extras = EngineFile::extraEntries(ini, count);
    for (const QString &entry : extras) {
        QString fieldName, value;
        // An entry that splitPair cannot split at a comma is dropped; name and value of the others
        // go in verbatim.
        if (!EngineFile::splitPair(entry, QStringLiteral(","), fieldName, value))
            continue;
        body += fieldName.toUtf8();
        body += '=';
        body += value.toUtf8();
        body += '&';
    }

    const QString siteSection = QStringLiteral("SITE");
    // For an engine outside the built-in list, ACTION stays the request URL.
    out.url = ini.readString(siteSection, QStringLiteral("ACTION"));
    out.method = ini.readString(siteSection, QStringLiteral("METHOD"));
    out.addUrlPage = ini.readString(siteSection, QStringLiteral("URL"));
    out.body = body;

    // For a built-in engine only the URL is replaced; METHOD and the field body from the
    // definition are kept.
    if (builtinEngines().contains(engine)) {
        BuiltinValues v;
        v.url = url;
        v.title = site.title;
        v.email = site.email;
        v.name = site.name;
        v.company = site.company;
        v.city = site.city;
        v.state = site.state;
        v.country = site.country;
        v.phone = site.phone;
        v.fax = site.fax;
        v.descline = out.descline;
        v.categoryValue = categoryValue;
        v.k1 = site.keys[0];
        v.k2 = site.keys[1];
        v.k3 = site.keys[2];
        v.k4 = site.keys[3];
        v.anzwersSegment = endpoints.value(QStringLiteral("AnzwersSegment"));
        out.url = QStringLiteral("http://") + endpoints.value(engine) + builtinPath(engine, v);
    }
    // Built is returned even when the definition leaves METHOD or ACTION empty; the caller decides
    // what an unknown method means.
    return Outcome::Built;
}

}  // namespace RequestBuilder
