// Submission reports: the text and HTML layouts against golden files, the
// keyword line, HTML escaping, automatic file names, and writing the files
// (whole, atomic, reports/ created, failures returned as values).
#include "clock.h"
#include "siterecord.h"
#include "submissionreport.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

// Golden files live in the source tree and are found through LUMARO_SOURCE_DIR, so the tests read
// them in place.
QString golden(const QString &name)
{
    return QStringLiteral(LUMARO_SOURCE_DIR "/tests/common/golden/") + name;
}

// Pads the given keywords with empty strings to 18 entries, the count that reportData produces
// (see recordFromSiteAndRun).
QStringList keys(std::initializer_list<const char *> given)
{
    QStringList list;
    for (const char *k : given)
        list << QString::fromUtf8(k);
    while (list.size() < 18)
        list << QString();
    return list;
}

// The description ends with a space, and so does the category. These values must match the golden
// files byte for byte, so trailing blanks matter.
SubmissionReportData fullRun()
{
    SubmissionReportData d;
    d.date = QStringLiteral("2/3/01");
    d.runStarted = QStringLiteral("1:05:09 PM");
    d.runCompleted = QStringLiteral("1:07:10 PM");
    d.description = QStringLiteral("A site about boats. Second line. ");
    d.succeeded = QStringList{QStringLiteral("AltaVista"), QStringLiteral("Excite")};
    d.failed =
        QStringList{QStringLiteral("Skipped: HotBot"), QStringLiteral("Timed Out: Lycos"), QStringLiteral("Yahoo")};
    d.url = QStringLiteral("http://www.example.com/");
    d.title = QStringLiteral("Boats");
    d.category = QStringLiteral("SELECT A CATEGORY ");
    d.keywords = keys({"boats", "sails", "oars"});
    d.brandName = QStringLiteral("Lumaro");
    d.brandUrl = QStringLiteral("http://www.quillmark.invalid/home.htm");
    return d;
}

// Only the date and branding are set: title, URL and both engine lists stay empty, which checks
// the layouts with nothing to list.
SubmissionReportData emptyRun()
{
    SubmissionReportData d;
    d.date = QStringLiteral("14.12.26");
    d.brandName = QStringLiteral("Acme");
    d.brandUrl = QStringLiteral("https://acme.invalid/");
    return d;
}

// Every field holds '<', '>', '&' or '"', so the HTML golden file shows that each value is escaped
// wherever it is written.
SubmissionReportData escapedRun()
{
    SubmissionReportData d;
    d.date = QStringLiteral("2/3/01");
    d.description = QStringLiteral("<script>alert(1)</script> ");
    d.succeeded = QStringList{QStringLiteral("<Engine> & Co")};
    d.failed = QStringList{QStringLiteral("Timed Out: \"Quoted\"")};
    d.url = QStringLiteral("http://www.example.com/?q=<x>");
    d.title = QStringLiteral("Fish & \"Chips\" <b>bold</b>");
    d.category = QStringLiteral("Food => Fish");
    d.keywords = keys({"<i>", "a&b", "\"q\""});
    d.brandName = QStringLiteral("R&D <Reports>");
    d.brandUrl = QStringLiteral("http://x.invalid/?a=1&b=\"2\"");
    return d;
}

using Format = SubmissionReport::Format;

}  // namespace

// Lets a whole report record travel through a test data column.
Q_DECLARE_METATYPE(SubmissionReportData)

class TestSubmissionReport : public QObject
{
    Q_OBJECT

private slots:
    void layouts_data();
    void layouts();
    void recordFromSiteAndRun();
    void keywordLine_data();
    void keywordLine();
    void escaping_data();
    void escaping();
    void fileBaseName_data();
    void fileBaseName();
    void longTitleStaysInsideReports();
    void automaticWriteCreatesReports_data();
    void automaticWriteCreatesReports();
    void automaticWriteReplacesSameTitle();
    void unwritableReportsKeepsOldFile();
    void reportsFolderThatIsAFile();
    void manualWriteFailure();
    void dialogTexts_data();
    void dialogTexts();
    void multiSiteWarning();
};

void TestSubmissionReport::layouts_data()
{
    QTest::addColumn<SubmissionReportData>("data");
    // Format is kept as an int in the data table and cast back to Format in layouts, because only
    // the report record is registered as a meta-type here.
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("file");

    QTest::newRow("text, full run") << fullRun() << int(Format::Text) << "submission_full.txt";
    QTest::newRow("text, empty lists") << emptyRun() << int(Format::Text) << "submission_empty.txt";
    QTest::newRow("HTML, full run") << fullRun() << int(Format::Html) << "submission_full.htm";
    QTest::newRow("HTML, values escaped") << escapedRun() << int(Format::Html) << "submission_escaped.htm";
}

void TestSubmissionReport::layouts()
{
    QFETCH(SubmissionReportData, data);
    QFETCH(int, format);
    QFETCH(QString, file);
    const QByteArray expected = readBytes(golden(file));
    // Makes sure real golden content is compared, not the "<missing>" marker.
    QVERIFY(expected != "<missing>");
    QCOMPARE(SubmissionReport::fileBytes(data, Format(format)), expected);
}

// Builds the record from a site and a run the way the application does, then checks it against the
// same golden file as the hand-built fullRun.
void TestSubmissionReport::recordFromSiteAndRun()
{
    SiteRecord site;
    site.forward = QStringLiteral("https://");
    site.page = QStringLiteral("stale.example.com/");
    // Only url is reported. The stale forward and page parts must not leak into the report.
    site.url = QStringLiteral("http://www.example.com/");  // the full URL as the window shows it
    site.title = QStringLiteral("Boats");
    site.category = QStringLiteral("SELECT A CATEGORY ");
    site.keys[0] = QStringLiteral("boats");
    site.keys[1] = QStringLiteral("sails");
    site.keys[2] = QStringLiteral("oars");
    site.desc = QStringList{QStringLiteral("ignored: the run's joined description is reported")};
    SubmissionReport::RunOutcome run;
    run.runStarted = QStringLiteral("1:05:09 PM");
    run.runCompleted = QStringLiteral("1:07:10 PM");
    run.description = QStringLiteral("A site about boats. Second line. ");
    run.succeeded = QStringList{QStringLiteral("AltaVista"), QStringLiteral("Excite")};
    run.failed =
        QStringList{QStringLiteral("Skipped: HotBot"), QStringLiteral("Timed Out: Lycos"), QStringLiteral("Yahoo")};

    const QDateTime when(QDate(2001, 2, 3), QTime(13, 7, 10));
    // The clock is fixed so the date that reportData stamps is predictable, and cleared at once so
    // later tests see real time.
    Clock::setFixed(when);
    SubmissionReportData d = SubmissionReport::reportData(site, run, QStringLiteral("Lumaro"),
                                                          QStringLiteral("http://www.quillmark.invalid/home.htm"));
    Clock::clearFixed();
    QCOMPARE(d.date, Clock::shortDate(when));
    QCOMPARE(d.keywords.size(), 18);
    // The date is overwritten with the golden file's own text because shortDate's output can vary.
    // The rest of the record must then equal fullRun's text layout.
    d.date = QStringLiteral("2/3/01");
    QCOMPARE(SubmissionReport::fileBytes(d, Format::Text), readBytes(golden("submission_full.txt")));
}

// keywordLine joins 18 slots with single spaces, so empty slots still add separators. For example
// a, b and c give "a b c" plus 15 trailing spaces, one for each of the 15 separators still owed.
void TestSubmissionReport::keywordLine_data()
{
    QTest::addColumn<QStringList>("keywords");
    QTest::addColumn<QString>("expected");

    // 18 empty slots leave 17 separators and nothing else.
    QTest::newRow("all empty: 17 blanks") << keys({}) << QString(17, QLatin1Char(' '));
    QTest::newRow("first three, 15 trailing") << keys({"a", "b", "c"}) << "a b c               ";
    QStringList gaps = keys({});
    gaps[0] = QStringLiteral("one");
    gaps[4] = QStringLiteral("five");
    gaps[17] = QStringLiteral("last");
    // With slots 0, 4 and 17 filled, four spaces come between "one" and "five" and thirteen
    // between "five" and "last".
    QTest::newRow("gaps keep single blanks") << gaps << "one    five             last";
    QStringList all;
    for (int i = 1; i <= 18; ++i)
        all << QString::number(i);
    QTest::newRow("all 18") << all << "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18";
    // An unpadded one-entry list is treated as 18 slots, giving "x" and 17 spaces.
    QTest::newRow("fewer given count as empty") << QStringList{QStringLiteral("x")} << "x                 ";
    // A keyword made of a space is not trimmed: it yields a space plus its separator.
    QTest::newRow("blank keywords kept") << keys({" ", "b"}) << "  b                ";
}

void TestSubmissionReport::keywordLine()
{
    QFETCH(QStringList, keywords);
    QFETCH(QString, expected);
    QCOMPARE(SubmissionReport::keywordLine(keywords), expected);
}

void TestSubmissionReport::escaping_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << "Boats and oars"
                           << "Boats and oars";
    QTest::newRow("angle brackets") << "<b>x</b>"
                                    << "&lt;b&gt;x&lt;/b&gt;";
    // '&' must be escaped before the other characters: "&lt;" becomes "&amp;lt;" and is not left
    // as an entity.
    QTest::newRow("ampersand first") << "&lt;"
                                     << "&amp;lt;";
    QTest::newRow("double quote") << "say \"hi\""
                                  << "say &quot;hi&quot;";
    // Only markup characters change; accented letters pass through as they are.
    QTest::newRow("non-ASCII kept") << QString::fromUtf8("Café ü") << QString::fromUtf8("Café ü");
}

void TestSubmissionReport::escaping()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(SubmissionReport::htmlEscaped(text), expected);
}

// Path separators and control characters (including NUL, tab, newline and C1 codes) become '_'. An
// empty title, "." or ".." becomes "None Entered", so the name always stays inside reports.
void TestSubmissionReport::fileBaseName_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << "My Boats"
                           << "My Boats";
    QTest::newRow("slash") << "Boats/Oars"
                           << "Boats_Oars";
    QTest::newRow("backslash") << "..\\..\\x"
                               << ".._.._x";
    QTest::newRow("parent path") << "../../etc/x"
                                 << ".._.._etc_x";
    QTest::newRow("empty") << ""
                           << "None Entered";
    QTest::newRow("dot") << "."
                         << "None Entered";
    QTest::newRow("dot dot") << ".."
                             << "None Entered";
    // Only the exact names "." and ".." are replaced; "..." is an ordinary name.
    QTest::newRow("three dots kept") << "..."
                                     << "...";
    QTest::newRow("NUL") << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b")) << "a_b";
    QTest::newRow("tab and newline") << "a\tb\nc"
                                     << "a_b_c";
    QTest::newRow("C1 control") << QString(QStringLiteral("a") + QChar(0x85) + QStringLiteral("b")) << "a_b";
    QTest::newRow("None Entered") << "None Entered"
                                  << "None Entered";
    QTest::newRow("non-ASCII kept") << QString::fromUtf8("Bücher") << QString::fromUtf8("Bücher");
}

void TestSubmissionReport::fileBaseName()
{
    QFETCH(QString, title);
    QFETCH(QString, expected);
    QCOMPARE(SubmissionReport::fileBaseName(title), expected);
}

void TestSubmissionReport::longTitleStaysInsideReports()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SubmissionReportData d = fullRun();
    // 150 characters of two bytes each, plus a character outside the basic
    // plane where the cut falls.
    d.title = QString(99, QChar(0x00FC)) + QString::fromUtf8("\xF0\x9F\x98\x80") + QString(60, QChar(0x00FC));
    // The name needs at most 255 UTF-8 bytes with its suffix and must keep the first 99 characters
    // whole. Re-decoding must give back the same name, which fails if one half of the surrogate
    // pair is left behind.
    const SubmissionReport::WriteError error = SubmissionReport::writeAutomatic(dir.path(), d, Format::Text);
    QVERIFY2(!error.failed(), qPrintable(error.text));
    const QStringList files = QDir(dir.filePath(QStringLiteral("reports"))).entryList(QDir::Files);
    QCOMPARE(files.size(), 1);
    const QString name = files.first();
    QVERIFY(name.endsWith(QLatin1String(".txt")));
    QVERIFY(name.toUtf8().size() <= 255);
    QVERIFY(name.startsWith(QString(99, QChar(0x00FC))));
    // The character outside the basic plane is whole or absent, never half
    // (half of one would not survive the round trip through UTF-8).
    QCOMPARE(QString::fromUtf8(name.toUtf8()), name);
    // Shortening the name must not shorten the contents: the file holds the full report bytes.
    QCOMPARE(readBytes(dir.filePath(QStringLiteral("reports/")) + name), SubmissionReport::fileBytes(d, Format::Text));
}

// An automatic write puts the file under reports/ with a .txt or .htm suffix, named from
// fileBaseName of the title.
void TestSubmissionReport::automaticWriteCreatesReports_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("file");

    QTest::newRow("text") << "Boats" << int(Format::Text) << "reports/Boats.txt";
    QTest::newRow("HTML") << "Boats" << int(Format::Html) << "reports/Boats.htm";
    QTest::newRow("title with slash") << "Boats/Oars" << int(Format::Text) << "reports/Boats_Oars.txt";
    QTest::newRow("empty title") << "" << int(Format::Html) << "reports/None Entered.htm";
}

void TestSubmissionReport::automaticWriteCreatesReports()
{
    QFETCH(QString, title);
    QFETCH(int, format);
    QFETCH(QString, file);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SubmissionReportData d = fullRun();
    d.title = title;
    const SubmissionReport::WriteError error = SubmissionReport::writeAutomatic(dir.path(), d, Format(format));
    QVERIFY2(!error.failed(), qPrintable(error.text));
    const auto files = snapshot(dir.path());
    // The temporary folder must hold exactly the new reports folder and the one report, with no
    // stray files next to them.
    QCOMPARE(files.keys(), (QStringList{QStringLiteral("reports"), file}));
    QCOMPARE(files.value(file), SubmissionReport::fileBytes(d, Format(format)));
}

// Two runs with the same title map to the same name: the second write replaces the first file's
// contents.
void TestSubmissionReport::automaticWriteReplacesSameTitle()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SubmissionReportData first = fullRun();
    SubmissionReportData second = emptyRun();
    second.title = first.title;
    QVERIFY(!SubmissionReport::writeAutomatic(dir.path(), first, Format::Text).failed());
    QVERIFY(!SubmissionReport::writeAutomatic(dir.path(), second, Format::Text).failed());
    QCOMPARE(readBytes(dir.filePath(QStringLiteral("reports/Boats.txt"))),
             SubmissionReport::fileBytes(second, Format::Text));
    // Counting hidden entries as well shows no temporary file is left next to the replaced report.
    QCOMPARE(QDir(dir.filePath(QStringLiteral("reports"))).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// A failed automatic write must return an error value and leave the existing report untouched.
void TestSubmissionReport::unwritableReportsKeepsOldFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString reports = dir.filePath(QStringLiteral("reports"));
    writeBytes(reports + QStringLiteral("/Boats.txt"), "old report\r\n");
    // A read-only folder stops an ordinary user; the lowered file size limit
    // stops root as well.
    QVERIFY(QFile::setPermissions(reports, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    SubmissionReport::WriteError error;
    {
        // The size limit only lasts while this scope does, so the writes after the block run
        // without it.
        FileSizeLimit limit(16);
        QVERIFY(limit.active());
        error = SubmissionReport::writeAutomatic(dir.path(), fullRun(), Format::Text);
    }
    // Write permission is restored before any comparison: a failing QCOMPARE returns at once, and
    // QTemporaryDir must still be able to delete the folder.
    QFile::setPermissions(reports, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The error carries its kind, the target path and a user-facing text that names that path.
    QCOMPARE(error.kind, SubmissionReport::WriteError::CannotWriteFile);
    QCOMPARE(error.path, reports + QStringLiteral("/Boats.txt"));
    QCOMPARE(error.text, QStringLiteral("Cannot create file ") + reports + QStringLiteral("/Boats.txt"));
    QCOMPARE(readBytes(reports + QStringLiteral("/Boats.txt")), QByteArray("old report\r\n"));
    // No partial or hidden file is left behind after the failed write.
    QCOMPARE(QDir(reports).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Boats.txt")});
}

// When reports exists as a plain file, the write fails as CannotCreateFolder without replacing
// that file.
void TestSubmissionReport::reportsFolderThatIsAFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeBytes(dir.filePath(QStringLiteral("reports")), "not a folder");
    const SubmissionReport::WriteError error = SubmissionReport::writeAutomatic(dir.path(), fullRun(), Format::Html);
    QCOMPARE(error.kind, SubmissionReport::WriteError::CannotCreateFolder);
    // The text still names the report file that could not be made, not the folder.
    QCOMPARE(error.text, QStringLiteral("Cannot create file ") + dir.filePath(QStringLiteral("reports/Boats.htm")));
    QCOMPARE(readBytes(dir.filePath(QStringLiteral("reports"))), QByteArray("not a folder"));
}

// A manual write goes to the exact path given. A parent that is a regular file makes it fail with
// CannotWriteFile.
void TestSubmissionReport::manualWriteFailure()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeBytes(dir.filePath(QStringLiteral("plain")), "x");
    const QString path = dir.filePath(QStringLiteral("plain/report.txt"));
    const SubmissionReport::WriteError error = SubmissionReport::write(path, fullRun(), Format::Text);
    QCOMPARE(error.kind, SubmissionReport::WriteError::CannotWriteFile);
    QCOMPARE(error.text, QStringLiteral("Cannot create file ") + path);

    const QString good = dir.filePath(QStringLiteral("report.htm"));
    // The same call with a usable path writes bytes equal to the HTML golden file.
    QVERIFY(!SubmissionReport::write(good, fullRun(), Format::Html).failed());
    QCOMPARE(readBytes(good), readBytes(golden("submission_full.htm")));
}

// Each format has its own save-dialog title, filter, default suffix, file name and confirmation
// text. A filter lists its patterns after '|', separated by ';'.
void TestSubmissionReport::dialogTexts_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("saved");

    QTest::newRow("text") << int(Format::Text) << "Save Lumaro Report as TEXT"
                          << "Text files|*.TXT"
                          << "TXT"
                          << "report.txt"
                          << "Your Text report has been saved";
    QTest::newRow("HTML") << int(Format::Html) << "Save Lumaro Report as HTML"
                          << "HTML files|*.HTM;*.HTML"
                          << "HTM"
                          << "report.htm"
                          << "Your HTML report has been saved";
}

void TestSubmissionReport::dialogTexts()
{
    QFETCH(int, format);
    QFETCH(QString, title);
    QFETCH(QString, filter);
    QFETCH(QString, suffix);
    QFETCH(QString, fileName);
    QFETCH(QString, saved);
    const SubmissionReport::SaveDialogText d = SubmissionReport::saveDialog(Format(format));
    QCOMPARE(d.title, title);
    QCOMPARE(d.filter, filter);
    QCOMPARE(d.defaultSuffix, suffix);
    QCOMPARE(d.fileName, fileName);
    QCOMPARE(SubmissionReport::savedMessage(Format(format)), saved);
}

// The warning is needed only when more than one site was submitted: 0 and 1 do not need it, 2
// does.
void TestSubmissionReport::multiSiteWarning()
{
    QCOMPARE(SubmissionReport::multiSiteWarning(),
             QStringLiteral("If you submitted multiple websites the report will only show the last submitted site.  "
                            "To have multiple submission reports, use the auto-report feature on the options tab."));
    QVERIFY(!SubmissionReport::needsMultiSiteWarning(0));
    QVERIFY(!SubmissionReport::needsMultiSiteWarning(1));
    QVERIFY(SubmissionReport::needsMultiSiteWarning(2));
}

QTEST_GUILESS_MAIN(TestSubmissionReport)
#include "tst_submissionreport.moc"
