#include "optionstab.h"
#include "combotext.h"
#include "ui_submitUnit.h"

#include "apperror.h"
#include "debugform.h"
#include "errorlog.h"
#include "errorlogfile.h"
#include "filechooser.h"
#include "httpclient.h"
#include "memolines.h"
#include "messages.h"
#include "options.h"
#include "plainlist.h"
#include "textcodec.h"

#include <QAction>
#include <QGuiApplication>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStringDecoder>
#include <QStyle>
#include <QToolButton>

#include <utility>

// The windows this section opens. The log windows are children of the main
// window; the response windows have no parent, so this keeper (a child of the
// main window) deletes them when the main window is destroyed.
class OptionsWindows : public QObject
{
public:
    explicit OptionsWindows(QObject *parent) : QObject(parent) {}
    ~OptionsWindows() override
    {
        for (const QPointer<Tdebugfrm> &w : std::as_const(responseWindows))
            delete w.data();
    }

    // Helper windows go before the form's controls do.
    void closeAll()
    {
        for (const QPointer<Tlogview> &w : std::as_const(logWindows))
            delete w.data();
        logWindows.clear();
        for (const QPointer<Tdebugfrm> &w : std::as_const(responseWindows))
            delete w.data();
        responseWindows.clear();
    }

    QList<QPointer<Tlogview>> logWindows;
    QPointer<Tlogview> lastLog;
    QPointer<Tdebugfrm> response;
    QList<QPointer<Tdebugfrm>> responseWindows;

    // The answer being captured: its pieces as received, and the decoder that
    // shows them while they come (a character split between two pieces is
    // shown with the piece that completes it).
    QList<QByteArray> pieces;
    QStringDecoder liveDecoder{QStringDecoder::Utf8};
};

namespace {

const char kWavFilter[] = "WAV files|*.WAV";
const char kWavSuffix[] = "WAV";
const char kWavTitle[] = "Select a WAV Sound";

// Places `w` beside `anchor`: to its right, or to its left when only that side
// has room; on a screen too small for either, on the roomier side, kept
// within the screen's available area.
void placeBeside(QWidget *w, const QWidget *anchor)
{
    const QRect a = anchor->frameGeometry();
    const int gap = 8;
    // Before it is first shown a window knows no frame: take the anchor's.
    const QRect inner = anchor->geometry();
    const int width = w->width() + (a.width() - inner.width());
    const int height = w->height() + (a.height() - inner.height());
    QPoint pos(a.right() + 1 + gap, a.top());
    QScreen *scr = anchor->screen();
    const QRect area = scr ? scr->availableGeometry() : QRect();
    if (area.isValid()) {
        const int roomRight = area.right() - a.right() - gap;
        const int roomLeft = a.left() - area.left() - gap;
        if (roomRight < width && (roomLeft >= width || roomLeft > roomRight))
            pos.setX(a.left() - gap - width);
        pos.setX(qBound(area.left(), pos.x(), qMax(area.left(), area.right() + 1 - width)));
        pos.setY(qBound(area.top(), pos.y(), qMax(area.top(), area.bottom() + 1 - height)));
    }
    w->move(pos);
}

}  // namespace

void OptionsTab::attach(Ui::Form1 *form, const WorkbenchContext &ctx)
{
    WorkbenchTab::attach(form, ctx);
    m_optionsWindows = new OptionsWindows(this);
    m_optionsWindows->setObjectName(QStringLiteral("optionsWindows"));

    // The sound pickers show glyphs only; the caption stays their accessible name.
    const QIcon pick = style()->standardIcon(QStyle::SP_DialogOpenButton);
    const std::pair<QAbstractButton *, const char *> pickers[] = {
        {ui->BitBtn12, "Choose the WAV file played after each submission"},
        {ui->TransparentButton2, "Choose the WAV file played after each site run"},
        {ui->BitBtn16, "Choose the WAV file played after completion"},
        {ui->BitBtn17, "Choose the WAV file played after each failure"},
    };
    for (const auto &[button, tip] : pickers) {
        if (button->accessibleName().isEmpty())
            button->setAccessibleName(QLatin1String(tip));
        button->setIcon(pick);
        button->setText(QString());
        button->setToolTip(QLatin1String(tip));
    }
    ui->BitBtn4->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    ui->BitBtn8->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
}

void OptionsTab::connectHandlers()
{
    bindControls();

    connect(ui->BitBtn4, &QPushButton::clicked, this, &OptionsTab::BitBtn4Click);
    connect(ui->BitBtn8, &QPushButton::clicked, this, &OptionsTab::BitBtn8Click);
    connect(ui->BitBtn12, &QPushButton::clicked, this, &OptionsTab::BitBtn12Click);
    connect(ui->TransparentButton2, &QToolButton::clicked, this, &OptionsTab::BitBtn15Click);
    connect(ui->BitBtn16, &QPushButton::clicked, this, &OptionsTab::BitBtn16Click);
    connect(ui->BitBtn17, &QPushButton::clicked, this, &OptionsTab::BitBtn17Click);

    connect(m_ctx.submitHttp, &HttpClient::startTransfer, this, &OptionsTab::HTTP1StartTransfer);
    connect(m_ctx.submitHttp, &HttpClient::transfer, this, &OptionsTab::HTTP1Transfer);
    connect(m_ctx.submitHttp, &HttpClient::endTransfer, this, &OptionsTab::HTTP1EndTransfer);
}

OptionsTab::OptionsTab(QWidget *parent) : WorkbenchTab(parent)
{}

OptionsTab::~OptionsTab() = default;

void OptionsTab::closeHelperWindows()
{
    if (m_optionsWindows)
        m_optionsWindows->closeAll();
}

Tlogview *OptionsTab::lastLogview() const
{
    return m_optionsWindows ? m_optionsWindows->lastLog.data() : nullptr;
}

Tdebugfrm *OptionsTab::debugWindow() const
{
    return m_optionsWindows ? m_optionsWindows->response.data() : nullptr;
}

// ---------------------------------------------------------------- error log

void OptionsTab::BitBtn4Click()
{
    guarded(m_ctx.window, [&] {
        if (!ErrorLogFile::exists(m_ctx.progdir)) {
            Messages::show(m_ctx.window, QStringLiteral("There is no error log to view"));
            return;
        }
        // Read first: a file that cannot be read opens no window.
        const QStringList lines = ErrorLogFile::read(m_ctx.progdir);
        auto *log = new Tlogview(m_ctx.progdir, m_ctx.window);
        m_optionsWindows->lastLog = log;
        m_optionsWindows->logWindows.append(log);
        log->setLines(lines);
        log->show();
        log->raise();
    });
}

void OptionsTab::BitBtn8Click()
{
    Tlogview::clearLog(m_ctx.window, m_ctx.progdir, [this] {
        if (Tlogview *log = lastLogview())
            log->clearLines();
    });
}

// ---------------------------------------------------------------- sounds

void OptionsTab::chooseWav(QLineEdit *edit)
{
    guarded(m_ctx.window, [&] {
        FileChooser::Request req;
        req.filter = QLatin1String(kWavFilter);
        req.defaultSuffix = QLatin1String(kWavSuffix);
        req.title = QLatin1String(kWavTitle);
        const QString path = FileChooser::open(m_ctx.window, req);
        if (!path.isEmpty())
            edit->setText(path);
    });
}

void OptionsTab::BitBtn12Click()
{
    chooseWav(ui->subwav);
}

void OptionsTab::BitBtn15Click()
{
    chooseWav(ui->sitewav);
}

void OptionsTab::BitBtn16Click()
{
    chooseWav(ui->completewav);
}

void OptionsTab::BitBtn17Click()
{
    chooseWav(ui->failwav);
}

// ---------------------------------------------------------------- debug mode

void OptionsTab::startDebugCapture(QWidget *beside)
{
    m_ctx.state->debugmode = true;
    auto *w = new Tdebugfrm(nullptr);
    m_optionsWindows->responseWindows.append(w);
    m_optionsWindows->response = w;
    placeBeside(w, beside ? beside : m_ctx.window);
    w->show();
}

// ---------------------------------------------------------------- capture

void OptionsTab::HTTP1StartTransfer()
{
    guarded(m_ctx.window, [&] {
        // Each answer is decoded on its own, from its first byte.
        m_optionsWindows->pieces.clear();
        m_optionsWindows->liveDecoder.resetState();
        Tdebugfrm *w = debugWindow();
        if (!m_ctx.state->debugmode || !w)
            return;
        w->setWindowTitle(ui->currentenginel->text());
    });
}

void OptionsTab::HTTP1Transfer(qint64 bytes, const QByteArray &text)
{
    Q_UNUSED(bytes);
    guarded(m_ctx.window, [&] {
        Tdebugfrm *w = debugWindow();
        if (!m_ctx.state->debugmode || !w)
            return;
        m_optionsWindows->pieces.append(text);
        w->appendPiece(QString(m_optionsWindows->liveDecoder.decode(text)));
    });
}

void OptionsTab::HTTP1EndTransfer()
{
    guarded(m_ctx.window, [&] {
        Tdebugfrm *w = debugWindow();
        if (!m_ctx.state->debugmode || !w)
            return;
        // The memo gets the answer decoded whole (it showed the pieces as
        // UTF-8 while they came); it is emptied whatever happens next, so each
        // page starts afresh.
        const QList<QByteArray> pieces = std::exchange(m_optionsWindows->pieces, {});
        w->clearDebugList();
        for (const QString &piece : TextCodec::decodePieces(pieces))
            w->appendPiece(piece);
        const QStringList lines = w->debugLines();
        w->clearDebugList();
        const QString path = m_ctx.progdir + QStringLiteral("temp.htm");
        PlainList::write(path, lines);
        // The page is shown from its text: the view loads nothing else.
        w->showPage(TextCodec::decode(TextCodec::readFile(path)));
    });
}

// ---------------------------------------------------------------- settings

namespace {}  // namespace

// The controls of each setting. The port is not among them: a port takes
// effect only once it has been checked (proxyportChange()).
struct OptionsTab::Binding
{
    static void forEach(Ui::Form1 *ui, Options &o, const std::function<void(QLineEdit *, QString &)> &text,
                        const std::function<void(QCheckBox *, bool &)> &flag)
    {
        text(ui->embername, o.emberName);
        text(ui->emberurl, o.emberUrl);
        flag(ui->proxycheck, o.proxy);
        text(ui->proxyserver, o.proxyServer);
        flag(ui->emailcheck, o.autoMail);
        flag(ui->htmlcheck, o.autoHtml);
        flag(ui->textcheck, o.autoText);
        flag(ui->forwardcheck, o.pbForward);
        text(ui->smtpserv, o.smtpServer);
        text(ui->fromaddr, o.emailAddr);
        text(ui->emailfrom, o.emailFrom);
        text(ui->emailsubj, o.emailSubject);
        flag(ui->subwavchk, o.wavSubmission);
        flag(ui->sitewavchk, o.wavSiteRun);
        flag(ui->completewavchk, o.wavComplete);
        flag(ui->failwavchk, o.wavFailure);
        text(ui->subwav, o.submissionWav);
        text(ui->sitewav, o.siteRunWav);
        text(ui->completewav, o.completeWav);
        text(ui->failwav, o.failureWav);
    }
};

void OptionsTab::showOptions()
{
    Options &o = *m_ctx.options;
    Binding::forEach(
        ui, o, [](QLineEdit *edit, QString &value) { edit->setText(value); },
        [](QCheckBox *box, bool &value) { box->setChecked(value); });
    ui->proxyserver->setEnabled(o.proxy);
    ui->proxyport->setEnabled(o.proxy);
    ui->proxyport->setText(o.proxyPort);
    setComboText(ui->timeoutcb, o.httpTimeout);
}

void OptionsTab::bindControls()
{
    Options *o = m_ctx.options;
    Binding::forEach(
        ui, *o,
        [this](QLineEdit *edit, QString &value) {
            QString *target = &value;
            connect(edit, &QLineEdit::textChanged, this, [target](const QString &t) { *target = t; });
        },
        [this](QCheckBox *box, bool &value) {
            bool *target = &value;
            connect(box, &QCheckBox::toggled, this, [target](bool on) { *target = on; });
        });
    connect(ui->timeoutcb, &QComboBox::currentTextChanged, this, [o](const QString &t) { o->httpTimeout = t; });

    connect(ui->proxycheck, &QCheckBox::toggled, this, &OptionsTab::proxycheckClick);
    connect(ui->proxyserver, &QLineEdit::textChanged, this, &OptionsTab::proxyserverChange);
    connect(ui->proxyport, &QLineEdit::editingFinished, this, &OptionsTab::proxyportChange);
}

Options OptionsTab::optionsToSave() const
{
    Options o = *m_ctx.options;
    // A port being typed that is a valid port is stored; any other text is
    // not: the port in force is.
    if (Options::parsePort(ui->proxyport->text()))
        o.proxyPort = ui->proxyport->text();
    return o;
}

void OptionsTab::applyProxy()
{
    const Options::Proxy proxy = m_ctx.options->effectiveProxy();
    m_ctx.submitHttp->setProxy(proxy.host, proxy.port);
    m_ctx.rankHttp->setProxy(proxy.host, proxy.port);
}

QStringList OptionsTab::customMessage() const
{
    return MemoLines::get(ui->custmemo);
}

void OptionsTab::setCustomMessage(const QStringList &lines)
{
    MemoLines::set(ui->custmemo, lines);
}

void OptionsTab::proxycheckClick()
{
    guarded(m_ctx.window, [&] {
        const bool on = ui->proxycheck->isChecked();
        ui->proxyserver->setEnabled(on);
        ui->proxyport->setEnabled(on);
        applyProxy();
    });
}

void OptionsTab::proxyserverChange()
{
    guarded(m_ctx.window, [&] { applyProxy(); });
}

void OptionsTab::proxyportChange()
{
    // Checked when the edit is left or Return is pressed, not at each key:
    // an edit emptied to type a new port is no error yet.
    if (m_checkingPort)
        return;
    QScopedValueRollback<bool> busy(m_checkingPort, true);
    guarded(m_ctx.window, [&] {
        const QString text = ui->proxyport->text();
        if (text == m_ctx.options->proxyPort)
            return;
        if (!Options::parsePort(text)) {
            // Refused: the port in force stays, and the edit shows it again.
            ui->proxyport->setText(m_ctx.options->proxyPort);
            throw AppError::notInteger(text);
        }
        m_ctx.options->proxyPort = text;
        applyProxy();
    });
}
