// The Submit tab's Sites to Submit list: the current site added on entering
// the tab, Add and Remove, what a change of tab refreshes, and the batch lists
// saved, loaded and deleted through their dialogs the way a user does.
#include "workbenchfixture.h"

#include "httpserverfixture.h"
#include "ledcounter.h"
#include "namedlistloaddialog.h"
#include "namedlists.h"
#include "namedlistsavedialog.h"

#include "ui_submitUnit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

namespace {

// The main window on an installed base folder.
struct Window : MainWindow
{
    using MainWindow::MainWindow;
    // Fills Sites to Submit directly (not through the handlers under test).
    void setSites(const QStringList &sites) const
    {
        ui()->ListBox4->clear();
        ui()->ListBox4->addItems(sites);
    }
};

const QStringList kThree = {"http://alpha.example/", "http://Beta.example/x", "https://gamma.example/"};

}  // namespace

class TestSitesToSubmit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareApplication(); }
    void init() { Messages::clear(); }

    void enterSubmitTab_data();
    void enterSubmitTab();
    void add_data();
    void add();
    void addTypedPrefixOfStoredUrl();
    void remove();
    void removeTwice();
    void tabChange_data();
    void tabChange();
    void tabChangeThenAdd();
    void selectAllEnginesSkipsTabChange();

    void saveOverwriteLoadDelete();
    void loadSortsWithoutRegardToCase();

    void sitesLockedDuringRun();
};

// ---------------------------------------------------------------- the list

void TestSitesToSubmit::enterSubmitTab_data()
{
    QTest::addColumn<QStringList>("entries");  // "forward|page" typed before each entry
    QTest::addColumn<QStringList>("sites");

    QTest::newRow("no page") << QStringList{"http://|"} << QStringList{};
    QTest::newRow("nothing at all") << QStringList{"|"} << QStringList{};
    QTest::newRow("twice the same site") << QStringList{"http://|a.example/", "http://|a.example/"}
                                         << QStringList{"http://a.example/"};
    QTest::newRow("case variant is a second site") << QStringList{"http://|A.example/", "http://|a.example/"}
                                                   << QStringList{"http://A.example/", "http://a.example/"};
    QTest::newRow("sorted without regard to case")
        << QStringList{"http://|zeta.example/", "https://|beta.example/", "http://|Alpha.example/"}
        << QStringList{"http://Alpha.example/", "http://zeta.example/", "https://beta.example/"};
    QTest::newRow("only exactly http:// is no site") << QStringList{"https://|"} << QStringList{"https://"};
}

void TestSitesToSubmit::enterSubmitTab()
{
    QFETCH(QStringList, entries);
    QFETCH(QStringList, sites);

    BaseFolder base(BaseLayout::installed());
    Window w(base);
    QVERIFY(w.showActive());
    Ui::Form1 *ui = w.ui();
    for (const QString &entry : entries) {
        // Typed on the Site Data tab, then the Submit tab is chosen: the focus
        // leaves the page edit (which builds `url`) and moves into the Submit tab.
        ui->PageControl1->setCurrentWidget(ui->TabSheet1);
        ui->url2->setFocus(Qt::OtherFocusReason);
        ui->url1->setEditText(entry.section(QLatin1Char('|'), 0, 0));
        ui->url2->setText(entry.section(QLatin1Char('|'), 1));
        ui->PageControl1->setCurrentWidget(ui->TabSheet3);
        QVERIFY(ui->TabSheet3->isAncestorOf(QApplication::focusWidget()));
        // Moving about inside the tab is no entry.
        ui->ListBox4->setFocus(Qt::OtherFocusReason);
        ui->sitestosubmitcb->setFocus(Qt::OtherFocusReason);
    }
    QCOMPARE(listItems(ui->ListBox4), sites);
    QVERIFY(Messages::shown().isEmpty());
}

void TestSitesToSubmit::add_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("sites");

    QTest::newRow("empty") << "" << kThree;
    QTest::newRow("already listed") << "http://Beta.example/x" << kThree;
    QTest::newRow("case variant") << "http://beta.example/x"
                                  << QStringList{"http://alpha.example/", "http://Beta.example/x",
                                                 "http://beta.example/x", "https://gamma.example/"};
    QTest::newRow("no page, added unchanged")
        << "http://"
        << QStringList{"http://", "http://alpha.example/", "http://Beta.example/x", "https://gamma.example/"};
    QTest::newRow("any text") << "Zz top" << QStringList{kThree} + QStringList{"Zz top"};
}

void TestSitesToSubmit::add()
{
    QFETCH(QString, text);
    QFETCH(QStringList, sites);

    BaseFolder base(BaseLayout::installed());
    Window w(base);
    w.setSites(kThree);
    w.ui()->sitestosubmitcb->setEditText(text);
    w.ui()->siestosubmitaddb->click();
    QCOMPARE(listItems(w.ui()->ListBox4), sites);
    QCOMPARE(w.ui()->sitestosubmitcb->currentText(), text);
    QVERIFY(Messages::shown().isEmpty());
}

// The combo box offers the stored URLs but completes nothing: Add takes the
// text as typed.
void TestSitesToSubmit::addTypedPrefixOfStoredUrl()
{
    BaseFolder base(BaseLayout::installed());
    writeBytes(base.path("sites/lmxurls.lmx"), crlf({"http://www.example.com/page.html", "http://www.other.test/"}));
    Window w(base);
    QVERIFY(w.showActive());
    Ui::Form1 *ui = w.ui();
    ui->PageControl1->setCurrentWidget(ui->TabSheet3);
    ui->sitestosubmitcb->setFocus(Qt::MouseFocusReason);
    QCOMPARE(ui->sitestosubmitcb->count(), 2);  // entering the box offered the stored URLs

    ui->sitestosubmitcb->lineEdit()->clear();
    QTest::keyClicks(ui->sitestosubmitcb->lineEdit(), QStringLiteral("http://www.ex"));
    QCOMPARE(ui->sitestosubmitcb->currentText(), QStringLiteral("http://www.ex"));
    QTest::mouseClick(ui->siestosubmitaddb, Qt::LeftButton);
    QCOMPARE(listItems(ui->ListBox4), QStringList{"http://www.ex"});
    QVERIFY(Messages::shown().isEmpty());
}

void TestSitesToSubmit::remove()
{
    BaseFolder base(BaseLayout::installed());
    Window w(base);
    QVERIFY(w.showActive());
    Ui::Form1 *ui = w.ui();
    ui->PageControl1->setCurrentWidget(ui->TabSheet3);
    w.setSites(kThree);

    // Nothing selected: the message box, and nothing goes.
    ui->TransparentButton1->click();
    QCOMPARE(Messages::shown().size(), 1);
    QCOMPARE(Messages::shown().first().text, QStringLiteral("You must first select an entry."));
    QCOMPARE(Messages::shown().first().caption, QStringLiteral("Attention!"));
    QCOMPARE(listItems(ui->ListBox4), kThree);

    // The site the user clicked goes.
    Messages::clear();
    const QPoint at = ui->ListBox4->visualItemRect(ui->ListBox4->item(1)).center();
    QTest::mouseClick(ui->ListBox4->viewport(), Qt::LeftButton, {}, at);
    ui->TransparentButton1->click();
    QCOMPARE(listItems(ui->ListBox4), (QStringList{"http://alpha.example/", "https://gamma.example/"}));
    QVERIFY(Messages::shown().isEmpty());
}

// Remove takes the selected site and leaves none selected: a second Remove
// asks for a choice instead of taking a neighbour.
void TestSitesToSubmit::removeTwice()
{
    BaseFolder base(BaseLayout::installed());
    Window w(base);
    QVERIFY(w.showActive());
    Ui::Form1 *ui = w.ui();
    ui->PageControl1->setCurrentWidget(ui->TabSheet3);
    w.setSites({"a", "b", "c"});

    QTest::mouseClick(ui->ListBox4->viewport(), Qt::LeftButton, {},
                      ui->ListBox4->visualItemRect(ui->ListBox4->item(0)).center());
    QTest::mouseClick(ui->TransparentButton1, Qt::LeftButton);
    QCOMPARE(listItems(ui->ListBox4), (QStringList{"b", "c"}));
    QVERIFY(Messages::shown().isEmpty());

    QTest::mouseClick(ui->TransparentButton1, Qt::LeftButton);
    QCOMPARE(Messages::shown().size(), 1);
    QCOMPARE(Messages::shown().first().text, QStringLiteral("You must first select an entry."));
    QCOMPARE(Messages::shown().first().caption, QStringLiteral("Attention!"));
    QCOMPARE(listItems(ui->ListBox4), (QStringList{"b", "c"}));
}

void TestSitesToSubmit::tabChange_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("comboText");
    QTest::addColumn<bool>("withUrlList");

    QTest::newRow("a site") << "http://site.example/page"
                            << "http://site.example/page" << true;
    QTest::newRow("no page") << "http://"
                             << "typed before" << true;
    QTest::newRow("no url") << ""
                            << "typed before" << true;
    QTest::newRow("https, no url list") << "https://x.example/"
                                        << "https://x.example/" << false;
}

void TestSitesToSubmit::tabChange()
{
    QFETCH(QString, url);
    QFETCH(QString, comboText);
    QFETCH(bool, withUrlList);

    BaseFolder base(BaseLayout::installed());
    if (withUrlList)
        writeBytes(base.path("sites/lmxurls.lmx"),
                   crlf({"http://zeta.example/", "http://Alpha.example/", "http://beta.example/"}));
    Window w(base);
    Ui::Form1 *ui = w.ui();
    ui->BitBtn5->click();              // nine engines to submit
    delete ui->ListBox3->takeItem(0);  // as the run does: the LED counts the copy
    ui->Label2->setText(QStringLiteral("marker"));
    ui->url->setText(url);
    ui->sitestosubmitcb->setEditText(QStringLiteral("typed before"));
    ui->search->setItems({"old"});
    ui->search->setText(QStringLiteral("search text"));

    ui->PageControl1->setCurrentWidget(ui->TabSheet5);

    QCOMPARE(ui->sitestosubmitcb->currentText(), comboText);
    QCOMPARE(ui->Label2->text(), QStringLiteral("Engines to Submit:"));
    QCOMPARE(ui->ledn1->value(), 8);
    const QStringList searchItems = withUrlList
        ? QStringList{"http://Alpha.example/", "http://beta.example/", "http://zeta.example/"}
        : QStringList{"old"};
    QCOMPARE(ui->search->items(), searchItems);
    QCOMPARE(ui->search->text(), QStringLiteral("search text"));
    QVERIFY(Messages::shown().isEmpty());
}

void TestSitesToSubmit::tabChangeThenAdd()
{
    BaseFolder base(BaseLayout::installed());
    Window w(base);
    Ui::Form1 *ui = w.ui();
    ui->url1->setEditText(QStringLiteral("http://"));
    ui->url2->setText(QStringLiteral("shop.example/"));
    w->siteData()->recomputeUrl();
    ui->PageControl1->setCurrentWidget(ui->TabSheet2);
    ui->siestosubmitaddb->click();
    QCOMPARE(listItems(ui->ListBox4), QStringList{"http://shop.example/"});
}

// "Select All Engines" shows the Submit tab itself: the tab-change handler
// (which puts the site's URL into the combo box) does not run, so what the user
// typed there stays. A tab the user picks still runs it.
void TestSitesToSubmit::selectAllEnginesSkipsTabChange()
{
    BaseFolder base(BaseLayout::installed());
    Window w(base);
    QVERIFY(w.showActive());
    Ui::Form1 *ui = w.ui();
    ui->url1->setEditText(QStringLiteral("http://"));
    ui->url2->setText(QStringLiteral("shop.example/"));
    w->siteData()->recomputeUrl();
    ui->PageControl1->setCurrentWidget(ui->TabSheet2);
    ui->sitestosubmitcb->setEditText(QStringLiteral("http://typed.example/"));
    ui->Label2->setText(QStringLiteral("marker"));

    QTest::mouseClick(ui->Button2, Qt::LeftButton);
    QCOMPARE(ui->PageControl1->currentWidget(), ui->TabSheet3);
    QCOMPARE(ui->sitestosubmitcb->currentText(), QStringLiteral("http://typed.example/"));
    QCOMPARE(listItems(ui->ListBox2), listItems(ui->ListBox1));
    QCOMPARE(ui->Label2->text(), QStringLiteral("Engines to Submit:"));  // written by the button itself

    // The user clicks the Options tab.
    QTabBar *bar = ui->PageControl1->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(ui->PageControl1->indexOf(ui->TabSheet5)).center());
    QCOMPARE(ui->PageControl1->currentWidget(), ui->TabSheet5);
    QCOMPARE(ui->sitestosubmitcb->currentText(), QStringLiteral("http://shop.example/"));
    QVERIFY(Messages::shown().isEmpty());
}

// ---------------------------------------------------------------- batch lists

void TestSitesToSubmit::saveOverwriteLoadDelete()
{
    BaseFolder base(BaseLayout::installed());
    Window w(base);
    QVERIFY(w.showActive());
    Ui::Form1 *ui = w.ui();

    // Built through Add, saved as "Week".
    for (const QString &site : {kThree[2], kThree[0], kThree[1]}) {
        ui->sitestosubmitcb->setEditText(site);
        ui->siestosubmitaddb->click();
    }
    QCOMPARE(listItems(ui->ListBox4), kThree);
    {
        DialogDriver driver(pressOkWith(QStringLiteral("Week")));
        ui->BitBtn10->click();
        QVERIFY(driver.seen());
        QVERIFY(!driver.leftOpen());
        QCOMPARE(driver.title(), QStringLiteral("Save Batch List"));
    }
    QCOMPARE(readBytes(base.path("sites/Week.lmb")), crlf(kThree));
    QCOMPARE(readBytes(base.path("sites/lmxbatch.lmx")), QByteArray("Week\r\n"));

    // A second list, then "Week" again with fewer sites: one line for it.
    {
        DialogDriver driver(pressOkWith(QStringLiteral("Month")));
        ui->BitBtn10->click();
        QVERIFY(driver.seen());
    }
    ui->PageControl1->setCurrentWidget(ui->TabSheet3);
    QTest::mouseClick(ui->ListBox4->viewport(), Qt::LeftButton, {},
                      ui->ListBox4->visualItemRect(ui->ListBox4->item(0)).center());
    ui->TransparentButton1->click();
    {
        DialogDriver driver(pressOkWith(QStringLiteral("Week")));
        ui->BitBtn10->click();
        QVERIFY(driver.seen());
    }
    QCOMPARE(readBytes(base.path("sites/Week.lmb")), crlf(kThree.mid(1)));
    QCOMPARE(readBytes(base.path("sites/lmxbatch.lmx")), QByteArray("Week\r\nMonth\r\n"));

    // Loading "Month" gives the three sites back in their sorted order.
    {
        DialogDriver driver(pressOkWith(QStringLiteral("Month")));
        ui->BitBtn9->click();
        QVERIFY(driver.seen());
        QVERIFY(!driver.leftOpen());
        QCOMPARE(driver.title(), QStringLiteral("Load Batch List"));
    }
    QCOMPARE(listItems(ui->ListBox4), kThree);

    // A double click on a name loads it as OK does.
    {
        DialogDriver driver([](NamedListDialog *d) {
            QListWidget *list = d->nameBox()->listWidget();
            const int row = d->nameBox()->items().indexOf(QStringLiteral("Week"));
            const QPoint at = list->visualItemRect(list->item(row)).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        });
        ui->BitBtn9->click();
        QVERIFY(driver.seen());
        QVERIFY(!driver.leftOpen());
    }
    QCOMPARE(listItems(ui->ListBox4), kThree.mid(1));

    // Delete "Month" by its typed name; the dialog stays open, nothing loads.
    {
        bool openAfterDelete = false;
        QStringList listed;
        DialogDriver driver([&](NamedListDialog *d) {
            typeAndPress(d, QStringLiteral("Month"), d->deleteButton());
            openAfterDelete = d->isVisible();
            listed = d->nameBox()->items();
            d->reject();
        });
        ui->BitBtn9->click();
        QVERIFY(driver.seen());
        QVERIFY(openAfterDelete);
        QCOMPARE(listed, QStringList{"Week"});
    }
    QVERIFY(!QFile::exists(base.path("sites/Month.lmb")));
    QCOMPARE(readBytes(base.path("sites/lmxbatch.lmx")), QByteArray("Week\r\n"));
    QCOMPARE(listItems(ui->ListBox4), kThree.mid(1));
    QVERIFY(Messages::shown().isEmpty());
}

void TestSitesToSubmit::loadSortsWithoutRegardToCase()
{
    BaseFolder base(BaseLayout::installed());
    writeBytes(base.path("sites/lmxbatch.lmx"), "Listed\r\n");
    writeBytes(base.path("sites/Hand.lmb"), crlf({"http://b.example/", "HTTP://C.example/", "http://A.example/"}));
    Window w(base);
    w.setSites({"http://old.example/"});
    DialogDriver driver(pressOkWith(QStringLiteral("Hand")));
    w.ui()->BitBtn9->click();
    QVERIFY(driver.seen());
    QCOMPARE(listItems(w.ui()->ListBox4), (QStringList{"http://A.example/", "http://b.example/", "HTTP://C.example/"}));
}

// ---------------------------------------------------------------- during a run

void TestSitesToSubmit::sitesLockedDuringRun()
{
    // One engine whose server takes the request and never answers: the run
    // waits, and meanwhile every handler that could change the sites is tried.
    BaseFolder base(BaseLayout::installed());
    HangingEngine engine(base);
    writeBytes(base.path("sites/lmxbatch.lmx"), "Saved\r\n");
    writeBytes(base.path("sites/Saved.lmb"), "http://saved.example/\r\n");
    Window w(base);
    Ui::Form1 *ui = w.ui();
    engine.choose(w);
    w.setSites(kThree);
    SiteRecord site;  // the run submits the site controls; `url` is what entering the tab adds
    site.forward = QStringLiteral("http://");
    site.page = QStringLiteral("new.example/");
    w->siteData()->setSiteRecord(site);
    ui->sitestosubmitcb->setEditText(QStringLiteral("http://other.example/"));

    QStringList changedBy;
    QStringList messages;
    std::unique_ptr<DialogDriver> driver;
    engine.submit(w, [&] {
        ui->ListBox4->setCurrentRow(1);  // something Remove would take
        Messages::clear();
        driver = std::make_unique<DialogDriver>(pressOkWith(QStringLiteral("Saved")));
        const QList<QPair<const char *, void (SubmitTab::*)()>> handlers = {
            {"TabSheet3Enter", &SubmitTab::TabSheet3Enter},
            {"siestosubmitaddbClick", &SubmitTab::siestosubmitaddbClick},
            {"sitestosubmitRemovebClick", &SubmitTab::sitestosubmitRemovebClick},
            {"BitBtn9Click", &SubmitTab::BitBtn9Click},
        };
        for (const auto &h : handlers) {
            (w->submit()->*h.second)();
            if (listItems(ui->ListBox4) != kThree)
                changedBy << QString::fromLatin1(h.first);
        }
        messages = Messages::shownTexts();
    });
    QVERIFY(engine.reached);
    QVERIFY(engine.running);
    QCOMPARE(changedBy, QStringList());
    QCOMPARE(messages, QStringList());
    QVERIFY(!driver->seen());
    QVERIFY(!w->runPanel()->isRunning());

    // Idle again: the same handlers act.
    w->submit()->siestosubmitaddbClick();
    QVERIFY(listItems(ui->ListBox4).contains(QStringLiteral("http://other.example/")));
}

QTEST_MAIN(TestSitesToSubmit)
#include "tst_sitestosubmit.moc"
