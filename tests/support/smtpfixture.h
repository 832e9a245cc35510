#pragma once
// A real SMTP server for tests: aiosmtpd (tests/support/smtpserver.py, run by
// Debian's python3 with python3-aiosmtpd) on 127.0.0.1 and a free port, with
// its log of events in a temporary folder. Started and stopped by the test.
//
// Reaching it from the mailer. The program sends to "smtp://<server>:25"; a
// test cannot listen on port 25 without privileges, so the mailer has a test
// seam: Mailer::setConnectTo("<server>:25:127.0.0.1:<port>") makes libcurl
// connect to the fixture's port whenever the server name is <server>
// (CURLOPT_CONNECT_TO); the name is never resolved. Use a name under the
// reserved ".invalid" domain, so that a send without the seam goes nowhere.
// fixture.route() sets the seam for kServerName; unroute() clears it.
// Mailer::setDefaultTimeouts() shortens the time-outs (seconds) for the
// "hang" server.
//
//   SmtpFixture smtp;
//   if (!SmtpFixture::available()) QSKIP("python3-aiosmtpd is not installed");
//   QVERIFY2(smtp.start(), qPrintable(smtp.errorString()));
//   smtp.route();
//   mailer.send(SmtpFixture::kServerName, message);
//   QCOMPARE(smtp.messages().size(), 1);
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class SmtpFixture
{
public:
    enum Mode { Accept, Reject, Hang };
    static constexpr const char *kServerName = "mail.test.invalid";

    SmtpFixture();
    ~SmtpFixture();
    SmtpFixture(const SmtpFixture &) = delete;
    SmtpFixture &operator=(const SmtpFixture &) = delete;

    static QString python();  // an interpreter that has aiosmtpd, empty when none
    static bool available();

    // Starts the server; in Reject mode the addresses in `rejected` get 550.
    bool start(Mode mode = Accept, const QStringList &rejected = {});
    void stop();
    bool isRunning() const;

    quint16 port() const { return m_port; }
    QString errorString() const { return m_error; }
    // Sets (clears) the mailer's seam so that kServerName reaches this server.
    void route() const;
    static void unroute();

    // The events logged so far (see smtpserver.py), in order.
    QList<QJsonObject> events() const;
    QList<QJsonObject> eventsOf(const QString &kind) const;
    int connections() const { return int(eventsOf(QStringLiteral("connect")).size()); }
    QList<QJsonObject> messages() const { return eventsOf(QStringLiteral("message")); }

private:
    bool startOnce(Mode mode, const QStringList &rejected);

    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
    QString m_error;
};
