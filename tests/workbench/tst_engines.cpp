// The Engines tab of the main window: the choice of engines to submit, its copy
// on the Submit tab, the count labels, and the saved engine lists driven
// through their dialogs the way a user does.
#include "workbenchfixture.h"

#include "namedlistloaddialog.h"
#include "namedlistsavedialog.h"
#include "httpserverfixture.h"
#include "ledcounter.h"
#include "namedlists.h"

#include "ui_submitUnit.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

namespace {

// The installation's engines followed by a few of our own: a lower-case
// variant of an installed name, a second "Yahoo" and a name of our own.
const QStringList kOwnEngines = {"excite", "Zeta Finder", "Yahoo"};

// The nine engines that the major button puts in ListBox2, in the order the choice keeps them.
// Case is ignored, so "AOL NetFind" follows "Alta Vista" ("al" comes before "ao"). A
// case-sensitive order would put it first, since 'O' sorts before 'l'.
const QStringList kMajorSorted = {"Alta Vista",    "AOL NetFind", "Excite",     "HotBot", "Infoseek",
                                  "Lumaro Search", "Lycos",       "Webcrawler", "Yahoo"};

// A label's text as shown: mnemonic ampersands removed.
QString shown(const QLabel *label)
{
    // Doubled ampersands stand for a literal one, so they are parked as a placeholder character
    // while the single mnemonic ampersands are removed, then restored. For example "Save && &Load"
    // becomes "Save ? &Load", then "Save ? Load", then "Save & Load", with ? standing for the
    // placeholder.
    QString s = label->text();
    s.replace(QLatin1String("&&"), QString(QChar(1)));
    s.remove(QLatin1Char('&'));
    s.replace(QChar(1), QLatin1Char('&'));
    return s;
}

// An installed base folder whose engine list is the one given, or else the
// installation's with kOwnEngines after it.
BaseLayout withEngines(const QStringList &engines = QStringList())
{
    // A non-empty list replaces the installation's list entirely. An empty list cannot ask for an
    // empty engine list: it selects the default, which is the installed sites.lmx bytes with
    // kOwnEngines appended as CRLF lines.
    return BaseLayout::installed().withEngineList(
        engines.isEmpty() ? readBytes(QStringLiteral(LUMARO_DATA_DIR "/sites.lmx")) + crlf(kOwnEngines)
                          : crlf(engines));
}

}  // namespace

// Every test function builds its own base folder and MainWindow as locals, drives widgets the way
// a user does, and checks list contents, label texts, the tab in front and the LED value.
class TestEngines : public QObject
{
    Q_OBJECT

private slots:
    // The application is prepared once. init clears Messages before each function, so the final
    // Messages::shown() checks see only messages raised by that test.
    void initTestCase() { prepareApplication(); }
    void init() { Messages::clear(); }

    void startTexts();
    void operations_data();
    void operations();
    void majorEnginesNotOffered();
    void focusEntryCountsOnce();

    void saveOverwriteLoadDelete();
    void loadNameOutsideNameList();

    void choiceLockedDuringRun();

private:
    // Replays one step of the operations table on the window.
    void apply(MainWindow &w, const QString &op);
    // ListBox3 holds exactly the items of ListBox2, in order.
    static void checkCopy(const MainWindow &w);
};

// ---------------------------------------------------------------- helpers

void TestEngines::checkCopy(const MainWindow &w)
{
    // Item texts are compared in order. A copy with the same engines in another order, or with a
    // duplicate dropped, fails.
    QCOMPARE(listItems(w.ui()->ListBox3), listItems(w.ui()->ListBox2));
}

// A step is "verb" or "verb:argument". Section 0 is the text before the first colon and section 1
// onward is everything after it. So "select:Yahoo|excite" gives verb "select" and argument
// "Yahoo|excite", while "move" gives an empty argument.
void TestEngines::apply(MainWindow &w, const QString &op)
{
    Ui::Form1 *ui = w.ui();
    const QString verb = op.section(QLatin1Char(':'), 0, 0);
    const QString arg = op.section(QLatin1Char(':'), 1);

    // Matching is exact and case-sensitive, and every matching row is returned. Both "Yahoo" rows
    // count, while "excite" does not match "Excite". No match aborts the whole run through qFatal,
    // so a misspelled step in the table cannot pass unnoticed.
    auto rowsOf = [](QListView *list, const QString &text) {
        QList<int> rows;
        const QStringList items = listItems(list);
        for (int i = 0; i < items.size(); ++i) {
            if (items.at(i) == text)
                rows << i;
        }
        if (rows.isEmpty())
            qFatal("no item %s", qPrintable(text));
        return rows;
    };
    // scrollTo comes first because visualRect gives a usable point only for an item inside the
    // viewport. The click lands at the item's centre.
    auto clickRow = [](QListView *list, int row, Qt::KeyboardModifiers mods, bool twice) {
        const QModelIndex index = list->model()->index(row, 0);
        list->scrollTo(index);
        const QPoint at = list->visualRect(index).center();
        // A double click begins with a click.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, mods, at);
        if (twice)
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, mods, at);
    };

    // The plain first click replaces any earlier selection, and each later row is added with Ctrl.
    // So "select:Yahoo|excite" selects three rows, both Yahoo rows and excite, which is why that
    // table row expects "3 of 30 items are selected".
    if (verb == QLatin1String("select")) {
        // A click on the first, Ctrl+click on every other item of those texts.
        bool first = true;
        for (const QString &name : arg.split(QLatin1Char('|'))) {
            for (int row : rowsOf(ui->ListBox1, name)) {
                clickRow(ui->ListBox1, row, first ? Qt::NoModifier : Qt::ControlModifier, false);
                first = false;
            }
        }
    } else if (verb == QLatin1String("move")) {
        // The button behind each verb: move is Button1, all is Button2, major is BitBtn5 and clear
        // is Button3. These are clicked on whatever tab is in front.
        ui->Button1->click();
    } else if (verb == QLatin1String("all")) {
        ui->Button2->click();
    } else if (verb == QLatin1String("major")) {
        ui->BitBtn5->click();
    } else if (verb == QLatin1String("clear")) {
        ui->Button3->click();
    } else if (verb == QLatin1String("dbl1")) {
        // For dbl1 and dbl2, only the first row carrying that text is double-clicked.
        clickRow(ui->ListBox1, rowsOf(ui->ListBox1, arg).first(), Qt::NoModifier, true);
    } else if (verb == QLatin1String("dbl2")) {
        clickRow(ui->ListBox2, rowsOf(ui->ListBox2, arg).first(), Qt::NoModifier, true);
    } else if (verb == QLatin1String("dbl2empty")) {
        // Below the last item.
        QListWidget *list = ui->ListBox2;
        // Three pixels above the bottom of the viewport lies below the last item only while the
        // items do not fill the list. The table uses this step with at most nine items.
        const QPoint at(list->viewport()->width() / 2, list->viewport()->height() - 3);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    } else {
        // An unknown verb aborts the run instead of skipping the step.
        qFatal("unknown step %s", qPrintable(op));
    }
}

// ---------------------------------------------------------------- choice

void TestEngines::startTexts()
{
    BaseFolder base(withEngines());
    MainWindow w(base);
    QVERIFY(w.showActive());
    // The copy is refreshed only on changes: the form's captions stay.
    QCOMPARE(shown(w.ui()->Label3), QStringLiteral("Engines to Submit"));
    QCOMPARE(shown(w.ui()->Label2), QStringLiteral("Engines to Submit"));
    QVERIFY(listItems(w.ui()->ListBox2).isEmpty());
    QVERIFY(listItems(w.ui()->ListBox3).isEmpty());
    // The 30 counts every line of the engine list, including the duplicate Yahoo and both Excite
    // spellings, and matches the 30 in label1.
    QCOMPARE(listItems(w.ui()->ListBox1).size(), 30);
    // The window's first focus moves into the tabs from outside them.
    QCOMPARE(w.ui()->label1->text(), QStringLiteral("30 Search Engines Available"));
}

void TestEngines::operations_data()
{
    QTest::addColumn<QStringList>("ops");
    QTest::addColumn<QStringList>("engines");  // "<all>": every available engine
    QTest::addColumn<QString>("label3");
    QTest::addColumn<QString>("label1");
    QTest::addColumn<QString>("label2");  // "marker": not written
    QTest::addColumn<QString>("page");
    // led is the ledn1 value at the end. The table shows that clear and double-click removal never
    // lower it.
    QTest::addColumn<int>("led");

    const QString avail = QStringLiteral("30 Search Engines Available");
    const QString unwritten = QStringLiteral("marker");
    const QString colon2 = QStringLiteral("Engines to Submit:");
    // For example n(2) gives "2 Engines to be submitted" and sel(3) gives "3 of 30 items are
    // selected".
    auto n = [](int count) { return QString::number(count) + QStringLiteral(" Engines to be submitted"); };
    auto sel = [](int count) { return QString::number(count) + QStringLiteral(" of 30 items are selected"); };
    const QStringList majorButHotBot = {"Alta Vista",    "AOL NetFind", "Excite",     "Infoseek",
                                        "Lumaro Search", "Lycos",       "Webcrawler", "Yahoo"};

    QTest::newRow("move with nothing selected")
        << QStringList{"move"} << QStringList{} << n(0) << avail << unwritten << "TabSheet2" << 0;
    // Three rows are selected, yet the choice gets one Yahoo. "excite" sorts before "Yahoo" only
    // because case is ignored.
    QTest::newRow("move two, sorted without regard to case")
        << QStringList{"select:Yahoo|excite", "move"} << QStringList{"excite", "Yahoo"} << n(2) << sel(3) << unwritten
        << "TabSheet2" << 0;
    QTest::newRow("move twice adds nothing") << QStringList{"select:Galaxy", "move", "move"} << QStringList{"Galaxy"}
                                             << n(1) << sel(1) << unwritten << "TabSheet2" << 0;
    // Duplicates are judged with case, so Excite and excite are both kept although they sort as
    // equal.
    QTest::newRow("case variant is a second item")
        << QStringList{"select:Excite", "move", "select:excite", "move"} << QStringList{"Excite", "excite"} << n(2)
        << sel(1) << unwritten << "TabSheet2" << 0;
    QTest::newRow("double click moves the selection")
        << QStringList{"select:Lycos", "move", "dbl1:Anzwers"} << QStringList{"Anzwers", "Lycos"} << n(2) << sel(1)
        << unwritten << "TabSheet2" << 0;
    // All copies every ListBox1 line, the duplicate Yahoo included, brings the Submit tab
    // (TabSheet3) forward and sets the LED to 30. Galaxy, moved earlier, is not counted twice.
    QTest::newRow("select all keeps duplicates and shows Submit")
        << QStringList{"select:Galaxy", "move", "all"} << QStringList{"<all>"} << n(30) << sel(1) << colon2
        << "TabSheet3" << 30;
    // Major replaces the choice instead of adding to it, so Zeta Finder is gone. Unlike select
    // all, it leaves the Engines tab in front.
    QTest::newRow("major engines replace the choice, tab stays")
        << QStringList{"select:Zeta Finder", "move", "major"} << kMajorSorted << n(9) << sel(1) << colon2 << "TabSheet2"
        << 9;
    // Clear empties the choice and brings Label3 to zero, while ledn1 keeps the 9 set by major.
    QTest::newRow("clear all leaves the LED")
        << QStringList{"major", "clear"} << QStringList{} << n(0) << avail << colon2 << "TabSheet2" << 9;
    // A double click on an engine in ListBox2 removes exactly that item. The rows below show that
    // a double click under the items removes nothing, even right after a removal.
    QTest::newRow("double click removes the engine clicked")
        << QStringList{"major", "dbl2:HotBot"} << majorButHotBot << n(8) << avail << colon2 << "TabSheet2" << 9;
    QTest::newRow("double click on an empty list")
        << QStringList{"dbl2empty"} << QStringList{} << n(0) << avail << unwritten << "TabSheet2" << 0;
    QTest::newRow("double click below the items, none current")
        << QStringList{"major", "dbl2empty"} << kMajorSorted << n(9) << avail << colon2 << "TabSheet2" << 9;
    QTest::newRow("double click on an engine, then below the items")
        << QStringList{"major", "dbl2:HotBot", "dbl2empty"} << majorButHotBot << n(8) << avail << colon2 << "TabSheet2"
        << 9;
    QTest::newRow("double click on two engines in turn")
        << QStringList{"major", "dbl2:HotBot", "dbl2:Yahoo"}
        << QStringList{"Alta Vista", "AOL NetFind", "Excite", "Infoseek", "Lumaro Search", "Lycos", "Webcrawler"}
        << n(7) << avail << colon2 << "TabSheet2" << 9;
    // "all" brings the Submit tab forward, but the following select step puts the Engines tab back
    // in front, so the row ends on TabSheet2. Zeta Finder is already in the choice and is not
    // added again.
    QTest::newRow("move after select all adds nothing")
        << QStringList{"all", "select:Zeta Finder", "move"} << QStringList{"<all>"} << n(30) << sel(1) << colon2
        << "TabSheet2" << 30;
}

void TestEngines::operations()
{
    QFETCH(QStringList, ops);
    QFETCH(QStringList, engines);
    QFETCH(QString, label3);
    QFETCH(QString, label1);
    QFETCH(QString, label2);
    QFETCH(QString, page);
    QFETCH(int, led);

    BaseFolder base(withEngines());
    MainWindow w(base);
    QVERIFY(w.showActive());
    Ui::Form1 *ui = w.ui();
    ui->PageControl1->setCurrentWidget(ui->TabSheet2);
    // The change of tab wrote Label2: a marker shows who writes it next.
    ui->Label2->setText(QStringLiteral("marker"));

    for (const QString &op : ops) {
        // Clicks in the lists need the Engines tab in front.
        if (op.contains(QLatin1Char(':')) || op == QLatin1String("dbl2empty"))
            ui->PageControl1->setCurrentWidget(ui->TabSheet2);
        apply(w, op);
        // The copy and Label3 are checked after every step, not just at the end. Select steps only
        // change ListBox1's selection and are exempt from the Label3 check.
        checkCopy(w);
        if (!op.startsWith(QLatin1String("select:")))
            QCOMPARE(ui->Label3->text(),
                     QString::number(ui->ListBox2->count()) + QStringLiteral(" Engines to be submitted"));
    }

    // "<all>" is resolved after the steps, against ListBox1 as shown, so the expected choice is
    // every available line in ListBox1's order.
    if (engines == QStringList{"<all>"})
        engines = listItems(ui->ListBox1);
    QCOMPARE(listItems(ui->ListBox2), engines);
    QCOMPARE(ui->Label3->text(), label3);
    QCOMPARE(ui->label1->text(), label1);
    QCOMPARE(ui->Label2->text(), label2);
    QCOMPARE(ui->PageControl1->currentWidget()->objectName(), page);
    QCOMPARE(ui->ledn1->value(), led);
    // No step in the table may raise a message.
    QVERIFY(Messages::shown().isEmpty());
}

void TestEngines::majorEnginesNotOffered()
{
    // None of the nine is offered: they are taken all the same.
    BaseFolder base(withEngines({"Alpha Search", "beta find"}));
    MainWindow w(base);
    QVERIFY(w.showActive());
    Ui::Form1 *ui = w.ui();
    // Starting on TabSheet5 shows that major brings neither the Engines tab nor the Submit tab
    // forward.
    ui->PageControl1->setCurrentWidget(ui->TabSheet5);
    ui->BitBtn5->click();
    QCOMPARE(listItems(ui->ListBox2), kMajorSorted);
    checkCopy(w);
    QCOMPARE(ui->PageControl1->currentWidget(), ui->TabSheet5);
    QCOMPARE(ui->ledn1->value(), 9);
    QCOMPARE(ui->Label2->text(), QStringLiteral("Engines to Submit:"));
}

// label1 returns to the availability text only when focus enters the tabs from a control outside
// them. The steps below try the other ways of gaining focus and expect the selection count to
// stay.
void TestEngines::focusEntryCountsOnce()
{
    BaseFolder base(withEngines());
    MainWindow w(base);
    QVERIFY(w.showActive());
    Ui::Form1 *ui = w.ui();
    QCOMPARE(ui->label1->text(), QStringLiteral("30 Search Engines Available"));

    ui->PageControl1->setCurrentWidget(ui->TabSheet2);
    apply(w, QStringLiteral("select:Excite|Lycos"));
    QCOMPARE(ui->label1->text(), QStringLiteral("2 of 30 items are selected"));

    // Moving between controls inside the tabs is no entry.
    ui->ListBox2->setFocus(Qt::OtherFocusReason);
    QCOMPARE(ui->label1->text(), QStringLiteral("2 of 30 items are selected"));

    // Nor is coming back from a dialog.
    {
        // The driver rejects whichever dialog opens. TransparentButton4 opens the save dialog,
        // here after major has filled the choice.
        DialogDriver driver([](NamedListDialog *d) { d->reject(); });
        ui->BitBtn5->click();
        ui->TransparentButton4->click();
        QVERIFY(driver.seen());
    }
    // This waits until the modal dialog is gone before checking where focus came back to.
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(w.showActive());
    QCOMPARE(QApplication::focusWidget(), ui->ListBox2);
    QCOMPARE(ui->label1->text(), QStringLiteral("2 of 30 items are selected"));

    // A control of the window outside the tabs, then back inside.
    auto *outside = new QLineEdit(w->centralWidget());
    outside->show();
    outside->setFocus(Qt::OtherFocusReason);
    QCOMPARE(QApplication::focusWidget(), outside);
    QCOMPARE(ui->label1->text(), QStringLiteral("2 of 30 items are selected"));
    // Only this move, from outside into the tabs, resets label1.
    ui->ListBox1->setFocus(Qt::OtherFocusReason);
    QCOMPARE(QApplication::focusWidget(), ui->ListBox1);
    QCOMPARE(ui->label1->text(), QStringLiteral("30 Search Engines Available"));
}

// ---------------------------------------------------------------- engine lists

void TestEngines::saveOverwriteLoadDelete()
{
    BaseFolder base(withEngines());
    MainWindow w(base);
    QVERIFY(w.showActive());
    Ui::Form1 *ui = w.ui();

    // Save the nine under "Mine".
    ui->BitBtn5->click();
    {
        DialogDriver driver(pressOkWith(QStringLiteral("Mine")));
        ui->TransparentButton4->click();
        QVERIFY(driver.seen());
        QVERIFY(!driver.leftOpen());
        QCOMPARE(driver.title(), QStringLiteral("Save Engine List"));
    }
    // A saved list is the file sites/<name>.lmx with one CRLF line per engine in choice order. Its
    // name becomes a line of sites/englist.lmx.
    QCOMPARE(readBytes(base.path("sites/Mine.lmx")), crlf(kMajorSorted));
    QCOMPARE(readBytes(base.path("sites/englist.lmx")), QByteArray("Mine\r\n"));

    // A second list, then "Mine" again with another choice: one line for it.
    {
        // "Second" is saved with the same nine, which the load below relies on.
        DialogDriver driver(pressOkWith(QStringLiteral("Second")));
        ui->TransparentButton4->click();
        QVERIFY(driver.seen());
    }
    // Clear, then move excite and Galaxy: this is the new choice that overwrites Mine.
    ui->Button3->click();
    ui->PageControl1->setCurrentWidget(ui->TabSheet2);
    apply(w, QStringLiteral("select:excite|Galaxy"));
    ui->Button1->click();
    {
        DialogDriver driver(pressOkWith(QStringLiteral("Mine")));
        ui->TransparentButton4->click();
        QVERIFY(driver.seen());
    }
    // Overwriting replaces Mine's file and leaves a single "Mine" line in englist.lmx.
    QCOMPARE(readBytes(base.path("sites/Mine.lmx")), crlf({"excite", "Galaxy"}));
    QCOMPARE(readBytes(base.path("sites/englist.lmx")), QByteArray("Mine\r\nSecond\r\n"));

    // Load "Second": the choice and its copy are replaced.
    {
        DialogDriver driver(pressOkWith(QStringLiteral("Second")));
        // TransparentButton3 opens the load dialog. Loading Second replaces the excite/Galaxy
        // choice with the nine.
        ui->TransparentButton3->click();
        QVERIFY(driver.seen());
        QVERIFY(!driver.leftOpen());
        QCOMPARE(driver.title(), QStringLiteral("Load Engine List"));
    }
    QCOMPARE(listItems(ui->ListBox2), kMajorSorted);
    checkCopy(w);
    QCOMPARE(ui->Label3->text(), QStringLiteral("9 Engines to be submitted"));

    // Delete "Mine" by its typed name: file and name go, the dialog stays open.
    {
        bool openAfterDelete = false;
        QStringList listed;
        // The visibility and the listed names are read inside the driver before it rejects,
        // because they can only be checked while the dialog is still open after the delete.
        DialogDriver driver([&](NamedListDialog *d) {
            typeAndPress(d, QStringLiteral("Mine"), d->deleteButton());
            openAfterDelete = d->isVisible();
            listed = d->nameBox()->items();
            d->reject();
        });
        ui->TransparentButton3->click();
        QVERIFY(driver.seen());
        QVERIFY(openAfterDelete);
        QCOMPARE(listed, QStringList{"Second"});
    }
    QVERIFY(!QFile::exists(base.path("sites/Mine.lmx")));
    QCOMPARE(readBytes(base.path("sites/englist.lmx")), QByteArray("Second\r\n"));
    QCOMPARE(listItems(ui->ListBox2), kMajorSorted);  // a delete loads nothing
    checkCopy(w);
    QVERIFY(Messages::shown().isEmpty());
}

void TestEngines::loadNameOutsideNameList()
{
    BaseFolder base(withEngines());
    writeBytes(base.path("sites/englist.lmx"), "Listed\r\n");
    // englist.lmx names only "Listed", yet the unlisted file still loads. "alpha" is not an
    // available engine, and ignoring case it sorts before "Alta Vista" because 'p' precedes 't'.
    writeBytes(base.path("sites/Unlisted.lmx"), "Yahoo\r\nalpha\r\nLycos\r\nAlta Vista\r\n");
    MainWindow w(base);
    DialogDriver driver(pressOkWith(QStringLiteral("Unlisted")));
    w.ui()->TransparentButton3->click();
    QVERIFY(driver.seen());
    // Taken as they stand, in the list's sorted order.
    QCOMPARE(listItems(w.ui()->ListBox2), (QStringList{"alpha", "Alta Vista", "Lycos", "Yahoo"}));
    checkCopy(w);
    QCOMPARE(w.ui()->Label3->text(), QStringLiteral("4 Engines to be submitted"));
}

// ---------------------------------------------------------------- during a run

void TestEngines::choiceLockedDuringRun()
{
    // One engine whose server takes the request and never answers: the run
    // waits, and meanwhile every handler that could change the choice is tried.
    BaseFolder base(withEngines());
    HangingEngine engine(base);
    // A saved list exists, so the load handler would have something to load if it acted.
    writeBytes(base.path("sites/englist.lmx"), "Saved\r\n");
    writeBytes(base.path("sites/Saved.lmx"), "Lycos\r\n");
    MainWindow w(base);
    Ui::Form1 *ui = w.ui();
    engine.choose(w);
    ui->ListBox4->addItem(QStringLiteral("http://site.example/"));
    SiteRecord site;  // the run submits the site controls
    site.forward = QStringLiteral("http://");
    site.page = QStringLiteral("site.example/");
    w->siteData()->setSiteRecord(site);
    // Row 3 of ListBox1 is selected so the move and double-click handlers have a selection to act
    // on.
    ui->ListBox1->selectionModel()->select(ui->ListBox1->model()->index(3, 0), QItemSelectionModel::Select);
    ui->PageControl1->setCurrentWidget(ui->TabSheet2);

    QStringList changedBy;
    std::unique_ptr<DialogDriver> driver;
    engine.submit(w, [&] {
        const QStringList choice = listItems(ui->ListBox2);
        const QStringList copy = listItems(ui->ListBox3);
        const QString label3 = ui->Label3->text();
        // A current row gives ListBox2DblClick an item it could remove.
        ui->ListBox2->setCurrentRow(0);
        // This driver would answer a load dialog with "Saved". The later !driver->seen() shows
        // that no handler opened one.
        driver = std::make_unique<DialogDriver>(pressOkWith(QStringLiteral("Saved")));
        // The handlers are called directly through member pointers, bypassing the widgets.
        const QList<QPair<const char *, void (EnginesTab::*)()>> handlers = {
            {"Button1Click", &EnginesTab::Button1Click},
            {"ListBox1DblClick", &EnginesTab::ListBox1DblClick},
            {"Button2Click", &EnginesTab::Button2Click},
            {"BitBtn5Click", &EnginesTab::BitBtn5Click},
            {"Button3Click", &EnginesTab::Button3Click},
            {"ListBox2DblClick", &EnginesTab::ListBox2DblClick},
            {"TransparentButton3Click", &EnginesTab::TransparentButton3Click},
        };
        for (const auto &h : handlers) {
            (w->engines()->*h.second)();
            // Every handler is judged against the state captured once before the loop. A change by
            // one handler would therefore also flag every handler after it.
            if (listItems(ui->ListBox2) != choice || listItems(ui->ListBox3) != copy || ui->Label3->text() != label3
                || ui->PageControl1->currentWidget() != ui->TabSheet2)
                changedBy << QString::fromLatin1(h.first);
        }
    });
    QVERIFY(engine.reached);
    QVERIFY(engine.running);
    QCOMPARE(changedBy, QStringList());
    QVERIFY(!driver->seen());
    QVERIFY(!w->runPanel()->isRunning());

    // Idle again: the same handlers act.
    w->engines()->BitBtn5Click();
    QCOMPARE(listItems(ui->ListBox2), kMajorSorted);
    checkCopy(w);
}

QTEST_MAIN(TestEngines)
#include "tst_engines.moc"
