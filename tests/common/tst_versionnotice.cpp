// The data-version notice without a window: which file is due a notice, the
// notice's text, and what is written back (and a write that fails).
#include "apperror.h"
#include "endpoints.h"
#include "testfiles.h"
#include "versionnotice.h"

#include <QTemporaryDir>
#include <QtTest>

// Each slot builds a temporary data folder, reads a VersionNotice from it and, where it calls
// markShown, checks the bytes written back.
class TestVersionNotice : public QObject
{
    Q_OBJECT

private slots:
    void noticeAndWriteBack_data();
    void noticeAndWriteBack();
    void noticeNamesMakerHost();
    void writeFailureIsReported();
};

void TestVersionNotice::noticeAndWriteBack_data()
{
    QTest::addColumn<QByteArray>("file");  // empty: no file
    QTest::addColumn<bool>("due");
    QTest::addColumn<QString>("announced");
    QTest::addColumn<QByteArray>("after");
    // A file naming another version is due and announces that text; markShown rewrites the value
    // to 2.35, the only version any row writes back.
    QTest::newRow("newer version") << QByteArray("[VERSION]\r\nversion=2.40\r\n") << true << "2.40"
                                   << QByteArray("[VERSION]\r\nversion=2.35\r\n");
    QTest::newRow("this version") << QByteArray("[VERSION]\r\nversion=2.35\r\n") << false << "2.35"
                                  << QByteArray("[VERSION]\r\nversion=2.35\r\n");
    // The value is compared untrimmed, so the leading space makes " 2.35" differ from 2.35: the
    // notice is due and announces the space as well.
    QTest::newRow("not trimmed") << QByteArray("[VERSION]\r\nversion= 2.35\r\n") << true << " 2.35"
                                 << QByteArray("[VERSION]\r\nversion=2.35\r\n");
    // Section and key are found whatever their case; the write-back keeps that case and leaves the
    // build key as it was.
    QTest::newRow("names in any case, other keys kept")
        << QByteArray("[version]\r\nVERSION=3.0\r\nbuild=7\r\n") << true << "3.0"
        << QByteArray("[version]\r\nVERSION=2.35\r\nbuild=7\r\n");
    // With no file the notice is due with an empty version, and markShown creates the file.
    QTest::newRow("no file") << QByteArray() << true << "" << QByteArray("[VERSION]\r\nversion=2.35\r\n");
}

void TestVersionNotice::noticeAndWriteBack()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, due);
    QFETCH(QString, announced);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/lmversion.lmx");
    if (!file.isEmpty())
        writeBytes(path, file);

    VersionNotice notice(dir.path());
    QCOMPARE(notice.due(), due);
    QCOMPARE(notice.announcedVersion(), announced);
    notice.markShown();
    QCOMPARE(readBytes(path), after);
    // A second notice on the same folder reads what markShown wrote, so no row is due twice.
    QVERIFY(!VersionNotice(dir.path()).due());
}

void TestVersionNotice::noticeNamesMakerHost()
{
    QTemporaryDir dir;
    writeBytes(dir.path() + QStringLiteral("/lmversion.lmx"), "[VERSION]\r\nversion=2.40\r\n");
    Endpoints endpoints;
    endpoints.set(QStringLiteral("MakerWeb"), QStringLiteral("maker.example:8080"));
    QCOMPARE(VersionNotice(dir.path()).message(endpoints),
             QStringLiteral("You are running an outdated version of Lumaro.  Please visit Quillmark HQ at "
                            "http://maker.example:8080 to get version 2.40.  This message will display only once."));
}

void TestVersionNotice::writeFailureIsReported()
{
    // The data folder's parent is a regular file: nothing can be written there.
    QTemporaryDir dir;
    writeBytes(dir.path() + QStringLiteral("/plain"), "x");
    VersionNotice notice(dir.path() + QStringLiteral("/plain/data"));
    QVERIFY(notice.due());
    bool reported = false;
    try {
        notice.markShown();
    } catch (const AppError &) {
        reported = true;
    }
    // markShown must throw AppError rather than return quietly; any other exception fails the
    // test.
    QVERIFY(reported);
}

QTEST_GUILESS_MAIN(TestVersionNotice)
#include "tst_versionnotice.moc"
