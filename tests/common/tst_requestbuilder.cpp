// Building a submission request from a site record and an engine definition.
#include "apperror.h"
#include "categories.h"
#include "endpoints.h"
#include "siterecord.h"
#include "submissionrequest.h"
#include "testfiles.h"

#include <QTemporaryDir>
#include <QtTest>

// Registers SiteRecord with the meta-type system so body_data can hold it in a QTest column and
// body can take it back with QFETCH.
Q_DECLARE_METATYPE(SiteRecord)

namespace {

// The site address of urlOnly, forward followed by page, form-encoded as formEncode_data pins it:
// the colon and slashes become %3A and %2F, while letters and dots stay. It is how the address
// appears in every body and every built-in URL below.
const QByteArray kEncodedUrl = "http%3A%2F%2Fwww.example.org%2F";
// In the expected bodies the keyword value is every key slot joined by this separator, empty slots
// included. The five keys of fullSite give 4 separators between them plus 13 after, 17 in all. A
// record whose only key is the site address gives that address followed by the same 17.
const QString kSep = QStringLiteral("%2C+");  // ", " on the wire

// Puts the definition where build looks for an engine: the file named after the engine with the
// .lmx suffix, directly inside the data folder passed to build.
void writeDefinition(const QString &dataDir, const QString &engine, const QByteArray &text)
{
    writeBytes(dataDir + QLatin1Char('/') + engine + QStringLiteral(".lmx"), text);
}

// The smallest record build accepts: only the address, split into its scheme part and the rest, so
// that every other field takes its default.
SiteRecord urlOnly()
{
    SiteRecord r;
    r.forward = QStringLiteral("http://");
    r.page = QStringLiteral("www.example.org/");
    return r;
}

// A record with every field filled, so no default applies and each expected value traces back to
// one assignment here.
SiteRecord fullSite()
{
    SiteRecord r = urlOnly();
    r.title = QStringLiteral("My Site");
    r.desc = QStringList{QStringLiteral("Good site")};
    // The category text for index 3. Build sends the [Categories] entry stored under 3 for it:
    // "three & more" in the full-site row and "c3" in builtinUrls_data.
    r.category = Categories::text(3);
    // Keys 0 to 4 are filled and the rest stay empty, which the 13 trailing separators in the
    // expected bodies account for.
    r.keys[0] = QStringLiteral("alpha");
    r.keys[1] = QStringLiteral("beta");
    r.keys[2] = QStringLiteral("gamma");
    r.keys[3] = QStringLiteral("delta");
    r.keys[4] = QStringLiteral("epsilon");
    r.name = QStringLiteral("Ann Lee");
    r.email = QStringLiteral("me@example.org");
    r.company = QStringLiteral("Acme");
    r.address = QStringLiteral("1 Road");
    r.city = QStringLiteral("Leeds");
    r.state = QStringLiteral("Yorks");
    r.zip = QStringLiteral("LS1");
    r.country = QStringLiteral("UK");
    r.phone = QStringLiteral("123");
    r.fax = QStringLiteral("456");
    return r;
}

// Every field named, in the editor's order and letter case.
const QByteArray kAllFields =
    "[FIELDS]\r\nURL=u\r\nTITLE=t\r\nDESC=d\r\nCATEGORY=cat\r\nKEYWORDS=k\r\nNAME=n\r\nEMAIL=e\r\n"
    "COMPANY=c\r\nFAX=fx\r\nPHONE=p\r\nCOUNTRY=co\r\nZIP=z\r\nSTATE=s\r\nCITY=ci\r\nADDRESS=a\r\n";

// Concatenates piece the given number of times, giving an empty array for zero. The pieces used
// here are plain ASCII, so the Latin-1 conversion keeps them byte for byte.
QByteArray repeated(const QString &piece, int times)
{
    QString s;
    for (int i = 0; i < times; ++i)
        s += piece;
    return s.toLatin1();
}

// Points the host of each built-in engine name at the same local address, so builtinUrls_data can
// write every expected URL as one prefix plus the engine's path. The extra segment key holds the
// text that reappears as the first path segment of one engine's URL.
Endpoints loopbackEndpoints()
{
    Endpoints e;
    // Endpoint keys here are the engine names exactly as builtinEngines returns them.
    for (const QString &engine : RequestBuilder::builtinEngines())
        e.set(engine, QStringLiteral("127.0.0.1:8080"));
    e.set(QStringLiteral("AnzwersSegment"),
          QStringLiteral("ab12CD34") + QStringLiteral("0123456789abcdef0123456789ABCDEF"));
    return e;
}

}  // namespace

// QTest runs the private slots in declaration order and calls each test once per row of the _data
// slot with the same name.
class TestRequestBuilder : public QObject
{
    Q_OBJECT

private slots:
    void builtinEngineNames();
    void formEncode_data();
    void formEncode();
    void body_data();
    void body();
    void defaultsWrittenIntoSite();
    void extras_data();
    void extras();
    void builtinUrls_data();
    void builtinUrls();
    void builtinHostsPerEngine();
    void failures();
};

// The list and its order are pinned. builtinUrls_data and loopbackEndpoints use these exact
// spellings, and a name differing only in letter case is not treated as built in.
void TestRequestBuilder::builtinEngineNames()
{
    const QStringList expected{"Infoseek", "Meta Data",       "Lycos UK",       "Lycos Germany", "Lycos Sweden",
                               "Lycos",    "Intersearch",     "Infospace",      "HotBot",        "Fireball",
                               "Eule",     "Scrub The Web",   "Northern Light", "Austronaut",    "Ariana",
                               "Anzwers",  "Euro Seek Links", "Alta Vista"};
    QCOMPARE(RequestBuilder::builtinEngines(), expected);
}

// Letters, digits and *-._ stay, and a blank becomes '+'. Every other character becomes %XX in
// upper-case hex, one escape per UTF-8 byte. That includes '~' and '/', so "100%/~" turns into
// "100%25%2F%7E".
void TestRequestBuilder::formEncode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("encoded");
    QTest::newRow("kept") << QStringLiteral("AZaz09*-._") << QByteArray("AZaz09*-._");
    // Each blank maps to its own '+', with no trimming and no collapsing of runs: six characters
    // in, six out.
    QTest::newRow("blanks") << QStringLiteral(" a  b ") << QByteArray("+a++b+");
    QTest::newRow("form syntax") << QStringLiteral("a&b=c#d+e") << QByteArray("a%26b%3Dc%23d%2Be");
    QTest::newRow("percent and slash") << QStringLiteral("100%/~") << QByteArray("100%25%2F%7E");
    QTest::newRow("controls") << QStringLiteral("a\r\nb\t") << QByteArray("a%0D%0Ab%09");
    // é is two UTF-8 bytes and € is three, hence five escapes.
    QTest::newRow("non-ASCII") << QStringLiteral("é€") << QByteArray("%C3%A9%E2%82%AC");
    // A null string encodes to an empty array rather than failing.
    QTest::newRow("empty") << QString() << QByteArray();
}

void TestRequestBuilder::formEncode()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, encoded);
    QCOMPARE(RequestBuilder::formEncode(text), encoded);
}

// Each row gives the definition text, the record, the expected body and the expected description
// line. All rows share one [SITE] section, so body can also check the URL, method and add-URL
// page, which come from there unchanged.
void TestRequestBuilder::body_data()
{
    QTest::addColumn<QByteArray>("definition");
    QTest::addColumn<SiteRecord>("site");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("descline");

    // URL is the add-URL page and ACTION is the request URL. For the non-built-in engine used
    // here, the request goes to ACTION as written.
    const QByteArray site =
        "[SITE]\r\nSITENAME=Other\r\nURL=http://add.example/\r\nMETHOD=POST\r\nACTION=http://127.0.0.1:8080/add\r\n";

    // A URL key with no field name and an empty extras count add nothing, so the body is empty.
    // The description line is still made: each memo line followed by one blank, "Good site ".
    QTest::newRow("no field named") << site + "[FIELDS]\r\nURL=\r\n[ExtraFields]\r\nextrafields=\r\n"
                                    << fullSite() << QByteArray() << QStringLiteral("Good site ");

    // Section names match regardless of letter case: [FIELDS] above, [Fields] here. Every pair
    // ends with '&', the last one included.
    QTest::newRow("url only") << site + "[Fields]\r\nURL=address\r\n"
                              << fullSite() << QByteArray("address=") + kEncodedUrl + "&"
                              << QStringLiteral("Good site ");

    // The body follows the builder's own field order, not the file's: TITLE, then CITY, then
    // KEYWORDS, although the file lists them the other way round.
    QTest::newRow("order fixed whatever the file order")
        << site + "[Fields]\r\nKEYWORDS=kw\r\nCITY=town\r\nTITLE=t\r\n"
        << fullSite()
        << QByteArray("t=My+Site&town=Leeds&kw=alpha%2C+beta%2C+gamma%2C+delta%2C+epsilon") + repeated(kSep, 13) + "&"
        << QStringLiteral("Good site ");

    // From urlOnly every field takes its default: "None Entered" for text fields, "None@Entered"
    // for the email, NA for state and country, zeros for zip and numbers, the address as first
    // key, and "No Description Entered" with no trailing blank. The empty category is not in
    // [Categories], so the entry under 0 is sent. Pairs come out as URL, title, name, email,
    // company, address, city, state, zip, country, phone, fax, description, keywords, category,
    // unlike kAllFields.
    QTest::newRow("all defaults") << site + kAllFields + "[Categories]\r\n0=zero\r\n1=one\r\n"
                                  << urlOnly()
                                  << QByteArray("u=") + kEncodedUrl
            + "&t=None+Entered&n=None+Entered&e=None%40Entered&c=None+Entered"
              "&a=None+Entered&ci=None+Entered&s=NA&z=00000&co=NA&p=000-000-0000&fx=000-000-0000"
              "&d=No+Description+Entered&k="
            + kEncodedUrl + repeated(kSep, 17) + "&cat=zero&"
                                  << QStringLiteral("No Description Entered");

    SiteRecord full = fullSite();
    // Two memo lines, each followed by one blank, give "Line one Line two ", encoded as
    // "Line+one+Line+two+".
    full.desc = QStringList{QStringLiteral("Line one"), QStringLiteral("Line two")};
    // The category value goes into the body as the definition spells it, with its blanks and '&'
    // unencoded, while the record's own values are form-encoded.
    QTest::newRow("full site") << site + kAllFields + "[Categories]\r\n0=zero\r\n3=three & more\r\n"
                               << full
                               << QByteArray("u=") + kEncodedUrl
            + "&t=My+Site&n=Ann+Lee&e=me%40example.org&c=Acme&a=1+Road"
              "&ci=Leeds&s=Yorks&z=LS1&co=UK&p=123&fx=456&d=Line+one+Line+two+"
              "&k=alpha%2C+beta%2C+gamma%2C+delta%2C+epsilon"
            + repeated(kSep, 13) + "&cat=three & more&"
                               << QStringLiteral("Line one Line two ");

    SiteRecord blankMemo = fullSite();
    // A memo holding one empty line counts as no description: the default is used, without the
    // trailing blank a real line would get.
    blankMemo.desc = QStringList{QString()};
    QTest::newRow("memo of one empty line takes the default")
        << site + "[Fields]\r\nDESC=d\r\n"
        << blankMemo << QByteArray("d=No+Description+Entered&") << QStringLiteral("No Description Entered");

    SiteRecord unknown = fullSite();
    unknown.category = QStringLiteral("No Such Category");
    // A category text not in [Categories] falls back to index 0, and the field key "category" in
    // lower case still matches CATEGORY.
    QTest::newRow("unknown category is index 0")
        << site + "[Fields]\r\ncategory=c\r\n[Categories]\r\n0=zero\r\n3=three\r\n"
        << unknown << QByteArray("c=zero&") << QStringLiteral("Good site ");

    // With no [Categories] section the category field is sent with an empty value instead of being
    // dropped.
    QTest::newRow("category field with empty value") << site + "[Fields]\r\ncategory=c\r\n"
                                                     << fullSite() << QByteArray("c=&") << QStringLiteral("Good site ");

    SiteRecord awkward = fullSite();
    // Every character formEncode escapes appears here, so the title checks that record values pass
    // through it.
    awkward.title = QStringLiteral("A&B=C #1 +x é");
    // Clearing every key slot makes the site address the default first key, hence the keyword
    // value of the address plus 17 separators.
    awkward.keys = {};
    // The field name "site title" keeps its blank: names go out as written in the definition, and
    // only values are encoded.
    QTest::newRow("site values encoded, names as written")
        << site + "[Fields]\r\nTITLE=site title\r\nKEYWORDS=kw\r\n"
        << awkward << QByteArray("site title=A%26B%3DC+%231+%2Bx+%C3%A9&kw=") + kEncodedUrl + repeated(kSep, 17) + "&"
        << QStringLiteral("Good site ");
}

// "Other" is not a built-in engine, so the endpoints have no effect on the URL here; it comes from
// ACTION.
void TestRequestBuilder::body()
{
    QFETCH(QByteArray, definition);
    QFETCH(SiteRecord, site);
    QFETCH(QByteArray, body);
    QFETCH(QString, descline);

    // A fresh folder per row, removed when tmp goes out of scope, so definitions from earlier rows
    // are not seen.
    QTemporaryDir tmp;
    writeDefinition(tmp.path(), QStringLiteral("Other"), definition);
    SubmissionRequest out;
    // site is the row's own copy, so the defaults build writes into it do not reach other rows.
    QCOMPARE(RequestBuilder::build(tmp.path(), QStringLiteral("Other"), site, loopbackEndpoints(), out),
             RequestBuilder::Outcome::Built);
    QCOMPARE(out.body, body);
    QCOMPARE(out.descline, descline);
    QCOMPARE(out.url, QStringLiteral("http://127.0.0.1:8080/add"));
    QCOMPARE(out.method, QStringLiteral("POST"));
    QCOMPARE(out.addUrlPage, QStringLiteral("http://add.example/"));
}

// build changes the record it is given: each empty field takes its default there, not only in the
// body.
void TestRequestBuilder::defaultsWrittenIntoSite()
{
    QTemporaryDir tmp;
    // The defaults go in whether or not the engine names a field for them.
    writeDefinition(tmp.path(), QStringLiteral("Bare"), "[SITE]\r\nMETHOD=GET\r\nACTION=http://127.0.0.1:8080/a\r\n");
    // Not const, because build writes into it.
    SiteRecord site = urlOnly();
    SubmissionRequest out;
    // Empty endpoints suffice because "Bare" is not built in and its URL comes from ACTION.
    QCOMPARE(RequestBuilder::build(tmp.path(), QStringLiteral("Bare"), site, Endpoints(), out),
             RequestBuilder::Outcome::Built);
    // Without a [Fields] section no pairs are produced.
    QCOMPARE(out.body, QByteArray());
    QCOMPARE(out.method, QStringLiteral("GET"));
    // The description default reaches the description line even though the record's memo stays
    // empty.
    QCOMPARE(out.descline, QStringLiteral("No Description Entered"));

    SiteRecord expected = urlOnly();
    expected.title = expected.name = expected.company = expected.address = expected.city =
        QStringLiteral("None Entered");
    expected.email = QStringLiteral("None@Entered");
    expected.state = expected.country = QStringLiteral("NA");
    expected.zip = QStringLiteral("00000");
    expected.phone = expected.fax = QStringLiteral("000-000-0000");
    // The address goes into the first key as written, unencoded, and the other key slots remain
    // empty.
    expected.keys[0] = QStringLiteral("http://www.example.org/");
    // QCOMPARE on records relies on SiteRecord's operator==.
    QCOMPARE(site, expected);
    // The default description is not stored in the record, only in the outputs.
    QVERIFY(site.desc.isEmpty());

    // A second build finds nothing left to fill.
    SiteRecord again = site;
    QCOMPARE(RequestBuilder::build(tmp.path(), QStringLiteral("Bare"), again, Endpoints(), out),
             RequestBuilder::Outcome::Built);
    QCOMPARE(again, expected);
}

// Rows vary only the [ExtraFields] section. extras keeps the rest of the definition fixed and puts
// the title pair in front of each expected body.
void TestRequestBuilder::extras_data()
{
    QTest::addColumn<QByteArray>("extraSection");
    QTest::addColumn<QByteArray>("body");

    // Five well-formed entries numbered 1 to 5, reused under different counts.
    const QByteArray five = "extra1=a,1\r\nextra2=b,2\r\nextra3=c,3\r\nextra4=d,4\r\nextra5=e,5\r\n";
    // Each entry splits at its first comma only, so "cat,Arts,Music" gives name cat and value
    // "Arts,Music". A lone comma gives an empty name and value, and "name," gives an empty value.
    // An entry with no comma and an empty entry produce nothing. Names and values go out
    // unencoded, so "a b&c" keeps its blank and ampersand.
    QTest::newRow("split rules") << QByteArray("extrafields=6\r\nextra1=cat,Arts,Music\r\nextra2=,\r\nextra3=name,"
                                               "\r\nextra4=noComma\r\nextra5=\r\nextra6=q,a b&c\r\n")
                                 << QByteArray("cat=Arts,Music&=&name=&q=a b&c&");
    // A count of 3 takes entries 1 to 3 and ignores 4 and 5.
    QTest::newRow("3 of 5") << "extrafields=3\r\n" + five << QByteArray("a=1&b=2&c=3&");
    QTest::newRow("0") << "extrafields=0\r\n" + five << QByteArray();
    // An empty count means no extras and raises no error, unlike the non-numeric count in
    // failures.
    QTest::newRow("empty count") << "extrafields=\r\n" + five << QByteArray();
    QTest::newRow("no count") << five << QByteArray();
    // A negative count takes nothing.
    QTest::newRow("negative") << "extrafields=-1\r\n" + five << QByteArray();
    // With a count above the number present, all five entries are taken; 256 is not reduced modulo
    // 256 to 0.
    QTest::newRow("256: no modulo, takes those present")
        << "extrafields=256\r\n" + five << QByteArray("a=1&b=2&c=3&d=4&e=5&");
    QTest::newRow("257") << "extrafields=257\r\n" + five << QByteArray("a=1&b=2&c=3&d=4&e=5&");
    // Entry keys match in any letter case, numbers may have gaps, and an entry numbered exactly
    // the count is included.
    QTest::newRow("gap up to 300") << QByteArray("extrafields=300\r\nExtra1=a,1\r\nEXTRA300=z,300\r\n")
                                   << QByteArray("a=1&z=300&");
    // An entry numbered above the count is dropped.
    QTest::newRow("299 stops before 300")
        << QByteArray("extrafields=299\r\nextra1=a,1\r\nextra300=z,300\r\n") << QByteArray("a=1&");
    // A count of 2147483647, the largest int, takes only the entry present; extra1 does not exist
    // and is skipped.
    QTest::newRow("huge count") << QByteArray("extrafields=2147483647\r\nextra2=b,2\r\n") << QByteArray("b=2&");
    // Only the keys present are visited, however large the count or the key numbers.
    QTest::newRow("largest count, key at the count")
        << QByteArray("extrafields=2147483647\r\nExtra2147483647=z,last\r\nextra1=a,1\r\n")
        << QByteArray("a=1&z=last&");
    // Key numbers beyond the int range, such as 2147483648, are skipped even with the largest
    // count and are not wrapped round into range.
    QTest::newRow("key number beyond any count")
        << QByteArray("extrafields=2147483647\r\nExtra99999999999=x,big\r\nExtra2147483648=y,over\r\nextra3=c,3\r\n")
        << QByteArray("c=3&");
    // A key number too large for int is skipped with a small count too, not read as some number
    // within it.
    QTest::newRow("key number beyond any count, small count")
        << QByteArray("extrafields=5\r\nExtra99999999999=x,big\r\nextra3=c,3\r\n") << QByteArray("c=3&");
    // Extras come out in number order, not file order: Extra1 is written after Extra10000000 but
    // sent first.
    QTest::newRow("ten million, first and last, in number order")
        << QByteArray("extrafields=10000000\r\nExtra10000000=z,last\r\nExtra1=a,first\r\n")
        << QByteArray("a=first&z=last&");
}

// Every row's definition names the title field, so each body starts with the title pair and the
// extras follow it.
void TestRequestBuilder::extras()
{
    QFETCH(QByteArray, extraSection);
    QFETCH(QByteArray, body);
    QTemporaryDir tmp;
    writeDefinition(tmp.path(), QStringLiteral("Other"),
                    "[SITE]\r\nMETHOD=POST\r\nACTION=http://127.0.0.1:8080/\r\n[Fields]\r\nTITLE=t\r\n[ExtraFields]\r\n"
                        + extraSection);
    SiteRecord site = fullSite();
    SubmissionRequest out;
    QCOMPARE(RequestBuilder::build(tmp.path(), QStringLiteral("Other"), site, Endpoints(), out),
             RequestBuilder::Outcome::Built);
    QCOMPARE(out.body, QByteArray("t=My+Site&") + body);
}

// For a built-in engine the URL is built from its endpoints host plus the engine's fixed path and
// query, with record values form-encoded. ACTION is ignored.
void TestRequestBuilder::builtinUrls_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("url");

    // The host loopbackEndpoints gives every built-in engine.
    const QString h = QStringLiteral("http://127.0.0.1:8080");
    const QString u = QString::fromLatin1(kEncodedUrl);
    const QString e = QStringLiteral("me%40example.org");
    // Only the first four keys appear in the built-in URLs, joined by encoded blanks; the fifth is
    // left out.
    const QString k4 = QStringLiteral("alpha+beta+gamma+delta");
    // The description line of fullSite, trailing blank included, encoded.
    const QString d = QStringLiteral("Good+site+");

    QTest::newRow("Infoseek") << "Infoseek"
                              << h + "/AddURL/addurl?sv=IS&lk=ip-noframes&nh=10&url=" + u
            + "&CAT=Add%2FUpdate+URL&pg=URL.html";
    QTest::newRow("Meta Data") << "Meta Data"
                               << h + "/cgi-bin/RDU/Harvest/admin.cgi?url=" + u + "&node=Rootnodes&Depth=0&max_url=1";
    QTest::newRow("Lycos UK") << "Lycos UK" << h + "/cgi-bin/spider_now.pl?query=" + u + "&email=" + e;
    QTest::newRow("Lycos Germany") << "Lycos Germany" << h + "/cgi-bin/spider_now.pl?query=" + u + "&email=" + e;
    QTest::newRow("Lycos Sweden") << "Lycos Sweden" << h + "/cgi-bin/urlSave?url=" + u;
    QTest::newRow("Lycos") << "Lycos" << h + "/cgi-bin/spider_now.pl?query=" + u + "&email=" + e;
    QTest::newRow("Intersearch") << "Intersearch" << h + "/cgi-bin/add?u=" + u;
    QTest::newRow("Infospace") << "Infospace"
                               << h + "/_1_23555413__info/homepage?type=biz&title=My+Site&url=" + u + "&keywords=" + k4
            + "&org=Acme&city=Leeds&state=Yorks&country=UK&name=Ann+Lee&email=" + e + "&phone=123&fax=456&descrip=" + d
            + "&arbooos=1";
    QTest::newRow("HotBot") << "HotBot" << h + "/addurl2.html?newurl=" + u + "&email=" + e;
    QTest::newRow("Fireball") << "Fireball" << h + "/register-fireball.fcg?url=" + u + "&action=register";
    QTest::newRow("Eule") << "Eule" << h + "/cgi-bin/addurl.exe?URL=" + u;
    // "c3" is the [Categories] entry under index 3, the index of fullSite's category.
    QTest::newRow("Scrub The Web") << "Scrub The Web"
                                   << h + "/cgi-bin/addurl.cgi?action=Add+Listing&Title=My+Site&Email=" + e
            + "&URL=" + u + "&cat=c3&Description=" + d + "&Keywords=" + k4;
    QTest::newRow("Northern Light") << "Northern Light"
                                    << h + "/cgi-bin/urlsubmit.pl?page=" + u + "&contact=Ann+Lee&email=" + e
            + "&sb.x=37&sb.y=9";
    QTest::newRow("Austronaut") << "Austronaut" << h + "/cgi-bin/url.pl?url=" + u;
    QTest::newRow("Ariana") << "Ariana" << h + "/abin/addurl.pl?url=" + u;
    // The path starts with the value set under the segment key in loopbackEndpoints.
    QTest::newRow("Anzwers") << "Anzwers"
                             << h + "/ab12CD340123456789abcdef0123456789ABCDEF/addurl.html?newurl=" + u + "&email=" + e
            + "&Send=Send";
    // The country parameter carries the record's state value, "Yorks".
    QTest::newRow("Euro Seek Links") << "Euro Seek Links"
                                     << h + "/page?page=addurl2&ifl=uk&urlen=" + u + "&name=Ann+Lee&email=" + e
            + "&sitename=My+Site&desc=" + d + "&cat=c3&country=Yorks";
    QTest::newRow("Alta Vista") << "Alta Vista" << h + "/cgi-bin/newurl?ad=1&q=" + u;
    // Built-in names are matched with letter case, so a lower-case spelling is handled as an
    // ordinary engine and its ACTION is used as written.
    QTest::newRow("other letter case uses ACTION") << "lycos" << QStringLiteral("http://action.example/submit?x=1");
    // A name not in builtinEngines also goes to ACTION unchanged.
    QTest::newRow("not built-in uses ACTION") << "Lycos Italy" << QStringLiteral("http://action.example/submit?x=1");
}

// The same definition is written under each row's engine name, so only the engine name differs
// between rows.
void TestRequestBuilder::builtinUrls()
{
    QFETCH(QString, engine);
    QFETCH(QString, url);
    QTemporaryDir tmp;
    // Method and field string stay as the definition has them.
    writeDefinition(tmp.path(), engine,
                    "[SITE]\r\nURL=http://add.example/\r\nMETHOD=POST\r\nACTION=http://action.example/submit?x=1\r\n"
                    "[Fields]\r\nTITLE=t\r\n[Categories]\r\n3=c3\r\n");
    SiteRecord site = fullSite();
    SubmissionRequest out;
    QCOMPARE(RequestBuilder::build(tmp.path(), engine, site, loopbackEndpoints(), out), RequestBuilder::Outcome::Built);
    QCOMPARE(out.url, url);
    // The method comes from the definition even where the built-in URL carries the values in its
    // query.
    QCOMPARE(out.method, QStringLiteral("POST"));
    // Fields named in the definition still make up the body alongside the built-in URL.
    QCOMPARE(out.body, QByteArray("t=My+Site&"));
    QCOMPARE(out.addUrlPage, QStringLiteral("http://add.example/"));
}

void TestRequestBuilder::builtinHostsPerEngine()
{
    // "Lycos UK" uses its own host, not the one of "Lycos"; values that need it
    // are encoded in the built URL; the default description line is used.
    QTemporaryDir tmp;
    // One definition with no fields, used for both engines. Its ACTION is not used, since both are
    // built in.
    const QByteArray def = "[SITE]\r\nMETHOD=GET\r\nACTION=http://action.example/\r\n";
    writeDefinition(tmp.path(), QStringLiteral("Lycos UK"), def);
    writeDefinition(tmp.path(), QStringLiteral("Euro Seek Links"), def);
    Endpoints endpoints;
    // Three distinct ports: a URL on 8081 would show the lookup took the shorter name's entry
    // instead of the engine's own.
    endpoints.set(QStringLiteral("Lycos"), QStringLiteral("127.0.0.1:8081"));
    endpoints.set(QStringLiteral("Lycos UK"), QStringLiteral("127.0.0.1:8082"));
    endpoints.set(QStringLiteral("Euro Seek Links"), QStringLiteral("127.0.0.1:8083"));

    // An email with '&', which must be escaped as %26 so it cannot end the parameter early.
    SiteRecord site = urlOnly();
    site.email = QStringLiteral("a&b@example.org");
    SubmissionRequest out;
    QCOMPARE(RequestBuilder::build(tmp.path(), QStringLiteral("Lycos UK"), site, endpoints, out),
             RequestBuilder::Outcome::Built);
    QCOMPARE(out.url,
             QStringLiteral("http://127.0.0.1:8082/cgi-bin/spider_now.pl?query=") + QString::fromLatin1(kEncodedUrl)
                 + QStringLiteral("&email=a%26b%40example.org"));
    // GET from the definition is kept.
    QCOMPARE(out.method, QStringLiteral("GET"));

    // The record keeps the defaults the first build wrote into it, which is why name and title
    // read "None Entered" below. The state's non-ASCII letter is encoded as its UTF-8 bytes.
    site.state = QStringLiteral("São Paulo");
    QCOMPARE(RequestBuilder::build(tmp.path(), QStringLiteral("Euro Seek Links"), site, endpoints, out),
             RequestBuilder::Outcome::Built);
    // cat is empty because this definition has no [Categories] section.
    QCOMPARE(out.url,
             QStringLiteral("http://127.0.0.1:8083/page?page=addurl2&ifl=uk&urlen=") + QString::fromLatin1(kEncodedUrl)
                 + QStringLiteral("&name=None+Entered&email=a%26b%40example.org&sitename=None+Entered"
                                  "&desc=No+Description+Entered&cat=&country=S%C3%A3o+Paulo"));
}

// Failures come back either as an outcome, with the record left as it was, or, for a malformed
// count, as a thrown AppError.
void TestRequestBuilder::failures()
{
    QTemporaryDir tmp;
    // A subfolder of tmp, so that "../x" from it points at a real file one level up.
    const QString dataDir = tmp.path() + QStringLiteral("/data");
    const QByteArray def = "[SITE]\r\nMETHOD=POST\r\nACTION=http://127.0.0.1:8080/\r\n[Fields]\r\nTITLE=t\r\n";
    writeDefinition(dataDir, QStringLiteral("Good"), def);
    // A file that a refused name would reach: tmp/x.lmx is data/../x.lmx.
    writeDefinition(tmp.path(), QStringLiteral("x"), def);

    SubmissionRequest out;
    {
        SiteRecord site = fullSite();
        QCOMPARE(RequestBuilder::build(dataDir, QStringLiteral("Missing"), site, Endpoints(), out),
                 RequestBuilder::Outcome::MissingDefinition);
        // Refused with MissingDefinition although data/../x.lmx exists, so this name does not
        // reach a file outside the data folder.
        QCOMPARE(RequestBuilder::build(dataDir, QStringLiteral("../x"), site, Endpoints(), out),
                 RequestBuilder::Outcome::MissingDefinition);
        // An empty engine name gets the same outcome.
        QCOMPARE(RequestBuilder::build(dataDir, QString(), site, Endpoints(), out),
                 RequestBuilder::Outcome::MissingDefinition);
        // None of the refused builds wrote defaults into the record.
        QCOMPARE(site, fullSite());
    }
    {
        // An empty site address ends the build before any default is written.
        SiteRecord site;
        site.title = QString();
        // The definition exists, so EmptyUrl comes from the record alone.
        QCOMPARE(RequestBuilder::build(dataDir, QStringLiteral("Good"), site, Endpoints(), out),
                 RequestBuilder::Outcome::EmptyUrl);
        // No default was written: the record still equals a default-constructed one.
        QCOMPARE(site, SiteRecord());
        // out has seen only failed builds, and its body is still empty.
        QCOMPARE(out.body, QByteArray());
    }
    {
        // "abc" cannot be read as a count; unlike an empty count, it is an error.
        writeDefinition(dataDir, QStringLiteral("BadCount"), def + "[ExtraFields]\r\nextrafields=abc\r\n");
        SiteRecord site = fullSite();
        try {
            // build throws here instead of returning an outcome, so reaching the next line means
            // the count was accepted.
            RequestBuilder::build(dataDir, QStringLiteral("BadCount"), site, Endpoints(), out);
            QFAIL("a count that is no integer was accepted");
        } catch (const AppError &e) {
            // The message quotes the offending text.
            QCOMPARE(e.message(), QStringLiteral("'abc' is not a valid integer value"));
        }
    }
}

// Runs the tests with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestRequestBuilder)
#include "tst_requestbuilder.moc"
