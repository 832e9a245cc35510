// The editor's main window: start-up, the four pages, the extra fields, the
// menus and the about box.
#include "editorfixture.h"

#include "addfields.h"
#include "aboutlm.h"
#include "categories.h"
#include "lamp.h"
#include "lengine.h"
#include "testsite.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Collects each item's text in index order, so a comparison checks both the items and their order;
// an empty box gives an empty list.
QStringList comboItems(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// Same as comboItems for a list widget; it calls item(i)->text() directly, so every row below
// count() must hold an item.
QStringList listItems(const QListWidget *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

// Adds one extra field through the dialog.
void addExtra(Tmain *w, const QString &name, const QString &value, bool ok = true)
{
    // The driver is built before Button4 is clicked so its callback is ready when the dialog
    // opens. The callback fills both fields and presses BitBtn1 when ok is true, otherwise
    // BitBtn2, which the callers treat as Cancel.
    ModalDriver<TExtraFields> driver([&](TExtraFields *d) {
        control<QLineEdit>(d, QStringLiteral("extraname"))->setText(name);
        control<QLineEdit>(d, QStringLiteral("extravalue"))->setText(value);
        control<QPushButton>(d, ok ? QStringLiteral("BitBtn1") : QStringLiteral("BitBtn2"))->click();
    });
    control<QPushButton>(w, QStringLiteral("Button4"))->click();
    // QVERIFY in a helper only returns from the helper, so a failure here is recorded but the
    // calling test goes on to its own checks.
    QVERIFY(driver.seen());
    QVERIFY(!driver.leftOpen());
}

// Menu entries are found by object name like widgets, so a caption change does not affect lookup,
// but renaming the action does.
QAction *menuItem(Tmain *w, const QString &name)
{
    return control<QAction>(w, name);
}

}  // namespace

// Each private slot is a test run in declaration order. initTestCase runs once, before any test.
// init runs before every test and before every data row. Tests that compare Messages::shown()
// sizes count from that per-test forgetShown() call.
class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { prepareEditor(); }
    void init() { forgetShown(); }

    void startsEmptyFolderQuietly();
    void profileNamesInFileOrder();
    void pagesAndCaptions();
    void categoryRows_data();
    void categoryRows();
    void categoryEditsInIndexOrder();
    void helpContexts_data();
    void helpContexts();
    void everyInputHasACaption();
    void extraFieldsAdded();
    void extraFieldDeleteNeedsSelection();
    void clearAllFields();
    void enteringTestPageNamesEngine();
    void menus();
    void aboutBox();
};

void TestMainWindow::startsEmptyFolderQuietly()
{
    EditorBase base;
    // The folder is recorded before the window opens so that any file created during start-up,
    // close or destruction shows up in the final comparison.
    const auto before = snapshot(base.path());
    {
        auto w = base.open();
        QCOMPARE(w->windowTitle(), QStringLiteral("Lumaro Forgewright"));
        QCOMPARE(control<QTabWidget>(w.get(), QStringLiteral("PageControl2"))->currentIndex(), 0);
        QCOMPARE(control<QLineEdit>(w.get(), QStringLiteral("aeenginename"))->text(), QString());
        QCOMPARE(control<QLineEdit>(w.get(), QStringLiteral("aeurl"))->text(), QStringLiteral("http://"));
        QCOMPARE(control<QLineEdit>(w.get(), QStringLiteral("aeaction"))->text(), QStringLiteral("http://"));
        auto *method = control<QComboBox>(w.get(), QStringLiteral("aemethod"));
        QCOMPARE(method->currentText(), QStringLiteral("POST"));
        // Both content and order matter: POST is first and current, and the box is editable so
        // other methods can be typed.
        QCOMPARE(comboItems(method), (QStringList{QStringLiteral("POST"), QStringLiteral("GET")}));
        QVERIFY(method->isEditable());
        QCOMPARE(control<QLabel>(w.get(), QStringLiteral("Label178"))->text(), QStringLiteral("None Loaded"));
        QCOMPARE(control<QLabel>(w.get(), QStringLiteral("Label177"))->text(), QStringLiteral("Engine:"));
        auto *site = control<QComboBox>(w.get(), QStringLiteral("ComboBox1"));
        // With count() at 0, this text cannot come from an item; it stays only as the box's shown
        // text.
        QCOMPARE(site->currentText(), QStringLiteral("Select a site to test with"));
        QCOMPARE(site->count(), 0);
        auto *memo = control<QPlainTextEdit>(w.get(), QStringLiteral("Memo1"));
        QCOMPARE(memo->toPlainText(), QStringLiteral("Memo1"));
        QVERIFY(!memo->isVisible());
        QCOMPARE(control<QListWidget>(w.get(), QStringLiteral("extralist"))->count(), 0);
        QVERIFY(!control<Lamp>(w.get(), QStringLiteral("Led"))->isOn());
        // Edit9 is skipped because it is the first category edit (index 0) inside ScrollBox1, not
        // one of the field edits.
        for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16})
            QCOMPARE(control<QLineEdit>(w.get(), QStringLiteral("Edit%1").arg(i))->text(), QString());
        // The hidden forms exist and are never shown.
        QVERIFY(!w->testSite()->isVisible());
        // The && short-circuits, so a missing load form fails the check instead of dereferencing
        // null.
        QVERIFY(w->engineLoad() && !w->engineLoad()->isVisible());
        w->close();
    }
    // Checked after the window is gone, so the whole start-up and close must pass without any
    // message.
    QCOMPARE(Messages::shown().size(), 0);
    QCOMPARE(snapshot(base.path()), before);
}

void TestMainWindow::profileNamesInFileOrder()
{
    EditorBase base;
    base.write(QStringLiteral("sites/lmxplist.lmx"),
               crlf({QStringLiteral("Zeta"), QStringLiteral("alpha"), QStringLiteral("Mid site")}));
    auto w = base.open();
    auto *site = control<QComboBox>(w.get(), QStringLiteral("ComboBox1"));
    // This is file order, not a sort. A case-sensitive sort would give Mid site, Zeta, alpha, and
    // a case-insensitive one alpha, Mid site, Zeta.
    const QStringList expected{QStringLiteral("Zeta"), QStringLiteral("alpha"), QStringLiteral("Mid site")};
    QCOMPARE(comboItems(site), expected);
    QCOMPARE(site->currentText(), QStringLiteral("Select a site to test with"));

    // Taken once: later profiles appear at the next start.
    base.write(QStringLiteral("sites/lmxplist.lmx"), crlf({QStringLiteral("Other")}));
    // Hiding and showing again must not reread the list. The file now holds only Other, yet the
    // combo keeps the three names read at start.
    w->hide();
    w->show();
    QCOMPARE(comboItems(site), expected);
    QCOMPARE(Messages::shown().size(), 0);
}

void TestMainWindow::pagesAndCaptions()
{
    EditorBase base;
    auto w = base.open();
    auto *pages = control<QTabWidget>(w.get(), QStringLiteral("PageControl2"));
    // There are exactly four pages, and the page object names are not consecutive: TabSheet13
    // follows TabSheet10.
    QCOMPARE(pages->count(), 4);
    const QStringList names{QStringLiteral("TabSheet8"), QStringLiteral("TabSheet9"), QStringLiteral("TabSheet10"),
                            QStringLiteral("TabSheet13")};
    const QStringList captions{QStringLiteral("Engine Data"), QStringLiteral("Field Translations"),
                               QStringLiteral("Category Translations"), QStringLiteral("Create / Test")};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(pages->widget(i)->objectName(), names.at(i));
        QCOMPARE(pages->tabText(i), captions.at(i));
    }
    // The button names do not follow the caption order; btn1 is Test Engine and comes after btn2
    // to btn4 here.
    const QStringList buttons{QStringLiteral("btn2"), QStringLiteral("btn3"), QStringLiteral("btn4"),
                              QStringLiteral("btn1"), QStringLiteral("ExplorerButton1")};
    const QStringList texts{QStringLiteral("Load Engine"), QStringLiteral("Save Engine"),
                            QStringLiteral("Delete Engine"), QStringLiteral("Test Engine"),
                            QStringLiteral("Cancel Test")};
    for (int i = 0; i < buttons.size(); ++i)
        QCOMPARE(control<QToolButton>(w.get(), buttons.at(i))->text(), texts.at(i));
    // The ampersand is stripped because the label text may carry a mnemonic marker that is not
    // part of the visible caption.
    QCOMPARE(control<QLabel>(w.get(), QStringLiteral("testlbl"))->text().remove(QLatin1Char('&')),
             QStringLiteral("Site to test with:"));
}

// The rows spot-check where the index-to-edit mapping stops being a fixed offset. Index 0 is Edit9
// but index 1 is Edit18 and index 7 is Edit17. 99 and 100 are Edit115 and Edit116 (offset 16), 122
// and 124 are Edit138 and Edit139 (offset 15), and 123, 134 and 142 fall out of sequence. Texts
// are compared exactly as listed.
void TestMainWindow::categoryRows_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("edit");
    QTest::newRow("first") << 0 << "Arts & Entertainment => General"
                           << "Edit9";
    QTest::newRow("1") << 1 << "Arts & Entertainment => Books"
                       << "Edit18";
    QTest::newRow("6") << 6 << "Arts & Entertainment => Magazines"
                       << "Edit23";
    QTest::newRow("7") << 7 << "Arts & Entertainment => Movies"
                       << "Edit17";
    QTest::newRow("8") << 8 << "Arts & Entertainment => Music"
                       << "Edit24";
    QTest::newRow("99") << 99 << "Miscellaneous"
                        << "Edit115";
    QTest::newRow("100") << 100 << "Personal"
                         << "Edit116";
    QTest::newRow("117") << 117 << "Transportation = General"
                         << "Edit133";
    QTest::newRow("122") << 122 << "Transportation => Bus"
                         << "Edit138";
    QTest::newRow("123") << 123 << "Transportation => Helecopter"
                         << "Edit157";
    QTest::newRow("124") << 124 << "Transportation => Insurance"
                         << "Edit139";
    QTest::newRow("133") << 133 << "Travel => Associations"
                         << "Edit148";
    QTest::newRow("134") << 134 << "Travel => Car Rentals"
                         << "Edit158";
    QTest::newRow("135") << 135 << "Travel => Cruises and Excursions"
                         << "Edit149";
    QTest::newRow("last") << 142 << "Sports => Collecting"
                          << "Edit156";
}

void TestMainWindow::categoryRows()
{
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(QString, edit);
    EditorBase base;
    auto w = base.open();
    control<QTabWidget>(w.get(), QStringLiteral("PageControl2"))->setCurrentIndex(2);
    // Pending events are processed after switching to page 2 so the label and edit geometries read
    // below are laid out.
    QApplication::processEvents();
    auto *scroll = control<QScrollArea>(w.get(), QStringLiteral("ScrollBox1"));
    auto *e = control<QLineEdit>(scroll, edit);
    QCOMPARE(e->text(), QString());
    // The label beside the edit shows the category text, with no mnemonic.
    auto *label = scroll->findChild<QLabel *>(QStringLiteral("catLabel%1").arg(index));
    QVERIFY(label);
    QCOMPARE(label->text(), text);
    // The label has no buddy, so the edit's accessible name must carry the same text;
    // everyInputHasACaption accepts that as a caption.
    QVERIFY(!label->buddy());
    QCOMPARE(e->accessibleName(), text);
    // Same row means vertical centres within half the edit's height. For example, a 20-pixel edit
    // allows the centres to differ by up to 10 pixels.
    QVERIFY(qAbs(label->geometry().center().y() - e->geometry().center().y()) <= e->height() / 2);
    // Row order: the row of the index before stands above.
    if (index > 0) {
        auto *previous = scroll->findChild<QLabel *>(QStringLiteral("catLabel%1").arg(index - 1));
        QVERIFY(previous);
        const int above = previous->y();
        QVERIFY(above >= 0);
        QVERIFY(above < e->y());
    }
}

void TestMainWindow::categoryEditsInIndexOrder()
{
    EditorBase base;
    auto w = base.open();
    auto *scroll = control<QScrollArea>(w.get(), QStringLiteral("ScrollBox1"));
    // 143 edits, reached one after the other with Tab in index order.
    QList<QLineEdit *> edits = scroll->findChildren<QLineEdit *>();
    // 143 edits cover category indices 0 to 142, matching the last data row.
    QCOMPARE(edits.size(), 143);
    QWidget *e = control<QLineEdit>(scroll, QStringLiteral("Edit9"));
    QStringList order{e->objectName()};
    for (int i = 1; i < 143; ++i) {
        // The focus chain also passes through non-edit widgets, so the inner loop skips ahead to
        // the next QLineEdit each time.
        e = e->nextInFocusChain();
        while (!qobject_cast<QLineEdit *>(e))
            e = e->nextInFocusChain();
        order << e->objectName();
    }
    // Position in the chain equals category index: 7 gives Edit17, 123 gives Edit157, 134 gives
    // Edit158 and 142 gives Edit156, as in categoryRows_data.
    QCOMPARE(order.at(7), QStringLiteral("Edit17"));
    QCOMPARE(order.at(123), QStringLiteral("Edit157"));
    QCOMPARE(order.at(134), QStringLiteral("Edit158"));
    QCOMPARE(order.at(142), QStringLiteral("Edit156"));
    // 143 distinct names prove the chain did not wrap back to an edit already visited before
    // covering all of them.
    QCOMPARE(QSet<QString>(order.begin(), order.end()).size(), 143);
}

// Edit1, Edit10 and Edit16 share one context, as do extralist and its two buttons; Edit40 stands
// in for a category edit.
void TestMainWindow::helpContexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("context");
    QTest::newRow("aeenginename") << "aeenginename" << 1007;
    QTest::newRow("aeurl") << "aeurl" << 1026;
    QTest::newRow("aemethod") << "aemethod" << 1012;
    QTest::newRow("aeaction") << "aeaction" << 1027;
    QTest::newRow("Edit1") << "Edit1" << 1010;
    QTest::newRow("Edit10") << "Edit10" << 1010;
    QTest::newRow("Edit16") << "Edit16" << 1010;
    QTest::newRow("extralist") << "extralist" << 1000;
    QTest::newRow("Button4") << "Button4" << 1000;
    QTest::newRow("Button5") << "Button5" << 1000;
    QTest::newRow("category edit") << "Edit40" << 1003;
    QTest::newRow("ComboBox1") << "ComboBox1" << 1019;
    QTest::newRow("viewer") << "viewer" << 1017;
}

void TestMainWindow::helpContexts()
{
    QFETCH(QString, name);
    QFETCH(int, context);
    EditorBase base;
    auto w = base.open();
    QCOMPARE(Help::contextFor(control<QWidget>(w.get(), name)), context);
    // The context number must also be a key of the help map, or it would resolve to nothing.
    QVERIFY(Help::map().contains(context));
}

void TestMainWindow::everyInputHasACaption()
{
    EditorBase base;
    auto w = base.open();
    QList<QWidget *> inputs;
    for (QWidget *c : w->findChildren<QWidget *>()) {
        // Widgets whose window is not the main window (such as the hidden forms) and widgets named
        // with the qt_ prefix are left out.
        if (c->window() != w.get() || c->objectName().startsWith(QLatin1String("qt_")))
            continue;  // other windows, and the toolkit's own parts
        if (qobject_cast<QLineEdit *>(c) || qobject_cast<QComboBox *>(c) || qobject_cast<QListWidget *>(c)
            || qobject_cast<QAbstractButton *>(c))
            inputs << c;
    }
    // The lower bound guards the loop from passing trivially: the 143 category edits alone leave
    // fewer than 30 other inputs needed to exceed 170.
    QVERIFY(inputs.size() > 170);
    QSet<QWidget *> captioned;
    for (QLabel *l : w->findChildren<QLabel *>()) {
        if (l->buddy())
            captioned.insert(l->buddy());
    }
    for (QWidget *c : inputs) {
        // The editable method combo owns a line edit of its own; the combo itself is checked, so
        // its inner edit is skipped.
        if (qobject_cast<QLineEdit *>(c) && qobject_cast<QComboBox *>(c->parentWidget()))
            continue;  // a combo box's own edit line
        const auto *button = qobject_cast<QAbstractButton *>(c);
        // A caption counts if a label's buddy points at the widget, if it has an accessible name,
        // or, for buttons, if the button text is non-empty.
        const bool named =
            captioned.contains(c) || !c->accessibleName().isEmpty() || (button && !button->text().isEmpty());
        if (!named)
            QFAIL(qPrintable(c->objectName() + QStringLiteral(" has no caption")));
    }
}

// Each accepted entry shows as name, comma, value. Two empty fields give a lone comma, and a comma
// in the name is kept, so sid/12, empty/empty and a,b/c give three rows. The cancelled fourth adds
// nothing.
void TestMainWindow::extraFieldsAdded()
{
    EditorBase base;
    auto w = base.open();
    addExtra(w.get(), QStringLiteral("sid"), QStringLiteral("12"));
    addExtra(w.get(), QString(), QString());
    addExtra(w.get(), QStringLiteral("a,b"), QStringLiteral("c"));
    addExtra(w.get(), QStringLiteral("no"), QStringLiteral("thanks"), false);  // Cancel
    QCOMPARE(listItems(control<QListWidget>(w.get(), QStringLiteral("extralist"))),
             (QStringList{QStringLiteral("sid,12"), QStringLiteral(","), QStringLiteral("a,b,c")}));
    QCOMPARE(Messages::shown().size(), 0);
}

void TestMainWindow::extraFieldDeleteNeedsSelection()
{
    EditorBase base;
    auto w = base.open();
    for (const QString &n : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})
        addExtra(w.get(), n, QStringLiteral("1"));
    auto *list = control<QListWidget>(w.get(), QStringLiteral("extralist"));
    // Selection is cleared explicitly because adding entries may leave one selected.
    list->clearSelection();
    control<QPushButton>(w.get(), QStringLiteral("Button5"))->click();
    // With nothing selected, exactly one message appears with this text and caption, and all three
    // entries stay.
    QCOMPARE(Messages::shown().size(), 1);
    QCOMPARE(Messages::shown().at(0).text, QStringLiteral("You must first select an entry."));
    QCOMPARE(Messages::shown().at(0).caption, QStringLiteral("Attention!"));
    QCOMPARE(list->count(), 3);

    // Selecting row 1 (b,1) and deleting removes only that row; the message count staying at 1
    // shows no second message was raised.
    list->item(1)->setSelected(true);
    control<QPushButton>(w.get(), QStringLiteral("Button5"))->click();
    QCOMPARE(listItems(list), (QStringList{QStringLiteral("a,1"), QStringLiteral("c,1")}));
    QCOMPARE(Messages::shown().size(), 1);
}

void TestMainWindow::clearAllFields()
{
    EditorBase base;
    auto w = base.open();
    control<QLineEdit>(w.get(), QStringLiteral("aeenginename"))->setText(QStringLiteral("Probe"));
    control<QLineEdit>(w.get(), QStringLiteral("Edit7"))->setText(QStringLiteral("mail"));
    control<QLineEdit>(w.get(), QStringLiteral("Edit158"))->setText(QStringLiteral("cars"));
    addExtra(w.get(), QStringLiteral("sid"), QStringLiteral("12"));
    // Entering page 3 copies the engine name into Label178, confirming the label holds a value
    // before it is cleared.
    control<QTabWidget>(w.get(), QStringLiteral("PageControl2"))->setCurrentIndex(3);
    QCOMPARE(control<QLabel>(w.get(), QStringLiteral("Label178"))->text(), QStringLiteral("Probe"));

    // Triggering Exit1 clears the fields instead of closing, since the same window is checked
    // afterwards.
    menuItem(w.get(), QStringLiteral("Exit1"))->trigger();
    QCOMPARE(control<QLabel>(w.get(), QStringLiteral("Label178"))->text(), QStringLiteral("None Loaded"));
    QCOMPARE(control<QLineEdit>(w.get(), QStringLiteral("aeenginename"))->text(), QString());
    QCOMPARE(control<QLineEdit>(w.get(), QStringLiteral("aeurl"))->text(), QString());
    QCOMPARE(control<QLineEdit>(w.get(), QStringLiteral("aeaction"))->text(), QString());
    QCOMPARE(control<QComboBox>(w.get(), QStringLiteral("aemethod"))->currentText(), QString());
    QCOMPARE(control<QLineEdit>(w.get(), QStringLiteral("Edit7"))->text(), QString());
    QCOMPARE(control<QLineEdit>(w.get(), QStringLiteral("Edit158"))->text(), QString());
    // The extra fields list is not cleared, and the site combo keeps its placeholder text.
    QCOMPARE(listItems(control<QListWidget>(w.get(), QStringLiteral("extralist"))),
             QStringList{QStringLiteral("sid,12")});
    QCOMPARE(control<QComboBox>(w.get(), QStringLiteral("ComboBox1"))->currentText(),
             QStringLiteral("Select a site to test with"));
}

void TestMainWindow::enteringTestPageNamesEngine()
{
    EditorBase base;
    auto w = base.open();
    auto *pages = control<QTabWidget>(w.get(), QStringLiteral("PageControl2"));
    auto *name = control<QLineEdit>(w.get(), QStringLiteral("aeenginename"));
    auto *label = control<QLabel>(w.get(), QStringLiteral("Label178"));

    name->setText(QStringLiteral("First"));
    pages->setCurrentIndex(3);
    QCOMPARE(label->text(), QStringLiteral("First"));

    // Focus moving from a control of another page into the Create / Test page.
    pages->setCurrentIndex(0);
    name->setText(QStringLiteral("Second"));
    // The window is activated and the name field focused so the later move into ComboBox1 is a
    // real focus change. processEvents delivers the focus events before each step.
    w->activateWindow();
    name->setFocus();
    QApplication::processEvents();
    pages->setCurrentIndex(3);
    control<QComboBox>(w.get(), QStringLiteral("ComboBox1"))->setFocus();
    QApplication::processEvents();
    QCOMPARE(label->text(), QStringLiteral("Second"));

    pages->setCurrentIndex(0);
    name->clear();
    pages->setCurrentIndex(3);
    // An empty name gives an empty label, not None Loaded; that text appears only at start and
    // after clearing.
    QCOMPARE(label->text(), QString());
}

void TestMainWindow::menus()
{
    EditorBase base;
    // The endpoints file gives the MakerWeb host that the Connect entry turns into the page URL
    // checked below.
    base.write(QStringLiteral("data/endpoints.lmx"),
               crlf({QStringLiteral("[Endpoints]"), QStringLiteral("MakerWeb=maker.test.invalid")}));
    auto w = base.open();
    auto *bar = control<QMenuBar>(w.get(), QStringLiteral("MainMenu1"));
    QStringList captions;
    for (QAction *menu : bar->actions()) {
        // Only top-level menu titles have the ampersand removed; item captions are compared as
        // they stand. Each top-level action must have a menu, since menu() is used unchecked.
        captions << menu->text().remove(QLatin1Char('&'));
        for (QAction *item : menu->menu()->actions()) {
            if (!item->isSeparator())
                captions << item->text();
        }
    }
    // Help appears twice: once as the menu title and once as its first item.
    QCOMPARE(captions,
             (QStringList{QStringLiteral("File"), QStringLiteral("Clear all Fields"), QStringLiteral("Exit"),
                          QStringLiteral("Help"), QStringLiteral("Help"), QStringLiteral("Connect to Quillmark HQ"),
                          QStringLiteral("About")}));

    menuItem(w.get(), QStringLiteral("ConnecttoQuillmarkHQ1"))->trigger();
    QCOMPARE(UrlOpener::opened(), QStringList{QStringLiteral("http://maker.test.invalid/home.htm")});
    menuItem(w.get(), QStringLiteral("Help2"))->trigger();
    // The Help item asks for context 0 and raises no message.
    QCOMPARE(Help::shownContexts(), QList<int>{0});
    QCOMPARE(Messages::shown().size(), 0);
}

void TestMainWindow::aboutBox()
{
    EditorBase base;
    base.write(QStringLiteral("data/endpoints.lmx"),
               crlf({QStringLiteral("[Endpoints]"), QStringLiteral("MakerWeb=maker.test.invalid")}));
    auto w = base.open();
    bool stayedOpen = false;
    QString caption;
    // The callback records the caption, then clicks BitBtn2 and checks the box is still visible
    // before BitBtn1 closes it.
    ModalDriver<TAbout> driver([&](TAbout *box) {
        caption = box->windowTitle();
        control<QPushButton>(box, QStringLiteral("BitBtn2"))->click();
        stayedOpen = box->isVisible();
        control<QPushButton>(box, QStringLiteral("BitBtn1"))->click();
    });
    menuItem(w.get(), QStringLiteral("About1"))->trigger();
    QVERIFY(driver.seen());
    QVERIFY(!driver.leftOpen());
    QVERIFY(stayedOpen);
    QCOMPARE(caption, QStringLiteral("About Lumaro"));
    // Exactly one URL is opened during the whole about-box run, built from the MakerWeb host as in
    // menus.
    QCOMPARE(UrlOpener::opened(), QStringList{QStringLiteral("http://maker.test.invalid/home.htm")});
}

// QTEST_MAIN creates the application object and runs the slots. The moc include is needed because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
