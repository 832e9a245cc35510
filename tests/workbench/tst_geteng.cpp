// The "Update Data Files" window on its own, against a loopback server: the
// completed update closes it, a failed download leaves it open with the
// client's message, an archive that cannot be unpacked is reported as a
// failure, closing it during the download ends the download.
#include "dataupdate.h"
#include "geteng.h"
#include "httpserverfixture.h"
#include "ledcounter.h"
#include "messages.h"
#include "testfiles.h"
#include "ui_geteng.h"
#include "ziptestarchive.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

class TestGeteng : public QObject
{
    Q_OBJECT

private:
    // One temporary directory serves the whole test case. init gives each test function a fresh
    // base folder inside it (base1, base2 and so on), counted by m_runs.
    QTemporaryDir m_tmp;
    QString m_base;
    int m_runs = 0;

    QByteArray archive()
    {
        // The archive holds a sites.lmx with two engines in place of the "Old" line each base
        // starts with. It is built through a scratch file in the temporary directory and returned
        // as bytes.
        return ZipTestArchive()
            .file("sites.lmx", "Excite\r\nNew Engine\r\n")
            .bytes(m_tmp.path() + QStringLiteral("/scratch.zip"));
    }

private slots:
    void initTestCase()
    {
        // Tests close the window, and Qt would otherwise quit the application when its last window
        // closes.
        QApplication::setQuitOnLastWindowClosed(false);
        Messages::setRecording(true);
    }
    void init()
    {
        // Messages recorded by an earlier test are dropped, so each test compares only its own.
        Messages::clear();
        m_base = m_tmp.path() + QStringLiteral("/base") + QString::number(++m_runs);
        // Every base starts with data/sites.lmx holding "Old", so a test can tell whether an
        // update replaced it.
        writeBytes(m_base + QStringLiteral("/data/sites.lmx"), "Old\r\n");
    }

    void controls()
    {
        Tgeteng w(m_base);
        QCOMPARE(w.windowTitle(), QStringLiteral("Update Data Files"));
        QCOMPARE(w.form()->Label4->text(), QStringLiteral("Status:"));
        QCOMPARE(w.form()->Label3->text(), QStringLiteral("% Complete"));
        QCOMPARE(w.form()->Button1->text(), QStringLiteral("Start Update"));
        QCOMPARE(w.form()->percent->shownText(), QString());
        // The download target is lmeng.zip directly in the base folder, not under data.
        QCOMPARE(w.form()->tDiskfile->text(), m_base + QStringLiteral("/lmeng.zip"));
        QVERIFY(w.isModal());
    }

    void completedUpdateClosesTheWindow()
    {
        HttpServerFixture server;
        server.enqueue(ScriptedReply::ok(archive()));
        Tgeteng w(m_base);
        w.setArchiveUrl(server.url(QStringLiteral("/lumaro/engines/lmeng.zip")));
        w.show();
        w.form()->Button1->click();
        // A completed update shows exactly one message and closes the window with Accepted.
        QCOMPARE(Messages::shownTexts(), QStringList{QStringLiteral("Data File Update Complete")});
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(w.completed());
        QCOMPARE(w.form()->Label4->text(), QStringLiteral("Data Update Complete"));
        QCOMPARE(w.form()->percent->shownText(), QStringLiteral("100"));
        QCOMPARE(readBytes(m_base + QStringLiteral("/data/sites.lmx")), QByteArray("Excite\r\nNew Engine\r\n"));
        QStringList track;
        // lTrack must list the same lines as the update's log, in the same order.
        for (int i = 0; i < w.form()->lTrack->count(); ++i)
            track << w.form()->lTrack->item(i)->text();
        QCOMPARE(track, w.update()->log());
        QCOMPARE(track.first(), QStringLiteral("Starting Update"));
        QVERIFY(QFileInfo::exists(m_base + QStringLiteral("/update.log")));
    }

    void failedDownloadLeavesTheWindowOpen()
    {
        HttpServerFixture server;
        server.enqueue(ScriptedReply::status(404, "Not Found"));
        Tgeteng w(m_base);
        w.setArchiveUrl(server.url());
        w.show();
        w.form()->Button1->click();
        // The failure is shown as one message carrying the server's status line.
        QCOMPARE(Messages::shownTexts(), QStringList{QStringLiteral("151: 404 Not Found")});
        QVERIFY(w.isVisible());
        QVERIFY(!w.completed());
        // The status label stays at its first step, and neither a log nor a partial archive is
        // left behind.
        QCOMPARE(w.form()->Label4->text(), QStringLiteral("Logging in to Quillmark HQ Server"));
        QVERIFY(!QFileInfo::exists(m_base + QStringLiteral("/update.log")));
        QVERIFY(!QFileInfo::exists(m_base + QStringLiteral("/lmeng.zip")));

        // Pressed again, it tries again.
        server.enqueue(ScriptedReply::ok(archive()));
        Messages::clear();
        w.form()->Button1->click();
        QCOMPARE(Messages::shownTexts(), QStringList{QStringLiteral("Data File Update Complete")});
    }

    void archiveThatCannotBeUnpacked()
    {
        HttpServerFixture server;
        server.enqueue(ScriptedReply::ok("this is not a zip archive"));
        // The snapshot is taken before the window exists, so the comparison covers everything the
        // attempt could touch.
        const auto before = snapshot(m_base);
        Tgeteng w(m_base);
        w.setArchiveUrl(server.url());
        w.show();
        w.form()->Button1->click();
        QCOMPARE(Messages::shownTexts(),
                 (QStringList{QStringLiteral("Error Msg from DLL: Not a valid zip archive: Not a zip archive"),
                              QStringLiteral("The data files were not updated; they are as they were before.")}));
        QVERIFY(w.isVisible());
        QCOMPARE(snapshot(m_base), before);
    }

    // Closing the window during the download ends it and deletes the part
    // already written; a second press meanwhile starts nothing.
    void closingDuringTheDownload()
    {
        HttpServerFixture server;
        // The reply promises 8000 bytes but sends 3000 first, so the progress handler below runs
        // mid-download.
        server.enqueue(ScriptedReply::ok(QByteArray())
                           .withContentLength(8000)
                           .chunk(QByteArray(3000, 'a'))
                           .chunk(QByteArray(5000, 'b'), -1));
        Tgeteng w(m_base);
        w.setArchiveUrl(server.url());
        w.show();
        bool sawArchive = false;
        // On progress the handler records whether the partial archive is on disk, presses Start
        // again and closes the window. One request at the server shows that the second press
        // started nothing.
        connect(w.update(), &DataUpdate::downloadProgress, &w, [&] {
            sawArchive = QFileInfo::exists(m_base + QStringLiteral("/lmeng.zip"));
            w.form()->Button1->click();
            w.close();
        });
        w.form()->Button1->click();
        QVERIFY(sawArchive);
        QVERIFY(!w.isVisible());
        QCOMPARE(server.requestCount(), 1);
        QVERIFY(Messages::shownTexts().isEmpty());
        // The partial archive is removed, and data/sites.lmx still holds "Old".
        QVERIFY(!QFileInfo::exists(m_base + QStringLiteral("/lmeng.zip")));
        QCOMPARE(readBytes(m_base + QStringLiteral("/data/sites.lmx")), QByteArray("Old\r\n"));
    }

    void progressWithoutLength()
    {
        HttpServerFixture server;
        // No content length is sent, so the total size is unknown.
        server.enqueue(
            ScriptedReply::ok(QByteArray()).withContentLength(-1).chunk(QByteArray(5000, 'x')).chunk(QByteArray(), -1));
        Tgeteng w(m_base);
        w.setArchiveUrl(server.url());
        w.show();
        QString status, percent;
        int maximum = 0, value = 0;
        connect(w.update(), &DataUpdate::downloadProgress, &w, [&] {
            status = w.form()->Label4->text();
            maximum = w.form()->bar->maximum();
            value = w.form()->bar->value();
            percent = w.form()->percent->shownText();
            w.close();
        });
        w.form()->Button1->click();
        // With the total unknown, the bar's maximum becomes 2147483647, shown as 2147483647 / 1024
        // = 2097151K by integer division. The 5000 bytes received show as 5000 / 1024 = 4K, and
        // the percent label stays empty.
        QCOMPARE(status, QStringLiteral("Received 4K of 2097151K"));
        QCOMPARE(maximum, 2147483647);
        QCOMPARE(value, 5000);
        QCOMPARE(percent, QString());
        QVERIFY(!QFileInfo::exists(m_base + QStringLiteral("/lmeng.zip")));
    }
};

QTEST_MAIN(TestGeteng)
#include "tst_geteng.moc"
