// Batch import files: the key table with its defaults, the folder listing,
// the import through the profile store (a failed save stops it), deletion.
#include "batchimport.h"
#include "profilestore.h"
#include "testfiles.h"

#include <QTemporaryDir>
#include <QtTest>

class TestBatchImport : public QObject
{
    Q_OBJECT

private:
    // One temporary root for the whole test; init makes base1, base2 and so on under it.
    QTemporaryDir m_tmp;
    QString m_base;
    int m_runs = 0;
    // init never creates batch/; writeBytes creates it, with any sub-folders, when a test first
    // writes a file there.
    QString batch() const { return m_base + QStringLiteral("/batch"); }

private slots:
    void init()
    {
        m_base = m_tmp.path() + QStringLiteral("/base") + QString::number(++m_runs);
        QDir().mkpath(m_base);
    }

    void keys_data()
    {
        QTest::addColumn<QByteArray>("file");
        // Each expected item is field=value, so a mismatch in QCOMPARE names the field that
        // differs.
        QTest::addColumn<QStringList>("expected");  // field=value lines
        // What read gives when the section or a key is missing. profile, the URL parts, the keys
        // and name are empty; the other contact fields get placeholders.
        const QStringList defaults = {"profile=",
                                      "forward=",
                                      "page=",
                                      "title=None Entered",
                                      "desc=None Entered",
                                      "category=Miscellaneous",
                                      "key1=",
                                      "key18=",
                                      "name=",
                                      "company=None Entered",
                                      "city=None Entered",
                                      "country=None Entered",
                                      "email=None@Entered",
                                      "address=None Entered",
                                      "state=NA",
                                      "zip=00000",
                                      "phone=000-000-0000",
                                      "fax=000-000-0000",
                                      "fullUrl="};
        // Keys outside the [Lumaro Profile] section are ignored, so this file reads as all
        // defaults.
        QTest::newRow("no section") << QByteArray("[Other]\r\nPROFILE=Mine\r\n") << defaults;
        QTest::newRow("empty file") << QByteArray() << defaults;
        QTest::newRow("every key") << crlf({"[Lumaro Profile]", "PROFILE=Mine", "FORWARD=https://",
                                            "URL=www.mine.example/", "TITLE=My Site", "DESC=All about it",
                                            "CATEGORY=Automotive => Audio", "KEY1=alpha", "KEY18=omega", "NAME=Ann",
                                            "COMPANY=Ann Ltd", "CITY=Leeds", "COUNTRY=UK", "EMAIL=ann@mine.example",
                                            "ADDRESS=1 Road", "STATE=WY", "ZIP=12345", "PHONE=111", "FAX=222"})
                                   << QStringList{"profile=Mine",
                                                  "forward=https://",
                                                  "page=www.mine.example/",
                                                  "title=My Site",
                                                  "desc=All about it",
                                                  "category=Automotive => Audio",
                                                  "key1=alpha",
                                                  "key18=omega",
                                                  "name=Ann",
                                                  "company=Ann Ltd",
                                                  "city=Leeds",
                                                  "country=UK",
                                                  "email=ann@mine.example",
                                                  "address=1 Road",
                                                  "state=WY",
                                                  "zip=12345",
                                                  "phone=111",
                                                  "fax=222",
                                                  "fullUrl=https://www.mine.example/"};
        // A key that is present with an empty value stays empty; the defaults only fill keys that
        // are absent.
        QTest::newRow("empty values") << crlf({"[Lumaro Profile]", "TITLE=", "DESC=", "CATEGORY=", "EMAIL=", "STATE=",
                                               "ZIP=", "PHONE=", "FAX=", "COMPANY=", "CITY=", "COUNTRY=", "ADDRESS="})
                                      << QStringList{"profile=",  "forward=", "page=",  "title=",   "desc=",
                                                     "category=", "key1=",    "key18=", "name=",    "company=",
                                                     "city=",     "country=", "email=", "address=", "state=",
                                                     "zip=",      "phone=",   "fax=",   "fullUrl="};
        // Section and key names match without regard to case, and key order does not matter. With
        // no FORWARD, fullUrl is the page alone, low.example.
        QTest::newRow("lower-case names, DESC first") << crlf(
            {"[lumaro profile]", "desc=Written first", "profile=Low", "url=low.example", "title=Low Site", "key1=k"})
                                                      << QStringList{"profile=Low",
                                                                     "forward=",
                                                                     "page=low.example",
                                                                     "title=Low Site",
                                                                     "desc=Written first",
                                                                     "category=Miscellaneous",
                                                                     "key1=k",
                                                                     "key18=",
                                                                     "name=",
                                                                     "company=None Entered",
                                                                     "city=None Entered",
                                                                     "country=None Entered",
                                                                     "email=None@Entered",
                                                                     "address=None Entered",
                                                                     "state=NA",
                                                                     "zip=00000",
                                                                     "phone=000-000-0000",
                                                                     "fax=000-000-0000",
                                                                     "fullUrl=low.example"};
    }
    void keys()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, expected);
        writeBytes(batch() + QStringLiteral("/site.txt"), file);
        const BatchImportFile f = BatchImport::read(batch() + QStringLiteral("/site.txt"));
        const SiteRecord &r = f.record;
        // Whatever the file holds, desc comes back as exactly one line, default or not.
        QCOMPARE(r.desc.size(), 1);
        const QStringList got = {
            "profile=" + f.profile,    "forward=" + r.forward,   "page=" + r.page,        "title=" + r.title,
            "desc=" + r.desc.value(0), "category=" + r.category, "key1=" + r.keys[0],     "key18=" + r.keys[17],
            "name=" + r.name,          "company=" + r.company,   "city=" + r.city,        "country=" + r.country,
            "email=" + r.email,        "address=" + r.address,   "state=" + r.state,      "zip=" + r.zip,
            "phone=" + r.phone,        "fax=" + r.fax,           "fullUrl=" + f.fullUrl()};
        QCOMPARE(got, expected);
    }

    void listing()
    {
        // A missing batch folder lists as empty, and listing does not create it.
        QCOMPARE(BatchImport::listFiles(batch()), QStringList());
        QVERIFY(!QFileInfo::exists(batch()));  // never created
        writeBytes(batch() + QStringLiteral("/b.txt"), "");
        writeBytes(batch() + QStringLiteral("/A.txt"), "");
        writeBytes(batch() + QStringLiteral("/c"), "");
        writeBytes(batch() + QStringLiteral("/.hidden"), "");
        writeBytes(batch() + QStringLiteral("/sub/inner.txt"), "");
        // Only the folder's own non-hidden files are listed, sorted: A.txt, b.txt, c. .hidden and
        // sub/inner.txt are left out.
        QCOMPARE(BatchImport::listFiles(batch()), (QStringList{"A.txt", "b.txt", "c"}));
    }

    void importSavesProfilesInOrder()
    {
        writeBytes(batch() + QStringLiteral("/1"),
                   crlf({"[Lumaro Profile]", "PROFILE=One", "FORWARD=http://", "URL=one.example"}));
        // File 2 has no PROFILE, so it is shown through the callback but not saved.
        writeBytes(batch() + QStringLiteral("/2"), crlf({"[Lumaro Profile]", "FORWARD=http://", "URL=none.example"}));
        writeBytes(batch() + QStringLiteral("/3"),
                   crlf({"[Lumaro Profile]", "PROFILE=Three", "URL=three.example", "TITLE=Third"}));
        ProfileStore store(m_base + QStringLiteral("/sites"));
        QStringList shown;
        // The callback sees every file's record in the order of the list given, including file 2
        // without a profile name.
        const BatchImportResult r = BatchImport::import(batch(), {"1", "2", "3"}, store,
                                                        [&](const SiteRecord &rec) { shown << rec.fullUrl(); });
        QVERIFY(r.ok());
        // File 3 has no FORWARD, so its full URL is the page alone.
        QCOMPARE(shown, (QStringList{"http://one.example", "http://none.example", "three.example"}));
        QCOMPARE(r.savedProfiles, (QStringList{"One", "Three"}));
        // urlsToSubmit follows the saved profiles only, so the unnamed file 2 queues nothing.
        QCOMPARE(r.urlsToSubmit(), (QStringList{"http://one.example", "three.example"}));
        QCOMPARE(store.names(), (QStringList{"One", "Three"}));
        QCOMPARE(store.load(QStringLiteral("Three")).record.title, QStringLiteral("Third"));
        // The store also maps a page URL back to the name of its profile.
        QCOMPARE(store.profileForUrl(QStringLiteral("three.example")), QStringLiteral("Three"));
    }

    // A save that fails stops the import: the profiles saved before stay, the
    // rest are neither saved nor queued. Fails for root too (the sites
    // "folder" is a file).
    void failedSaveStopsTheImport()
    {
        writeBytes(batch() + QStringLiteral("/1"), crlf({"[Lumaro Profile]", "PROFILE=One", "URL=one.example"}));
        writeBytes(batch() + QStringLiteral("/2"), crlf({"[Lumaro Profile]", "PROFILE=Two", "URL=two.example"}));
        writeBytes(batch() + QStringLiteral("/3"), crlf({"[Lumaro Profile]", "PROFILE=Three", "URL=three.example"}));
        ProfileStore first(m_base + QStringLiteral("/sites"));
        // The first import creates the store's profile file, so there is one to replace with a
        // folder.
        QVERIFY(BatchImport::import(batch(), {"1"}, first, nullptr).ok());
        // The profile file of the store is a folder now: the next save fails.
        ProfileStore store(m_base + QStringLiteral("/sites"));
        // The inner x keeps the folder non-empty where the profile file was.
        QFile::remove(store.profilesPath());
        QDir().mkpath(store.profilesPath() + QStringLiteral("/x"));
        const BatchImportResult r = BatchImport::import(batch(), {"2", "3"}, store, nullptr);
        QCOMPARE(r.error.kind, BatchImportError::Kind::SaveFailed);
        // error.file names the batch file whose save failed, here the first one of this call.
        QCOMPARE(r.error.file, QStringLiteral("2"));
        QVERIFY(r.error.text.startsWith(QStringLiteral("Cannot ")));
        // savedProfiles covers only this call; One, saved by the earlier import, is not in it.
        QVERIFY(r.savedProfiles.isEmpty());
        QVERIFY(r.urlsToSubmit().isEmpty());
        // File 3 comes after the failure, so it is never saved.
        QVERIFY(!store.names().contains(QStringLiteral("Three")));
    }

    void remove()
    {
        writeBytes(batch() + QStringLiteral("/a"), "");
        writeBytes(batch() + QStringLiteral("/b"), "");
        // A non-empty folder under a listed name cannot be removed as a file.
        QDir().mkpath(batch() + QStringLiteral("/stuck/inner"));  // cannot go, also for root
        // remove returns only the names it could not delete. gone is already missing and counts as
        // done; stuck is the non-empty folder.
        QCOMPARE(BatchImport::remove(batch(), {"a", "gone", "stuck"}), QStringList{"stuck"});
        QCOMPARE(BatchImport::listFiles(batch()), QStringList{"b"});
        // A name that climbs out of the folder is reported as not removed. It is not reduced to
        // its last part, so batch/b stays.
        QCOMPARE(BatchImport::remove(batch(), {"../b"}), QStringList{"../b"});
        QVERIFY(QFileInfo::exists(batch() + QStringLiteral("/b")));
    }
};

QTEST_GUILESS_MAIN(TestBatchImport)
#include "tst_batchimport.moc"
