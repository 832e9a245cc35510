#include "httpclient.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <optional>
#include <utility>

namespace {

const char *const kAbortedMessage = "Request aborted";
const char *const kTimedOutMessage = "Request timed out";

// Header values we send come from our own settings; a CR, LF or NUL in one
// would end the header early and let the rest pose as further headers.
QByteArray headerValue(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    for (char &c : bytes) {
        if (c == '\r' || c == '\n' || c == '\0')
            c = ' ';
    }
    return bytes;
}

bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// A "%" that starts no escape (two hex digits) stands for itself and is
// written "%25"; every valid escape stays as it is. Left to the parser, one
// such "%" would make it re-encode every "%" of the URL, so that "%2F" went
// out as "%252F".
QString escapeLonePercents(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        out += text.at(i);
        if (text.at(i) == QLatin1Char('%')
            && !(i + 2 < text.size() && isHexDigit(text.at(i + 1)) && isHexDigit(text.at(i + 2))))
            out += QLatin1String("25");
    }
    return out;
}

// Parses and checks a request URL; throws when it is not one we send. The URL
// goes out as written: escapes are kept (the network layer writes an escaped
// letter, digit, "-", ".", "_" or "~" as the character and hex digits in
// capitals, which is the same URL); a "%" that starts no escape, a blank, a
// control or a non-ASCII character is escaped; a "#" starts the fragment,
// which is not sent.
QUrl checkedUrl(const QString &text)
{
    const QUrl url(escapeLonePercents(text.trimmed()), QUrl::TolerantMode);
    if (!url.isValid() || url.isRelative())
        throw HttpError(HttpError::Kind::NotSent, QStringLiteral("Invalid URL: ") + text);
    const QString scheme = url.scheme();
    if (scheme.compare(QLatin1String("http"), Qt::CaseInsensitive) != 0
        && scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
        throw HttpError(HttpError::Kind::NotSent, QStringLiteral("Unsupported URL scheme: ") + scheme);
    if (url.host().isEmpty())
        throw HttpError(HttpError::Kind::NotSent, QStringLiteral("Invalid URL: ") + text);
    QUrl result = url;
    result.setScheme(scheme.toLower());
    return result;
}

// True when the reply announced a body length that did not arrive. Only
// checked for bodies passed on as sent (no Content-Encoding, not chunked),
// where the announced length is the length we receive.
bool bodyCutShort(const QNetworkReply *reply, qint64 received)
{
    if (!reply->hasRawHeader("Content-Length") || reply->hasRawHeader("Transfer-Encoding"))
        return false;
    const QByteArray encoding = reply->rawHeader("Content-Encoding").trimmed();
    if (!encoding.isEmpty() && encoding.compare("identity", Qt::CaseInsensitive) != 0)
        return false;
    bool isNumber = false;
    const qint64 announced = reply->rawHeader("Content-Length").trimmed().toLongLong(&isNumber);
    return isNumber && received < announced;
}

}  // namespace

// ---------------------------------------------------------------- HttpError

HttpError HttpError::fromStatus(int code, const QString &reason)
{
    return HttpError(Kind::Status, statusMessage(code, reason), code, reason);
}

QString HttpError::statusMessage(int code, const QString &reason)
{
    QString text = QStringLiteral("151: ") + QString::number(code);
    if (!reason.isEmpty())
        text += QLatin1Char(' ') + reason;
    return text;
}

// ---------------------------------------------------------------- HttpClient

HttpClient::HttpClient(QObject *parent) : QObject(parent), m_nam(new QNetworkAccessManager(this))
{
    // The environment's proxy variables, the application's proxy and the
    // desktop's proxy settings are never consulted: a manager with an explicit
    // proxy (none, or the one set) and no proxy factory asks nobody else.
    m_nam->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    m_nam->setStrictTransportSecurityEnabled(false);
    m_nam->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
}

HttpClient::~HttpClient()
{
    if (!m_busy)
        return;
    // Destroyed while get()/post() waits (e.g. deleteLater() processed by the
    // waiting loop). The reply may be in the middle of emitting a signal, so it
    // and its manager go later, not now; send() notices and throws.
    if (m_reply)
        m_reply->disconnect(this);
    if (m_loop)
        m_loop->quit();
    m_nam->setParent(nullptr);
    if (m_reply)
        QMetaObject::invokeMethod(m_reply, "abort", Qt::QueuedConnection);
    m_nam->deleteLater();
}

void HttpClient::setRequestHeader(const QByteArray &name, const QByteArray &value)
{
    for (int i = 0; i < m_extraHeaders.size(); ++i) {
        if (m_extraHeaders[i].first.compare(name, Qt::CaseInsensitive) == 0) {
            m_extraHeaders.removeAt(i);
            break;
        }
    }
    if (!value.isEmpty())
        m_extraHeaders.append({name, value});
}

void HttpClient::setKeepBody(bool keep)
{
    m_keepBody = keep;
}
bool HttpClient::keepsBody() const
{
    return m_keepBody;
}

void HttpClient::setUserAgent(const QString &agent)
{
    m_agent = agent;
}
QString HttpClient::userAgent() const
{
    return m_agent;
}
void HttpClient::setContentType(const QString &type)
{
    m_contentType = type;
}
QString HttpClient::contentType() const
{
    return m_contentType;
}

void HttpClient::setProxy(const QString &host, quint16 port)
{
    const QString trimmed = host.trimmed();
    if (trimmed == m_proxyHost && port == m_proxyPort)
        return;
    m_proxyHost = trimmed;
    m_proxyPort = port;
    // A running request keeps its route; the next one takes the new setting.
    if (!m_busy)
        applyProxy();
}

QString HttpClient::proxyHost() const
{
    return m_proxyHost;
}
quint16 HttpClient::proxyPort() const
{
    return m_proxyPort;
}
void HttpClient::setTimeout(int ms)
{
    m_timeoutMs = ms > 0 ? ms : 0;
}
int HttpClient::timeout() const
{
    return m_timeoutMs;
}
void HttpClient::setKeepAlive(bool on)
{
    m_keepAlive = on;
}
bool HttpClient::keepAlive() const
{
    return m_keepAlive;
}
bool HttpClient::isBusy() const
{
    return m_busy;
}
int HttpClient::lastStatusCode() const
{
    return m_status;
}
QString HttpClient::lastReasonPhrase() const
{
    return m_reason;
}

QByteArray HttpClient::get(const QString &url)
{
    return send(url, QByteArrayLiteral("GET"), nullptr);
}

QByteArray HttpClient::post(const QString &url, const QByteArray &body)
{
    return send(url, QByteArrayLiteral("POST"), &body);
}

void HttpClient::abort()
{
    stop(Stop::Aborted);
}

void HttpClient::applyProxy()
{
    const QNetworkProxy wanted = m_proxyHost.isEmpty()
        ? QNetworkProxy(QNetworkProxy::NoProxy)
        : QNetworkProxy(QNetworkProxy::HttpProxy, m_proxyHost, m_proxyPort);
    if (m_nam->proxy() == wanted)
        return;
    m_nam->setProxy(wanted);
    // Kept-alive connections were made under the old setting.
    if (!m_busy)
        m_nam->clearConnectionCache();
}

void HttpClient::stop(Stop why)
{
    if (!m_busy || m_finished || m_stop != Stop::None)
        return;
    m_stop = why;
    if (m_loop)
        m_loop->quit();
    // Should the waiting loop be held up by a nested one (a modal dialog
    // opened during the wait), the connection still closes at the next turn
    // of whichever loop runs. Queued, because abort() may be called from a
    // handler of the reply's own signals.
    if (m_reply)
        QMetaObject::invokeMethod(m_reply, "abort", Qt::QueuedConnection);
}

QByteArray HttpClient::send(const QString &urlText, const QByteArray &method, const QByteArray *body)
{
    if (m_busy)
        throw HttpError(HttpError::Kind::NotSent, QStringLiteral("Client busy"));
    const QUrl url = checkedUrl(urlText);

    m_status = 0;
    m_reason.clear();
    m_finished = false;
    m_stop = Stop::None;

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    if (!m_agent.isEmpty())
        request.setRawHeader(QByteArrayLiteral("User-Agent"), headerValue(m_agent));
    if (!m_contentType.isEmpty())
        request.setRawHeader(QByteArrayLiteral("Content-Type"), headerValue(m_contentType));
    if (!m_keepAlive) {
        // The server closes the connection after its reply, and the network
        // layer drops its bookkeeping for that server as soon as the
        // connection is idle (by default it keeps it two minutes, which for a
        // run to thousands of servers means thousands of idle connections).
        request.setRawHeader(QByteArrayLiteral("Connection"), QByteArrayLiteral("close"));
        request.setAttribute(QNetworkRequest::ConnectionCacheExpiryTimeoutSecondsAttribute, 0);
    }
    for (const auto &extra : std::as_const(m_extraHeaders))
        request.setRawHeader(headerValue(QString::fromLatin1(extra.first)),
                             headerValue(QString::fromLatin1(extra.second)));

    applyProxy();
    QNetworkReply *reply = method == "POST" ? m_nam->post(request, body ? *body : QByteArray()) : m_nam->get(request);

    QPointer<HttpClient> self(this);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    m_busy = true;
    m_reply = reply;
    m_loop = &loop;

    QByteArray received;
    qint64 receivedBytes = 0;
    bool headersDone = false;

    // Each emit may run arbitrary handlers, which may abort the request or
    // delete this client; the lambdas only run while send() is on the stack.
    auto readStatus = [this, reply] {
        const QVariant code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (code.isValid()) {
            m_status = code.toInt();
            m_reason = QString::fromLatin1(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray())
                           .trimmed();
        }
    };
    auto emitHeaders = [&, reply] {
        if (headersDone)
            return;
        readStatus();
        if (!m_status)
            return;  // no reply head yet
        headersDone = true;
        const auto pairs = reply->rawHeaderPairs();
        for (const auto &pair : pairs) {
            const QString field = QString::fromLatin1(pair.first);
            // Repeated headers are joined into one value; Set-Cookie lines by
            // line breaks, which we split again (one event per header line).
            const QList<QByteArray> values = pair.second.split('\n');
            for (const QByteArray &value : values) {
                emit header(field, QString::fromLatin1(value));
                if (!self || m_stop != Stop::None)
                    return;
            }
        }
    };
    auto drain = [&, reply] {
        const QByteArray chunk = reply->readAll();
        if (chunk.isEmpty())
            return;
        receivedBytes += chunk.size();
        if (m_keepBody)
            received += chunk;
        emit transfer(chunk.size(), chunk);
    };

    connect(reply, &QNetworkReply::metaDataChanged, this, [&] {
        if (m_stop == Stop::None)
            emitHeaders();
    });
    connect(reply, &QNetworkReply::readyRead, this, [&] {
        if (m_stop != Stop::None)
            return;
        emitHeaders();
        if (self && m_stop == Stop::None)
            drain();
    });
    connect(reply, &QNetworkReply::finished, this, [&] {
        if (m_stop != Stop::None)
            return;
        // From here on the reply counts as finished: a late abort() (from the
        // handlers below) no longer turns it into a failure.
        m_finished = true;
        emitHeaders();
        if (self)
            drain();
        if (self)
            loop.quit();
    });
    if (m_timeoutMs > 0) {
        connect(&timer, &QTimer::timeout, &loop, [this] { stop(Stop::TimedOut); });
        timer.start(m_timeoutMs);
    }

    emit startTransfer();
    if (self && !m_finished && m_stop == Stop::None)
        loop.exec(QEventLoop::AllEvents);

    if (!self)
        throw HttpError(HttpError::Kind::Aborted, QString::fromLatin1(kAbortedMessage));
    timer.stop();
    m_loop = nullptr;
    m_reply = nullptr;
    reply->disconnect(this);

    std::optional<HttpError> failure;
    if (m_finished) {
        readStatus();
        if (m_status != 0 && (m_status < 200 || m_status > 299)) {
            failure = HttpError::fromStatus(m_status, m_reason);
        } else if (reply->error() != QNetworkReply::NoError) {
            const QNetworkReply::NetworkError code = reply->error();
            const bool refused =
                code == QNetworkReply::ConnectionRefusedError || code == QNetworkReply::ProxyConnectionRefusedError;
            failure = HttpError(refused ? HttpError::Kind::Refused : HttpError::Kind::Network, reply->errorString());
        } else if (m_status == 0) {
            failure = HttpError(HttpError::Kind::Network, QStringLiteral("No HTTP reply received"));
        } else if (bodyCutShort(reply, receivedBytes)) {
            // The network layer now and then reports a body that ended early
            // (connection closed) as complete; it must not pass as success.
            failure = HttpError(HttpError::Kind::Network, QStringLiteral("Connection closed"));
        }
    } else {
        // Stopped by abort() or the time-out, or the waiting loop was ended
        // from outside (application quitting): the request is abandoned.
        failure = m_stop == Stop::TimedOut ? HttpError(HttpError::Kind::TimedOut, QString::fromLatin1(kTimedOutMessage))
                                           : HttpError(HttpError::Kind::Aborted, QString::fromLatin1(kAbortedMessage));
        reply->abort();
    }
    // Deleted now, not with deleteLater(): a run makes its requests from one
    // handler, each waiting in a loop of its own, and deferred deletes would
    // only be carried out once that handler returns (thousands of replies and
    // their buffers). The reply is no longer emitting (the waiting loop has
    // returned) and is disconnected from us; an abort() still queued for it
    // by stop() goes with it, after the direct abort() above.
    delete reply;
    m_busy = false;
    m_finished = false;
    m_stop = Stop::None;
    applyProxy();

    emit endTransfer();
    if (failure)
        throw *failure;
    return received;
}
