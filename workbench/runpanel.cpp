// The submission run. Every site of Sites to Submit goes to every
// engine of Engines to Submit, one request at a time, inside the handler of
// "Submit!". The HTTP client waits in an event loop, so Cancel, Skip, Pause and
// the time-out act meanwhile: their handlers interrupt the request and set
// flags that the run reads when the request returns.
#include "runpanel.h"
#include "ui_submitUnit.h"

#include "apperror.h"
#include "clock.h"
#include "errorlogfile.h"
#include "httpclient.h"
#include "submissionoutcome.h"
#include "options.h"
#include "messages.h"
#include "pause.h"
#include "profilestore.h"
#include "soundplayer.h"
#include "sortedlist.h"
#include "submissionrequest.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>

#include <climits>
#include <functional>

namespace {

const QColor kGreen(0x00, 0xFF, 0x00);
const QColor kRed(0xFF, 0x00, 0x00);
const QColor kOrange(0xFF, 0x80, 0x40);
const QColor kLampOff(0x00, 0x44, 0x00);

// What HttpClient says when abort() ended a request.
const QString kAbortedMessage = QStringLiteral("Request aborted");

QString periods()
{
    return QString(50, QLatin1Char('.'));
}

void processEvents()
{
    QCoreApplication::processEvents();
}

// A gauge keeps its progress within its range (a progress bar ignores a value
// outside it).
void setGauge(QProgressBar *bar, int value)
{
    bar->setValue(qBound(bar->minimum(), value, bar->maximum()));
}

// Calls back on every mouse movement over the watched widget.
class MouseMoveWatcher : public QObject
{
public:
    MouseMoveWatcher(QWidget *watched, std::function<void()> callback, QObject *parent)
        : QObject(parent), m_callback(std::move(callback))
    {
        watched->setMouseTracking(true);
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter)
            m_callback();
        return false;
    }

private:
    std::function<void()> m_callback;
};

}  // namespace

// ---------------------------------------------------------------- run lock

// Holds the window's running state for one run: while it lives a second run
// does not start; once the run's buttons are set, every way of ending (an
// exception included) returns them to their idle states. A close asked for
// during the run is carried out when it ends.
class RunPanel::RunLock
{
public:
    explicit RunLock(RunPanel &w) : m_w(w)
    {
        m_w.m_running = true;
        m_w.m_closeAfterRun = false;
    }

    ~RunLock()
    {
        m_w.Timer1->stop();
        if (m_buttonsSet)
            setButtons(false);
        m_w.m_running = false;
        if (m_w.m_closeAfterRun) {
            m_w.m_closeAfterRun = false;
            QTimer::singleShot(0, m_w.m_ctx.window, &QWidget::close);
        }
    }

    RunLock(const RunLock &) = delete;
    RunLock &operator=(const RunLock &) = delete;

    void setRunButtons()
    {
        setButtons(true);
        m_buttonsSet = true;
    }

private:
    void setButtons(bool running)
    {
        Ui::Form1 *ui = m_w.ui;
        ui->BitBtn1->setEnabled(!running);
        ui->BitBtn2->setEnabled(running);
        ui->skipbtn->setEnabled(running);
        ui->pausebtn->setEnabled(running);
        ui->BitBtn14->setEnabled(!running);
        ui->BitBtn13->setEnabled(!running);
        ui->BitBtn3->setEnabled(!running);
        // The tabs whose lists the run reads turn off what changes them.
        emit m_w.runningChanged(running);
    }

    RunPanel &m_w;
    bool m_buttonsSet = false;
};

// ---------------------------------------------------------------- the run

class RunPanel::Run
{
public:
    explicit Run(RunPanel &w) : m_w(w), ui(w.ui) {}

    // Everything after the start checks; returns when the run has ended
    // (completed, cancelled or stopped by a missing definition or an empty URL).
    void execute(RunLock &lock);

private:
    enum class Ending { GoOn, Stop };

    Ending submitSite(int position);
    Ending submitEngine(int position);
    Ending endOfSite(const QString &profileName);
    void endByCancelling();

    // Outcomes of one engine.
    void successReturned();
    void success302();
    Ending timedOutOrSkippedReturned();
    Ending skippedRaised();
    void failed(const QString &message);

    QString baseDir() const { return m_w.m_ctx.progdir; }
    void updateSuccessCount();
    void updateFailureCount();
    void stepGauges();
    void showGauges();
    void lampColor(const QColor &c) { ui->Led->setOnColor(c); }
    void status(const QString &text, bool blinking)
    {
        ui->statusl->setText(text);
        ui->statusl->setBlinking(blinking);
    }
    void playIfChecked(bool ticked, const QString &path);

    RunPanel &m_w;
    Ui::Form1 *ui;
    SubmissionRequest m_request;
};

void RunPanel::Run::execute(RunLock &lock)
{
    // Start: flags, buttons, panel and lists.
    m_w.state().cancelrun = false;
    m_w.state().skipengine = false;
    m_w.state().runstarted = Clock::longTime();

    lock.setRunButtons();
    ui->statusl->setText(QString());
    ui->beingsubmittedl->setText(QString());
    ui->currentenginel->setText(QString());
    ui->successlist->clear();
    ui->failedlist->clear();

    const int sites = ui->ListBox4->count();
    for (int i = 0; i < sites; ++i) {
        if (submitSite(i) == Ending::Stop)
            return;
    }

    // End of the run.
    QPalette palette = ui->sitestosubmitl->palette();
    palette.setColor(QPalette::WindowText, QApplication::palette(ui->sitestosubmitl).color(QPalette::WindowText));
    ui->sitestosubmitl->setPalette(palette);
    ui->sitestosubmitl->setText(QStringLiteral("Sites to submit:"));
    ui->statusl->setText(QStringLiteral("Complete"));
    ui->beingsubmittedl->setText(periods());
    ui->currentenginel->setText(periods());
    playIfChecked(m_w.options().wavComplete, m_w.options().completeWav);
    processEvents();
    ui->Led->setOn(false);
    Messages::show(m_w.m_ctx.window, QStringLiteral("Submission Complete."));
    m_w.state().runcompleted = Clock::longTime();
    // Cancel pressed after the last request: the panel shows the cancelled state.
    if (m_w.state().cancelrun)
        endByCancelling();
}

RunPanel::Run::Ending RunPanel::Run::submitSite(int position)
{
    ui->successlist->clear();
    ui->failedlist->clear();

    // The gauges count the engines still to do; a progress bar never has the
    // range 0..0 (it would show a busy indicator), so no engines give 0 of 1.
    const int engines = ui->ListBox3->count();
    ui->ProgressBar1->setRange(0, qMax(1, engines));
    ui->ProgressBar2->setRange(0, qMax(1, engines));
    setGauge(ui->ProgressBar2, engines);
    setGauge(ui->ProgressBar1, 0);
    showGauges();

    m_w.state().skipengine = false;
    if (position >= ui->ListBox4->count())
        throw AppError(QStringLiteral("List index out of bounds (%1)").arg(position));
    const QString siteUrl = ui->ListBox4->item(position)->text();
    ui->beingsubmittedl->setText(siteUrl);

    // The site's saved profile, when one is stored for its URL, fills the
    // site controls; otherwise they are used as they stand.
    ProfileStore store(m_w.m_ctx.sitesDir());
    const QString profileName = store.profileForUrl(siteUrl);
    if (!profileName.isEmpty()) {
        const ProfileStore::Loaded loaded = store.load(profileName);
        m_w.m_ctx.site->showLoadedProfile(loaded.record, loaded.lastRun);
    }

    const int engineCount = ui->ListBox2->count();
    for (int j = 0; j < engineCount; ++j) {
        if (submitEngine(j) == Ending::Stop)
            return Ending::Stop;
    }
    return endOfSite(profileName);
}

RunPanel::Run::Ending RunPanel::Run::submitEngine(int position)
{
    m_w.state().skipengine = false;
    if (position >= ui->ListBox2->count())
        throw AppError(QStringLiteral("List index out of bounds (%1)").arg(position));
    const QString engine = ui->ListBox2->item(position)->text();
    m_w.state().curengine = engine;
    ui->currentenginel->setText(engine);

    // The request, with the defaults of empty site fields written back into
    // the controls.
    SiteRecord record = m_w.m_ctx.site->siteRecord();
    const SiteRecord before = record;
    const RequestBuilder::Outcome built =
        RequestBuilder::build(m_w.m_ctx.dataDir(), engine, record, m_w.m_ctx.endpoints, m_request);
    if (built == RequestBuilder::Outcome::MissingDefinition) {
        Messages::show(m_w.m_ctx.window, QStringLiteral("Data file for ") + engine + QStringLiteral(" missing."));
        return Ending::Stop;
    }
    if (built == RequestBuilder::Outcome::EmptyUrl) {
        m_w.state().descline = m_request.descline;
        return Ending::Stop;
    }
    if (!(record == before))
        m_w.m_ctx.site->setSiteRecord(record);
    m_w.state().descline = m_request.descline;

    if (m_w.state().cancelrun) {
        endByCancelling();
        return Ending::Stop;
    }

    lampColor(kGreen);
    ui->Led->setOn(true);

    HttpClient *http = m_w.m_ctx.submitHttp;
    http->setContentType(QStringLiteral("application/x-www-form-urlencoded"));
    ui->currentenginel->setText(engine);
    status(QStringLiteral("Attempting to Post Site"), true);
    processEvents();

    // One request; the time-out timer runs for it alone.
    m_w.state().timedout = false;
    m_w.m_interrupted = false;
    bool raised = false;
    QString message;
    m_w.Timer1->start();
    try {
        if (m_request.method == QLatin1String("POST"))
            http->post(m_request.url, m_request.body);
        else if (m_request.method == QLatin1String("GET"))
            http->get(m_request.url);
        else
            // Nothing is sent for any other method; it is no success.
            throw HttpError(QStringLiteral("Unknown method: ") + m_request.method);
    } catch (const HttpError &e) {
        raised = true;
        message = e.message();
    }
    m_w.Timer1->stop();
    // A request ended by our own abort (Cancel, Skip, the time-out, closing the
    // window) fails with the client's interruption message and nothing else to
    // say about the engine: it is handled as an interrupted request that
    // returned, so the flags decide (timed out or skipped). A real failure that
    // came back before the abort keeps its message.
    const bool interrupted =
        raised && m_w.m_interrupted && message == kAbortedMessage && (m_w.state().timedout || m_w.state().skipengine);
    m_w.m_interrupted = false;
    processEvents();

    if (!raised || interrupted) {
        if (m_w.state().timedout)
            m_w.state().skipengine = true;
        if (!m_w.state().skipengine)
            successReturned();
        else if (timedOutOrSkippedReturned() == Ending::Stop)
            return Ending::Stop;
    } else {
        m_w.deleteindex();
        ui->ledn1->setValue(ui->ListBox3->count());
        if (m_w.state().skipengine) {
            if (skippedRaised() == Ending::Stop)
                return Ending::Stop;
        } else if (SubmissionJudge::isAcceptedRedirectMessage(message)) {
            success302();
        } else {
            failed(message);
        }
    }

    if (m_w.state().cancelrun) {
        endByCancelling();
        return Ending::Stop;
    }
    return Ending::GoOn;
}

void RunPanel::Run::successReturned()
{
    status(QStringLiteral("Posted Site"), false);
    SortedList::insert(ui->successlist, m_w.state().curengine);
    updateSuccessCount();
    stepGauges();
    m_w.deleteindex();
    ui->ledn1->setValue(ui->ListBox3->count());
    processEvents();
    playIfChecked(m_w.options().wavSubmission, m_w.options().submissionWav);
}

void RunPanel::Run::success302()
{
    status(QStringLiteral("Posted Site"), false);
    SortedList::insert(ui->successlist, m_w.state().curengine);
    updateSuccessCount();
    stepGauges();
    ui->currentenginel->setText(m_w.state().curengine);
    processEvents();
    playIfChecked(m_w.options().wavSubmission, m_w.options().submissionWav);
}

RunPanel::Run::Ending RunPanel::Run::timedOutOrSkippedReturned()
{
    const QString engine = m_w.state().curengine;
    const bool timedOut = m_w.state().timedout;
    if (timedOut)
        ErrorLogFile::appendTimedOut(baseDir(), engine);
    else
        ErrorLogFile::appendSkipped(baseDir(), engine);
    processEvents();
    status(timedOut ? QStringLiteral("Site Timed Out") : QStringLiteral("Site Skipped"), true);
    if (m_w.state().cancelrun) {
        endByCancelling();
        return Ending::Stop;
    }
    lampColor(kRed);
    SortedList::insert(ui->failedlist,
                       (timedOut ? QStringLiteral("Timed Out: ") : QStringLiteral("Skipped: ")) + engine);
    updateFailureCount();
    stepGauges();
    m_w.deleteindex();
    ui->ledn1->setValue(ui->ListBox3->count());
    ui->currentenginel->setText(engine);
    processEvents();
    playIfChecked(m_w.options().wavFailure, m_w.options().failureWav);
    return Ending::GoOn;
}

RunPanel::Run::Ending RunPanel::Run::skippedRaised()
{
    const QString engine = m_w.state().curengine;
    ErrorLogFile::appendSkipped(baseDir(), engine);
    processEvents();
    status(QStringLiteral("Site Skipped"), true);
    if (m_w.state().cancelrun) {
        endByCancelling();
        return Ending::Stop;
    }
    lampColor(kRed);
    SortedList::insert(ui->failedlist, QStringLiteral("Skipped: ") + engine);
    updateFailureCount();
    stepGauges();
    ui->currentenginel->setText(engine);
    processEvents();
    playIfChecked(m_w.options().wavFailure, m_w.options().failureWav);
    return Ending::GoOn;
}

void RunPanel::Run::failed(const QString &message)
{
    const QString engine = m_w.state().curengine;
    ErrorLogFile::appendFailed(baseDir(), message, engine, m_request.addUrlPage, m_request.method, m_request.url);
    processEvents();
    status(QStringLiteral("Site Failed"), true);
    lampColor(kRed);
    SortedList::insert(ui->failedlist, engine);
    updateFailureCount();
    stepGauges();
    ui->currentenginel->setText(engine);
    processEvents();
    playIfChecked(m_w.options().wavFailure, m_w.options().failureWav);
}

RunPanel::Run::Ending RunPanel::Run::endOfSite(const QString &profileName)
{
    playIfChecked(m_w.options().wavSiteRun, m_w.options().siteRunWav);
    processEvents();

    setGauge(ui->ProgressBar1, 0);
    setGauge(ui->ProgressBar2, 0);
    SortedList::setItems(ui->ListBox3, SortedList::items(ui->ListBox2));
    ui->ledn1->setValue(ui->ListBox3->count());
    ui->ledn7->setValue(0);
    ui->Led->setOn(false);

    if (m_w.state().cancelrun) {
        endByCancelling();
        return Ending::Stop;
    }

    // Automatic reports on the site just finished: HTML, text, e-mail.
    if (m_w.options().autoHtml) {
        m_w.state().runcompleted = Clock::longTime();
        m_w.state().autoreport = true;
        m_w.writeReport(m_w.m_reports.html);
    }
    if (m_w.options().autoText) {
        m_w.state().runcompleted = Clock::longTime();
        m_w.state().autoreport = true;
        m_w.writeReport(m_w.m_reports.text);
    }
    if (m_w.options().autoMail) {
        m_w.state().runcompleted = Clock::longTime();
        m_w.state().autoreport = true;
        m_w.writeReport(m_w.m_reports.email);
    }

    if (!profileName.isEmpty())
        ProfileStore(m_w.m_ctx.sitesDir()).stampLastRun(profileName, Clock::shortDate());
    return Ending::GoOn;
}

void RunPanel::Run::endByCancelling()
{
    ui->Led->setOn(false);
    ui->statusl->setBlinking(false);
    ui->beingsubmittedl->setText(periods());
    ui->currentenginel->setText(periods());
    ui->statusl->setText(QStringLiteral("Cancelled"));
    ui->Led->setOn(false);
    processEvents();
    setGauge(ui->ProgressBar1, 0);
    setGauge(ui->ProgressBar2, 0);
    ui->ledn7->setValue(0);
}

void RunPanel::Run::updateSuccessCount()
{
    ui->ledn2->setValue(ui->successlist->count());
    ui->ledn4->setValue(ui->successlist->count());
}

void RunPanel::Run::updateFailureCount()
{
    ui->ledn3->setValue(ui->failedlist->count());
    ui->ledn5->setValue(ui->failedlist->count());
}

void RunPanel::Run::stepGauges()
{
    setGauge(ui->ProgressBar1, ui->ProgressBar1->value() + 1);
    setGauge(ui->ProgressBar2, ui->ProgressBar2->value() - 1);
    showGauges();
}

void RunPanel::Run::showGauges()
{
    ui->ledn6->setValue(ui->ProgressBar1->value());
    ui->ledn7->setValue(ui->ProgressBar2->value());
}

void RunPanel::Run::playIfChecked(bool ticked, const QString &path)
{
    if (ticked && !path.isEmpty() && QFileInfo(path).isFile())
        SoundPlayer::play(path);
}

// ---------------------------------------------------------------- handlers

RunPanel::RunPanel(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("runPanel"));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
}

void RunPanel::attach(Ui::Form1 *form, const WorkbenchContext &ctx)
{
    ui = form;
    m_ctx = ctx;
}

void RunPanel::writeReport(const std::function<void()> &writer)
{
    if (writer)
        writer();
}

void RunPanel::connectHandlers()
{
    ui->Led->setOffColor(kLampOff);
    ui->Led->setOnColor(kGreen);
    ui->Led->setInterval(1000);
    ui->Led->setBlinking(true);

    connect(ui->BitBtn1, &QAbstractButton::clicked, this, &RunPanel::BitBtn1Click);
    connect(ui->BitBtn2, &QAbstractButton::clicked, this, &RunPanel::BitBtn2Click);
    connect(ui->skipbtn, &QAbstractButton::clicked, this, &RunPanel::skipbtnClick);
    connect(ui->pausebtn, &QAbstractButton::clicked, this, &RunPanel::pausebtnClick);
    connect(Timer1, &QTimer::timeout, this, &RunPanel::Timer1Timer);
    new MouseMoveWatcher(
        ui->beingsubmittedl, [this] { beingsubmittedlMouseMove(); }, this);
}

void RunPanel::BitBtn1Click()
{
    // One run at a time: a second start (the Import and AutoRun window invokes
    // this handler directly) is refused while one is in progress.
    if (m_running)
        return;
    guarded(m_ctx.window, [&] {
        // The time-out in seconds, refused before anything changes: a text
        // that is no whole number (or too large for the timer) with the
        // conversion message; a number below 1, which would end every request
        // at once, with its own.
        const QString timeoutText = options().httpTimeout;
        const int seconds = strToInt(timeoutText);
        if (seconds < 1)
            throw AppError(QStringLiteral("The time-out must be a whole number of seconds from 1 up."));
        if (seconds > INT_MAX / 1000)
            throw AppError::notInteger(timeoutText);
        Timer1->setInterval(seconds * 1000);

        if (ui->ListBox4->count() == 0) {
            Messages::show(m_ctx.window,
                           QStringLiteral("You don't have any websites listed in the Sites To Submit Box.  "
                                          "Select a saved site to submit and try again."));
            return;
        }

        RunLock lock(*this);
        if (state().autorunflag) {
            state().autorunflag = false;
            emit autorunTaken();
        }
        Messages::show(m_ctx.window,
                       QStringLiteral("Make sure you have an internet connection established and then hit OK"));
        Run(*this).execute(lock);
    });
}

void RunPanel::interruptRequest()
{
    if (m_ctx.submitHttp->isBusy())
        m_interrupted = true;
    m_ctx.submitHttp->abort();
}

void RunPanel::BitBtn2Click()
{
    guarded(m_ctx.window, [&] {
        interruptRequest();
        state().cancelrun = true;
        state().skipengine = true;
        ui->Led->setOn(false);
        ui->statusl->setBlinking(false);
        ui->beingsubmittedl->setText(periods());
        ui->currentenginel->setText(periods());
        ui->statusl->setText(QStringLiteral("Cancelled"));
        processEvents();
        setGauge(ui->ProgressBar1, 0);
        setGauge(ui->ProgressBar2, 0);
        ui->ledn7->setValue(0);
        processEvents();
        Messages::show(m_ctx.window,
                       QStringLiteral("Current submission run is being cancelled.  This may take a moment."));
    });
}

void RunPanel::skipbtnClick()
{
    guarded(m_ctx.window, [&] {
        interruptRequest();
        state().skipengine = true;
        processEvents();
    });
}

void RunPanel::pausebtnClick()
{
    guarded(m_ctx.window, [&] {
        ui->Led->setOnColor(kOrange);
        ui->statusl->setText(QStringLiteral("Paused"));
        TPause pause(m_ctx.window);
        connect(&pause, &TPause::resumed, this, [this] {
            ui->statusl->setText(QStringLiteral("Attempting to Post Site"));
            ui->statusl->setBlinking(true);
            ui->Led->setOnColor(kGreen);
        });
        pause.exec();
    });
}

void RunPanel::Timer1Timer()
{
    guarded(m_ctx.window, [&] {
        state().timedout = true;
        interruptRequest();
        Timer1->stop();
    });
}

void RunPanel::beingsubmittedlMouseMove()
{
    ui->beingsubmittedl->setToolTip(ui->beingsubmittedl->text());
}

void RunPanel::deleteindex()
{
    if (ui->ListBox3->count() > 0)
        delete ui->ListBox3->takeItem(0);
}

bool RunPanel::prepareClose()
{
    if (!m_running)
        return true;
    m_closeAfterRun = true;
    state().cancelrun = true;
    state().skipengine = true;
    interruptRequest();
    return false;
}
