// The program's settings as one value: the key of every setting as the store
// holds it, the defaults of a first start, the port check and the proxy in force.
#include "apperror.h"
#include "options.h"
#include "settingsstore.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Passed to load and defaults as the value emberUrl takes on a first start.
const QString kMaker = QStringLiteral("http://maker.test.invalid/home.htm");

// Reads the "init" group straight from the ini file with QSettings, not through SettingsStore, so
// tests see the keys and string values exactly as stored.
QMap<QString, QString> storedValues(const QString &iniPath)
{
    QSettings raw(iniPath, QSettings::IniFormat);
    raw.beginGroup("init");
    QMap<QString, QString> values;
    for (const QString &k : raw.childKeys())
        values.insert(k, raw.value(k).toString());
    return values;
}

}  // namespace

class TestOptionsStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void defaultsOfFirstStart();
    void writtenKeys();
    void readBack_data();
    void readBack();
    void storedSpellingOfOtherCase();
    void refusedStoredPort_data();
    void refusedStoredPort();
    void parsePort_data();
    void parsePort();
    void effectiveProxy_data();
    void effectiveProxy();
    void failedSave();

private:
    // A new temporary folder for each test function, made in init(), so each test starts without a
    // settings file.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString iniPath() const { return m_dir->filePath("settings.ini"); }
};

void TestOptionsStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestOptionsStore::defaultsOfFirstStart()
{
    // A store over a missing ini file loads the first-start values, and these equal
    // Options::defaults with the same maker URL.
    SettingsStore store(iniPath());
    const Options o = Options::load(store, kMaker).options;
    QCOMPARE(o.emberName, QStringLiteral("Lumaro"));
    QCOMPARE(o.emberUrl, kMaker);
    QCOMPARE(o.proxy, false);
    QCOMPARE(o.proxyServer, QString());
    QCOMPARE(o.proxyPort, QStringLiteral("80"));
    QCOMPARE(o.httpTimeout, QStringLiteral("60"));
    QCOMPARE(o.firstTime, true);
    QCOMPARE(o.emailFrom, QStringLiteral("Lumaro by Quillmark HQ"));
    QCOMPARE(o.emailSubject, QStringLiteral("Lumaro Report"));
    QCOMPARE(o.autoMail || o.autoHtml || o.autoText || o.pbForward, false);
    QCOMPARE(o.wavSubmission || o.wavSiteRun || o.wavComplete || o.wavFailure, false);
    QCOMPARE(o, Options::defaults(kMaker));
}

void TestOptionsStore::writtenKeys()
{
    {
        SettingsStore store(iniPath());
        // The store goes out of scope before storedValues reads the file back.
        Options::defaults(kMaker).save(store);
    }
    // Every setting is written, empty ones included, in the group "init" with exactly these key
    // spellings; flags are stored as "0" or "1".
    const QMap<QString, QString> expected = {
        {"EmberName", "Lumaro"},
        {"EmberURL", kMaker},
        {"Proxy", "0"},
        {"ProxyServer", ""},
        {"ProxyPort", "80"},
        {"HTTPTimeOut", "60"},
        {"FirstTime", "1"},
        {"AutoMail", "0"},
        {"AutoHTML", "0"},
        {"AutoText", "0"},
        {"PBForward", "0"},
        {"SMTPServer", ""},
        {"EMAILaddr", ""},
        {"EMAILFrom", "Lumaro by Quillmark HQ"},
        {"EMAILSubject", "Lumaro Report"},
        {"WAVSubmission", "0"},
        {"WAVSiteRun", "0"},
        {"WAVComplete", "0"},
        {"WAVFailure", "0"},
        {"SubmissionWAV", ""},
        {"SiteRunWAV", ""},
        {"CompleteWAV", ""},
        {"FailureWAV", ""},
    };
    QCOMPARE(storedValues(iniPath()), expected);
}

// Each stored value reaches its own member and nothing else.
void TestOptionsStore::readBack_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    // Each row pairs a key and a stored text with a check on the one member that value should set.
    QTest::addColumn<std::function<bool(const Options &)>>("holds");
    auto row = [](const char *key, const char *stored, std::function<bool(const Options &)> f) {
        QTest::newRow(key) << QString::fromLatin1(key) << QString::fromLatin1(stored) << f;
    };
    row("EmberName", "Brand", [](const Options &o) { return o.emberName == "Brand"; });
    row("EmberURL", "http://b.example/", [](const Options &o) { return o.emberUrl == "http://b.example/"; });
    row("Proxy", "1", [](const Options &o) { return o.proxy; });
    row("ProxyServer", "px.example", [](const Options &o) { return o.proxyServer == "px.example"; });
    row("ProxyPort", "3128", [](const Options &o) { return o.proxyPort == "3128" && o.port() == 3128; });
    row("HTTPTimeOut", "15", [](const Options &o) { return o.httpTimeout == "15"; });
    row("FirstTime", "0", [](const Options &o) { return !o.firstTime; });
    row("AutoMail", "1", [](const Options &o) { return o.autoMail; });
    row("AutoHTML", "1", [](const Options &o) { return o.autoHtml; });
    row("AutoText", "1", [](const Options &o) { return o.autoText; });
    row("PBForward", "1", [](const Options &o) { return o.pbForward; });
    row("SMTPServer", "mail.example", [](const Options &o) { return o.smtpServer == "mail.example"; });
    row("EMAILaddr", "a@b.example", [](const Options &o) { return o.emailAddr == "a@b.example"; });
    row("EMAILFrom", "Me", [](const Options &o) { return o.emailFrom == "Me"; });
    row("EMAILSubject", "Subj", [](const Options &o) { return o.emailSubject == "Subj"; });
    row("WAVSubmission", "1", [](const Options &o) { return o.wavSubmission; });
    row("WAVSiteRun", "1", [](const Options &o) { return o.wavSiteRun; });
    row("WAVComplete", "1", [](const Options &o) { return o.wavComplete; });
    row("WAVFailure", "1", [](const Options &o) { return o.wavFailure; });
    row("SubmissionWAV", "/s/sub.wav", [](const Options &o) { return o.submissionWav == "/s/sub.wav"; });
    row("SiteRunWAV", "/s/site.wav", [](const Options &o) { return o.siteRunWav == "/s/site.wav"; });
    row("CompleteWAV", "/s/done.wav", [](const Options &o) { return o.completeWav == "/s/done.wav"; });
    row("FailureWAV", "/s/fail.wav", [](const Options &o) { return o.failureWav == "/s/fail.wav"; });
    // A flag is yes only for "1"; FirstTime for any number but 0.
    row("Proxy 2", "2", [](const Options &o) { return !o.proxy; });
    row("FirstTime 2", "2", [](const Options &o) { return o.firstTime; });
}

void TestOptionsStore::readBack()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(std::function<bool(const Options &)>, holds);
    {
        SettingsStore store(iniPath());
        // The key is the row name up to its first blank, so rows such as "Proxy 2" reuse the key
        // "Proxy" with a different value.
        store.writeString(key.section(QLatin1Char(' '), 0, 0), stored);
        // The value is written out before a second store opens the same file.
        store.sync();
    }
    SettingsStore store(iniPath());
    const Options o = Options::load(store, kMaker).options;
    QVERIFY(holds(o));
    // Saved and read again, the same value comes back.
    o.save(store);
    QCOMPARE(Options::load(SettingsStore(iniPath()), kMaker).options, o);
}

// Older settings spell some names in lower case: they are read, and a save
// leaves one copy of each.
void TestOptionsStore::storedSpellingOfOtherCase()
{
    {
        QSettings raw(iniPath(), QSettings::IniFormat);
        raw.beginGroup("init");
        // Keys are written in lower case through raw QSettings, bypassing SettingsStore.
        raw.setValue("embername", "Old Brand");
        raw.setValue("emberurl", "http://old.example/");
    }
    SettingsStore store(iniPath());
    const Options o = Options::load(store, kMaker).options;
    QCOMPARE(o.emberName, QStringLiteral("Old Brand"));
    QCOMPARE(o.emberUrl, QStringLiteral("http://old.example/"));
    o.save(store);
    const QMap<QString, QString> values = storedValues(iniPath());
    // Counts the keys that match "embername" in any letter case; a count of one means that save
    // did not write "EmberName" beside the old lower-case key.
    int names = 0;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        names += it.key().compare(QLatin1String("embername"), Qt::CaseInsensitive) == 0 ? 1 : 0;
    QCOMPARE(names, 1);
}

void TestOptionsStore::refusedStoredPort_data()
{
    QTest::addColumn<QString>("stored");
    // Refused stored ports: zero, above 65535, negative, not a number, empty, and one with a
    // trailing blank, which the number parser refuses.
    for (const char *text : {"0", "65536", "-1", "abc", "", "80 "})
        QTest::newRow(text) << QString::fromLatin1(text);
}

void TestOptionsStore::refusedStoredPort()
{
    QFETCH(QString, stored);
    {
        SettingsStore store(iniPath());
        store.writeString("ProxyPort", stored);
        // A second value stored alongside the bad port shows that a refused port does not stop the
        // other settings from being read.
        store.writeString("SMTPServer", "after.example");
        store.sync();
    }
    const Options::Loaded loaded = Options::load(SettingsStore(iniPath()), kMaker);
    // load reports the refused text in refusedPort and keeps the default port "80".
    QVERIFY(loaded.refusedPort.has_value());
    QCOMPARE(*loaded.refusedPort, stored);
    QCOMPARE(loaded.options.proxyPort, QStringLiteral("80"));
    QCOMPARE(loaded.options.smtpServer, QStringLiteral("after.example"));  // the rest is read
}

void TestOptionsStore::parsePort_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("port");  // 0: refused
    QTest::newRow("1") << "1" << 1;
    QTest::newRow("65535") << "65535" << 65535;
    // parsePort accepts the hex forms that strToInt takes, so "0x50" gives 80.
    QTest::newRow("hex") << "0x50" << 80;
    QTest::newRow("0") << "0" << 0;
    QTest::newRow("65536") << "65536" << 0;
    QTest::newRow("negative") << "-80" << 0;
    QTest::newRow("letters") << "http" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestOptionsStore::parsePort()
{
    QFETCH(QString, text);
    QFETCH(int, port);
    const std::optional<quint16> parsed = Options::parsePort(text);
    QCOMPARE(parsed.has_value(), port != 0);
    if (parsed)
        QCOMPARE(int(*parsed), port);
}

void TestOptionsStore::effectiveProxy_data()
{
    // host is what effectiveProxy should return: the server with blanks trimmed when proxy is
    // ticked, otherwise empty; a server of blanks only gives an empty host.
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("host");
    QTest::newRow("ticked with server") << true << "px.example"
                                        << "px.example";
    QTest::newRow("ticked, blanks around") << true << "  px.example "
                                           << "px.example";
    QTest::newRow("ticked, no server") << true << "   "
                                       << "";
    QTest::newRow("not ticked") << false << "px.example"
                                << "";
}

void TestOptionsStore::effectiveProxy()
{
    QFETCH(bool, ticked);
    QFETCH(QString, server);
    QFETCH(QString, host);
    Options o = Options::defaults(kMaker);
    o.proxy = ticked;
    o.proxyServer = server;
    o.proxyPort = QStringLiteral("3128");
    // The port always comes from proxyPort, 3128 here, even when the host is empty.
    QCOMPARE(o.effectiveProxy(), (Options::Proxy{host, 3128}));
}

// A store that cannot be written (its folder is a regular file, for root too)
// reports it.
void TestOptionsStore::failedSave()
{
    // A regular file named "file" stands where the store's folder should be, so file/settings.ini
    // cannot be written and save must throw AppError.
    QFile blocker(m_dir->filePath("file"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SettingsStore store(m_dir->filePath("file/settings.ini"));
    QVERIFY_THROWS_EXCEPTION(AppError, Options::defaults(kMaker).save(store));
}

QTEST_GUILESS_MAIN(TestOptionsStore)
#include "tst_optionsstore.moc"
