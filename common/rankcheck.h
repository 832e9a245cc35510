#pragma once
// The ranking check: asks the ticked engines, one after the other in their
// fixed order, for result pages through one HttpClient, finds the site among
// each page's result links, and reports through signals what the Ranking tab
// shows (captions, positions, lamps, the response buffer and the last Alta
// Vista URL). It holds no widget; the tab passes its field values in.
//
// - run() waits in the client's local event loop, page after page, and
//   returns when the check is over; windows stay usable meanwhile. One check
//   at a time: run() while one runs returns false at once.
// - The phrase is read through phraseSource before every request, and each
//   engine's ticked state through tickedSource when its turn comes, so changes
//   made during a check apply to what is still to come. At the start the
//   phrase's blanks are turned into "+" and handed back through phraseChanged.
// - Every page request ends after the time-out at the latest and fails like
//   any failed request. A page is asked at most maxAttempts times (3); after
//   the last failure that engine's loop ends with "Unable to rank - Try Later"
//   and position 0, and the check goes on with the next engine.
// - abort() (e.g. the main window closing) ends the running request and the
//   check; run() then returns without asking further engines.
#include "endpoints.h"
#include "rankengines.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <array>
#include <functional>

class HttpClient;

struct RankEngineResult
{
    QString caption;     // last caption shown; empty when the engine was never asked
    int position = 0;    // 0 = not found
    bool asked = false;  // asked by the last check
};

class RankCheck : public QObject
{
    Q_OBJECT
public:
    // The client is used for the check's requests only while run() runs;
    // it must outlive this object.
    RankCheck(HttpClient *client, const Endpoints &endpoints, QObject *parent = nullptr);

    void setEndpoints(const Endpoints &endpoints);
    void setPhraseSource(std::function<QString()> source);
    void setTickedSource(std::function<bool(RankEngine)> source);
    // Milliseconds a page request may take; 0 or less: 60 seconds.
    void setTimeout(int ms);
    int timeout() const;
    void setMaxAttempts(int attempts);  // at least 1
    int maxAttempts() const;

    // Runs a whole check for `site` (used as given) to the depth `depthText`
    // gives (rankDepth()). False when a check is already running.
    bool run(const QString &site, const QString &depthText);
    bool isRunning() const;
    // What the last check left for each engine (the engines it did not ask
    // keep their earlier entry).
    RankEngineResult result(RankEngine engine) const;
    // Text of the last page examined: header values, then the body, each
    // followed by CR LF.
    QByteArray pageText() const;

    // The InfoSeek error box text for a failure message ("Error   : " + message).
    static QString infoSeekErrorText(const QString &message);

public slots:
    void abort();

signals:
    void started();
    void phraseChanged(const QString &phrase);
    void captionChanged(RankEngine engine, const QString &caption);
    void positionChanged(RankEngine engine, int position);
    void lampChanged(RankEngine engine, bool on);
    void memoCleared();
    // One header value, or one chunk of the body as received; the window
    // writes each as a line of its own.
    void memoAppended(const QString &chunk);
    void altaVistaUrl(const QString &url);
    // A message box to show (each failed InfoSeek attempt).
    void errorMessage(const QString &text);
    void finished();

private:
    enum class PageOutcome { Found, NotFound, Failed, NoMatch, Aborted };

    void runEngine(RankEngine engine, int depth, const QString &site);
    int fetchPage(RankEngine engine, RankPage page, int s, const QString &site);
    void setCaption(RankEngine engine, const QString &caption);
    void setLamp(RankEngine engine, bool on);

    HttpClient *m_client;
    Endpoints m_endpoints;
    std::function<QString()> m_phraseSource;
    std::function<bool(RankEngine)> m_tickedSource;
    int m_timeoutMs = 60000;
    int m_maxAttempts = 3;
    bool m_running = false;
    bool m_aborted = false;
    QByteArray m_page;
    std::array<RankEngineResult, kRankEngineCount> m_results;
};
