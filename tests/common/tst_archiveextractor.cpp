// The update's extractor: names reduced to their last part, only regular
// files, CRCs checked, the size and count limits, and all or nothing: every
// failure leaves the data folder exactly as it was.
#include "archiveextractor.h"
#include "testfiles.h"
#include "ziptestarchive.h"

#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

// Registered as metatypes so they can go into QTest data columns and come out through QFETCH.
Q_DECLARE_METATYPE(ZipTestArchive)
Q_DECLARE_METATYPE(ExtractError::Kind)

namespace {

// Both are CRLF byte strings of 14 bytes each. A comparison against them shows whether a file kept
// its old bytes or took the archive's.
const QByteArray kOld = "old contents\r\n";
const QByteArray kNew = "new contents\r\n";

}  // namespace

class TestArchiveExtractor : public QObject
{
    Q_OBJECT

private:
    // One temporary root lives for the whole test object; each test function and each data row
    // gets its own run folder under it.
    QTemporaryDir m_tmp;
    QString m_base;
    QString m_data;
    QString m_archive;

    // A base folder base/a/b with data/ inside, so that a name climbing out
    // of data/ would land somewhere the snapshot of base/ sees.
    void freshFolders()
    {
        // ++m_runs gives run1, run2 and so on, so no test sees files left behind by an earlier
        // one.
        m_base = m_tmp.path() + QStringLiteral("/run") + QString::number(++m_runs);
        m_data = m_base + QStringLiteral("/a/b/data");
        m_archive = m_base + QStringLiteral("/lmeng.zip");
        QDir().mkpath(m_data);
        writeBytes(m_data + QStringLiteral("/sites.lmx"), kOld);
        writeBytes(m_data + QStringLiteral("/untouched.lmx"), kOld);
    }
    int m_runs = 0;

private slots:
    // Runs before every test function and before every data row, so each row starts with data/
    // holding only sites.lmx and untouched.lmx.
    void init() { freshFolders(); }

    void lastNamePart_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("part");
        QTest::newRow("plain") << "sites.lmx"
                               << "sites.lmx";
        QTest::newRow("folder") << "engines/Excite.lmx"
                                << "Excite.lmx";
        QTest::newRow("climbing") << "../../x.lmx"
                                  << "x.lmx";
        QTest::newRow("backslash") << "a\\b.lmx"
                                   << "b.lmx";
        QTest::newRow("mixed") << "a/b\\c/d.lmx"
                               << "d.lmx";
        QTest::newRow("absolute") << "/etc/abs.lmx"
                                  << "abs.lmx";
        QTest::newRow("drive") << "C:\\data\\win.lmx"
                               << "win.lmx";
        QTest::newRow("folder entry") << "engines/"
                                      << "";
        QTest::newRow("dot") << "a/."
                             << ".";
        QTest::newRow("dot dot") << "a\\.."
                                 << "..";
    }
    void lastNamePart()
    {
        QFETCH(QString, entry);
        QFETCH(QString, part);
        QCOMPARE(ArchiveExtractor::lastNamePart(entry), part);
    }

    // Names that climb, use backslashes or are absolute all land in data/
    // under their last part; nothing outside data/ changes.
    void namesLandInData_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QString>("file");
        QTest::newRow("../../x.lmx") << QByteArray("../../x.lmx") << "x.lmx";
        QTest::newRow("a\\b.lmx") << QByteArray("a\\b.lmx") << "b.lmx";
        QTest::newRow("absolute") << QByteArray("/tmp/abs.lmx") << "abs.lmx";
        QTest::newRow("sub-folder") << QByteArray("engines/deep/Excite.lmx") << "Excite.lmx";
    }
    void namesLandInData()
    {
        QFETCH(QByteArray, entry);
        QFETCH(QString, file);
        // Taken again once the archive exists, so that lmeng.zip itself counts as unchanged and
        // only what extraction does shows in the comparison.
        auto before = snapshot(m_base);
        QVERIFY(ZipTestArchive().file(entry, kNew).write(m_archive));
        before = snapshot(m_base);  // with the archive

        const ExtractResult r = ArchiveExtractor().extract(m_archive, m_data);
        QVERIFY2(r.ok(), qPrintable(r.error.text));
        // One entry gives one installed name, its reduced form; for example ../../x.lmx gives
        // x.lmx.
        QCOMPARE(r.installed, QStringList{file});

        // The only change allowed anywhere under base/: the file a/b/data/<last part> with the
        // archive's bytes.
        before.insert(QStringLiteral("a/b/data/") + file, kNew);
        QCOMPARE(snapshot(m_base), before);
    }

    void newReplacedAndUntouched()
    {
        // The folder entry and x/. (last part ".") install nothing. engines/sites.lmx reduces to
        // sites.lmx and replaces the existing file.
        QVERIFY(ZipTestArchive()
                    .folder("engines/")
                    .file("engines/sites.lmx", kNew)
                    .file("Excite.lmx", "[SITE]\r\n")
                    .file("x/.", "dot")
                    .write(m_archive));
        const ExtractResult r = ArchiveExtractor().extract(m_archive, m_data);
        QVERIFY2(r.ok(), qPrintable(r.error.text));
        // installed lists the files in archive order, without the skipped entries.
        QCOMPARE(r.installed, (QStringList{QStringLiteral("sites.lmx"), QStringLiteral("Excite.lmx")}));
        QMap<QString, QByteArray> expected;
        expected.insert(QStringLiteral("sites.lmx"), kNew);
        expected.insert(QStringLiteral("untouched.lmx"), kOld);
        expected.insert(QStringLiteral("Excite.lmx"), "[SITE]\r\n");
        // The snapshot maps relative paths to bytes; untouched.lmx keeps kOld because no entry
        // reduces to its name.
        QCOMPARE(snapshot(m_data), expected);
    }

    // All three entries reduce to the same name when letter case is ignored. The file keeps the
    // first spelling, dup.lmx, and takes the bytes of the last entry, "third".
    void lastOfTheSameNameWins()
    {
        QVERIFY(ZipTestArchive()
                    .file("one/dup.lmx", "first")
                    .file("two/dup.lmx", "second")
                    .file("three\\DUP.lmx", "third")
                    .write(m_archive));
        const ExtractResult r = ArchiveExtractor().extract(m_archive, m_data);
        QVERIFY2(r.ok(), qPrintable(r.error.text));
        QCOMPARE(r.installed, QStringList{QStringLiteral("dup.lmx")});
        QCOMPARE(readBytes(m_data + QStringLiteral("/dup.lmx")), QByteArray("third"));
        // Checked by exact name, which relies on a case-sensitive file system.
        QVERIFY(!QFileInfo::exists(m_data + QStringLiteral("/DUP.lmx")));
    }

    // SITES.LMX matches the existing sites.lmx without regard to case. The file keeps its
    // lower-case name and takes the new bytes, and no second file appears.
    void otherLetterCaseReplacesTheFile()
    {
        QVERIFY(ZipTestArchive().file("SITES.LMX", kNew).write(m_archive));
        const ExtractResult r = ArchiveExtractor().extract(m_archive, m_data);
        QVERIFY2(r.ok(), qPrintable(r.error.text));
        QCOMPARE(readBytes(m_data + QStringLiteral("/sites.lmx")), kNew);
        QVERIFY(!QDir(m_data).entryList(QDir::Files).contains(QStringLiteral("SITES.LMX")));
    }

    // A symbolic link in data/ is replaced by the file; where it pointed stays as it was.
    void symlinkInDataIsReplacedNotFollowed()
    {
        const QString outside = m_base + QStringLiteral("/outside.lmx");
        writeBytes(outside, kOld);
        // sites.lmx becomes a link to a file outside data/, and folderlink becomes a link to base/
        // itself.
        QFile::remove(m_data + QStringLiteral("/sites.lmx"));
        QVERIFY(QFile::link(outside, m_data + QStringLiteral("/sites.lmx")));
        QVERIFY(QFile::link(m_base, m_data + QStringLiteral("/folderlink")));
        QVERIFY(ZipTestArchive().file("sites.lmx", kNew).file("folderlink", kNew).write(m_archive));

        const ExtractResult r = ArchiveExtractor().extract(m_archive, m_data);
        QVERIFY2(r.ok(), qPrintable(r.error.text));
        // Each link name must end up as a regular file holding the archive's bytes, not as a link.
        for (const char *name : {"/sites.lmx", "/folderlink"}) {
            const QFileInfo info(m_data + QLatin1String(name));
            QVERIFY(!info.isSymLink());
            QVERIFY(info.isFile());
            QCOMPARE(readBytes(info.filePath()), kNew);
        }
        // Writing through the link would have changed this file outside data/.
        QCOMPARE(readBytes(outside), kOld);
    }

    void missingDataFolderIsCreated()
    {
        // With data/ gone, extract must create it; afterwards it holds only the installed file.
        QDir(m_data).removeRecursively();
        QVERIFY(ZipTestArchive().file("sites.lmx", kNew).write(m_archive));
        const ExtractResult r = ArchiveExtractor().extract(m_archive, m_data);
        QVERIFY2(r.ok(), qPrintable(r.error.text));
        QMap<QString, QByteArray> expected;
        expected.insert(QStringLiteral("sites.lmx"), kNew);
        QCOMPARE(snapshot(m_data), expected);
    }

    // The archive holds three entries: a.lmx, the folder f/ and f/b.lmx. DirectoryRead reports the
    // count 3. EntryDone comes for index 0 and 2 only, so the folder at index 1 reports no
    // finished entry. Installed then follows once per file, after every entry is done, in archive
    // order.
    void reportsEveryEntry()
    {
        QVERIFY(ZipTestArchive().file("a.lmx", "a").folder("f/").file("f/b.lmx", "b").write(m_archive));
        ArchiveExtractor x;
        QStringList seen;
        x.setProgress([&](const ExtractProgress &p) {
            switch (p.step) {
            case ExtractProgress::Step::DirectoryRead:
                seen << QStringLiteral("dir %1").arg(p.count);
                break;
            case ExtractProgress::Step::EntryDone:
                seen << QStringLiteral("done %1 %2").arg(p.index).arg(p.name);
                break;
            case ExtractProgress::Step::Installed:
                seen << QStringLiteral("installed %1").arg(p.name);
                break;
            default:
                break;
            }
        });
        QVERIFY(x.extract(m_archive, m_data).ok());
        QCOMPARE(seen,
                 (QStringList{QStringLiteral("dir 3"), QStringLiteral("done 0 a.lmx"), QStringLiteral("done 2 f/b.lmx"),
                              QStringLiteral("installed a.lmx"), QStringLiteral("installed b.lmx")}));
    }

    // Every failure: reported with its kind, data/ byte for byte as before
    // (no staging folder left behind either).
    void failuresLeaveDataAsItWas_data()
    {
        // make names how the archive is spoiled, and kind is the error that must come back for it.
        QTest::addColumn<QString>("make");
        QTest::addColumn<ExtractError::Kind>("kind");
        QTest::newRow("not a zip") << "notzip" << ExtractError::Kind::NotAnArchive;
        QTest::newRow("empty file") << "empty" << ExtractError::Kind::NotAnArchive;
        QTest::newRow("missing archive") << "missing" << ExtractError::Kind::NotAnArchive;
        QTest::newRow("symlink entry") << "link" << ExtractError::Kind::NotARegularFile;
        QTest::newRow("device entry") << "device" << ExtractError::Kind::NotARegularFile;
        QTest::newRow("bad CRC") << "crc" << ExtractError::Kind::CorruptEntry;
        QTest::newRow("control character") << "control" << ExtractError::Kind::UnusableName;
        QTest::newRow("entry over 16 MiB") << "bigentry" << ExtractError::Kind::EntryTooLarge;
        QTest::newRow("10001 entries") << "manyentries" << ExtractError::Kind::TooManyEntries;
        QTest::newRow("over 256 MiB in all") << "bigtotal" << ExtractError::Kind::TotalTooLarge;
        QTest::newRow("archive over 32 MiB") << "bigarchive" << ExtractError::Kind::ArchiveTooLarge;
        QTest::newRow("folder in the way") << "folderinway" << ExtractError::Kind::TargetBlocked;
    }
    void failuresLeaveDataAsItWas()
    {
        QFETCH(QString, make);
        QFETCH(ExtractError::Kind, kind);

        // Good entries before the bad one: they must not arrive either.
        ZipTestArchive zip;
        zip.file("sites.lmx", kNew).file("fresh.lmx", kNew);
        if (make == QLatin1String("notzip")) {
            // Begins like a zip local header but has no archive structure behind it.
            writeBytes(m_archive, "PK\x03\x04 this is no zip archive at all");
        } else if (make == QLatin1String("empty")) {
            writeBytes(m_archive, QByteArray());
        } else if (make == QLatin1String("missing")) {
            // no archive
        } else if (make == QLatin1String("link")) {
            // A symbolic-link entry. Refusing it must fail the whole extraction, including the two
            // good entries.
            QVERIFY(zip.link("evil.lmx", "/etc/passwd").write(m_archive));
        } else if (make == QLatin1String("device")) {
            QVERIFY(zip.device("dev.lmx").write(m_archive));
        } else if (make == QLatin1String("crc")) {
            const QByteArray payload = "CRC-CHECKED-PAYLOAD-0123456789";
            // The payload must appear as plain bytes in the archive so that indexOf finds it.
            // Changing the byte at at + 3 keeps every size the same and breaks only the CRC.
            QVERIFY(zip.file("crc.lmx", payload, true).write(m_archive));
            QByteArray bytes = readBytes(m_archive);
            const int at = bytes.indexOf(payload);
            QVERIFY(at > 0);
            bytes[at + 3] = 'X';
            writeBytes(m_archive, bytes);
        } else if (make == QLatin1String("control")) {
            QVERIFY(zip.file("bad\nname.lmx", kNew).write(m_archive));
        } else if (make == QLatin1String("bigentry")) {
            // One byte over 16 MiB, 16 777 217 bytes, to trip the limit for a single entry.
            QVERIFY(zip.file("bomb.lmx", QByteArray(16 * 1024 * 1024 + 1, '\0')).write(m_archive));
        } else if (make == QLatin1String("manyentries")) {
            // 9999 empty entries plus the two good ones make 10001, one over the count limit, as
            // the next line checks.
            for (int i = 0; i < 10000 - 1; ++i)
                zip.file(QByteArray("e") + QByteArray::number(i), QByteArray());
            QCOMPARE(zip.count(), 10001);
            QVERIFY(zip.write(m_archive));
        } else if (make == QLatin1String("bigtotal")) {
            // Sixteen entries of exactly 16 MiB each stay within the limit for one entry. With the
            // two 14-byte good entries the total is 268 435 456 + 28 bytes, just over 256 MiB.
            const QByteArray sixteen(16 * 1024 * 1024, '\0');
            for (int i = 0; i < 16; ++i)
                zip.file(QByteArray("part") + QByteArray::number(i), sixteen);
            QVERIFY(zip.write(m_archive));
        } else if (make == QLatin1String("bigarchive")) {
            // 32 MiB + 1 bytes of junk. The expected kind is ArchiveTooLarge rather than
            // NotAnArchive, so the size must be checked before the format.
            QByteArray junk(32 * 1024 * 1024 + 1, 'j');
            writeBytes(m_archive, junk);
        } else if (make == QLatin1String("folderinway")) {
            // A folder named Excite.lmx that holds something. The entry excite.lmx matches it
            // without regard to case and cannot replace it.
            QDir().mkpath(m_data + QStringLiteral("/Excite.lmx/inner"));
            QVERIFY(zip.file("excite.lmx", kNew).write(m_archive));
        }

        // The snapshot covers base/a, one level above b/data, so stray files beside data/ also
        // show; lmeng.zip at base/ lies outside it.
        const auto before = snapshot(m_base + QStringLiteral("/a"));
        const ExtractResult r = ArchiveExtractor().extract(m_archive, m_data);
        QVERIFY(!r.ok());
        QCOMPARE(r.error.kind, kind);
        QVERIFY(!r.error.text.isEmpty());
        QVERIFY(r.installed.isEmpty());
        QCOMPARE(snapshot(m_base + QStringLiteral("/a")), before);
    }

    // A data folder that had to be created goes again when nothing was unpacked.
    void createdFolderGoesAgainOnFailure()
    {
        QDir(m_data).removeRecursively();
        writeBytes(m_archive, "not a zip");
        QVERIFY(!ArchiveExtractor().extract(m_archive, m_data).ok());
        QVERIFY(!QFileInfo::exists(m_data));
    }

    // A data folder that cannot be written (a regular file stands where it
    // should be): a failure, also for root.
    void unwritableDataFolder()
    {
        QDir(m_data).removeRecursively();
        // A regular file stands at the data path and must still hold its own bytes after the
        // failure.
        writeBytes(m_data, "a file, not a folder");
        QVERIFY(ZipTestArchive().file("sites.lmx", kNew).write(m_archive));
        const ExtractResult r = ArchiveExtractor().extract(m_archive, m_data);
        QCOMPARE(r.error.kind, ExtractError::Kind::TargetBlocked);
        QCOMPARE(readBytes(m_data), QByteArray("a file, not a folder"));
    }

    // A staging write that fails the way a full disk does: nothing arrives.
    void fullDiskLeavesDataAsItWas()
    {
        // big.lmx is 262 144 bytes, four times the 64 KiB cap on file size, so staging it fails
        // while sites.lmx alone would fit.
        QVERIFY(ZipTestArchive().file("sites.lmx", kNew).file("big.lmx", QByteArray(256 * 1024, 'x')).write(m_archive));
        const auto before = snapshot(m_base + QStringLiteral("/a"));
        ExtractResult r;
        {
            // Scoped so that the cap is lifted before the snapshot comparison reads the files
            // again.
            FileSizeLimit limit(64 * 1024);
            // The test is only meaningful if the cap really took effect.
            QVERIFY(limit.active());
            r = ArchiveExtractor().extract(m_archive, m_data);
        }
        QCOMPARE(r.error.kind, ExtractError::Kind::WriteFailed);
        QCOMPARE(snapshot(m_base + QStringLiteral("/a")), before);
    }

    void textsOfSomeFailures()
    {
        // The message names the reduced entry name.
        QVERIFY(ZipTestArchive().link("evil.lmx", "/etc/passwd").write(m_archive));
        QCOMPARE(ArchiveExtractor().extract(m_archive, m_data).error.text,
                 QStringLiteral("Not a regular file: evil.lmx"));
        // maxEntries of 2 against three entries shows that the message carries the configured
        // limit, not the default.
        ExtractLimits small;
        small.maxEntries = 2;
        QVERIFY(ZipTestArchive().file("a", "1").file("b", "2").file("c", "3").write(m_archive));
        QCOMPARE(ArchiveExtractor(small).extract(m_archive, m_data).error.text,
                 QStringLiteral("The archive holds more than 2 entries"));
    }
};

QTEST_GUILESS_MAIN(TestArchiveExtractor)
#include "tst_archiveextractor.moc"
