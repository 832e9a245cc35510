// DropDownWatcher: told before an editable combo opens its list, whichever
// way it is opened, and not for typing into its edit line.
#include "dropdownwatcher.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QtTest>

class TestDropDownWatcher : public QObject
{
    Q_OBJECT
private slots:
    void keys_data();
    void keys();
    void arrowClick();
    void itemsRefilledBeforeTheListOpens();
    void typingIsNoDropDown();
};

namespace {

// Takes the arrow button's centre from the combo's own style, so the click lands on the arrow
// whatever the style draws. The editable flag is copied because initFrom() leaves it unset.
QPoint arrowCentre(QComboBox &combo)
{
    QStyleOptionComboBox opt;
    opt.initFrom(&combo);
    opt.editable = combo.isEditable();
    return combo.style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, &combo).center();
}

}  // namespace

// The three keyboard ways to open the list; each row expects exactly one signal.
void TestDropDownWatcher::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("F4") << int(Qt::Key_F4) << int(Qt::NoModifier);
    QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier);
    QTest::newRow("Alt+Up") << int(Qt::Key_Up) << int(Qt::AltModifier);
}

void TestDropDownWatcher::keys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QComboBox combo;
    combo.setEditable(true);
    combo.addItem(QStringLiteral("one"));
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
    combo.setFocus();
    // The combo is the watcher's parent and deletes it when the test returns.
    auto *watcher = new DropDownWatcher(&combo);
    QSignalSpy spy(watcher, &DropDownWatcher::aboutToDropDown);
    QTest::keyClick(&combo, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(spy.count(), 1);
    combo.hidePopup();
}

void TestDropDownWatcher::arrowClick()
{
    QComboBox combo;
    combo.setEditable(true);
    combo.resize(200, 28);
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
    auto *watcher = new DropDownWatcher(&combo);
    QSignalSpy spy(watcher, &DropDownWatcher::aboutToDropDown);
    // A click on the arrow, not on the edit line, opens the list.
    QTest::mouseClick(&combo, Qt::LeftButton, {}, arrowCentre(combo));
    QCOMPARE(spy.count(), 1);
    combo.hidePopup();
}

void TestDropDownWatcher::itemsRefilledBeforeTheListOpens()
{
    QComboBox combo;
    combo.setEditable(true);
    // NoInsert keeps the typed text from being added as an item, so only the refilled items are
    // counted.
    combo.setInsertPolicy(QComboBox::NoInsert);
    combo.setEditText(QStringLiteral("typed"));
    combo.resize(200, 28);
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
    auto *watcher = new DropDownWatcher(&combo);
    // The slot saves the text before clear() and restores it afterwards, so the refill keeps what
    // was typed.
    connect(watcher, &DropDownWatcher::aboutToDropDown, &combo, [&] {
        const QString text = combo.currentText();
        combo.clear();
        combo.addItems({QStringLiteral("a"), QStringLiteral("b")});
        combo.setEditText(text);
    });
    QTest::mouseClick(&combo, Qt::LeftButton, {}, arrowCentre(combo));
    // Two rows show that the refill ran before the list opened, and the unchanged text shows that
    // setEditText() restored it.
    QCOMPARE(combo.view()->model()->rowCount(), 2);
    QCOMPARE(combo.currentText(), QStringLiteral("typed"));
    combo.hidePopup();
}

void TestDropDownWatcher::typingIsNoDropDown()
{
    QComboBox combo;
    combo.setEditable(true);
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
    combo.setFocus();
    auto *watcher = new DropDownWatcher(&combo);
    QSignalSpy spy(watcher, &DropDownWatcher::aboutToDropDown);
    // Typing and clicking into the edit line must not count as opening the list.
    QTest::keyClicks(&combo, QStringLiteral("abc"));
    QTest::mouseClick(combo.lineEdit(), Qt::LeftButton);
    QCOMPARE(spy.count(), 0);
    // The typed text reaching the edit line shows that no popup took the keys.
    QCOMPARE(combo.currentText(), QStringLiteral("abc"));
}

QTEST_MAIN(TestDropDownWatcher)
#include "tst_dropdownwatcher.moc"
