// The rank reports: text and HTML layouts against golden files, the e-mail
// form of the text lines, escaping in the HTML page, and whole, atomic writes.
#include "apperror.h"
#include "clock.h"
#include "rankreport.h"
#include "testfiles.h"

#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

// Registering RankReportData as a metatype lets whole report data sets sit in QTest data columns
// and be read back with QFETCH.
Q_DECLARE_METATYPE(RankReportData)

namespace {

// Builds paths from LUMARO_SOURCE_DIR, a compile-time string literal, so the golden files are read
// from the source tree whatever directory the tests run in.
QString golden(const QString &name)
{
    return QStringLiteral(LUMARO_SOURCE_DIR "/tests/common/golden/") + name;
}

// Date and time are fixed strings rather than stamped from the clock, so the golden output never
// depends on when the test runs; engine entries are left at their defaults.
RankReportData baseData()
{
    RankReportData d;
    d.site = QStringLiteral("www.mysite.com");
    d.phrase = QStringLiteral("red+blue+green");
    d.depth = QStringLiteral("50");
    d.brandName = QStringLiteral("Lumaro");
    d.brandUrl = QStringLiteral("http://www.quillmarkhq.invalid/");
    d.date = QStringLiteral("12/14/26");
    d.time = QStringLiteral("8:05:09 PM");
    return d;
}

// Every engine chosen; Yahoo and Lycos not found.
RankReportData allEngines()
{
    RankReportData d = baseData();
    // One position per engine, in the order of the engines array; more initializers than
    // kRankEngineCount fail to compile, and fewer are filled with zeros.
    const int positions[kRankEngineCount] = {1, 0, 12, 150, -1, 999, 3, 47};
    for (int i = 0; i < kRankEngineCount; ++i)
        d.engines.at(size_t(i)) = {true, positions[i]};
    return d;
}

// Yahoo, Alta Vista and WebCrawler chosen; the others hold positions that
// must not show.
RankReportData someEngines()
{
    RankReportData d = baseData();
    // A non-numeric depth shows that depth is written through as typed; the mail layout prints it
    // as "fifty Results".
    d.depth = QStringLiteral("fifty");
    for (int i = 0; i < kRankEngineCount; ++i)
        d.engines.at(size_t(i)) = {false, 5};
    d.engine(RankEngine::Yahoo) = {true, 7};
    // Position 0 on a chosen engine is printed as "Not Found", as the mail layout's expected lines
    // show.
    d.engine(RankEngine::AltaVista) = {true, 0};
    d.engine(RankEngine::WebCrawler) = {true, 250};
    return d;
}

// No engine is chosen; InfoSeek holds position 4 only to prove an unchosen position stays hidden.
RankReportData noEngines()
{
    RankReportData d = baseData();
    d.brandName = QStringLiteral("Acme Tools");
    d.engine(RankEngine::InfoSeek) = {false, 4};
    return d;
}

}  // namespace

class TestRankReport : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void textGolden_data();
    void textGolden();
    void htmlGolden_data();
    void htmlGolden();
    void mailLayout();
    void htmlEscapesValues_data();
    void htmlEscapesValues();
    void textKeepsValuesAsTyped();
    void stampFromClock();
    void writesWholeFiles();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
};

// Runs after every test function, so a clock fixed in stampFromClock cannot carry over into later
// tests.
void TestRankReport::cleanup()
{
    Clock::clearFixed();
}

void TestRankReport::textGolden_data()
{
    QTest::addColumn<RankReportData>("data");
    QTest::addColumn<QString>("file");
    QTest::newRow("all engines") << allEngines() << "rank_all.txt";
    QTest::newRow("some engines") << someEngines() << "rank_some.txt";
    QTest::newRow("none chosen, footnote still there") << noEngines() << "rank_none.txt";
}

void TestRankReport::textGolden()
{
    QFETCH(RankReportData, data);
    QFETCH(QString, file);
    const QByteArray expected = readBytes(golden(file));
    QCOMPARE(rankTextReport(data).toUtf8(), expected);
    // Joining the lines with CRLF and adding one more CRLF must give the full text report, so
    // every line, the last included, ends in CRLF.
    QCOMPARE(rankTextReportLines(data).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), rankTextReport(data));
}

void TestRankReport::htmlGolden_data()
{
    QTest::addColumn<RankReportData>("data");
    QTest::addColumn<QString>("file");
    QTest::newRow("all engines") << allEngines() << "rank_all.htm";
    QTest::newRow("none chosen: header row only, no Yahoo note") << noEngines() << "rank_none.htm";
}

void TestRankReport::htmlGolden()
{
    QFETCH(RankReportData, data);
    QFETCH(QString, file);
    QCOMPARE(rankHtmlReport(data).toUtf8(), readBytes(golden(file)));
}

// The rank e-mail's lines from its title to the closing rule.
void TestRankReport::mailLayout()
{
    RankReportData d = someEngines();
    // In the Mail layout only the chosen engines get rows, Yahoo's name carries an asterisk, and
    // the footnote follows the blank line.
    const QStringList lines = rankTextReportLines(d, RankTextLayout::Mail);
    const QStringList expected = {
        "Lumaro Website Ranking Report",
        "=================================================================",
        "Date                 : 12/14/26",
        "Time                 : 8:05:09 PM",
        "=================================================================",
        "Website Searched For : www.mysite.com",
        "Using Keywords       : red+blue+green",
        "Searched in top      : fifty Results",
        "=================================================================",
        "Results:",
        "-----------------------------------------------------------------",
        "Engine                Position",
        "-----------------------------------------------------------------",
        "Yahoo*                7",
        "Alta Vista            Not Found",
        "Webcrawler            250",
        "",
        "-----------------------------------------------------------------",
        "* Yahoo defaults to Alta Vista for some searches.  For this",
        "reason, if your entry is not found in Yahoo, the true Yahoo",
        "search results may be found in the Alta Vista search results.",
        "=================================================================",
    };
    QCOMPARE(lines, expected);
    // The closing rule is the last line of the mail text and still gets its CRLF.
    QVERIFY(rankTextReport(d, RankTextLayout::Mail).endsWith("=\r\n"));
}

void TestRankReport::htmlEscapesValues_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");

    // Rows cover the five characters that are escaped: less-than, greater-than, double quote,
    // ampersand, and single quote as a numeric entity.
    QTest::newRow("site with a script") << "site"
                                        << "<script>alert(1)</script>"
                                        << "&lt;script&gt;alert(1)&lt;/script&gt;";
    QTest::newRow("phrase with quotes") << "phrase"
                                        << "say+\"hi\""
                                        << "say+&quot;hi&quot;";
    QTest::newRow("phrase with an ampersand") << "phrase"
                                              << "cats+&+dogs"
                                              << "cats+&amp;+dogs";
    QTest::newRow("depth as markup") << "depth"
                                     << "<b>50</b>"
                                     << "&lt;b&gt;50&lt;/b&gt;";
    QTest::newRow("brand name") << "brandName"
                                << "Q&A <i>Tools</i>"
                                << "Q&amp;A &lt;i&gt;Tools&lt;/i&gt;";
    // The escaped double quote keeps the brand URL from closing its attribute and adding a new
    // one.
    QTest::newRow("brand URL leaving its attribute") << "brandUrl"
                                                     << "http://x.invalid/\" onclick=\"alert(1)"
                                                     << "http://x.invalid/&quot; onclick=&quot;alert(1)";
    QTest::newRow("single quote") << "site"
                                  << "o'brien.example"
                                  << "o&#39;brien.example";
    QTest::newRow("date") << "date"
                          << "<14>"
                          << "&lt;14&gt;";
}

void TestRankReport::htmlEscapesValues()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, shown);
    RankReportData d = allEngines();
    // The field name picks which member gets the raw value; the others keep their allEngines
    // values.
    if (field == QLatin1String("site"))
        d.site = value;
    else if (field == QLatin1String("phrase"))
        d.phrase = value;
    else if (field == QLatin1String("depth"))
        d.depth = value;
    else if (field == QLatin1String("brandName"))
        d.brandName = value;
    else if (field == QLatin1String("brandUrl"))
        d.brandUrl = value;
    else if (field == QLatin1String("date"))
        d.date = value;
    const QString html = rankHtmlReport(d);
    QVERIFY(html.contains(shown));
    // The raw value must also be absent, so one escaped copy cannot hide an unescaped copy
    // elsewhere in the page.
    QVERIFY(!html.contains(value));
}

void TestRankReport::textKeepsValuesAsTyped()
{
    RankReportData d = allEngines();
    d.site = QStringLiteral("<script>&\"x\"");
    // The text report does no escaping: markup characters in the site appear verbatim on their
    // CRLF-ended line.
    QVERIFY(rankTextReport(d).contains(QStringLiteral("Website Searched For : <script>&\"x\"\r\n")));
}

void TestRankReport::stampFromClock()
{
    // 20:05:09 on a fixed date, set through Clock so stampNow reads it instead of the real time.
    const QDateTime when(QDate(2026, 12, 14), QTime(20, 5, 9));
    Clock::setFixed(when);
    RankReportData d;
    d.stampNow();
    // The expected date uses the system locale's short format, so the test holds on any locale the
    // machine runs with.
    QCOMPARE(d.date, QLocale::system().toString(QDate(2026, 12, 14), QLocale::ShortFormat));
    QCOMPARE(d.time, Clock::longTime(when));
    QVERIFY(d.time.contains(QLatin1String("5")));
}

void TestRankReport::writesWholeFiles()
{
    QTemporaryDir dir;
    const QString txt = dir.filePath(QStringLiteral("loftmark.txt"));
    const QString htm = dir.filePath(QStringLiteral("loftmark.htm"));
    // The file is first filled with 5000 bytes, more than the report's length, so a byte-for-byte
    // match with the golden file proves the old content was replaced rather than partly
    // overwritten.
    QVERIFY(putFile(txt, QByteArray(5000, 'x')));
    writeRankTextReport(txt, allEngines());
    writeRankHtmlReport(htm, allEngines());
    QCOMPARE(readBytes(txt), readBytes(golden(QStringLiteral("rank_all.txt"))));
    QCOMPARE(readBytes(htm), readBytes(golden(QStringLiteral("rank_all.htm"))));
}

void TestRankReport::failedWriteKeepsOldFile_data()
{
    QTest::addColumn<bool>("html");
    QTest::newRow("text") << false;
    QTest::newRow("html") << true;
}

// Both cases fail for root too: a folder that is a regular file, and a file
// size limit that stops the write the way a full disk does.
void TestRankReport::failedWriteKeepsOldFile()
{
    QFETCH(bool, html);
    QTemporaryDir dir;
    // Runs the same data through either writer, so both failure cases below are checked for text
    // and for HTML.
    auto write = [html](const QString &path) {
        if (html)
            writeRankHtmlReport(path, allEngines());
        else
            writeRankTextReport(path, allEngines());
    };

    // A regular file stands where the folder should be, so creating a file under it fails whatever
    // the user's rights.
    const QString notAFolder = dir.filePath(QStringLiteral("reports"));
    QVERIFY(putFile(notAFolder, "plain file"));
    const QString inside = notAFolder + QStringLiteral("/loftmark.txt");
    try {
        write(inside);
        QFAIL("no error");
    } catch (const AppError &e) {
        // The error names the full path that could not be created, after the fixed prefix "Cannot
        // create file ".
        QCOMPARE(e.message(), QStringLiteral("Cannot create file ") + inside);
    }
    // The blocking file must come through unchanged.
    QCOMPARE(readBytes(notAFolder), QByteArray("plain file"));

    const QString old = dir.filePath(QStringLiteral("loftmark.txt"));
    const QByteArray oldBytes = "the old report\r\n";
    QVERIFY(putFile(old, oldBytes));
    // The directory is recorded before the write so it can be compared as a whole afterwards.
    const auto before = snapshot(dir.path());
    {
        // The braces end the limit's lifetime before the directory snapshot is compared; 64 bytes
        // is well under the report's size.
        FileSizeLimit limit(64);
        // Checking active() makes the test fail outright, rather than pass for the wrong reason,
        // if the limit could not be set.
        QVERIFY(limit.active());
        try {
            write(old);
            QFAIL("no error");
        } catch (const AppError &e) {
            QCOMPARE(e.message(), QStringLiteral("Cannot create file ") + old);
        }
    }
    // An unchanged snapshot means the failed write kept the old report and left no other file
    // behind.
    QCOMPARE(snapshot(dir.path()), before);
}

// A GUI-less main is enough because nothing here needs widgets.
QTEST_GUILESS_MAIN(TestRankReport)
#include "tst_rankreport.moc"
