/*
 * Drives a submission run on the caller's thread. run() takes each planned site and, for each,
 * every planned engine: it builds a request, sends it through the HttpClient and turns the result
 * into a verdict that updates the counts, gauges, error log and sounds. Progress leaves only as
 * signals, chiefly panelChanged with the panel state after each change. The control slots run from
 * event handlers during a request wait, a processEvents call or a pause loop; they only set flags
 * and abort the request or quit the loop, and the run checks those flags at fixed points. Scope
 * restores the client settings and clears the flags however run() leaves.
 */
#include "submissionrun.h"

#include "apperror.h"
#include "clock.h"
#include "definitionreader.h"
#include "errorlogfile.h"
#include "httpclient.h"
#include "inifile.h"
#include "profilestore.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>

#include <exception>

using Verdict = SubmissionJudge::Verdict;
using Kind = SubmissionOutcome::Kind;

// For the length of run(): the running state, and the client's own settings,
// put back however the run ends.
class SubmissionRun::Scope
{
public:
    // The client's timeout and keep-alive are saved before run() changes them, so the destructor
    // can put them back.
    explicit Scope(SubmissionRun &run)
        : m_run(run), m_timeout(run.m_client->timeout()), m_keepAlive(run.m_client->keepAlive())
    {
        m_run.m_running = true;
    }
    // Runs on a normal return and on an exception alike; clearing m_inRequest keeps interrupt()
    // from aborting a client that is no longer in a request.
    ~Scope()
    {
        m_run.m_client->setTimeout(m_timeout);
        m_run.m_client->setKeepAlive(m_keepAlive);
        m_run.m_running = false;
        m_run.m_paused = false;
        m_run.m_inRequest = false;
    }
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;

private:
    SubmissionRun &m_run;
    int m_timeout;
    bool m_keepAlive;
};

SubmissionRun::SubmissionRun(HttpClient *client, QObject *parent) : QObject(parent), m_client(client)
{}

SubmissionRun::~SubmissionRun() = default;

// The engines not yet taken off the to-do list, from the first untaken one on.
QStringList SubmissionRun::toDoEntries() const
{
    return m_toDo.mid(m_toDoTaken);
}

QDateTime SubmissionRun::now() const
{
    // When the plan supplies a clock, every time the run records comes from it instead of the
    // system clock.
    return m_plan.clock ? m_plan.clock() : Clock::now();
}

QString SubmissionRun::timeOfDay() const
{
    return Clock::longTime(now());
}

// ---------------------------------------------------------------- the run

SubmissionRun::Ending SubmissionRun::run(const SubmissionPlan &plan)
{
    // A second call made from an event handler during a run returns at once, without touching any
    // state or emitting ended().
    if (m_running)
        return Ending::NotStarted;

    // Declared outside the scope so the message outlives Scope, whose destructor runs before
    // ended() is emitted.
    QString message;
    {
        Scope scope(*this);
        m_plan = plan;
        m_site = plan.site;
        m_request = SubmissionRequest();
        m_engine.clear();
        m_cancel = false;
        m_skip = false;
        m_paused = false;
        m_stopError.reset();
        // Each engine's definition is read once per run; kept when further
        // sites need it again.
        m_definitions = std::make_unique<DefinitionReader>(plan.dataDir, plan.engines, plan.endpoints, plan.site,
                                                           plan.sites.size() > 1);
        // A to-do list given by the plan applies to the first site only; endOfSite() resets the
        // list to all engines.
        m_toDo = plan.toDo ? *plan.toDo : plan.engines;
        m_toDoTaken = 0;
        m_panel.toDo = int(m_toDo.size());
        m_completedAt.clear();
        m_ending = Ending::Completed;
        m_client->setTimeout(plan.timeoutMs);
        // Each engine is a server of its own: nothing is kept per server.
        m_client->setKeepAlive(false);

        try {
            m_startedAt = timeOfDay();
            m_successes.clear();
            m_failures.clear();
            emit started(m_startedAt);
            m_panel.show(RunStatus::None);
            m_panel.site.clear();
            m_panel.engine.clear();
            publish();

            bool goOn = true;
            // Stops at the first site whose submitSite() returns false, whether through a cancel,
            // a missing definition or an empty URL; complete() runs only when every site went
            // through.
            for (int i = 0; goOn && i < m_plan.sites.size(); ++i)
                goOn = submitSite(i);
            if (goOn)
                complete();
        } catch (const AppError &e) {
            m_ending = Ending::Error;
            message = e.message();
        } catch (const std::exception &e) {
            m_ending = Ending::Error;
            message = QString::fromLocal8Bit(e.what());
        }
        m_definitions.reset();
    }
    m_errorMessage = message;
    // A handler of ended() may start the next run at once.
    const Ending ending = m_ending;
    emit ended(ending, message);
    return ending;
}

bool SubmissionRun::submitSite(int siteIndex)
{
    m_siteIndex = siteIndex;
    const QString siteUrl = m_plan.sites.at(siteIndex);
    // The result lists are cleared for each site, so whatever reportsDue prompts for a site sees
    // only that site's results.
    m_successes.clear();
    m_failures.clear();
    emit siteStarted(siteIndex, siteUrl);

    // The gauges count the engines still to do; a gauge never has the range
    // 0..0, so no engines give 0 of 1.
    const int toDo = int(m_toDo.size()) - m_toDoTaken;
    m_panel.gaugeMaximum = qMax(1, toDo);
    m_panel.remainingGauge = qBound(0, toDo, m_panel.gaugeMaximum);
    m_panel.completedGauge = 0;
    m_panel.completedCount = m_panel.completedGauge;
    m_panel.remainingCount = m_panel.remainingGauge;
    m_skip = false;
    m_panel.site = siteUrl;
    publish();

    // The site's saved profile, when one is stored for its URL, is the site
    // data from now on; otherwise the data stay as they are.
    const ProfileStore store(m_plan.sitesDir);
    // A profile stored for the URL replaces the site data for this site and later ones; without
    // one, the data of the previous site carry over.
    const QString profileName = store.profileForUrl(siteUrl);
    if (!profileName.isEmpty()) {
        const ProfileStore::Loaded loaded = store.load(profileName);
        m_site = loaded.record;
        emit siteLoaded(loaded.record, loaded.lastRun);
    }

    for (int j = 0; j < m_plan.engines.size(); ++j) {
        // A false from any engine ends the run at once: endOfSite() is not reached, so this site
        // gets no reports and no last-run stamp.
        if (!submitEngine(siteIndex, j))
            return false;
    }
    return endOfSite(siteIndex, profileName);
}

bool SubmissionRun::submitEngine(int siteIndex, int engineIndex)
{
    m_engineIndex = engineIndex;
    m_skip = false;
    m_engine = m_plan.engines.at(engineIndex);
    m_panel.engine = m_engine;
    publish();
    emit engineStarted(siteIndex, engineIndex, m_engine);

    // The request is built on a copy so that the filled-in defaults can be compared with m_site;
    // siteFilled is emitted only when the build changed something.
    SiteRecord record = m_site;
    const RequestBuilder::Outcome built = buildRequest(record);
    // A missing definition ends the whole run, not just this engine.
    if (built == RequestBuilder::Outcome::MissingDefinition) {
        emit noticeDue(QStringLiteral("Data file for ") + m_engine + QStringLiteral(" missing."));
        m_ending = Ending::MissingDefinition;
        return false;
    }
    // requestBuilt is still emitted, with the request left as the build cleared it, before the run
    // ends.
    if (built == RequestBuilder::Outcome::EmptyUrl) {
        emit requestBuilt(m_request);
        m_ending = Ending::EmptySiteUrl;
        return false;
    }
    if (!(record == m_site)) {
        m_site = record;
        emit siteFilled(record);
    }
    emit requestBuilt(m_request);

    // A cancel pressed before or during the build: the request was announced but is never sent.
    if (m_cancel) {
        endByCancelling();
        return false;
    }
    checkStop();

    m_panel.lampColour = LampColour::Green;
    m_panel.lampOn = true;
    m_panel.show(RunStatus::Attempting);
    publish();
    // The request's wait runs the event loop at once: the window shows the
    // state above and takes the user's clicks there.
    holdWhilePaused();
    checkStop();

    // After the send, pending events run, a pause holds the run, and a stop request ends it before
    // the verdict is applied.
    const std::optional<HttpError> error = send();
    processEvents();
    holdWhilePaused();
    checkStop();

    // The judge weighs the send error against the skip flag; a false from decide() ends the run.
    if (!decide(SubmissionJudge::judge(error, m_skip), error))
        return false;
    // A cancel that arrives with a success or failed verdict: the outcome is counted first, then
    // the run ends.
    if (m_cancel) {
        endByCancelling();
        return false;
    }
    return true;
}

// The request for the current engine: POST or GET, or nothing for any other
// method. Skip or Cancel pressed before it starts: it is not sent.
std::optional<HttpError> SubmissionRun::send()
{
    // A skip pressed before the send is reported as an aborted request without contacting the
    // server, so it is judged like a skip during the request.
    if (m_skip)
        return HttpError(HttpError::Kind::Aborted, QStringLiteral("Request aborted"));
    m_client->setContentType(QStringLiteral("application/x-www-form-urlencoded"));
    // While this is set, skip() and interrupt() abort the client; outside a request they leave it
    // alone.
    m_inRequest = true;
    std::optional<HttpError> error;
    try {
        // The method is compared case-sensitively, so "post" is not sent and gives NotSent.
        if (m_request.method == QLatin1String("POST"))
            m_client->post(m_request.url, m_request.body);
        else if (m_request.method == QLatin1String("GET"))
            m_client->get(m_request.url);
        else
            error = HttpError(HttpError::Kind::NotSent, QStringLiteral("Unknown method: ") + m_request.method);
    } catch (const HttpError &e) {
        error = e;
    }
    m_inRequest = false;
    return error;
}

// Applies the outcome of the current engine; false when the run ends here.
bool SubmissionRun::decide(Verdict verdict, const std::optional<HttpError> &error)
{
    // A request that failed on its own has left the engines to do before
    // anything else is shown.
    if (SubmissionJudge::failedOnItsOwn(verdict)) {
        // For verdicts that the judge counts as failing on their own, one to-do entry is taken
        // before any status is shown.
        takeToDo();
        publish();
    }

    switch (verdict) {
    case Verdict::Success:
    case Verdict::Success302: {
        m_panel.show(RunStatus::Posted);
        publish();
        const SubmissionOutcome o = makeOutcome(Kind::Succeeded, error);
        countSuccess(o);
        // Success302 counts as a success but takes no to-do entry here.
        if (verdict == Verdict::Success)
            takeToDo();
        publish();
        processEvents();
        playSound(m_plan.sounds.success);
        return true;
    }
    case Verdict::TimedOut:
    case Verdict::Skipped:
    case Verdict::SkippedFailed: {
        const bool timedOut = verdict == Verdict::TimedOut;
        // Timed-out and skipped engines each get their own log entry, with only the engine name.
        if (timedOut)
            ErrorLogFile::appendTimedOut(m_plan.errorLogDir, m_engine);
        else
            ErrorLogFile::appendSkipped(m_plan.errorLogDir, m_engine);
        processEvents();
        m_panel.show(timedOut ? RunStatus::TimedOut : RunStatus::Skipped);
        publish();
        // A cancel during the request: the outcome is emitted as Cancelled, is counted in neither
        // list, and the run ends.
        if (m_cancel) {
            emit outcome(makeOutcome(Kind::Cancelled, error));
            endByCancelling();
            return false;
        }
        m_panel.lampColour = LampColour::Red;
        publish();
        const SubmissionOutcome o = makeOutcome(timedOut ? Kind::TimedOut : Kind::Skipped, error);
        countFailure(o);
        // SkippedFailed counts as a failure but takes no to-do entry here.
        if (verdict != Verdict::SkippedFailed)
            takeToDo();
        publish();
        processEvents();
        playSound(m_plan.sounds.failure);
        return true;
    }
    case Verdict::Failed: {
        // Only this verdict logs the error text, the add-URL page, the method and the URL; a
        // cancel here is caught by submitEngine() after decide() returns.
        ErrorLogFile::appendFailed(m_plan.errorLogDir, error ? error->message() : QString(), m_engine,
                                   m_request.addUrlPage, m_request.method, m_request.url);
        processEvents();
        m_panel.show(RunStatus::Failed);
        m_panel.lampColour = LampColour::Red;
        publish();
        countFailure(makeOutcome(Kind::Failed, error));
        publish();
        processEvents();
        playSound(m_plan.sounds.failure);
        return true;
    }
    }
    return true;
}

bool SubmissionRun::endOfSite(int siteIndex, const QString &profileName)
{
    playSound(m_plan.sounds.site);
    processEvents();

    // The to-do list goes back to every engine, so the next site starts from the full list even
    // when the plan gave a shorter one.
    m_panel.completedGauge = 0;
    m_panel.remainingGauge = 0;
    m_toDo = m_plan.engines;
    m_toDoTaken = 0;
    m_panel.toDo = int(m_toDo.size());
    m_panel.remainingCount = 0;
    m_panel.lampOn = false;
    publish();
    const QString siteUrl = m_plan.sites.at(siteIndex);
    emit siteFinished(siteIndex, siteUrl);

    // A cancel during this site's last engine: no reports and no last-run stamp.
    if (m_cancel) {
        endByCancelling();
        return false;
    }

    // Reports are requested after siteFinished; a stop requested by a report handler is caught
    // before the profile is stamped.
    emit reportsDue(siteIndex, siteUrl);
    checkStop();

    if (!profileName.isEmpty())
        ProfileStore(m_plan.sitesDir).stampLastRun(profileName, Clock::shortDate(now()));
    return true;
}

void SubmissionRun::complete()
{
    m_panel.show(RunStatus::Complete);
    m_panel.site = SubmissionPanel::periods();
    m_panel.engine = SubmissionPanel::periods();
    publish();
    playSound(m_plan.sounds.complete);
    processEvents();
    m_panel.lampOn = false;
    publish();
    emit noticeDue(QStringLiteral("Submission Complete."));
    // Set only here, so a cancelled run or one ended by an error leaves the completion time empty.
    m_completedAt = timeOfDay();
    // Cancel pressed after the last request: the panel shows the cancelled
    // state, but the run has completed.
    if (m_cancel)
        showCancelled();
    m_ending = Ending::Completed;
}

void SubmissionRun::endByCancelling()
{
    showCancelled();
    m_ending = Ending::Cancelled;
}

void SubmissionRun::showCancelled()
{
    m_panel.lampOn = false;
    m_panel.site = SubmissionPanel::periods();
    m_panel.engine = SubmissionPanel::periods();
    m_panel.show(RunStatus::Cancelled);
    publish();
    processEvents();
    // Zeroed after the first publish, so the window shows the cancelled status with the old gauges
    // first and the empty gauges after.
    m_panel.completedGauge = 0;
    m_panel.remainingGauge = 0;
    m_panel.remainingCount = 0;
    publish();
}

// ---------------------------------------------------------------- pieces

RequestBuilder::Outcome SubmissionRun::buildRequest(SiteRecord &site)
{
    // take() hands over the engine's definition and possibly a request built ahead; retire() gives
    // it back so the reader can keep it for later sites.
    DefinitionReader::Prepared prepared = m_definitions->take(m_engineIndex, site);
    RequestBuilder::Outcome built = RequestBuilder::Outcome::MissingDefinition;
    // Without a definition the request stays empty and MissingDefinition is returned.
    if (!prepared.definition) {
        m_request = SubmissionRequest();
    } else if (prepared.isFor(site)) {
        // Built ahead from the same site data.
        if (prepared.error)
            std::rethrow_exception(prepared.error);
        built = prepared.outcome;
        m_request = prepared.request;
        site = prepared.site;
    } else {
        // Otherwise the request is built now from the definition already read, which never gives
        // MissingDefinition.
        built = RequestBuilder::build(*prepared.definition, m_engine, site, m_plan.endpoints, m_request);
    }
    m_definitions->retire(std::move(prepared));
    return built;
}

void SubmissionRun::takeToDo()
{
    // Never passes the end of the list, so surplus calls do nothing.
    if (m_toDoTaken >= m_toDo.size())
        return;
    ++m_toDoTaken;
    m_panel.toDo = int(m_toDo.size()) - m_toDoTaken;
    emit toDoTaken();
}

void SubmissionRun::stepGauges()
{
    // Both gauges are clamped to 0..gaugeMaximum. With a maximum of 3, three steps give completed
    // 3 and remaining 0, and a fourth step leaves them there.
    m_panel.completedGauge = qBound(0, m_panel.completedGauge + 1, m_panel.gaugeMaximum);
    m_panel.remainingGauge = qBound(0, m_panel.remainingGauge - 1, m_panel.gaugeMaximum);
    m_panel.completedCount = m_panel.completedGauge;
    m_panel.remainingCount = m_panel.remainingGauge;
}

void SubmissionRun::countSuccess(const SubmissionOutcome &o)
{
    m_successes.append(o.entry);
    emit outcome(o);
    m_panel.successCount = int(m_successes.size());
    stepGauges();
    m_panel.engine = m_engine;
}

void SubmissionRun::countFailure(const SubmissionOutcome &o)
{
    m_failures.append(o.entry);
    emit outcome(o);
    m_panel.failureCount = int(m_failures.size());
    stepGauges();
    m_panel.engine = m_engine;
}

// Captures the current engine, request and indices, so the outcome stays correct after the run
// moves on.
SubmissionOutcome SubmissionRun::makeOutcome(Kind kind, const std::optional<HttpError> &error) const
{
    SubmissionOutcome o;
    o.kind = kind;
    o.engine = m_engine;
    o.entry = SubmissionOutcome::entryFor(kind, m_engine);
    o.error = error;
    o.request = m_request;
    o.siteIndex = m_siteIndex;
    o.engineIndex = m_engineIndex;
    return o;
}

void SubmissionRun::playSound(const QString &file)
{
    // A sound is requested only for a file that exists; an empty setting means silence.
    if (!file.isEmpty() && QFileInfo(file).isFile())
        emit soundDue(file);
}

void SubmissionRun::publish()
{
    emit panelChanged(m_panel);
}

void SubmissionRun::processEvents()
{
    // Lets the window repaint and handle clicks during the run's synchronous steps; the control
    // slots may run inside this call.
    QCoreApplication::processEvents();
}

void SubmissionRun::holdWhilePaused()
{
    // A nested event loop waits until resume, cancel or a stop error; after each quit the flags
    // are checked again, so a quit while still paused waits once more.
    while (m_paused && !m_cancel && !m_stopError) {
        QEventLoop loop;
        // m_hold points at the loop on this stack only while exec() runs.
        m_hold = &loop;
        loop.exec();
        m_hold = nullptr;
    }
}

void SubmissionRun::checkStop()
{
    // The exception is thrown on the run's own path, never from the slot that stored the error.
    if (m_stopError)
        throw AppError(*m_stopError);
}

void SubmissionRun::interrupt()
{
    if (m_inRequest)
        m_client->abort();
    if (m_hold)
        m_hold->quit();
}

// ---------------------------------------------------------------- controls

void SubmissionRun::skip()
{
    if (!m_running)
        return;
    // Outside a request the flag alone is set, and send() or the judge acts on it.
    m_skip = true;
    if (m_inRequest)
        m_client->abort();
}

void SubmissionRun::cancel()
{
    if (!m_running)
        return;
    m_cancel = true;
    // Cancel also sets skip, so the current request is judged as skipped, and interrupt() ends a
    // request or a pause. The panel shows the cancelled state at once, but the run stops only at
    // its next check.
    m_skip = true;
    interrupt();
    m_panel.lampOn = false;
    m_panel.site = SubmissionPanel::periods();
    m_panel.engine = SubmissionPanel::periods();
    m_panel.show(RunStatus::Cancelled);
    m_panel.completedGauge = 0;
    m_panel.remainingGauge = 0;
    m_panel.remainingCount = 0;
    publish();
}

void SubmissionRun::pause()
{
    if (!m_running)
        return;
    // Takes effect at the next holdWhilePaused(); a request already in flight finishes first.
    m_paused = true;
    m_panel.lampColour = LampColour::Orange;
    m_panel.show(RunStatus::Paused);
    publish();
}

void SubmissionRun::resume()
{
    if (!m_running)
        return;
    m_paused = false;
    m_panel.show(RunStatus::Attempting);
    m_panel.lampColour = LampColour::Green;
    publish();
    // Quitting the hold lets holdWhilePaused() see the cleared flag and return.
    if (m_hold)
        m_hold->quit();
}

void SubmissionRun::stopWithError(const QString &message)
{
    // Only the first stop message is kept; later calls are ignored.
    if (!m_running || m_stopError)
        return;
    m_stopError = message;
    interrupt();
}

void SubmissionRun::setSiteRecord(const SiteRecord &record)
{
    // Later engines of the current site build from this record, until a profile loaded for a later
    // site replaces it.
    m_site = record;
}
