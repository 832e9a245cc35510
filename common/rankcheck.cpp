/*
 * Checks a site's rank on each engine in turn. run() walks rankEngines(), skips engines the ticked
 * source reports as unticked, and for each one runEngine fetches result pages until findrank
 * reports a hit or the depth is reached. Each page is fetched with a blocking HttpClient::get
 * while its header and transfer signals are relayed as memo text. Progress goes out as lamp,
 * caption and position signals, and each engine's outcome stays in m_results. m_running and
 * m_aborted are shared between run, abort and the fetch loop.
 */
#include "rankcheck.h"

#include "httpclient.h"
#include "submissionoutcome.h"
#include "textcodec.h"

#include <QCoreApplication>

namespace {

// Used when setTimeout gets zero or a negative value.
const int kDefaultTimeoutMs = 60000;

// Yahoo sends the searcher elsewhere when it has no match.
bool isYahooNoMatch(const QString &message)
{
    // Yahoo's no-match answer arrives as a redirect error, recognised by the same test the
    // submission judge uses for accepted redirects.
    return SubmissionJudge::isAcceptedRedirectMessage(message);
}

// Disconnects the given connections when it goes out of scope, however the
// request ended.
class ConnectionScope
{
public:
    ~ConnectionScope()
    {
        for (const QMetaObject::Connection &c : m_connections)
            QObject::disconnect(c);
    }
    void add(const QMetaObject::Connection &c) { m_connections.append(c); }

private:
    QList<QMetaObject::Connection> m_connections;
};

}  // namespace

RankCheck::RankCheck(HttpClient *client, const Endpoints &endpoints, QObject *parent)
    : QObject(parent), m_client(client), m_endpoints(endpoints)
{}

void RankCheck::setEndpoints(const Endpoints &endpoints)
{
    m_endpoints = endpoints;
}
void RankCheck::setPhraseSource(std::function<QString()> source)
{
    m_phraseSource = std::move(source);
}
void RankCheck::setTickedSource(std::function<bool(RankEngine)> source)
{
    m_tickedSource = std::move(source);
}
void RankCheck::setTimeout(int ms)
{
    m_timeoutMs = ms > 0 ? ms : kDefaultTimeoutMs;
}
int RankCheck::timeout() const
{
    return m_timeoutMs;
}
void RankCheck::setMaxAttempts(int attempts)
{
    // Zero or negative becomes 1, so each page is always asked at least once.
    m_maxAttempts = attempts > 0 ? attempts : 1;
}
int RankCheck::maxAttempts() const
{
    return m_maxAttempts;
}
bool RankCheck::isRunning() const
{
    return m_running;
}
RankEngineResult RankCheck::result(RankEngine engine) const
{
    return m_results.at(size_t(engine));
}
QByteArray RankCheck::pageText() const
{
    return m_page;
}

QString RankCheck::infoSeekErrorText(const QString &message)
{
    return QStringLiteral("Error   : ") + message;
}

// The flag is set before the client is aborted, so the catch blocks in runEngine see m_aborted
// when the aborted request throws.
void RankCheck::abort()
{
    if (!m_running)
        return;
    m_aborted = true;
    m_client->abort();
}

bool RankCheck::run(const QString &site, const QString &depthText)
{
    // fetchPage processes events, so a slot can call run again while a check is going; that call
    // is refused.
    if (m_running)
        return false;

    // Cleared however the check ends, an error that ends it included.
    struct Running
    {
        RankCheck *check;
        // The guard marks the check running and clears an old abort. Its destructor clears the
        // flag and emits finished even when an exception leaves run.
        explicit Running(RankCheck *c) : check(c)
        {
            check->m_running = true;
            check->m_aborted = false;
        }
        ~Running()
        {
            check->m_running = false;
            emit check->finished();
        }
    } running(this);
    emit started();

    const int depth = rankDepth(depthText);
    if (m_phraseSource) {
        const QString typed = m_phraseSource();
        const QString phrase = rankPhrase(typed);
        // phraseChanged is emitted only when rankPhrase altered the typed text.
        if (phrase != typed)
            emit phraseChanged(phrase);
    }

    for (const RankEngine engine : rankEngines()) {
        // An abort is noticed between engines as well as inside fetchPage.
        if (m_aborted)
            break;
        if (m_tickedSource && !m_tickedSource(engine))
            continue;
        runEngine(engine, depth, site);
    }
    return true;
}

void RankCheck::runEngine(RankEngine engine, int depth, const QString &site)
{
    const RankEngineInfo &info = rankEngineInfo(engine);
    RankEngineResult &result = m_results.at(size_t(engine));
    result.asked = true;

    // s is the result offset of the next page, base counts results on pages that had no match,
    // found is the hit's place within its page.
    int s = 0;
    int base = 0;
    int found = 0;
    bool noMatch = false;
    bool gaveUp = false;

    // A failed page ends with the lamp out and the caption "Unable to rank -
    // Try Later" (and InfoSeek's error box) before the page is asked again.
    auto failed = [&](const QString &message) {
        setLamp(engine, false);
        setCaption(engine, rankUnableCaption());
        if (engine == RankEngine::InfoSeek)
            emit errorMessage(infoSeekErrorText(message));
    };

    if (info.hasFirstPage) {
        // Asked once, whatever the depth; a failure is not repeated and the
        // later pages follow with s and base still 0.
        try {
            found = fetchPage(engine, RankPage::First, 0, site);
            s += info.pageSize;
            if (found == 0)
                base += info.pageSize;
        } catch (const std::exception &) {
            if (m_aborted) {
                setLamp(engine, false);
                return;
            }
            setLamp(engine, false);
            setCaption(engine, rankUnableCaption());
        }
    }

    int failures = 0;
    while (s < depth && found == 0) {
        try {
            found = fetchPage(engine, RankPage::Later, s, site);
        } catch (const HttpError &error) {
            if (m_aborted) {
                setLamp(engine, false);
                return;
            }
            // The Yahoo redirect means no match: the engine ends without counting a failure.
            if (engine == RankEngine::Yahoo && isYahooNoMatch(error.message())) {
                setLamp(engine, false);
                noMatch = true;
                setCaption(engine, rankNoMatchCaption());
                break;
            }
            failed(error.message());
            // Failures count in a row on the same page, since s does not move on. With
            // m_maxAttempts 3, three failures in a row give up, and a success resets the count.
            if (++failures >= m_maxAttempts) {
                gaveUp = true;
                break;
            }
            continue;
        }
        failures = 0;
        s += info.pageSize;
        if (found == 0)
            base += info.pageSize;
    }

    // The final caption replaces any "unable" caption set after a failed first page.
    const QString caption = noMatch ? rankNoMatchCaption()
        : gaveUp                    ? rankUnableCaption()
                                    : QString::fromLatin1(info.finalCaption);
    setCaption(engine, caption);
    // With pageSize 10, a first page with no hit gives s 10 and base 10. A hit at 3 on the page
    // from 11 gives position 13.
    result.position = found > 0 && !gaveUp ? found + base : 0;
    emit positionChanged(engine, result.position);
    setLamp(engine, false);
}

int RankCheck::fetchPage(RankEngine engine, RankPage page, int s, const QString &site)
{
    const RankEngineInfo &info = rankEngineInfo(engine);
    setLamp(engine, true);
    const char *prefix = page == RankPage::First ? info.firstPrefix : info.laterPrefix;
    // For s 10 and pageSize 10 the caption is the prefix followed by "11 to 20".
    setCaption(engine,
               QString::fromLatin1(prefix) + QString::number(s + 1) + QStringLiteral(" to ")
                   + QString::number(s + info.pageSize));

    // Lets the interface repaint and handle an abort before the request. The abort then surfaces
    // as an HttpError, like a failed request.
    QCoreApplication::processEvents();
    m_page.clear();
    emit memoCleared();
    if (m_aborted)
        throw HttpError(QStringLiteral("Request aborted"));

    // The phrase is read again from the source for every page.
    const QString phrase = m_phraseSource ? m_phraseSource() : QString();
    const QString url = rankRequestUrl(engine, page, s, phrase, m_endpoints);
    if (engine == RankEngine::AltaVista)
        emit altaVistaUrl(url);

    // The page text is what the response buffer holds: the header values,
    // then the body, each followed by CR LF. The body is searched whole:
    // where the network happened to cut it into chunks does not matter.
    QByteArray headers;
    ConnectionScope scope;
    // The lambda holds `headers` by reference, so ConnectionScope must disconnect it when this
    // call returns or throws.
    scope.add(connect(m_client, &HttpClient::header, this, [&](const QString &, const QString &value) {
        headers += value.toLatin1() + "\r\n";
        emit memoAppended(value);
    }));
    scope.add(connect(m_client, &HttpClient::transfer, this,
                      [this](qint64, const QByteArray &text) { emit memoAppended(TextCodec::decode(text)); }));

    m_client->setTimeout(m_timeoutMs);
    const QByteArray body = m_client->get(url);
    // Kept for pageText(); a CR LF follows the body only when there is one.
    m_page = headers + body;
    if (!body.isEmpty())
        m_page += "\r\n";
    return findrank(QByteArrayView(m_page), QByteArrayView(info.marker), QByteArrayView(info.terminator),
                    QByteArrayView(site.toUtf8()));
}

void RankCheck::setCaption(RankEngine engine, const QString &caption)
{
    // Stored as well as emitted, so result() reports the latest caption.
    m_results.at(size_t(engine)).caption = caption;
    emit captionChanged(engine, caption);
}

void RankCheck::setLamp(RankEngine engine, bool on)
{
    emit lampChanged(engine, on);
}
