#pragma once
// Synchronous HTTP for its caller: get() and post() wait in a local event loop,
// so windows keep repainting and other handlers (Skip, Cancel, Pause, timers)
// run meanwhile. One request at a time per client.
//
// - Redirects are not followed; HTTP/2 is off.
// - Every failure is thrown as an HttpError whose kind() says what happened
//   (see HttpError below); callers decide by kind and status code, never by
//   comparing message texts.
// - A reply outside 2xx fails with kind Status and the message "151: " + code
//   + " " + reason ("151: 302 Found"; "151: 302" when the status line has no
//   reason).
// - A network failure fails with its own message ("Connection refused", kind
//   Refused; others kind Network); a body shorter than its Content-Length
//   fails with "Connection closed".
// - abort() ends a running request, which then fails with "Request aborted"
//   (kind Aborted, unless it had already finished); the time-out set with
//   setTimeout() fails it with "Request timed out" (kind TimedOut).
// - Proxy: the one set with setProxy(), otherwise none; the environment's proxy
//   variables, the application's proxy and the system's settings are never
//   used (each client's network manager has an explicit proxy; nothing
//   process-wide is changed).
// - Keep-alive (on by default): a connection is kept for the next request to
//   the same server. With setKeepAlive(false) every request goes out with
//   "Connection: close" and its connection is dropped once the reply is in,
//   for callers that talk to a different server each time (nothing piles up
//   per server).
// - Only http and https URLs are sent; TLS certificates are checked.
// - A URL goes out as written: its %-escapes are kept ("%2F" stays "%2F"); only
//   a "%" that starts no escape ("50%", "%zz") goes out as "%25", and blanks,
//   controls and non-ASCII characters are escaped. A "#" starts the fragment,
//   which is not sent.
// - Every request carries the user agent and the content type (default
//   "application/x-www-form-urlencoded"); a GET sends no body.
// - Events: startTransfer() once the request is under way, header() for each
//   reply header, transfer() for each chunk of the body as it arrives, and
//   endTransfer() once the request is over. Every startTransfer() is followed
//   by exactly one endTransfer(), on success and on failure alike (abort,
//   time-out, network error, status outside 2xx), emitted just before get() or
//   post() returns or throws; the client is idle again by then.
// - abort() may be called from any handler that runs during the wait (a timer,
//   a button, one of the events above). It returns at once; the waiting call
//   then throws "Request aborted". A call while idle does nothing.
// - A second get() or post() while one waits throws "Client busy" (kind
//   NotSent); the running request goes on. A URL that is not a valid http or
//   https URL throws at once ("Invalid URL: ...", "Unsupported URL scheme:
//   ...", kind NotSent) and sends nothing.
// - Deleting the client while a request waits ends that request (prefer
//   deleteLater() from within its own event handlers); it fails as aborted.
#include "apperror.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QObject>
#include <QString>

class QEventLoop;
class QNetworkAccessManager;
class QNetworkReply;

// A failed request, as a value: what happened (kind), the status line of a
// reply outside 2xx, and the message shown to the user and written to logs.
class HttpError : public AppError
{
public:
    enum class Kind {
        Status,    // a reply came whose status is outside 2xx: statusCode(), reasonPhrase()
        Network,   // the exchange failed below HTTP: closed early, no HTTP reply, host not found, TLS
        Refused,   // the server (or the proxy) refused the connection
        Aborted,   // ended by abort() or by deleting the client: the caller's own doing
        TimedOut,  // ended by the client's time-out (setTimeout())
        NotSent,   // nothing was sent: not an http(s) URL, an invalid URL, the client busy,
                   // or a request the caller cannot send (e.g. an unknown method)
    };

    // Kind Network; for callers that only have a message.
    explicit HttpError(const QString &message) : HttpError(Kind::Network, message) {}
    HttpError(Kind kind, const QString &message, int statusCode = 0, const QString &reason = QString())
        : AppError(message), m_kind(kind), m_code(statusCode), m_reason(reason)
    {}

    // A reply outside 2xx: kind Status, message statusMessage(code, reason).
    static HttpError fromStatus(int code, const QString &reason);
    // "151: " + code, then " " + reason when there is one: "151: 302 Found", "151: 302".
    static QString statusMessage(int code, const QString &reason);

    Kind kind() const { return m_kind; }
    int statusCode() const { return m_code; }          // 0 unless kind Status
    QString reasonPhrase() const { return m_reason; }  // empty unless kind Status

private:
    Kind m_kind;
    int m_code;
    QString m_reason;
};

class HttpClient : public QObject
{
    Q_OBJECT
public:
    explicit HttpClient(QObject *parent = nullptr);
    ~HttpClient() override;

    void setUserAgent(const QString &agent);
    QString userAgent() const;
    void setContentType(const QString &type);
    QString contentType() const;
    // Empty host: direct connections.
    void setProxy(const QString &host, quint16 port);
    QString proxyHost() const;
    quint16 proxyPort() const;
    // A further request header sent with every request (e.g. "Accept-Encoding:
    // identity", which also turns off decompression of the reply); an empty
    // value removes it.
    void setRequestHeader(const QByteArray &name, const QByteArray &value);
    // false: the reply body is only passed on through transfer() and get() and
    // post() return an empty array, so a large download never sits in memory.
    void setKeepBody(bool keep);
    bool keepsBody() const;
    // Milliseconds after which a request fails with "Request timed out"; 0 = never.
    // The limit counts from the start of the request to its end, a nested
    // event loop (a modal dialog opened meanwhile) included.
    void setTimeout(int ms);
    int timeout() const;
    // Whether a connection outlives its request (default true); takes effect
    // from the next request.
    void setKeepAlive(bool on);
    bool keepAlive() const;

    // Both throw HttpError on failure and return the reply body on success.
    QByteArray get(const QString &url);
    QByteArray post(const QString &url, const QByteArray &body);

    bool isBusy() const;
    // The status line of the last request (also on HttpError of kind Status).
    int lastStatusCode() const;  // 0 when no status line arrived
    QString lastReasonPhrase() const;

public slots:
    void abort();

signals:
    void startTransfer();
    void header(const QString &field, const QString &value);
    void transfer(qint64 bytes, const QByteArray &text);
    void endTransfer();

private:
    enum class Stop { None, Aborted, TimedOut };

    QByteArray send(const QString &url, const QByteArray &method, const QByteArray *body);
    void stop(Stop why);
    void applyProxy();

    QNetworkAccessManager *m_nam = nullptr;
    QNetworkReply *m_reply = nullptr;
    QEventLoop *m_loop = nullptr;
    QString m_agent;
    QString m_contentType = QStringLiteral("application/x-www-form-urlencoded");
    QString m_proxyHost;
    quint16 m_proxyPort = 0;
    int m_timeoutMs = 0;
    bool m_keepAlive = true;
    QList<QPair<QByteArray, QByteArray>> m_extraHeaders;
    bool m_keepBody = true;
    bool m_busy = false;
    bool m_finished = false;
    Stop m_stop = Stop::None;
    int m_status = 0;
    QString m_reason;
};
