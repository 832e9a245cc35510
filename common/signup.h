#pragma once
// The first-use sign-up: the user's name and e-mail address and two opt-in
// choices, posted as a form to the maker's mailing-list form handler
// (data/endpoints.lmx, "SignUpForm"), optionally through a proxy the user
// enters with the form.
#include "endpoints.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

class HttpClient;

namespace SignUp {

struct Form
{
    QString first;
    QString last;
    QString email;
    bool lumaroAnnouncements = true;  // "&Lumaro=Lumaro Announcements"
    bool otherAnnouncements = true;   // "&QmHQ=Other Quillmark HQ Announcements"
};

// "First=...&Last=...&E-Mail=..." and the opt-in fields, in that order; the
// values form-encoded (blank as "+", "&" and "+" as %26 and %2B).
QByteArray body(const Form &form);
QString contentType();            // "application/x-www-form-urlencoded"
constexpr int TimeoutMs = 60000;  // a sign-up never waits longer
QString formUrl(const Endpoints &endpoints);

// The proxy port as typed: empty is 80, otherwise a whole number from 1 to
// 65535; anything else is refused with the conversion message.
struct Port
{
    quint16 value = 80;
    QString error;  // "'<text>' is not a valid integer value" when refused
    bool ok() const { return error.isEmpty(); }
};
Port proxyPort(const QString &text);

// What one sending came to.
struct Result
{
    enum class Kind {
        Sent,         // a 2xx reply
        HttpFailure,  // a failure of the HTTP client: a status outside 2xx, no connection, ...
        Interrupted,  // aborted, or over the time bound
        OtherFailure  // any other error
    };
    Kind kind = Kind::Sent;
    int status = 0;   // the reply's status code, 0 when none arrived
    QString reason;   // its reason phrase
    QString message;  // the failure's message
};

// Sends the form through a client and waits for the answer in a local event
// loop (windows keep working). abort(), from any handler that runs during the
// wait (the window being closed), ends the request at once.
class Sender : public QObject
{
    Q_OBJECT
public:
    explicit Sender(HttpClient *client, QObject *parent = nullptr);
    HttpClient *client() const { return m_client; }
    // TimeoutMs unless set otherwise.
    void setTimeout(int ms) { m_timeoutMs = ms; }
    int timeout() const { return m_timeoutMs; }
    bool isBusy() const;

    // An empty proxy server: a direct connection.
    Result send(const QString &url, const Form &form, const QString &proxyServer, quint16 proxyPort);

public slots:
    void abort();

private:
    QPointer<HttpClient> m_client;
    int m_timeoutMs = TimeoutMs;
    bool m_interrupted = false;
};

// How the window answers a result.
struct Verdict
{
    enum class Kind {
        ThankYou,  // show `message` and close
        Silent,    // nothing shown, the window stays
        Error      // show `message` in the error box, the window stays
    };
    Kind kind = Kind::Silent;
    QString message;
};
// Success is a 2xx reply, or a redirect "302 Found", "302 Moved Temporarily"
// or "302 Document Found" (the handler sending the user to its answer page);
// other HTTP failures are silent.
Verdict judge(const Result &result);

}  // namespace SignUp
