// The Ranking tab's own windows: saving the rank reports through the save
// dialog, and the "Ranking Information" window.
#include "filechooser.h"
#include "messages.h"
#include "rankinf.h"
#include "rankreportsave.h"
#include "testfiles.h"

#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Builds the one report record every test here saves. Each call returns a new value, so the bytes
// written can be compared with the report builders' output for a second call on the same data.
// Only one engine entry is set, to {true, 3}, and the fragment checks in savedAndAnnounced look
// for that row.
RankReportData sample()
{
    RankReportData d;
    d.site = QStringLiteral("www.mysite.com");
    d.phrase = QStringLiteral("red+blue");
    d.depth = QStringLiteral("100");
    d.brandName = QStringLiteral("Lumaro");
    d.brandUrl = QStringLiteral("http://www.quillmarkhq.invalid/");
    d.date = QStringLiteral("1/2/27");
    d.time = QStringLiteral("9:00:00 AM");
    d.engine(RankEngine::Yahoo) = {true, 3};
    return d;
}

}  // namespace

class TestRankWindows : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void chooserAsks_data();
    void chooserAsks();
    void savedAndAnnounced_data();
    void savedAndAnnounced();
    void cancelledWritesNothing_data();
    void cancelledWritesNothing();
    void failedWriteShowsErrorKeepsOldFile_data();
    void failedWriteShowsErrorKeepsOldFile();
    void informationWindow();
};

// Each test starts with recording on and both logs empty, so the counts checked later, such as
// exactly one chooser request or exactly one message, see only that test's calls.
void TestRankWindows::init()
{
    Messages::setRecording(true);
    Messages::clear();
    FileChooser::setRecording(true);
    FileChooser::clear();
}

// Only the logs are cleared here. Recording stays on between tests, and init turns it on again
// anyway.
void TestRankWindows::cleanup()
{
    Messages::clear();
    FileChooser::clear();
}

// One row per report format, giving what the save dialog must be asked with. The filter puts "|"
// between the label and the patterns and ";" between patterns, so the HTML row offers both
// extensions under one label.
void TestRankWindows::chooserAsks_data()
{
    QTest::addColumn<bool>("html");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("text") << false << "Save Lumaro Report as TEXT"
                          << "Text files|*.TXT"
                          << "TXT"
                          << "loftmark.txt";
    QTest::newRow("html") << true << "Save Loftmark Report as HTML"
                          << "HTML files|*.HTM;*.HTML"
                          << "HTM"
                          << "loftmark.htm";
}

// No answer is queued for the chooser here, so the save's return value is not checked. Only the
// single recorded request is compared, field by field.
void TestRankWindows::chooserAsks()
{
    QFETCH(bool, html);
    QFETCH(QString, title);
    QFETCH(QString, filter);
    QFETCH(QString, suffix);
    QFETCH(QString, fileName);
    // The ternary is used only for the call it makes; whichever save runs must record exactly one
    // request.
    html ? RankReportSave::saveHtml(nullptr, sample()) : RankReportSave::saveText(nullptr, sample());
    QCOMPARE(FileChooser::requests().size(), 1);
    const FileChooser::Request req = FileChooser::requests().first();
    QVERIFY(req.save);
    QCOMPARE(req.title, title);
    QCOMPARE(req.filter, filter);
    QCOMPARE(req.defaultSuffix, suffix);
    QCOMPARE(req.fileName, fileName);
}

void TestRankWindows::savedAndAnnounced_data()
{
    QTest::addColumn<bool>("html");
    QTest::addColumn<QString>("message");
    QTest::newRow("text") << false << "Your Text report has been saved";
    QTest::newRow("html") << true << "Your HTML report has been saved";
}

// A queued path stands in for the user's choice. The save must succeed, announce itself with
// exactly one message naming the format, and write the same bytes the report builder gives,
// encoded as UTF-8.
void TestRankWindows::savedAndAnnounced()
{
    QFETCH(bool, html);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // The ".out" name differs from both default suffixes. Reading back this exact path checks that
    // the save writes where the chooser answered, without adding its own suffix.
    const QString path = dir.filePath(QStringLiteral("report.out"));
    FileChooser::queueAnswer(path);
    QVERIFY(html ? RankReportSave::saveHtml(nullptr, sample()) : RankReportSave::saveText(nullptr, sample()));
    QCOMPARE(Messages::shownTexts(), QStringList{message});
    const QByteArray written = readBytes(path);
    QCOMPARE(written, (html ? rankHtmlReport(sample()) : rankTextReport(sample())).toUtf8());
    // A fixed fragment of the engine row is also required, so a change made to both the builder
    // and the save at once still fails. The text form ends its lines with CRLF.
    QVERIFY(written.contains(html
                                 ? "<td width=\"212\" bgcolor=\"#400080\"><font face=\"Arial\" color=\"#FFFFFF\">Yahoo*"
                                 : "Yahoo*                3\r\n"));
}

void TestRankWindows::cancelledWritesNothing_data()
{
    QTest::addColumn<bool>("html");
    QTest::newRow("text") << false;
    QTest::newRow("html") << true;
}

// An empty answer means the chooser was cancelled. Nothing may be returned as saved, no message
// may be shown and no file may be created.
void TestRankWindows::cancelledWritesNothing()
{
    QFETCH(bool, html);
    QTemporaryDir dir;
    const QString old = QDir::currentPath();
    // The temporary folder becomes the current directory, so a write to a relative or empty path
    // would land there and show up in the snapshot below.
    QDir::setCurrent(dir.path());
    FileChooser::queueAnswer(QString());
    const bool saved = html ? RankReportSave::saveHtml(nullptr, sample()) : RankReportSave::saveText(nullptr, sample());
    // The old directory is restored before any QVERIFY, because a failing check returns at once
    // and would otherwise leave the process in a folder about to be deleted.
    QDir::setCurrent(old);
    QVERIFY(!saved);
    QVERIFY(Messages::shown().isEmpty());
    QVERIFY(snapshot(dir.path()).isEmpty());
}

void TestRankWindows::failedWriteShowsErrorKeepsOldFile_data()
{
    QTest::addColumn<bool>("html");
    QTest::newRow("text") << false;
    QTest::newRow("html") << true;
}

// An existing file is chosen and the write is made to fail. The error must name the path with a
// critical icon, and the folder must be byte for byte as before, so the old report survives.
void TestRankWindows::failedWriteShowsErrorKeepsOldFile()
{
    QFETCH(bool, html);
    QTemporaryDir dir;
    // Both rows use this ".txt" name, so the HTML row also checks that the chosen name is used as
    // given.
    const QString path = dir.filePath(QStringLiteral("loftmark.txt"));
    QVERIFY(putFile(path, "old report"));
    const auto before = snapshot(dir.path());
    FileChooser::queueAnswer(path);
    bool saved = true;
    {
        // The limit lives only inside this block, so it has ended before the checks and the
        // snapshot below. active() is verified so that a row cannot pass without the failure it
        // relies on.
        FileSizeLimit limit(32);
        QVERIFY(limit.active());
        saved = html ? RankReportSave::saveHtml(nullptr, sample()) : RankReportSave::saveText(nullptr, sample());
    }
    QVERIFY(!saved);
    QCOMPARE(Messages::shownTexts(), QStringList{QStringLiteral("Cannot create file ") + path});
    QCOMPARE(Messages::shown().first().icon, QMessageBox::Critical);
    QCOMPARE(snapshot(dir.path()), before);
}

// The information window is built directly, with no main window. The test pins its title, its
// fixed size, the object name of its memo, the scroll bar that is always shown, a few phrases of
// its text and a non-empty accessible name.
void TestRankWindows::informationWindow()
{
    Trankinf window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Ranking Information"));
    QCOMPARE(window.size(), QSize(496, 390));
    auto *memo = window.findChild<QPlainTextEdit *>(QStringLiteral("Memo1"));
    QVERIFY(memo);
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    const QString text = memo->toPlainText();
    QVERIFY(text.contains(QStringLiteral("ungrouped results of InfoSeek")));
    QVERIFY(text.contains(QStringLiteral("Lycos Pro")));
    QVERIFY(text.contains(QStringLiteral("falls back to Alta Vista")));
    QVERIFY(!memo->accessibleName().isEmpty());
}

QTEST_MAIN(TestRankWindows)
#include "tst_rankwindows.moc"
