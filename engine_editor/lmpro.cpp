/*
 * Builds the main window and wires the test page's buttons and site box, the menu actions and the
 * HTTP client to Tmain's handlers. It also creates the load and test-site dialogs once, for the
 * window's whole life. The three edit pages read into and show from one EngineDefinition through
 * definition() and showDefinition(). m_current tracks the engine named under "Engine:":
 * TabSheet13Enter and a load set it, clearing and deleting reset it, and only a set, non-empty
 * value can be deleted.
 */
#include "lmpro.h"
#include "ui_lmpro.h"

#include "aboutlm.h"
#include "categoriespage.h"
#include "definitionstore.h"
#include "definitiontest.h"
#include "enginedatapage.h"
#include "endpoints.h"
#include "fieldspage.h"
#include "help.h"
#include "httpclient.h"
#include "lamp.h"
#include "lengine.h"
#include "lprofile.h"
#include "messages.h"
#include "names.h"
#include "plainlist.h"
#include "testpage.h"
#include "testsite.h"
#include "urlopener.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSignalBlocker>
#include <QToolButton>

Tmain::Tmain(const QString &baseDir, QWidget *parent) : QMainWindow(parent), ui(new Ui::Tmain), m_progdir(baseDir)
{
    ui->setupUi(this);
    setWindowTitle(title());
    ui->PageControl2->setCurrentIndex(0);

    TestPage *page = testPage();
    connect(page->loadButton(), &QToolButton::clicked, this, &Tmain::btn2Click);
    connect(page->saveButton(), &QToolButton::clicked, this, &Tmain::btn3Click);
    connect(page->deleteButton(), &QToolButton::clicked, this, &Tmain::btn4Click);
    connect(page->testButton(), &QToolButton::clicked, this, &Tmain::btn1Click);
    connect(page->cancelButton(), &QToolButton::clicked, this, &Tmain::ExplorerButton1Click);
    connect(page->siteChoice(), &QComboBox::currentTextChanged, this, &Tmain::ComboBox1Change);

    connect(ui->Exit1, &QAction::triggered, this, &Tmain::Exit1Click);
    connect(ui->Exit2, &QAction::triggered, this, &Tmain::Exit2Click);
    connect(ui->Help2, &QAction::triggered, this, &Tmain::Help2Click);
    connect(ui->ConnecttoQuillmarkHQ1, &QAction::triggered, this, &Tmain::ConnecttoQuillmarkHQ1Click);
    connect(ui->About1, &QAction::triggered, this, &Tmain::About1Click);

    // Entering the Create / Test page: by switching to it, or by the focus
    // moving into it from another control of this window.
    connect(ui->PageControl2, &QTabWidget::currentChanged, this, [this](int index) {
        if (ui->PageControl2->widget(index) == ui->TabSheet13)
            TabSheet13Enter();
    });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        // Only focus that arrives from another control of this window counts, not a move between
        // two controls already inside the page. A tab switch can fire both signals, which only
        // sets the same name twice.
        if (now && old && old->window() == this && ui->TabSheet13->isAncestorOf(now)
            && !ui->TabSheet13->isAncestorOf(old))
            TabSheet13Enter();
    });

    m_http = new HttpClient(this);
    m_http->setObjectName(QStringLiteral("HTTP1"));
    m_http->setUserAgent(QStringLiteral("devSoft's ipwHTTP Component"));
    m_http->setProxy(QString(), 0);
    // A test that gets no answer ends after a minute.
    m_http->setTimeout(60 * 1000);
    connect(m_http, &HttpClient::transfer, this, &Tmain::HTTP1Transfer);
    connect(m_http, &HttpClient::header, this, &Tmain::HTTP1Header);
    connect(m_http, &HttpClient::endTransfer, this, &Tmain::HTTP1EndTransfer);

    resize(780, 620);
    if (QScreen *scr = screen())
        move(scr->availableGeometry().center() - rect().center());

    // The other forms of the program, in their order; they live as long as
    // this window.
    m_engineload = new Tengineload(
        dataDir(), [this](const QString &name) { loadEngine(name); }, this);
    m_form1 = new Tform1(this);
    // m_form1 is created first because m_siteload receives it.
    m_siteload = new Tsiteload(sitesDir(), m_form1, this);
}

Tmain::~Tmain()
{
    delete ui;
}

QString Tmain::title()
{
    return QStringLiteral("Lumaro Forgewright");
}

QString Tmain::noneLoaded()
{
    return QStringLiteral("None Loaded");
}

QString Tmain::dataDir() const
{
    return m_progdir + QStringLiteral("/data");
}

QString Tmain::sitesDir() const
{
    return m_progdir + QStringLiteral("/sites");
}

EngineDataPage *Tmain::engineDataPage() const
{
    return ui->TabSheet8;
}
FieldsPage *Tmain::fieldsPage() const
{
    return ui->TabSheet9;
}
CategoriesPage *Tmain::categoriesPage() const
{
    return ui->TabSheet10;
}
TestPage *Tmain::testPage() const
{
    return ui->TabSheet13;
}

EngineDefinition Tmain::definition() const
{
    EngineDefinition def;
    engineDataPage()->readInto(def);
    fieldsPage()->readInto(def);
    categoriesPage()->readInto(def);
    return def;
}

void Tmain::showDefinition(const EngineDefinition &def)
{
    engineDataPage()->show(def);
    fieldsPage()->show(def);
    categoriesPage()->show(def);
}

QString Tmain::makerHomePage() const
{
    return QStringLiteral("http://") + Endpoints::load(dataDir()).value(QStringLiteral("MakerWeb"))
        + QStringLiteral("/home.htm");
}

// ---------------------------------------------------------------------------
// Start-up

void Tmain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // m_shown limits FormShow to the first showing, so showing the window again does not rebuild
    // the site list.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void Tmain::FormShow()
{
    guarded(this, [&] {
        const QString names = sitesDir() + QStringLiteral("/lmxplist.lmx");
        if (!PlainList::exists(names))
            return;
        QComboBox *box = testPage()->siteChoice();
        // Blocking signals keeps the rebuild from calling ComboBox1Change, which would load a
        // site. The typed text is saved, the list is replaced, the selection is dropped and the
        // text is put back.
        const QSignalBlocker quiet(box);
        const QString text = box->currentText();
        box->clear();
        box->addItems(PlainList::read(names));
        box->setCurrentIndex(-1);
        box->setCurrentText(text);
    });
}

void Tmain::closeEvent(QCloseEvent *event)
{
    // A test waiting for its answer ends first.
    if (m_http->isBusy())
        m_http->abort();
    QMainWindow::closeEvent(event);
}

// ---------------------------------------------------------------------------
// Pages and menus

void Tmain::TabSheet13Enter()
{
    const QString name = engineDataPage()->engineName()->text();
    testPage()->currentEngine()->setText(name);
    // Any name, even an empty one, becomes the current engine; btn4Click treats an empty name as
    // no engine.
    m_current = name;
}

void Tmain::Exit1Click()
{
    testPage()->currentEngine()->setText(noneLoaded());
    m_current.reset();
    engineDataPage()->clear();
    // clearFields leaves the extra-field list as it is.
    fieldsPage()->clearFields();
    categoriesPage()->clear();
}

void Tmain::Exit2Click()
{
    close();
    // quit() ends the event loop even if other top-level windows are still open.
    QCoreApplication::quit();
}

void Tmain::Help2Click()
{
    Help::showContents(this);
}

void Tmain::ConnecttoQuillmarkHQ1Click()
{
    guarded(this, [&] { UrlOpener::open(makerHomePage()); });
}

void Tmain::About1Click()
{
    // The box's home button reuses the menu handler, so the page opens while the box stays modal.
    TAbout box([this] { ConnecttoQuillmarkHQ1Click(); }, this);
    box.exec();
}

// ---------------------------------------------------------------------------
// Load, save and delete

void Tmain::btn2Click()
{
    // exec() runs the load dialog modally, and its OK calls loadEngine through the callback given
    // in the constructor.
    m_engineload->exec();
}

void Tmain::loadEngine(const QString &name)
{
    guarded(this, [&] {
        // If loading throws, showDefinition is never reached and the controls keep their contents.
        const EngineDefinition def = DefinitionStore::load(dataDir(), name);
        showDefinition(def);
        TabSheet13Enter();  // "Engine:" names the engine just read
    });
}

void Tmain::btn3Click()
{
    saveEngine();
}

bool Tmain::saveEngine()
{
    // The quiet flag is read and cleared before saving. runTest sets it so that its own save shows
    // no "Saved" message, and the next save from the button reports again.
    const bool quiet = m_quietsave;
    m_quietsave = false;  // a save turns the quiet mode off, failed or not
    const EngineDefinition def = definition();
    bool saved = false;
    guarded(this, [&] {
        DefinitionStore::save(dataDir(), def);
        // saved becomes true only when save returns without throwing.
        saved = true;
    });
    if (saved && !quiet)
        Messages::show(this, def.siteName + QStringLiteral(" Saved"), title());
    return saved;
}

void Tmain::btn4Click()
{
    // Deletion needs a current, non-empty name, then a valid definition name, then a Yes answer,
    // checked in that order.
    if (!m_current || m_current->isEmpty()) {
        Messages::show(this, QStringLiteral("There is no engine loaded to delete."), title());
        return;
    }
    const QString name = *m_current;
    if (!Names::isValidDefinitionName(name)) {
        Messages::error(this, Names::refusedMessage(name));
        return;
    }
    if (Messages::question(this, QStringLiteral("Are you sure you wish to delete ") + name + QStringLiteral("?"),
                           QMessageBox::Yes | QMessageBox::No, title())
        != QMessageBox::Yes)
        return;
    // The name is cleared only after the remove succeeds, so a failure leaves it shown and still
    // current.
    guarded(this, [&] {
        DefinitionStore::remove(dataDir(), name);
        Messages::show(this, name + QStringLiteral(" Deleted."), title());
        testPage()->currentEngine()->setText(noneLoaded());
        m_current.reset();
    });
}
