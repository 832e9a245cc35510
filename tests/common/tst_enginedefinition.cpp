// Engine definition files, the custom engine list and the rules for names that
// become file names.
#include "apperror.h"
#include "categories.h"
#include "enginedefinition.h"
#include "inifile.h"
#include "names.h"
#include "plainlist.h"
#include "testfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The file's lines, checking that every line ends with CR LF.
QStringList crlfLines(const QString &path)
{
    // An absent or empty file gives no lines. Otherwise the file must end in CR LF, and every CR
    // and every LF must belong to a CR LF pair; if not, one marker line comes back, so the
    // comparison fails with a readable value.
    const QByteArray bytes = readBytesOrEmpty(path);
    QStringList lines;
    if (bytes.isEmpty())
        return lines;
    if (!bytes.endsWith("\r\n"))
        return {QStringLiteral("<no CR LF at the end>")};
    // For "a\r\nb\n" there are 2 LFs but only 1 CR LF, so a bare LF is reported.
    if (bytes.count('\n') != bytes.count("\r\n") || bytes.count('\r') != bytes.count("\r\n"))
        return {QStringLiteral("<bare CR or LF>")};
    // Splitting on LF leaves an empty part after the final line end, which is removed. chopped(1)
    // then drops each line's CR.
    QList<QByteArray> parts = bytes.split('\n');
    parts.removeLast();  // after the final line end
    for (const QByteArray &part : parts)
        lines.append(QString::fromUtf8(part.chopped(1)));
    return lines;
}

QStringList withoutBlankLines(const QStringList &lines)
{
    // Lines that are empty or hold only whitespace are dropped; all other lines are kept
    // unchanged, so layout checks can ignore blank separators.
    QStringList out;
    for (const QString &l : lines) {
        if (!l.trimmed().isEmpty())
            out.append(l);
    }
    return out;
}

EngineDefinition fullDefinition()
{
    // Every slot gets a distinct value, so any slot mixed up on save or load shows. Each field is
    // "f_" plus its lower-case key, and each category carries its own index and category text.
    EngineDefinition def;
    def.siteName = QStringLiteral("Test Engine");
    def.url = QStringLiteral("http://www.example.test/addurl.html");
    def.method = QStringLiteral("POST");
    def.action = QStringLiteral("http://www.example.test/cgi-bin/add.cgi?a=1&b=2");
    const QStringList &keys = EngineDefinition::fieldKeys();
    for (int i = 0; i < keys.size(); ++i)
        def.fields[size_t(i)] = QStringLiteral("f_") + keys.at(i).toLower();
    for (int k = 0; k < Categories::Count; ++k)
        def.categories[size_t(k)] = QStringLiteral("v%1=x,y %2").arg(k).arg(Categories::text(k));
    // The extras cover the edge cases: a value with commas, a bare comma, an empty value, no comma
    // at all, and a value holding '=' and '&'.
    def.extras = {QStringLiteral("cat,Arts,Music"), QStringLiteral("lang,en"), QStringLiteral(","),
                  QStringLiteral("flag,"),          QStringLiteral("noComma"), QStringLiteral("q,a=b&c=d")};
    return def;
}

// What a reader of the submission run sees, with the run's spelling of names.
QStringList runExtras(const QString &path)
{
    // This reads through IniFile and the EngineFile helpers, as the submission run does, rather
    // than through EngineDefinition::load.
    const IniFile ini(path);
    const int count = EngineFile::extraCount(ini.readString("ExtraFields", "extrafields"));
    return EngineFile::extraEntries(ini, count);
}

}  // namespace

// Covers EngineDefinition save and load, the EngineFile helpers, CustomEngineList and Names. Each
// test function gets a fresh temporary folder from init.
class TestEngineDefinition : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void fieldKeysAndAccess();
    void roundTrip();
    void runSeesEditorNames();
    void loaderReadsOtherCase();
    void emptyDefinitionLayout();
    void resaveKeepsOrderAndLaterEntries();
    void longValuesWhole();
    void missingFileLoadsEmpty();

    void loadExtrasCount_data();
    void loadExtrasCount();
    void runExtraCount_data();
    void runExtraCount();
    void splitPair_data();
    void splitPair();
    void pathFor_data();
    void pathFor();

    void customList();
    void customListRewrittenWhole();
    void customListRefusesBadNames();

    void names_data();
    void names();
    void refusedMessage();

private:
    // Replaced before every test function; replacing it destroys the previous QTemporaryDir, which
    // removes its folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Gives a path inside the temporary folder; the file need not exist.
    QString file(const QString &name) const { return m_dir->filePath(name); }
};

void TestEngineDefinition::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestEngineDefinition::fieldKeysAndAccess()
{
    const QStringList expected = {"URL", "TITLE", "DESC",    "CATEGORY", "KEYWORDS", "NAME", "EMAIL",  "COMPANY",
                                  "FAX", "PHONE", "COUNTRY", "ZIP",      "STATE",    "CITY", "ADDRESS"};
    // This order is also the index order of fields and the key order written under [FIELDS].
    QCOMPARE(EngineDefinition::fieldKeys(), expected);

    EngineDefinition def;
    // setField and field match keys without regard to case. An unknown key is ignored on set and
    // reads back as empty.
    def.setField("category", "cat");
    def.setField("Email", "mail");
    def.setField("NOSUCHKEY", "x");
    QCOMPARE(def.field("CATEGORY"), QString("cat"));
    QCOMPARE(def.fields[3], QString("cat"));
    QCOMPARE(def.field("email"), QString("mail"));
    QVERIFY(def.field("NOSUCHKEY").isEmpty());
}

void TestEngineDefinition::roundTrip()
{
    const EngineDefinition def = fullDefinition();
    const QString path = file("Test Engine.lmx");
    def.save(path);

    const EngineDefinition back = EngineDefinition::load(path);
    QCOMPARE(back.siteName, def.siteName);
    QCOMPARE(back.url, def.url);
    QCOMPARE(back.method, def.method);
    QCOMPARE(back.action, def.action);
    for (size_t i = 0; i < def.fields.size(); ++i)
        QCOMPARE(back.fields[i], def.fields[i]);
    // 143 different values come back, each under its own index.
    for (size_t k = 0; k < def.categories.size(); ++k)
        QCOMPARE(back.categories[k], def.categories[k]);
    QCOMPARE(back.extras, def.extras);

    // Written under the editor's names, in lower-case "extra".
    const QStringList lines = crlfLines(path);
    // The count is 6 because it includes the bare comma and the entry without a comma.
    QVERIFY(lines.contains("extrafields=6"));
    QVERIFY(lines.contains("extra1=cat,Arts,Music"));
    QVERIFY(lines.contains("CATEGORY=f_category"));
    // A category value keeps any '=' after the first one: key 142 holds "v142=x,y Sports =>
    // Collecting".
    QVERIFY(lines.contains("142=v142=x,y Sports => Collecting"));
}

void TestEngineDefinition::runSeesEditorNames()
{
    const QString path = file("e.lmx");
    fullDefinition().save(path);

    const IniFile ini(path);
    // These lookups use other letter case than the writer ("category", "Categories", "Extra1"), so
    // the run's reader matches section and key names without regard to case.
    QCOMPARE(ini.readString("Fields", "category"), QString("f_category"));
    QCOMPARE(ini.readString("Fields", "URL"), QString("f_url"));
    QCOMPARE(ini.readString("Categories", "117"), QString("v117=x,y Transportation = General"));
    QCOMPARE(ini.readString("ExtraFields", "Extra1"), QString("cat,Arts,Music"));

    QString name, value;
    // splitPair cuts at the first comma only, so "Arts,Music" stays whole as the value.
    QVERIFY(EngineFile::splitPair(ini.readString("ExtraFields", "Extra1"), ",", name, value));
    QCOMPARE(name, QString("cat"));
    QCOMPARE(value, QString("Arts,Music"));
    // The run's reader gets back all six extras unchanged, including ",", "flag," and "noComma".
    QCOMPARE(runExtras(path), fullDefinition().extras);
}

void TestEngineDefinition::loaderReadsOtherCase()
{
    // A file written by other means, in other letter case.
    const QString path = file("other.lmx");
    // Section and key names in mixed case, such as EXTRAFIELDS and EXTRA2, still load, so the
    // loader ignores case too.
    writeBytes(path,
               "[site]\r\nsitename=Other\r\nAction=http://a.test/x\r\n"
               "[Fields]\r\nCategory=kat\r\nemail=em\r\n"
               "[CATEGORIES]\r\n26=law\r\n"
               "[extrafields]\r\nEXTRAFIELDS=2\r\nExtra1=a,1\r\nEXTRA2=b,2\r\n");
    const EngineDefinition def = EngineDefinition::load(path);
    QCOMPARE(def.siteName, QString("Other"));
    QCOMPARE(def.action, QString("http://a.test/x"));
    QCOMPARE(def.field("CATEGORY"), QString("kat"));
    QCOMPARE(def.field("EMAIL"), QString("em"));
    QCOMPARE(def.categories[26], QString("law"));
    QCOMPARE(def.extras, QStringList({"a,1", "b,2"}));
}

void TestEngineDefinition::emptyDefinitionLayout()
{
    const QString path = file("empty.lmx");
    EngineDefinition().save(path);

    QStringList expected;
    expected << "[SITE]"
             << "SITENAME="
             << "URL="
             << "METHOD="
             << "ACTION=";
    expected << "[FIELDS]";
    for (const QString &k : EngineDefinition::fieldKeys())
        expected << k + "=";
    expected << "[Categories]";
    // Category keys 0 through 142, each written with an empty value.
    for (int k = 0; k < 143; ++k)
        expected << QString::number(k) + "=";
    expected << "[ExtraFields]"
             << "extrafields=0";

    // Blank lines between sections are allowed; everything else is fixed.
    const QStringList lines = crlfLines(path);
    QCOMPARE(withoutBlankLines(lines), expected);
    // Leaving out the 4 section headers and the count line leaves 4 SITE keys + 15 field keys +
    // 143 category keys = 162.
    QCOMPARE(expected.size() - 4 - 1, 162);  // the named keys besides the count
}

void TestEngineDefinition::resaveKeepsOrderAndLaterEntries()
{
    const QString path = file("five.lmx");
    EngineDefinition def;
    def.siteName = "Five";
    def.extras = {"a,1", "b,2", "c,3", "d,4", "e,5"};
    def.save(path);

    // Something added by other means stays too.
    QByteArray bytes = readBytesOrEmpty(path);
    // This section is foreign to the definition; it must survive the next save.
    bytes += "[Notes]\r\nkeep=me\r\n";
    writeBytes(path, bytes);
    const QStringList before = crlfLines(path);

    // With fewer extras than before, the count drops to 3 and extra1 to extra3 are rewritten.
    // extra4 and extra5 from the earlier save stay in the file.
    def.extras = {"x,1", "y,2", "z,3"};
    def.method = "GET";
    def.save(path);

    const QStringList after = crlfLines(path);
    // The line count and the key at each line stay the same: saving changes values in place and
    // leaves the layout alone.
    QCOMPARE(after.size(), before.size());
    for (int i = 0; i < before.size(); ++i) {
        const QString key = before.at(i).section('=', 0, 0);
        QCOMPARE(after.at(i).section('=', 0, 0), key);  // same key at the same place
    }
    QVERIFY(after.contains("extrafields=3"));
    QVERIFY(after.contains("extra1=x,1"));
    QVERIFY(after.contains("extra3=z,3"));
    QVERIFY(after.contains("extra4=d,4"));
    QVERIFY(after.contains("extra5=e,5"));
    QVERIFY(after.contains("keep=me"));
    QVERIFY(after.contains("METHOD=GET"));

    const QStringList three = {"x,1", "y,2", "z,3"};
    // Both readers stop at the count, so the leftover extra4 and extra5 are never read back.
    QCOMPARE(EngineDefinition::load(path).extras, three);
    QCOMPARE(runExtras(path), three);
}

void TestEngineDefinition::longValuesWhole()
{
    const QString path = file("long.lmx");
    EngineDefinition def;
    // The fixed prefix is 36 characters long, so the action is exactly 300, as the next check
    // confirms.
    def.action = "http://www.example.test/cgi-bin/add?" + QString(300 - 36, QLatin1Char('a'));
    QCOMPARE(def.action.size(), 300);
    // Values of 2000 and 1506 characters, like the 300-character action, must come back whole.
    def.categories[142] = QString(2000, QLatin1Char('c'));
    def.extras = {"long," + QString(1500, QLatin1Char('e'))};
    def.save(path);

    const EngineDefinition back = EngineDefinition::load(path);
    QCOMPARE(back.action, def.action);
    QCOMPARE(back.categories[142], def.categories[142]);
    QCOMPARE(back.extras, def.extras);
    // The run's reader sees it whole as well.
    QCOMPARE(IniFile(path).readString("SITE", "ACTION"), def.action);
}

void TestEngineDefinition::missingFileLoadsEmpty()
{
    // A missing file loads as an empty definition without an exception, and loading does not
    // create the file.
    const EngineDefinition def = EngineDefinition::load(file("nothere.lmx"));
    QVERIFY(def.siteName.isEmpty());
    QVERIFY(def.action.isEmpty());
    QVERIFY(def.extras.isEmpty());
    QVERIFY(!QFile::exists(file("nothere.lmx")));
}

void TestEngineDefinition::loadExtrasCount_data()
{
    QTest::addColumn<QByteArray>("countLine");  // empty: no count key at all
    QTest::addColumn<QByteArray>("entryLines");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("error");  // expected message, or empty

    const QByteArray three = "extra1=a,1\r\nextra2=b,2\r\nextra3=c,3\r\n";
    const QStringList all = {"a,1", "b,2", "c,3"};

    // With no count key, no extras load even though entries are present.
    QTest::newRow("missing") << QByteArray() << three << QStringList() << QString();
    // An empty or non-numeric count makes load throw AppError, with the text quoted in the
    // message. Zero or a negative count loads nothing.
    QTest::newRow("empty") << QByteArray("extrafields=") << three << QStringList() << "'' is not a valid integer value";
    QTest::newRow("zero") << QByteArray("extrafields=0") << three << QStringList() << QString();
    QTest::newRow("three") << QByteArray("extrafields=3") << three << all << QString();
    QTest::newRow("two of three") << QByteArray("extrafields=2") << three << QStringList({"a,1", "b,2"}) << QString();
    QTest::newRow("minus one") << QByteArray("extrafields=-1") << three << QStringList() << QString();
    QTest::newRow("not a number") << QByteArray("extrafields=abc") << three << QStringList()
                                  << "'abc' is not a valid integer value";
    QTest::newRow("fraction") << QByteArray("extrafields=1.5") << three << QStringList()
                              << "'1.5' is not a valid integer value";
    // A count above the entries present loads only those present; 256, 257 and 2147483647 do not
    // wrap to a small number.
    QTest::newRow("above present") << QByteArray("extrafields=7") << three << all << QString();
    QTest::newRow("256 no wrap") << QByteArray("extrafields=256") << three << all << QString();
    QTest::newRow("257 no wrap") << QByteArray("extrafields=257") << three << all << QString();
    QTest::newRow("largest") << QByteArray("extrafields=2147483647") << three << all << QString();
    // Entries are looked up by number up to the count. The missing extra2 is skipped rather than
    // kept as empty, and extra4, beyond the count, is ignored.
    QTest::newRow("gap") << QByteArray("extrafields=3") << QByteArray("extra1=a,1\r\nextra3=c,3\r\nextra4=d,4\r\n")
                         << QStringList({"a,1", "c,3"}) << QString();
    // Entries are read by their number, not by where they stand in the file.
    QTest::newRow("entry order in file") << QByteArray("extrafields=3")
                                         << QByteArray("extra3=c,3\r\nextra1=a,1\r\nextra2=b,2\r\n") << all
                                         << QString();
    // extra01 is not the key extra1, so slot 1 is missing and only b,2 loads.
    QTest::newRow("leading zero key ignored")
        << QByteArray("extrafields=2") << QByteArray("extra01=z\r\nextra2=b,2\r\n") << QStringList({"b,2"})
        << QString();
    // A present but empty entry is kept as an empty string, unlike an absent one.
    QTest::newRow("empty entry kept") << QByteArray("extrafields=2") << QByteArray("extra1=\r\nextra2=b,2\r\n")
                                      << QStringList({"", "b,2"}) << QString();
}

void TestEngineDefinition::loadExtrasCount()
{
    QFETCH(QByteArray, countLine);
    QFETCH(QByteArray, entryLines);
    QFETCH(QStringList, expected);
    QFETCH(QString, error);

    const QString path = file("count.lmx");
    QByteArray bytes = "[SITE]\r\nSITENAME=Count\r\n[ExtraFields]\r\n";
    // For the "missing" row the count line is left out entirely, so an absent key is tested apart
    // from an empty value.
    if (!countLine.isEmpty())
        bytes += countLine + "\r\n";
    bytes += entryLines;
    writeBytes(path, bytes);

    if (!error.isEmpty()) {
        // load must throw AppError with the expected message; QFAIL is reached only if load
        // returns.
        try {
            EngineDefinition::load(path);
            QFAIL("no error for a count that is no integer");
        } catch (const AppError &e) {
            QCOMPARE(e.message(), error);
        }
        return;
    }
    const EngineDefinition def = EngineDefinition::load(path);
    QCOMPARE(def.siteName, QString("Count"));
    QCOMPARE(def.extras, expected);
}

void TestEngineDefinition::runExtraCount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("fails");

    // extraCount turns empty text into 0, while load throws for an empty count value.
    QTest::newRow("empty") << "" << 0 << false;
    QTest::newRow("zero") << "0" << 0 << false;
    QTest::newRow("three") << "3" << 3 << false;
    // Negative counts, down to the smallest int, become 0.
    QTest::newRow("minus one") << "-1" << 0 << false;
    QTest::newRow("large negative") << "-2147483648" << 0 << false;
    QTest::newRow("256") << "256" << 256 << false;
    QTest::newRow("257") << "257" << 257 << false;
    // Letters, trailing letters or a lone blank throw AppError.
    QTest::newRow("letters") << "abc" << 0 << true;
    QTest::newRow("digits then letters") << "3x" << 0 << true;
    QTest::newRow("blank only") << " " << 0 << true;
}

void TestEngineDefinition::runExtraCount()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(bool, fails);
    try {
        // The call either returns the count or throws AppError naming the quoted text; the row's
        // fails column says which must happen.
        const int n = EngineFile::extraCount(text);
        QVERIFY2(!fails, "expected a conversion error");
        QCOMPARE(n, count);
    } catch (const AppError &e) {
        QVERIFY2(fails, qPrintable(e.message()));
        QCOMPARE(e.message(), QString("'%1' is not a valid integer value").arg(text));
    }
}

void TestEngineDefinition::splitPair_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");

    // splitPair cuts at the first separator. Blanks are kept, and either side may be empty.
    // Without a separator it returns false.
    QTest::newRow("value with commas") << "cat,Arts,Music" << true << "cat"
                                       << "Arts,Music";
    QTest::newRow("plain") << "lang,en" << true << "lang"
                           << "en";
    QTest::newRow("comma alone") << "," << true << ""
                                 << "";
    QTest::newRow("name and comma") << "flag," << true << "flag"
                                    << "";
    QTest::newRow("comma and value") << ",v" << true << ""
                                     << "v";
    QTest::newRow("blanks kept") << " a , b " << true << " a "
                                 << " b ";
    QTest::newRow("no comma") << "noComma" << false << ""
                              << "";
    QTest::newRow("empty") << "" << false << ""
                           << "";
}

void TestEngineDefinition::splitPair()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, name);
    QFETCH(QString, value);
    // Both outputs start as "stale"; they are compared only when ok is true, so what a false
    // return leaves in them is not checked.
    QString n = "stale", v = "stale";
    QCOMPARE(EngineFile::splitPair(text, ",", n, v), ok);
    if (ok) {
        QCOMPARE(n, name);
        QCOMPARE(v, value);
    }
}

void TestEngineDefinition::pathFor_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");

    // The path is the base, '/', the name and ".lmx"; dots inside the name and blanks are kept.
    QTest::newRow("plain") << "Yahoo"
                           << "/base/data/Yahoo.lmx";
    QTest::newRow("blank inside") << "Alta Vista"
                                  << "/base/data/Alta Vista.lmx";
    QTest::newRow("dots inside") << "my.engine"
                                 << "/base/data/my.engine.lmx";
    // An empty name, ".", "..", or a name holding a slash, a backslash or a line break gives an
    // empty path.
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("dot") << "."
                         << "";
    QTest::newRow("dot dot") << ".."
                             << "";
    QTest::newRow("climbs out") << "../etc/passwd"
                                << "";
    QTest::newRow("slash") << "a/b"
                           << "";
    QTest::newRow("backslash") << "a\\b"
                               << "";
    QTest::newRow("line break") << "a\nb"
                                << "";
}

void TestEngineDefinition::pathFor()
{
    QFETCH(QString, name);
    QFETCH(QString, path);
    QCOMPARE(EngineFile::pathFor("/base/data", name), path);
}

void TestEngineDefinition::customList()
{
    // The data folder does not exist yet. Reading gives an empty list, and add creates the folder
    // and the file.
    const QString data = file("data");  // not there yet: add creates it
    QVERIFY(CustomEngineList::read(data).isEmpty());

    CustomEngineList::add(data, "Beta");
    CustomEngineList::add(data, "Alpha");
    // An exact duplicate is skipped, a name that differs only in case gets its own entry, and an
    // empty name is never stored. The list keeps the order in which names were added.
    CustomEngineList::add(data, "Beta");  // already there
    CustomEngineList::add(data, "beta");  // differs in case: its own entry
    CustomEngineList::add(data, "");      // never added
    QCOMPARE(CustomEngineList::path(data), data + "/custeng.lmx");
    QCOMPARE(CustomEngineList::read(data), QStringList({"Beta", "Alpha", "beta"}));
    // One name per line, each ending in CR LF.
    QCOMPARE(crlfLines(CustomEngineList::path(data)), QStringList({"Beta", "Alpha", "beta"}));

    CustomEngineList::remove(data, "Beta");
    QCOMPARE(CustomEngineList::read(data), QStringList({"Alpha", "beta"}));
    // remove matches names exactly as well, so a name in other case stays.
    CustomEngineList::remove(data, "ALPHA");  // exact comparison: nothing removed
    QCOMPARE(CustomEngineList::read(data), QStringList({"Alpha", "beta"}));
    CustomEngineList::remove(data, "Alpha");
    CustomEngineList::remove(data, "beta");
    QVERIFY(CustomEngineList::read(data).isEmpty());
    // Removing the last name leaves an empty file rather than no file.
    QVERIFY(QFile::exists(CustomEngineList::path(data)));

    // Removing from a list that does not exist creates nothing.
    const QString other = file("other");
    // remove on a folder with no list writes nothing.
    CustomEngineList::remove(other, "x");
    QVERIFY(!QFile::exists(CustomEngineList::path(other)));
}

void TestEngineDefinition::customListRewrittenWhole()
{
    const QString data = m_dir->path();
    // add and remove rewrite the whole file with CR LF line ends even when the list itself does
    // not change.
    writeBytes(CustomEngineList::path(data), "One\nTwo\n");  // written elsewhere, LF only

    CustomEngineList::add(data, "Two");  // no new line, still rewritten
    QCOMPARE(readBytesOrEmpty(CustomEngineList::path(data)), QByteArray("One\r\nTwo\r\n"));

    writeBytes(CustomEngineList::path(data), "One\nTwo\n");
    CustomEngineList::remove(data, "Three");  // not there, still rewritten
    QCOMPARE(readBytesOrEmpty(CustomEngineList::path(data)), QByteArray("One\r\nTwo\r\n"));
}

void TestEngineDefinition::customListRefusesBadNames()
{
    const QString data = m_dir->path();
    CustomEngineList::add(data, "Good");
    const QByteArray before = readBytesOrEmpty(CustomEngineList::path(data));
    // Each refused name throws AppError and leaves the file's bytes unchanged. The names are a
    // line break, a path starting "..", and "sites", which the names rows list among the data
    // folder's own files.
    for (const QString &bad : {QString("a\r\nb"), QString("../x"), QString("sites")}) {
        QVERIFY_THROWS_EXCEPTION(AppError, CustomEngineList::add(data, bad));
        QCOMPARE(readBytesOrEmpty(CustomEngineList::path(data)), before);
    }
}

void TestEngineDefinition::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("plain");
    QTest::addColumn<bool>("engineList");
    QTest::addColumn<bool>("batchList");
    QTest::addColumn<bool>("engine");
    QTest::addColumn<bool>("definition");

    //                                    plain  englist batch  engine  definition
    QTest::newRow("ordinary") << "My Sites" << true << true << true << true << true;
    QTest::newRow("dots inside") << "a.b.c" << true << true << true << true << true;
    QTest::newRow("three dots") << "..." << true << true << true << true << true;
    QTest::newRow("non-ASCII") << QString::fromUtf8("Übersicht – Suche") << true << true << true << true << true;
    // Refused under all five rules: empty, ".", "..", slash, backslash, NUL, tab, CR LF and DEL.
    QTest::newRow("empty") << "" << false << false << false << false << false;
    QTest::newRow("dot") << "." << false << false << false << false << false;
    QTest::newRow("dot dot") << ".." << false << false << false << false << false;
    QTest::newRow("slash") << "a/b" << false << false << false << false << false;
    QTest::newRow("slash alone") << "/" << false << false << false << false << false;
    QTest::newRow("backslash") << "a\\b" << false << false << false << false << false;
    QTest::newRow("NUL") << QString("a") + QChar(0) + "b" << false << false << false << false << false;
    QTest::newRow("tab") << "a\tb" << false << false << false << false << false;
    QTest::newRow("CR LF") << "a\r\nb" << false << false << false << false << false;
    QTest::newRow("DEL") << QString("a") + QChar(0x7F) << false << false << false << false << false;
    // Names of files that lists use are refused only as engine list names, without regard to case
    // ("ENGLIST", "LmxUrls").
    QTest::newRow("englist") << "englist" << true << false << true << true << true;
    QTest::newRow("ENGLIST") << "ENGLIST" << true << false << true << true << true;
    QTest::newRow("Last") << "Last" << true << false << true << true << true;
    QTest::newRow("custmsg") << "custmsg" << true << false << true << true << true;
    QTest::newRow("lmxbatch") << "lmxbatch" << true << false << true << true << true;
    QTest::newRow("lmxplist") << "lmxplist" << true << false << true << true << true;
    QTest::newRow("lmxurls") << "LmxUrls" << true << false << true << true << true;
    QTest::newRow("lmxprofiles") << "lmxprofiles" << true << false << true << true << true;
    QTest::newRow("lmxurlsrev") << "lmxurlsrev" << true << false << true << true << true;
    // With ".lmx" added, the same names, in any case of the extension, are refused only as batch
    // list names.
    QTest::newRow("own file with extension") << "lmxbatch.lmx" << true << true << false << true << true;
    QTest::newRow("own file with extension, case") << "Last.LMX" << true << true << false << true << true;
    // Only the exact names count; "englist2" is ordinary.
    QTest::newRow("near an own file") << "englist2" << true << true << true << true << true;
    // Data-folder file names are refused as engine and definition names, without regard to case,
    // but allowed for lists. With ".lmx" added they are allowed everywhere.
    QTest::newRow("sites") << "sites" << true << true << true << false << false;
    QTest::newRow("Categories") << "Categories" << true << true << true << false << false;
    QTest::newRow("custeng") << "CUSTENG" << true << true << true << false << false;
    QTest::newRow("lmversion") << "lmversion" << true << true << true << false << false;
    QTest::newRow("endpoints") << "Endpoints" << true << true << true << false << false;
    QTest::newRow("data file with extension") << "sites.lmx" << true << true << true << true << true;
    // The data folder's own files: no engine and no custom definition may
    // take their place; lists in sites/ may use the names.
    //                                          plain  englist batch  engine  definition
    QTest::newRow("SITES") << "SITES" << true << true << true << false << false;
    QTest::newRow("CustEng") << "CustEng" << true << true << true << false << false;
    QTest::newRow("Endpoints") << "Endpoints" << true << true << true << false << false;
    QTest::newRow("near a data file") << "sites2" << true << true << true << true << true;
    QTest::newRow("data file name inside") << "My sites" << true << true << true << true << true;

    // Controls of every kind, line and paragraph separators included.
    const auto withChar = [](char16_t c) { return QStringLiteral("a") + QChar(c) + QStringLiteral("b"); };
    // C1 controls from U+0080 to U+009F, and the line and paragraph separators, are refused just
    // like C0 controls and DEL.
    QTest::newRow("C1 first (U+0080)") << withChar(0x80) << false << false << false << false << false;
    QTest::newRow("next line (U+0085)") << withChar(0x85) << false << false << false << false << false;
    QTest::newRow("C1 last (U+009F)") << withChar(0x9F) << false << false << false << false << false;
    QTest::newRow("C1 alone") << QString(QChar(0x8D)) << false << false << false << false << false;
    QTest::newRow("line separator (U+2028)") << withChar(0x2028) << false << false << false << false << false;
    QTest::newRow("paragraph separator (U+2029)") << withChar(0x2029) << false << false << false << false << false;
    QTest::newRow("C0 (U+001F)") << withChar(0x1F) << false << false << false << false << false;
    QTest::newRow("DEL (U+007F)") << withChar(0x7F) << false << false << false << false << false;
    // Their neighbours are ordinary characters.
    QTest::newRow("no-break space (U+00A0)") << withChar(0xA0) << true << true << true << true << true;
    QTest::newRow("Latin-1 letter (U+00E9)") << withChar(0xE9) << true << true << true << true << true;
    QTest::newRow("dash (U+2013)") << withChar(0x2013) << true << true << true << true << true;
    QTest::newRow("U+2030") << withChar(0x2030) << true << true << true << true << true;

    // Lone surrogates have no UTF-8 form: the names file and the file system
    // would each get another text. A pair is one character and fine.
    const QString high(QChar(0xD800));
    const QString low(QChar(0xDC00));
    QTest::newRow("lone high surrogate first") << high + "list" << false << false << false << false << false;
    QTest::newRow("lone high surrogate last") << "list" + high << false << false << false << false << false;
    QTest::newRow("lone low surrogate") << "a" + low + "b" << false << false << false << false << false;
    QTest::newRow("surrogates in wrong order") << low + high << false << false << false << false << false;
    // A long run of lone surrogates is refused like a single one.
    QTest::newRow("85 lone surrogates") << QString(85, QChar(0xD800)) << false << false << false << false << false;
    QTest::newRow("surrogate pair") << high + low + "list" << true << true << true << true << true;
    // A leading U+FEFF counts as an ordinary character and is allowed.
    QTest::newRow("U+FEFF first") << QStringLiteral("\uFEFFHome") << true << true << true << true << true;

    // At most 200 UTF-8 bytes.
    QTest::newRow("200 bytes") << QString(200, 'a') << true << true << true << true << true;
    QTest::newRow("201 bytes") << QString(201, 'a') << false << false << false << false << false;
    QTest::newRow("50 four-byte characters")
        << QStringLiteral("\U0001F600").repeated(50) << true << true << true << true << true;
    QTest::newRow("51 four-byte characters")
        << QStringLiteral("\U0001F600").repeated(51) << false << false << false << false << false;
}

void TestEngineDefinition::names()
{
    QFETCH(QString, name);
    QFETCH(bool, plain);
    QFETCH(bool, engineList);
    QFETCH(bool, batchList);
    QFETCH(bool, engine);
    QFETCH(bool, definition);
    // All five rules are checked against the same name in one row.
    QCOMPARE(Names::isPlainFileName(name), plain);
    QCOMPARE(Names::isValidEngineListName(name), engineList);
    QCOMPARE(Names::isValidBatchListName(name), batchList);
    QCOMPARE(Names::isValidEngineName(name), engine);
    QCOMPARE(Names::isValidDefinitionName(name), definition);
}

void TestEngineDefinition::refusedMessage()
{
    const QString msg = Names::refusedMessage("englist");
    // The message opens with the refused name in double quotes.
    QVERIFY(msg.startsWith("\"englist\" cannot be used as a name."));
    // A refused name with a line break does not break the message over lines.
    const QString broken = Names::refusedMessage("a\r\nb");
    // A line break in the refused name must not reach the message.
    QVERIFY(!broken.contains('\r'));
    QVERIFY(!broken.contains('\n'));
}

QTEST_GUILESS_MAIN(TestEngineDefinition)
#include "tst_enginedefinition.moc"
