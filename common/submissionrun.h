#pragma once
// The submission run: every site of a plan goes to every engine of the plan,
// site after site and engine after engine, one request at a time.
//
// SubmissionRun holds every rule of the run and no widget. A window fills a
// SubmissionPlan, calls run(), shows what the signals report and forwards its
// buttons to skip(), cancel(), pause() and resume().
//
// run() is synchronous, like the HTTP client under it: it returns when the run
// has ended. While a request waits (and at a few points between requests) the
// event loop runs, so the window repaints and its buttons act.
//
// Per site:
//   siteStarted            the result lists start empty, the site label shows it
//   siteLoaded             the site's saved profile (when its URL has one) is now
//                          the site data; otherwise the data stay as they are
//   per engine:
//     engineStarted        the engine's definition is read (once per run) and
//                          its request built
//     siteFilled           empty site fields took their defaults (only when
//                          something changed)
//     requestBuilt         the request (URL, method, body, description line)
//     ... the request ...  POST for "POST", GET for "GET"; any other method
//                          sends nothing and fails ("Unknown method: ..."),
//                          as does a URL that is not http(s)
//     outcome              how the engine came out (SubmissionOutcome), with
//                          the entry for the success or failure list; failures
//                          have been appended to error.log (when it exists)
//     toDoTaken            the first entry of the engines-to-do list is done
//     soundDue             the success or failure sound
//   soundDue               the site sound
//   siteFinished           the engines-to-do list is the plan's engines again
//   reportsDue             the automatic reports are due (see below)
//   ... the profile gets its "LASTRUN" stamp ("Last Submission: " + date)
// then soundDue (completion), noticeDue("Submission Complete.") and ended().
// panelChanged() comes in between, whenever the status panel changes.
//
// Ways of ending (ended()):
//   Completed          every site done
//   Cancelled          cancel() was called: no further engine or site, no
//                      reports and no stamp for the current site
//   MissingDefinition  an engine has no definition file: noticeDue("Data file
//                      for <engine> missing.") and the run stops
//   EmptySiteUrl       the site data have no URL: the run stops silently
//   Error              an error other than a request's failure (a definition's
//                      extra-field count that is no number, error.log that
//                      cannot be appended to, a profile file that cannot be
//                      written, or stopWithError() from a handler, e.g. of
//                      reportsDue): the message is in ended()
//   NotStarted         run() was called while a run was in progress
//
// Handlers of these signals must not throw: a window that fails while
// answering one (an automatic report that cannot be written) calls
// stopWithError(message) and returns; the run then ends with Error at once.
// Connect them directly (the default on one thread): the run relies on each
// handler having run when the emit returns. The run object must not be
// deleted while run() is in progress.
//
// A window, in short:
//
//   connect(run, &SubmissionRun::panelChanged, this, &Tab::showPanel);     // or keep the latest, draw on a timer
//   connect(run, &SubmissionRun::outcome, this, &Tab::listOutcome);        // entry into the success or failure list
//   connect(run, &SubmissionRun::reportsDue, this, [this] {
//       try { writeAutomaticReports(); } catch (const AppError &e) { run->stopWithError(e.message()); }
//   });
//   connect(run, &SubmissionRun::noticeDue, this, [this](const QString &t) { Messages::show(this, t); });
//   connect(skipButton, &QPushButton::clicked, run, &SubmissionRun::skip);
//   connect(cancelButton, &QPushButton::clicked, this, [this] { run->cancel(); Messages::show(this, ...); });
//   connect(pauseButton, &QPushButton::clicked, this, [this] { run->pause(); pauseDialog.exec(); run->resume(); });
//   ... fill a SubmissionPlan; set the buttons; run->run(plan); set them back (or on ended()).
#include "endpoints.h"
#include "siterecord.h"
#include "submissionoutcome.h"
#include "submissionpanel.h"
#include "submissionrequest.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class DefinitionReader;
class HttpClient;
class QEventLoop;

// The sound files of a run; an empty name plays nothing (the window leaves
// out a sound whose box is not ticked). A file that does not exist plays
// nothing either.
struct SubmissionSounds
{
    QString success;   // after each successful engine
    QString failure;   // after each failed, timed-out or skipped engine
    QString site;      // after each site
    QString complete;  // after the run
};

struct SubmissionPlan
{
    QStringList sites;    // full site URLs, in the order they are submitted
    QStringList engines;  // engine names, in the order each site goes to them
    // The engines-to-do list as the window shows it when the run starts
    // (after a cancelled run it holds what that run left); the first site's
    // gauges count it. Unset: the same as `engines`.
    std::optional<QStringList> toDo;
    // The site data on screen when the run starts: a site without a saved
    // profile is submitted with the data in use at that moment.
    SiteRecord site;
    QString sitesDir;     // the site-profile store (sites/)
    QString dataDir;      // the engine definitions (data/<engine>.lmx)
    Endpoints endpoints;  // hosts of the built-in engines
    int timeoutMs = 0;    // limit for each request; 0: none
    QString errorLogDir;  // the folder of "error.log" (the base folder)
    SubmissionSounds sounds;
    // Time of day and date for the stamps; unset: Clock::now().
    std::function<QDateTime()> clock;
};

class SubmissionRun : public QObject
{
    Q_OBJECT
public:
    enum class Ending { Completed, Cancelled, MissingDefinition, EmptySiteUrl, Error, NotStarted };
    Q_ENUM(Ending)

    // The run sends through `client` (its user agent and proxy stay the
    // caller's); for the length of a run it sets the client's time-out to the
    // plan's and turns keep-alive off, and puts both back afterwards. The
    // client must outlive the run object.
    explicit SubmissionRun(HttpClient *client, QObject *parent = nullptr);
    ~SubmissionRun() override;

    // Carries out the plan; returns how it ended (ended() has been emitted
    // by then). A call while a run is in progress returns NotStarted at once.
    // A plan without sites completes at once.
    Ending run(const SubmissionPlan &plan);

    bool isRunning() const { return m_running; }
    bool isPaused() const { return m_paused; }

    // The state the signals reported last; it stays after a run for the
    // manual reports.
    const SubmissionPanel &panel() const { return m_panel; }
    SiteRecord siteRecord() const { return m_site; }       // the site data, defaults included
    QStringList successes() const { return m_successes; }  // entries of the current (or last) site
    QStringList failures() const { return m_failures; }
    QString descline() const { return m_request.descline; }
    QString currentEngine() const { return m_engine; }
    QStringList toDoEntries() const;                         // the engines-to-do list as it stands
    QString startedAt() const { return m_startedAt; }        // long time of the last run's start
    QString completedAt() const { return m_completedAt; }    // of its completion; empty when it did not complete
    QString errorMessage() const { return m_errorMessage; }  // the last run's error (empty unless it ended with Error)
    // The time of day now, by the plan's clock (long time form).
    QString timeOfDay() const;

public slots:
    // Skip: the current request is interrupted and the engine counts as
    // skipped (also when its request had come back but its outcome was not
    // yet decided). Nothing while idle.
    void skip();
    // Cancel: the current request is interrupted, the panel shows the
    // cancelled state at once, and the run ends by cancelling at its next
    // check. The window may hold the run by showing its own message before it
    // returns. Also ends a pause. Nothing while idle.
    void cancel();
    // Pause: the lamp turns orange and the status reads "Paused". The run
    // holds before it sends the next request and before it decides a
    // request that comes back, until resume() (or cancel()); the request in
    // progress runs on, and so does its time-out. A window that holds the run
    // in a modal dialog of its own instead (opened from the Pause button's
    // handler) calls resume() when the dialog closes. Nothing while idle.
    void pause();
    // Resume: the status reads "Attempting to Post Site" again, blinking; the
    // lamp is green.
    void resume();
    // Ends the run with Error and `message` at its next check: at once when
    // called from a handler of reportsDue; otherwise when the current request
    // has come back, or before the next one.
    void stopWithError(const QString &message);
    // The site data as the user changed them during the run (or as the
    // window's controls hold what siteLoaded or siteFilled reported): used
    // from the next engine on.
    void setSiteRecord(const SiteRecord &record);

signals:
    // The run has started at `startedAt` (long time). The result lists and
    // the labels start empty.
    void started(const QString &startedAt);
    void panelChanged(const SubmissionPanel &panel);
    void siteStarted(int siteIndex, const QString &siteUrl);
    // The site's saved profile, with the text of its last-submission stamp.
    void siteLoaded(const SiteRecord &record, const QString &lastRun);
    // Empty site fields took their defaults; the window shows them.
    void siteFilled(const SiteRecord &record);
    void engineStarted(int siteIndex, int engineIndex, const QString &engine);
    void requestBuilt(const SubmissionRequest &request);
    void outcome(const SubmissionOutcome &outcome);
    void toDoTaken();
    // A sound to play now (its file exists); the run waits until it returns.
    void soundDue(const QString &file);
    void siteFinished(int siteIndex, const QString &siteUrl);
    // After each site that was not cancelled: the window writes the automatic
    // reports that are switched on, before it returns, from successes(),
    // failures(), descline() and the site data. An error there: the window
    // calls stopWithError() and returns.
    void reportsDue(int siteIndex, const QString &siteUrl);
    // A message the user confirms before the run goes on (the run is still
    // in progress): "Submission Complete.", "Data file for <engine> missing.".
    void noticeDue(const QString &text);
    // The run is over (isRunning() is false); `message` is the error's for
    // Error, empty otherwise.
    void ended(SubmissionRun::Ending ending, const QString &message);

private:
    class Scope;

    bool submitSite(int siteIndex);
    bool submitEngine(int siteIndex, int engineIndex);
    bool endOfSite(int siteIndex, const QString &profileName);
    void complete();
    void endByCancelling();
    void showCancelled();
    bool decide(SubmissionJudge::Verdict verdict, const std::optional<HttpError> &error);

    RequestBuilder::Outcome buildRequest(SiteRecord &site);
    std::optional<HttpError> send();
    void takeToDo();
    void stepGauges();
    void countSuccess(const SubmissionOutcome &o);
    void countFailure(const SubmissionOutcome &o);
    SubmissionOutcome makeOutcome(SubmissionOutcome::Kind kind, const std::optional<HttpError> &error) const;
    void playSound(const QString &file);
    void publish();
    void processEvents();
    void holdWhilePaused();
    void checkStop();
    void interrupt();
    QDateTime now() const;

    HttpClient *m_client;
    SubmissionPlan m_plan;
    SubmissionPanel m_panel;
    SiteRecord m_site;
    SubmissionRequest m_request;
    QString m_engine;
    QStringList m_successes;
    QStringList m_failures;
    QStringList m_toDo;
    int m_toDoTaken = 0;
    QString m_startedAt;
    QString m_completedAt;
    QString m_errorMessage;
    int m_siteIndex = 0;
    int m_engineIndex = 0;
    // The plan's definitions, read ahead of the run.
    std::unique_ptr<DefinitionReader> m_definitions;

    bool m_running = false;
    bool m_paused = false;
    bool m_cancel = false;
    bool m_skip = false;
    bool m_inRequest = false;
    std::optional<QString> m_stopError;
    QEventLoop *m_hold = nullptr;
    Ending m_ending = Ending::Completed;
};
