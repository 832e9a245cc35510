// The named lists the main window saves and loads through its dialogs - the
// engine lists of the Engines tab and the batch lists of the Submit tab - in
// the cases both share, as one table over both kinds.
#include "workbenchfixture.h"

#include "ui_submitUnit.h"

#include <QListWidget>
#include <QToolButton>
#include <QtTest>

namespace {

const QStringList kMajorSorted = {"Alta Vista",    "AOL NetFind", "Excite",     "HotBot", "Infoseek",
                                  "Lumaro Search", "Lycos",       "Webcrawler", "Yahoo"};
const QStringList kThree = {"http://alpha.example/", "http://Beta.example/x", "https://gamma.example/"};

// The message for a refused name, with the name as shown (control characters
// as spaces) in place of %1.
const QString kRefused =
    QStringLiteral("\"%1\" cannot be used as a name.  Names may not be empty, \".\" or \"..\", hold / or \\ or control "
                   "characters, or name one of Lumaro's own files.");

// The sites folder's own files (without their extension .lmx).
const QStringList kOwnFiles = {"englist",  "last",    "custmsg",     "lmxbatch",
                               "lmxplist", "lmxurls", "lmxprofiles", "lmxurlsrev"};

// One kind of list as the window handles it.
struct ListKind
{
    const char *name;
    QAbstractButton *(*save)(Ui::Form1 *);
    QAbstractButton *(*load)(Ui::Form1 *);
    QListWidget *(*shown)(Ui::Form1 *);  // the list saved from and loaded into
    QListWidget *(*copy)(Ui::Form1 *);   // a list kept equal to it, if any
    void (*fill)(Ui::Form1 *);           // fills the list with `filled`
    QStringList filled;
    QString namesFile;  // in the sites folder
    QString extension;  // of a list's own file
    QString saveEmpty;  // the messages
    QString loadNone;
    QString emptyName;
};

const ListKind kEngines = {
    "engines",
    [](Ui::Form1 *ui) -> QAbstractButton * { return ui->TransparentButton4; },
    [](Ui::Form1 *ui) -> QAbstractButton * { return ui->TransparentButton3; },
    [](Ui::Form1 *ui) { return ui->ListBox2; },
    [](Ui::Form1 *ui) -> QListWidget * { return ui->ListBox3; },
    [](Ui::Form1 *ui) { ui->BitBtn5->click(); },  // the major engines
    kMajorSorted,
    "englist.lmx",
    ".lmx",
    "You must select engines and move them to the engines to submit list before saving.  "
    "Whichever engines are in the Engines to Submit list will be saved.",
    "You cannot load an Engine List until you save one.",
    "Please enter a name for the engine list.",
};

const ListKind kBatches = {
    "batches",
    [](Ui::Form1 *ui) -> QAbstractButton * { return ui->BitBtn10; },
    [](Ui::Form1 *ui) -> QAbstractButton * { return ui->BitBtn9; },
    [](Ui::Form1 *ui) { return ui->ListBox4; },
    [](Ui::Form1 *) -> QListWidget * { return nullptr; },
    [](Ui::Form1 *ui) {
        // Directly, not through the handlers.
        ui->ListBox4->clear();
        ui->ListBox4->addItems(kThree);
    },
    kThree,
    "lmxbatch.lmx",
    ".lmb",
    "Before saving a batch list, you must add items.",
    "You cannot load a batch list until you save one.",
    "Please enter a name for the batch list.",
};

const ListKind &kindOf(const QString &name)
{
    return name == QLatin1String("engines") ? kEngines : kBatches;
}

void kindColumn()
{
    QTest::addColumn<QString>("kind");
}

// The list and its copy hold what `fill` put there.
void checkUnchanged(const ListKind &k, Ui::Form1 *ui)
{
    QCOMPARE(listItems(k.shown(ui)), k.filled);
    if (QListWidget *copy = k.copy(ui))
        QCOMPARE(listItems(copy), k.filled);
}

}  // namespace

class TestSavedLists : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareApplication(); }
    void init() { Messages::clear(); }

    void saveEmpty_data();
    void saveEmpty();
    void loadBeforeAnySave_data();
    void loadBeforeAnySave();
    void refusedNames_data();
    void refusedNames();
    void saveWithoutSitesFolder_data();
    void saveWithoutSitesFolder();
    void loadFailureKeepsList_data();
    void loadFailureKeepsList();
    void cancelChangesNothing_data();
    void cancelChangesNothing();
};

void TestSavedLists::saveEmpty_data()
{
    kindColumn();
    QTest::newRow("engines") << "engines";
    QTest::newRow("batches") << "batches";
}

void TestSavedLists::saveEmpty()
{
    QFETCH(QString, kind);
    const ListKind &k = kindOf(kind);
    BaseFolder base(BaseLayout::installed());
    MainWindow w(base);
    DialogDriver driver([](NamedListDialog *d) { d->reject(); });
    k.save(w.ui())->click();
    QCOMPARE(Messages::shownTexts(), QStringList{k.saveEmpty});
    QVERIFY(!driver.seen());
    QVERIFY(snapshot(base.sites()).isEmpty());
}

void TestSavedLists::loadBeforeAnySave_data()
{
    saveEmpty_data();
}

void TestSavedLists::loadBeforeAnySave()
{
    QFETCH(QString, kind);
    const ListKind &k = kindOf(kind);
    BaseFolder base(BaseLayout::installed());
    MainWindow w(base);
    k.fill(w.ui());
    DialogDriver driver([](NamedListDialog *d) { d->reject(); });
    k.load(w.ui())->click();
    QCOMPARE(Messages::shownTexts(), QStringList{k.loadNone});
    QVERIFY(!driver.seen());
    checkUnchanged(k, w.ui());
}

// Each kind refuses the names that would leave the sites folder or reach one
// of its own files; load and delete refuse them as save does.
void TestSavedLists::refusedNames_data()
{
    kindColumn();
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");

    const QString longSingle(201, QLatin1Char('n'));  // one byte past the longest name
    const QString longDouble(101, QChar(0x00E9));
    struct Name
    {
        QString name;
        QString shown;
    };
    const QList<Name> common = {
        {".", "."},
        {"..", ".."},
        {"../escape", "../escape"},
        {"sub/list", "sub/list"},
        {"sub\\list", "sub\\list"},
        {QStringLiteral("tab\there"), "tab here"},
        {QStringLiteral("nul") + QChar(0), "nul "},
        {longSingle, longSingle},
        {longDouble, longDouble},
    };
    // Engine lists are <name>.lmx beside the own files; batch lists are
    // <name>.lmb, so there the own files' full names are refused.
    const QList<Name> engineOnly = {
        {"englist", "englist"}, {"ENGLIST", "ENGLIST"},         {"last", "last"},
        {"custmsg", "custmsg"}, {"lmxbatch", "lmxbatch"},       {"lmxplist", "lmxplist"},
        {"LmxUrls", "LmxUrls"}, {"lmxprofiles", "lmxprofiles"}, {"lmxurlsrev", "lmxurlsrev"}};
    const QList<Name> batchOnly = {
        {"lmxbatch.lmx", "lmxbatch.lmx"}, {"ENGLIST.LMX", "ENGLIST.LMX"}, {"lmxurls.lmx", "lmxurls.lmx"}};

    for (const ListKind *k : {&kEngines, &kBatches}) {
        const QList<Name> names = common + (k == &kEngines ? engineOnly : batchOnly);
        for (const char *action : {"save", "load", "delete"}) {
            for (const Name &n : names) {
                QString tag = n.shown;
                if (tag.size() > 40)
                    tag = QStringLiteral("<%1 characters, %2 bytes>").arg(n.name.size()).arg(n.name.toUtf8().size());
                QTest::newRow(
                    qPrintable(QStringLiteral("%1 %2 %3").arg(QLatin1String(k->name), QLatin1String(action), tag)))
                    << k->name << action << n.name << kRefused.arg(n.shown);
            }
        }
        QTest::newRow(qPrintable(QStringLiteral("%1 save <empty>").arg(QLatin1String(k->name)))) << k->name << "save"
                                                                                                 << "" << k->emptyName;
    }
}

void TestSavedLists::refusedNames()
{
    QFETCH(QString, kind);
    QFETCH(QString, action);
    QFETCH(QString, name);
    QFETCH(QString, message);
    const ListKind &k = kindOf(kind);

    BaseFolder base(BaseLayout::installed());
    // The program's own files, a list, and a sub folder a name could reach.
    base.write("sites/" + k.namesFile, crlf({"Mine", name}));
    base.write("sites/Mine" + k.extension, "Excite\r\n");
    for (const QString &own : kOwnFiles) {
        if (own + QStringLiteral(".lmx") != k.namesFile)
            base.write("sites/" + own + ".lmx", "own " + own.toUtf8() + ".lmx\r\n");
    }
    base.write("sites/sub/list" + k.extension, "Lycos\r\n");
    base.write("escape" + k.extension, "Lycos\r\n");
    const auto before = snapshot(base.root());

    MainWindow w(base);
    k.fill(w.ui());
    Messages::clear();

    DialogDriver driver(action == QLatin1String("delete") ? pressDeleteWith(name) : pressOkWith(name));
    (action == QLatin1String("save") ? k.save(w.ui()) : k.load(w.ui()))->click();
    QVERIFY(driver.seen());
    // The name is explained and the dialog waits for another.
    QVERIFY(driver.leftOpen());
    QCOMPARE(Messages::shownTexts(), QStringList{message});
    checkUnchanged(k, w.ui());
    // The window reads its settings and data; only the sites folder and the
    // base folder's own files matter here.
    QCOMPARE(outsideSettingsAndData(snapshot(base.root())), outsideSettingsAndData(before));
}

void TestSavedLists::saveWithoutSitesFolder_data()
{
    kindColumn();
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("failingFile");  // the first file the save writes
    QTest::newRow("engines") << "engines"
                             << "Mine"
                             << "Mine.lmx";
    QTest::newRow("batches") << "batches"
                             << "Week"
                             << "lmxbatch.lmx";
}

void TestSavedLists::saveWithoutSitesFolder()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(QString, failingFile);
    const ListKind &k = kindOf(kind);

    BaseFolder base(BaseLayout::installed());
    QVERIFY(QDir(base.sites()).removeRecursively());
    MainWindow w(base);
    k.fill(w.ui());
    DialogDriver driver(pressOkWith(name));
    k.save(w.ui())->click();
    QVERIFY(driver.seen());
    QVERIFY(!driver.leftOpen());
    QCOMPARE(Messages::shownTexts(), QStringList{"Cannot create file " + base.sites() + "/" + failingFile});
    QVERIFY(!QFileInfo::exists(base.sites()));
    checkUnchanged(k, w.ui());
}

// A name whose list cannot be read loads nothing: the list on screen, its
// copy, its counter and the files stay as they were.
void TestSavedLists::loadFailureKeepsList_data()
{
    kindColumn();
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("asFolder");    // a folder where the list's file should be
    QTest::addColumn<QString>("message");  // with %1 for the sites folder

    const QString noEngineList = QStringLiteral("There is no engine list by that name");
    QTest::newRow("engines, listed, file deleted") << "engines"
                                                   << "Gone" << false << noEngineList;
    QTest::newRow("engines, a folder by that name") << "engines"
                                                    << "Folder" << true << noEngineList;
    QTest::newRow("engines, empty name") << "engines"
                                         << "" << false << QString();
    QTest::newRow("batches, listed, file deleted") << "batches"
                                                   << "Gone" << false << "Cannot open file %1/Gone.lmb";
    QTest::newRow("batches, a folder by that name") << "batches"
                                                    << "Folder" << true << "Cannot open file %1/Folder.lmb";
    QTest::newRow("batches, empty name") << "batches"
                                         << "" << false << "Cannot open file %1/.lmb";
}

void TestSavedLists::loadFailureKeepsList()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(bool, asFolder);
    QFETCH(QString, message);
    const ListKind &k = kindOf(kind);

    BaseFolder base(BaseLayout::installed());
    writeBytes(base.path("sites/" + k.namesFile), crlf({"Gone", "Folder"}));
    if (asFolder)
        QDir().mkpath(base.path("sites/" + name + k.extension));
    MainWindow w(base);
    k.fill(w.ui());
    w.ui()->Label3->setText(QStringLiteral("marker"));  // the engines' counter
    const auto before = snapshot(base.sites());

    DialogDriver driver(pressOkWith(name));
    k.load(w.ui())->click();
    QVERIFY(driver.seen());
    QVERIFY(!driver.leftOpen());
    QCOMPARE(Messages::shownTexts(), message.isEmpty() ? QStringList() : QStringList{message.arg(base.sites())});
    checkUnchanged(k, w.ui());
    QCOMPARE(w.ui()->Label3->text(), QStringLiteral("marker"));  // no refresh either
    QCOMPARE(snapshot(base.sites()), before);
}

void TestSavedLists::cancelChangesNothing_data()
{
    saveEmpty_data();
}

// Cancel in either dialog, with a stored name typed: nothing is saved,
// loaded or shown.
void TestSavedLists::cancelChangesNothing()
{
    QFETCH(QString, kind);
    const ListKind &k = kindOf(kind);

    BaseFolder base(BaseLayout::installed());
    writeBytes(base.path("sites/" + k.namesFile), "Mine\r\n");
    writeBytes(base.path("sites/Mine" + k.extension), "Other\r\n");
    MainWindow w(base);
    k.fill(w.ui());
    const auto before = snapshot(base.sites());
    for (QAbstractButton *button : {k.save(w.ui()), k.load(w.ui())}) {
        DialogDriver driver([](NamedListDialog *d) {
            d->nameBox()->setText(QStringLiteral("Mine"));
            QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
        });
        button->click();
        QVERIFY(driver.seen());
        QVERIFY(!driver.leftOpen());
    }
    QCOMPARE(snapshot(base.sites()), before);
    checkUnchanged(k, w.ui());
    QVERIFY(Messages::shown().isEmpty());
}

QTEST_MAIN(TestSavedLists)
#include "tst_savedlists.moc"
