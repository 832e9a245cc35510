// The main window: builds the tabs and connects them.
#include "submitUnit.h"
#include "ui_submitUnit.h"

#include "enginestab.h"
#include "httpclient.h"
#include "importandupdate.h"
#include "mainmenu.h"
#include "messages.h"
#include "optionstab.h"
#include "pagebuildertab.h"
#include "rankingtab.h"
#include "runpanel.h"
#include "searchtab.h"
#include "sitedatatab.h"
#include "submitreports.h"
#include "submittab.h"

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

TForm1::TForm1(const QString &baseDir, SettingsStore *settings, QWidget *parent)
    : QMainWindow(parent), ui(new Ui::Form1)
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
    m_session = new WorkbenchSession(ui, m_ctx, settings, this);
    m_session->setFirstUseSignUp([this] { showFirstUseSignUp(); });
    m_menu = new MainMenu(
        this, m_ctx.endpoints, [this](QWidget *box) { optionsTab()->startDebugCapture(box); }, this);

    // Start-up fills the controls before any handler is connected, so filling
    // them runs none; it applies what they would (the proxy) itself.
    m_session->FormCreate();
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
    submit()->reports()->setCustomMessage([this] { return optionsTab()->customMessage(); });
    ranking()->setCustomMessage([this] { return optionsTab()->customMessage(); });
    connect(ui->PageControl1, &QTabWidget::currentChanged, this, &TForm1::PageControl1Change);
    // The engine-data update and Import and AutoRun's unattended run.
    connect(m_importAndUpdate, &ImportAndUpdate::availableEnginesRead, engines(), &EnginesTab::showAvailableEngines);
    connect(m_importAndUpdate, &ImportAndUpdate::sitesQueued, submit(), &SubmitTab::queueSites);
    connect(m_importAndUpdate, &ImportAndUpdate::majorEnginesWanted, engines(), &EnginesTab::BitBtn5Click);
    connect(m_importAndUpdate, &ImportAndUpdate::allEnginesWanted, engines(), &EnginesTab::Button2Click);
    connect(m_importAndUpdate, &ImportAndUpdate::submitPageWanted, engines(), &EnginesTab::submitPageWanted);
    connect(m_importAndUpdate, &ImportAndUpdate::runWanted, runPanel(), &RunPanel::BitBtn1Click);
    connect(runPanel(), &RunPanel::autorunTaken, m_importAndUpdate, &ImportAndUpdate::autorunTaken);

    m_menu->connectActions(ui);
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

void TForm1::showFirstUseSignUp()
{
    m_session->showFirstUseSignUp();
}

void TForm1::FormShow()
{
    guarded(this, [&] { siteData()->windowShown(); });
}

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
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
    m_session->FormClose();
    event->accept();
    // The program ends with its main window: the helper windows beside it go too.
    optionsTab()->closeHelperWindows();
}
