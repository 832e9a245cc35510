// Plain list files and the text codec under them: UTF-8 or Windows-1252 in,
// UTF-8 with CR LF out, written whole or not at all.
#include "apperror.h"
#include "plainlist.h"
#include "textcodec.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {}  // namespace

class TestPlainList : public QObject
{
    Q_OBJECT

private slots:
    void decode_data();
    void decode();
    void splitLines_data();
    void splitLines();
    void writeRoundTrip_data();
    void writeRoundTrip();
    void readForeignLineEnds();
    void missingFile();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
};

void TestPlainList::decode_data()
{
    // decode tries UTF-8 first and drops one leading byte-order mark; if any sequence is invalid
    // UTF-8, the whole input is decoded as Windows-1252 instead.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");

    QTest::newRow("ascii") << QByteArray("Alta Vista") << QStringLiteral("Alta Vista");
    QTest::newRow("utf-8") << QByteArray("Caf\xc3\xa9 \xe2\x82\xac") << QStringLiteral("Café €");
    QTest::newRow("utf-8 bom dropped") << QByteArray("\xef\xbb\xbf[S]") << QStringLiteral("[S]");
    // One mark is dropped, never two: a second one is the text's own U+FEFF.
    QTest::newRow("second bom kept") << QByteArray("\xef\xbb\xbf\xef\xbb\xbfX") << QStringLiteral("\uFEFFX");
    QTest::newRow("three boms, two kept")
        << QByteArray("\xef\xbb\xbf\xef\xbb\xbf\xef\xbb\xbfX") << QStringLiteral("\uFEFF\uFEFFX");
    QTest::newRow("bom alone") << QByteArray("\xef\xbb\xbf") << QString();
    QTest::newRow("bom inside kept") << QByteArray("X\xef\xbb\xbf") << QStringLiteral("X\uFEFF");
    QTest::newRow("1252 e acute") << QByteArray("Caf\xe9") << QStringLiteral("Café");
    QTest::newRow("1252 euro") << QByteArray("\x80 5") << QStringLiteral("€ 5");
    QTest::newRow("1252 quotes and dashes")
        << QByteArray("\x93Hi\x94 \x96 \x97 \x85") << QStringLiteral("\u201cHi\u201d \u2013 \u2014 \u2026");
    // 0x81 has no Windows-1252 character; it becomes U+0081 rather than being dropped.
    QTest::newRow("1252 unassigned byte") << QByteArray("a\x81z") << QStringLiteral("a\u0081z");
    QTest::newRow("1252 upper half") << QByteArray("\xa0\xff") << QStringLiteral("\u00a0\u00ff");
    // One invalid sequence makes the whole file Windows-1252, so no text is lost
    // to replacement characters.
    QTest::newRow("mixed falls back whole") << QByteArray("\xc3\xa9 \xe9") << QStringLiteral("Ã© é");
    // Overlong forms, encoded surrogates and a sequence cut off at the end are invalid UTF-8, so
    // every byte is read as Windows-1252: c0 af becomes À¯.
    QTest::newRow("overlong form") << QByteArray("\xc0\xaf") << QStringLiteral("À¯");
    QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80") << QStringLiteral("í\u00a0\u20ac");
    QTest::newRow("cut sequence at end") << QByteArray("ab\xe2\x82") << QStringLiteral("abâ\u201a");
    QTest::newRow("empty") << QByteArray() << QString();
}

void TestPlainList::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QCOMPARE(TextCodec::decode(bytes), expected);
}

void TestPlainList::splitLines_data()
{
    // splitLines splits at LF and drops a CR directly before it. A final line break ends the last
    // line and does not start an empty one, though an empty line before it is kept. A CR without
    // an LF after it stays in the text.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("one line no break") << "a" << QStringList{"a"};
    QTest::newRow("final CR LF") << "a\r\n" << QStringList{"a"};
    QTest::newRow("final LF") << "a\n" << QStringList{"a"};
    QTest::newRow("CR LF") << "a\r\nb" << QStringList{"a", "b"};
    QTest::newRow("mixed ends") << "a\nb\r\nc\n" << QStringList{"a", "b", "c"};
    QTest::newRow("empty line kept") << "a\r\n\r\nb\r\n" << QStringList{"a", "", "b"};
    QTest::newRow("empty last line kept") << "a\n\n" << QStringList{"a", ""};
    QTest::newRow("only a break") << "\r\n" << QStringList{""};
    QTest::newRow("lone CR stays in line") << "a\rb\n" << QStringList{"a\rb"};
}

void TestPlainList::splitLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(TextCodec::splitLines(text), lines);
}

void TestPlainList::writeRoundTrip_data()
{
    // write emits each entry as UTF-8 followed by CR LF, keeping blanks and empty entries, and
    // writes no bytes for an empty list.
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("two entries") << QStringList{"AOL NetFind", "Alta Vista"}
                                 << QByteArray("AOL NetFind\r\nAlta Vista\r\n");
    QTest::newRow("empty entry in the middle") << QStringList{"a", "", "b"} << QByteArray("a\r\n\r\nb\r\n");
    QTest::newRow("non-ascii as utf-8") << QStringList{QStringLiteral("Café"), QStringLiteral("€")}
                                        << QByteArray("Caf\xc3\xa9\r\n\xe2\x82\xac\r\n");
    QTest::newRow("blanks kept") << QStringList{" lead", "trail "} << QByteArray(" lead\r\ntrail \r\n");
    QTest::newRow("nothing") << QStringList() << QByteArray();
    // A first entry that begins with U+FEFF gets a byte-order mark in front,
    // which reading drops, and not the entry's own character.
    QTest::newRow("first entry begins with U+FEFF")
        << QStringList{QStringLiteral("\uFEFFHome"), "Work"} << QByteArray("\xef\xbb\xbf\xef\xbb\xbfHome\r\nWork\r\n");
    // decode drops only one mark, so the second mark reads back as the entry's own U+FEFF.
    QTest::newRow("U+FEFF alone") << QStringList{QStringLiteral("\uFEFF")}
                                  << QByteArray("\xef\xbb\xbf\xef\xbb\xbf\r\n");
    // Only the first entry needs the extra mark; a later entry is written as it is, because decode
    // drops a mark only at the very start.
    QTest::newRow("later entry begins with U+FEFF")
        << QStringList{"Work", QStringLiteral("\uFEFFHome")} << QByteArray("Work\r\n\xef\xbb\xbfHome\r\n");
}

void TestPlainList::writeRoundTrip()
{
    QFETCH(QStringList, entries);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("list.lmx");

    PlainList::write(path, entries);
    QCOMPARE(readBytes(path), bytes);
    QVERIFY(PlainList::exists(path));
    QCOMPARE(PlainList::read(path), entries);
    // Writing again replaces the file rather than appending to it.
    PlainList::write(path, entries);
    QCOMPARE(readBytes(path), bytes);
}

void TestPlainList::readForeignLineEnds()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("custeng.lmx");
    // Raw bytes with a Windows-1252 é, LF line ends and no final break: read still splits them
    // into four entries, the empty one included.
    QVERIFY(putFile(path, QByteArray("Caf\xe9 Search\nExcite\n\nYahoo")));
    QCOMPARE(PlainList::read(path), (QStringList{QStringLiteral("Café Search"), "Excite", "", "Yahoo"}));
}

void TestPlainList::missingFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("none.lmx");
    QVERIFY(!PlainList::exists(path));
    // exists is false for a folder.
    QVERIFY(!PlainList::exists(dir.path()));  // a folder is no list
    try {
        PlainList::read(path);
        QFAIL("no error raised");
    } catch (const AppError &error) {
        QCOMPARE(error.message(), "Cannot open file " + path);
    }
}

void TestPlainList::failedWriteKeepsOldFile_data()
{
    QTest::addColumn<QString>("how");
    // Three ways to make the write fail: a size limit below the roughly 10 kB output, a parent
    // path that is a regular file, and a folder at the target path.
    QTest::newRow("disk full") << "limit";
    QTest::newRow("parent is a file") << "parent";
    QTest::newRow("a folder by that name") << "folder";
}

void TestPlainList::failedWriteKeepsOldFile()
{
    QFETCH(QString, how);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray old("old 1\r\nold 2\r\n");
    QString path = dir.filePath("list.lmx");
    QVERIFY(putFile(path, old));
    const QStringList entries(200, QString(50, QLatin1Char('x')));  // about 10 kB

    // Returns the AppError message, or an empty string when write succeeds.
    auto attempt = [&]() -> QString {
        try {
            PlainList::write(path, entries);
        } catch (const AppError &error) {
            return error.message();
        }
        return QString();
    };

    QString message;
    if (how == "limit") {
        // The limit stays in scope only for this attempt; active() must be true, or the row would
        // not test a failed write.
        FileSizeLimit limit(4096);
        QVERIFY(limit.active());
        message = attempt();
    } else if (how == "parent") {
        // list.lmx is now used as a folder, which it is not. The message names this inner path,
        // while list.lmx itself must keep its old bytes.
        path = dir.filePath("list.lmx/inner.lmx");
        message = attempt();
    } else {
        // Binds the superuser too, as folder permissions would not.
        path = dir.filePath("taken");
        QVERIFY(QDir(dir.path()).mkdir("taken"));
        message = attempt();
        // The folder is still there after the failed write and has not been replaced by a file.
        QVERIFY(QFileInfo(path).isDir());
    }

    QCOMPARE(message, "Cannot create file " + path);
    // Whichever way the write failed, list.lmx keeps its old bytes: write does not cut the old
    // file short before the new content is complete.
    QCOMPARE(readBytes(dir.filePath("list.lmx")), old);
    // No half-written temporary file is left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"list.lmx"});
}

QTEST_GUILESS_MAIN(TestPlainList)
#include "tst_plainlist.moc"
