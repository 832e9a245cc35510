// The simple-style name box: clicking copies, double clicking copies and
// signals, the selection is the list's, and the edit line is the focus target.
#include "simplecombo.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QtTest>

// Each test gets a fresh combo from init with three items, deleted again in cleanup.
class TestSimpleCombo : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void childrenAndFocus();
    void clickCopiesItem();
    void doubleClickCopiesAndSignals();
    void typingSelectsNothing();
    void arrowKeysWalkTheList();
    void removeItem_data();
    void removeItem();
    void setItemsKeepsGivenOrder();
    void currentRow();

private:
    void clickRow(int row, bool dbl = false);
    SimpleCombo *m_combo = nullptr;
};

void TestSimpleCombo::init()
{
    // Shown as a top-level and waited on until exposed, so item rectangles are real and mouse
    // clicks land on items.
    m_combo = new SimpleCombo;
    m_combo->setItems({"mysite", "Another Site", "third"});
    m_combo->resize(200, 200);
    m_combo->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_combo));
}

void TestSimpleCombo::cleanup()
{
    delete m_combo;
    m_combo = nullptr;
}

void TestSimpleCombo::clickRow(int row, bool dbl)
{
    QListWidget *list = m_combo->listWidget();
    // Item views take mouse events on their viewport, so the click goes to the centre of the row
    // there.
    const QPoint pos = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, pos);
    if (dbl) {
        // What the system sends for the second press of a double click.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, pos);
        // mouseDClick sends only the press, so the release is sent separately.
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, pos);
    }
}

void TestSimpleCombo::childrenAndFocus()
{
    // The children are found by the object names "edit" and "list".
    auto *edit = m_combo->findChild<QLineEdit *>("edit");
    auto *list = m_combo->findChild<QListWidget *>("list");
    QVERIFY(edit);
    QVERIFY(list);
    QCOMPARE(m_combo->lineEdit(), edit);
    QCOMPARE(m_combo->listWidget(), list);
    // The line edit is the focus proxy, so focus given to the combo, as by a label's buddy
    // mnemonic, lands in it.
    QCOMPARE(m_combo->focusProxy(), edit);
    QVERIFY(list->isVisible());  // the list is always open

    QLabel label("&Name:");
    label.setBuddy(m_combo);
    QCOMPARE(label.buddy(), m_combo);
}

void TestSimpleCombo::clickCopiesItem()
{
    QSignalSpy dbl(m_combo, &SimpleCombo::itemDoubleClicked);
    QSignalSpy changed(m_combo, &SimpleCombo::textChanged);
    m_combo->setText("typed");
    clickRow(1);
    QCOMPARE(m_combo->text(), QString("Another Site"));
    QCOMPARE(m_combo->currentRow(), 1);
    QCOMPARE(dbl.count(), 0);
    // textChanged carries the copied text as its argument.
    QVERIFY(!changed.isEmpty());
    QCOMPARE(changed.last().at(0).toString(), QString("Another Site"));

    // Clicking the selected item again after typing over it copies it again.
    m_combo->setText("typed again");
    clickRow(1);
    QCOMPARE(m_combo->text(), QString("Another Site"));
}

void TestSimpleCombo::doubleClickCopiesAndSignals()
{
    QSignalSpy dbl(m_combo, &SimpleCombo::itemDoubleClicked);
    clickRow(2, true);
    QCOMPARE(dbl.count(), 1);
    QCOMPARE(m_combo->text(), QString("third"));
}

void TestSimpleCombo::typingSelectsNothing()
{
    // Typing exactly an item's text still selects no row.
    QTest::keyClicks(m_combo->lineEdit(), "mysite");
    QCOMPARE(m_combo->text(), QString("mysite"));
    QCOMPARE(m_combo->currentRow(), -1);
}

void TestSimpleCombo::arrowKeysWalkTheList()
{
    // Down with no selection goes to row 0 and copies it; at the last row it stays.
    QTest::keyClick(m_combo->lineEdit(), Qt::Key_Down);
    QCOMPARE(m_combo->currentRow(), 0);
    QCOMPARE(m_combo->text(), QString("mysite"));
    QTest::keyClick(m_combo->lineEdit(), Qt::Key_Down);
    QTest::keyClick(m_combo->lineEdit(), Qt::Key_Down);
    QTest::keyClick(m_combo->lineEdit(), Qt::Key_Down);  // stays on the last
    QCOMPARE(m_combo->currentRow(), 2);
    QCOMPARE(m_combo->text(), QString("third"));
    QTest::keyClick(m_combo->lineEdit(), Qt::Key_Up);
    QCOMPARE(m_combo->text(), QString("Another Site"));
}

void TestSimpleCombo::removeItem_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("the selected row") << 1 << 1 << QStringList{"mysite", "third"};
    QTest::newRow("another row") << 0 << 2 << QStringList{"mysite", "Another Site"};
    QTest::newRow("the last row") << 2 << 2 << QStringList{"mysite", "Another Site"};
    QTest::newRow("out of range") << 0 << 3 << QStringList{"mysite", "Another Site", "third"};
    QTest::newRow("negative") << 0 << -1 << QStringList{"mysite", "Another Site", "third"};
}

void TestSimpleCombo::removeItem()
{
    QFETCH(int, selected);
    QFETCH(int, row);
    QFETCH(QStringList, expected);
    // The chosen row is clicked first, so its text sits in the edit line before the removal.
    clickRow(selected);
    const QString typed = m_combo->text();
    m_combo->removeItem(row);
    QCOMPARE(m_combo->items(), expected);
    QCOMPARE(m_combo->count(), expected.size());
    // A removal never puts another name into the edit line.
    QCOMPARE(m_combo->text(), typed);
    // Removing a valid row clears the selection, even when a different row was selected.
    if (row >= 0 && row < 3)
        QCOMPARE(m_combo->currentRow(), -1);
}

void TestSimpleCombo::setItemsKeepsGivenOrder()
{
    // setItems keeps duplicates and the given order and clears the selection.
    m_combo->setItems({"zeta", "Alpha", "zeta"});
    QCOMPARE(m_combo->items(), (QStringList{"zeta", "Alpha", "zeta"}));
    QCOMPARE(m_combo->currentRow(), -1);
    m_combo->addItem("beta");
    QCOMPARE(m_combo->items().last(), QString("beta"));
    QVERIFY(m_combo->contains("Alpha"));
    // contains compares with letter case.
    QVERIFY(!m_combo->contains("alpha"));
}

void TestSimpleCombo::currentRow()
{
    QCOMPARE(m_combo->currentRow(), -1);
    m_combo->setCurrentRow(2);
    QCOMPARE(m_combo->currentRow(), 2);
    m_combo->setCurrentRow(-1);
    QCOMPARE(m_combo->currentRow(), -1);
    // A row out of range clears the selection instead of keeping row 2.
    m_combo->setCurrentRow(7);
    QCOMPARE(m_combo->currentRow(), -1);
}

QTEST_MAIN(TestSimpleCombo)
#include "tst_simplecombo.moc"
