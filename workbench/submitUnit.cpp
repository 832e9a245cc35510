// The main window's frame: construction, start-up, settings, shutdown, the
// proxy options and the menu items that need nothing but the window.
#include "submitUnit.h"
#include "ui_submitUnit.h"

#include "apperror.h"
#include "help.h"
#include "httpclient.h"
#include "inifile.h"
#include "messages.h"
#include "plainlist.h"
#include "profilestore.h"
#include "settingsstore.h"
#include "sortedlist.h"
#include "urlopener.h"

#include <QComboBox>
#include <QLineEdit>
#include <QCloseEvent>
#include <QDir>
#include <QIcon>
#include <QScopedValueRollback>
#include <QScreen>
#include <QShowEvent>
#include <QTextBlock>
#include <QTimer>

#include <array>

// Outside any namespace, as the resource macro requires.
static void initImageResources()
{
    Q_INIT_RESOURCE(images);
}

namespace {

const QString kCurrentDataVersion = QStringLiteral("2.35");

// A proxy port: a whole number from 1 to 65535.
bool portFromText(const QString &text, quint16 *port)
{
    const int value = strToIntDef(text, 0);   // 0 is no port either
    if (value < 1 || value > 65535)
        return false;
    *port = quint16(value);
    return true;
}

// An editable combo box's text: the matching item is selected, any other
// text stands in the edit line alone.
void setComboText(QComboBox *combo, const QString &text)
{
    const int i = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0 && !text.isEmpty())
        combo->setCurrentIndex(i);
    else
        combo->setEditText(text);
}

// Replaces a sorted combo box's items and leaves its text as it was.
void setComboItemsKeepText(QComboBox *combo, const QStringList &items)
{
    const QString text = combo->currentText();
    SortedList::setItems(combo, items);
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
}

} // namespace

TForm1::TForm1(const QString &baseDir, SettingsStore *settings, QWidget *parent)
    : QMainWindow(parent), ui(new Ui::Form1), m_settings(settings)
{
    initImageResources();

    // The base folder is fixed once, first of all.
    QString base = QDir::cleanPath(QDir(baseDir).absolutePath());
    m_progdir = base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');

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
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);

    guarded(this, [&] { m_endpoints = Endpoints::load(dataDir()); });

    // A fixed single border: no resizing, no maximise button; centred.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(size().expandedTo(minimumSizeHint()));
    if (QScreen *scr = screen())
        move(scr->availableGeometry().center() - rect().center());

    // Start-up fills the controls before any handler is connected, so filling
    // them runs none; it applies what they would (the proxy) itself.
    FormCreate();
    // Long texts filled in by start-up show their beginning, not their end.
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        edit->setCursorPosition(0);

    connectHandlers();
    connectSiteData();
    connectEngines();
    connectSitesToSubmit();
    connectRun();
    connectOptions();
}

TForm1::~TForm1()
{
    delete ui;
}

QString TForm1::makerHomePage() const
{
    return QStringLiteral("http://") + m_endpoints.value(QStringLiteral("MakerWeb"))
           + QStringLiteral("/home.htm");
}

QString TForm1::productHomePage() const
{
    return QStringLiteral("http://") + m_endpoints.value(QStringLiteral("MakerWeb"))
           + QStringLiteral("/lumaro/home.htm");
}

void TForm1::connectHandlers()
{
    connect(ui->proxycheck, &QCheckBox::toggled, this, &TForm1::proxycheckClick);
    connect(ui->proxyserver, &QLineEdit::textChanged, this, &TForm1::proxyserverChange);
    connect(ui->proxyport, &QLineEdit::editingFinished, this, &TForm1::proxyportChange);
    connect(ui->Exit1, &QAction::triggered, this, &TForm1::Exit1Click);
    connect(ui->Help2, &QAction::triggered, this, &TForm1::Help2Click);
    connect(ui->LumaroHomePage1, &QAction::triggered, this, &TForm1::LumaroHomePage1Click);
    connect(ui->QuillmarkHQHomePage1, &QAction::triggered, this, &TForm1::QuillmarkHQHomePage1Click);
}

// ---------------------------------------------------------------- start-up

void TForm1::FormCreate()
{
    guarded(this, [&] {
        m_autorunflag = false;

        readSettings();
        m_settingsRead = true;
        m_startupStep = StartSettings;

        // The run gives the timer its interval and starts it per request.
        Timer1->stop();
        applyProxy();

        const QString categoriesPath = dataDir() + QStringLiteral("/categories.lmx");
        if (!PlainList::exists(categoriesPath)) {
            Messages::show(this, QStringLiteral("Category Data Missing - Please Re-Install Lumaro"));
            return;
        }
        setComboItemsKeepText(ui->category, PlainList::read(categoriesPath));
        m_startupStep = StartCategories;

        const QString enginesPath = dataDir() + QStringLiteral("/sites.lmx");
        if (!PlainList::exists(enginesPath)) {
            Messages::show(this, QStringLiteral("Search Engine Index Missing - Please Re-Install or update datafiles."));
            return;
        }
        SortedList::setItems(ui->ListBox1, PlainList::read(enginesPath));
        m_startupStep = StartEngines;

        ui->isradio->setChecked(true);
        ui->Led->setOn(false);

        setSiteRecord(ProfileStore(sitesDir()).readLastSite());
        recomputeUrl();
        m_lastSiteRead = true;
        m_startupStep = StartLastSite;

        // The notice is a courtesy: a file that cannot be read or written is
        // reported and start-up goes on.
        guarded(this, [&] { readVersionNotice(); });
        m_startupStep = StartVersion;

        if (m_firstTime)
            showFirstUseSignUp();
        m_startupStep = StartFirstUse;

        const QString messagePath = sitesDir() + QStringLiteral("/custmsg.lmx");
        if (PlainList::exists(messagePath))
            setMemoLines(ui->custmemo, PlainList::read(messagePath));
        m_customMessageRead = true;
        m_startupStep = StartCustomMessage;

        // Custom engines take their sorted places after the equal names already
        // listed, in file order: merged into the sorted list in one pass.
        const QString customPath = dataDir() + QStringLiteral("/custeng.lmx");
        if (PlainList::exists(customPath)) {
            SortedList::setItems(ui->ListBox1,
                                 SortedList::merged(SortedList::items(ui->ListBox1), PlainList::read(customPath)));
        }
        m_startupStep = StartCustomEngines;
    });
}

void TForm1::readSettings()
{
    SettingsStore &s = *m_settings;
    auto readCheck = [&](const char *name, QCheckBox *box) {
        box->setChecked(s.readInteger(QLatin1String(name), 0) == 1);
    };

    ui->embername->setText(s.readString(QStringLiteral("embername"), QStringLiteral("Lumaro")));
    ui->emberurl->setText(s.readString(QStringLiteral("emberurl"), makerHomePage()));

    readCheck("Proxy", ui->proxycheck);
    ui->proxyserver->setEnabled(ui->proxycheck->isChecked());
    ui->proxyport->setEnabled(ui->proxycheck->isChecked());

    ui->proxyserver->setText(s.readString(QStringLiteral("ProxyServer"), QString()));

    // A stored port that is no number from 1 to 65535 is reported and the
    // default port 80 stays in the edit and in force; start-up goes on.
    const QString portText = s.readString(QStringLiteral("ProxyPort"), QStringLiteral("80"));
    quint16 port = 80;
    if (portFromText(portText, &port)) {
        m_proxyPort = port;
        m_proxyPortText = portText;
    } else {
        m_proxyPort = 80;
        m_proxyPortText = QStringLiteral("80");
        Messages::error(this, AppError::notInteger(portText).message());
    }
    ui->proxyport->setText(m_proxyPortText);

    setComboText(ui->timeoutcb, s.readString(QStringLiteral("HTTPTimeOut"), QStringLiteral("60")));

    readCheck("AutoMail", ui->emailcheck);
    readCheck("AutoHTML", ui->htmlcheck);
    readCheck("AutoText", ui->textcheck);
    readCheck("PBForward", ui->forwardcheck);

    m_firstTime = s.readBool(QStringLiteral("FirstTime"), true);

    ui->smtpserv->setText(s.readString(QStringLiteral("SMTPServer"), QString()));
    ui->fromaddr->setText(s.readString(QStringLiteral("EMAILaddr"), QString()));
    ui->emailfrom->setText(s.readString(QStringLiteral("EMAILFrom"), QStringLiteral("Lumaro by Quillmark HQ")));
    ui->emailsubj->setText(s.readString(QStringLiteral("EMAILSubject"), QStringLiteral("Lumaro Report")));

    readCheck("WAVSubmission", ui->subwavchk);
    readCheck("WAVSiteRun", ui->sitewavchk);
    readCheck("WAVComplete", ui->completewavchk);
    readCheck("WAVFailure", ui->failwavchk);

    ui->subwav->setText(s.readString(QStringLiteral("SubmissionWAV"), QString()));
    ui->sitewav->setText(s.readString(QStringLiteral("SiteRunWAV"), QString()));
    ui->completewav->setText(s.readString(QStringLiteral("CompleteWAV"), QString()));
    ui->failwav->setText(s.readString(QStringLiteral("FailureWAV"), QString()));
}

void TForm1::readVersionNotice()
{
    IniFile ini(dataDir() + QStringLiteral("/lmversion.lmx"));
    const QString version = ini.readString(QStringLiteral("VERSION"), QStringLiteral("version"), QString());
    if (version != kCurrentDataVersion) {
        Messages::show(this, QStringLiteral("You are running an outdated version of Lumaro.  Please visit Quillmark HQ at ")
                                 + QStringLiteral("http://") + m_endpoints.value(QStringLiteral("MakerWeb"))
                                 + QStringLiteral(" to get version ") + version
                                 + QStringLiteral(".  This message will display only once."));
    }
    ini.writeString(QStringLiteral("VERSION"), QStringLiteral("version"), kCurrentDataVersion);
    ini.save();
}

void TForm1::showFirstUseSignUp()
{
    // The sign-up window is not part of this version: nothing to show yet.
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
        QDir().mkpath(sitesDir());

    if (m_customMessageRead) {
        guarded(this, [&] {
            PlainList::write(sitesDir() + QStringLiteral("/custmsg.lmx"), memoLines(ui->custmemo));
        });
    }
    if (m_settingsRead)
        guarded(this, [&] { writeSettings(); });
    if (m_lastSiteRead)
        guarded(this, [&] { ProfileStore(sitesDir()).writeLastSite(siteRecord()); });
}

void TForm1::writeSettings()
{
    SettingsStore &s = *m_settings;
    auto writeCheck = [&](const char *name, const QCheckBox *box) {
        s.writeString(QLatin1String(name), box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    };
    // A port being typed that is no valid port is not stored: the one in force is.
    quint16 port = 0;
    const QString portText = portFromText(ui->proxyport->text(), &port) ? ui->proxyport->text() : m_proxyPortText;

    s.writeString(QStringLiteral("EmberName"), ui->embername->text());
    s.writeString(QStringLiteral("EmberURL"), ui->emberurl->text());
    writeCheck("Proxy", ui->proxycheck);
    s.writeString(QStringLiteral("ProxyServer"), ui->proxyserver->text());
    s.writeString(QStringLiteral("ProxyPort"), portText);
    s.writeString(QStringLiteral("HTTPTimeOut"), ui->timeoutcb->currentText());
    // The first-use step is over once start-up has reached it; after an early
    // end of start-up it is still to come.
    const bool firstUseHandled = m_startupStep >= StartFirstUse || !m_firstTime;
    s.writeString(QStringLiteral("FirstTime"), firstUseHandled ? QStringLiteral("0") : QStringLiteral("1"));
    writeCheck("AutoMail", ui->emailcheck);
    writeCheck("AutoHTML", ui->htmlcheck);
    writeCheck("AutoText", ui->textcheck);
    writeCheck("PBForward", ui->forwardcheck);
    s.writeString(QStringLiteral("SMTPServer"), ui->smtpserv->text());
    s.writeString(QStringLiteral("EMAILaddr"), ui->fromaddr->text());
    s.writeString(QStringLiteral("EMAILFrom"), ui->emailfrom->text());
    s.writeString(QStringLiteral("EMAILSubject"), ui->emailsubj->text());
    writeCheck("WAVSubmission", ui->subwavchk);
    writeCheck("WAVSiteRun", ui->sitewavchk);
    writeCheck("WAVComplete", ui->completewavchk);
    writeCheck("WAVFailure", ui->failwavchk);
    s.writeString(QStringLiteral("SubmissionWAV"), ui->subwav->text());
    s.writeString(QStringLiteral("SiteRunWAV"), ui->sitewav->text());
    s.writeString(QStringLiteral("CompleteWAV"), ui->completewav->text());
    s.writeString(QStringLiteral("FailureWAV"), ui->failwav->text());
    s.sync();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // A run in progress is cancelled first; the window closes when it has ended.
    if (!prepareClose()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

// ---------------------------------------------------------------- site record

SiteRecord TForm1::siteRecord() const
{
    const std::array<QLineEdit *, 18> keys = {
        ui->key1, ui->key2, ui->key3, ui->key4, ui->key5, ui->key6,
        ui->key7, ui->key8, ui->key9, ui->key10, ui->key11, ui->key12,
        ui->key13, ui->key14, ui->key15, ui->key16, ui->key17, ui->key18};
    SiteRecord r;
    r.forward = ui->url1->currentText();
    r.page = ui->url2->text();
    r.url = ui->url->text();
    r.title = ui->title->text();
    r.desc = memoLines(ui->desc);
    r.category = ui->category->currentText();
    for (size_t i = 0; i < keys.size(); ++i)
        r.keys[i] = keys[i]->text();
    r.name = ui->name->text();
    r.email = ui->email->text();
    r.company = ui->company->text();
    r.address = ui->address->text();
    r.city = ui->city->text();
    r.state = ui->state->text();
    r.zip = ui->zip->text();
    r.country = ui->country->text();
    r.phone = ui->phone->text();
    r.fax = ui->fax->text();
    return r;
}

void TForm1::setSiteRecord(const SiteRecord &r)
{
    const std::array<QLineEdit *, 18> keys = {
        ui->key1, ui->key2, ui->key3, ui->key4, ui->key5, ui->key6,
        ui->key7, ui->key8, ui->key9, ui->key10, ui->key11, ui->key12,
        ui->key13, ui->key14, ui->key15, ui->key16, ui->key17, ui->key18};
    setComboText(ui->url1, r.forward);
    ui->url2->setText(r.page);
    // The record's full URL as it stands: `url` is rebuilt from the scheme
    // and page boxes only where the window says so (recomputeUrl()).
    ui->url->setText(r.fullUrl());
    ui->title->setText(r.title);
    ui->category->setCurrentIndex(-1);
    ui->category->setEditText(r.category);
    for (size_t i = 0; i < keys.size(); ++i)
        keys[i]->setText(r.keys[i]);
    ui->name->setText(r.name);
    ui->company->setText(r.company);
    ui->city->setText(r.city);
    ui->country->setText(r.country);
    ui->email->setText(r.email);
    ui->address->setText(r.address);
    ui->state->setText(r.state);
    ui->zip->setText(r.zip);
    ui->phone->setText(r.phone);
    ui->fax->setText(r.fax);
    {
        // A stored description is shown whole; the length limit is for typing.
        QScopedValueRollback<bool> filling(m_fillingRecord, true);
        setMemoLines(ui->desc, r.desc);
    }
}

QStringList TForm1::memoLines(const QPlainTextEdit *memo)
{
    QStringList lines;
    const QTextDocument *doc = memo->document();
    if (doc->isEmpty())
        return lines;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        lines << b.text();
    return lines;
}

void TForm1::setMemoLines(QPlainTextEdit *memo, const QStringList &lines)
{
    memo->setPlainText(lines.join(QLatin1Char('\n')));
}

// ---------------------------------------------------------------- proxy

void TForm1::applyProxy()
{
    const QString server = ui->proxyserver->text().trimmed();
    const QString host = ui->proxycheck->isChecked() && !server.isEmpty() ? server : QString();
    HTTP1->setProxy(host, m_proxyPort);
    HTTP2->setProxy(host, m_proxyPort);
}

void TForm1::proxycheckClick()
{
    guarded(this, [&] {
        const bool on = ui->proxycheck->isChecked();
        ui->proxyserver->setEnabled(on);
        ui->proxyport->setEnabled(on);
        applyProxy();
    });
}

void TForm1::proxyserverChange()
{
    guarded(this, [&] { applyProxy(); });
}

void TForm1::proxyportChange()
{
    // Checked when the edit is left or Return is pressed, not at each key:
    // an edit emptied to type a new port is no error yet.
    if (m_checkingPort)
        return;
    QScopedValueRollback<bool> busy(m_checkingPort, true);
    guarded(this, [&] {
        const QString text = ui->proxyport->text();
        if (text == m_proxyPortText)
            return;
        quint16 port = 0;
        if (!portFromText(text, &port)) {
            // Refused: the port in force stays, and the edit shows it again.
            ui->proxyport->setText(m_proxyPortText);
            throw AppError::notInteger(text);
        }
        m_proxyPort = port;
        m_proxyPortText = text;
        applyProxy();
    });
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
