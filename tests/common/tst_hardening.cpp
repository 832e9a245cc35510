// Edge cases of the shared helpers that outside input can reach: names that
// become file names, whole numbers read from settings and files, list entries
// holding line breaks, and the LED counter's range.
#include "apperror.h"
#include "enginedefinition.h"
#include "endpoints.h"
#include "ledcounter.h"
#include "names.h"
#include "plainlist.h"
#include "siterecord.h"
#include "submissionrequest.h"
#include "testfiles.h"

#include <QTemporaryDir>
#include <QtTest>

#include <climits>

class TestHardening : public QObject
{
    Q_OBJECT

private slots:
    // Each _data slot feeds the slot after it; every row is one input that reaches a helper from
    // outside.
    void refusedMessageShowsNoLineBreak_data();
    void refusedMessageShowsNoLineBreak();
    void dataFileNamesHaveNoDefinition_data();
    void dataFileNamesHaveNoDefinition();

    void plainListLineBreaks_data();
    void plainListLineBreaks();

    void ledCounterRange_data();
    void ledCounterRange();
};

// ---- names ----------------------------------------------------------------

void TestHardening::refusedMessageShowsNoLineBreak_data()
{
    // "shown" is the name as the message must show it, quotes included.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    // CR and LF each become one blank, so a CR LF pair gives two blanks and the message stays on
    // one line.
    QTest::newRow("CR LF") << "a\r\nb"
                           << "\"a  b\"";
    // The next-line character and the line and paragraph separators of the next rows each count as
    // a line break and become one blank.
    QTest::newRow("next line") << QStringLiteral("a") + QChar(0x85) + QStringLiteral("b") << "\"a b\"";
    QTest::newRow("line separator") << QStringLiteral("a") + QChar(0x2028) + QStringLiteral("b") << "\"a b\"";
    QTest::newRow("paragraph separator") << QStringLiteral("a") + QChar(0x2029) << "\"a \"";
    // A lone surrogate is shown as the replacement character; a pair stays.
    QTest::newRow("lone surrogate") << QChar(0xD800) + QStringLiteral("list") << QStringLiteral("\"\uFFFDlist\"");
    QTest::newRow("lone surrogate and pair")
        << QStringLiteral("\U0001F600") + QChar(0xDC00) << QStringLiteral("\"\U0001F600\uFFFD\"");
}

// Only the start of the message is fixed: the quoted, cleaned name, then " cannot be used as a
// name.". QVERIFY2 prints the whole message when the check fails.
void TestHardening::refusedMessageShowsNoLineBreak()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    const QString message = Names::refusedMessage(name);
    QVERIFY2(message.startsWith(shown + QStringLiteral(" cannot be used as a name.")), qPrintable(message));
}

// The run asks for a definition by the engine's name: a name of one of the
// data folder's own files has none, even though a file of that name exists.
void TestHardening::dataFileNamesHaveNoDefinition_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("hasDefinition");
    // Each reserved name must give no definition even though a matching .lmx file is written for
    // it below. "Mine" is an ordinary name and the control case.
    QTest::newRow("sites") << "sites" << false;
    QTest::newRow("Categories") << "Categories" << false;
    QTest::newRow("CUSTENG") << "CUSTENG" << false;
    QTest::newRow("lmversion") << "lmversion" << false;
    QTest::newRow("endpoints") << "endpoints" << false;
    QTest::newRow("an engine") << "Mine" << true;
}

// The same folder and file serve for both lookups: pathFor must give an empty path and build must
// report MissingDefinition for a reserved name, while "Mine" is built.
void TestHardening::dataFileNamesHaveNoDefinition()
{
    QFETCH(QString, engine);
    QFETCH(bool, hasDefinition);

    QTemporaryDir tmp;
    const QString data = tmp.path();
    // A file that would read as a definition, under the name asked for.
    writeBytes(data + QLatin1Char('/') + engine + QStringLiteral(".lmx"),
               crlf({"[SITE]", "METHOD=POST", "ACTION=http://127.0.0.1:9/add", "[Fields]", "URL=url"}));

    // An empty path is how pathFor says no definition.
    QCOMPARE(EngineFile::pathFor(data, engine).isEmpty(), !hasDefinition);
    // The site record carries just enough for build to fill in the single URL field of the
    // definition.
    SiteRecord site;
    site.forward = QStringLiteral("http://");
    site.page = QStringLiteral("www.example.org/");
    SubmissionRequest out;
    // Endpoints() is passed empty, so only the definition file decides the outcome.
    QCOMPARE(RequestBuilder::build(data, engine, site, Endpoints(), out),
             hasDefinition ? RequestBuilder::Outcome::Built : RequestBuilder::Outcome::MissingDefinition);
    // A refused build leaves the request body empty, and a built one has a body.
    QCOMPARE(out.body.isEmpty(), !hasDefinition);
}

// ---- plain lists ------------------------------------------------------------

void TestHardening::plainListLineBreaks_data()
{
    // "written" is the exact file content, with CR LF after every entry; "readBack" is what read()
    // gives for it.
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QStringList>("readBack");

    // A line break inside an entry becomes blanks, one per CR or LF, so the entry keeps its place
    // and the list keeps its length.
    QTest::newRow("CR LF inside") << QStringList{"a\r\nb", "c"} << QByteArray("a  b\r\nc\r\n")
                                  << QStringList{"a  b", "c"};
    QTest::newRow("LF inside") << QStringList{"one\ntwo"} << QByteArray("one two\r\n") << QStringList{"one two"};
    QTest::newRow("CR inside") << QStringList{"one\rtwo"} << QByteArray("one two\r\n") << QStringList{"one two"};
    // Blanks that replace breaks at the ends of an entry are kept on reading, not trimmed.
    QTest::newRow("line breaks at the ends")
        << QStringList{"\nx\r", "y"} << QByteArray(" x \r\ny\r\n") << QStringList{" x ", "y"};
    // An entry made only of a line break becomes two blanks, never an empty line, which would read
    // as an empty entry.
    QTest::newRow("line break alone") << QStringList{"a", "\r\n", "b"} << QByteArray("a\r\n  \r\nb\r\n")
                                      << QStringList{"a", "  ", "b"};
    // A truly empty entry is written as an empty line and read back as an empty entry.
    QTest::newRow("plain entries") << QStringList{"Excite", "", "Yahoo"} << QByteArray("Excite\r\n\r\nYahoo\r\n")
                                   << QStringList{"Excite", "", "Yahoo"};
}

void TestHardening::plainListLineBreaks()
{
    QFETCH(QStringList, entries);
    QFETCH(QByteArray, written);
    QFETCH(QStringList, readBack);

    QTemporaryDir tmp;
    const QString path = tmp.path() + QStringLiteral("/list.lmx");
    PlainList::write(path, entries);
    QCOMPARE(readBytes(path), written);
    QCOMPARE(PlainList::read(path), readBack);
    // The size check proves that no entry was split into two or dropped.
    QCOMPARE(PlainList::read(path).size(), entries.size());
}

// ---- LED counter --------------------------------------------------------------

void TestHardening::ledCounterRange_data()
{
    // keptMinimum and keptMaximum are the range after setRange; value is what setValue keeps;
    // shown is the display text.
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("keptMinimum");
    QTest::addColumn<int>("keptMaximum");
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("shown");

    // The kept range never leaves 0 to 999, so a maximum of 5000 is cut to 999 and a set value of
    // 1234 is limited to it.
    QTest::newRow("maximum of four digits") << 0 << 5000 << 0 << 999 << 1234 << 999 << "999";
    QTest::newRow("largest maximum") << 0 << INT_MAX << 0 << 999 << INT_MAX << 999 << "999";
    QTest::newRow("three digits stay") << 0 << 999 << 0 << 999 << 999 << 999 << "999";
    // A negative minimum is raised to 0. A value below the range is raised to the kept minimum,
    // and a value of 0 is shown as empty text.
    QTest::newRow("negative minimum") << -50 << 10 << 0 << 10 << -5 << 0 << "";
    QTest::newRow("smallest minimum") << INT_MIN << 10 << 0 << 10 << INT_MIN << 0 << "";
    QTest::newRow("both negative") << -10 << -5 << 0 << 0 << -7 << 0 << "";
    // Both ends above 999 are cut to 999, so the range holds one value and the set value 5 is
    // raised to it.
    QTest::newRow("both above three digits") << 1500 << 2000 << 999 << 999 << 5 << 999 << "999";
    // A maximum below the minimum is raised to the minimum, so 10 to 5 becomes 10 to 10 and every
    // value reads 10.
    QTest::newRow("maximum below minimum") << 10 << 5 << 10 << 10 << 7 << 10 << "10";
    QTest::newRow("ordinary range") << 5 << 100 << 5 << 100 << 50 << 50 << "50";
}

void TestHardening::ledCounterRange()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, keptMinimum);
    QFETCH(int, keptMaximum);
    QFETCH(int, set);
    QFETCH(int, value);
    QFETCH(QString, shown);

    LedCounter led;
    led.setRange(minimum, maximum);
    QCOMPARE(led.minimum(), keptMinimum);
    QCOMPARE(led.maximum(), keptMaximum);
    led.setValue(set);
    QCOMPARE(led.value(), value);
    QCOMPARE(led.shownText(), shown);
    // Whatever value is kept after clamping must never count as an overflow.
    QVERIFY(!led.checkOverflow(led.value()));
}

QTEST_MAIN(TestHardening)
#include "tst_hardening.moc"
