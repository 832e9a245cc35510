// Engine lists and batch lists in the sites folder: names file plus one file per list.
#include "apperror.h"
#include "namedlists.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QtTest>

namespace {

enum Kind { Engine, Batch };

// Maps a Kind to its factory, so each kind-parametrised test builds its store the same way and the
// rows differ only in the file names and suffixes checked.
NamedListStore storeFor(Kind kind, const QString &dir)
{
    return kind == Engine ? NamedListStore::engineLists(dir) : NamedListStore::batchLists(dir);
}

// The expected names-file name for each kind, used to read back the bytes the store wrote;
// pathsAndExistence checks that it matches namesPath().
QString namesFile(Kind kind)
{
    return kind == Engine ? "englist.lmx" : "lmxbatch.lmx";
}
// Extension added to a list name to give its items file: "Mine" becomes "Mine.lmx" for engine
// lists and "Mine.lmb" for batch lists.
QString suffix(Kind kind)
{
    return kind == Engine ? ".lmx" : ".lmb";
}

// Returns the message of an AppError thrown by body, or an empty string when body returns
// normally; any other exception escapes and fails the test. Comparing the result with a non-empty
// message therefore also proves that the call threw.
QString errorOf(const std::function<void()> &body)
{
    try {
        body();
    } catch (const AppError &e) {
        return e.message();
    }
    return QString();
}

}  // namespace

class TestNamedLists : public QObject
{
    Q_OBJECT

private slots:
    // Shared data table with one row per kind; each _data slot that only calls it runs its test
    // once for engine lists and once for batch lists.
    void kinds_data();
    void saveAndLoad_data() { kinds_data(); }
    void saveAndLoad();
    void overwriteKeepsOneName_data() { kinds_data(); }
    void overwriteKeepsOneName();
    void namesCompareExactly_data() { kinds_data(); }
    void namesCompareExactly();
    void writeOrder_data() { kinds_data(); }
    void writeOrder();
    void missingSitesFolder_data();
    void missingSitesFolder();
    void loadMissingList_data() { kinds_data(); }
    void loadMissingList();
    void remove_data();
    void remove();
    void removeFailureKeepsNames_data() { kinds_data(); }
    void removeFailureKeepsNames();
    void refusedNames_data();
    void refusedNames();
    void acceptedNames_data();
    void acceptedNames();
    void pathsAndExistence();
};

void TestNamedLists::kinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("engine lists") << int(Engine);
    QTest::newRow("batch lists") << int(Batch);
}

void TestNamedLists::saveAndLoad()
{
    QFETCH(int, kind);
    QTemporaryDir tmp;
    // The sites folder exists but is empty, so the first save has to create the names file.
    const QString sites = tmp.path() + "/sites";
    QVERIFY(QDir().mkpath(sites));
    NamedListStore store = storeFor(Kind(kind), sites);

    // Before any save there is no names file, and names() returns an empty list rather than
    // throwing.
    QVERIFY(!store.hasNames());
    QCOMPARE(store.names(), QStringList());

    // The items include a non-ASCII character and an empty string. The bytes checked below show ü
    // written as UTF-8 (c3 bc) and the empty item as a bare CR LF, and load returns both
    // unchanged.
    const QStringList items = {"Yahoo", "Alta Vista", "http://example.test/ü", ""};
    store.save("Mine", items);
    store.save("Other one", {"x"});

    QVERIFY(store.hasNames());
    QCOMPARE(store.names(), QStringList({"Mine", "Other one"}));
    // Names are kept in save order, one per line, each ending in CR LF, the last one included.
    QCOMPARE(readBytes(sites + "/" + namesFile(Kind(kind))), QByteArray("Mine\r\nOther one\r\n"));
    QCOMPARE(readBytes(sites + "/Mine" + suffix(Kind(kind))),
             QByteArray("Yahoo\r\nAlta Vista\r\nhttp://example.test/\xc3\xbc\r\n\r\n"));
    QCOMPARE(store.load("Mine"), items);
    QCOMPARE(store.load("Other one"), QStringList({"x"}));

    // An empty list is a list: its file exists and loads as empty.
    store.save("Empty", {});
    QVERIFY(store.exists("Empty"));
    QCOMPARE(store.load("Empty"), QStringList());
}

void TestNamedLists::overwriteKeepsOneName()
{
    QFETCH(int, kind);
    QTemporaryDir tmp;
    NamedListStore store = storeFor(Kind(kind), tmp.path());
    // Saving "A" again replaces its items and leaves its single entry where it was, so the names
    // stay A, B rather than B, A or A, B, A.
    store.save("A", {"1", "2"});
    store.save("B", {"3"});
    store.save("A", {"9"});
    QCOMPARE(store.names(), QStringList({"A", "B"}));
    QCOMPARE(store.load("A"), QStringList({"9"}));
    QCOMPARE(readBytes(tmp.path() + "/" + namesFile(Kind(kind))), QByteArray("A\r\nB\r\n"));
}

void TestNamedLists::namesCompareExactly()
{
    QFETCH(int, kind);
    QTemporaryDir tmp;
    NamedListStore store = storeFor(Kind(kind), tmp.path());
    // A names file written elsewhere, with LF line ends.
    writeBytes(tmp.path() + "/" + namesFile(Kind(kind)), "list\n");
    // Names compare by case and by blanks: "List" and "list " are new and are appended after the
    // existing "list", while saving "list" again matches the LF-terminated line and adds nothing,
    // giving three names.
    store.save("List", {"a"});
    store.save("list ", {"b"});
    store.save("list", {"c"});
    QCOMPARE(store.names(), QStringList({"list", "List", "list "}));
}

void TestNamedLists::writeOrder()
{
    // Engine lists write the list's file before the names file, batch lists the
    // names file first: a names file that cannot be written shows which.
    QFETCH(int, kind);
    QTemporaryDir tmp;
    NamedListStore store = storeFor(Kind(kind), tmp.path());
    const QString namesPath = tmp.path() + "/" + namesFile(Kind(kind));
    // With a folder at the names-file path, writing the names file fails with "Cannot create
    // file". Whether the items file of "L" exists afterwards shows which of the two writes came
    // first.
    QVERIFY(QDir().mkpath(namesPath));  // a folder where the names file belongs

    const QString err = errorOf([&] { store.save("L", {"a"}); });
    QCOMPARE(err, "Cannot create file " + namesPath);
    const bool listWritten = QFile::exists(tmp.path() + "/L" + suffix(Kind(kind)));
    // Only engine lists leave the items file behind, because they wrote it before they reached the
    // names file.
    QCOMPARE(listWritten, kind == Engine);
}

void TestNamedLists::missingSitesFolder_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("failingFile");
    QTest::newRow("engine lists") << int(Engine) << "L.lmx";
    QTest::newRow("batch lists") << int(Batch) << "lmxbatch.lmx";
}

void TestNamedLists::missingSitesFolder()
{
    QFETCH(int, kind);
    QFETCH(QString, failingFile);
    QTemporaryDir tmp;
    const QString sites = tmp.path() + "/sites";
    NamedListStore store = storeFor(Kind(kind), sites);
    // The sites folder is never created. save reports the first file it tried to create: the list
    // file for engine lists and the names file for batch lists, the same order as in writeOrder.
    // It must not create the folder itself.
    QCOMPARE(errorOf([&] { store.save("L", {"a"}); }), "Cannot create file " + sites + "/" + failingFile);
    QVERIFY(!QFileInfo::exists(sites));
}

void TestNamedLists::loadMissingList()
{
    QFETCH(int, kind);
    QTemporaryDir tmp;
    // The folder is given with a trailing slash to test how paths are joined.
    NamedListStore store = storeFor(Kind(kind), tmp.path() + "/");
    store.save("there", {"a"});
    // The items file is deleted while the name stays listed, which shows that load reads the file
    // and not the names list. A name that was never saved fails with the same "Cannot open file"
    // wording.
    QVERIFY(QFile::remove(tmp.path() + "/there" + suffix(Kind(kind))));
    // The path has no doubled separator even though the folder was given with one.
    QCOMPARE(errorOf([&] { store.load("there"); }), "Cannot open file " + tmp.path() + "/there" + suffix(Kind(kind)));
    QCOMPARE(errorOf([&] { store.load("never"); }), "Cannot open file " + tmp.path() + "/never" + suffix(Kind(kind)));
}

void TestNamedLists::remove_data()
{
    // Each row prepares "gone" with or without its items file and with or without a names entry,
    // then gives the expected return of remove and the names left afterwards. Only the row with
    // neither file nor name expects false. When removeFromNames is false, "gone" stays listed
    // between the two others.
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("hasFile");
    QTest::addColumn<bool>("listed");
    QTest::addColumn<bool>("removeFromNames");
    QTest::addColumn<bool>("expectRemoved");
    QTest::addColumn<QStringList>("namesAfter");

    for (int kind : {int(Engine), int(Batch)}) {
        const char *k = kind == Engine ? "engine" : "batch";
        QTest::addRow("%s: file and name", k) << kind << true << true << true << true << QStringList{"keep", "keep2"};
        QTest::addRow("%s: file only", k) << kind << true << false << true << true << QStringList{"keep", "keep2"};
        QTest::addRow("%s: name only", k) << kind << false << true << true << true << QStringList{"keep", "keep2"};
        QTest::addRow("%s: nothing", k) << kind << false << false << true << false << QStringList{"keep", "keep2"};
        QTest::addRow("%s: file, name kept", k)
            << kind << true << true << false << true << QStringList{"keep", "gone", "keep2"};
    }
}

void TestNamedLists::remove()
{
    QFETCH(int, kind);
    QFETCH(bool, hasFile);
    QFETCH(bool, listed);
    QFETCH(bool, removeFromNames);
    QFETCH(bool, expectRemoved);
    QFETCH(QStringList, namesAfter);

    QTemporaryDir tmp;
    NamedListStore store = storeFor(Kind(kind), tmp.path());
    store.save("keep", {"k"});
    store.save("gone", {"g"});
    store.save("keep2", {"k2"});
    // Deleting the items file makes the "name only" rows: the name is listed but has no file.
    if (!hasFile)
        QVERIFY(QFile::remove(store.itemsPath("gone")));
    if (!listed) {
        // Rewriting the names file without "gone" makes the "file only" rows.
        writeBytes(store.namesPath(), "keep\r\nkeep2\r\n");
    }
    // The names file is copied here so that rows which must not change it can compare it byte for
    // byte afterwards.
    const QByteArray namesBefore = readBytes(store.namesPath());

    QCOMPARE(store.remove("gone", removeFromNames), expectRemoved);
    // In every row the items file of "gone" is absent afterwards.
    QVERIFY(!QFile::exists(store.itemsPath("gone")));
    QCOMPARE(store.names(), namesAfter);
    if (!listed || !removeFromNames)
        QCOMPARE(readBytes(store.namesPath()), namesBefore);
    // The other two lists survive with their items.
    QCOMPARE(store.load("keep"), QStringList({"k"}));
    QCOMPARE(store.load("keep2"), QStringList({"k2"}));
}

void TestNamedLists::removeFailureKeepsNames()
{
    QFETCH(int, kind);
    QTemporaryDir tmp;
    NamedListStore store = storeFor(Kind(kind), tmp.path());
    store.save("other", {"o"});
    store.save("stuck", {"s"});
    // A folder that holds a file cannot be deleted as the list's file.
    QVERIFY(QFile::remove(store.itemsPath("stuck")));
    QVERIFY(QDir().mkpath(store.itemsPath("stuck")));
    writeBytes(store.itemsPath("stuck") + "/inside", "x");
    // The snapshot of the whole tree lets the test check that the failed remove changed no file,
    // the names file included.
    const auto before = snapshot(tmp.path());

    const QString err = errorOf([&] { store.remove("stuck", true); });
    QCOMPARE(err, "Cannot delete file " + store.itemsPath("stuck"));
    QCOMPARE(snapshot(tmp.path()), before);
    // The error is raised before the names file is rewritten, so "stuck" stays listed.
    QCOMPARE(store.names(), QStringList({"other", "stuck"}));
}

void TestNamedLists::refusedNames_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");

    // Refused for both kinds: empty and dot names, path separators, control characters (tab, line
    // break, NUL, DEL), relative and absolute paths, a lone surrogate, and a long run of lone
    // surrogates.
    const QStringList common = {"",
                                ".",
                                "..",
                                "a/b",
                                "a\\b",
                                "x\ty",
                                "line\nbreak",
                                QString("nul") + QChar(0) + "x",
                                QString("del") + QChar(0x7f),
                                "../sites/englist",
                                "/tmp/abs",
                                QChar(0xD800) + QString("list"),
                                QString(85, QChar(0xD800))};
    for (const QString &n : common) {
        // QString(n) makes a copy, so replace leaves the row's value unchanged. NUL is shown as \0
        // because the C string from qPrintable would end at it.
        const QString shown = QString(n).replace(QChar(0), "\\0");
        QTest::addRow("engine [%s]", qPrintable(shown)) << int(Engine) << n;
        QTest::addRow("batch [%s]", qPrintable(shown)) << int(Batch) << n;
    }
    // The program's own files in the sites folder, letter case ignored.
    for (const char *n : {"englist", "LAST", "lmxplist", "Lmxurls", "lmxprofiles", "lmxurlsrev", "custmsg", "lmxbatch"})
        QTest::addRow("engine own file %s", n) << int(Engine) << QString(n);
    // For batch lists the refused forms carry the ".lmx" extension, while acceptedNames_data shows
    // that the bare base name "englist" is accepted.
    for (const char *n : {"lmxbatch.lmx", "ENGLIST.LMX", "last.lmx", "lmxurlsrev.lmx"})
        QTest::addRow("batch own file %s", n) << int(Batch) << QString(n);
}

void TestNamedLists::refusedNames()
{
    QFETCH(int, kind);
    QFETCH(QString, name);

    QTemporaryDir tmp;
    const QString sites = tmp.path() + "/sites";
    // Own files, a list file in a subfolder and a file outside the sites folder are planted here.
    // If a refused name reached a path, the file it wrote, read or deleted would show up in the
    // final snapshot.
    QVERIFY(QDir().mkpath(sites + "/a"));
    for (const char *own : {"englist.lmx", "last.lmx", "custmsg.lmx", "lmxbatch.lmx", "lmxplist.lmx", "lmxurls.lmx",
                            "lmxprofiles.lmx", "lmxurlsrev.lmx"})
        writeBytes(sites + "/" + own, QByteArray("own file ") + own + "\r\n");
    writeBytes(sites + "/a/b" + suffix(Kind(kind)), "in a subfolder\r\n");
    writeBytes(tmp.path() + "/outside.lmx", "outside\r\n");
    const auto before = snapshot(tmp.path());

    NamedListStore store = storeFor(Kind(kind), sites);
    // A refused name gives an empty itemsPath and exists() false rather than throwing.
    QVERIFY(!store.isValidName(name));
    QVERIFY(store.itemsPath(name).isEmpty());
    QVERIFY(!store.exists(name));

    // refusedMessage supplies the expected text. Save, load and remove must each throw exactly
    // that message, and the snapshot shows that none of them touched a file.
    const QString expected = store.refusedMessage(name);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(errorOf([&] { store.save(name, {"written"}); }), expected);
    QCOMPARE(errorOf([&] { store.load(name); }), expected);
    QCOMPARE(errorOf([&] { store.remove(name, true); }), expected);
    QCOMPARE(snapshot(tmp.path()), before);
}

void TestNamedLists::acceptedNames_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    // Accepted names include inner blanks, dots, a name that only begins with an own file's name,
    // non-ASCII text and a surrogate pair.
    QTest::newRow("engine blank inside") << int(Engine) << "My Engines";
    QTest::newRow("engine dots") << int(Engine) << "v1.2";
    QTest::newRow("engine own name plus more") << int(Engine) << "englist2";
    QTest::newRow("engine non-ASCII") << int(Engine) << QString::fromUtf8("Suchmaschinen ü");
    QTest::newRow("batch own base name") << int(Batch) << "englist";
    QTest::newRow("batch blank inside") << int(Batch) << "Friday sites";
    // A name that begins with U+FEFF is the first line of a new names file.
    QTest::newRow("engine U+FEFF first") << int(Engine) << QStringLiteral("\uFEFFList");
    QTest::newRow("batch U+FEFF first") << int(Batch) << QStringLiteral("\uFEFFList");
    QTest::newRow("engine surrogate pair") << int(Engine) << QStringLiteral("\U0001F600 list");
}

void TestNamedLists::acceptedNames()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    QTemporaryDir tmp;
    NamedListStore store = storeFor(Kind(kind), tmp.path());
    // Each accepted name goes through the whole cycle: valid, listed, mapped to folder/name plus
    // suffix, existing, loadable, and removed with true, after which no names remain.
    QVERIFY(store.isValidName(name));
    store.save(name, {"one"});
    QCOMPARE(store.names(), QStringList({name}));
    QCOMPARE(store.itemsPath(name), tmp.path() + "/" + name + suffix(Kind(kind)));
    QVERIFY(store.exists(name));
    QCOMPARE(store.load(name), QStringList({"one"}));
    QVERIFY(store.remove(name, true));
    QCOMPARE(store.names(), QStringList());
}

void TestNamedLists::pathsAndExistence()
{
    QTemporaryDir tmp;
    // Both factories use the same folder but different names files, so engine and batch lists can
    // share one sites folder.
    const NamedListStore engines = NamedListStore::engineLists(tmp.path());
    const NamedListStore batches = NamedListStore::batchLists(tmp.path());
    QCOMPARE(engines.namesPath(), tmp.path() + "/englist.lmx");
    QCOMPARE(batches.namesPath(), tmp.path() + "/lmxbatch.lmx");
    // A folder with the list's file name is no list.
    QVERIFY(QDir().mkpath(tmp.path() + "/folder.lmx"));
    // exists() needs a regular file, so a folder named like the items file does not count as a
    // list.
    QVERIFY(!engines.exists("folder"));
    QVERIFY(QDir().mkpath(tmp.path() + "/englist.lmx"));
    // Likewise, a folder at the names-file path counts as having no names.
    QVERIFY(!engines.hasNames());
}

QTEST_GUILESS_MAIN(TestNamedLists)
#include "tst_namedlists.moc"
