// error.log: the entries the run appends (only to a file that exists), the
// header "Clear Error Log" writes, and reading the lines back.
#include "apperror.h"
#include "errorlogfile.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Separator that every entry begins with: 58 characters plus CR LF, each entry in the expected
// data being kSep followed by its own lines.
const QByteArray kSep = "=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-\r\n";
// The only bytes clear() leaves in the log, and the start of every expected file in entryBytes.
const QByteArray kHeader = "Lumaro Error Log...\r\n";

}  // namespace

class TestErrorLogFile : public QObject
{
    Q_OBJECT

private slots:
    void separatorIs58Characters();
    void entryBytes_data();
    void entryBytes();
    void nothingWrittenWithoutFile_data();
    void nothingWrittenWithoutFile();
    void entriesFollowEachOther();
    void clearWritesHeaderOnly();
    void readGivesLines();
    void readMissingFileFails();
    void unwritableFileFails();
};

// The count leaves out the two CR LF bytes at the end of kSep, so a change to the separator that
// keeps its width still passes.
void TestErrorLogFile::separatorIs58Characters()
{
    QCOMPARE(kSep.size() - 2, 58);
}

// Each row names the append call by "kind", gives its arguments in order in "args" and holds the
// exact bytes the entry adds after the header; "failed" takes five arguments, the other two kinds
// one.
void TestErrorLogFile::entryBytes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("expected");

    // A timed-out entry is one line after the separator: the fixed text, then the engine name as
    // given.
    QTest::newRow("timed out") << "timedout" << QStringList{"Alta Vista"}
                               << (kSep + "Engine Timed Out: Alta Vista\r\n");
    QTest::newRow("skipped") << "skipped" << QStringList{"HotBot"} << (kSep + "User Skipped Engine: HotBot\r\n");
    // A failed entry is four lines. The message and the site name share the first line, joined by
    // " Site Name: ", and the labels are padded with blanks to the same width.
    QTest::newRow("failed") << "failed"
                            << QStringList{"151: 404 Not Found", "My Engine", "http://add.example/add.html", "POST",
                                           "http://add.example/cgi-bin/add"}
                            << (kSep
                                + "Error   : 151: 404 Not Found Site Name: My Engine\r\n"
                                  "URL     : http://add.example/add.html\r\n"
                                  "Method  : POST\r\n"
                                  "Action  : http://add.example/cgi-bin/add\r\n");
    // Empty values still give their labelled lines. The message's own trailing blank plus the
    // blank before "Site Name" make two blanks in a row.
    QTest::newRow("failed, empty values")
        << "failed" << QStringList{"Unknown method: ", "E", "", "", ""}
        << (kSep + "Error   : Unknown method:  Site Name: E\r\nURL     : \r\nMethod  : \r\nAction  : \r\n");
    // The expected bytes are the value written as UTF-8, not Latin-1.
    QTest::newRow("non-ASCII as UTF-8") << "skipped" << QStringList{QStringLiteral("Sök Motor")}
                                        << (kSep + "User Skipped Engine: S\xC3\xB6k Motor\r\n");
    // A line break in a value would split the entry: it becomes a blank.
    QTest::newRow("line break in a value")
        << "failed" << QStringList{"bad\r\nnews", "E\nX", "u", "GET", "a"}
        << (kSep + "Error   : bad  news Site Name: E X\r\nURL     : u\r\nMethod  : GET\r\nAction  : a\r\n");
}

// Clears first so that error.log exists, then calls the one append function the row names. It
// compares the whole file, so the entry must follow the header directly and appear exactly once.
void TestErrorLogFile::entryBytes()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, args);
    QFETCH(QByteArray, expected);

    QTemporaryDir dir;
    // Without this call there is no file, and every append returns false and writes nothing (see
    // nothingWrittenWithoutFile).
    ErrorLogFile::clear(dir.path());
    bool wrote = false;
    // Any kind other than "timedout" or "skipped" goes to appendFailed, which reads all five
    // arguments.
    if (kind == QLatin1String("timedout"))
        wrote = ErrorLogFile::appendTimedOut(dir.path(), args.at(0));
    else if (kind == QLatin1String("skipped"))
        wrote = ErrorLogFile::appendSkipped(dir.path(), args.at(0));
    else
        wrote = ErrorLogFile::appendFailed(dir.path(), args.at(0), args.at(1), args.at(2), args.at(3), args.at(4));
    // A successful append must report true, not just leave bytes behind.
    QVERIFY(wrote);
    QCOMPARE(readBytesOrEmpty(ErrorLogFile::path(dir.path())), kHeader + expected);
}

// The numbers pick the branch in nothingWrittenWithoutFile: 0 timed out, 1 skipped, 2 failed.
void TestErrorLogFile::nothingWrittenWithoutFile_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("timed out") << 0;
    QTest::newRow("skipped") << 1;
    QTest::newRow("failed") << 2;
}

// A fresh temporary folder has no error.log, so each append must refuse, return false and create
// nothing.
void TestErrorLogFile::nothingWrittenWithoutFile()
{
    QFETCH(int, kind);
    QTemporaryDir dir;
    // Starts as true, so the check below passes only if the call really returned false.
    bool wrote = true;
    if (kind == 0)
        wrote = ErrorLogFile::appendTimedOut(dir.path(), QStringLiteral("E"));
    else if (kind == 1)
        wrote = ErrorLogFile::appendSkipped(dir.path(), QStringLiteral("E"));
    else
        wrote = ErrorLogFile::appendFailed(dir.path(), QStringLiteral("m"), QStringLiteral("E"), QString(), QString(),
                                           QString());
    QVERIFY(!wrote);
    QVERIFY(!ErrorLogFile::exists(dir.path()));
    // Hidden entries are listed too, so not even a temporary or hidden file may appear in the
    // folder.
    QVERIFY(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

void TestErrorLogFile::entriesFollowEachOther()
{
    QTemporaryDir dir;
    const QString path = ErrorLogFile::path(dir.path());
    // The log lives directly in the given folder under the fixed name error.log.
    QCOMPARE(path, dir.path() + QStringLiteral("/error.log"));
    // Whatever the file holds stays; entries go after it, in order.
    writeBytes(path, "older text without line end");
    // The existing text has no line end, so the separator must follow it directly on the same
    // line: an append adds no line break before its entry.
    QVERIFY(ErrorLogFile::appendSkipped(dir.path(), QStringLiteral("A")));
    QVERIFY(ErrorLogFile::appendTimedOut(dir.path(), QStringLiteral("B")));
    QCOMPARE(readBytesOrEmpty(path),
             QByteArray("older text without line end") + kSep + "User Skipped Engine: A\r\n" + kSep
                 + "Engine Timed Out: B\r\n");
}

// clear() on a missing file creates it holding only the header. On a file with entries it replaces
// the content with the header alone.
void TestErrorLogFile::clearWritesHeaderOnly()
{
    QTemporaryDir dir;
    ErrorLogFile::clear(dir.path());
    QVERIFY(ErrorLogFile::exists(dir.path()));
    // Right after clear() the file is exactly the header, with no separator.
    QCOMPARE(readBytesOrEmpty(ErrorLogFile::path(dir.path())), kHeader);

    QVERIFY(ErrorLogFile::appendSkipped(dir.path(), QStringLiteral("A")));
    // A second clear() throws away the entry appended before it.
    ErrorLogFile::clear(dir.path());
    QCOMPARE(readBytesOrEmpty(ErrorLogFile::path(dir.path())), kHeader);
    // No temporary file is left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"error.log"});
}

// read() gives the lines without their CR LF: first the header, then the separator, then the four
// lines of the failed entry.
void TestErrorLogFile::readGivesLines()
{
    QTemporaryDir dir;
    ErrorLogFile::clear(dir.path());
    ErrorLogFile::appendFailed(dir.path(), QStringLiteral("151: 500 Internal Server Error"), QStringLiteral("E"),
                               QStringLiteral("u"), QStringLiteral("POST"), QStringLiteral("a"));
    // The separator line is kSep with its last two bytes (CR LF) cut off.
    const QStringList expected = {
        QStringLiteral("Lumaro Error Log..."),
        QString::fromLatin1(kSep.chopped(2)),
        QStringLiteral("Error   : 151: 500 Internal Server Error Site Name: E"),
        QStringLiteral("URL     : u"),
        QStringLiteral("Method  : POST"),
        QStringLiteral("Action  : a"),
    };
    QCOMPARE(ErrorLogFile::read(dir.path()), expected);
}

// read() on a folder without error.log must throw AppError; QFAIL runs only if nothing was thrown.
void TestErrorLogFile::readMissingFileFails()
{
    QTemporaryDir dir;
    try {
        ErrorLogFile::read(dir.path());
        QFAIL("no error for a missing file");
    } catch (const AppError &e) {
        // The message is "Cannot open file " followed by the full path from path().
        QCOMPARE(e.message(), QStringLiteral("Cannot open file ") + ErrorLogFile::path(dir.path()));
    }
}

// A log that takes no more bytes (a full disk, or a file size limit, which
// binds the superuser too): the entry fails and the log keeps what it held.
void TestErrorLogFile::unwritableFileFails()
{
    // clear() makes the header the whole file, so its size is the limit below.
    QTemporaryDir dir;
    ErrorLogFile::clear(dir.path());
    const QString path = ErrorLogFile::path(dir.path());
    try {
        // The limit equals the file's current size, so any further byte fails. The object lives
        // only inside the try block and is gone before the final read.
        FileSizeLimit limit(rlim_t(QFileInfo(path).size()));
        // Guards against a limit that could not be set, which would let the append succeed and
        // hide the case under test.
        QVERIFY(limit.active());
        ErrorLogFile::appendSkipped(dir.path(), QStringLiteral("A"));
        QFAIL("no error for a log that cannot grow");
    } catch (const AppError &e) {
        // A failed append reports the same "Cannot open file" text as a failed read.
        QCOMPARE(e.message(), QStringLiteral("Cannot open file ") + path);
    }
    // After the failure the file still holds exactly the header, with no part of the entry.
    QCOMPARE(readBytesOrEmpty(path), kHeader);
}

QTEST_GUILESS_MAIN(TestErrorLogFile)
#include "tst_errorlogfile.moc"
