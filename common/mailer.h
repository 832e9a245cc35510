#pragma once
// Sends one report e-mail by SMTP (libcurl, smtp://server:25): one MAIL FROM,
// one RCPT TO, the message uploaded from memory. The transfer runs on a worker
// thread; its stages arrive as signals on the thread that owns the Mailer.
//
// Connections are direct: the environment's proxy variables are not used.
// Time-outs: 30 s to connect, 60 s for each reply of the server (and for a
// stalled upload). Nothing is retried.
//
// Test seam: setConnectTo("server:25:127.0.0.1:PORT") makes every later send
// connect to the loopback port in place of the named server's port 25
// (libcurl's CURLOPT_CONNECT_TO); setDefaultTimeouts() shortens the time-outs
// of Mailers created afterwards. See tests/support/smtpfixture.h.
#include "mailmessage.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class QThread;

class Mailer : public QObject
{
    Q_OBJECT
public:
    // The stages of a send, in the order of a successful one; the last two
    // only on failure.
    enum Stage {
        Opening,          // the connection is being opened
        Preparing,        // the envelope is being given
        Sending,          // the server takes the message
        Progress,         // percentage of the message sent (value)
        MailSent,         // the server accepted the message
        Closing,          // the connection is being closed
        Closed,           // the send is over
        Error,            // the send failed (no connection, no reply, an error reply)
        AddressRejected,  // the server refused the recipient
    };
    Q_ENUM(Stage)

    explicit Mailer(QObject *parent = nullptr);
    // A send under way is aborted and waited for.
    ~Mailer() override;

    void setTimeouts(int connectSeconds, int replySeconds);
    int connectTimeout() const { return m_connectSeconds; }
    int replyTimeout() const { return m_replySeconds; }

    bool isBusy() const { return m_thread != nullptr; }

    // Cuts the subject, sender name and address to 255 characters, checks the
    // values (MailText::check) and starts the send. A refused value or a send
    // already under way is returned at once and nothing is sent; otherwise the
    // result arrives with finished().
    MailError start(const QString &server, const MailMessage &message);
    // start(), then waits in a local event loop (the window keeps repainting)
    // until the send is over; returns its result.
    MailError send(const QString &server, const MailMessage &message);
    // Ends a send under way; it finishes with an Aborted error.
    void abort();

    // Test seam (see above). An empty rule switches it off.
    static void setConnectTo(const QString &rule);
    static QString connectTo();
    static void setDefaultTimeouts(int connectSeconds, int replySeconds);
    static constexpr int DefaultConnectSeconds = 30;
    static constexpr int DefaultReplySeconds = 60;

signals:
    // `value` is the percentage for Progress, 0 otherwise.
    void stage(Mailer::Stage stage, int value);
    void finished(const MailError &result);

private:
    struct Transfer;
    void transferEnded(const MailError &result);

    int m_connectSeconds;
    int m_replySeconds;
    QThread *m_thread = nullptr;
    std::shared_ptr<std::atomic_bool> m_abort;
};
