// The installation data shipped in resources/data, and the endpoint hosts.
#include "apperror.h"
#include "categories.h"
#include "enginedefinition.h"
#include "endpoints.h"
#include "inifile.h"
#include "names.h"
#include "plainlist.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {

// Folder of the shipped installation data, fixed at build time through a macro.
const QString dataDir = QStringLiteral(LUMARO_DATA_DIR);

// The list of engine names shipped in sites.lmx, in file order, read as a plain list.
QStringList shippedEngines()
{
    return PlainList::read(dataDir + "/sites.lmx");
}

}  // namespace

// Checks the shipped data files for format and mutual agreement, then covers Endpoints defaults,
// validation, loading with fallbacks and saving; tests that write use their own QTemporaryDir.
class TestInstallData : public QObject
{
    Q_OBJECT

private slots:
    void everyFileCrLfUtf8();
    void engineListNamesAndCoverage();
    void everyListedEngineHasItsDefinition_data();
    void everyListedEngineHasItsDefinition();
    void noDefinitionOutsideTheList();
    void dataVersion();

    void shippedEndpointsMatchDefaults();
    void defaultsHaveTheirForm();
    void endpointsMissingFile();
    void endpointsOverride();
    void endpointsRefuseMalformed_data();
    void endpointsRefuseMalformed();
    void endpointsSaveRoundTrip();
};

void TestInstallData::everyFileCrLfUtf8()
{
    const QStringList files = QDir(dataDir).entryList(QDir::Files);
    // More than five files guards against a wrong or empty data folder, which would let the loop
    // pass on nothing.
    QVERIFY(files.size() > 5);
    for (const QString &name : files) {
        // An unreadable file comes back empty and fails the next check.
        const QByteArray bytes = readBytesOrEmpty(dataDir + "/" + name);
        QVERIFY2(!bytes.isEmpty(), qPrintable(name));
        QVERIFY2(bytes.endsWith("\r\n"), qPrintable(name));
        // Equal counts mean every LF is part of a CR LF pair; the next line does the same for CR.
        QVERIFY2(bytes.count('\n') == bytes.count("\r\n"), qPrintable(name + ": bare LF"));
        QVERIFY2(bytes.count('\r') == bytes.count("\r\n"), qPrintable(name + ": bare CR"));
        // A doubled CR LF would be an empty line, which no shipped file may hold.
        QVERIFY2(!bytes.contains("\r\n\r\n"), qPrintable(name + ": empty line"));
        QVERIFY2(!bytes.startsWith("\xEF\xBB\xBF"), qPrintable(name + ": byte order mark"));
        const QString text = QString::fromUtf8(bytes);
        // Invalid UTF-8 turns into replacement characters when decoded, so encoding again no
        // longer gives the same bytes.
        QVERIFY2(text.toUtf8() == bytes, qPrintable(name + ": not UTF-8"));
    }
}

void TestInstallData::engineListNamesAndCoverage()
{
    const QStringList names = shippedEngines();
    // A set built from the list has the list's size only if no name appears twice.
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());

    // Names that must be in the shipped list; a name may appear in both lists.
    const QStringList major = {"AOL NetFind",   "Excite",     "HotBot",     "Infoseek", "Lycos",
                               "Lumaro Search", "Webcrawler", "Alta Vista", "Yahoo"};
    const QStringList builtin = {"Infoseek", "Meta Data",       "Lycos UK",       "Lycos Germany", "Lycos Sweden",
                                 "Lycos",    "Intersearch",     "Infospace",      "HotBot",        "Fireball",
                                 "Eule",     "Scrub The Web",   "Northern Light", "Austronaut",    "Ariana",
                                 "Anzwers",  "Euro Seek Links", "Alta Vista"};
    for (const QString &n : major + builtin)
        QVERIFY2(names.contains(n), qPrintable(n));
    // Every listed name must pass both name checks.
    for (const QString &n : names) {
        QVERIFY2(Names::isValidEngineName(n), qPrintable(n));
        QVERIFY2(Names::isValidDefinitionName(n), qPrintable(n));
    }
}

void TestInstallData::everyListedEngineHasItsDefinition_data()
{
    QTest::addColumn<QString>("engine");
    // One data row per listed engine, named after it, so a failure names the engine.
    for (const QString &n : shippedEngines())
        QTest::newRow(qPrintable(n)) << n;
}

void TestInstallData::everyListedEngineHasItsDefinition()
{
    QFETCH(QString, engine);
    const QString path = EngineFile::pathFor(dataDir, engine);
    QVERIFY(QFile::exists(path));

    const EngineDefinition def = EngineDefinition::load(path);
    // The definition's siteName must equal the name it is listed under.
    QCOMPARE(def.siteName, engine);
    QVERIFY2(def.method == "POST" || def.method == "GET", qPrintable(def.method));
    // Both url and action must parse in strict mode with the http scheme and a host.
    for (const QString &u : {def.url, def.action}) {
        const QUrl url(u, QUrl::StrictMode);
        QVERIFY2(url.isValid() && url.scheme() == "http" && !url.host().isEmpty(), qPrintable(u));
    }
    QVERIFY2(!def.field("URL").isEmpty(), "the site address is always sent");
    // Each extra entry must split at a comma into a non-empty name and a value.
    for (const QString &extra : def.extras) {
        QString name, value;
        QVERIFY2(EngineFile::splitPair(extra, ",", name, value) && !name.isEmpty(), qPrintable(extra));
    }
    // Category values, where given, are index numbers.
    for (int k = 0; k < Categories::Count; ++k) {
        // Slot k holds either nothing or its own index, for example slot 3 holds "" or "3".
        const QString v = def.categories[size_t(k)];
        QVERIFY2(v.isEmpty() || v == QString::number(k), qPrintable(engine + ": " + v));
    }

    // Written in the editor's own layout: saving what was loaded gives the same bytes.
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString copy = tmp.filePath("copy.lmx");
    // The loaded definition is saved into the temporary copy and compared byte for byte with the
    // shipped file.
    def.save(copy);
    QCOMPARE(readBytesOrEmpty(copy), readBytesOrEmpty(path));

    // What the run reads agrees with the loader.
    const IniFile ini(path);
    // extraCount reads the ExtraFields count, and extraEntries must return the same entries the
    // loader put in def.extras.
    QCOMPARE(EngineFile::extraEntries(ini, EngineFile::extraCount(ini.readString("ExtraFields", "extrafields"))),
             def.extras);
}

void TestInstallData::noDefinitionOutsideTheList()
{
    const QStringList names = shippedEngines();
    // Shipped files that are not engine definitions.
    const QStringList own = {"sites.lmx", "categories.lmx", "lmversion.lmx", "endpoints.lmx"};
    for (const QString &file : QDir(dataDir).entryList(QDir::Files)) {
        if (own.contains(file))
            continue;
        QVERIFY2(file.endsWith(".lmx"), qPrintable(file));
        // chopped(4) removes ".lmx", so each other file must be named after a listed engine.
        QVERIFY2(names.contains(file.chopped(4)), qPrintable(file));
    }
}

void TestInstallData::dataVersion()
{
    const IniFile ini(dataDir + "/lmversion.lmx");
    QCOMPARE(ini.readString("VERSION", "version"), QString("2.35"));
}

void TestInstallData::shippedEndpointsMatchDefaults()
{
    const IniFile ini(Endpoints::path(dataDir));
    const QMap<QString, QString> defaults = Endpoints::defaults();
    // The built-in defaults hold 39 keys, and the shipped file must hold exactly those keys, no
    // more.
    QCOMPARE(defaults.size(), 39);
    QCOMPARE(ini.keys("Endpoints").size(), defaults.size());
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it) {
        QVERIFY2(ini.valueExists("Endpoints", it.key()), qPrintable(it.key()));
        QCOMPARE(ini.readString("Endpoints", it.key()), it.value());
    }
    const QStringList keys = Endpoints::keys();
    // keys() names the same set of keys as the defaults, whatever their order.
    QCOMPARE(QSet<QString>(keys.begin(), keys.end()), QSet<QString>(defaults.keyBegin(), defaults.keyEnd()));

    // Loading the shipped folder gives back every default unchanged.
    const Endpoints loaded = Endpoints::load(dataDir);
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
        QCOMPARE(loaded.value(it.key()), it.value());
}

void TestInstallData::defaultsHaveTheirForm()
{
    const QMap<QString, QString> defaults = Endpoints::defaults();
    // Every built-in value passes the same check applied to values read from a file.
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
        QVERIFY2(Endpoints::isValidValue(it.key(), it.value()), qPrintable(it.key()));

    // The maker runs no server: its addresses stay in the reserved domain.
    const Endpoints e;
    QVERIFY(e.value("MakerWeb").endsWith(".invalid"));
    QVERIFY(QUrl(e.value("SignUpForm")).host().endsWith(".invalid"));
    QVERIFY(e.value("SignUpForm").endsWith("/qmannounce"));
    QVERIFY(QUrl(e.value("UpdateArchive")).host().endsWith(".invalid"));
    QCOMPARE(QUrl(e.value("UpdateArchive")).path(), QString("/lumaro/engines/lmeng.zip"));
    // Both segment values are 40 characters long, the length the segment rows below require.
    QCOMPARE(e.value("AnzwersSegment").size(), 40);
    QCOMPARE(e.value("RankHotBotSegment").size(), 40);
    QCOMPARE(e.httpBase("HotBot"), "http://" + e.value("HotBot"));
}

void TestInstallData::endpointsMissingFile()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // A folder with no endpoints file falls back to the defaults.
    const Endpoints e = Endpoints::load(tmp.path());
    QCOMPARE(e.value("Infoseek"), Endpoints::defaults().value("Infoseek"));
    // Key lookup ignores case, and an unknown key gives an empty string.
    QCOMPARE(e.value("infoseek"), Endpoints::defaults().value("Infoseek"));
    QVERIFY(e.value("NoSuchKey").isEmpty());
    // Loading never creates the file it did not find.
    QVERIFY(!QFile::exists(Endpoints::path(tmp.path())));
}

void TestInstallData::endpointsOverride()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // The section name is in lower case and the keys in mixed case, showing that matching ignores
    // case on both.
    writeBytes(Endpoints::path(tmp.path()),
               "[endpoints]\r\n"
               "INFOSEEK=127.0.0.1:8080\r\n"
               "signupform=http://127.0.0.1:9/cgi-bin/qmannounce\r\n"
               "RankHotBotSegment=abcdEFGH0123456789abcdef0123456789ABCDEF\r\n"
               "HotBot=\r\n");
    const Endpoints e = Endpoints::load(tmp.path());
    QCOMPARE(e.value("Infoseek"), QString("127.0.0.1:8080"));
    QCOMPARE(e.httpBase("Infoseek"), QString("http://127.0.0.1:8080"));
    QCOMPARE(e.value("SignUpForm"), QString("http://127.0.0.1:9/cgi-bin/qmannounce"));
    QCOMPARE(e.value("RankHotBotSegment"), QString("abcdEFGH0123456789abcdef0123456789ABCDEF"));
    QCOMPARE(e.value("HotBot"), Endpoints::defaults().value("HotBot"));  // empty: default
    QCOMPARE(e.value("Lycos"), Endpoints::defaults().value("Lycos"));    // absent: default

    // A default-constructed Endpoints starts from the defaults; set finds its key without regard
    // to case and changes only that key.
    Endpoints s;
    s.set("lycos uk", "127.0.0.1:1234");
    QCOMPARE(s.value("Lycos UK"), QString("127.0.0.1:1234"));
    QCOMPARE(s.value("Lycos"), Endpoints::defaults().value("Lycos"));
}

void TestInstallData::endpointsRefuseMalformed_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("valid");

    QTest::newRow("host") << "Eule"
                          << "www.eule.de" << true;
    QTest::newRow("host and port") << "Eule"
                                   << "localhost:8080" << true;
    QTest::newRow("IPv6") << "Eule"
                          << "[::1]:8080" << true;
    QTest::newRow("scheme") << "Eule"
                            << "http://www.eule.de" << false;
    QTest::newRow("path") << "Eule"
                          << "evil.test/steal?x=" << false;
    QTest::newRow("user part") << "Eule"
                               << "user@evil.test" << false;
    QTest::newRow("port zero") << "Eule"
                               << "host:0" << false;
    QTest::newRow("port too large") << "Eule"
                                    << "host:65536" << false;
    QTest::newRow("blank") << "Eule"
                           << "www eule.de" << false;
    // Names the HTTP client cannot send to: a label holds at most 63
    // characters, the whole name at most 253.
    QTest::newRow("label of 63") << "Infoseek" << QString(63, 'a') + ".example" << true;
    QTest::newRow("label of 64") << "Infoseek" << QString(64, 'a') + ".example" << false;
    QTest::newRow("label of 64 with port") << "Infoseek" << QString(64, 'a') + ".example:8080" << false;
    QTest::newRow("last label of 64") << "RankYahoo"
                                      << "search." + QString(64, 'y') << false;
    // 63+1+63+1+63+1+61 characters make 253, the longest name accepted; 62 in the last label make
    // 254 and fail.
    QTest::newRow("name of 253") << "MakerWeb"
                                 << QString(63, 'a') + "." + QString(63, 'b') + "." + QString(63, 'c') + "."
            + QString(61, 'd') << true;
    QTest::newRow("name of 254") << "MakerWeb"
                                 << QString(63, 'a') + "." + QString(63, 'b') + "." + QString(63, 'c') + "."
            + QString(62, 'd') << false;
    // A port after the name does not count toward the 253 characters.
    QTest::newRow("name of 253 with port")
        << "MakerWeb"
        << QString(63, 'a') + "." + QString(63, 'b') + "." + QString(63, 'c') + "." + QString(61, 'd') + ":80" << true;
    QTest::newRow("IPv6 of one colon") << "Eule"
                                       << "[:]" << false;
    QTest::newRow("IPv6 with two gaps") << "Eule"
                                        << "[1::2::3]" << false;
    QTest::newRow("IPv4 in brackets") << "Eule"
                                      << "[127.0.0.1]" << false;
    // An IPv4 address written inside IPv6 form is accepted, while a bare IPv4 address in brackets
    // is not.
    QTest::newRow("IPv4 in IPv6") << "Eule"
                                  << "[::ffff:127.0.0.1]:8080" << true;
    // Segments are 40 hexadecimal characters: 8 + 32 passes, 8 + 31 makes 39 and fails.
    QTest::newRow("segment") << "AnzwersSegment"
                             << "AbCd1234" + QString(32, '0') << true;
    QTest::newRow("segment short") << "AnzwersSegment"
                                   << "AbCd1234" + QString(31, '0') << false;
    QTest::newRow("segment not hex") << "AnzwersSegment"
                                     << "AbCd1234" + QString(32, 'g') << false;
    QTest::newRow("segment with slash") << "RankHotBotSegment"
                                        << "AbCd123/" + QString(32, 'a') << false;
    // URL keys take http or https only; ftp, file, a missing host or a blank are refused.
    QTest::newRow("url") << "UpdateArchive"
                         << "https://example.test/lmeng.zip" << true;
    QTest::newRow("url ftp") << "UpdateArchive"
                             << "ftp://example.test/lmeng.zip" << false;
    QTest::newRow("url file") << "UpdateArchive"
                              << "file:///etc/passwd" << false;
    QTest::newRow("url no host") << "SignUpForm"
                                 << "http:///x" << false;
    QTest::newRow("url with blank") << "SignUpForm"
                                    << "http://a.test/x y" << false;
    QTest::newRow("url host label of 64") << "UpdateArchive"
                                          << "http://" + QString(64, 'a') + ".example/lmeng.zip" << false;
    QTest::newRow("url host of 253") << "SignUpForm"
                                     << "http://" + QString(63, 'a') + "." + QString(63, 'b') + "." + QString(63, 'c')
            + "." + QString(61, 'd') + "/x"
                                     << true;
    QTest::newRow("url host of 254") << "SignUpForm"
                                     << "http://" + QString(63, 'a') + "." + QString(63, 'b') + "." + QString(63, 'c')
            + "." + QString(62, 'd') + "/x"
                                     << false;
}

void TestInstallData::endpointsRefuseMalformed()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(bool, valid);
    QCOMPARE(Endpoints::isValidValue(key, value), valid);

    // A malformed value in the file leaves the built-in one in force.
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // A file holding only the row's key checks that loading applies the same validation as
    // isValidValue.
    writeBytes(Endpoints::path(tmp.path()), ("[Endpoints]\r\n" + key + "=" + value + "\r\n").toUtf8());
    // A valid value is taken from the file, and an invalid one leaves the built-in default.
    const QString expected = valid ? value : Endpoints::defaults().value(key);
    QCOMPARE(Endpoints::load(tmp.path()).value(key), expected);
}

void TestInstallData::endpointsSaveRoundTrip()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString data = tmp.filePath("data");
    Endpoints e;
    e.set("MakerWeb", "127.0.0.1:4567");
    e.set("UpdateArchive", "http://127.0.0.1:4567/lumaro/engines/lmeng.zip");
    // Saving writes every key, the changed two among them.
    e.save(data);

    const Endpoints back = Endpoints::load(data);
    QCOMPARE(back.value("MakerWeb"), QString("127.0.0.1:4567"));
    QCOMPARE(back.value("UpdateArchive"), QString("http://127.0.0.1:4567/lumaro/engines/lmeng.zip"));
    QCOMPARE(back.value("Alta Vista"), Endpoints::defaults().value("Alta Vista"));
    // The saved file lists its keys in the order keys() gives.
    QCOMPARE(IniFile(Endpoints::path(data)).keys("Endpoints"), Endpoints::keys());

    // Every other key as shipped: the saved file differs from the shipped one
    // only in the two changed lines.
    const QList<QByteArray> shipped = readBytesOrEmpty(Endpoints::path(dataDir)).split('\n');
    const QList<QByteArray> saved = readBytesOrEmpty(Endpoints::path(data)).split('\n');
    QCOMPARE(saved.size(), shipped.size());
    int differing = 0;
    for (int i = 0; i < saved.size(); ++i)
        differing += saved.at(i) != shipped.at(i);
    QCOMPARE(differing, 2);
}

// Generates main for this test object without a GUI application.
QTEST_GUILESS_MAIN(TestInstallData)
#include "tst_installdata.moc"
