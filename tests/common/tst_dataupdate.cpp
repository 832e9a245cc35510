// The engine-data update without its window: the download from a loopback
// server (headers, progress, failures, limits, abort, proxy), the unzip into
// data/, and update.log.
#include "dataupdate.h"
#include "httpclient.h"
#include "httpserverfixture.h"
#include "proxyfixture.h"
#include "testfiles.h"
#include "ziptestarchive.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

// Registering the enum lets QTest use it as a data column and QFETCH read it back.
Q_DECLARE_METATYPE(UpdateError::Kind)

namespace {

// Listening on port 0 lets the system choose a free port. Once the server is closed, a connection
// to that port is expected to be refused, which the "refused" row relies on.
quint16 deadPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// Both data files start with this content, so a snapshot shows which files an install replaced and
// which it left alone.
const QByteArray kOld = "Old Engine\r\n";

}  // namespace

class TestDataUpdate : public QObject
{
    Q_OBJECT

private:
    // One temporary folder serves the whole test object. init gives each test and each data row
    // its own base folder inside it, numbered by m_runs.
    QTemporaryDir m_tmp;
    QString m_base;
    int m_runs = 0;

    // The zip is built at a scratch path inside the temporary folder, outside the base folder, so
    // it never shows up in snapshots of the base.
    QByteArray archive(const ZipTestArchive &zip) { return zip.bytes(m_tmp.path() + QStringLiteral("/scratch.zip")); }
    // One entry sits under an lmeng/ folder and the other at the top level. After install, both
    // are expected flat in data/.
    QByteArray normalArchive()
    {
        return archive(ZipTestArchive()
                           .file("lmeng/sites.lmx", "Excite\r\nNew Engine\r\n")
                           .file("New Engine.lmx", "[SITE]\r\nSITENAME=New Engine\r\n"));
    }
    // Collects the first argument of every emission the spy recorded, in order.
    QStringList statuses(const QSignalSpy &spy)
    {
        QStringList out;
        for (const auto &args : spy)
            out << args.at(0).toString();
        return out;
    }

private slots:
    // Incrementing m_runs gives base1, base2 and so on, so files left by an earlier test cannot
    // affect the next one.
    void init()
    {
        m_base = m_tmp.path() + QStringLiteral("/base") + QString::number(++m_runs);
        writeBytes(m_base + QStringLiteral("/data/sites.lmx"), kOld);
        writeBytes(m_base + QStringLiteral("/data/untouched.lmx"), kOld);
    }

    void normalUpdateAndItsLog()
    {
        HttpServerFixture server;
        const QByteArray zip = normalArchive();
        // The body is sent as several chunks, so the client has to assemble it from more than one
        // read.
        server.enqueue(ScriptedReply::ok(QByteArray())
                           .header("Content-Type", "application/zip")
                           .header("X-Update", "7")
                           .chunk(zip.left(100))
                           .chunk(zip.mid(100), 20));
        DataUpdate update(m_base);
        update.setUrl(server.url(QStringLiteral("/lumaro/engines/lmeng.zip")));
        QSignalSpy status(&update, &DataUpdate::statusChanged);

        // download leaves lmeng.zip in the base folder, and install unpacks it into data/ and then
        // deletes it.
        QCOMPARE(update.download().kind, UpdateError::Kind::None);
        QCOMPARE(readBytes(m_base + QStringLiteral("/lmeng.zip")), zip);
        QCOMPARE(update.install().kind, UpdateError::Kind::None);

        // n is the archive size, which appears both as the Content-Length header line and as the
        // final "bytes written" line.
        const QString n = QString::number(zip.size());
        const QStringList expected = {
            QStringLiteral("Starting Update"),     QStringLiteral("About to Get file"),
            QStringLiteral("Connected: OK"),       QStringLiteral("Header: Content-Type:application/zip"),
            QStringLiteral("Header: X-Update:7"),  QStringLiteral("Header: Content-Length:") + n,
            n + QStringLiteral(" bytes written"),  // in place of the last header line
            QStringLiteral("Disconnected: OK"),    QStringLiteral("Got File"),
            QStringLiteral("About to Unzip"),      QStringLiteral("Dir Update"),
            QStringLiteral("Unzipped: sites.lmx"), QStringLiteral("Unzipped: New Engine.lmx"),
        };
        // log() holds the lines in memory, and update.log must hold the same lines, each ended by
        // CRLF.
        QCOMPARE(update.log(), expected);
        QByteArray log;
        for (const QString &line : expected)
            log += line.toUtf8() + "\r\n";
        QCOMPARE(readBytes(m_base + QStringLiteral("/update.log")), log);

        QMap<QString, QByteArray> data;
        data.insert(QStringLiteral("sites.lmx"), "Excite\r\nNew Engine\r\n");
        data.insert(QStringLiteral("New Engine.lmx"), "[SITE]\r\nSITENAME=New Engine\r\n");
        data.insert(QStringLiteral("untouched.lmx"), kOld);
        // untouched.lmx survives, so install replaces only the files named in the archive and does
        // not clear data/.
        QCOMPARE(snapshot(m_base + QStringLiteral("/data")), data);
        QVERIFY(!QFileInfo::exists(m_base + QStringLiteral("/lmeng.zip")));

        const QStringList shown = statuses(status);
        QCOMPARE(shown.first(), QStringLiteral("Logging in to Quillmark HQ Server"));
        QCOMPARE(shown.mid(shown.size() - 3),
                 (QStringList{QStringLiteral("Unzipping Data Files..."), QStringLiteral("Deleting Archive..."),
                              QStringLiteral("Data Update Complete")}));

        // The request must be a plain GET for the path with these headers. Accept-Encoding
        // "identity" asks the server to send the body without any content coding.
        const RecordedRequest req = server.requests().at(0);
        QCOMPARE(req.method, QByteArray("GET"));
        QCOMPARE(req.path, QByteArray("/lumaro/engines/lmeng.zip"));
        QCOMPARE(req.header("User-Agent"), QByteArray("Lumaro"));
        QCOMPARE(req.header("Accept-Encoding"), QByteArray("identity"));
    }

    // Download failures: data/ unchanged, no update.log, no archive left.
    void failedDownloads_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<UpdateError::Kind>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("404") << "404" << UpdateError::Kind::Download << "151: 404 Not Found";
        QTest::newRow("302 not followed") << "302" << UpdateError::Kind::Download << "151: 302 Found";
        QTest::newRow("refused") << "refused" << UpdateError::Kind::Download << "Connection refused";
        QTest::newRow("truncated") << "truncated" << UpdateError::Kind::Download << "Connection closed";
        // 33554432 is 32 × 1024 × 1024. The "announced" row sends a Content-Length one byte over
        // that limit. The "sent" row sends 33 chunks of 1 MiB with no length, so the limit has to
        // be enforced on the bytes actually received.
        QTest::newRow("announced over 32 MiB")
            << "announced" << UpdateError::Kind::TooLarge << "The update archive is larger than 33554432 bytes.";
        QTest::newRow("sent over 32 MiB")
            << "sent" << UpdateError::Kind::TooLarge << "The update archive is larger than 33554432 bytes.";
    }
    // update.log is written before the snapshot is taken, so the final comparison proves that a
    // failure neither rewrites nor deletes an earlier log and leaves no archive behind.
    void failedDownloads()
    {
        QFETCH(QString, how);
        QFETCH(UpdateError::Kind, kind);
        QFETCH(QString, text);

        HttpServerFixture server;
        HttpServerFixture elsewhere;
        QString url = server.url(QStringLiteral("/lumaro/engines/lmeng.zip"));
        const QByteArray zip = normalArchive();
        if (how == QLatin1String("404")) {
            server.enqueue(ScriptedReply::status(404, "Not Found", "no such file"));
        } else if (how == QLatin1String("302")) {
            // The redirect points at a second server that holds a valid archive. Its request count
            // staying at 0 shows that the redirect is reported, not followed.
            server.enqueue(ScriptedReply::status(302, "Found").header("Location", elsewhere.url().toUtf8()));
            elsewhere.enqueue(ScriptedReply::ok(zip));
        } else if (how == QLatin1String("refused")) {
            url = QStringLiteral("http://127.0.0.1:%1/lmeng.zip").arg(deadPort());
        } else if (how == QLatin1String("truncated")) {
            // The reply announces the full size but carries only half the body, so the connection
            // closes early.
            server.enqueue(ScriptedReply::ok(zip.left(zip.size() / 2)).withContentLength(zip.size()));
        } else if (how == QLatin1String("announced")) {
            server.enqueue(ScriptedReply::ok(zip).withContentLength(32 * 1024 * 1024 + 1).chunk(QByteArray(), -1));
        } else if (how == QLatin1String("sent")) {
            const QByteArray mib(1024 * 1024, 'z');
            // A length of -1 sends the reply without a Content-Length, as in
            // progressOfRealDownloads.
            ScriptedReply reply = ScriptedReply::ok(QByteArray()).withContentLength(-1);
            for (int i = 0; i < 33; ++i)
                reply.chunk(mib);
            server.enqueue(reply);
        }
        writeBytes(m_base + QStringLiteral("/update.log"), "earlier log\r\n");
        const auto before = snapshot(m_base);

        DataUpdate update(m_base);
        update.setUrl(url);
        const UpdateError e = update.download();
        QCOMPARE(e.kind, kind);
        QCOMPARE(e.text, text);
        // After any failed download nothing is left to unpack, so install reports NoArchive.
        QCOMPARE(update.install().kind, UpdateError::Kind::NoArchive);
        QCOMPARE(snapshot(m_base), before);
        QCOMPARE(elsewhere.requestCount(), 0);
    }

    // A body that is no zip archive: downloaded, not unpacked, no update.log.
    void notAZip()
    {
        HttpServerFixture server;
        server.enqueue(ScriptedReply::ok("<html>not here</html>"));
        const auto before = snapshot(m_base);
        DataUpdate update(m_base);
        update.setUrl(server.url());
        QCOMPARE(update.download().kind, UpdateError::Kind::None);
        const UpdateError e = update.install();
        QCOMPARE(e.kind, UpdateError::Kind::Unzip);
        QCOMPARE(e.extract.kind, ExtractError::Kind::NotAnArchive);
        QCOMPARE(snapshot(m_base), before);
    }

    // K is bytes / 1024 with the remainder dropped: 5000 → 4K and 23000000 → 22460K. A length of
    // zero or below counts as unknown and is shown as 2097151K, which is 2147483647 / 1024, with
    // 2147483647 as the bar maximum. The percent is received × 100 / maximum, truncated: 23000000
    // of 2147483647 → 1, and 23000000 of 30000000 → 76. Receiving more than announced caps the
    // percent at 100.
    void progress_data()
    {
        QTest::addColumn<qint64>("received");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("barMaximum");
        QTest::newRow("no length") << qint64(5000) << DataUpdate::UnknownLength << "Received 4K of 2097151K" << 0
                                   << 2147483647;
        QTest::newRow("length 5000") << qint64(5000) << qint64(5000) << "Received 4K of 4K" << 100 << 5000;
        QTest::newRow("half") << qint64(2500) << qint64(5000) << "Received 2K of 4K" << 50 << 5000;
        QTest::newRow("above 22 MB, no length")
            << qint64(23000000) << DataUpdate::UnknownLength << "Received 22460K of 2097151K" << 1 << 2147483647;
        QTest::newRow("above 22 MB of 30 MB")
            << qint64(23000000) << qint64(30000000) << "Received 22460K of 29296K" << 76 << 30000000;
        QTest::newRow("length 0") << qint64(10) << qint64(0) << "Received 0K of 2097151K" << 0 << 2147483647;
        QTest::newRow("negative length") << qint64(10) << qint64(-7) << "Received 0K of 2097151K" << 0 << 2147483647;
        QTest::newRow("more than announced") << qint64(6000) << qint64(5000) << "Received 5K of 4K" << 100 << 5000;
    }
    void progress()
    {
        QFETCH(qint64, received);
        QFETCH(qint64, total);
        QFETCH(QString, status);
        QFETCH(int, percent);
        QFETCH(int, barMaximum);
        const TransferView v = DataUpdate::transferView(received, total);
        QCOMPARE(v.status, status);
        QCOMPARE(v.percent, percent);
        QCOMPARE(v.barMaximum, barMaximum);
        // The bar value is the received count clipped to the bar maximum, so 6000 of 5000 gives
        // 5000.
        QCOMPARE(v.barValue, int(qMin<qint64>(received, barMaximum)));
    }

    // Only a plain run of digits, with any surrounding blanks trimmed, is a length. Zero, a sign,
    // text, an empty value and a number beyond the range of qint64 all give -1, meaning unknown.
    void contentLength_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<qint64>("length");
        QTest::newRow("number") << "5000" << qint64(5000);
        QTest::newRow("blanks") << " 5000 " << qint64(5000);
        QTest::newRow("zero") << "0" << qint64(-1);
        QTest::newRow("negative") << "-5" << qint64(-1);
        QTest::newRow("text") << "abc" << qint64(-1);
        QTest::newRow("empty") << "" << qint64(-1);
        QTest::newRow("sign") << "+5" << qint64(-1);
        QTest::newRow("huge") << "99999999999999999999999" << qint64(-1);
    }
    void contentLength()
    {
        QFETCH(QString, value);
        QFETCH(qint64, length);
        QCOMPARE(DataUpdate::parseContentLength(value), length);
    }

    // The progress shown during real downloads, with and without a length,
    // and for a body above 22 MB.
    void progressOfRealDownloads_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("withLength");
        QTest::addColumn<QString>("lastStatus");
        QTest::addColumn<int>("lastPercent");
        QTest::newRow("5000 with length") << 5000 << true << "Received 4K of 4K" << 100;
        QTest::newRow("5000 without length") << 5000 << false << "Received 4K of 2097151K" << 0;
        QTest::newRow("23000000 without length") << 23000000 << false << "Received 22460K of 2097151K" << 1;
        QTest::newRow("23000000 with length") << 23000000 << true << "Received 22460K of 22460K" << 100;
    }
    void progressOfRealDownloads()
    {
        QFETCH(int, size);
        QFETCH(bool, withLength);
        QFETCH(QString, lastStatus);
        QFETCH(int, lastPercent);
        HttpServerFixture server;
        ScriptedReply reply = ScriptedReply::ok(QByteArray(size, 'q'));
        if (!withLength)
            reply.withContentLength(-1);
        server.enqueue(reply);
        DataUpdate update(m_base);
        update.setUrl(server.url());
        QSignalSpy progress(&update, &DataUpdate::downloadProgress);
        QSignalSpy status(&update, &DataUpdate::statusChanged);
        QCOMPARE(update.download().kind, UpdateError::Kind::None);
        QVERIFY(progress.count() >= 1);
        const TransferView last = progress.last().at(0).value<TransferView>();
        QCOMPARE(last.percent, lastPercent);
        QCOMPARE(last.status, lastStatus);
        // Each progress text is also emitted as a status.
        QVERIFY(statuses(status).contains(lastStatus));
        // The byte counter and the size of lmeng.zip both equal the body size, so the body is
        // written to the file in full as it arrives.
        QCOMPARE(update.receivedBytes(), qint64(size));
        QCOMPARE(QFileInfo(m_base + QStringLiteral("/lmeng.zip")).size(), qint64(size));
    }

    // Ending the download (the window closing) deletes the partial archive;
    // a second start meanwhile does nothing.
    void abortDeletesPartialArchive()
    {
        HttpServerFixture server;
        server.enqueue(ScriptedReply::ok(QByteArray())
                           .withContentLength(10000)
                           .chunk(QByteArray(4000, 'a'))
                           .chunk(QByteArray(6000, 'b'), -1));
        writeBytes(m_base + QStringLiteral("/lmeng.zip"), "earlier archive");
        DataUpdate update(m_base);
        update.setUrl(server.url());
        UpdateError second;
        connect(&update, &DataUpdate::downloadProgress, &update, [&] {
            QVERIFY(QFileInfo::exists(m_base + QStringLiteral("/lmeng.zip")));
            second = update.download();
            update.abort();
        });
        QCOMPARE(update.download().kind, UpdateError::Kind::Aborted);
        QCOMPARE(second.kind, UpdateError::Kind::Busy);
        QVERIFY(!QFileInfo::exists(m_base + QStringLiteral("/lmeng.zip")));
        QVERIFY(!QFileInfo::exists(m_base + QStringLiteral("/update.log")));
    }

    // A symbolic link where the archive goes is replaced, not written through.
    void archiveLinkNotFollowed()
    {
        // The link target lies outside the base folder, so its unchanged content proves that the
        // download did not write through the link.
        const QString outside = m_tmp.path() + QStringLiteral("/outside") + QString::number(m_runs);
        writeBytes(outside, "keep me");
        QVERIFY(QFile::link(outside, m_base + QStringLiteral("/lmeng.zip")));
        HttpServerFixture server;
        server.enqueue(ScriptedReply::ok(normalArchive()));
        DataUpdate update(m_base);
        update.setUrl(server.url());
        QCOMPARE(update.download().kind, UpdateError::Kind::None);
        QCOMPARE(readBytes(outside), QByteArray("keep me"));
        QVERIFY(!QFileInfo(m_base + QStringLiteral("/lmeng.zip")).isSymLink());
    }

    // With data/ removed, install must create it before unpacking into it.
    void missingDataFolderIsCreated()
    {
        QDir(m_base + QStringLiteral("/data")).removeRecursively();
        HttpServerFixture server;
        server.enqueue(ScriptedReply::ok(normalArchive()));
        DataUpdate update(m_base);
        update.setUrl(server.url());
        QCOMPARE(update.download().kind, UpdateError::Kind::None);
        QCOMPARE(update.install().kind, UpdateError::Kind::None);
        QCOMPARE(readBytes(m_base + QStringLiteral("/data/sites.lmx")), QByteArray("Excite\r\nNew Engine\r\n"));
    }

    // update.log that cannot be written (a folder stands there): reported,
    // the data files are in place.
    void logThatCannotBeWritten()
    {
        // The inner folder makes update.log a folder with content, so no file can be created at
        // that path.
        QDir().mkpath(m_base + QStringLiteral("/update.log/inner"));
        HttpServerFixture server;
        server.enqueue(ScriptedReply::ok(normalArchive()));
        DataUpdate update(m_base);
        update.setUrl(server.url());
        QCOMPARE(update.download().kind, UpdateError::Kind::None);
        const UpdateError e = update.install();
        QCOMPARE(e.kind, UpdateError::Kind::LogFile);
        QCOMPARE(e.text, QStringLiteral("Cannot create file ") + m_base + QStringLiteral("/update.log"));
    }

    void throughProxy()
    {
        // A missing tinyproxy fails the test rather than skipping it.
        if (!ProxyFixture::available())
            QFAIL("tinyproxy is not installed");
        ProxyFixture proxy;
        QVERIFY2(proxy.start(), qPrintable(proxy.errorString()));
        HttpServerFixture server;
        server.enqueue(ScriptedReply::ok(normalArchive()));
        DataUpdate update(m_base);
        update.setUrl(server.url(QStringLiteral("/lumaro/engines/lmeng.zip")));
        update.setProxy(proxy.host(), proxy.port());
        QCOMPARE(update.download().kind, UpdateError::Kind::None);
        QCOMPARE(update.install().kind, UpdateError::Kind::None);
        QCOMPARE(server.requestCount(), 1);
        // The Via header is added by the proxy, so it shows that the single request passed through
        // the proxy.
        QVERIFY(server.requests().at(0).header("Via").contains("tinyproxy"));
        QCOMPARE(readBytes(m_base + QStringLiteral("/data/sites.lmx")), QByteArray("Excite\r\nNew Engine\r\n"));
    }

    // The client hands the body on without keeping it.
    void bodyNotKept()
    {
        HttpServerFixture server;
        server.enqueue(ScriptedReply::ok("0123456789"));
        // With body keeping turned off, get returns an empty array, while the transfer signals
        // still report all 10 bytes.
        HttpClient client;
        client.setKeepBody(false);
        qint64 seen = 0;
        connect(&client, &HttpClient::transfer, &client, [&](qint64 bytes, const QByteArray &) { seen += bytes; });
        QCOMPARE(client.get(server.url()), QByteArray());
        QCOMPARE(seen, qint64(10));
    }
};

QTEST_GUILESS_MAIN(TestDataUpdate)
#include "tst_dataupdate.moc"
