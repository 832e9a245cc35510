// The keyword page: its bytes against golden files, the checks before a page
// is written, the refill from the site record, escaping, and the write.
#include "keywordpage.h"
#include "siterecord.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using KeywordPage::Fields;
using KeywordPage::Outcome;

namespace {

// Every call to page and generate in this file passes this value, including the calls whose output
// is compared byte for byte against the golden files, so changing it changes what those
// comparisons expect.
const QString kMaker = QStringLiteral("http://www.quillmarkhq.invalid/home.htm");

// The fields the golden files were written for.
Fields goldenFields(bool forward, const QString &image)
{
    Fields f;
    f.title = QStringLiteral("Acme Widgets");
    f.description = QStringLiteral("Widgets for every purpose");
    // There are sixteen key slots: keys 1 to 3 and 5 to 6 are set, slots 4 and 7 to 15 are blank,
    // and the sixteenth holds a space. The golden files therefore show how blank keys are joined
    // and that a key's inner space is kept.
    f.keys = {QStringLiteral("widgets"),
              QStringLiteral("gadgets"),
              QStringLiteral("tools"),
              QString(),
              QStringLiteral("parts"),
              QStringLiteral("spares"),
              QString(),
              QString(),
              QString(),
              QString(),
              QString(),
              QString(),
              QString(),
              QString(),
              QString(),
              QStringLiteral("last one")};
    f.homeUrl = QStringLiteral("http://www.acme.example/");
    f.image = image;
    f.forward = forward;
    return f;
}

QByteArray golden(const QString &name)
{
    // Reads at run time from the golden folder under the source directory given at build time, so
    // the expected pages are the files in the source tree.
    return readBytes(QStringLiteral(LUMARO_SOURCE_DIR "/tests/common/golden/keywordpage/") + name);
}

QList<QByteArray> pageLines(const QByteArray &bytes)
{
    // A page ending in a line feed splits into one empty element more than it has lines. For
    // example, "a\r\nb\r\n" gives "a\r", "b\r" and "". Each kept line still ends in its '\r'.
    QList<QByteArray> lines = bytes.split('\n');
    // Without this the counts compared in goldenPage would be one too high. Bytes after the last
    // line feed are dropped here, which is why goldenPage also compares the whole byte arrays.
    lines.removeLast();  // after the final line end
    return lines;
}

// A chooser that answers `path` and counts how often it was asked.
struct Chooser
{
    // The default empty answer is how saveChoice and cancelWritesNothing make generate report a
    // cancel.
    explicit Chooser(const QString &answer = QString()) : path(answer) {}
    QString path;
    int asked = 0;
    // Holds the choice from the most recent call only, which saveChoice reads back field by field.
    KeywordPage::SaveChoice seen;
    KeywordPage::ChoosePath fn()
    {
        // The function captures this, so the Chooser must outlive every call made through it. All
        // the tests here keep it on the stack for the whole test.
        return [this](const KeywordPage::SaveChoice &c) {
            ++asked;
            seen = c;
            return path;
        };
    }
};

}  // namespace

class TestKeywordPage : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs each test slot once per row that its _data slot adds, and QFETCH reads that row's
    // columns by name.
    void goldenPage_data();
    void goldenPage();
    void emptyKeywords();
    void checks_data();
    void checks();
    void otherHomePagesPass_data();
    void otherHomePagesPass();
    void refill();
    void keysSeventeenAndEighteenNeverAppear();
    void escaping_data();
    void escaping();
    void plainAsciiUnchanged();
    void saveChoice();
    void cancelWritesNothing();
    void shorterPageLeavesNoTail();
    void failedWriteKeepsOldPage();
    void unwritablePathReported();
};

void TestKeywordPage::goldenPage_data()
{
    QTest::addColumn<bool>("forward");
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("lineCount");
    // Forwarding adds eight lines to the page and an image adds one. So 52 = 43 + 8 + 1, and 44 =
    // 43 + 1.
    QTest::newRow("forward, image") << true << "logo.gif"
                                    << "forward_image.htm" << 52;
    QTest::newRow("forward, no image") << true << ""
                                       << "forward_noimage.htm" << 51;
    QTest::newRow("no forward, image") << false << "logo.gif"
                                       << "noforward_image.htm" << 44;
    QTest::newRow("no forward, no image") << false << ""
                                          << "noforward_noimage.htm" << 43;
}

void TestKeywordPage::goldenPage()
{
    QFETCH(bool, forward);
    QFETCH(QString, image);
    QFETCH(QString, file);
    QFETCH(int, lineCount);

    const QByteArray expected = golden(file);
    // Checks the golden file's own line count first, so a truncated or edited golden file fails
    // here rather than as a page mismatch.
    QCOMPARE(pageLines(expected).size(), lineCount);

    const QByteArray bytes = KeywordPage::page(goldenFields(forward, image), kMaker);
    const QList<QByteArray> got = pageLines(bytes);
    const QList<QByteArray> want = pageLines(expected);
    QCOMPARE(got.size(), want.size());
    // Comparing line by line first makes a failure report the first differing page line, counted
    // from one, with the generated text.
    for (int i = 0; i < want.size(); ++i)
        QVERIFY2(got.at(i) == want.at(i),
                 qPrintable(QStringLiteral("line %1: %2").arg(i + 1).arg(QString::fromLatin1(got.at(i)))));
    // The whole-array comparison still matters because pageLines drops anything after the last
    // line feed.
    QCOMPARE(bytes, expected);
    // The page has no empty lines.
    QVERIFY(!bytes.contains("\n\n"));
    // Equal counts mean every line feed is part of a CR LF pair, with no bare LF anywhere.
    QCOMPARE(bytes.count("\r\n"), bytes.count('\n'));

    // Written to the chosen file as it is.
    QTemporaryDir dir;
    Chooser chooser(dir.filePath("siteindex.htm"));
    const Outcome out = KeywordPage::generate(goldenFields(forward, image), kMaker, chooser.fn());
    QCOMPARE(out.kind, Outcome::Kind::Written);
    // generate writes exactly the bytes that page returns, with nothing added or converted.
    QCOMPARE(readBytes(dir.filePath("siteindex.htm")), expected);
    // The success text names the full chosen path, not just the file name.
    QCOMPARE(out.text,
             QStringLiteral("An HTML file named: ") + dir.filePath("siteindex.htm")
                 + QStringLiteral(" has been created.  Make sure this is in a directory with your web "
                                  "documents and add it to your site database for submission."));
}

void TestKeywordPage::emptyKeywords()
{
    Fields f;
    f.title = QStringLiteral("T");
    f.description = QStringLiteral("D");
    const QList<QByteArray> lines = pageLines(KeywordPage::page(f, kMaker));
    // With all sixteen keys empty, the keywords value is just fifteen ", " separators.
    QCOMPARE(lines.at(3), QByteArray("<META name=\"keywords\" content=\", , , , , , , , , , , , , , , \">\r"));
    // Title, description and seventeen blanks.
    const QByteArray run = "T D" + QByteArray(16, ' ');
    // The same run appears at four places in the page. Only the line endings differ: <br>, a
    // trailing blank, and </font></td>.
    QCOMPARE(lines.at(14), run + "<br>\r");
    QCOMPARE(lines.at(29), run + " \r");
    QCOMPARE(lines.at(30), run + " \r");
    QCOMPARE(lines.at(31), run + "</font></td>\r");
    // Indexes count from zero, so this is the page's tenth line. With no keys set it still keeps
    // its separators.
    QCOMPARE(lines.at(9), QByteArray("<input type=\"hidden\" name=\", , \"value=\", , \">\r"));
}

void TestKeywordPage::checks_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("homeUrl");
    QTest::addColumn<QString>("message");
    // The title check comes first: both rows without a title get this message even when the home
    // page is valid.
    const QString noTitle = QStringLiteral("You Must Enter a Site Title.");
    const QString noHome = QStringLiteral("You Must Enter your home page, or a page this file will link to.");
    QTest::newRow("no title, home page at its default") << ""
                                                        << "http://" << noTitle;
    QTest::newRow("no title, home page given") << ""
                                               << "http://a.example/" << noTitle;
    QTest::newRow("home page at its default") << "Title"
                                              << "http://" << noHome;
    QTest::newRow("empty home page") << "Title"
                                     << "" << noHome;
    QTest::newRow("blank home page") << "Title"
                                     << "   " << noHome;
}

void TestKeywordPage::checks()
{
    QFETCH(QString, title);
    QFETCH(QString, homeUrl);
    QFETCH(QString, message);

    Fields f;
    f.title = title;
    f.homeUrl = homeUrl;
    f.forward = true;
    QTemporaryDir dir;
    Chooser chooser(dir.filePath("siteindex.htm"));
    // The snapshots before and after show that a refused page leaves the folder untouched.
    const auto before = snapshot(dir.path());
    const Outcome out = KeywordPage::generate(f, kMaker, chooser.fn());
    QCOMPARE(out.kind, Outcome::Kind::Refused);
    QCOMPARE(out.text, message);
    // The chooser is never asked, so the checks run before any file is chosen.
    QCOMPARE(chooser.asked, 0);
    QCOMPARE(snapshot(dir.path()), before);
    // check on its own refuses the same fields, without generate.
    QVERIFY(KeywordPage::check(f).refused());
}

void TestKeywordPage::otherHomePagesPass_data()
{
    QTest::addColumn<QString>("homeUrl");
    QTest::newRow("a page") << "http://a.example/";
    QTest::newRow("https default") << "https://";
    QTest::newRow("default with a blank") << "http:// ";
    // A relative page name is enough.
    QTest::newRow("relative") << "index.htm";
}

void TestKeywordPage::otherHomePagesPass()
{
    QFETCH(QString, homeUrl);
    Fields f;
    f.title = QStringLiteral("Title");
    f.homeUrl = homeUrl;
    QCOMPARE(KeywordPage::check(f).kind, KeywordPage::Refusal::Kind::None);
}

void TestKeywordPage::refill()
{
    Fields current;
    current.title = QStringLiteral("old title");
    current.keys.fill(QStringLiteral("old"));
    current.description = QStringLiteral("old description");
    current.homeUrl = QStringLiteral("http://home.example/");
    current.image = QStringLiteral("pic.gif");
    current.forward = true;

    SiteRecord site;
    site.title = QStringLiteral("New Title");
    // The record holds eighteen keys while the fields hold sixteen, so only the first sixteen are
    // copied.
    for (int i = 0; i < 18; ++i)
        site.keys[size_t(i)] = QStringLiteral("k%1").arg(i + 1);
    // An empty key in the record gives an empty field, not the old "old" value.
    site.keys[4].clear();
    // The description lines are joined with a single space.
    site.desc = QStringList{QStringLiteral("first line"), QStringLiteral("second line")};
    // The record's page and forward are set here, yet homeUrl, image and forward keep the current
    // values below. refilled copies only title, keys and description from the record.
    site.page = QStringLiteral("site.example/");
    site.forward = QStringLiteral("http://");

    const Fields f = KeywordPage::refilled(current, site);
    QCOMPARE(f.title, QStringLiteral("New Title"));
    for (int i = 0; i < 16; ++i)
        QCOMPARE(f.keys[size_t(i)], i == 4 ? QString() : QStringLiteral("k%1").arg(i + 1));
    QCOMPARE(f.description, QStringLiteral("first line second line"));
    QCOMPARE(f.homeUrl, QStringLiteral("http://home.example/"));
    QCOMPARE(f.image, QStringLiteral("pic.gif"));
    QCOMPARE(f.forward, true);

    // An empty record empties the refilled edits too.
    const Fields empty = KeywordPage::refilled(current, SiteRecord());
    QVERIFY(empty.title.isEmpty());
    QVERIFY(empty.description.isEmpty());
    for (const QString &k : empty.keys)
        QVERIFY(k.isEmpty());
}

void TestKeywordPage::keysSeventeenAndEighteenNeverAppear()
{
    SiteRecord site;
    site.title = QStringLiteral("T");
    site.keys[16] = QStringLiteral("seventeenth");
    site.keys[17] = QStringLiteral("eighteenth");
    // This refills from default fields, so the only route for keys 17 and 18 into the page would
    // be through refilled.
    Fields f = KeywordPage::refilled(Fields(), site);
    f.homeUrl = QStringLiteral("http://a.example/");
    const QByteArray bytes = KeywordPage::page(f, kMaker);
    QVERIFY(!bytes.contains("seventeenth"));
    QVERIFY(!bytes.contains("eighteenth"));
}

void TestKeywordPage::escaping_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    // Each present entry is matched as a whole page line with its '\r' appended. Each absent entry
    // must not occur anywhere in the bytes.
    QTest::addColumn<QByteArrayList>("present");  // whole lines of the page
    QTest::addColumn<QByteArrayList>("absent");   // anywhere in the page

    // The title is written twice: inside TITLE and inside an HTML comment. Both copies are
    // entity-escaped.
    QTest::newRow("markup in the title") << "title"
                                         << "</TITLE><script>"
                                         << QByteArrayList{"<TITLE>&lt;/TITLE&gt;&lt;script&gt;</TITLE>",
                                                           "<!-- &lt;/TITLE&gt;&lt;script&gt; -->"}
                                         << QByteArrayList{"<script>"};
    // In the attribute, quotes become &quot; and the ampersand becomes &amp;, so the raw quoted
    // word never appears.
    QTest::newRow("quote in the description")
        << "description"
        << "say \"hi\" & go"
        << QByteArrayList{"<META name=\"description\" content=\"say &quot;hi&quot; &amp; go\">",
                          "color=\"#FFFFFF\"><small>say &quot;hi&quot; &amp; go</small></font></small></h1>"}
        << QByteArrayList{"\"hi\""};
    // The home page appears in two script lines as a double-quoted string with backslash escapes,
    // and in an href with HTML entities.
    QTest::newRow("script in the home page")
        << "homeUrl"
        << "\";alert(1);\""
        << QByteArrayList{"window.location=\"\\\";alert(1);\\\"\";", "window.location=\"\\\";alert(1);\\\"\"",
                          "<font face=\"Arial\" color=\"#FFFF00\"><a href=\"&quot;;alert(1);&quot;\">Click here</a> "
                          "</font>"}
        << QByteArrayList{"\"\";alert"};
    // Inside the script, each '<' becomes \x3C, so the typed text cannot close the script element.
    QTest::newRow("end of script in the home page")
        << "homeUrl"
        << "x</script><b>" << QByteArrayList{"window.location=\"x\\x3C/script>\\x3Cb>\";"}
        << QByteArrayList{"x</script>"};
    // In script the backslash doubles and CR LF becomes \r\n. In the href the backslash stays as
    // is and CR LF becomes &#13;&#10;. Either way the page gains no lines.
    QTest::newRow("backslash and line break in the home page")
        << "homeUrl"
        << "a\\b\r\nc"
        << QByteArrayList{"window.location=\"a\\\\b\\r\\nc\";",
                          "<font face=\"Arial\" color=\"#FFFF00\"><a href=\"a\\b&#13;&#10;c\">Click here</a> </font>"}
        << QByteArrayList{};
    // Non-ASCII in HTML text becomes a decimal character reference rather than UTF-8 bytes.
    QTest::newRow("accent in the title") << "title" << QString::fromUtf8("Caf\u00e9")
                                         << QByteArrayList{"<TITLE>Caf&#233;</TITLE>"} << QByteArrayList{"\xc3\xa9"};
    QTest::newRow("accent in the home page")
        << "homeUrl" << QString::fromUtf8("http://caf\u00e9.example/")
        << QByteArrayList{"window.location=\"http://caf\\u00E9.example/\";",
                          "<font face=\"Arial\" color=\"#FFFF00\"><a href=\"http://caf&#233;.example/\">Click here</a> "
                          "</font>"}
        << QByteArrayList{};
    // A character outside the Basic Multilingual Plane becomes one reference for its code point,
    // 128512, not two for its UTF-16 surrogates.
    QTest::newRow("character beyond the first plane")
        << "keys" << QString::fromUtf8("\U0001F600")
        << QByteArrayList{"<META name=\"keywords\" content=\"&#128512;, , , , , , , , , , , , , , , \">"}
        << QByteArrayList{};
    // An image name cannot close the src attribute or open a tag.
    QTest::newRow("markup in the image name")
        << "image"
        << "a\"><script>x" << QByteArrayList{"<p align=\"center\"><img src=\"a&quot;&gt;&lt;script&gt;x\" alt=\"\">"}
        << QByteArrayList{"<script>"};
}

void TestKeywordPage::escaping()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QByteArrayList, present);
    QFETCH(QByteArrayList, absent);

    Fields f;
    f.title = QStringLiteral("T");
    f.homeUrl = QStringLiteral("http://a.example/");
    f.forward = true;
    // Any field name not listed falls through to the first key.
    if (field == QLatin1String("title"))
        f.title = value;
    else if (field == QLatin1String("description"))
        f.description = value;
    else if (field == QLatin1String("homeUrl"))
        f.homeUrl = value;
    else if (field == QLatin1String("image"))
        f.image = value;
    else
        f.keys[0] = value;

    const QByteArray bytes = KeywordPage::page(f, kMaker);
    const QList<QByteArray> lines = pageLines(bytes);
    for (const QByteArray &line : present)
        QVERIFY2(lines.contains(line + "\r"), line.constData());
    for (const QByteArray &text : absent)
        QVERIFY2(!bytes.contains(text), text.constData());
    // Whatever was typed, the page keeps its lines and is plain ASCII.
    QCOMPARE(lines.size(), f.image.isEmpty() ? 51 : 52);
    // Every byte is below 0x80, so the page is plain ASCII.
    for (const char c : bytes)
        QVERIFY(static_cast<unsigned char>(c) < 0x80);
}

void TestKeywordPage::plainAsciiUnchanged()
{
    // Everything printable but & < > " and \ goes in as typed.
    QString printable;
    // Runs over 0x20 to 0x7E, the printable ASCII range, leaving out the five characters the
    // escaping tests cover.
    for (char c = 0x20; c < 0x7F; ++c) {
        if (!QByteArray("&<>\"\\").contains(c))
            printable += QLatin1Char(c);
    }
    Fields f;
    f.title = printable;
    f.homeUrl = printable;
    f.forward = true;
    const QList<QByteArray> lines = pageLines(KeywordPage::page(f, kMaker));
    // Title and script lines carry these characters unchanged, including the single quote and the
    // slash.
    QCOMPARE(lines.at(4), "<TITLE>" + printable.toLatin1() + "</TITLE>\r");
    QCOMPARE(lines.at(8), "window.location=\"" + printable.toLatin1() + "\";\r");
}

void TestKeywordPage::saveChoice()
{
    Fields f = goldenFields(false, QString());
    // Even a cancelled generate has asked the chooser once and passed these save settings.
    Chooser chooser;  // cancels
    KeywordPage::generate(f, kMaker, chooser.fn());
    QCOMPARE(chooser.asked, 1);
    QCOMPARE(chooser.seen.title, QStringLiteral("Save Page to your Web Server"));
    // The filter is a description and semicolon-separated patterns joined by a bar.
    QCOMPARE(chooser.seen.filter, QStringLiteral("HTML files|*.HTM;*.HTML"));
    QCOMPARE(chooser.seen.defaultSuffix, QStringLiteral("HTM"));
    QCOMPARE(chooser.seen.fileName, QStringLiteral("siteindex.htm"));
}

void TestKeywordPage::cancelWritesNothing()
{
    QTemporaryDir dir;
    const auto before = snapshot(dir.path());
    Chooser chooser;
    const Outcome out = KeywordPage::generate(goldenFields(true, QString()), kMaker, chooser.fn());
    // A cancel is neither a refusal nor a failure: it has no message and writes no file.
    QCOMPARE(out.kind, Outcome::Kind::Cancelled);
    QVERIFY(out.text.isEmpty());
    QCOMPARE(snapshot(dir.path()), before);
}

void TestKeywordPage::shorterPageLeavesNoTail()
{
    QTemporaryDir dir;
    Chooser chooser(dir.filePath("page.htm"));
    Fields big = goldenFields(true, QStringLiteral("logo.gif"));
    // A description of 2,000 characters makes the first page much longer than the second page
    // written to the same path.
    big.description = QString(2000, QLatin1Char('d'));
    QCOMPARE(KeywordPage::generate(big, kMaker, chooser.fn()).kind, Outcome::Kind::Written);
    const Fields small = goldenFields(false, QString());
    QCOMPARE(KeywordPage::generate(small, kMaker, chooser.fn()).kind, Outcome::Kind::Written);
    // The file must equal the short golden page exactly, so the second write replaces the content
    // rather than overwriting only the start.
    QCOMPARE(readBytes(dir.filePath("page.htm")), golden(QStringLiteral("noforward_noimage.htm")));
    // Nothing but the page is left in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("page.htm")});
}

void TestKeywordPage::failedWriteKeepsOldPage()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("page.htm");
    const QByteArray old = "<html>old page</html>\r\n";
    // The existing page, which the failed write must leave byte for byte.
    writeBytes(path, old);

    Fields f = goldenFields(true, QStringLiteral("logo.gif"));
    Chooser chooser(path);
    Outcome out;
    {
        // The page needs more room than the disk has left.
        FileSizeLimit limit(1024);
        // The limit holds only inside this block, so the checks below and the temporary
        // directory's cleanup run without it.
        QVERIFY(limit.active());
        out = KeywordPage::generate(f, kMaker, chooser.fn());
    }
    QCOMPARE(out.kind, Outcome::Kind::WriteFailed);
    // A write that runs out of room gives the same message as a path that cannot be created.
    QCOMPARE(out.text, QStringLiteral("Cannot create file ") + path);
    // The old page survives and no other file remains, so the target was not truncated before the
    // new bytes were fully written.
    QCOMPARE(readBytes(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("page.htm")});
}

void TestKeywordPage::unwritablePathReported()
{
    QTemporaryDir dir;
    // A regular file named "file" stands where the folder of the chosen path should be, so that
    // path cannot be created.
    writeBytes(dir.filePath("file"), "x");
    const QString path = dir.filePath("file/page.htm");  // its folder is a file
    Chooser chooser(path);
    const Outcome out = KeywordPage::generate(goldenFields(false, QString()), kMaker, chooser.fn());
    QCOMPARE(out.kind, Outcome::Kind::WriteFailed);
    QCOMPARE(out.text, QStringLiteral("Cannot create file ") + path);
    // The blocking file keeps its one byte.
    QCOMPARE(readBytes(dir.filePath("file")), QByteArray("x"));
}

// Runs the tests without a GUI application object. The moc include is needed because the Q_OBJECT
// class is declared in this source file.
QTEST_GUILESS_MAIN(TestKeywordPage)
#include "tst_keywordpage.moc"
