// The main window: every control the window's code and the other windows
// reach by name is there, on the right page, of the right kind, with its
// caption, hint, items, help topic and keyboard access, as the window shows
// them after its start-up on an installed base folder.
#include "workbenchfixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include <memory>

#include "blinklabel.h"
#include "lamp.h"
#include "ledcounter.h"
#include "plainlist.h"
#include "simplecombo.h"
#include "sortedlist.h"

#include "ui_submitUnit.h"

namespace {

// One expected control: the objectName of its tab page, its own objectName, and its exact class
// name as metaObject reports it.
struct Control
{
    QString page;
    QString name;
    QString cls;
};

// Every control the window's code names, page by page.
QList<Control> controls()
{
    QList<Control> list;
    // Appends one entry per name, all sharing the given page and class.
    auto add = [&list](const char *page, const QStringList &names, const char *cls) {
        for (const QString &n : names)
            list.append({page, n, cls});
    };
    // Both ends are inclusive: numbered("key%1", 1, 18) yields key1 to key18, eighteen names.
    auto numbered = [](const QString &pattern, int from, int to) {
        QStringList out;
        for (int i = from; i <= to; ++i)
            out << pattern.arg(i);
        return out;
    };

    // The page names are tab objectNames. pageTable() filters this list by them, and the control
    // names become the data row names.
    add("TabSheet1", {"url1", "category"}, "QComboBox");
    add("TabSheet1",
        QStringList{"url2", "title", "name", "email", "company", "address", "city", "state", "zip", "country", "phone",
                    "fax"}
            + numbered("key%1", 1, 18),
        "QLineEdit");
    add("TabSheet1", {"desc"}, "QPlainTextEdit");
    add("TabSheet1", {"lastruntext"}, "QLabel");
    add("TabSheet1", {"cleardbb", "loaddbb", "savedbb"}, "QToolButton");

    // Class names are compared exactly, so ListBox1 must be a plain QListView; a QListWidget there
    // would fail, even though it is also a QListView.
    add("TabSheet2", {"ListBox1"}, "QListView");
    add("TabSheet2", {"ListBox2"}, "QListWidget");
    add("TabSheet2", {"label1", "Label3"}, "QLabel");
    add("TabSheet2", {"TransparentButton4", "TransparentButton3", "Button1", "Button2", "BitBtn5", "Button3"},
        "QToolButton");

    add("TabSheet3", {"ListBox3", "ListBox4", "successlist", "failedlist"}, "QListWidget");
    add("TabSheet3", {"Label2", "sitestosubmitl", "beingsubmittedl", "currentenginel"}, "QLabel");
    add("TabSheet3", {"sitestosubmitcb"}, "QComboBox");
    add("TabSheet3", {"siestosubmitaddb", "TransparentButton1", "BitBtn9", "BitBtn10"}, "QToolButton");
    add("TabSheet3", {"BitBtn1", "BitBtn2", "skipbtn", "pausebtn", "BitBtn13", "BitBtn14", "BitBtn3"}, "QPushButton");
    add("TabSheet3", {"statuspanel"}, "QFrame");
    add("TabSheet3", {"statusl"}, "BlinkLabel");
    add("TabSheet3", {"Led"}, "Lamp");
    add("TabSheet3", numbered("ledn%1", 1, 7), "LedCounter");
    add("TabSheet3", {"ProgressBar1", "ProgressBar2"}, "QProgressBar");

    add("TabSheet4", QStringList{"pbtitleedit", "pbdescedit", "pburledit", "pnimage"} + numbered("pbkey%1edit", 1, 16),
        "QLineEdit");
    add("TabSheet4", {"forwardcheck"}, "QCheckBox");
    add("TabSheet4", {"BitBtn7"}, "QPushButton");

    add("TabSheet6", {"Panel1"}, "QFrame");
    add("TabSheet6",
        {"isradio", "yahooradio", "avradio", "lycosradio", "aolradio", "exciteradio", "hbradio", "wcradio"},
        "QRadioButton");
    add("TabSheet6", {"search"}, "SimpleCombo");
    add("TabSheet6", {"BitBtn11"}, "QToolButton");

    // Each prefix gives three names; for example "is" gives iscb, isdigit and isled. Eight
    // prefixes make 24 controls on the ranking page.
    const QStringList engines{"is", "yh", "av", "aol", "ly", "ex", "hb", "wc"};
    QStringList cbs, digits, leds;
    for (const QString &e : engines) {
        cbs << e + "cb";
        digits << e + "digit";
        leds << e + "led";
    }
    add("TabSheet7", {"sitetorankedit", "depthedit"}, "QComboBox");
    add("TabSheet7", {"keyphraseedit", "Edit1"}, "QLineEdit");
    add("TabSheet7", {"sitetorank"}, "QLabel");
    add("TabSheet7", cbs, "QCheckBox");
    add("TabSheet7", digits, "LedCounter");
    add("TabSheet7", leds, "Lamp");
    add("TabSheet7", {"rankbtn", "TransparentButton5", "rankhtmlbtn", "ranktextbtn", "rankemailbtn"}, "QToolButton");
    add("TabSheet7", {"rankmemo"}, "QPlainTextEdit");
    add("TabSheet7", {"debugb"}, "QPushButton");

    add("TabSheet5",
        {"embername", "emberurl", "proxyserver", "proxyport", "smtpserv", "fromaddr", "emailfrom", "emailsubj",
         "subwav", "sitewav", "completewav", "failwav"},
        "QLineEdit");
    add("TabSheet5", {"timeoutcb"}, "QComboBox");
    add("TabSheet5", {"custmemo"}, "QPlainTextEdit");
    add("TabSheet5",
        {"proxycheck", "emailcheck", "htmlcheck", "textcheck", "subwavchk", "sitewavchk", "completewavchk",
         "failwavchk"},
        "QCheckBox");
    add("TabSheet5", {"Updatebtn", "BitBtn4", "BitBtn8", "BitBtn12", "BitBtn16", "BitBtn17"}, "QPushButton");
    add("TabSheet5", {"TransparentButton2"}, "QToolButton");
    return list;
}

// Controls that share a caption with their neighbours or sit under a caption
// of another kind (a check box, a list heading): they carry an accessible name
// instead of a buddy label.
const QStringList kNamedWithoutLabel = [] {
    QStringList l{"url1", "proxyserver", "subwav", "sitewav", "completewav", "failwav", "sitestosubmitcb"};
    // Counting starts at 2 because key1 and pbkey1edit carry the shared caption label themselves
    // (see labelCaptions), while the following edits only sit beside it.
    for (int i = 2; i <= 18; ++i)
        l << QString("key%1").arg(i);
    for (int i = 2; i <= 16; ++i)
        l << QString("pbkey%1edit").arg(i);
    return l;
}();
// Controls that everyInputHasACaption() skips because they are not shown.
const QStringList kHidden{"url", "Edit1", "rankmemo"};

// Produces the text as shown on screen. A doubled "&&" is parked as U+0001 so that removing the
// single markers keeps it: "Save && &Load" becomes "Save \1 &Load", then "Save \1 Load", then
// "Save & Load".
QString visibleText(QString s)
{
    s.replace("&&", QChar(1));
    s.remove('&');
    s.replace(QChar(1), "&");
    return s;
}

// The installation's lists, as start-up loads them.
QStringList installed(const char *file)
{
    // Reads one list file from the installed data folder given by the build-time macro.
    return PlainList::read(QStringLiteral(LUMARO_DATA_DIR "/") + QLatin1String(file));
}

// Start-up's first focus enters the tabs and counts the engines into `label1`.
QString enginesAvailable()
{
    // For example, a sites.lmx with 120 entries gives "120 Search Engines Available".
    return QString::number(installed("sites.lmx").size()) + QStringLiteral(" Search Engines Available");
}

// Decides which controls need a caption. The QListView cast also covers QListWidget, and
// SimpleCombo is matched by its class name through inherits().
bool isInputKind(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w)
        || qobject_cast<const QListView *>(w) || qobject_cast<const QPlainTextEdit *>(w) || w->inherits("SimpleCombo");
}

}  // namespace

// One main window is built in initTestCase and shared by every test, so a test that changes its
// state, such as the current page, focus or a radio choice, leaves that change for the tests after
// it. The per-page slot pairs all use pageTable() and checkOnPage().
class tst_MainWindowControls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    // Each _data slot lists one page's rows from controls(), and the matching slot checks them.
    void siteDataPage_data() { pageTable("TabSheet1"); }
    void siteDataPage() { checkOnPage(); }
    void enginesPage_data() { pageTable("TabSheet2"); }
    void enginesPage() { checkOnPage(); }
    void submitPage_data() { pageTable("TabSheet3"); }
    void submitPage() { checkOnPage(); }
    void pageBuilderPage_data() { pageTable("TabSheet4"); }
    void pageBuilderPage() { checkOnPage(); }
    void searchPage_data() { pageTable("TabSheet6"); }
    void searchPage() { checkOnPage(); }
    void rankingPage_data() { pageTable("TabSheet7"); }
    void rankingPage() { checkOnPage(); }
    void optionsPage_data() { pageTable("TabSheet5"); }
    void optionsPage() { checkOnPage(); }

    void windowAndPages();
    void namesAreUnique();
    void menus();
    void captions_data();
    void captions();
    void labelCaptions_data();
    void labelCaptions();
    void staticTexts_data();
    void staticTexts();
    void groups_data();
    void groups();
    void hints_data();
    void hints();
    void comboBoxes_data();
    void comboBoxes();
    void lists_data();
    void lists();
    void helpContexts_data();
    void helpContexts();
    void startState();
    void hiddenControls();
    void soundPickers_data();
    void soundPickers();
    void flatButtons();
    void searchEnginesAreOneGroup();
    void statusPanelIsDarkWithLightText();

    void everyInputHasACaption();
    void mnemonicsDoNotClash();
    void mnemonicsReachTheirControls();
    void debugButtonAnswersAltD();
    void siteDataTabOrder();
    void everythingFitsTheWindow();

private:
    void pageTable(const char *page);
    void checkOnPage();
    QWidget *page(const QString &name) const;
    QWidget *pageOf(const QWidget *w) const;
    QWidget *named(const QString &name) const;
    void showPage(const QString &name);
    QList<QLabel *> buddyLabelsFor(const QWidget *w) const;

    // Declared before m_main, so it is destroyed after the window that was built on it.
    std::unique_ptr<BaseFolder> m_base;
    std::unique_ptr<MainWindow> m_main;
    // Raw pointers into m_main's window; they are valid only while m_main lives.
    TForm1 *m_window = nullptr;
    Ui::Form1 *m_ui = nullptr;
};

void tst_MainWindowControls::initTestCase()
{
    prepareApplication();
    // The base folder is laid out as an installation, which is where start-up reads its lists
    // from.
    m_base = std::make_unique<BaseFolder>(BaseLayout::installed());
    m_main = std::make_unique<MainWindow>(*m_base);
    m_window = m_main->get();
    m_ui = m_main->ui();
    QVERIFY(m_main->showActive());
    // Start-up on an installed folder must pop up no message.
    QCOMPARE(Messages::shownTexts(), QStringList());
    QVERIFY(m_window->startupComplete());
}

void tst_MainWindowControls::cleanupTestCase()
{
    // The borrowed pointers are cleared first, then the window is destroyed before the base folder
    // it uses.
    m_window = nullptr;
    m_ui = nullptr;
    m_main.reset();
    m_base.reset();
}

QWidget *tst_MainWindowControls::page(const QString &name) const
{
    // Linear search by objectName among the tabs; returns nullptr when no page has that name.
    for (int i = 0; i < m_ui->PageControl1->count(); ++i)
        if (m_ui->PageControl1->widget(i)->objectName() == name)
            return m_ui->PageControl1->widget(i);
    return nullptr;
}

QWidget *tst_MainWindowControls::pageOf(const QWidget *w) const
{
    // Climbs the parent chain until it reaches a widget that PageControl1 holds as a page. Widgets
    // outside every page, such as url on the window itself, give nullptr.
    for (const QWidget *p = w; p; p = p->parentWidget())
        if (p->parentWidget() && m_ui->PageControl1->indexOf(const_cast<QWidget *>(p)) >= 0)
            return const_cast<QWidget *>(p);
    return nullptr;
}

QWidget *tst_MainWindowControls::named(const QString &name) const
{
    // A recursive search that returns the first match; namesAreUnique() keeps this unambiguous.
    return m_window->findChild<QWidget *>(name);
}

void tst_MainWindowControls::showPage(const QString &name)
{
    m_ui->PageControl1->setCurrentWidget(page(name));
    // Processing events lets the page switch, visibility and layout settle before the caller reads
    // geometry or sends keys.
    QCoreApplication::processEvents();
}

QList<QLabel *> tst_MainWindowControls::buddyLabelsFor(const QWidget *w) const
{
    QList<QLabel *> out;
    // Searches every label on the window, not only those on w's page, so a stray buddy on another
    // page is counted too.
    for (QLabel *l : m_window->findChildren<QLabel *>())
        if (l->buddy() == w)
            out << l;
    return out;
}

void tst_MainWindowControls::pageTable(const char *pageName)
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cls");
    // Rows are named after the control, so a failure names the missing widget.
    for (const Control &c : controls())
        if (c.page == pageName)
            QTest::newRow(qPrintable(c.name)) << c.page << c.name << c.cls;
}

void tst_MainWindowControls::checkOnPage()
{
    QFETCH(QString, page);
    QFETCH(QString, name);
    QFETCH(QString, cls);
    QWidget *p = this->page(page);
    QVERIFY(p);
    // The search runs only under the expected page, so a control with the right name placed on
    // another page fails here.
    QWidget *w = p->findChild<QWidget *>(name);
    QVERIFY2(w, qPrintable(name + " is not on " + page));
    // Exact class name: a QPushButton where a QToolButton is expected fails, even though both are
    // buttons.
    QCOMPARE(QString(w->metaObject()->className()), cls);
}

void tst_MainWindowControls::windowAndPages()
{
    QCOMPARE(m_window->windowTitle(), QString("Lumaro(tm) 2.40"));
    QCOMPARE(m_window->objectName(), QString("Form1"));
    // The order is the tab index, so TabSheet6 and TabSheet7 come before TabSheet5.
    const QStringList names{"TabSheet1", "TabSheet2", "TabSheet3", "TabSheet4", "TabSheet6", "TabSheet7", "TabSheet5"};
    const QStringList captions{"Site Data", "Engines", "Submit", "Page Builder", "Search", "Ranking", "Options"};
    QTabWidget *tabs = m_window->findChild<QTabWidget *>("PageControl1");
    QVERIFY(tabs);
    QCOMPARE(tabs->count(), names.size());
    for (int i = 0; i < tabs->count(); ++i) {
        QCOMPARE(tabs->widget(i)->objectName(), names[i]);
        QCOMPARE(tabs->tabText(i), captions[i]);
    }

    // a fresh form opens on its first page
    QMainWindow fresh;
    // A form set up from scratch shows the designed starting page, whatever page the shared window
    // has shown since.
    Ui::Form1 ui;
    ui.setupUi(&fresh);
    QCOMPARE(ui.PageControl1->currentIndex(), 0);

    // a fixed size, no smaller than the form's
    QCOMPARE(m_window->minimumSize(), m_window->maximumSize());
    QCOMPARE(m_window->size(), m_window->minimumSize());
    QVERIFY(m_window->width() >= 780 && m_window->height() >= 544);
    QVERIFY(m_window->width() >= m_window->minimumSizeHint().width());
    QVERIFY(m_window->height() >= m_window->minimumSizeHint().height());

    // the full URL lives on the window itself, on none of the pages
    QWidget *url = named("url");
    QVERIFY(url);
    QCOMPARE(QString(url->metaObject()->className()), QString("QLineEdit"));
    QVERIFY(!pageOf(url));
}

void tst_MainWindowControls::namesAreUnique()
{
    QStringList all{"url", "PageControl1", "MainMenu1"};
    // Adds every control from controls() to the window-level names above.
    for (const Control &c : controls())
        all << c.name;
    for (const QString &n : all)
        QVERIFY2(m_window->findChildren<QObject *>(n).size() == 1, qPrintable(n + " is not unique"));
}

void tst_MainWindowControls::menus()
{
    QMenuBar *bar = m_window->findChild<QMenuBar *>("MainMenu1");
    QVERIFY(bar);
    // The bar found by name must be the one the window actually uses.
    QCOMPARE(m_window->menuBar(), bar);

    struct Item
    {
        const char *name;
        const char *caption;
    };
    // Each entry holds a menu's objectName and title, then its items in order. Titles are compared
    // with their '&' markers, item captions through visibleText().
    const QList<QPair<QPair<QString, QString>, QList<Item>>> expected{
        {{"filemenu", "&File"},
         {{"updatefiles", "Update Data Files"}, {"BatchRun1", "Import and AutoRun"}, {"Exit1", "Exit"}}},
        {{"Help1", "&Help"},
         {{"Help2", "Help"},
          {"LumaroHomePage1", "Lumaro Home Page"},
          {"QuillmarkHQHomePage1", "Quillmark HQ Home Page"},
          {"AboutLumaro1", "About Lumaro"}}},
    };
    const QList<QAction *> top = bar->actions();
    QCOMPARE(top.size(), expected.size());
    for (int m = 0; m < expected.size(); ++m) {
        QMenu *menu = top[m]->menu();
        QVERIFY(menu);
        QCOMPARE(menu->objectName(), expected[m].first.first);
        QCOMPARE(menu->title(), expected[m].first.second);
        const QList<QAction *> items = menu->actions();
        QCOMPARE(items.size(), expected[m].second.size());
        for (int i = 0; i < items.size(); ++i) {
            QCOMPARE(items[i]->objectName(), QString(expected[m].second[i].name));
            QCOMPARE(visibleText(items[i]->text()), QString(expected[m].second[i].caption));
            // findChild returns the first match, so this equality shows that the name leads to
            // this very action.
            QCOMPARE(m_window->findChild<QAction *>(expected[m].second[i].name), items[i]);
        }
    }
}

void tst_MainWindowControls::captions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    const QList<QPair<const char *, const char *>> rows{
        {"lastruntext", "Last Submission: Unknown"},
        {"cleardbb", "Clear All Fields"},
        {"loaddbb", "Load Saved Site"},
        {"savedbb", "Save Current Site"},
        {"Label3", "Engines to Submit"},
        {"TransparentButton4", "Save"},
        {"TransparentButton3", "Load"},
        {"Button1", "Move Selected"},
        {"Button2", "Select All Engines"},
        {"BitBtn5", "Major Engines"},
        {"Button3", "Clear All"},
        {"Label2", "Engines to Submit"},
        {"sitestosubmitl", "Sites to Submit:"},
        {"siestosubmitaddb", "Add"},
        {"TransparentButton1", "Remove"},
        {"BitBtn9", "Load List"},
        {"BitBtn10", "Save List"},
        {"BitBtn1", "Submit!"},
        {"BitBtn2", "Cancel"},
        {"skipbtn", "Skip"},
        {"pausebtn", "Pause"},
        {"BitBtn13", "Text"},
        {"BitBtn14", "HTML"},
        {"BitBtn3", "E-Mail"},
        {"forwardcheck", "Auto-Forward to Home Page"},
        {"BitBtn7", "Generate"},
        {"isradio", "InfoSeek"},
        {"yahooradio", "Yahoo"},
        {"avradio", "Alta Vista"},
        {"lycosradio", "Lycos"},
        {"aolradio", "AOL Net Find"},
        {"exciteradio", "Excite"},
        {"hbradio", "Hot Bot"},
        {"wcradio", "Web Crawler"},
        {"BitBtn11", "Check Site"},
        {"sitetorank", "Web Site to Rank (Do not enter the http://):"},
        {"iscb", "Check Infoseek"},
        {"yhcb", "Check Yahoo"},
        {"avcb", "Check Alta Vista"},
        {"aolcb", "Check AOL Net Find"},
        {"lycb", "Check Lycos Pro"},
        {"excb", "Check Excite"},
        {"hbcb", "Check Hot Bot"},
        {"wccb", "Check Web Crawler"},
        {"rankbtn", "Rank Site"},
        {"TransparentButton5", "Search Information"},
        {"rankhtmlbtn", "HTML Report"},
        {"ranktextbtn", "TEXT Report"},
        {"rankemailbtn", "EMAIL Report"},
        {"debugb", "Debug"},
        {"proxycheck", "Proxy Server"},
        {"emailcheck", "E-Mail"},
        {"htmlcheck", "HTML"},
        {"textcheck", "Text"},
        {"subwavchk", "After Each Submission"},
        {"sitewavchk", "After Each Site Run"},
        {"completewavchk", "After Completion"},
        {"failwavchk", "After Each Failure"},
        {"Updatebtn", "Update Engine Data"},
        {"BitBtn4", "View Error Log"},
        {"BitBtn8", "Clear Error Log"},
    };
    for (const auto &r : rows)
        QTest::newRow(r.first) << QString(r.first) << QString(r.second);
    // label1's caption depends on the installed engine list, so it is computed rather than written
    // out.
    QTest::newRow("label1") << "label1" << enginesAvailable();
}

void tst_MainWindowControls::captions()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QWidget *w = named(name);
    QVERIFY(w);
    QString text;
    // Only labels and buttons have a caption here; any other kind fails the row.
    if (auto *l = qobject_cast<QLabel *>(w))
        text = l->text();
    else if (auto *b = qobject_cast<QAbstractButton *>(w))
        text = b->text();
    else
        QFAIL("no caption");
    QCOMPARE(visibleText(text), caption);
}

void tst_MainWindowControls::labelCaptions_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("caption");
    const QList<QPair<const char *, const char *>> rows{
        {"url2", "Web Page:"},
        {"title", "Site Title:"},
        {"desc", "Description:"},
        {"category", "Category:"},
        {"key1", "Keywords:"},
        {"name", "Your Name:"},
        {"email", "E-Mail:"},
        {"company", "Company Name:"},
        {"address", "Address:"},
        {"city", "City:"},
        {"state", "State:"},
        {"zip", "Postal:"},
        {"country", "Country:"},
        {"phone", "Phone:"},
        {"fax", "Fax:"},
        {"ListBox2", "Engines to Submit"},
        {"ListBox3", "Engines to Submit"},
        {"ListBox4", "Sites to Submit:"},
        {"successlist", "Successful Submissions:"},
        {"failedlist", "Failed Submissions:"},
        {"pbtitleedit", "Site Title - Be Descriptive:"},
        {"pbkey1edit", "Keywords - Don't repeat them:"},
        {"pbdescedit", "Brief Description of Site Contents:"},
        {"pburledit",
         "Full URL for your home page.  The page  generated by Page Builder will automatically "
         "forward the user to the URL you enter here if they have a JAVA compat. browser."},
        {"pnimage",
         "Title Image Name: (This image must reside in the same directory on your web server as "
         "the page being generated:"},
        {"sitetorankedit", "Web Site to Rank (Do not enter the http://):"},
        {"keyphraseedit", "Enter phrases and/or keywords (As you would in a search Engine):"},
        {"depthedit", "Search Depth:"},
        {"embername", "Name on Reports:"},
        {"emberurl", "URL on Reports:"},
        {"proxyport", "Port"},
        {"timeoutcb", "Time Out:"},
        {"smtpserv", "SMTP Server:"},
        {"fromaddr", "Mail From Address:"},
        {"emailfrom", "Mail From Name:"},
        {"emailsubj", "Subject:"},
        {"custmemo", "Custom Message for E-Mail Reports:"},
    };
    for (const auto &r : rows)
        QTest::newRow(r.first) << QString(r.first) << QString(r.second);
    // ListBox1's label shows the engine count, like label1.
    QTest::newRow("ListBox1") << "ListBox1" << enginesAvailable();
}

void tst_MainWindowControls::labelCaptions()
{
    QFETCH(QString, control);
    QFETCH(QString, caption);
    QWidget *w = named(control);
    QVERIFY(w);
    const QList<QLabel *> labels = buddyLabelsFor(w);
    // Exactly one label must name the control; two labels with the same buddy fail.
    QCOMPARE(labels.size(), 1);
    QCOMPARE(visibleText(labels.first()->text()), caption);
}

void tst_MainWindowControls::staticTexts_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("text");
    const QList<QPair<const char *, const char *>> rows{
        {"TabSheet3", "Submisstion Status:"},
        {"TabSheet3", "Submitting Site:"},
        {"TabSheet3", "Current Engine:"},
        {"TabSheet3", "Success Count:"},
        {"TabSheet3", "Faliure Count:"},
        {"TabSheet3", "Engines Completed:"},
        {"TabSheet3", "Engines Remaining:"},
        {"TabSheet4",
         "The Page Builder will help you build a web page that is more likely to get a better "
         "position in search engines based on your key words."},
        {"TabSheet4",
         "After you have built a page with this function, it will be saved in the directory of "
         "your choice.  You may then add it to your site data and run it through the submission "
         "process."},
        {"TabSheet7", "Results"},
        {"TabSheet7", "Search Depth Example:"},
        {"TabSheet7",
         "A depth value of 50 will cause Lumaro to look for your site in the first 50 results of "
         "each engine."},
        {"TabSheet5", "seconds"},
    };
    // Rows are named after the text itself, since several rows share a page.
    for (const auto &r : rows)
        QTest::newRow(r.second) << QString(r.first) << QString(r.second);
}

void tst_MainWindowControls::staticTexts()
{
    QFETCH(QString, page);
    QFETCH(QString, text);
    QWidget *p = this->page(page);
    QVERIFY(p);
    int found = 0;
    for (QLabel *l : p->findChildren<QLabel *>())
        if (visibleText(l->text()) == text)
            ++found;
    // The text must occur exactly once on its page; a duplicate fails as surely as a missing one.
    QCOMPARE(found, 1);
}

void tst_MainWindowControls::groups_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("members");
    QTest::newRow("report") << "Report Data" << QStringList{"embername", "emberurl"};
    QTest::newRow("proxy") << "Firewall / Proxy" << QStringList{"proxycheck", "proxyserver", "proxyport"};
    QTest::newRow("auto") << "Auto Reports" << QStringList{"emailcheck", "htmlcheck", "textcheck"};
    QTest::newRow("email") << "E-Mail Reports" << QStringList{"smtpserv", "fromaddr", "emailfrom", "emailsubj"};
    QTest::newRow("wav") << "Wav Sounds"
                         << QStringList{"BitBtn12",       "subwav",     "subwavchk", "TransparentButton2",
                                        "sitewav",        "sitewavchk", "BitBtn16",  "completewav",
                                        "completewavchk", "BitBtn17",   "failwav",   "failwavchk"};
}

void tst_MainWindowControls::groups()
{
    QFETCH(QString, title);
    QFETCH(QStringList, members);
    QGroupBox *group = nullptr;
    // Matches by title; if two groups share a title, the last one found is used.
    for (QGroupBox *g : page("TabSheet5")->findChildren<QGroupBox *>())
        if (g->title() == title)
            group = g;
    QVERIFY2(group, qPrintable("no group " + title));
    for (const QString &m : members)
        QVERIFY2(group->findChild<QWidget *>(m), qPrintable(m + " is not in " + title));
}

void tst_MainWindowControls::hints_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("hint");
    QList<QPair<QString, QString>> rows{
        {"url2", "Enter the web page you wish to submit.  Do not use http://"},
        {"title", "Enter the Title of your Web Page.  Be short and descriptive."},
        {"desc", "Enter a brief description of this site."},
        {"category", "Select the most appropriate category for this site."},
        {"name", "Enter your name, or the name of the webmaster"},
        {"email", "Enter the webmaster's e-mail address"},
        {"company", "Enter the company name"},
        {"address", "Enter your address."},
        {"city", "Enter the city the company is located in, if applicable."},
        {"state", "Enter your state."},
        {"zip", "Enter your Zip/Postal code"},
        {"country", "Enter your country"},
        {"phone", "Enter your phone number."},
        {"fax", "Enter your fax number."},
        {"url1",
         "Choose http:// if the page you are submitting is a normal web page.  https:// should be "
         "selected for submitting secure websites."},
        {"cleardbb", "Clears all fields on this page."},
        {"loaddbb", "Loads a saved website profile."},
        {"savedbb", "Saves the current website profile."},
        {"ListBox1", "Listing of all Available Engines and Directories."},
        {"ListBox2",
         "Listing of all engines you have selected for submission.  To deselect an engine, double "
         "click on it."},
        {"TransparentButton4",
         "After you have selected engines you wish to submit to, move them to the Engines "
         "to submit list and click here to save that engine list for future use."},
        {"TransparentButton3", "Load an engine list you have preciously saved."},
        {"Button1", "Moves selected Available engines to the Engines to submit window."},
        {"Button2", "Selects ALL available engines"},
        {"BitBtn5", "Selects only major engines"},
        {"Button3", "Clears Engines to submit window."},
        {"ListBox3", "Listing of all engines that will be submitted."},
        {"ListBox4", "List of sites that will be submitted."},
        {"sitestosubmitcb", "Select an item to add to the site list"},
        {"pbtitleedit", "Enter the Title of your Web Page.  Be short and descriptive."},
        {"pbdescedit", "Enter a brief description of this site."},
        {"pburledit", "Your home page or the page you want users to go to."},
        {"pnimage",
         "Places the entered image on the web page to be generated.  It MUST reside on your web "
         "server."},
        {"forwardcheck",
         "If selected, the generated HTML page will automatically send the user to your home "
         "page without clicking on a hyperlink."},
        {"search", "Select a URL or enter keywords to search for in the search engines."},
        {"sitetorankedit", "Enter your website here."},
        {"keyphraseedit", "Enter a search phrasee or keyword(s)."},
        {"depthedit", "Selects the number of results you want to check on the search engines."},
        {"rankbtn", "Start the ranking process."},
        {"rankhtmlbtn", "Generate a status report in HTML"},
        {"ranktextbtn", "Generate a status report in ASCII Text"},
        {"rankemailbtn", "E-Mail a status report"},
        {"Updatebtn", "Connect to Quillmark HQ and retrieve updated engine data files."},
        {"BitBtn4", "View Lumaro Error Log"},
        {"BitBtn8", "Delete Lumaro ErrorLog File."},
        {"proxycheck", "Click if you are using a proxy server."},
        {"proxyserver", "Enter your proxy server if you go through one."},
        {"proxyport", "The port your Proxy Server is on."},
    };
    // All keyword edits on both pages share one hint.
    for (int i = 1; i <= 18; ++i)
        rows.append({QString("key%1").arg(i), "Enter a Keyword or phrase"});
    for (int i = 1; i <= 16; ++i)
        rows.append({QString("pbkey%1edit").arg(i), "Enter a Keyword or phrase"});
    for (const char *r :
         {"isradio", "yahooradio", "avradio", "lycosradio", "aolradio", "exciteradio", "hbradio", "wcradio"})
        rows.append(qMakePair(QString(r), QString("Select a search engine for this lookup.")));
    // Every rank counter shares one hint.
    for (const char *d : {"isdigit", "yhdigit", "avdigit", "aoldigit", "lydigit", "exdigit", "hbdigit", "wcdigit"})
        rows.append(
            qMakePair(QString(d), QString("Your Website's position on the search engine with the search you perform")));
    for (const char *e : {"subwav", "sitewav", "completewav", "failwav"})
        rows.append(qMakePair(QString(e), QString("Wav Filename and Path")));
    for (const auto &r : rows)
        QTest::newRow(qPrintable(r.first)) << r.first << r.second;
}

void tst_MainWindowControls::hints()
{
    QFETCH(QString, name);
    QFETCH(QString, hint);
    QWidget *w = named(name);
    QVERIFY(w);
    // The tooltip must match exactly, with no trimming.
    QCOMPARE(w->toolTip(), hint);
}

void tst_MainWindowControls::comboBoxes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("text");
    // The scheme chooser starts on its first item.
    QTest::newRow("url1") << "url1" << QStringList{"http://", "https://"} << "http://";
    // the installed categories, sorted; the text is the restored site's (none)
    QTest::newRow("category") << "category" << SortedList::sorted(installed("categories.lmx")) << "";
    // These lists are empty at start-up, so there is no current text.
    QTest::newRow("sitestosubmitcb") << "sitestosubmitcb" << QStringList{} << "";
    QTest::newRow("sitetorankedit") << "sitetorankedit" << QStringList{} << "";
    QTest::newRow("depthedit") << "depthedit"
                               << QStringList{"50", "100", "150", "200", "250", "300", "350", "400", "450", "500"}
                               << "50";
    // no time-out stored: the default
    QTest::newRow("timeoutcb") << "timeoutcb" << QStringList{"5",  "10", "15", "20", "25",  "30",  "40", "50",
                                                             "60", "70", "80", "90", "100", "110", "120"}
                               << "60";
}

void tst_MainWindowControls::comboBoxes()
{
    QFETCH(QString, name);
    QFETCH(QStringList, items);
    QFETCH(QString, text);
    auto *c = m_window->findChild<QComboBox *>(name);
    QVERIFY(c);
    QStringList have;
    for (int i = 0; i < c->count(); ++i)
        have << c->itemText(i);
    QCOMPARE(have, items);
    QCOMPARE(c->currentText(), text);
    // the user may type any text, and typing adds nothing to the list
    QVERIFY(c->isEditable());
    // NoInsert means that typed text never becomes a new item.
    QCOMPARE(c->insertPolicy(), QComboBox::NoInsert);
}

void tst_MainWindowControls::lists_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("tabStop");
    QTest::addColumn<int>("count");  // after start-up
    // ListBox1 is filled from sites.lmx at start-up. The two Engines page lists are left out of
    // the Tab chain, while the others are in it.
    QTest::newRow("ListBox1") << "ListBox1" << int(QAbstractItemView::ExtendedSelection) << false
                              << int(installed("sites.lmx").size());
    QTest::newRow("ListBox2") << "ListBox2" << int(QAbstractItemView::ExtendedSelection) << false << 0;
    QTest::newRow("ListBox3") << "ListBox3" << int(QAbstractItemView::ExtendedSelection) << true << 0;
    QTest::newRow("ListBox4") << "ListBox4" << int(QAbstractItemView::SingleSelection) << true << 0;
    QTest::newRow("successlist") << "successlist" << int(QAbstractItemView::SingleSelection) << true << 0;
    QTest::newRow("failedlist") << "failedlist" << int(QAbstractItemView::SingleSelection) << true << 0;
}

void tst_MainWindowControls::lists()
{
    QFETCH(QString, name);
    QFETCH(int, mode);
    QFETCH(bool, tabStop);
    QFETCH(int, count);
    // findChild<QListView *> also finds the QListWidget rows.
    auto *l = m_window->findChild<QListView *>(name);
    QVERIFY(l);
    QCOMPARE(int(l->selectionMode()), mode);
    // Only the TabFocus bit is compared; click focus is checked on its own below.
    QCOMPARE(bool(l->focusPolicy() & Qt::TabFocus), tabStop);
    QVERIFY(l->focusPolicy() & Qt::ClickFocus);
    QCOMPARE(listItems(l).size(), count);
}

void tst_MainWindowControls::helpContexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("context");
    // The context numbers are compared exactly as listed.
    QList<QPair<QString, int>> rows{
        {"ListBox1", 1015},        {"ListBox2", 1015},       {"ListBox3", 1016},      {"ListBox4", 1045},
        {"sitestosubmitcb", 1045}, {"sitetorankedit", 2004}, {"keyphraseedit", 2004}, {"depthedit", 2004},
        {"pbtitleedit", 1044},     {"pbdescedit", 1012},     {"pburledit", 1054},     {"forwardcheck", 2000},
        {"search", 1006},
    };
    for (const char *c : {"iscb", "yhcb", "avcb", "aolcb", "lycb", "excb", "hbcb", "wccb"})
        rows.append({c, 2004});
    for (int i = 1; i <= 16; ++i)
        rows.append({QString("pbkey%1edit").arg(i), 1025});
    for (const char *r :
         {"isradio", "yahooradio", "avradio", "lycosradio", "aolradio", "exciteradio", "hbradio", "wcradio"})
        rows.append({r, 1006});
    for (const auto &r : rows)
        QTest::newRow(qPrintable(r.first)) << r.first << r.second;
}

void tst_MainWindowControls::helpContexts()
{
    QFETCH(QString, name);
    QFETCH(int, context);
    QWidget *w = named(name);
    QVERIFY(w);
    const QVariant v = w->property("helpContext");
    // The property must hold an int; a string such as "1015" fails the type check even though
    // toInt() would accept it.
    QCOMPARE(v.metaType().id(), int(QMetaType::Int));
    QCOMPARE(v.toInt(), context);
}

void tst_MainWindowControls::startState()
{
    // idle run buttons; the report buttons wait for the first run
    QVERIFY(m_ui->BitBtn1->isEnabled());
    for (QWidget *w : {static_cast<QWidget *>(m_ui->BitBtn2), static_cast<QWidget *>(m_ui->skipbtn),
                       static_cast<QWidget *>(m_ui->pausebtn), static_cast<QWidget *>(m_ui->BitBtn13),
                       static_cast<QWidget *>(m_ui->BitBtn14), static_cast<QWidget *>(m_ui->BitBtn3)})
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    // the rank report buttons are always usable
    for (QWidget *w : {static_cast<QWidget *>(m_ui->rankhtmlbtn), static_cast<QWidget *>(m_ui->ranktextbtn),
                       static_cast<QWidget *>(m_ui->rankemailbtn), static_cast<QWidget *>(m_ui->rankbtn)})
        QVERIFY(w->isEnabled());

    // proxy edits wait for the proxy box; the port shows its default
    QVERIFY(!m_ui->proxyserver->isEnabled());
    QVERIFY(!m_ui->proxyport->isEnabled());
    QCOMPARE(m_ui->proxyport->text(), QString("80"));
    QCOMPARE(m_ui->pburledit->text(), QString("http://"));

    // No check box anywhere on the window is ticked at start-up, including the engine boxes on the
    // ranking page.
    for (QCheckBox *c : m_window->findChildren<QCheckBox *>())
        QVERIFY2(!c->isChecked(), qPrintable(c->objectName()));
    // start-up chooses the first search engine
    for (QRadioButton *r : m_window->findChildren<QRadioButton *>())
        QVERIFY2(r->isChecked() == (r == m_ui->isradio), qPrintable(r->objectName()));

    // counters: three digits, blank; gauges: a real range, no text
    for (LedCounter *l : m_window->findChildren<LedCounter *>()) {
        QCOMPARE(l->digitCount(), 3);
        QCOMPARE(l->value(), 0);
    }
    for (QProgressBar *p : {m_ui->ProgressBar1, m_ui->ProgressBar2}) {
        QVERIFY(!p->isTextVisible());
        QVERIFY(p->maximum() > p->minimum());
    }
    for (Lamp *l : m_window->findChildren<Lamp *>())
        QVERIFY(!l->isOn());
    // Tab leaves these memos instead of inserting a tab character, which siteDataTabOrder() relies
    // on for desc.
    QVERIFY(m_ui->desc->tabChangesFocus());
    QVERIFY(m_ui->custmemo->tabChangesFocus());
}

void tst_MainWindowControls::hiddenControls()
{
    // url is hidden, can never take focus and starts empty.
    QVERIFY(m_ui->url->isHidden());
    QCOMPARE(m_ui->url->focusPolicy(), Qt::NoFocus);
    QVERIFY(m_ui->url->text().isEmpty());

    QVERIFY(m_ui->Edit1->isHidden());
    // The hidden Edit1 keeps the text "Edit1".
    QCOMPARE(m_ui->Edit1->text(), QString("Edit1"));
    QVERIFY(m_ui->rankmemo->isHidden());
    QCOMPARE(m_ui->rankmemo->lineWrapMode(), QPlainTextEdit::NoWrap);

    // The debug button has zero size but is not hidden, so it still counts as shown and its Alt+D
    // mnemonic still works; debugButtonAnswersAltD() depends on this.
    QCOMPARE(m_ui->debugb->text(), QString("&Debug"));
    QCOMPARE(m_ui->debugb->maximumSize(), QSize(0, 0));
    QVERIFY(!m_ui->debugb->isHidden());
}

void tst_MainWindowControls::soundPickers_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("hint");
    QTest::newRow("BitBtn12") << "BitBtn12"
                              << "Choose the WAV file played after each submission";
    QTest::newRow("TransparentButton2") << "TransparentButton2"
                                        << "Choose the WAV file played after each site run";
    QTest::newRow("BitBtn16") << "BitBtn16"
                              << "Choose the WAV file played after completion";
    QTest::newRow("BitBtn17") << "BitBtn17"
                              << "Choose the WAV file played after each failure";
}

void tst_MainWindowControls::soundPickers()
{
    // glyphs only: the hint and the accessible name say what each one picks
    QFETCH(QString, name);
    QFETCH(QString, hint);
    auto *b = m_window->findChild<QAbstractButton *>(name);
    QVERIFY(b);
    // The button has no text, only an icon, so the tooltip and the accessible name must carry its
    // meaning.
    QCOMPARE(b->text(), QString());
    QVERIFY(!b->icon().isNull());
    QCOMPARE(b->toolTip(), hint);
    QCOMPARE(b->accessibleName(), hint);
    // The Options page must be current, or the button would not be visible.
    showPage("TabSheet5");
    QVERIFY(b->isVisible());
    // The button must be at least as wide as its icon, so the glyph is never clipped.
    QVERIFY(b->width() >= b->iconSize().width());
}

void tst_MainWindowControls::flatButtons()
{
    const QStringList flat{
        "cleardbb",     "loaddbb",           "savedbb", "TransparentButton4", "TransparentButton3", "Button1",
        "Button2",      "BitBtn5",           "Button3", "siestosubmitaddb",   "TransparentButton1", "BitBtn9",
        "BitBtn10",     "BitBtn11",          "rankbtn", "TransparentButton5", "rankhtmlbtn",        "ranktextbtn",
        "rankemailbtn", "TransparentButton2"};
    for (const QString &n : flat) {
        auto *b = m_window->findChild<QToolButton *>(n);
        QVERIFY2(b, qPrintable(n));
        // autoRaise draws no frame until the pointer hovers over the button.
        QVERIFY2(b->autoRaise(), qPrintable(n));
        QCOMPARE(b->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    }
}

void tst_MainWindowControls::searchEnginesAreOneGroup()
{
    const QList<QRadioButton *> radios = m_ui->Panel1->findChildren<QRadioButton *>();
    // All eight engine radios sit inside Panel1, next to the search box and the check button.
    QCOMPARE(radios.size(), 8);
    QButtonGroup *group = radios.first()->group();
    QVERIFY(group);
    QVERIFY(group->exclusive());
    for (QRadioButton *r : radios)
        QCOMPARE(r->group(), group);
    QVERIFY(m_ui->Panel1->findChild<SimpleCombo *>("search"));
    QVERIFY(m_ui->Panel1->findChild<QToolButton *>("BitBtn11"));

    // choosing one engine clears the one chosen before
    showPage("TabSheet6");
    QTest::mouseClick(m_ui->avradio, Qt::LeftButton);
    QTest::mouseClick(m_ui->hbradio, Qt::LeftButton);
    QVERIFY(m_ui->hbradio->isChecked());
    QVERIFY(!m_ui->avradio->isChecked());
    // An exclusive group will not uncheck its checked button, so exclusivity is lifted briefly to
    // leave every radio unchecked.
    group->setExclusive(false);
    m_ui->hbradio->setChecked(false);
    group->setExclusive(true);
}

void tst_MainWindowControls::statusPanelIsDarkWithLightText()
{
    // The page is shown so that grab() paints the real, laid-out panel.
    showPage("TabSheet3");
    for (QWidget *w : {static_cast<QWidget *>(m_ui->statusl), static_cast<QWidget *>(m_ui->beingsubmittedl),
                       static_cast<QWidget *>(m_ui->currentenginel), static_cast<QWidget *>(m_ui->Led)})
        QVERIFY2(m_ui->statuspanel->isAncestorOf(w), qPrintable(w->objectName()));

    const QImage shot = m_ui->statuspanel->grab().toImage();
    // Samples one pixel at the horizontal centre, three rows up from the bottom edge.
    const QColor background = shot.pixelColor(shot.width() / 2, shot.height() - 3);
    // qGray runs from 0 to 255; below 40 counts as dark, and the label text must be above 140.
    QVERIFY2(qGray(background.rgb()) < 40, qPrintable(background.name()));
    const QList<QLabel *> labels = m_ui->statuspanel->findChildren<QLabel *>();
    // At least six labels must sit in the panel.
    QVERIFY(labels.size() >= 6);
    for (QLabel *l : labels)
        QVERIFY2(qGray(l->palette().color(l->foregroundRole()).rgb()) > 140, qPrintable(l->objectName()));
}

// Labels whose text the window sets at run time.
const QStringList kRewrittenCaptions = {"label1", "Label2", "Label3", "sitestosubmitl"};

void tst_MainWindowControls::everyInputHasACaption()
{
    for (const Control &c : controls()) {
        QWidget *w = named(c.name);
        QVERIFY(w);
        // Only input controls that are shown need a caption.
        if (!isInputKind(w) || kHidden.contains(c.name))
            continue;
        const QList<QLabel *> labels = buddyLabelsFor(w);
        // These controls take an accessible name instead of a buddy label.
        if (kNamedWithoutLabel.contains(c.name)) {
            QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(c.name + " has no accessible name"));
            continue;
        }
        QVERIFY2(labels.size() == 1, qPrintable(c.name + " has no caption label as buddy"));
        QLabel *l = labels.first();
        // The label must sit on the same page as its control.
        QCOMPARE(pageOf(l), pageOf(w));
        QVERIFY2(!l->isHidden(), qPrintable(c.name));
        // Captions the window rewrites at run time (counts, "Engines to Submit:")
        // carry no mnemonic, so their texts stay exactly what the user reads.
        if (kRewrittenCaptions.contains(l->objectName()))
            continue;
        // mnemonic() is empty unless the text has an '&' before a letter, so each caption must
        // offer an Alt key.
        QVERIFY2(!QKeySequence::mnemonic(l->text()).isEmpty(), qPrintable(l->text() + " has no mnemonic"));
    }
}

void tst_MainWindowControls::mnemonicsDoNotClash()
{
    QHash<QKeySequence, QString> menuKeys;
    // Stores each menu title's mnemonic; for example "&File" gives Alt+F.
    for (QAction *a : m_ui->MainMenu1->actions())
        menuKeys.insert(QKeySequence::mnemonic(a->text()), a->text());
    // Two distinct keys prove that the two menus do not share a mnemonic.
    QCOMPARE(menuKeys.size(), 2);

    // Keys only need to differ within one page and from the menus; the same key may be used on two
    // different pages.
    for (int i = 0; i < m_ui->PageControl1->count(); ++i) {
        QWidget *p = m_ui->PageControl1->widget(i);
        QHash<QKeySequence, QString> seen;
        QStringList texts;
        // Only labels with a buddy are counted, since a label without one cannot act on its key.
        for (QLabel *l : p->findChildren<QLabel *>())
            if (l->buddy())
                texts << l->text();
        for (QAbstractButton *b : p->findChildren<QAbstractButton *>())
            texts << b->text();
        for (QGroupBox *g : p->findChildren<QGroupBox *>())
            texts << g->title();
        for (const QString &t : texts) {
            const QKeySequence k = QKeySequence::mnemonic(t);
            if (k.isEmpty())
                continue;
            QVERIFY2(!menuKeys.contains(k), qPrintable(t + " takes the key of menu " + menuKeys.value(k)));
            QVERIFY2(!seen.contains(k), qPrintable(t + " and " + seen.value(k) + " share a key on " + p->objectName()));
            seen.insert(k, t);
        }
    }
}

void tst_MainWindowControls::mnemonicsReachTheirControls()
{
    for (int i = 0; i < m_ui->PageControl1->count(); ++i) {
        QWidget *p = m_ui->PageControl1->widget(i);
        showPage(p->objectName());
        for (QLabel *l : p->findChildren<QLabel *>()) {
            QWidget *buddy = l->buddy();
            // Disabled buddies, such as the proxy edits at start-up, cannot take focus and are
            // skipped.
            if (!buddy || !buddy->isEnabled())
                continue;
            const QKeySequence k = QKeySequence::mnemonic(l->text());
            if (k.isEmpty())
                continue;
            // Focus is first moved to the tab widget, so reaching the buddy proves that the key
            // moved it there.
            m_ui->PageControl1->setFocus();
            QCoreApplication::processEvents();
            // k[0].key() takes the key without its modifier; the key is then sent again with Alt.
            QTest::keyClick(m_window, Qt::Key(k[0].key()), Qt::AltModifier);
            QWidget *focus = QApplication::focusWidget();
            // Focus may land on a child of the buddy, such as a combo box's line edit, hence the
            // isAncestorOf check.
            QVERIFY2(focus && (focus == buddy || buddy->isAncestorOf(focus)),
                     qPrintable(l->text() + " led to " + (focus ? focus->objectName() : QString("nothing"))));
        }
    }
}

void tst_MainWindowControls::debugButtonAnswersAltD()
{
    // the button has no size, so its accelerator is the only way to it
    int clicks = 0;
    // The connection handle is kept so it can be dropped at the end, because the window outlives
    // this test.
    auto c = connect(m_ui->debugb, &QPushButton::clicked, this, [&clicks] { ++clicks; });
    showPage("TabSheet7");
    QTest::keyClick(m_window, Qt::Key_D, Qt::AltModifier);
    // A button's mnemonic may click after a short delay, so the count is polled rather than read
    // once.
    QTRY_COMPARE(clicks, 1);
    disconnect(c);
}

void tst_MainWindowControls::siteDataTabOrder()
{
    // The expected order: url2, title, desc and category; then key1 to key18; then the contact
    // fields, url1 and the three file buttons.
    const QStringList expected = QStringList{"url2", "title", "desc", "category"} +
        [] {
            QStringList k;
            for (int i = 1; i <= 18; ++i)
                k << QString("key%1").arg(i);
            return k;
        }()
        + QStringList{"name",    "email", "company", "address", "city",     "state",   "zip",
                      "country", "phone", "fax",     "url1",    "cleardbb", "loaddbb", "savedbb"};
    showPage("TabSheet1");
    // The walk starts on url2, the first entry.
    m_ui->url2->setFocus();
    QCoreApplication::processEvents();
    QStringList walked;
    for (int i = 0; i < expected.size(); ++i) {
        QWidget *f = QApplication::focusWidget();
        // Climbs from an inner focus widget, such as a combo box's line edit, to the named control
        // that owns it.
        while (f && !expected.contains(f->objectName()))
            f = f->parentWidget();
        // "?" marks a step where focus reached no expected control.
        walked << (f ? f->objectName() : QString("?"));
        // Tab is sent to whichever widget currently holds focus, as a real key press would be.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(walked, expected);
}

void tst_MainWindowControls::everythingFitsTheWindow()
{
    for (int i = 0; i < m_ui->PageControl1->count(); ++i) {
        QWidget *p = m_ui->PageControl1->widget(i);
        showPage(p->objectName());
        // Every page must be laid out by a layout.
        QVERIFY(p->layout());
        // The layout's minimum size must fit inside the page's actual size.
        const QSize need = p->layout()->minimumSize();
        QVERIFY2(need.width() <= p->width() && need.height() <= p->height(),
                 qPrintable(QString("%1 needs %2x%3, has %4x%5")
                                .arg(p->objectName())
                                .arg(need.width())
                                .arg(need.height())
                                .arg(p->width())
                                .arg(p->height())));
        for (QWidget *w : p->findChildren<QWidget *>()) {
            // Skips hidden widgets, the zero-size debug button and Qt's own internal children,
            // whose names start with "qt_".
            if (!w->isVisible() || w == m_ui->debugb || w->objectName().startsWith("qt_"))
                continue;
            // The widget's rectangle in page coordinates, which must lie fully inside the page.
            const QRect r(w->mapTo(p, QPoint(0, 0)), w->size());
            QVERIFY2(p->rect().contains(r), qPrintable(w->objectName() + " sticks out of " + p->objectName()));
            auto *l = qobject_cast<QLabel *>(w);
            // a label cut short loses its caption (the site label is cut on purpose:
            // its hint shows the whole text)
            if (l && !l->wordWrap() && l != m_ui->beingsubmittedl)
                QVERIFY2(l->width() >= l->sizeHint().width(), qPrintable(l->text() + " is cut"));
        }
    }
}

QTEST_MAIN(tst_MainWindowControls)
#include "tst_mainwindow_controls.moc"
