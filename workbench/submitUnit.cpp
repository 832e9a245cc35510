// The main window: builds the tabs and connects them, start-up and shutdown,
// and the menu items that need nothing but the window.
#include "submitUnit.h"
#include "ui_submitUnit.h"

#include "aboutlm.h"
#include "apperror.h"
#include "enginestab.h"
#include "help.h"
#include "httpclient.h"
#include "importandupdate.h"
#include "inifile.h"
#include "maillistform.h"
#include "memolines.h"
#include "messages.h"
#include "optionstab.h"
#include "pagebuildertab.h"
#include "plainlist.h"
#include "profilestore.h"
#include "rankingtab.h"
#include "runpanel.h"
#include "searchtab.h"
#include "settingsstore.h"
#include "signup.h"
#include "sitedatatab.h"
#include "sortedlist.h"
#include "submitreports.h"
#include "submittab.h"
#include "urlopener.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QIcon>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QScreen>
#include <QShowEvent>

// Outside any namespace, as the resource macro requires.
static void initImageResources()
{
    Q_INIT_RESOURCE(images);
}

namespace {

const QString kCurrentDataVersion = QStringLiteral("2.35");

// Replaces a sorted combo box's items and leaves its text as it was.
void setComboItemsKeepText(QComboBox *combo, const QStringList &items)
{
    const QString text = combo->currentText();
    SortedList::setItems(combo, items);
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
}

}  // namespace

TForm1::TForm1(const QString &baseDir, SettingsStore *settings, QWidget *parent)
    : QMainWindow(parent), ui(new Ui::Form1), m_settings(settings)
{
    initImageResources();

    // The base folder is fixed once, first of all.
    QString base = QDir::cleanPath(QDir(baseDir).absolutePath());
    m_ctx.progdir = base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');

    ui->setupUi(this);
    setWindowIcon(QIcon(QStringLiteral(":/images/lumaro.png")));
    // What the user types into a combo box is what is used: no completion
    // puts a longer stored text in its place.
    for (QComboBox *combo : findChildren<QComboBox *>()) {
        if (combo->isEditable())
            combo->setCompleter(nullptr);
    }

    HTTP1 = new HttpClient(this);
    HTTP1->setObjectName(QStringLiteral("HTTP1"));
    HTTP1->setUserAgent(QStringLiteral("Lumaro"));
    HTTP2 = new HttpClient(this);
    HTTP2->setObjectName(QStringLiteral("HTTP2"));
    HTTP2->setUserAgent(QStringLiteral("Lumaro"));

    guarded(this, [&] { m_ctx.endpoints = Endpoints::load(m_ctx.dataDir()); });

    // A fixed single border: no resizing, no maximise button; centred.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(size().expandedTo(minimumSizeHint()));
    if (QScreen *scr = screen())
        move(scr->availableGeometry().center() - rect().center());

    // What every tab shares.
    m_ctx.window = this;
    m_ctx.options = &m_options;
    m_ctx.state = &m_state;
    m_ctx.submitHttp = HTTP1;
    m_ctx.rankHttp = HTTP2;
    m_ctx.site = siteData();
    m_ctx.runInProgress = [this] { return runPanel()->isRunning(); };
    const QList<WorkbenchTab *> tabs = {siteData(), engines(), submit(),    pageBuilder(),
                                        search(),   ranking(), optionsTab()};
    for (WorkbenchTab *tab : tabs)
        tab->attach(ui, m_ctx);
    m_importAndUpdate = new ImportAndUpdate(this);
    m_importAndUpdate->attach(ui, m_ctx);

    // Start-up fills the controls before any handler is connected, so filling
    // them runs none; it applies what they would (the proxy) itself.
    FormCreate();
    // Long texts filled in by start-up show their beginning, not their end.
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        edit->setCursorPosition(0);

    for (WorkbenchTab *tab : tabs)
        tab->connectHandlers();
    m_importAndUpdate->connectHandlers();
    connectTabs();
}

TForm1::~TForm1()
{
    // Helper windows first, then the tabs with their controls (a control that
    // loses the focus as it goes reaches no handler), and the form last.
    optionsTab()->closeHelperWindows();
    delete ui->PageControl1;
    delete ui;
}

SiteDataTab *TForm1::siteData() const
{
    return ui->TabSheet1;
}
EnginesTab *TForm1::engines() const
{
    return ui->TabSheet2;
}
SubmitTab *TForm1::submit() const
{
    return ui->TabSheet3;
}
PageBuilderTab *TForm1::pageBuilder() const
{
    return ui->TabSheet4;
}
SearchTab *TForm1::search() const
{
    return ui->TabSheet6;
}
RankingTab *TForm1::ranking() const
{
    return ui->TabSheet7;
}
OptionsTab *TForm1::optionsTab() const
{
    return ui->TabSheet5;
}
RunPanel *TForm1::runPanel() const
{
    return submit()->runPanel();
}

QString TForm1::makerHomePage() const
{
    return QStringLiteral("http://") + m_ctx.endpoints.value(QStringLiteral("MakerWeb")) + QStringLiteral("/home.htm");
}

QString TForm1::productHomePage() const
{
    return QStringLiteral("http://") + m_ctx.endpoints.value(QStringLiteral("MakerWeb"))
        + QStringLiteral("/lumaro/home.htm");
}

void TForm1::connectTabs()
{
    connect(engines(), &EnginesTab::enginesChanged, submit(), &SubmitTab::showEngines);
    connect(engines(), &EnginesTab::engineCountShown, submit(), &SubmitTab::showEngineCount);
    connect(engines(), &EnginesTab::submitPageWanted, this, [this] {
        // A switch made by the program, not by the user: the tab-change
        // handler (which takes over the site combo's text) does not run.
        QScopedValueRollback<bool> quiet(m_switchingPage, true);
        ui->PageControl1->setCurrentWidget(submit());
    });
    connect(runPanel(), &RunPanel::runningChanged, engines(), &EnginesTab::setRunning);
    runPanel()->setReportWriters({[this] { savehtm(); }, [this] { savetext(); }, [this] { sendmail(); }});
    submit()->reports()->setCustomMessage([this] { return MemoLines::get(ui->custmemo); });
    ranking()->setCustomMessage([this] { return MemoLines::get(ui->custmemo); });
    connect(ui->PageControl1, &QTabWidget::currentChanged, this, &TForm1::PageControl1Change);
    // The engine-data update and Import and AutoRun's unattended run.
    connect(m_importAndUpdate, &ImportAndUpdate::availableEnginesRead, engines(), &EnginesTab::showAvailableEngines);
    connect(m_importAndUpdate, &ImportAndUpdate::sitesQueued, submit(), &SubmitTab::queueSites);
    connect(m_importAndUpdate, &ImportAndUpdate::majorEnginesWanted, engines(), &EnginesTab::BitBtn5Click);
    connect(m_importAndUpdate, &ImportAndUpdate::allEnginesWanted, engines(), &EnginesTab::Button2Click);
    connect(m_importAndUpdate, &ImportAndUpdate::submitPageWanted, engines(), &EnginesTab::submitPageWanted);
    connect(m_importAndUpdate, &ImportAndUpdate::runWanted, runPanel(), &RunPanel::BitBtn1Click);
    connect(runPanel(), &RunPanel::autorunTaken, m_importAndUpdate, &ImportAndUpdate::autorunTaken);

    connect(ui->Exit1, &QAction::triggered, this, &TForm1::Exit1Click);
    connect(ui->Help2, &QAction::triggered, this, &TForm1::Help2Click);
    connect(ui->LumaroHomePage1, &QAction::triggered, this, &TForm1::LumaroHomePage1Click);
    connect(ui->QuillmarkHQHomePage1, &QAction::triggered, this, &TForm1::QuillmarkHQHomePage1Click);
    connect(ui->AboutLumaro1, &QAction::triggered, this, &TForm1::AboutLumaro1Click);
}

void TForm1::savehtm()
{
    submit()->reports()->savehtm();
}
void TForm1::savetext()
{
    submit()->reports()->savetext();
}
void TForm1::sendmail()
{
    submit()->reports()->sendmail();
}

void TForm1::PageControl1Change()
{
    if (m_switchingPage)
        return;
    guarded(this, [&] {
        submit()->pageChanged();
        search()->refreshSites();
    });
}

// ---------------------------------------------------------------- start-up

void TForm1::FormCreate()
{
    guarded(this, [&] {
        m_state.autorunflag = false;

        readSettings();
        m_settingsRead = true;
        m_startupStep = StartSettings;

        optionsTab()->applyProxy();

        const QString categoriesPath = m_ctx.dataDir() + QStringLiteral("/categories.lmx");
        if (!PlainList::exists(categoriesPath)) {
            Messages::show(this, QStringLiteral("Category Data Missing - Please Re-Install Lumaro"));
            return;
        }
        setComboItemsKeepText(ui->category, PlainList::read(categoriesPath));
        m_startupStep = StartCategories;

        const QString enginesPath = m_ctx.dataDir() + QStringLiteral("/sites.lmx");
        if (!PlainList::exists(enginesPath)) {
            Messages::show(this,
                           QStringLiteral("Search Engine Index Missing - Please Re-Install or update datafiles."));
            return;
        }
        // The custom engines take their sorted places after the equal names
        // among the available ones, in file order: the available engines are
        // sorted once, the custom ones merged in, and the list is set once.
        const QString customPath = m_ctx.dataDir() + QStringLiteral("/custeng.lmx");
        const QStringList available = SortedList::sorted(PlainList::read(enginesPath));
        engines()->setAvailableEngines(
            PlainList::exists(customPath) ? SortedList::merged(available, PlainList::read(customPath)) : available);
        m_startupStep = StartEngines;

        ui->isradio->setChecked(true);
        ui->Led->setOn(false);

        siteData()->setSiteRecord(ProfileStore(m_ctx.sitesDir()).readLastSite());
        siteData()->recomputeUrl();
        m_lastSiteRead = true;
        m_startupStep = StartLastSite;

        // The notice is a courtesy: a file that cannot be read or written is
        // reported and start-up goes on.
        guarded(this, [&] { readVersionNotice(); });
        m_startupStep = StartVersion;

        if (m_firstTime)
            showFirstUseSignUp();
        m_startupStep = StartFirstUse;

        const QString messagePath = m_ctx.sitesDir() + QStringLiteral("/custmsg.lmx");
        if (PlainList::exists(messagePath))
            MemoLines::set(ui->custmemo, PlainList::read(messagePath));
        m_customMessageRead = true;
        m_startupStep = StartCustomMessage;

        // The custom engines were listed with the available ones.
        m_startupStep = StartCustomEngines;
    });
}

void TForm1::readSettings()
{
    const Options::Loaded loaded = Options::load(*m_settings, makerHomePage());
    m_options = loaded.options;
    m_firstTime = m_options.firstTime;
    optionsTab()->showOptions();
    // A stored port that is no number from 1 to 65535 is reported and the
    // default port 80 stays in the edit and in force; start-up goes on.
    if (loaded.refusedPort)
        Messages::error(this, AppError::notInteger(*loaded.refusedPort).message());
}

void TForm1::readVersionNotice()
{
    IniFile ini(m_ctx.dataDir() + QStringLiteral("/lmversion.lmx"));
    const QString version = ini.readString(QStringLiteral("VERSION"), QStringLiteral("version"), QString());
    if (version != kCurrentDataVersion) {
        Messages::show(this,
                       QStringLiteral("You are running an outdated version of Lumaro.  Please visit Quillmark HQ at ")
                           + QStringLiteral("http://") + m_ctx.endpoints.value(QStringLiteral("MakerWeb"))
                           + QStringLiteral(" to get version ") + version
                           + QStringLiteral(".  This message will display only once."));
    }
    ini.writeString(QStringLiteral("VERSION"), QStringLiteral("version"), kCurrentDataVersion);
    ini.save();
}

void TForm1::showFirstUseSignUp()
{
    Tmaillist::showModal(SignUp::formUrl(m_ctx.endpoints), this);
}

void TForm1::FormShow()
{
    guarded(this, [&] {
        if (ui->url1->currentText().isEmpty())
            ui->url1->setEditText(QStringLiteral("http://"));
    });
}

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

// ---------------------------------------------------------------- shutdown

void TForm1::FormClose()
{
    // Each file is written on its own: one that cannot be written is reported
    // and the others are still saved. Only what start-up read is written back.
    if (m_customMessageRead || m_lastSiteRead)
        QDir().mkpath(m_ctx.sitesDir());

    if (m_customMessageRead) {
        guarded(this, [&] {
            PlainList::write(m_ctx.sitesDir() + QStringLiteral("/custmsg.lmx"), MemoLines::get(ui->custmemo));
        });
    }
    if (m_settingsRead)
        guarded(this, [&] { writeSettings(); });
    if (m_lastSiteRead)
        guarded(this, [&] { ProfileStore(m_ctx.sitesDir()).writeLastSite(siteData()->siteRecord()); });
}

void TForm1::writeSettings()
{
    Options o = optionsTab()->optionsToSave();
    // The first-use step is over once start-up has reached it; after an early
    // end of start-up it is still to come.
    o.firstTime = !(m_startupStep >= StartFirstUse || !m_firstTime);
    o.save(*m_settings);
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // A run in progress is cancelled first; the window closes when it has ended.
    if (!runPanel()->prepareClose()) {
        event->ignore();
        return;
    }
    // So is a ranking check.
    if (!ranking()->prepareClose()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
    // The program ends with its main window: the helper windows beside it go too.
    optionsTab()->closeHelperWindows();
}

// ---------------------------------------------------------------- menus

void TForm1::Exit1Click()
{
    close();
}

void TForm1::Help2Click()
{
    guarded(this, [&] { Help::showContents(this); });
}

void TForm1::LumaroHomePage1Click()
{
    guarded(this, [&] { UrlOpener::open(productHomePage()); });
}

void TForm1::QuillmarkHQHomePage1Click()
{
    guarded(this, [&] { UrlOpener::open(makerHomePage()); });
}

void TForm1::AboutLumaro1Click()
{
    guarded(this, [&] {
        TAbout about(
            makerHomePage(), [this](QWidget *box) { optionsTab()->startDebugCapture(box); }, this);
        about.exec();
    });
}
