// The category table and its lookup.
#include "categories.h"
#include "plainlist.h"

#include <QSet>
#include <QtTest>

class TestCategories : public QObject
{
    Q_OBJECT

private slots:
    void lookup_data();
    void lookup();
    void tableShape();
    void textRoundTrip();
    void keys_data();
    void keys();
    void shippedListMapsToOwnIndices();
};

// Each row pairs a text with the index lookup should give. Every text not in the table exactly as
// written, even one differing only in case, blanks or spacing around the arrow, is expected to
// give 0, which is also the first entry's index.
void TestCategories::lookup_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");

    QTest::newRow("first entry") << "Arts & Entertainment => General" << 0;
    QTest::newRow("ampersand plain") << "Arts & Entertainment => Books" << 1;
    QTest::newRow("law") << "Business => Law" << 26;
    // Entry 117 is stored with a single "=", so only that form finds it and the usual arrow form
    // falls through to 0.
    QTest::newRow("single equals 117") << "Transportation = General" << 117;
    QTest::newRow("117 joined with arrow") << "Transportation => General" << 0;
    // Lookup compares against the stored spelling, so this row finds 123 and the next, spelled
    // differently, gives 0.
    QTest::newRow("helecopter as spelled") << "Transportation => Helecopter" << 123;
    QTest::newRow("helicopter spelled right") << "Transportation => Helicopter" << 0;
    QTest::newRow("miscellaneous") << "Miscellaneous" << 99;
    QTest::newRow("personal") << "Personal" << 100;
    QTest::newRow("lower case") << "miscellaneous" << 0;
    QTest::newRow("trailing blank") << "Miscellaneous " << 0;
    QTest::newRow("leading blank") << " Miscellaneous" << 0;
    // Neither form of the combo box's placeholder text, with or without its trailing blank, is an
    // entry.
    QTest::newRow("initial combo text") << "SELECT A CATEGORY " << 0;
    QTest::newRow("cleared combo text") << "SELECT A CATEGORY" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("group only") << "Travel" << 0;
    QTest::newRow("publications") << "Travel => Publications" << 137;
    QTest::newRow("agents") << "Travel => Agents" << 138;
    QTest::newRow("sports general") << "Sports => General" << 139;
    QTest::newRow("sports collecting") << "Sports => Collecting" << 142;
    QTest::newRow("upper case entry") << "SPORTS => COLLECTING" << 0;
    QTest::newRow("arrow without blanks") << "Sports=>Collecting" << 0;
}

void TestCategories::lookup()
{
    QFETCH(QString, text);
    QFETCH(int, index);
    QCOMPARE(Categories::lookup(text), index);
}

// The table has 143 texts, Count agrees with it, and building a set drops duplicates, so a set of
// 143 proves that no two texts are equal. textRoundTrip relies on each text leading back to a
// single index.
void TestCategories::tableShape()
{
    const QStringList &texts = Categories::texts();
    QCOMPARE(texts.size(), 143);
    QCOMPARE(Categories::Count, 143);
    QCOMPARE(QSet<QString>(texts.begin(), texts.end()).size(), 143);

    // Group boundaries: first and last entry of each group.
    const QList<QPair<int, QString>> starts = {
        {0, "Arts & Entertainment"},
        {11, "Automotive"},
        {18, "Business"},
        {29, "Communications"},
        {36, "Computer"},
        {46, "Consumer"},
        {63, "Education"},
        {71, "Government"},
        {72, "Manufacturing"},
        {88, "Medical"},
        {98, "Military"},
        {101, "Real Estate"},
        {111, "Technology"},
        {118, "Transportation"},
        {131, "Travel"},
        {139, "Sports"},
    };
    // Only the first index of each group is checked against its prefix here. The comparisons at
    // 10, 117 and 130 below pin some of the last entries.
    for (int i = 0; i < starts.size(); ++i) {
        const int first = starts.at(i).first;
        const QString prefix = starts.at(i).second + " => ";
        QVERIFY2(texts.at(first).startsWith(prefix), qPrintable(texts.at(first)));
    }
    QCOMPARE(texts.at(10), QString("Arts & Entertainment => Television"));
    QCOMPARE(texts.at(117), QString("Transportation = General"));
    QCOMPARE(texts.at(130), QString("Transportation => Trucks"));

    // Every text but the two single words and entry 117 is "group => subgroup".
    for (int i = 0; i < texts.size(); ++i) {
        // Index 99 is "Miscellaneous", 100 is "Personal" and 117 uses "=", so none of them holds
        // an arrow.
        if (i == 99 || i == 100 || i == 117)
            continue;
        // Requiring exactly one " => " rejects a text with no arrow as well as a text with two
        // arrows.
        QVERIFY2(texts.at(i).count(" => ") == 1, qPrintable(texts.at(i)));
    }
}

// Every index must come back from its own text. Out-of-range indices, such as -1 and Count, give
// an empty text, and lookup maps an empty text to 0.
void TestCategories::textRoundTrip()
{
    for (int i = 0; i < Categories::Count; ++i)
        QCOMPARE(Categories::lookup(Categories::text(i)), i);
    QVERIFY(Categories::text(-1).isEmpty());
    QVERIFY(Categories::text(143).isEmpty());
}

// A key is the decimal index with no padding, so 7 gives "7", not "07".
void TestCategories::keys_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("key");
    QTest::newRow("0") << 0 << "0";
    QTest::newRow("7") << 7 << "7";
    QTest::newRow("17") << 17 << "17";
    QTest::newRow("142") << 142 << "142";
}

void TestCategories::keys()
{
    QFETCH(int, index);
    QFETCH(QString, key);
    QCOMPARE(Categories::key(index), key);
}

// Line i of the shipped data file must equal text(i), so the file and the table have to be
// reordered or extended together.
void TestCategories::shippedListMapsToOwnIndices()
{
    // LUMARO_DATA_DIR has to expand to a string literal, because it is pasted next to
    // "/categories.lmx" inside QStringLiteral.
    const QString path = QStringLiteral(LUMARO_DATA_DIR "/categories.lmx");
    const QStringList lines = PlainList::read(path);
    QCOMPARE(lines.size(), 143);
    for (int i = 0; i < lines.size(); ++i) {
        QCOMPARE(lines.at(i), Categories::text(i));
        QCOMPARE(Categories::lookup(lines.at(i)), i);
    }
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestCategories)
#include "tst_categories.moc"
