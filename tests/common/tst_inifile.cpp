// INI-style files: reading by the shared rules, writing in place, values kept
// whole, and files written atomically and only when something changed.
#include "apperror.h"
#include "inifile.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Returns the inode number of the file at path using POSIX stat, or 0 when stat fails. Comparing
// the number before and after save shows whether the path still names the same file or a file put
// in its place.
ino_t inodeOf(const QString &path)
{
    // Zero-initialised, so st holds defined values even when stat fails and st_ino is never read.
    struct stat st
    {};
    // encodeName turns the QString into the local 8-bit file-name encoding that the C stat call
    // expects.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// Operations of the layout table, one per entry:
// "w|section|key|value", "e|section", "d|section|key".
void apply(IniFile &ini, const QStringList &operations)
{
    // Each entry is split on '|', so part.at(0) picks the call and the rest are its arguments; for
    // example "w|A|K|z" gives {w, A, K, z} and calls writeString("A", "K", "z"). A name or value
    // can therefore never contain '|'.
    for (const QString &op : operations) {
        const QStringList part = op.split(QLatin1Char('|'));
        // QString::split keeps empty parts, so "w|A|K|" still gives four parts and writes an empty
        // value.
        if (part.at(0) == "w")
            ini.writeString(part.at(1), part.at(2), part.at(3));
        else if (part.at(0) == "e")
            ini.eraseSection(part.at(1));
        else if (part.at(0) == "d")
            ini.deleteKey(part.at(1), part.at(2));
        else
            QFAIL(qPrintable("unknown operation " + op));
    }
}

}  // namespace

// Each test function and each data row gets a fresh temporary directory from init, which cleanup
// removes, so no file written by one row is seen by the next.
class TestIniFile : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init before every test function and before every data row of a data-driven
    // test.
    void init();
    void cleanup();

    void read_data();
    void read();
    void writeLayout_data();
    void writeLayout();
    void memoryMatchesFile();
    void longValueRoundTrip();
    void sectionsAndKeys();
    void unchangedNotRewritten_data();
    void unchangedNotRewritten();
    void missingFileNotCreated();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
    void unreadablePath();

private:
    // Owned by the test object: created by init, deleted and set back to null by cleanup.
    QTemporaryDir *m_dir = nullptr;
    // The default name test.lmx is the one failedWriteKeepsOldFile expects to be the only file in
    // the directory.
    QString path(const QString &name = QStringLiteral("test.lmx")) const { return m_dir->filePath(name); }
};

void TestIniFile::init()
{
    m_dir = new QTemporaryDir;
    // A failed check in init makes Qt Test skip the test function for this row.
    QVERIFY(m_dir->isValid());
}

void TestIniFile::cleanup()
{
    // Deleting the QTemporaryDir removes the directory and every file the test left in it.
    delete m_dir;
    m_dir = nullptr;
}

void TestIniFile::read_data()
{
    // Each row writes content as raw bytes, reads section/key with the default "<def>", and says
    // through exists whether valueExists should find the key.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");  // read with the default "<def>"
    QTest::addColumn<bool>("exists");

    // Shared file with CR LF line ends: desc keeps a trailing blank, and EMPTY has nothing after
    // '='.
    const QByteArray site("[LastSaved]\r\nFORWARD=http://\r\nTITLE=My Site\r\ndesc=Line one \r\nEMPTY=\r\n");
    QTest::newRow("same case") << site << "LastSaved"
                               << "TITLE"
                               << "My Site" << true;
    // Section names are compared without regard to case, so LASTSAVED finds [LastSaved].
    QTest::newRow("section in other case") << site << "LASTSAVED"
                                           << "TITLE"
                                           << "My Site" << true;
    QTest::newRow("key in other case") << site << "lastsaved"
                                       << "DESC"
                                       << "Line one " << true;
    // "EMPTY=" counts as present with an empty value, unlike a missing key, which returns the
    // default.
    QTest::newRow("KEY= gives empty") << site << "LastSaved"
                                      << "EMPTY"
                                      << "" << true;
    QTest::newRow("missing key gives default") << site << "LastSaved"
                                               << "FAX"
                                               << "<def>" << false;
    QTest::newRow("missing section gives default") << site << "Other"
                                                   << "TITLE"
                                                   << "<def>" << false;
    // Only the first '=' separates key from value; later '=' and ',' characters stay in the value.
    QTest::newRow("value with = and ,") << QByteArray("[Engine]\r\nACTION=http://x.test/cgi?a=b,c=d&e=\r\n") << "engine"
                                        << "action"
                                        << "http://x.test/cgi?a=b,c=d&e=" << true;
    QTest::newRow("extra entry with commas") << QByteArray("[Engine]\r\nExtra1=cat,Arts,Music\r\n") << "Engine"
                                             << "extra1"
                                             << "cat,Arts,Music" << true;
    // Lines ending in LF alone are read as well as CR LF lines.
    QTest::newRow("LF-only file") << QByteArray("[A]\nK1=one\nK2=two\n[B]\nK1=three\n") << "B"
                                  << "k1"
                                  << "three" << true;
    // These bytes are not valid UTF-8; the row expects them to be read as Windows-1252, giving
    // "Café €".
    QTest::newRow("Windows-1252 file") << QByteArray("[Site]\r\nNAME=Caf\xe9 \x80\r\n") << "Site"
                                       << "NAME" << QStringLiteral("Café €") << true;
    QTest::newRow("UTF-8 file") << QByteArray("[Site]\r\nNAME=Caf\xc3\xa9\r\n") << "Site"
                                << "NAME" << QStringLiteral("Café") << true;
    // A leading UTF-8 byte order mark is dropped, so the first line is still seen as a section
    // header.
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xef\xbb\xbf[Site]\r\nNAME=x\r\n") << "Site"
                                    << "NAME"
                                    << "x" << true;
    // Names are matched as written apart from case: " KEY " with its blanks finds the key, and
    // bare "KEY" in the next row does not.
    QTest::newRow("names not trimmed, key with blanks") << QByteArray("[S]\r\n KEY =v\r\n") << "S"
                                                        << " KEY "
                                                        << "v" << true;
    QTest::newRow("names not trimmed, bare key misses") << QByteArray("[S]\r\n KEY =v\r\n") << "S"
                                                        << "KEY"
                                                        << "<def>" << false;
    QTest::newRow("section name not trimmed") << QByteArray("[ S ]\r\nK=v\r\n") << "S"
                                              << "K"
                                              << "<def>" << false;
    QTest::newRow("value not trimmed") << QByteArray("[S]\r\nK= v \r\n") << "S"
                                       << "K"
                                       << " v " << true;
    // A line opens a section only when '[' is its first character, so " [T]" is an ordinary line
    // and K stays in S.
    QTest::newRow("indented bracket line opens no section") << QByteArray("[S]\r\n [T]\r\nK=v\r\n") << "S"
                                                            << "K"
                                                            << "v" << true;
    // Sections differing only in case count as one: the first copy is used, and keys only a later
    // copy holds, such as L, are not found.
    QTest::newRow("first of duplicate sections wins") << QByteArray("[S]\r\nK=1\r\n[s]\r\nK=2\r\nL=3\r\n") << "S"
                                                      << "K"
                                                      << "1" << true;
    QTest::newRow("key of later duplicate section unseen") << QByteArray("[S]\r\nK=1\r\n[s]\r\nK=2\r\nL=3\r\n") << "S"
                                                           << "L"
                                                           << "<def>" << false;
    QTest::newRow("first of duplicate keys wins") << QByteArray("[S]\r\nK=1\r\nk=2\r\n") << "S"
                                                  << "K"
                                                  << "1" << true;
    // A key above the first header belongs to no section, so it is not found under S.
    QTest::newRow("key before any section belongs to none") << QByteArray("K=0\r\n[S]\r\nX=1\r\n") << "S"
                                                            << "K"
                                                            << "<def>" << false;
    QTest::newRow("last line without break") << QByteArray("[S]\r\nK=last") << "S"
                                             << "K"
                                             << "last" << true;
    // "[]" opens a section whose name is the empty string.
    QTest::newRow("empty section name") << QByteArray("[]\r\nK=v\r\n") << ""
                                        << "K"
                                        << "v" << true;
    // The name is the text between the opening '[' and the closing ']' at the end of the line, so
    // an inner ']' stays part of it.
    QTest::newRow("section name with bracket") << QByteArray("[a]b]\r\nK=v\r\n") << "a]b"
                                               << "K"
                                               << "v" << true;
    // A lone CR in a name read from a file compares as the blank it is written as.
    QTest::newRow("key with lone CR, as read") << QByteArray("[S]\r\nK\r=v\r\n") << "S"
                                               << "K\r"
                                               << "v" << true;
    QTest::newRow("key with lone CR, as written") << QByteArray("[S]\r\nK\r=v\r\n") << "S"
                                                  << "K "
                                                  << "v" << true;
    QTest::newRow("section with lone CR, as read") << QByteArray("[S\rT]\r\nK=v\r\n") << "S\rT"
                                                   << "K"
                                                   << "v" << true;
    QTest::newRow("section with lone CR, as written") << QByteArray("[S\rT]\r\nK=v\r\n") << "S T"
                                                      << "K"
                                                      << "v" << true;
}

void TestIniFile::read()
{
    // read: loads the row's bytes and checks the lookup, then that every listed name can be read
    // back, then that reading alone never marks the file as modified.
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QFETCH(bool, exists);

    // putFile writes exact bytes, so the row controls line ends and encoding.
    QVERIFY(putFile(path(), content));
    IniFile ini(path());
    QVERIFY(ini.fileExisted());
    QCOMPARE(ini.readString(section, key, "<def>"), expected);
    QCOMPARE(ini.valueExists(section, key), exists);
    // Every section and key the file lists can be read by that name.
    for (const QString &s : ini.sections()) {
        QVERIFY2(ini.sectionExists(s), qPrintable(s));
        for (const QString &k : ini.keys(s))
            QVERIFY2(ini.valueExists(s, k), qPrintable(s + "/" + k));
    }
    // isModified staying false is what keeps save from rewriting a file that was only read;
    // unchangedNotRewritten checks that side.
    QVERIFY(!ini.isModified());
}

void TestIniFile::writeLayout_data()
{
    // Each row gives the starting bytes, operations in apply's format, and the exact bytes the
    // file must hold after save.
    QTest::addColumn<QByteArray>("before");  // "<none>": no file
    QTest::addColumn<QStringList>("operations");
    QTest::addColumn<QByteArray>("after");

    // Two sections split by an empty line show where appended keys land relative to that line.
    const QByteArray two("[A]\r\nK1=a\r\nK2=b\r\n\r\n[B]\r\nK=c\r\n");

    // A file made from nothing is still written with CR LF line ends.
    QTest::newRow("new file") << QByteArray("<none>") << QStringList{"w|S|K|v"} << QByteArray("[S]\r\nK=v\r\n");
    QTest::newRow("existing key replaced in place")
        << two << QStringList{"w|A|K1|z"} << QByteArray("[A]\r\nK1=z\r\nK2=b\r\n\r\n[B]\r\nK=c\r\n");
    // Writing through "a"/"k2" changes the value in place and keeps the file's own spelling K2.
    QTest::newRow("key in other case keeps its spelling")
        << two << QStringList{"w|a|k2|z"} << QByteArray("[A]\r\nK1=a\r\nK2=z\r\n\r\n[B]\r\nK=c\r\n");
    // A new key goes after the last non-empty line of its section, here K2=b, ahead of the empty
    // line before [B].
    QTest::newRow("new key at end of its section")
        << two << QStringList{"w|A|New|n"} << QByteArray("[A]\r\nK1=a\r\nK2=b\r\nNew=n\r\n\r\n[B]\r\nK=c\r\n");
    QTest::newRow("new key in last section")
        << two << QStringList{"w|b|New|n"} << QByteArray("[A]\r\nK1=a\r\nK2=b\r\n\r\n[B]\r\nK=c\r\nNew=n\r\n");
    // An unknown section is appended at the end of the file, with its keys in the order written.
    QTest::newRow("new section at end of file")
        << two << QStringList{"w|C|X|1", "w|C|Y|2"}
        << QByteArray("[A]\r\nK1=a\r\nK2=b\r\n\r\n[B]\r\nK=c\r\n[C]\r\nX=1\r\nY=2\r\n");
    // "b" matches the earlier "B", so the third write replaces B's value in place: B=3 then A=2,
    // not a third line.
    QTest::newRow("new keys keep their order")
        << QByteArray("[S]\r\n") << QStringList{"w|S|B|1", "w|S|A|2", "w|S|b|3"} << QByteArray("[S]\r\nB=3\r\nA=2\r\n");
    // Comments, junk lines and the indented "  [x]" are kept; since "  [x]" opens no section it
    // still belongs to A, so L lands after it.
    QTest::newRow("unknown lines kept")
        << QByteArray("; made by hand\r\n\r\n[A]\r\n# note\r\njunk line\r\nK=a\r\n  [x]\r\n")
        << QStringList{"w|A|K|b", "w|A|L|c"}
        << QByteArray("; made by hand\r\n\r\n[A]\r\n# note\r\njunk line\r\nK=b\r\n  [x]\r\nL=c\r\n");
    // Saving rewrites every line with CR LF, including lines no operation touched.
    QTest::newRow("LF-only file written with CR LF")
        << QByteArray("[A]\nK=a\nL=b\n") << QStringList{"w|A|K|z"} << QByteArray("[A]\r\nK=z\r\nL=b\r\n");
    // The untouched Windows-1252 line is written back as UTF-8 along with the new value.
    QTest::newRow("Windows-1252 file written as UTF-8")
        << QByteArray("[A]\r\nN=Caf\xe9\r\nK=a\r\n") << QStringList{"w|A|K|\xe2\x82\xac"}
        << QByteArray("[A]\r\nN=Caf\xc3\xa9\r\nK=\xe2\x82\xac\r\n");
    // Each CR and each LF becomes one blank, so "\r\n" becomes two blanks: "one  two three four".
    QTest::newRow("CR and LF in value written as blanks")
        << QByteArray("[A]\r\nK=a\r\n") << QStringList{"w|A|K|one\r\ntwo\nthree\rfour"}
        << QByteArray("[A]\r\nK=one  two three four\r\n");
    QTest::newRow("CR and LF in names written as blanks")
        << QByteArray("<none>") << QStringList{"w|Sec\r\ntion|K\ney|v"} << QByteArray("[Sec  tion]\r\nK ey=v\r\n");
    QTest::newRow("value holding = and ,") << QByteArray("<none>") << QStringList{"w|E|ACTION|http://x.test/a?b=c,d"}
                                           << QByteArray("[E]\r\nACTION=http://x.test/a?b=c,d\r\n");
    QTest::newRow("empty value") << QByteArray("[A]\r\nK=a\r\n") << QStringList{"w|A|K|"}
                                 << QByteArray("[A]\r\nK=\r\n");
    // Writing through "s" lands in the first copy [S]; the later [s] keeps K=2.
    QTest::newRow("write goes to first of duplicate sections")
        << QByteArray("[S]\r\nK=1\r\n[s]\r\nK=2\r\n") << QStringList{"w|s|K|9", "w|S|N|n"}
        << QByteArray("[S]\r\nK=9\r\nN=n\r\n[s]\r\nK=2\r\n");
    // Erasing removes every copy of the section in any case, from its header up to the next
    // header; "top" above all sections stays.
    QTest::newRow("erase section, every copy") << QByteArray("top\r\n[A]\r\nK=1\r\n[B]\r\nK=2\r\n[a]\r\nK=3\r\n")
                                               << QStringList{"e|a"} << QByteArray("top\r\n[B]\r\nK=2\r\n");
    // After erasing, A counts as a new section, so writing to it appends a fresh [A] at the end.
    QTest::newRow("erase then write again starts at end")
        << two << QStringList{"e|A", "w|A|K|new"} << QByteArray("[B]\r\nK=c\r\n[A]\r\nK=new\r\n");
    QTest::newRow("delete key") << two << QStringList{"d|a|k1"} << QByteArray("[A]\r\nK2=b\r\n\r\n[B]\r\nK=c\r\n");
    // A deleted key written again is treated as new and goes to the end of its section, not to its
    // old place.
    QTest::newRow("delete key then write appends")
        << two << QStringList{"d|A|K1", "w|A|K1|x"} << QByteArray("[A]\r\nK2=b\r\nK1=x\r\n\r\n[B]\r\nK=c\r\n");
    // A name read with a lone CR is matched by both "S\rT" and "S T", and the file keeps the
    // spelling it had.
    QTest::newRow("write into a section whose name holds a lone CR")
        << QByteArray("[S\rT]\r\nK\r=a\r\n") << QStringList{"w|S\rT|K\r|b", "w|S T|L|c"}
        << QByteArray("[S\rT]\r\nK\r=b\r\nL=c\r\n");
    // After the leading byte order mark, a first line that itself starts with U+FEFF survives the
    // rewrite; the expected bytes hold both sequences.
    QTest::newRow("first line beginning with U+FEFF kept")
        << QByteArray("\xef\xbb\xbf\xef\xbb\xbfnote\r\n[A]\r\nK=a\r\n") << QStringList{"w|A|K|b"}
        << QByteArray("\xef\xbb\xbf\xef\xbb\xbfnote\r\n[A]\r\nK=b\r\n");
    // The saved file always ends with a line break, even when the loaded one did not.
    QTest::newRow("last line without break gets one")
        << QByteArray("[A]\r\nK=a") << QStringList{"w|A|K|b"} << QByteArray("[A]\r\nK=b\r\n");
}

void TestIniFile::writeLayout()
{
    QFETCH(QByteArray, before);
    QFETCH(QStringList, operations);
    QFETCH(QByteArray, after);

    if (before != "<none>")
        QVERIFY(putFile(path(), before));
    IniFile ini(path());
    QCOMPARE(ini.fileExisted(), before != "<none>");
    apply(ini, operations);
    // Every row changes something, so isModified must be true before save and false after it.
    QVERIFY(ini.isModified());
    ini.save();
    QVERIFY(!ini.isModified());
    QCOMPARE(readBytes(path()), after);
}

void TestIniFile::memoryMatchesFile()
{
    // What a caller reads back before saving is what the next reader gets.
    IniFile ini(path());
    // CR LF in the value is turned into blanks on write, so the value held in memory already
    // matches what will be written.
    ini.writeString("Site", "DESC", "first\r\nsecond");
    ini.writeString("Si\nte", "K", "v");
    const QString inMemory = ini.readString("site", "desc");
    QCOMPARE(inMemory, QStringLiteral("first  second"));
    // Before saving, the name with LF is still found under its given spelling; after reloading,
    // the next lines look it up as "Si te".
    QCOMPARE(ini.readString("Si\nte", "K"), QStringLiteral("v"));
    ini.save();

    IniFile again(path());
    QCOMPARE(again.readString("SITE", "Desc"), inMemory);
    QCOMPARE(again.readString("Si te", "K"), QStringLiteral("v"));
}

void TestIniFile::longValueRoundTrip()
{
    QString value;
    // Builds 5000 characters cycling a to z, long enough to show any truncation of long values.
    for (int i = 0; i < 5000; ++i)
        value += QChar(u'a' + i % 26);
    // One non-ASCII character at index 1000 makes the value hold a multi-byte UTF-8 sequence
    // inside it.
    value.replace(1000, 1, QStringLiteral("é"));
    {
        // This IniFile goes out of scope before the file is opened again below.
        IniFile ini(path());
        ini.writeString("Engine", "ACTION", value);
        ini.save();
    }
    IniFile ini(path());
    // The length is compared on its own first, so truncation shows up as a plain size mismatch.
    QCOMPARE(ini.readString("Engine", "ACTION").size(), 5000);
    QCOMPARE(ini.readString("Engine", "ACTION"), value);
}

void TestIniFile::sectionsAndKeys()
{
    // The file holds a key above any section, a line with no '=', a duplicate key b in One, an
    // empty [Two] and a later copy [ONE].
    QVERIFY(putFile(path(), "pre=1\r\n[One]\r\nB=1\r\nnot a key\r\nA=2\r\nb=3\r\n[Two]\r\n[ONE]\r\nC=4\r\n"));
    IniFile ini(path());
    // Each section is listed once, in file order, under its first spelling; [ONE] folds into One.
    QCOMPARE(ini.sections(), (QStringList{"One", "Two"}));
    // Keys come from the first copy of the section only: "not a key" and the duplicate b are left
    // out, and C from [ONE] is not listed.
    QCOMPARE(ini.keys("one"), (QStringList{"B", "A"}));
    // An empty section and a missing one both give an empty list.
    QCOMPARE(ini.keys("Two"), QStringList());
    QCOMPARE(ini.keys("Three"), QStringList());
    QVERIFY(ini.sectionExists("TWO"));
    QVERIFY(!ini.sectionExists("Three"));
    ini.writeString("Three", "K", "v");
    // A section created by writing is listed after the existing ones.
    QCOMPARE(ini.sections(), (QStringList{"One", "Two", "Three"}));
    ini.eraseSection("one");
    // Erasing "one" removes both One and ONE, so C from the later copy is gone as well.
    QCOMPARE(ini.sections(), (QStringList{"Two", "Three"}));
    QVERIFY(!ini.valueExists("One", "C"));
}

void TestIniFile::unchangedNotRewritten_data()
{
    // Each row holds operations that must leave the file unmodified.
    QTest::addColumn<QStringList>("operations");

    QTest::newRow("only reads") << QStringList();
    QTest::newRow("same value") << QStringList{"w|A|K|a"};
    // Writing the same value through names in another case is not a change.
    QTest::newRow("same value, name in other case") << QStringList{"w|a|k|a"};
    QTest::newRow("erase missing section") << QStringList{"e|Nope"};
    QTest::newRow("delete missing key") << QStringList{"d|A|Nope"};
    // Deleting from a missing section changes nothing and raises no error.
    QTest::newRow("delete key of missing section") << QStringList{"d|Nope|K"};
}

void TestIniFile::unchangedNotRewritten()
{
    QFETCH(QStringList, operations);
    // LF line ends: a rewrite would show as CR LF.
    QVERIFY(putFile(path(), "[A]\nK=a\n"));
    IniFile ini(path());
    // A read is done in every row, so reading alone must not count as a change.
    ini.readString("A", "K");
    apply(ini, operations);
    QVERIFY(!ini.isModified());

    // Someone else replaces the file meanwhile; an unchanged file is not written,
    // so the other writer's text survives and the file is the same one.
    QVERIFY(putFile(path(), "[A]\nK=theirs\n"));
    // The inode is taken after the other writer's replacement; save must leave that very file in
    // place.
    const ino_t inode = inodeOf(path());
    ini.save();
    QCOMPARE(readBytes(path()), QByteArray("[A]\nK=theirs\n"));
    QCOMPARE(inodeOf(path()), inode);
}

void TestIniFile::missingFileNotCreated()
{
    // Reads, erasing and deleting on a missing file change nothing, so save has nothing to write
    // and must not create the file.
    IniFile ini(path());
    QVERIFY(!ini.fileExisted());
    QCOMPARE(ini.readString("A", "K", "d"), QStringLiteral("d"));
    ini.eraseSection("A");
    ini.deleteKey("A", "K");
    ini.save();
    QVERIFY(!QFile::exists(path()));
}

void TestIniFile::failedWriteKeepsOldFile_data()
{
    // Two ways of making save fail after a change has been made.
    QTest::addColumn<QString>("how");
    QTest::newRow("disk full") << "limit";
    QTest::newRow("file replaced by a folder") << "folder";
}

void TestIniFile::failedWriteKeepsOldFile()
{
    QFETCH(QString, how);
    // The old content is later compared byte for byte to show that the failed save left it as it
    // was.
    const QByteArray old("[Engine]\r\nACTION=http://old.test/\r\n");
    QVERIFY(putFile(path(), old));
    IniFile ini(path());
    // A 10000-character value makes the rewritten file larger than the 4096-byte limit below.
    ini.writeString("Engine", "ACTION", QString(10000, QLatin1Char('x')));

    // Returns the AppError message when save throws, or an empty string when save succeeds.
    auto attempt = [&]() -> QString {
        try {
            ini.save();
        } catch (const AppError &error) {
            return error.message();
        }
        return QString();
    };

    if (how == "limit") {
        QString message;
        {
            // The limit lives only for this block, so the retry further down runs without it.
            FileSizeLimit limit(4096);
            QVERIFY(limit.active());
            message = attempt();
        }
        QCOMPARE(message, "Cannot create file " + path());
        QCOMPARE(readBytes(path()), old);
        // Listing hidden files too shows that no leftover file stays next to test.lmx after the
        // failure.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"test.lmx"});
        // Still modified: a later save, once there is room, writes the change.
        QVERIFY(ini.isModified());
        // With the limit gone, the change still pending is written and a fresh reader sees the
        // full 10000 characters.
        ini.save();
        IniFile again(path());
        QCOMPARE(again.readString("Engine", "ACTION").size(), 10000);
    } else {
        // The path has become a folder holding a file: nothing may replace it.
        QVERIFY(QFile::remove(path()));
        QVERIFY(QDir(m_dir->path()).mkdir("test.lmx"));
        QVERIFY(putFile(path() + "/inside", old));
        // A folder in the file's place gives the same message as the size limit, and the file
        // inside it is left untouched.
        QCOMPARE(attempt(), "Cannot create file " + path());
        QCOMPARE(readBytes(path() + "/inside"), old);
        // The failed save keeps the change pending.
        QVERIFY(ini.isModified());
    }
}

void TestIniFile::unreadablePath()
{
    // A folder where the file should be cannot be read; starting from an empty
    // file instead would later overwrite whatever is there.
    QVERIFY(QDir(m_dir->path()).mkdir("folder.lmx"));
    try {
        // The constructor must throw; QFAIL is reached only if it returns normally.
        IniFile ini(path("folder.lmx"));
        QFAIL("no error raised");
    } catch (const AppError &error) {
        // "Cannot open" marks a failure while loading, as opposed to the "Cannot create" that save
        // reports.
        QCOMPARE(error.message(), "Cannot open file " + path("folder.lmx"));
    }
}

// Generates main for this test object without a GUI application, since nothing here needs a window
// system.
QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
