// The Submit tab's Sites to Submit list: the current site added on entering
// the tab, Add and Remove, what a change of tab refreshes, and the batch lists
// saved, loaded and deleted through their dialogs the way a user does.
#include "httpserverfixture.h"
#include "ledcounter.h"
#include "loadbatchlist.h"
#include "messages.h"
#include "namedlists.h"
#include "savebatchlist.h"
#include "settingsstore.h"
#include "simplecombo.h"
#include "submitUnit.h"

#include "ui_submitUnit.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

QByteArray crlf(const QStringList &lines)
{
    QByteArray out;
    for (const QString &l : lines)
        out += l.toUtf8() + "\r\n";
    return out;
}

// Every file and folder under `dir` with its bytes.
QMap<QString, QByteArray> snapshot(const QString &dir)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(dir).relativeFilePath(path), it.fileInfo().isDir() ? QByteArray("<dir>") : readBytes(path));
    }
    return files;
}

QStringList items(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// A base folder: the installation's categories, engines, endpoints and data
// version, an empty sites folder, and settings that are past the first use.
class Base
{
public:
    Base()
    {
        QDir().mkpath(path("data"));
        QDir().mkpath(path("sites"));
        for (const char *name : {"categories.lmx", "sites.lmx", "endpoints.lmx", "lmversion.lmx"}) {
            if (!QFile::copy(QStringLiteral(LUMARO_DATA_DIR "/") + name, path(QStringLiteral("data/") + name)))
                qFatal("cannot copy %s", name);
        }
        writeBytes(iniPath(), "[init]\r\nFirstTime=0\r\n");
    }
    QString root() const { return m_dir.path(); }
    QString path(const QString &rel) const { return m_dir.path() + QLatin1Char('/') + rel; }
    QString sites() const { return path("sites"); }
    QString iniPath() const { return path("settings/lumaro.ini"); }

private:
    QTemporaryDir m_dir;
};

// One main window on a base folder.
struct Window
{
    explicit Window(const Base &base)
        : settings(std::make_unique<SettingsStore>(base.iniPath())),
          form(std::make_unique<TForm1>(base.root(), settings.get()))
    {
    }
    bool showActive()
    {
        form->show();
        form->activateWindow();
        return QTest::qWaitForWindowActive(form.get());
    }
    Ui::Form1 *ui() const { return form->form(); }
    // Fills Sites to Submit directly (not through the handlers under test).
    void setSites(const QStringList &sites) const
    {
        ui()->ListBox4->clear();
        ui()->ListBox4->addItems(sites);
    }
    ~Window()
    {
        form->hide();
        form.reset();
    }

    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<TForm1> form;
};

// Acts on the next application-modal named-list dialog from inside its event
// loop: runs the steps once, then closes it if the steps left it open.
class DialogDriver
{
public:
    using Steps = std::function<void(NamedListDialog *)>;
    explicit DialogDriver(Steps steps) : m_steps(std::move(steps))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *d = qobject_cast<NamedListDialog *>(QApplication::activeModalWidget());
            if (!d || !d->isVisible())
                return;
            m_timer.stop();
            m_seen = true;
            m_title = d->windowTitle();
            m_steps(d);
            if (d->isVisible()) {
                m_leftOpen = true;
                d->reject();
            }
        });
        m_timer.start();
    }
    bool seen() const { return m_seen; }
    bool leftOpen() const { return m_leftOpen; }   // the steps did not close it
    QString title() const { return m_title; }

private:
    Steps m_steps;
    QTimer m_timer;
    bool m_seen = false;
    bool m_leftOpen = false;
    QString m_title;
};

void typeAndPress(NamedListDialog *d, const QString &name, QPushButton *button)
{
    d->nameBox()->setText(name);
    QTest::mouseClick(button, Qt::LeftButton);
}

DialogDriver::Steps pressOkWith(const QString &name)
{
    return [name](NamedListDialog *d) { typeAndPress(d, name, d->okButton()); };
}

DialogDriver::Steps pressDeleteWith(const QString &name)
{
    return [name](NamedListDialog *d) { typeAndPress(d, name, d->deleteButton()); };
}

const QString kSaveEmpty = QStringLiteral("Before saving a batch list, you must add items.");
const QString kLoadNone = QStringLiteral("You cannot load a batch list until you save one.");

const QStringList kThree = {"http://alpha.example/", "http://Beta.example/x", "https://gamma.example/"};

} // namespace

class TestSitesToSubmit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QApplication::setQuitOnLastWindowClosed(false);
        QApplication::setApplicationName(QStringLiteral("Lumaro"));
        Messages::setRecording(true);
    }
    void init() { Messages::clear(); }

    void enterSubmitTab_data();
    void enterSubmitTab();
    void add_data();
    void add();
    void remove();
    void tabChange_data();
    void tabChange();
    void tabChangeThenAdd();

    void saveEmptyList();
    void loadBeforeAnySave();
    void saveOverwriteLoadDelete();
    void loadSortsWithoutRegardToCase();
    void loadFailureKeepsSites_data();
    void loadFailureKeepsSites();
    void refusedNames_data();
    void refusedNames();
    void saveWithoutSitesFolder();

    void sitesLockedDuringRun();
};

// ---------------------------------------------------------------- the list

void TestSitesToSubmit::enterSubmitTab_data()
{
    QTest::addColumn<QStringList>("entries");   // "forward|page" typed before each entry
    QTest::addColumn<QStringList>("sites");

    QTest::newRow("no page") << QStringList{"http://|"} << QStringList{};
    QTest::newRow("nothing at all") << QStringList{"|"} << QStringList{};
    QTest::newRow("twice the same site")
        << QStringList{"http://|a.example/", "http://|a.example/"} << QStringList{"http://a.example/"};
    QTest::newRow("case variant is a second site")
        << QStringList{"http://|A.example/", "http://|a.example/"}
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

    Base base;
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
    QCOMPARE(items(ui->ListBox4), sites);
    QVERIFY(Messages::shown().isEmpty());
}

void TestSitesToSubmit::add_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("sites");

    QTest::newRow("empty") << "" << kThree;
    QTest::newRow("already listed") << "http://Beta.example/x" << kThree;
    QTest::newRow("case variant")
        << "http://beta.example/x"
        << QStringList{"http://alpha.example/", "http://Beta.example/x", "http://beta.example/x",
                       "https://gamma.example/"};
    QTest::newRow("no page, added unchanged")
        << "http://" << QStringList{"http://", "http://alpha.example/", "http://Beta.example/x",
                                    "https://gamma.example/"};
    QTest::newRow("any text") << "Zz top" << QStringList{kThree} + QStringList{"Zz top"};
}

void TestSitesToSubmit::add()
{
    QFETCH(QString, text);
    QFETCH(QStringList, sites);

    Base base;
    Window w(base);
    w.setSites(kThree);
    w.ui()->sitestosubmitcb->setEditText(text);
    w.ui()->siestosubmitaddb->click();
    QCOMPARE(items(w.ui()->ListBox4), sites);
    QCOMPARE(w.ui()->sitestosubmitcb->currentText(), text);
    QVERIFY(Messages::shown().isEmpty());
}

void TestSitesToSubmit::remove()
{
    Base base;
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
    QCOMPARE(items(ui->ListBox4), kThree);

    // The site the user clicked goes.
    Messages::clear();
    const QPoint at = ui->ListBox4->visualItemRect(ui->ListBox4->item(1)).center();
    QTest::mouseClick(ui->ListBox4->viewport(), Qt::LeftButton, {}, at);
    ui->TransparentButton1->click();
    QCOMPARE(items(ui->ListBox4), (QStringList{"http://alpha.example/", "https://gamma.example/"}));
    QVERIFY(Messages::shown().isEmpty());
}

void TestSitesToSubmit::tabChange_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("comboText");
    QTest::addColumn<bool>("withUrlList");

    QTest::newRow("a site") << "http://site.example/page" << "http://site.example/page" << true;
    QTest::newRow("no page") << "http://" << "typed before" << true;
    QTest::newRow("no url") << "" << "typed before" << true;
    QTest::newRow("https, no url list") << "https://x.example/" << "https://x.example/" << false;
}

void TestSitesToSubmit::tabChange()
{
    QFETCH(QString, url);
    QFETCH(QString, comboText);
    QFETCH(bool, withUrlList);

    Base base;
    if (withUrlList)
        writeBytes(base.path("sites/lmxurls.lmx"), crlf({"http://zeta.example/", "http://Alpha.example/",
                                                         "http://beta.example/"}));
    Window w(base);
    Ui::Form1 *ui = w.ui();
    ui->BitBtn5->click();           // nine engines to submit
    ui->ListBox3->takeItem(0);      // as the run does: the LED counts the copy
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
    Base base;
    Window w(base);
    Ui::Form1 *ui = w.ui();
    ui->url1->setEditText(QStringLiteral("http://"));
    ui->url2->setText(QStringLiteral("shop.example/"));
    w.form->recomputeUrl();
    ui->PageControl1->setCurrentWidget(ui->TabSheet2);
    ui->siestosubmitaddb->click();
    QCOMPARE(items(ui->ListBox4), QStringList{"http://shop.example/"});
}

// ---------------------------------------------------------------- batch lists

void TestSitesToSubmit::saveEmptyList()
{
    Base base;
    Window w(base);
    DialogDriver driver([](NamedListDialog *d) { d->reject(); });
    w.ui()->BitBtn10->click();
    QCOMPARE(Messages::shownTexts(), QStringList{kSaveEmpty});
    QVERIFY(!driver.seen());
    QVERIFY(snapshot(base.sites()).isEmpty());
}

void TestSitesToSubmit::loadBeforeAnySave()
{
    Base base;
    Window w(base);
    w.setSites(kThree);
    DialogDriver driver([](NamedListDialog *d) { d->reject(); });
    w.ui()->BitBtn9->click();
    QCOMPARE(Messages::shownTexts(), QStringList{kLoadNone});
    QVERIFY(!driver.seen());
    QCOMPARE(items(w.ui()->ListBox4), kThree);
}

void TestSitesToSubmit::saveOverwriteLoadDelete()
{
    Base base;
    Window w(base);
    QVERIFY(w.showActive());
    Ui::Form1 *ui = w.ui();

    // Built through Add, saved as "Week".
    for (const QString &site : {kThree[2], kThree[0], kThree[1]}) {
        ui->sitestosubmitcb->setEditText(site);
        ui->siestosubmitaddb->click();
    }
    QCOMPARE(items(ui->ListBox4), kThree);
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
    QCOMPARE(items(ui->ListBox4), kThree);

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
    QCOMPARE(items(ui->ListBox4), kThree.mid(1));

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
    QCOMPARE(items(ui->ListBox4), kThree.mid(1));
    QVERIFY(Messages::shown().isEmpty());
}

void TestSitesToSubmit::loadSortsWithoutRegardToCase()
{
    Base base;
    writeBytes(base.path("sites/lmxbatch.lmx"), "Listed\r\n");
    writeBytes(base.path("sites/Hand.lmb"), crlf({"http://b.example/", "HTTP://C.example/", "http://A.example/"}));
    Window w(base);
    w.setSites({"http://old.example/"});
    DialogDriver driver(pressOkWith(QStringLiteral("Hand")));
    w.ui()->BitBtn9->click();
    QVERIFY(driver.seen());
    QCOMPARE(items(w.ui()->ListBox4),
             (QStringList{"http://A.example/", "http://b.example/", "HTTP://C.example/"}));
}

void TestSitesToSubmit::loadFailureKeepsSites_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("asFolder");   // a folder where the list's file should be
    QTest::addColumn<QString>("missingFile");

    QTest::newRow("listed, file deleted") << "Gone" << false << "Gone.lmb";
    QTest::newRow("a folder by that name") << "Folder" << true << "Folder.lmb";
    QTest::newRow("empty name") << "" << false << ".lmb";
}

void TestSitesToSubmit::loadFailureKeepsSites()
{
    QFETCH(QString, name);
    QFETCH(bool, asFolder);
    QFETCH(QString, missingFile);

    Base base;
    writeBytes(base.path("sites/lmxbatch.lmx"), crlf({"Gone", "Folder"}));
    if (asFolder)
        QDir().mkpath(base.path("sites/" + name + ".lmb"));
    Window w(base);
    w.setSites(kThree);
    const auto before = snapshot(base.sites());

    DialogDriver driver(pressOkWith(name));
    w.ui()->BitBtn9->click();
    QVERIFY(driver.seen());
    QVERIFY(!driver.leftOpen());
    QCOMPARE(Messages::shownTexts(),
             QStringList{QStringLiteral("Cannot open file ") + w.form->sitesDir() + QLatin1Char('/') + missingFile});
    // The sites on screen stay.
    QCOMPARE(items(w.ui()->ListBox4), kThree);
    QCOMPARE(snapshot(base.sites()), before);
}

void TestSitesToSubmit::refusedNames_data()
{
    QTest::addColumn<QString>("action");   // save, load, delete
    QTest::addColumn<QString>("name");

    const QStringList names = {".", "..", "../escape", "sub/list", "sub\\list", "lmxbatch.lmx", "ENGLIST.LMX",
                               "lmxurls.lmx", QStringLiteral("tab\there"), QStringLiteral("nul") + QChar(0)};
    for (const char *action : {"save", "load", "delete"}) {
        for (const QString &name : names) {
            QString tag = name;
            tag.replace(QChar(0), QStringLiteral("<NUL>")).replace(QLatin1Char('\t'), QStringLiteral("<TAB>"));
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(action), tag)))
                << QString::fromLatin1(action) << name;
        }
    }
    QTest::newRow("save <empty>") << "save" << "";
}

void TestSitesToSubmit::refusedNames()
{
    QFETCH(QString, action);
    QFETCH(QString, name);

    Base base;
    writeBytes(base.path("sites/lmxbatch.lmx"), crlf({"Week", name}));
    writeBytes(base.path("sites/Week.lmb"), "http://week.example/\r\n");
    for (const char *own : {"englist.lmx", "last.lmx", "custmsg.lmx", "lmxplist.lmx", "lmxurls.lmx",
                            "lmxprofiles.lmx", "lmxurlsrev.lmx"})
        writeBytes(base.sites() + QLatin1Char('/') + QLatin1String(own), QByteArray("own ") + own + "\r\n");
    writeBytes(base.path("sites/sub/list.lmb"), "http://sub.example/\r\n");
    writeBytes(base.path("escape.lmb"), "http://escape.example/\r\n");
    const auto before = snapshot(base.root());

    Window w(base);
    w.setSites(kThree);
    Messages::clear();

    DialogDriver driver(action == QLatin1String("delete") ? pressDeleteWith(name) : pressOkWith(name));
    (action == QLatin1String("save") ? w.ui()->BitBtn10 : w.ui()->BitBtn9)->click();
    QVERIFY(driver.seen());
    // The name is explained and the dialog waits for another.
    QVERIFY(driver.leftOpen());
    QCOMPARE(Messages::shownTexts(), QStringList{NamedListStore::batchLists(base.sites()).refusedMessage(name)});
    QCOMPARE(items(w.ui()->ListBox4), kThree);

    auto outsideData = [](QMap<QString, QByteArray> files) {
        for (auto it = files.begin(); it != files.end();) {
            if (it.key().startsWith(QLatin1String("settings")) || it.key().startsWith(QLatin1String("data")))
                it = files.erase(it);
            else
                ++it;
        }
        return files;
    };
    QCOMPARE(outsideData(snapshot(base.root())), outsideData(before));
}

void TestSitesToSubmit::saveWithoutSitesFolder()
{
    Base base;
    QDir(base.sites()).removeRecursively();
    Window w(base);
    w.setSites(kThree);
    DialogDriver driver(pressOkWith(QStringLiteral("Week")));
    w.ui()->BitBtn10->click();
    QVERIFY(driver.seen());
    QVERIFY(!driver.leftOpen());
    QCOMPARE(Messages::shownTexts(),
             QStringList{QStringLiteral("Cannot create file ") + w.form->sitesDir() + QStringLiteral("/lmxbatch.lmx")});
    QVERIFY(!QFileInfo::exists(base.sites()));
    QCOMPARE(items(w.ui()->ListBox4), kThree);
}

// ---------------------------------------------------------------- during a run

void TestSitesToSubmit::sitesLockedDuringRun()
{
    // One engine whose server takes the request and never answers: the run
    // waits, and meanwhile every handler that could change the sites is tried.
    HttpServerFixture server;
    server.enqueue(ScriptedReply::hang());
    Base base;
    writeBytes(base.path("data/Alpha.lmx"), "[SITE]\r\nSITENAME=Alpha\r\nURL=http://add.example/\r\nMETHOD=GET\r\n"
                                            "ACTION=" + server.url("/add").toUtf8() + "\r\n[FIELDS]\r\nURL=u\r\n");
    writeBytes(base.path("sites/lmxbatch.lmx"), "Saved\r\n");
    writeBytes(base.path("sites/Saved.lmb"), "http://saved.example/\r\n");
    Window w(base);
    Ui::Form1 *ui = w.ui();
    ui->ListBox2->addItem(QStringLiteral("Alpha"));
    w.form->refreshEngineCopy();
    w.setSites(kThree);
    SiteRecord site;   // the run submits the site controls; `url` is what entering the tab adds
    site.forward = QStringLiteral("http://");
    site.page = QStringLiteral("new.example/");
    w.form->setSiteRecord(site);
    ui->sitestosubmitcb->setEditText(QStringLiteral("http://other.example/"));

    bool reached = false;
    bool running = false;
    QStringList changedBy;
    QStringList messages;
    std::unique_ptr<DialogDriver> driver;
    QObject::connect(&server, &HttpServerFixture::requestReceived, w.form.get(), [&] {
        if (reached)
            return;
        reached = true;
        running = w.form->isRunning();
        ui->ListBox4->setCurrentRow(1);   // something Remove would take
        Messages::clear();
        driver = std::make_unique<DialogDriver>(pressOkWith(QStringLiteral("Saved")));
        const QList<QPair<const char *, void (TForm1::*)()>> handlers = {
            {"TabSheet3Enter", &TForm1::TabSheet3Enter},
            {"siestosubmitaddbClick", &TForm1::siestosubmitaddbClick},
            {"sitestosubmitRemovebClick", &TForm1::sitestosubmitRemovebClick},
            {"BitBtn9Click", &TForm1::BitBtn9Click},
        };
        for (const auto &h : handlers) {
            (w.form.get()->*h.second)();
            if (items(ui->ListBox4) != kThree)
                changedBy << QString::fromLatin1(h.first);
        }
        messages = Messages::shownTexts();
        w.form->BitBtn2Click();   // Cancel
    });
    // Should the run not notice the cancel, end the wait all the same.
    QTimer::singleShot(20000, w.form.get(), [&] { w.form->BitBtn2Click(); });

    ui->BitBtn1->click();   // "Submit!": returns when the run has ended
    QVERIFY(reached);
    QVERIFY(running);
    QCOMPARE(changedBy, QStringList());
    QCOMPARE(messages, QStringList());
    QVERIFY(!driver->seen());
    QVERIFY(!w.form->isRunning());

    // Idle again: the same handlers act.
    w.form->siestosubmitaddbClick();
    QVERIFY(items(ui->ListBox4).contains(QStringLiteral("http://other.example/")));
}

QTEST_MAIN(TestSitesToSubmit)
#include "tst_sitestosubmit.moc"
