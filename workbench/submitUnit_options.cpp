// Options tab: error log, sounds, HTTP response window and debug mode, and the
// about box that switches debug mode on.
#include "submitUnit.h"
#include "ui_submitUnit.h"

#include "aboutlm.h"
#include "debugform.h"
#include "errorlog.h"
#include "errorlogfile.h"
#include "filechooser.h"
#include "httpclient.h"
#include "messages.h"
#include "plainlist.h"
#include "textcodec.h"

#include <QAction>
#include <QGuiApplication>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QPushButton>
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

// The pieces of one answer as text, one entry per piece. The answer is decoded
// as a whole, as UTF-8 or, when it is no valid UTF-8, as Windows-1252 (the
// rule for every text the program reads), so a character split between two
// pieces stays one character; it goes with the piece that completes it.
QStringList decodePieces(const QList<QByteArray> &pieces)
{
    QByteArray answer;
    for (const QByteArray &piece : pieces)
        answer += piece;
    const QString whole = TextCodec::decode(answer);
    QStringList texts;
    if (whole == QString::fromUtf8(answer)) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        for (const QByteArray &piece : pieces)
            texts << QString(utf8.decode(piece));
    } else {
        // One character per byte.
        qsizetype at = 0;
        for (const QByteArray &piece : pieces) {
            texts << whole.mid(at, piece.size());
            at += piece.size();
        }
    }
    return texts;
}

} // namespace

void TForm1::connectOptions()
{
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

    connect(ui->BitBtn4, &QPushButton::clicked, this, &TForm1::BitBtn4Click);
    connect(ui->BitBtn8, &QPushButton::clicked, this, &TForm1::BitBtn8Click);
    connect(ui->BitBtn12, &QPushButton::clicked, this, &TForm1::BitBtn12Click);
    connect(ui->TransparentButton2, &QToolButton::clicked, this, &TForm1::BitBtn15Click);
    connect(ui->BitBtn16, &QPushButton::clicked, this, &TForm1::BitBtn16Click);
    connect(ui->BitBtn17, &QPushButton::clicked, this, &TForm1::BitBtn17Click);
    connect(ui->AboutLumaro1, &QAction::triggered, this, &TForm1::AboutLumaro1Click);

    connect(HTTP1, &HttpClient::startTransfer, this, &TForm1::HTTP1StartTransfer);
    connect(HTTP1, &HttpClient::transfer, this, &TForm1::HTTP1Transfer);
    connect(HTTP1, &HttpClient::endTransfer, this, &TForm1::HTTP1EndTransfer);
}

Tlogview *TForm1::lastLogview() const
{
    return m_optionsWindows ? m_optionsWindows->lastLog.data() : nullptr;
}

Tdebugfrm *TForm1::debugWindow() const
{
    return m_optionsWindows ? m_optionsWindows->response.data() : nullptr;
}

// ---------------------------------------------------------------- error log

void TForm1::BitBtn4Click()
{
    guarded(this, [&] {
        if (!ErrorLogFile::exists(m_progdir)) {
            Messages::show(this, QStringLiteral("There is no error log to view"));
            return;
        }
        // Read first: a file that cannot be read opens no window.
        const QStringList lines = ErrorLogFile::read(m_progdir);
        auto *log = new Tlogview(m_progdir, this);
        m_optionsWindows->lastLog = log;
        log->setLines(lines);
        log->show();
        log->raise();
    });
}

void TForm1::BitBtn8Click()
{
    Tlogview::clearLog(this, m_progdir, [this] {
        if (Tlogview *log = lastLogview())
            log->clearLines();
    });
}

// ---------------------------------------------------------------- sounds

void TForm1::chooseWav(QLineEdit *edit)
{
    guarded(this, [&] {
        FileChooser::Request req;
        req.filter = QLatin1String(kWavFilter);
        req.defaultSuffix = QLatin1String(kWavSuffix);
        req.title = QLatin1String(kWavTitle);
        const QString path = FileChooser::open(this, req);
        if (!path.isEmpty())
            edit->setText(path);
    });
}

void TForm1::BitBtn12Click()
{
    chooseWav(ui->subwav);
}

void TForm1::BitBtn15Click()
{
    chooseWav(ui->sitewav);
}

void TForm1::BitBtn16Click()
{
    chooseWav(ui->completewav);
}

void TForm1::BitBtn17Click()
{
    chooseWav(ui->failwav);
}

// ---------------------------------------------------------------- about box, debug mode

void TForm1::AboutLumaro1Click()
{
    guarded(this, [&] {
        TAbout about(this);
        about.exec();
    });
}

void TForm1::startDebugCapture(QWidget *beside)
{
    setDebugmode(true);
    auto *w = new Tdebugfrm(nullptr);
    m_optionsWindows->responseWindows.append(w);
    m_optionsWindows->response = w;
    placeBeside(w, beside ? beside : this);
    w->show();
}

// ---------------------------------------------------------------- capture

void TForm1::HTTP1StartTransfer()
{
    guarded(this, [&] {
        // Each answer is decoded on its own, from its first byte.
        m_optionsWindows->pieces.clear();
        m_optionsWindows->liveDecoder.resetState();
        Tdebugfrm *w = debugWindow();
        if (!m_debugmode || !w)
            return;
        w->setWindowTitle(ui->currentenginel->text());
    });
}

void TForm1::HTTP1Transfer(qint64 bytes, const QByteArray &text)
{
    Q_UNUSED(bytes);
    guarded(this, [&] {
        Tdebugfrm *w = debugWindow();
        if (!m_debugmode || !w)
            return;
        m_optionsWindows->pieces.append(text);
        w->appendPiece(QString(m_optionsWindows->liveDecoder.decode(text)));
    });
}

void TForm1::HTTP1EndTransfer()
{
    guarded(this, [&] {
        Tdebugfrm *w = debugWindow();
        if (!m_debugmode || !w)
            return;
        // The memo gets the answer decoded whole (it showed the pieces as
        // UTF-8 while they came); it is emptied whatever happens next, so each
        // page starts afresh.
        const QList<QByteArray> pieces = std::exchange(m_optionsWindows->pieces, {});
        w->clearDebugList();
        for (const QString &piece : decodePieces(pieces))
            w->appendPiece(piece);
        const QStringList lines = w->debugLines();
        w->clearDebugList();
        const QString path = m_progdir + QStringLiteral("temp.htm");
        PlainList::write(path, lines);
        // The page is shown from its text: the view loads nothing else.
        w->showPage(TextCodec::decode(TextCodec::readFile(path)));
    });
}
