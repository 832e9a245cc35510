#pragma once
// Synchronous HTTP for its caller: get() and post() wait in a local event loop,
// so windows keep repainting and other handlers (Skip, Cancel, Pause, timers)
// run meanwhile. One request at a time per client.
//
// - Redirects are not followed; HTTP/2 is off.
// - A reply outside 2xx fails with "151: " + code + " " + reason ("151: 302 Found").
// - A network failure fails with its own message; abort() ends a running request,
//   which then fails with "Request aborted" (unless it had already finished).
// - Proxy: the one set with setProxy(), otherwise none; the environment's proxy
//   variables are never used.
// - Only http and https URLs are sent; TLS certificates are checked.
// - Every request carries the user agent and the content type (default
//   "application/x-www-form-urlencoded"); a GET sends no body.
#include "apperror.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

class HttpError : public AppError
{
public:
    explicit HttpError(const QString &message) : AppError(message) {}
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
    // Milliseconds after which a request fails with "Request timed out"; 0 = never.
    void setTimeout(int ms);

    // Both throw HttpError on failure and return the reply body on success.
    QByteArray get(const QString &url);
    QByteArray post(const QString &url, const QByteArray &body);

    bool isBusy() const;
    int lastStatusCode() const;        // 0 when no status line arrived
    QString lastReasonPhrase() const;

public slots:
    void abort();

signals:
    void startTransfer();
    void header(const QString &field, const QString &value);
    void transfer(qint64 bytes, const QByteArray &text);
    void endTransfer();

private:
    QByteArray send(const QString &url, const QByteArray &method, const QByteArray *body);

    QNetworkAccessManager *m_nam = nullptr;
    QNetworkReply *m_reply = nullptr;
    QString m_agent;
    QString m_contentType = QStringLiteral("application/x-www-form-urlencoded");
    QString m_proxyHost;
    quint16 m_proxyPort = 0;
    int m_timeoutMs = 0;
    bool m_aborted = false;
    int m_status = 0;
    QString m_reason;
};
