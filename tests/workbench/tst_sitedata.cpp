// The Site Data tab: the full URL, Save Current Site, Load Saved Site, Clear
// All Fields, the URL combo boxes and the description's length, driven through
// the main window on a temporary base folder.
#include "workbenchfixture.h"
#include "ui_submitUnit.h"

#include "lprofile.h"
#include "profilestore.h"
#include "sprofile.h"

#include <QComboBox>
#include <QListWidget>
#include <QTabWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QToolButton>
#include <QtTest>

namespace {

// The names of the plain edits of the record, in the tab's order after `title`.
const QStringList kContactEdits = {"name",  "email", "company", "address", "city",
                                   "state", "zip",   "country", "phone",   "fax"};

// A base folder with the installation's lists, and the main window on it.
struct Window
{
    // Member order matters: base is declared before w, so it is built first and outlives the
    // window that reads from it.
    BaseFolder base{BaseLayout::installedLists()};
    MainWindow w{base};

    // The log is cleared after the window is built, so messages from start-up are not counted by
    // the tests.
    Window() { Messages::clear(); }

    QString sites() const { return base.sites(); }
    // A new store over the sites folder on each call, so it reads what is currently on disk.
    ProfileStore store() const { return ProfileStore(sites()); }

    QComboBox *url1() const { return w.ui()->url1; }
    QLineEdit *edit(const QString &name) const { return control<QLineEdit>(w.get(), name); }
    QString url() const { return edit("url")->text(); }
    QPlainTextEdit *desc() const { return w.ui()->desc; }
    QComboBox *category() const { return w.ui()->category; }
    QLabel *lastruntext() const { return w.ui()->lastruntext; }
    // Takes a pointer to a member of the generated form, so a test names the button at compile
    // time. The string overload serves data tables.
    void click(QToolButton *Ui::Form1::*button) const { QTest::mouseClick(w.ui()->*button, Qt::LeftButton); }
    // For a table that names the button.
    void click(const QString &button) const
    {
        QTest::mouseClick(control<QToolButton>(w.get(), button), Qt::LeftButton);
    }

    // Sets only the scheme combo and the page edit. The full url field is not recomputed here;
    // urlRecompute shows which later actions do that.
    void setPage(const QString &scheme, const QString &page) const
    {
        url1()->setEditText(scheme);
        edit("url2")->setText(page);
    }
};

// A record with every field non-empty and distinct, so a field lost or swapped on save, load or
// clear shows up in the field-by-field comparison.
SiteRecord fullSite()
{
    SiteRecord r;
    r.forward = "custom://";  // a typed scheme is kept as it stands
    r.page = "www.example.test/shop/";
    r.title = "Example Shop";
    r.desc = QStringList{"Fine goods"};
    r.category = "Shopping";
    // Keywords 1 to 18 are stored at indexes 0 to 17, matching the edits "key1" to "key18".
    for (int i = 0; i < 18; ++i)
        r.keys[size_t(i)] = QStringLiteral("keyword %1").arg(i + 1);
    r.name = "Ann Smith";
    r.email = "ann@example.test";
    r.company = "Example Ltd";
    r.address = "1 High Street";
    r.city = "Leeds";
    r.state = "WY";
    r.zip = "LS1 1AA";
    r.country = "UK";
    r.phone = "0113 000";
    r.fax = "0113 001";
    return r;
}

// Types a record into the controls one by one, as the user does.
void enterSite(const Window &win, const SiteRecord &r)
{
    // Fills the controls in the tab's order. The description's lines are joined with "\n" into the
    // memo, and the ten contact values follow the order of kContactEdits.
    win.setPage(r.forward, r.page);
    win.edit("title")->setText(r.title);
    win.desc()->setPlainText(r.desc.join('\n'));
    win.category()->setEditText(r.category);
    for (int i = 0; i < 18; ++i)
        win.edit(QStringLiteral("key%1").arg(i + 1))->setText(r.keys[size_t(i)]);
    const QStringList values = {r.name,  r.email, r.company, r.address, r.city,
                                r.state, r.zip,   r.country, r.phone,   r.fax};
    for (int i = 0; i < kContactEdits.size(); ++i)
        win.edit(kContactEdits[i])->setText(values[i]);
}

// What the controls hold, field by field, for readable failures.
QStringList shownFields(const Window &win)
{
    // The order here (scheme, page, title, description, category, 18 keywords, the contact edits)
    // must match fieldsOf exactly, or every comparison of the two fails.
    QStringList f = {win.url1()->currentText(), win.edit("url2")->text(), win.edit("title")->text(),
                     win.desc()->toPlainText(), win.category()->currentText()};
    for (int i = 1; i <= 18; ++i)
        f << win.edit(QStringLiteral("key%1").arg(i))->text();
    for (const QString &n : kContactEdits)
        f << win.edit(n)->text();
    return f;
}

// The same field order as shownFields, built from a record. The description's lines are joined
// with "\n" as the memo shows them.
QStringList fieldsOf(const SiteRecord &r)
{
    QStringList f = {r.forward, r.page, r.title, r.desc.join('\n'), r.category};
    for (const QString &k : r.keys)
        f << k;
    f << r.name << r.email << r.company << r.address << r.city << r.state << r.zip << r.country << r.phone << r.fax;
    return f;
}

}  // namespace

class TestSiteData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Messages::setRecording(true);
        Tmaillist::setRecording(true);  // first starts: the sign-up shows nothing
    }
    void init() { Messages::clear(); }

    void urlRecompute_data();
    void urlRecompute();
    void leavingUrl2WithTheKeyboard();
    void saveAndLoadFullSite();
    void loadMissingKeysGivesDefaults();
    void clearAllFields();
    void refusals_data();
    void refusals();
    void urlCombosReload();
    void searchTabEnteredByFocus();
    void typedTextIsNotCompleted_data();
    void typedTextIsNotCompleted();
    void descriptionLimit();
    void storedDescriptionLoadsWhole_data();
    void storedDescriptionLoadsWhole();
};

void TestSiteData::urlRecompute_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("expected");
    QTest::newRow("changing url1 alone") << "none"
                                         << "http://a.test/";
    QTest::newRow("leaving url2 unchanged") << "leave"
                                            << "x://a.test/";
    QTest::newRow("window deactivated in url2") << "deactivate"
                                                << "http://a.test/";
    QTest::newRow("save, then cancel") << "save-cancel"
                                       << "x://a.test/";
    QTest::newRow("load") << "load"
                          << "https://p.test/";
    QTest::newRow("load, then cancel") << "load-cancel"
                                       << "x://a.test/";
    QTest::newRow("clear") << "clear"
                           << "";
}

void TestSiteData::urlRecompute()
{
    QFETCH(QString, action);
    QFETCH(QString, expected);

    Window win;
    SiteRecord stored = fullSite();
    stored.forward = "https://";
    stored.page = "p.test/";
    win.store().save("P", stored);

    win.setPage("http://", "a.test/");
    // The exit handler is called directly to fix the starting url before the scheme changes.
    win.w->siteData()->url2Exit();
    QCOMPARE(win.url(), QString("http://a.test/"));
    // Changing the scheme alone must not touch the url field, as the "none" row shows.
    win.url1()->setEditText("x://");

    if (action == "leave" || action == "deactivate") {
        QVERIFY(win.w.showActive());
        win.edit("url2")->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(win.edit("url2")->hasFocus());
        if (action == "leave") {
            win.edit("title")->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(win.edit("title")->hasFocus());
        } else {
            // Another window takes the focus; `url2` stays the window's focus control.
            QWidget other;
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            // The window keeps url2 as its focus widget while another window is active, so this
            // does not count as leaving url2, and the old url stays.
            QCOMPARE(win.w->focusWidget(), win.edit("url2"));
        }
    } else if (action == "save-cancel") {
        ModalDriver<Tsitesave> driver([](Tsitesave *d) { d->reject(); });
        win.click(&Ui::Form1::savedbb);
        QVERIFY(driver.seen());
    } else if (action == "load") {
        ModalDriver<Tsiteload> driver(pressOkWith("P"));
        win.click(&Ui::Form1::loaddbb);
        QVERIFY(driver.seen());
    } else if (action == "load-cancel") {
        ModalDriver<Tsiteload> driver([](Tsiteload *d) { d->reject(); });
        win.click(&Ui::Form1::loaddbb);
        QVERIFY(driver.seen());
    } else if (action == "clear") {
        win.click(&Ui::Form1::cleardbb);
    }
    QCOMPARE(win.url(), expected);
    QCOMPARE(Messages::shownTexts(), QStringList());
}

void TestSiteData::leavingUrl2WithTheKeyboard()
{
    Window win;
    QVERIFY(win.w.showActive());
    win.setPage("http://", "site.test/");
    win.edit("url2")->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(win.edit("url2")->hasFocus());
    QCOMPARE(win.url(), QString());
    win.edit("title")->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(win.url(), QString("http://site.test/"));
}

// A full round trip: save under "Full", check the files, stamp a run date, clear, load again, then
// save again unchanged.
void TestSiteData::saveAndLoadFullSite()
{
    Window win;
    const SiteRecord site = fullSite();
    enterSite(win, site);
    // Overrides the one-line description with two lines, to check how line breaks are stored and
    // loaded.
    win.desc()->setPlainText("Line one\nLine two");

    {
        ModalDriver<Tsitesave> driver(pressOkWith("Full"));
        win.click(&Ui::Form1::savedbb);
        QVERIFY(driver.seen());
    }
    QCOMPARE(Messages::shownTexts(), QStringList());
    QCOMPARE(win.url(), QString("custom://www.example.test/shop/"));

    ProfileStore store = win.store();
    QCOMPARE(store.names(), QStringList{"Full"});
    QCOMPARE(store.urls(), QStringList{"custom://www.example.test/shop/"});
    QCOMPARE(store.profileForUrl("custom://www.example.test/shop/"), QString("Full"));
    const QByteArray profiles = readBytes(store.profilesPath());
    // In the profiles file, the two lines are joined with a space, and the value ends in a space
    // before CRLF.
    QVERIFY2(profiles.contains("\r\ndesc=Line one Line two \r\n"), profiles.constData());

    // The run date is stamped straight into the store, so the load below must show it from
    // LASTRUN.
    store.stampLastRun("Full", "03/04/2025");
    win.click(&Ui::Form1::cleardbb);
    QCOMPARE(win.lastruntext()->text(), QString("Last Submission: Unknown"));

    {
        ModalDriver<Tsiteload> driver([](Tsiteload *d) {
            // The load dialog must offer exactly the one saved name before it is typed.
            QCOMPARE(d->nameBox()->items(), QStringList{"Full"});
            typeAndPress(d, "Full", d->okButton());
        });
        win.click(&Ui::Form1::loaddbb);
        QVERIFY(driver.seen());
    }

    // Loading drops the trailing space and keeps one line, so the description comes back as "Line
    // one Line two".
    SiteRecord expected = site;
    expected.desc = QStringList{"Line one Line two"};
    QCOMPARE(shownFields(win), fieldsOf(expected));
    QCOMPARE(win.url(), QString("custom://www.example.test/shop/"));
    QCOMPARE(win.lastruntext()->text(), QString("Last Submission: 03/04/2025"));

    // Saved again unchanged: the description and LASTRUN stay as they were.
    {
        ModalDriver<Tsitesave> driver(pressOkWith("Full"));
        win.click(&Ui::Form1::savedbb);
        QVERIFY(driver.seen());
    }
    const QByteArray again = readBytes(store.profilesPath());
    QVERIFY(again.contains("\r\ndesc=Line one Line two \r\n"));
    // A second save under the same name keeps the stored description and LASTRUN, and the names
    // list still holds one "Full", with no duplicate added.
    QVERIFY(again.contains("LASTRUN=Last Submission: 03/04/2025\r\n"));
    QCOMPARE(store.names(), QStringList{"Full"});
}

// Loading a profile that has only some keys gives each missing field its default. It also replaces
// every field typed before the load.
void TestSiteData::loadMissingKeysGivesDefaults()
{
    Window win;
    writeBytes(win.sites() + "/lmxplist.lmx", "Sparse\r\n");
    // The profile has URL, TITLE present but empty, and key2, with no FORWARD and no LASTRUN.
    writeBytes(win.sites() + "/lmxprofiles.lmx", "[Sparse]\r\nURL=sparse.test/\r\nTITLE=\r\nkey2=two\r\n");
    enterSite(win, fullSite());
    win.lastruntext()->setText("Last Submission: earlier");

    {
        ModalDriver<Tsiteload> driver(pressOkWith("Sparse"));
        win.click(&Ui::Form1::loaddbb);
        QVERIFY(driver.seen());
    }

    // FORWARD is absent, so the scheme is empty and the url becomes "sparse.test/" with no scheme.
    SiteRecord expected;
    expected.page = "sparse.test/";
    expected.title = "";  // present with nothing after "="
    expected.desc = QStringList{"None Entered"};
    expected.category = "Miscellaneous";
    // key2 in the file is index 1, because keys are numbered from 1 and stored from 0.
    expected.keys[1] = "two";
    expected.email = ProfileStore::defaultEmail();
    expected.company = expected.address = expected.city = expected.country = "None Entered";
    expected.state = "NA";
    expected.zip = "00000";
    expected.phone = expected.fax = "000-000-0000";
    QCOMPARE(shownFields(win), fieldsOf(expected));
    QCOMPARE(win.url(), QString("sparse.test/"));
    // Without LASTRUN, the label falls back to "Unknown" and replaces "earlier".
    QCOMPARE(win.lastruntext()->text(), QString("Last Submission: Unknown"));
    QCOMPARE(Messages::shownTexts(), QStringList());
}

// Clear empties every field, sets the category to its prompt and empties the url. The last-run
// label stays as it was.
void TestSiteData::clearAllFields()
{
    Window win;
    enterSite(win, fullSite());
    win.w->siteData()->url2Exit();
    win.lastruntext()->setText("Last Submission: 01/01/2020");
    win.click(&Ui::Form1::cleardbb);

    SiteRecord empty;
    empty.category = "SELECT A CATEGORY";
    // The only non-empty field expected after clearing is the category prompt.
    QCOMPARE(shownFields(win), fieldsOf(empty));
    QCOMPARE(win.category()->currentText(), QString("SELECT A CATEGORY"));
    QCOMPARE(win.url(), QString());
    QCOMPARE(win.lastruntext()->text(), QString("Last Submission: 01/01/2020"));
    QCOMPARE(Messages::shownTexts(), QStringList());
}

// Each row names a button whose handler must refuse before opening its dialog, along with the
// message it shows.
void TestSiteData::refusals_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("withProfiles");
    QTest::addColumn<QString>("message");
    QTest::newRow("save without a page") << "savedbb" << true << "You must at least have a web site entered to save.";
    QTest::newRow("load before any save") << "loaddbb" << false << "You cannot load a site profile until you save one.";
}

// The load row lists a name but stores no profile, so the refusal depends on there being no stored
// profile, not on the names list.
void TestSiteData::refusals()
{
    QFETCH(QString, button);
    QFETCH(bool, withProfiles);
    QFETCH(QString, message);

    Window win;
    if (withProfiles)
        win.store().save("Old", fullSite());
    else
        writeBytes(win.sites() + "/lmxplist.lmx", "listed but never stored\r\n");
    // The page is empty, which is what the save row refuses on.
    win.setPage("http://", "");
    // A url set by hand shows that the handler returns before recomputing it.
    win.edit("url")->setText("http://kept.test/");
    const QByteArray profilesBefore = readBytes(win.store().profilesPath());

    DialogDriver driver([](NamedListDialog *d) { d->reject(); });
    win.click(button);
    QCOMPARE(Messages::shownTexts(), QStringList{message});
    // A dialog opened by the handler would have been met while it was open.
    QVERIFY(!driver.seen());
    QCOMPARE(win.url(), QString("http://kept.test/"));
    // The profiles file's bytes, or its absence, must be unchanged.
    QCOMPARE(readBytes(win.store().profilesPath()), profilesBefore);
}

// The submit combo reloads its items from the URL list when it gains the focus from another
// control. The search combo reloads on entering its tab. Typed text survives both.
void TestSiteData::urlCombosReload()
{
    Window win;
    auto *combo = win.w.ui()->sitestosubmitcb;
    auto *search = win.w.ui()->search;
    combo->addItems({"earlier"});
    combo->setEditText("typed text");
    search->setItems({"earlier"});
    search->setText("search text");

    // The focus moves into the combo box from another control of the window.
    QVERIFY(win.w.showActive());
    auto *tabs = win.w.ui()->PageControl1;
    tabs->setCurrentWidget(win.w.ui()->TabSheet3);
    // The text is set again after the tab change, so the check below starts from this text.
    combo->setEditText("typed text");
    auto *elsewhere = win.w.ui()->ListBox4;
    auto enterCombo = [&] {
        elsewhere->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(elsewhere->hasFocus());
        combo->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(combo->hasFocus());
    };

    // No URL list yet: the items stay as they are.
    enterCombo();
    // With no URL file yet, entering the tab leaves the items as they were.
    win.w->search()->TabSheet6Enter();
    QCOMPARE(combo->count(), 1);
    QCOMPARE(search->items(), QStringList{"earlier"});

    // The file's order is deliberately unsorted, with mixed case.
    writeBytes(win.sites() + "/lmxurls.lmx",
               "http://b.test/\r\nHTTP://A.test/\r\nhttp://c.test/\r\nhttp://a.test/\r\n");
    enterCombo();
    QStringList comboItems;
    for (int i = 0; i < combo->count(); ++i)
        comboItems << combo->itemText(i);
    // The submit combo keeps the file's order.
    QCOMPARE(comboItems, QStringList({"http://b.test/", "HTTP://A.test/", "http://c.test/", "http://a.test/"}));
    QCOMPARE(combo->currentText(), QString("typed text"));

    win.w->search()->TabSheet6Enter();
    QCOMPARE(search->items(), QStringList({"HTTP://A.test/", "http://a.test/", "http://b.test/", "http://c.test/"}));
    QCOMPARE(search->text(), QString("search text"));
}

// With the Search tab already current, entering one of its controls by focus still reloads the URL
// list, sorted, and the typed text is kept.
void TestSiteData::searchTabEnteredByFocus()
{
    Window win;
    QVERIFY(win.w.showActive());
    auto *tabs = win.w.ui()->PageControl1;
    tabs->setCurrentWidget(win.w.ui()->TabSheet6);
    tabs->tabBar()->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(tabs->tabBar()->hasFocus());

    // Stored while the tab is already open: entering one of its controls reloads.
    writeBytes(win.sites() + "/lmxurls.lmx", "http://z.test/\r\nhttp://y.test/\r\n");
    // The file is written while the tab is already open, so only focusing the control can bring
    // its contents in.
    auto *search = win.w.ui()->search;
    search->setText("kept");
    search->setFocus(Qt::MouseFocusReason);
    // The list is sorted, so y comes before z, even though z is first in the file.
    QTRY_COMPARE(search->items(), QStringList({"http://y.test/", "http://z.test/"}));
    QCOMPARE(search->text(), QString("kept"));
}

// Typing, pasting and line breaks all stop at DescMaxLength. By the numbers below, the limit is
// 256: 250 + 6 pasted characters, and 255 + 1 line break.
void TestSiteData::descriptionLimit()
{
    Window win;
    QPlainTextEdit *desc = win.desc();
    desc->setFocus();
    QTest::keyClicks(desc, QString(300, QLatin1Char('k')));
    QCOMPARE(desc->toPlainText(), QString(SiteDataTab::DescMaxLength, QLatin1Char('k')));

    // Pasting into the middle keeps what stood there and cuts the pasted text.
    desc->setPlainText(QString(250, QLatin1Char('a')));
    QTextCursor c = desc->textCursor();
    c.setPosition(10);
    desc->setTextCursor(c);
    desc->insertPlainText("0123456789");
    // 250 characters leave room for 6 of the 10 pasted ones, so "012345" goes in at position 10
    // and the other 240 "a"s follow, unchanged.
    QCOMPARE(desc->toPlainText(), QString(10, 'a') + "012345" + QString(240, 'a'));

    // Line breaks count as characters too.
    desc->setPlainText(QString(255, QLatin1Char('b')));
    desc->moveCursor(QTextCursor::End);
    // The Return makes 256, so none of the "more" typed after it is taken.
    QTest::keyClick(desc, Qt::Key_Return);
    QTest::keyClicks(desc, "more");
    QCOMPARE(desc->toPlainText().size(), SiteDataTab::DescMaxLength);
}

// The combo boxes offer their items but complete nothing: what the user types
// is what the box holds.
void TestSiteData::typedTextIsNotCompleted_data()
{
    // Each row names a combo box, the text to type and an existing item that begins with that
    // text. The item proves that completion could have happened.
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("anItem");  // an item the typed text begins
    QTest::newRow("scheme") << "url1"
                            << "h"
                            << "http://";
    QTest::newRow("category") << "category"
                              << "Bus"
                              << "Business => General";
}

void TestSiteData::typedTextIsNotCompleted()
{
    QFETCH(QString, combo);
    QFETCH(QString, typed);
    QFETCH(QString, anItem);

    Window win;
    QVERIFY(win.w.showActive());
    auto *box = control<QComboBox>(win.w.get(), combo);
    QVERIFY(box->findText(anItem) >= 0);
    box->setFocus(Qt::MouseFocusReason);
    box->lineEdit()->clear();
    QTest::keyClicks(box->lineEdit(), typed);
    QCOMPARE(box->currentText(), typed);
    // No selected text means no inline completion was appended after what was typed.
    QCOMPARE(box->lineEdit()->selectedText(), QString());
    // Leaving the box keeps it too.
    QTest::keyClick(box->lineEdit(), Qt::Key_Tab);
    QCOMPARE(box->currentText(), typed);
    // The record read from the tab must hold the typed text too, not only the control.
    const SiteRecord record = win.w->siteData()->siteRecord();
    QCOMPARE(combo == QLatin1String("url1") ? record.forward : record.category, typed);
}

// A stored description longer than the memo takes from the keyboard is shown
// and used whole, from a profile and from the last site alike; typing into it
// adds nothing.
void TestSiteData::storedDescriptionLoadsWhole_data()
{
    QTest::addColumn<bool>("fromProfile");  // else the last site, at start-up
    QTest::newRow("profile") << true;
    QTest::newRow("last site") << false;
}

// A stored description of 300 characters, longer than typing allows, must load whole both from a
// profile and from the last site. Typing at its end adds nothing, and once emptied, typing stops
// at the limit again.
void TestSiteData::storedDescriptionLoadsWhole()
{
    QFETCH(bool, fromProfile);
    QString stored;
    // Appends the digits 0 to 9 repeatedly until the text is 300 long, so the test also sees where
    // any cut would fall.
    for (int i = 0; stored.size() < 300; ++i)
        stored += QString::number(i % 10);
    QCOMPARE(stored.size(), 300);

    BaseFolder base{BaseLayout::installedLists()};
    if (!fromProfile) {
        // The last-site file uses the same desc format as profiles, with a space before the CRLF.
        base.write(QStringLiteral("sites/last.lmx"),
                   "[LastSaved]\r\nFORWARD=http://\r\nURL=long.test/\r\ndesc=" + stored.toUtf8() + " \r\n");
    } else {
        SiteRecord r = fullSite();
        r.desc = QStringList{stored};
        ProfileStore(base.sites()).save(QStringLiteral("Long"), r);
    }
    MainWindow w(base);
    if (fromProfile) {
        ModalDriver<Tsiteload> driver(pressOkWith(QStringLiteral("Long")));
        QTest::mouseClick(w.ui()->loaddbb, Qt::LeftButton);
        QVERIFY(driver.seen());
    }
    // The record joins its description lines with nothing, and all 300 characters must be there.
    QCOMPARE(w->siteData()->siteRecord().desc.join(QString()), stored);
    QCOMPARE(Messages::shownTexts(), QStringList());

    QPlainTextEdit *desc = w.ui()->desc;
    QVERIFY(w.showActive());
    desc->setFocus();
    desc->moveCursor(QTextCursor::End);
    // The memo is already past the limit, so these keys are refused and the text stays the stored
    // 300.
    QTest::keyClicks(desc, "more");
    QCOMPARE(desc->toPlainText(), stored);
    // Cut to fewer than the limit, it takes typing up to the limit again.
    desc->setPlainText(QString());
    QTest::keyClicks(desc, stored);
    // Typing the same 300 characters into the empty memo keeps only the first DescMaxLength of
    // them.
    QCOMPARE(desc->toPlainText(), stored.left(SiteDataTab::DescMaxLength));
}

QTEST_MAIN(TestSiteData)
#include "tst_sitedata.moc"
