// Sorted list and combo boxes: case-insensitive order, stable for equal
// items, exact membership, and bulk filling of large lists.
#include "sortedlist.h"

#include <QComboBox>
#include <QListWidget>
#include <QRandomGenerator>
#include <QtTest>

// Every test calls static SortedList functions on plain lists, QListWidget or QComboBox; no state
// is kept between tests.
class TestSortedList : public QObject
{
    Q_OBJECT
private slots:
    void insertPosition_data();
    void insertPosition();
    void sorted_data();
    void sorted();
    void insertKeepsOrderInListWidget();
    void insertIntoEditableComboKeepsTypedText();
    void setItemsSortsLargeLists();
    void mergedPlacesLikeInserts();
    void setItemsComboKeepsTypedText();
    void containsIsExact_data();
    void containsIsExact();
};

void TestSortedList::insertPosition_data()
{
    // insertPosition gives the index for text in an already sorted list, comparing without case
    // and placing it after every equal item.
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");

    QTest::newRow("empty list") << QStringList() << "Yahoo" << 0;
    QTest::newRow("AOL NetFind after Alta Vista") << QStringList{"Alta Vista"} << "AOL NetFind" << 1;
    QTest::newRow("excite before Yahoo") << QStringList{"Alta Vista", "Yahoo"} << "excite" << 1;
    QTest::newRow("lower case sorts among capitals") << QStringList{"Excite", "HotBot", "Lycos"} << "infoseek" << 2;
    // Three case variants of one text at 0 to 2 compare equal, so the new one goes at 3, ahead of
    // the last entry.
    QTest::newRow("after every equal item")
        << QStringList{"Alta Vista", "alta vista", "ALTA VISTA", "Yahoo"} << "Alta vista" << 3;
    QTest::newRow("at the end") << QStringList{"Alta Vista", "Excite"} << "WebCrawler" << 2;
    QTest::newRow("at the start") << QStringList{"Excite", "Yahoo"} << "AltaVista" << 0;
}

void TestSortedList::insertPosition()
{
    QFETCH(QStringList, items);
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(SortedList::insertPosition(items, text), expected);
}

void TestSortedList::sorted_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("expected");

    // sorted must be stable: items equal apart from case keep their input order.
    QTest::newRow("case ignored") << QStringList{"Yahoo", "excite", "AOL NetFind", "Alta Vista"}
                                  << QStringList{"Alta Vista", "AOL NetFind", "excite", "Yahoo"};
    QTest::newRow("equal items keep their order")
        << QStringList{"b", "B", "a", "b2", "b"} << QStringList{"a", "b", "B", "b", "b2"};
    QTest::newRow("empty") << QStringList() << QStringList();
}

void TestSortedList::sorted()
{
    QFETCH(QStringList, items);
    QFETCH(QStringList, expected);
    QCOMPARE(SortedList::sorted(items), expected);
}

// Merging a batch into a sorted list gives exactly what inserting each item in
// turn gives: equal items (letter case aside) after those already listed, in
// the batch's order.
void TestSortedList::mergedPlacesLikeInserts()
{
    // A fixed seed makes any failing round repeat.
    QRandomGenerator rng(1234);
    const QStringList words = {"alta", "Alta", "ALTA", "lycos", "Lycos", "yahoo", "Excite", "excite", "b", "B"};
    for (int round = 0; round < 50; ++round) {
        QStringList listed, batch;
        // Up to 11 listed and 7 batch items, each a word plus a digit 0 to 2, so many entries are
        // equal apart from case.
        for (int i = 0, n = int(rng.bounded(12)); i < n; ++i)
            listed << words.at(int(rng.bounded(words.size()))) + QString::number(rng.bounded(3));
        for (int i = 0, n = int(rng.bounded(8)); i < n; ++i)
            batch << words.at(int(rng.bounded(words.size()))) + QString::number(rng.bounded(3));
        QListWidget inserted;
        SortedList::setItems(&inserted, listed);
        for (const QString &b : batch)
            SortedList::insert(&inserted, b);
        // merged takes the sorted list and the unsorted batch.
        const QStringList merged = SortedList::merged(SortedList::sorted(listed), batch);
        QCOMPARE(merged, SortedList::items(&inserted));
        QListWidget set;
        // setItems given an already sorted list must keep its order exactly.
        SortedList::setItems(&set, merged);
        QCOMPARE(SortedList::items(&set), merged);
    }
}

void TestSortedList::insertKeepsOrderInListWidget()
{
    QListWidget list;
    QCOMPARE(SortedList::insert(&list, "Yahoo"), 0);
    // Insert returns the index used: "excite" goes before the only entry.
    QCOMPARE(SortedList::insert(&list, "excite"), 0);
    QCOMPARE(SortedList::insert(&list, "Lycos"), 1);
    QCOMPARE(SortedList::insert(&list, "lycos"), 2);  // after the equal item
    QCOMPARE(SortedList::insert(&list, "LYCOS"), 3);
    QCOMPARE(SortedList::items(&list), (QStringList{"excite", "Lycos", "lycos", "LYCOS", "Yahoo"}));
}

void TestSortedList::insertIntoEditableComboKeepsTypedText()
{
    QComboBox combo;
    combo.setEditable(true);
    combo.setEditText("typed by the user");
    // Inserting into an editable combo must not replace the edit text.
    SortedList::insert(&combo, "http://www.b.example/");
    SortedList::insert(&combo, "http://www.a.example/");
    QCOMPARE(SortedList::items(&combo), (QStringList{"http://www.a.example/", "http://www.b.example/"}));
    QCOMPARE(combo.currentText(), QString("typed by the user"));
}

void TestSortedList::setItemsSortsLargeLists()
{
    QStringList items;
    auto *rng = QRandomGenerator::global();
    // 10000 random strings of 1 to 12 mixed-case letters.
    for (int i = 0; i < 10000; ++i) {
        QString s;
        const int len = 1 + int(rng->bounded(12));
        for (int c = 0; c < len; ++c) {
            const char base = rng->bounded(2) ? 'a' : 'A';
            s.append(QChar(base + int(rng->bounded(26))));
        }
        items.append(s);
    }

    QListWidget list;
    SortedList::setItems(&list, items);
    QComboBox combo;
    SortedList::setItems(&combo, items);

    for (const QStringList &got : {SortedList::items(&list), SortedList::items(&combo)}) {
        QCOMPARE(got.size(), items.size());
        for (int i = 1; i < got.size(); ++i) {
            // Each adjacent pair must be in case-insensitive order.
            if (QString::compare(got.at(i - 1), got.at(i), Qt::CaseInsensitive) > 0)
                QFAIL(qPrintable(QString("out of order at %1: %2 > %3").arg(i).arg(got.at(i - 1), got.at(i))));
        }
        // Sorting both copies the same way compares them as multisets.
        QStringList a = got, b = items;
        a.sort();
        b.sort();
        QCOMPARE(a, b);  // the same items, none lost or doubled
    }

    // Replacing the items again leaves only the new ones.
    SortedList::setItems(&list, {"Yahoo", "excite"});
    QCOMPARE(SortedList::items(&list), (QStringList{"excite", "Yahoo"}));
}

void TestSortedList::setItemsComboKeepsTypedText()
{
    QComboBox combo;
    combo.setEditable(true);
    combo.setEditText("www.mine.example");
    SortedList::setItems(&combo, {"zeta", "Alpha"});
    QCOMPARE(combo.currentText(), QString("www.mine.example"));
    QCOMPARE(SortedList::items(&combo), (QStringList{"Alpha", "zeta"}));
}

void TestSortedList::containsIsExact_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    // contains is exact: case, prefixes, trailing blanks and empty text all fail.
    QTest::newRow("same text") << "Yahoo" << true;
    QTest::newRow("other case") << "yahoo" << false;
    QTest::newRow("prefix") << "Yaho" << false;
    QTest::newRow("trailing blank") << "Yahoo " << false;
    QTest::newRow("empty") << "" << false;
}

void TestSortedList::containsIsExact()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QListWidget list;
    SortedList::setItems(&list, {"Excite", "Yahoo"});
    QComboBox combo;
    SortedList::setItems(&combo, {"Excite", "Yahoo"});
    QCOMPARE(SortedList::contains(&list, text), expected);
    QCOMPARE(SortedList::contains(&combo, text), expected);
}

QTEST_MAIN(TestSortedList)
#include "tst_sortedlist.moc"
