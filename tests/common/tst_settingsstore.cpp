// The main program's settings: three kinds of value stored as text, value
// names compared without regard to case, one copy per name after writing.
#include "apperror.h"
#include "settingsstore.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Names stored in the group "init" of an INI file, as QSettings sees them.
QStringList storedNames(const QString &iniPath)
{
    // Reads the file with QSettings directly, bypassing SettingsStore, so the names appear with
    // the letter case stored in the file.
    QSettings raw(iniPath, QSettings::IniFormat);
    raw.beginGroup("init");
    QStringList names = raw.childKeys();
    // Sorted, so the expected lists in the tests are written in alphabetical order.
    names.sort();
    return names;
}

}  // namespace

// QTest calls init before and cleanup after each test function and each data row, so each one
// works on an empty folder of its own.
class TestSettingsStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void readKinds_data();
    void readKinds();
    void namesWithoutCase_data();
    void namesWithoutCase();
    void writtenAsText();
    void textRoundTrip_data();
    void textRoundTrip();
    void userSettingsLocation();
    void failedSync();

private:
    QTemporaryDir m_config;  // stands in for the user's configuration folder
    // Owned here and valid only between init and cleanup; iniPath must not be called outside that
    // span.
    QTemporaryDir *m_dir = nullptr;
    QString iniPath() const { return m_dir->filePath("settings.ini"); }
};

void TestSettingsStore::initTestCase()
{
    // Before any QSettings object exists, so the user's own settings stay untouched.
    QVERIFY(m_config.isValid());
    // QSettings on Unix-like systems takes the user configuration folder from this variable.
    // userSettingsLocation relies on it to find the file the default SettingsStore writes.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
}

void TestSettingsStore::init()
{
    // A new folder each time means no settings file exists when a test starts.
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
}

void TestSettingsStore::cleanup()
{
    // Deleting the QTemporaryDir removes the folder and the settings file in it.
    delete m_dir;
    m_dir = nullptr;
}

// All columns are text; readKinds turns def and expected into the integer or yes/no value the
// chosen reader takes.
void TestSettingsStore::readKinds_data()
{
    QTest::addColumn<QString>("stored");  // "<missing>": no such value
    QTest::addColumn<QString>("kind");    // text, integer, bool
    QTest::addColumn<QString>("def");
    QTest::addColumn<QString>("expected");

    QTest::newRow("text") << "Acme Corp"
                          << "text"
                          << "Lumaro"
                          << "Acme Corp";
    QTest::newRow("text missing") << "<missing>"
                                  << "text"
                                  << "Lumaro"
                                  << "Lumaro";
    // An empty stored text is a value in its own right and wins over the default.
    QTest::newRow("text stored empty") << ""
                                       << "text"
                                       << "Lumaro"
                                       << "";
    QTest::newRow("text not a number") << "abc"
                                       << "text"
                                       << "80"
                                       << "abc";

    QTest::newRow("integer decimal") << "60"
                                     << "integer"
                                     << "0"
                                     << "60";
    // Integers may be written in hex with a 0x prefix.
    QTest::newRow("integer hex 0x1") << "0x1"
                                     << "integer"
                                     << "0"
                                     << "1";
    QTest::newRow("integer 2") << "2"
                               << "integer"
                               << "0"
                               << "2";
    QTest::newRow("integer negative") << "-3"
                                      << "integer"
                                      << "0"
                                      << "-3";
    // Text that is no integer, an empty value and a missing value all give the default.
    QTest::newRow("integer not a number") << "abc"
                                          << "integer"
                                          << "7"
                                          << "7";
    QTest::newRow("integer empty") << ""
                                   << "integer"
                                   << "7"
                                   << "7";
    QTest::newRow("integer missing") << "<missing>"
                                     << "integer"
                                     << "7"
                                     << "7";
    // A trailing blank makes the whole value unreadable, so the default 0 comes back. A leading
    // blank is accepted, and " 15" reads as 15.
    QTest::newRow("integer blanks after") << " 15 "
                                          << "integer"
                                          << "0"
                                          << "0";
    QTest::newRow("integer blanks before") << " 15"
                                           << "integer"
                                           << "0"
                                           << "15";

    // Yes/no values are read as integers: any non-zero number, hex included, is yes, and zero is
    // no. Anything unreadable or missing gives the default.
    QTest::newRow("yes/no 1") << "1"
                              << "bool"
                              << "0"
                              << "1";
    QTest::newRow("yes/no 0") << "0"
                              << "bool"
                              << "1"
                              << "0";
    QTest::newRow("yes/no 2 is yes") << "2"
                                     << "bool"
                                     << "0"
                                     << "1";
    QTest::newRow("yes/no 0x0 is no") << "0x0"
                                      << "bool"
                                      << "1"
                                      << "0";
    QTest::newRow("yes/no 0x1 is yes") << "0x1"
                                       << "bool"
                                       << "0"
                                       << "1";
    QTest::newRow("yes/no missing, default yes") << "<missing>"
                                                 << "bool"
                                                 << "1"
                                                 << "1";
    QTest::newRow("yes/no missing, default no") << "<missing>"
                                                << "bool"
                                                << "0"
                                                << "0";
    QTest::newRow("yes/no no number, default yes") << "abc"
                                                   << "bool"
                                                   << "1"
                                                   << "1";
    QTest::newRow("yes/no no number, default no") << "abc"
                                                  << "bool"
                                                  << "0"
                                                  << "0";
}

void TestSettingsStore::readKinds()
{
    QFETCH(QString, stored);
    QFETCH(QString, kind);
    QFETCH(QString, def);
    QFETCH(QString, expected);

    // The raw QSettings is destroyed at the end of the block, which writes the value to the file
    // before SettingsStore opens it.
    if (stored != "<missing>") {
        QSettings raw(iniPath(), QSettings::IniFormat);
        raw.setValue("init/Value", stored);
    }
    SettingsStore store(iniPath());
    // An empty stored value still counts as present; only a missing one does not.
    QCOMPARE(store.contains("Value"), stored != "<missing>");
    if (kind == "text")
        QCOMPARE(store.readString("Value", def), expected);
    else if (kind == "integer")
        QCOMPARE(store.readInteger("Value", def.toInt()), expected.toInt());
    else
        QCOMPARE(store.readBool("Value", def == "1"), expected == "1");
}

// The file is written byte for byte, so it can hold several spellings of one name, which QSettings
// itself keeps as separate keys. namesAfter lists the sorted names in the file after one write and
// sync.
void TestSettingsStore::namesWithoutCase_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("readAs");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("writeAs");
    QTest::addColumn<QStringList>("namesAfter");

    // Writing under a new spelling replaces the stored one: the file keeps EmberName only, and the
    // unrelated Proxy stays.
    QTest::newRow("stored in capitals") << QByteArray("[init]\nEMBERNAME=Acme\nProxy=1\n") << "embername"
                                        << "Acme"
                                        << "EmberName" << QStringList{"EmberName", "Proxy"};
    QTest::newRow("stored in lower case") << QByteArray("[init]\nproxyport=8080\n") << "ProxyPort"
                                          << "8080"
                                          << "ProxyPort" << QStringList{"ProxyPort"};
    // When the exact spelling is stored it is read in preference to other spellings, giving 1.
    // After the write the other two copies are gone.
    QTest::newRow("several copies, exact spelling read first")
        << QByteArray("[init]\nPROXY=0\nProxy=1\nproxy=2\n") << "Proxy"
        << "1"
        << "Proxy" << QStringList{"Proxy"};
    // With no exact spelling stored, the read gives 0, the value of PROXY. The write removes both
    // copies and stores the new spelling, leaving Other untouched.
    QTest::newRow("several copies, written under a new spelling")
        << QByteArray("[init]\nPROXY=0\nproxy=2\nOther=x\n") << "Proxy"
        << "0"
        << "Proxy" << QStringList{"Other", "Proxy"};
    QTest::newRow("same spelling") << QByteArray("[init]\nFirstTime=1\n") << "FirstTime"
                                   << "1"
                                   << "FirstTime" << QStringList{"FirstTime"};
}

// Checks the read before writing, the read after writing but before sync, the names in the file
// after sync, and a read by a fresh store.
void TestSettingsStore::namesWithoutCase()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, readAs);
    QFETCH(QString, expected);
    QFETCH(QString, writeAs);
    QFETCH(QStringList, namesAfter);

    QVERIFY(putFile(iniPath(), file));
    {
        SettingsStore store(iniPath());
        QVERIFY(store.contains(readAs));
        // Lookup ignores case in both directions, so the upper-case form finds the value as well.
        QVERIFY(store.contains(readAs.toUpper()));
        QCOMPARE(store.readString(readAs, "<def>"), expected);
        store.writeString(writeAs, "written");
        // A written value is visible straight away to reads through another spelling, before sync.
        QCOMPARE(store.readString(readAs, "<def>"), QStringLiteral("written"));
        // sync writes the file while store still exists; storedNames then reads what was written.
        store.sync();
    }
    QCOMPARE(storedNames(iniPath()), namesAfter);
    SettingsStore again(iniPath());
    // A new store on the same file finds the value under the upper-case name.
    QCOMPARE(again.readString(readAs.toUpper(), "<def>"), QStringLiteral("written"));
}

// Integers and yes/no values go into the file as text: integers in decimal with their sign, yes/no
// as 1 and 0.
void TestSettingsStore::writtenAsText()
{
    {
        SettingsStore store(iniPath());
        store.writeInteger("ProxyPort", 8080);
        store.writeInteger("Negative", -5);
        store.writeBool("Proxy", true);
        store.writeBool("FirstTime", false);
        store.sync();
    }
    QSettings raw(iniPath(), QSettings::IniFormat);
    raw.beginGroup("init");
    const QStringList names{"ProxyPort", "Negative", "Proxy", "FirstTime"};
    const QStringList texts{"8080", "-5", "1", "0"};
    for (int i = 0; i < names.size(); ++i) {
        const QVariant value = raw.value(names.at(i));
        // Reading the file back through QSettings gives a string for each value, not a typed
        // variant.
        QCOMPARE(value.metaType().id(), int(QMetaType::QString));
        QCOMPARE(value.toString(), texts.at(i));
    }
}

// Each value holds characters that INI syntax gives a meaning to. Commas would otherwise come back
// from QSettings as a list. The rest are equals signs, semicolons, backslashes, quotes, non-ASCII
// text, a line that looks like a section header, and blanks around the text.
void TestSettingsStore::textRoundTrip_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("comma") << "Lumaro, by Quillmark HQ";
    QTest::newRow("equals and semicolon") << "a=b; c";
    QTest::newRow("path") << "C:\\sounds\\done.wav";
    QTest::newRow("quotes") << "\"quoted\" 'text'";
    QTest::newRow("non-ascii") << QStringLiteral("Café €");
    QTest::newRow("bracket line") << "[init]";
    QTest::newRow("blanks around") << "  x  ";
    QTest::newRow("looks like a list") << "a,b,c";
}

void TestSettingsStore::textRoundTrip()
{
    QFETCH(QString, value);
    {
        SettingsStore store(iniPath());
        // Written under one spelling and read under another by a new store, so case-insensitive
        // lookup is also checked after the value has been through the file.
        store.writeString("EMAILFrom", value);
        store.sync();
    }
    SettingsStore store(iniPath());
    QCOMPARE(store.readString("emailfrom", "<def>"), value);
}

// The default-constructed store uses the user's settings file. That file lands in the folder set
// as XDG_CONFIG_HOME in initTestCase, under the organization folder and application file name.
void TestSettingsStore::userSettingsLocation()
{
    const QString expectedFile = m_config.filePath("Quillhq/Lumaro.conf");
    {
        SettingsStore store;
        // No settings file exists yet in m_config, so the default comes back.
        QVERIFY(!store.contains("EmberName"));
        QCOMPARE(store.readString("EmberName", "Lumaro"), QStringLiteral("Lumaro"));
        store.writeString("EmberName", "Acme");
        store.writeInteger("Proxy", 1);
        store.sync();
    }
    QVERIFY2(QFile::exists(expectedFile), qPrintable(expectedFile));
    QCOMPARE(storedNames(expectedFile), (QStringList{"EmberName", "Proxy"}));

    // A value written by hand in other letter case is found and replaced.
    {
        // Written in capitals with a hex value, bypassing SettingsStore. The block ends so
        // QSettings writes it before the next store opens the file.
        QSettings raw(expectedFile, QSettings::IniFormat);
        raw.setValue("init/PROXYPORT", "0x50");
    }
    {
        SettingsStore store;
        QCOMPARE(store.readString("embername", "<def>"), QStringLiteral("Acme"));
        // "0x50" is read as hex, 80, under a name spelled differently from the stored one.
        QCOMPARE(store.readInteger("ProxyPort", 0), 80);
        QCOMPARE(store.readInteger("proxy", 0), 1);
        // Replaces PROXYPORT, so the file ends with a single ProxyPort.
        store.writeString("ProxyPort", "8080");
        store.sync();
    }
    QCOMPARE(storedNames(expectedFile), (QStringList{"EmberName", "Proxy", "ProxyPort"}));
}

void TestSettingsStore::failedSync()
{
    // The settings file's folder cannot be made: the write is reported, not lost silently.
    QVERIFY(putFile(m_dir->filePath("blocker"), "x"));
    // A plain file named blocker takes the place of the folder the settings file needs.
    const QString path = m_dir->filePath("blocker/settings.ini");
    SettingsStore store(path);
    // Writing only changes the store in memory; the failure surfaces at sync.
    store.writeString("EmberName", "Acme");
    try {
        store.sync();
        QFAIL("no error raised");
    } catch (const AppError &error) {
        // The message names the full path of the file that could not be made.
        QCOMPARE(error.message(), "Cannot create file " + path);
    }
}

// Runs the tests with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
