// The Submit tab's run controls over a SubmissionRun. The run is synchronous:
// "Submit!" returns when it has ended. While a request waits the event loop
// runs, so the panel repaints and Cancel, Skip and Pause act meanwhile.
#include "runpanel.h"
#include "ui_submitUnit.h"

#include "apperror.h"
#include "httpclient.h"
#include "messages.h"
#include "options.h"
#include "pause.h"
#include "runpanelview.h"
#include "soundplayer.h"
#include "sortedlist.h"

#include <QApplication>
#include <QTimer>

namespace {

// The sound of a step, when its Options box is ticked; an empty name plays nothing.
QString soundIf(bool ticked, const QString &file)
{
    return ticked ? file : QString();
}

}  // namespace

// ---------------------------------------------------------------- running state

// Holds the window's running state from "Submit!" until the run has ended:
// while it lives a second run does not start; once the run's buttons are set,
// every way of ending (an exception included) returns them to their idle
// states. A close asked for meanwhile is carried out when it ends.
class RunPanel::Running
{
public:
    explicit Running(RunPanel &p) : m_p(p)
    {
        m_p.m_running = true;
        m_p.m_closeAfterRun = false;
    }

    ~Running()
    {
        m_p.m_view->flush();
        if (m_buttonsSet)
            m_p.setRunButtons(false);
        m_p.m_running = false;
        if (m_p.m_closeAfterRun) {
            m_p.m_closeAfterRun = false;
            QTimer::singleShot(0, m_p.m_ctx.window, &QWidget::close);
        }
    }

    Running(const Running &) = delete;
    Running &operator=(const Running &) = delete;

    void setRunButtons()
    {
        m_p.setRunButtons(true);
        m_buttonsSet = true;
    }

private:
    RunPanel &m_p;
    bool m_buttonsSet = false;
};

// ---------------------------------------------------------------- set-up

RunPanel::RunPanel(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("runPanel"));
}

RunPanel::~RunPanel() = default;

void RunPanel::attach(Ui::Form1 *form, const WorkbenchContext &ctx)
{
    ui = form;
    m_ctx = ctx;
    m_run = new SubmissionRun(m_ctx.submitHttp, this);
    m_run->setObjectName(QStringLiteral("submissionRun"));
    // The lamp starts off.
    ui->Led->setOn(false);
}

void RunPanel::connectHandlers()
{
    m_view = new RunPanelView(ui, this);
    connect(ui->BitBtn1, &QAbstractButton::clicked, this, &RunPanel::BitBtn1Click);
    connect(ui->BitBtn2, &QAbstractButton::clicked, this, &RunPanel::BitBtn2Click);
    connect(ui->skipbtn, &QAbstractButton::clicked, this, &RunPanel::skipbtnClick);
    connect(ui->pausebtn, &QAbstractButton::clicked, this, &RunPanel::pausebtnClick);
    connectRun();
}

// What the window shows of the run, and what it hands back.
void RunPanel::connectRun()
{
    SubmissionRun *run = m_run;
    connect(run, &SubmissionRun::panelChanged, m_view, &RunPanelView::show);
    connect(run, &SubmissionRun::started, this, [this](const QString &startedAt) { state().runstarted = startedAt; });
    connect(run, &SubmissionRun::siteStarted, this, [this] {
        ui->successlist->clear();
        ui->failedlist->clear();
    });
    connect(run, &SubmissionRun::siteLoaded, this, [this](const SiteRecord &record, const QString &lastRun) {
        answer([&] { m_ctx.site->showLoadedProfile(record, lastRun); });
    });
    // Each engine takes the site data as the controls hold them then, so that
    // a change made during the run is used from the next engine on.
    connect(run, &SubmissionRun::engineStarted, this,
            [this] { answer([&] { m_run->setSiteRecord(m_ctx.site->siteRecord()); }); });
    // The defaults of empty fields are shown in the controls.
    connect(run, &SubmissionRun::siteFilled, this,
            [this](const SiteRecord &record) { answer([&] { m_ctx.site->setSiteRecord(record); }); });
    connect(run, &SubmissionRun::requestBuilt, this,
            [this](const SubmissionRequest &request) { state().descline = request.descline; });
    connect(run, &SubmissionRun::outcome, this, &RunPanel::listOutcome);
    connect(run, &SubmissionRun::toDoTaken, this, [this] {
        if (ui->ListBox3->count() > 0)
            delete ui->ListBox3->takeItem(0);
    });
    connect(run, &SubmissionRun::soundDue, this, [](const QString &file) { SoundPlayer::play(file); });
    // The engines to do are all the engines again for the next site.
    connect(run, &SubmissionRun::siteFinished, this,
            [this] { answer([&] { SortedList::setItems(ui->ListBox3, SortedList::items(ui->ListBox2)); }); });
    connect(run, &SubmissionRun::reportsDue, this, &RunPanel::writeAutomaticReports);
    connect(run, &SubmissionRun::noticeDue, this, [this](const QString &text) {
        m_view->flush();
        Messages::show(m_ctx.window, text);
    });
}

void RunPanel::answer(const std::function<void()> &body)
{
    try {
        body();
    } catch (const AppError &e) {
        m_run->stopWithError(e.message());
    } catch (const std::exception &e) {
        m_run->stopWithError(QString::fromLocal8Bit(e.what()));
    }
}

// ---------------------------------------------------------------- the run

SubmissionPlan RunPanel::plan(int timeoutMs) const
{
    const Options &o = options();
    SubmissionPlan p;
    p.sites = SortedList::items(ui->ListBox4);
    p.engines = SortedList::items(ui->ListBox2);
    p.toDo = SortedList::items(ui->ListBox3);
    p.site = m_ctx.site->siteRecord();
    p.sitesDir = m_ctx.sitesDir();
    p.dataDir = m_ctx.dataDir();
    p.endpoints = m_ctx.endpoints;
    p.timeoutMs = timeoutMs;
    p.errorLogDir = m_ctx.progdir;
    p.sounds.success = soundIf(o.wavSubmission, o.submissionWav);
    p.sounds.failure = soundIf(o.wavFailure, o.failureWav);
    p.sounds.site = soundIf(o.wavSiteRun, o.siteRunWav);
    p.sounds.complete = soundIf(o.wavComplete, o.completeWav);
    return p;
}

void RunPanel::BitBtn1Click()
{
    // One run at a time: a second start (the Import and AutoRun window invokes
    // this handler directly) is refused while one is in progress.
    if (m_running)
        return;
    guarded(m_ctx.window, [&] {
        // Refused before anything changes.
        const int timeoutMs = options().requestTimeoutMs();
        if (ui->ListBox4->count() == 0) {
            Messages::show(m_ctx.window,
                           QStringLiteral("You don't have any websites listed in the Sites To Submit Box.  "
                                          "Select a saved site to submit and try again."));
            return;
        }

        Running running(*this);
        if (state().autorunflag) {
            state().autorunflag = false;
            emit autorunTaken();
        }
        Messages::show(m_ctx.window,
                       QStringLiteral("Make sure you have an internet connection established and then hit OK"));
        // The window was asked to close while the message was up.
        if (m_closeAfterRun)
            return;
        running.setRunButtons();
        const SubmissionRun::Ending ending = m_run->run(plan(timeoutMs));
        if (ending == SubmissionRun::Ending::Completed) {
            state().runcompleted = m_run->completedAt();
            // The label loses what an automatic e-mail report that could not
            // be sent left in it.
            QPalette palette = ui->sitestosubmitl->palette();
            palette.setColor(QPalette::WindowText,
                             QApplication::palette(ui->sitestosubmitl).color(QPalette::WindowText));
            ui->sitestosubmitl->setPalette(palette);
            ui->sitestosubmitl->setText(QStringLiteral("Sites to submit:"));
        } else if (ending == SubmissionRun::Ending::Error) {
            // Shown once the buttons are back.
            throw AppError(m_run->errorMessage());
        }
    });
}

void RunPanel::setRunButtons(bool running)
{
    ui->BitBtn1->setEnabled(!running);
    ui->BitBtn2->setEnabled(running);
    ui->skipbtn->setEnabled(running);
    ui->pausebtn->setEnabled(running);
    ui->BitBtn14->setEnabled(!running);
    ui->BitBtn13->setEnabled(!running);
    ui->BitBtn3->setEnabled(!running);
    // The tabs whose lists the run reads turn off what changes them.
    emit runningChanged(running);
}

void RunPanel::listOutcome(const SubmissionOutcome &outcome)
{
    // The lists and the panel of the same moment.
    m_view->flush();
    answer([&] {
        if (outcome.listedAsSuccess())
            SortedList::insert(ui->successlist, outcome.entry);
        else if (outcome.listedAsFailure())
            SortedList::insert(ui->failedlist, outcome.entry);
    });
}

// The automatic reports on the site just finished: HTML, text, e-mail.
void RunPanel::writeAutomaticReports()
{
    m_view->flush();
    answer([&] {
        const Options &o = options();
        const std::pair<bool, const std::function<void()> *> reports[] = {
            {o.autoHtml, &m_reports.html}, {o.autoText, &m_reports.text}, {o.autoMail, &m_reports.email}};
        for (const auto &[ticked, writer] : reports) {
            if (!ticked)
                continue;
            state().runcompleted = m_run->timeOfDay();
            state().autoreport = true;
            if (*writer)
                (*writer)();
        }
    });
}

// ---------------------------------------------------------------- buttons

void RunPanel::BitBtn2Click()
{
    guarded(m_ctx.window, [&] {
        m_run->cancel();
        m_view->flush();
        Messages::show(m_ctx.window,
                       QStringLiteral("Current submission run is being cancelled.  This may take a moment."));
    });
}

void RunPanel::skipbtnClick()
{
    m_run->skip();
}

void RunPanel::pausebtnClick()
{
    guarded(m_ctx.window, [&] {
        // The dialog holds the run: its loop runs inside the request's wait,
        // and the request's time-out runs on.
        m_run->pause();
        m_view->flush();
        TPause pause(m_ctx.window);
        connect(&pause, &TPause::resumed, this, [this] {
            m_run->resume();
            m_view->flush();
        });
        pause.exec();
        if (m_run->isPaused()) {
            m_run->resume();
            m_view->flush();
        }
    });
}

bool RunPanel::prepareClose()
{
    if (!m_running)
        return true;
    m_closeAfterRun = true;
    m_run->cancel();
    return false;
}
