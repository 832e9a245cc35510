// The site-profile store: its four files, the defaults of the loader, deletion,
// the LASTRUN stamp and sites/last.lmx.
#include "apperror.h"
#include "profilestore.h"
#include "siterecord.h"
#include "testfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

// Registers SiteRecord with Qt's meta-type system so that QTest::addColumn<SiteRecord> and QFETCH
// in loadFillsDefaults can carry whole records as rows of a data table.
Q_DECLARE_METATYPE(SiteRecord)

namespace {

// Every field gets a distinct, non-empty value, so a round trip that dropped, swapped or defaulted
// any one field fails a comparison. fullSiteLines spells out how this record is written, and the
// two must be changed together.
SiteRecord fullSite()
{
    SiteRecord r;
    r.forward = QStringLiteral("https://");
    r.page = QStringLiteral("www.example.org/shop");
    r.title = QStringLiteral("Example & Co = Shop");
    r.desc = QStringList{QStringLiteral("Fine goods, fairly priced")};
    r.category = QStringLiteral("Business");
    // The keys array is indexed from 0 while the values count from 1: keys[0] holds kw1 and is
    // written as KEY1=kw1, and keys[17] holds kw18 and is written as KEY18=kw18.
    for (int i = 0; i < 18; ++i)
        r.keys[size_t(i)] = QStringLiteral("kw%1").arg(i + 1);
    r.name = QStringLiteral("Ann Example");
    r.email = QStringLiteral("ann@example.org");
    r.company = QStringLiteral("Example Ltd");
    r.address = QStringLiteral("1 High Street");
    r.city = QStringLiteral("Leeds");
    r.state = QStringLiteral("West Yorkshire");
    r.zip = QStringLiteral("LS1 1AA");
    r.country = QStringLiteral("UK");
    r.phone = QStringLiteral("0113 000");
    r.fax = QStringLiteral("0113 001");
    return r;
}

// Starts from fullSite so every other field stays equal, then overrides the scheme, page and
// title. The tests use it to build several profiles that share a URL or differ only in it.
SiteRecord siteWithUrl(const QString &forward, const QString &page, const QString &title)
{
    SiteRecord r = fullSite();
    r.forward = forward;
    r.page = page;
    r.title = title;
    return r;
}

// The 33 lines of fullSite() under the written keys, in the written order.
QStringList fullSiteLines()
{
    // The description line ends in a blank because joinedDescription puts one blank after each
    // memo line. Key case is exact: FORWARD, URL, TITLE and CATEGORY are upper case while desc is
    // lower.
    QStringList l{QStringLiteral("FORWARD=https://"), QStringLiteral("URL=www.example.org/shop"),
                  QStringLiteral("TITLE=Example & Co = Shop"), QStringLiteral("desc=Fine goods, fairly priced "),
                  QStringLiteral("CATEGORY=Business")};
    for (int i = 1; i <= 18; ++i)
        l << QStringLiteral("KEY%1=kw%1").arg(i);
    // The order differs from the field order in fullSite. NAME, COMPANY, CITY and COUNTRY come
    // first in upper case, then email through fax in lower case. There is no LASTRUN line, because
    // save alone never stamps one.
    l << QStringLiteral("NAME=Ann Example") << QStringLiteral("COMPANY=Example Ltd") << QStringLiteral("CITY=Leeds")
      << QStringLiteral("COUNTRY=UK") << QStringLiteral("email=ann@example.org")
      << QStringLiteral("address=1 High Street") << QStringLiteral("state=West Yorkshire")
      << QStringLiteral("zip=LS1 1AA") << QStringLiteral("phone=0113 000") << QStringLiteral("fax=0113 001");
    return l;
}

// This is what load yields for a profile section that is missing or has no keys. forward, page,
// name and every keyword stay empty, and the other fields get placeholders. The email placeholder
// differs from the rest and is checked against defaultEmail.
SiteRecord loaderDefaults()
{
    SiteRecord r;
    r.title = QStringLiteral("None Entered");
    r.desc = QStringList{QStringLiteral("None Entered")};
    r.category = QStringLiteral("Miscellaneous");
    r.company = QStringLiteral("None Entered");
    r.city = QStringLiteral("None Entered");
    r.country = QStringLiteral("None Entered");
    r.email = QStringLiteral("None@Entered");
    r.address = QStringLiteral("None Entered");
    r.state = QStringLiteral("NA");
    r.zip = QStringLiteral("00000");
    r.phone = QStringLiteral("000-000-0000");
    r.fax = QStringLiteral("000-000-0000");
    return r;
}

}  // namespace

// Every slot makes its own QTemporaryDir, so no files carry over from one test to the next.
class TestProfileStore : public QObject
{
    Q_OBJECT

private slots:
    void saveWritesTheFourFiles();
    void shownFullUrl_data();
    void shownFullUrl();
    void loadFillsDefaults_data();
    void loadFillsDefaults();
    void lastRunStampAndResave();
    void sharedUrlDeletion();
    void deleteKeepingTheName();
    void deleteUnknownNameChangesNothing();
    void refusedNames_data();
    void refusedNames();
    void namesRoundTrip_data();
    void namesRoundTrip();
    void description_data();
    void description();
    void descriptionStableAcrossSaves();
    void longValuesRoundTrip();
    void lastSiteFile();
    void lastSiteReadsWithEmptyDefaults();
};

// The store is given a sites subfolder that does not exist yet, so save has to create it before
// writing anything; until then hasProfiles and names must report no profiles rather than fail.
void TestProfileStore::saveWritesTheFourFiles()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    ProfileStore store(tmp.path() + QStringLiteral("/sites"));  // folder not there yet
    QVERIFY(!store.hasProfiles());
    QVERIFY(store.names().isEmpty());

    const SiteRecord site = fullSite();
    store.save(QStringLiteral("Main"), site);

    // Every file ends its lines in CRLF. The name list holds one name per line, and the URL list
    // holds the full URL, which is scheme plus page. The profiles file gets a [Main] section, and
    // the URL map gets a section per URL whose profile key names the owner.
    QCOMPARE(readBytes(store.namesPath()), QByteArray("Main\r\n"));
    QCOMPARE(readBytes(store.urlsPath()), QByteArray("https://www.example.org/shop\r\n"));
    QCOMPARE(readBytes(store.profilesPath()), crlf(QStringList{QStringLiteral("[Main]")} + fullSiteLines()));
    QCOMPARE(readBytes(store.urlMapPath()), QByteArray("[https://www.example.org/shop]\r\nprofile=Main\r\n"));

    QVERIFY(store.hasProfiles());
    // A profile that was never stamped reports the fixed text "Last Submission: Unknown" as its
    // lastRun.
    const ProfileStore::Loaded loaded = store.load(QStringLiteral("Main"));
    QCOMPARE(loaded.record, site);
    QCOMPARE(loaded.lastRun, QStringLiteral("Last Submission: Unknown"));
    QCOMPARE(store.profileForUrl(site.fullUrl()), QStringLiteral("Main"));
    // The URL lookup is exact. The same page under http instead of https finds nothing and gives a
    // null QString.
    QCOMPARE(store.profileForUrl(QStringLiteral("http://www.example.org/shop")), QString());

    // Saving again under the same name and URL keeps one line in each list.
    SiteRecord changed = site;
    changed.title = QStringLiteral("Renamed");
    // Because the name and URL are already listed, this save only rewrites the section. The title
    // check shows the new values replace the old ones.
    store.save(QStringLiteral("Main"), changed);
    QCOMPARE(store.names(), QStringList{QStringLiteral("Main")});
    QCOMPARE(store.urls(), QStringList{QStringLiteral("https://www.example.org/shop")});
    QCOMPARE(store.load(QStringLiteral("Main")).record.title, QStringLiteral("Renamed"));

    // A name differing only in letter case is another entry of the name list.
    store.save(QStringLiteral("main"), changed);
    // Names keep the order of their first save, so "main" is appended after "Main".
    QCOMPARE(store.names(), (QStringList{QStringLiteral("Main"), QStringLiteral("main")}));
}

// A record may carry the full URL the window shows. The URL list and the URL
// map take that one; the profile keeps the scheme and the page, and a loaded
// record has no full URL of its own (scheme and page make it).
void TestProfileStore::shownFullUrl_data()
{
    // The shown column says whether site.url is set, url is the value given to it, and listed is
    // the URL expected in the URL list and map. In the third row the shown URL says http while
    // forward says https, and fullUrl must return the shown one unchanged.
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("listed");
    QTest::newRow("none: scheme and page") << false << QString() << "https://www.example.org/shop";
    QTest::newRow("as scheme and page make it") << true << "https://www.example.org/shop"
                                                << "https://www.example.org/shop";
    QTest::newRow("not rebuilt since the scheme changed") << true << "http://www.example.org/shop"
                                                          << "http://www.example.org/shop";
}

void TestProfileStore::shownFullUrl()
{
    QFETCH(bool, shown);
    QFETCH(QString, url);
    QFETCH(QString, listed);

    QTemporaryDir tmp;
    ProfileStore store(tmp.path() + QStringLiteral("/sites"));
    SiteRecord site = fullSite();
    if (shown)
        site.url = url;
    QCOMPARE(site.fullUrl(), listed);
    store.save(QStringLiteral("Main"), site);

    QCOMPARE(readBytes(store.urlsPath()), listed.toUtf8() + "\r\n");
    QCOMPARE(readBytes(store.urlMapPath()), "[" + listed.toUtf8() + "]\r\nprofile=Main\r\n");
    // The profile bytes are the same in all three rows. The url field is never written; only
    // FORWARD and the page under URL are.
    QCOMPARE(readBytes(store.profilesPath()), crlf(QStringList{QStringLiteral("[Main]")} + fullSiteLines()));
    QCOMPARE(store.profileForUrl(listed), QStringLiteral("Main"));

    const SiteRecord loaded = store.load(QStringLiteral("Main")).record;
    // url is an optional that load never fills, so the loaded full URL is always rebuilt from
    // scheme and page.
    QVERIFY(!loaded.url.has_value());
    QCOMPARE(loaded.fullUrl(), QStringLiteral("https://www.example.org/shop"));
    // Records are equal when their full URLs are, however they are given.
    QCOMPARE(loaded == site, listed == loaded.fullUrl());

    // The last site keeps the scheme and the page too.
    store.writeLastSite(site);
    // The section is [LastSaved], and the body has the same lines as a profile, so the url field
    // is dropped here as well.
    QCOMPARE(readBytes(store.lastSitePath()), crlf(QStringList{QStringLiteral("[LastSaved]")} + fullSiteLines()));
}

void TestProfileStore::loadFillsDefaults_data()
{
    // Each row gives raw profile-file bytes, the name to load, the record expected and the lastRun
    // text expected.
    QTest::addColumn<QByteArray>("profiles");
    QTest::addColumn<QString>("name");
    QTest::addColumn<SiteRecord>("expected");
    QTest::addColumn<QString>("lastRun");

    SiteRecord bare = loaderDefaults();
    // The page comes from the URL= key. Every key absent from the bytes falls back to the value
    // from loaderDefaults.
    bare.page = QStringLiteral("bare.example.org");
    bare.title = QString();  // "TITLE=" is a present, empty value
    // Only URL and TITLE are present, so every other field takes its placeholder.
    QTest::newRow("missing keys, TITLE empty")
        << QByteArray("[Bare]\r\nURL=bare.example.org\r\nTITLE=\r\n") << QStringLiteral("Bare") << bare
        << QStringLiteral("Last Submission: Unknown");

    // A different section exists, but no section named Nobody. The whole record is defaults, and
    // the other section's TITLE is not used.
    QTest::newRow("unknown profile") << QByteArray("[Other]\r\nTITLE=x\r\n") << QStringLiteral("Nobody")
                                     << loaderDefaults() << QStringLiteral("Last Submission: Unknown");

    // Section and key names match in any letter case: [BARE] is found for "bare", and forward,
    // Email, STATE, Desc and lastrun are all read. Bare LF line endings are accepted. The trailing
    // blank of "Words " is stripped on load.
    SiteRecord lower = loaderDefaults();
    lower.forward = QStringLiteral("ftp://");
    lower.email = QStringLiteral("me@example.org");
    lower.state = QStringLiteral("Kent");
    lower.desc = QStringList{QStringLiteral("Words")};
    QTest::newRow("keys and section in other case, LASTRUN") << QByteArray(
        "[BARE]\nforward=ftp://\nEmail=me@example.org\nSTATE=Kent\nDesc=Words \nlastrun=Last Submission: 01/02/2024\n")
                                                             << QStringLiteral("bare") << lower
                                                             << QStringLiteral("Last Submission: 01/02/2024");

    // An empty DESC gives an empty list, not the placeholder. Compare description_data, where a
    // stored single blank gives a list holding one empty string.
    SiteRecord emptyDesc = loaderDefaults();
    emptyDesc.desc = QStringList();
    QTest::newRow("DESC present and empty") << QByteArray("[P]\r\nDESC=\r\n") << QStringLiteral("P") << emptyDesc
                                            << QStringLiteral("Last Submission: Unknown");
}

void TestProfileStore::loadFillsDefaults()
{
    QFETCH(QByteArray, profiles);
    QFETCH(QString, name);
    QFETCH(SiteRecord, expected);
    QFETCH(QString, lastRun);

    QTemporaryDir tmp;
    // The store is rooted directly at the temporary folder. Only the profiles file is written,
    // which shows load needs no name list to find a section.
    ProfileStore store(tmp.path());
    writeBytes(store.profilesPath(), profiles);
    const ProfileStore::Loaded loaded = store.load(name);
    QCOMPARE(loaded.record, expected);
    QCOMPARE(loaded.lastRun, lastRun);
    // defaultEmail must agree with the email placeholder that load fills in.
    QCOMPARE(ProfileStore::defaultEmail(), QStringLiteral("None@Entered"));
}

void TestProfileStore::lastRunStampAndResave()
{
    QTemporaryDir tmp;
    ProfileStore store(tmp.path());
    store.save(QStringLiteral("Main"), fullSite());
    // The text passed in is stored after a "Last Submission: " prefix, which load returns
    // unchanged as lastRun.
    store.stampLastRun(QStringLiteral("Main"), QStringLiteral("03/04/2024"));
    QCOMPARE(store.load(QStringLiteral("Main")).lastRun, QStringLiteral("Last Submission: 03/04/2024"));

    // An unknown profile, or no profile at all, gets no stamp and no section.
    const QByteArray before = readBytes(store.profilesPath());
    store.stampLastRun(QStringLiteral("Nobody"), QStringLiteral("03/04/2024"));
    store.stampLastRun(QString(), QStringLiteral("03/04/2024"));
    // The byte comparison proves that neither call added a section, a key or even a rewritten line
    // ending.
    QCOMPARE(readBytes(store.profilesPath()), before);

    // A re-save replaces the keys where they stand and leaves LASTRUN (and any
    // other key) in its place.
    QByteArray withExtra = before;
    // NOTE is a key the store does not know. It sits after LASTRUN, and a save must keep it.
    withExtra.append("NOTE=kept\r\n");
    writeBytes(store.profilesPath(), withExtra);
    SiteRecord changed = fullSite();
    changed.city = QStringLiteral("York");
    // Only CITY changes, so the expected file differs from the first save in that one line plus
    // the two extra lines.
    store.save(QStringLiteral("Main"), changed);

    // Known keys are replaced where they stand. LASTRUN and NOTE stay after them in their old
    // order.
    QStringList lines = fullSiteLines();
    lines.replace(lines.indexOf(QStringLiteral("CITY=Leeds")), QStringLiteral("CITY=York"));
    QCOMPARE(readBytes(store.profilesPath()),
             crlf(QStringList{QStringLiteral("[Main]")} + lines
                  + QStringList{QStringLiteral("LASTRUN=Last Submission: 03/04/2024"), QStringLiteral("NOTE=kept")}));
    const ProfileStore::Loaded loaded = store.load(QStringLiteral("Main"));
    // The unknown NOTE key does not leak into the loaded record.
    QCOMPARE(loaded.record, changed);
    QCOMPARE(loaded.lastRun, QStringLiteral("Last Submission: 03/04/2024"));
}

void TestProfileStore::sharedUrlDeletion()
{
    const QString url = QStringLiteral("http://shared.example.org/");
    const SiteRecord first =
        siteWithUrl(QStringLiteral("http://"), QStringLiteral("shared.example.org/"), QStringLiteral("First"));
    const SiteRecord second =
        siteWithUrl(QStringLiteral("http://"), QStringLiteral("shared.example.org/"), QStringLiteral("Second"));
    const SiteRecord other =
        siteWithUrl(QStringLiteral("http://"), QStringLiteral("other.example.org/"), QStringLiteral("Other"));

    // Two profiles share one URL, with an unrelated one saved between them. The URL list keeps one
    // entry at the place of its first save. The map holds one owner per URL, and the latest save,
    // Later, wins.
    auto prepare = [&](ProfileStore &store) {
        store.save(QStringLiteral("Earlier"), first);
        store.save(QStringLiteral("Other"), other);
        store.save(QStringLiteral("Later"), second);
        QCOMPARE(store.urls(), (QStringList{url, QStringLiteral("http://other.example.org/")}));
        QCOMPARE(store.profileForUrl(url), QStringLiteral("Later"));
    };

    {
        // Deleting the earlier profile: the URL now belongs to the later one and
        // stays listed and mapped to it.
        QTemporaryDir tmp;
        ProfileStore store(tmp.path());
        prepare(store);
        // remove returns true when it found something to delete. Earlier does not own the mapped
        // URL, so the URL stays listed and mapped.
        QVERIFY(store.remove(QStringLiteral("Earlier")));
        QCOMPARE(store.names(), (QStringList{QStringLiteral("Other"), QStringLiteral("Later")}));
        QCOMPARE(store.urls(), (QStringList{url, QStringLiteral("http://other.example.org/")}));
        QCOMPARE(store.profileForUrl(url), QStringLiteral("Later"));
        QCOMPARE(store.load(QStringLiteral("Later")).record, second);
        // The removed section is gone, so loading the name gives the loader's defaults.
        QCOMPARE(store.load(QStringLiteral("Earlier")).record, loaderDefaults());
    }
    {
        // Deleting the later profile: URL and map entry go; the earlier profile
        // keeps its record.
        QTemporaryDir tmp;
        ProfileStore store(tmp.path());
        prepare(store);
        // Removing the mapped owner drops the URL from both the list and the map, even though
        // Earlier's section still holds that URL. The map entry is not handed back to Earlier.
        QVERIFY(store.remove(QStringLiteral("Later")));
        QCOMPARE(store.names(), (QStringList{QStringLiteral("Earlier"), QStringLiteral("Other")}));
        QCOMPARE(store.urls(), QStringList{QStringLiteral("http://other.example.org/")});
        QCOMPARE(store.profileForUrl(url), QString());
        // The whole map section for the URL is removed from the file, not merely its profile key.
        QVERIFY(!readBytes(store.urlMapPath()).contains("shared.example.org"));
        QCOMPARE(store.load(QStringLiteral("Earlier")).record, first);
        QCOMPARE(store.profileForUrl(QStringLiteral("http://other.example.org/")), QStringLiteral("Other"));
        // A second delete finds nothing left.
        QVERIFY(!store.remove(QStringLiteral("Later")));
    }
}

void TestProfileStore::deleteKeepingTheName()
{
    QTemporaryDir tmp;
    ProfileStore store(tmp.path());
    store.save(QStringLiteral("Main"), fullSite());
    // The second argument false removes the section, the URL list entry and the map entry, but
    // leaves the name in the name list.
    QVERIFY(store.remove(QStringLiteral("Main"), false));
    QCOMPARE(store.names(), QStringList{QStringLiteral("Main")});
    QVERIFY(store.urls().isEmpty());
    QCOMPARE(store.profileForUrl(fullSite().fullUrl()), QString());
    QCOMPARE(store.load(QStringLiteral("Main")).record, loaderDefaults());
    // The name alone still counts as something to delete.
    QVERIFY(store.remove(QStringLiteral("Main")));
    QVERIFY(store.names().isEmpty());
}

void TestProfileStore::deleteUnknownNameChangesNothing()
{
    QTemporaryDir tmp;
    ProfileStore store(tmp.path());
    store.save(QStringLiteral("One"),
               siteWithUrl(QStringLiteral("http://"), QStringLiteral("one.example.org"), QStringLiteral("1")));
    store.save(QStringLiteral("Two"),
               siteWithUrl(QStringLiteral("http://"), QStringLiteral("two.example.org"), QStringLiteral("2")));
    // All four files are snapshotted as bytes. A failed remove must not rewrite any of them, not
    // even with the same content in other line endings.
    const QStringList paths{store.namesPath(), store.urlsPath(), store.profilesPath(), store.urlMapPath()};
    QList<QByteArray> before;
    for (const QString &p : paths)
        before << readBytes(p);

    QVERIFY(!store.remove(QStringLiteral("Nobody")));
    for (int i = 0; i < paths.size(); ++i)
        QCOMPARE(readBytes(paths.at(i)), before.at(i));

    // Nothing is created in an empty folder.
    QTemporaryDir empty;
    ProfileStore none(empty.path());
    QVERIFY(!none.remove(QStringLiteral("Nobody")));
    // Only files are checked, via QDir::Files.
    QVERIFY(QDir(empty.path()).entryList(QDir::Files).isEmpty());
}

void TestProfileStore::refusedNames_data()
{
    // Each row gives a name that save must refuse and the exact AppError message. In the message a
    // lone surrogate is shown as U+FFFD.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    // An empty name has its own message, separate from the general rule text.
    QTest::newRow("empty") << QString() << QStringLiteral("You must enter a name for this site profile.");
    // A lone surrogate cannot be written as UTF-8: the files would name
    // another profile than the one saved.
    QTest::newRow("lone surrogate") << QChar(0xD800) + QStringLiteral("list")
                                    << QStringLiteral(
                                           "\"\uFFFDlist\" cannot be used as a name.  Names may not be empty, "
                                           "\".\" or \"..\", hold / or \\ or control characters, "
                                           "or name one of Lumaro's own files.");
    // A lone low surrogate at the end is refused too, so the check covers the whole name, not just
    // its first character.
    QTest::newRow("lone low surrogate at the end")
        << QStringLiteral("Home") + QChar(0xDFFF)
        << QStringLiteral("\"Home\uFFFD\" cannot be used as a name.  Names may not be empty, "
                          "\".\" or \"..\", hold / or \\ or control characters, "
                          "or name one of Lumaro's own files.");
}

void TestProfileStore::refusedNames()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    QTemporaryDir tmp;
    ProfileStore store(tmp.path() + QStringLiteral("/sites"));
    // QFAIL is reached only if save returns without throwing. The catch compares the message text
    // exactly.
    try {
        store.save(name, fullSite());
        QFAIL("the name was accepted");
    } catch (const AppError &e) {
        QCOMPARE(e.message(), message);
    }
    // A refused name must leave the name list, the profiles file and the URL map uncreated.
    QVERIFY(!QFileInfo::exists(store.namesPath()));
    QVERIFY(!QFileInfo::exists(store.profilesPath()));
    QVERIFY(!QFileInfo::exists(store.urlMapPath()));
}

// Names that need care in the files: each is listed, and loads, as saved.
void TestProfileStore::namesRoundTrip_data()
{
    // Each row gives a name that is accepted and the exact bytes the name list must hold for it.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("nameList");
    // The name list's first line begins with U+FEFF: a byte-order mark goes in
    // front of it, and reading drops only that mark.
    QTest::newRow("U+FEFF first") << QStringLiteral("\uFEFFHome") << QByteArray("\xef\xbb\xbf\xef\xbb\xbfHome\r\n");
    // A valid surrogate pair is one code point, so it is accepted and written as its four UTF-8
    // bytes, unlike the lone halves refused above.
    QTest::newRow("surrogate pair") << QStringLiteral("\U0001F600 Home") << QByteArray("\xf0\x9f\x98\x80 Home\r\n");
    // U+FFFD itself is an allowed name, so the refusal above rests on the surrogate and not on the
    // character the message shows.
    QTest::newRow("U+FFFD") << QStringLiteral("\uFFFDlist") << QByteArray("\xef\xbf\xbdlist\r\n");
}

void TestProfileStore::namesRoundTrip()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, nameList);
    QTemporaryDir tmp;
    ProfileStore store(tmp.path());
    const SiteRecord site = fullSite();
    // Each name goes through the full cycle: it is listed, loaded, found through its URL and
    // removed, which empties the list.
    store.save(name, site);
    QCOMPARE(readBytes(store.namesPath()), nameList);
    QCOMPARE(store.names(), QStringList{name});
    QCOMPARE(store.load(name).record, site);
    QCOMPARE(store.profileForUrl(site.fullUrl()), name);
    QVERIFY(store.remove(name));
    QCOMPARE(store.names(), QStringList());
}

void TestProfileStore::description_data()
{
    // memo is the description as lines, stored is joinedDescription's text, and loaded is what
    // descriptionFromStored gives back. Each line is followed by one blank, and loading strips one
    // trailing blank into a single line. For example, {"A","B"} becomes "A B " and then {"A B"}.
    QTest::addColumn<QStringList>("memo");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("loaded");

    QTest::newRow("none") << QStringList() << QString() << QStringList();
    QTest::newRow("one line") << QStringList{QStringLiteral("A")} << QStringLiteral("A ")
                              << QStringList{QStringLiteral("A")};
    QTest::newRow("two lines") << QStringList{QStringLiteral("A"), QStringLiteral("B")} << QStringLiteral("A B ")
                               << QStringList{QStringLiteral("A B")};
    // Only one trailing blank is stripped. "A " is stored as "A  " with two blanks and comes back
    // as "A ".
    QTest::newRow("own trailing blank") << QStringList{QStringLiteral("A ")} << QStringLiteral("A  ")
                                        << QStringList{QStringLiteral("A ")};
    // A list holding one empty line is stored as a single blank and comes back the same. This
    // differs from the empty list in the first row, which is stored as nothing.
    QTest::newRow("one empty line") << QStringList{QString()} << QStringLiteral(" ") << QStringList{QString()};
}

void TestProfileStore::description()
{
    QFETCH(QStringList, memo);
    QFETCH(QString, stored);
    QFETCH(QStringList, loaded);
    SiteRecord r;
    r.desc = memo;
    QCOMPARE(r.joinedDescription(), stored);
    QCOMPARE(SiteRecord::descriptionFromStored(stored), loaded);
    // Stored again, the loaded form gives the same text.
    r.desc = loaded;
    // Joining the loaded form gives the stored text again, so after one save the stored form stays
    // fixed.
    QCOMPARE(r.joinedDescription(), stored);
}

void TestProfileStore::descriptionStableAcrossSaves()
{
    QTemporaryDir tmp;
    ProfileStore store(tmp.path());
    SiteRecord site = fullSite();
    site.desc = QStringList{QStringLiteral("Line one"), QStringLiteral("Line two")};
    store.save(QStringLiteral("Main"), site);
    // The two memo lines are joined with a blank and end with the trailing blank, between
    // CRLF-ended neighbours.
    QVERIFY(readBytes(store.profilesPath()).contains("\r\ndesc=Line one Line two \r\n"));
    const QByteArray first = readBytes(store.profilesPath());

    // The first load collapses the description to one line, and saving that line reproduces the
    // same text. Three rounds must each give a byte-identical file.
    for (int round = 0; round < 3; ++round) {
        const SiteRecord loaded = store.load(QStringLiteral("Main")).record;
        QCOMPARE(loaded.desc, QStringList{QStringLiteral("Line one Line two")});
        store.save(QStringLiteral("Main"), loaded);
        QCOMPARE(readBytes(store.profilesPath()), first);
    }

    // A second store on the same folder shows the last-site file is as stable through a read and
    // write.
    ProfileStore last(tmp.path());
    last.writeLastSite(site);
    const QByteArray lastFirst = readBytes(last.lastSitePath());
    last.writeLastSite(last.readLastSite());
    QCOMPARE(readBytes(last.lastSitePath()), lastFirst);
}

void TestProfileStore::longValuesRoundTrip()
{
    QTemporaryDir tmp;
    ProfileStore store(tmp.path());
    SiteRecord site = fullSite();
    // Page, title, keyword and name run to hundreds of characters. The description is 599 ASCII
    // letters plus one two-byte UTF-8 character, so any cut at a length limit or a byte/character
    // mix-up shows.
    site.page = QStringLiteral("www.example.org/") + QString(300, QLatin1Char('p'));
    site.title = QString(600, QLatin1Char('t'));
    site.desc = QStringList{QString(599, QLatin1Char('d')) + QStringLiteral("é")};
    // keys[17] is the last slot, written as KEY18.
    site.keys[17] = QString(600, QLatin1Char('k'));
    const QString name = QString(300, QLatin1Char('n'));
    store.save(name, site);
    QCOMPARE(store.load(name).record, site);
    QCOMPARE(store.profileForUrl(site.fullUrl()), name);
    QCOMPARE(store.urls(), QStringList{site.fullUrl()});

    store.writeLastSite(site);
    QCOMPARE(store.readLastSite(), site);
}

void TestProfileStore::lastSiteFile()
{
    QTemporaryDir tmp;
    ProfileStore store(tmp.path() + QStringLiteral("/sites"));
    // With no file, readLastSite returns a default-constructed record with every field empty, not
    // loaderDefaults.
    QCOMPARE(store.readLastSite(), SiteRecord());  // no file yet

    store.writeLastSite(fullSite());
    QCOMPARE(readBytes(store.lastSitePath()), crlf(QStringList{QStringLiteral("[LastSaved]")} + fullSiteLines()));
    QCOMPARE(store.readLastSite(), fullSite());
    // The last site is not a profile.
    QVERIFY(!store.hasProfiles());
    // Writing the last site creates neither a profile nor the name list.
    QVERIFY(!QFileInfo::exists(store.namesPath()));
}

void TestProfileStore::lastSiteReadsWithEmptyDefaults()
{
    QTemporaryDir tmp;
    ProfileStore store(tmp.path());
    // A lower-case section and keys with LF endings are read. key3 lands in keys[2], and every
    // absent field stays empty instead of taking a placeholder.
    writeBytes(store.lastSitePath(), "[lastsaved]\nurl=www.example.org\nkey3=three\n");
    SiteRecord expected;
    expected.page = QStringLiteral("www.example.org");
    expected.keys[2] = QStringLiteral("three");
    QCOMPARE(store.readLastSite(), expected);
}

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestProfileStore)
#include "tst_profilestore.moc"
