/*
 * Runs the aiosmtpd test script under a python3 that can import aiosmtpd, and reads back the
 * script's JSON-lines event log. start() checks the interpreter and the temporary folder, then
 * retries startOnce() up to three times. startOnce() picks a port, deletes the old log, starts the
 * script with port, log path, mode and rejected addresses, and waits for READY on stdout. route()
 * aims the mailer's connect-to seam at m_port, so it belongs after a successful start(), and
 * unroute() clears it. events() and eventsOf() reread the log on each call, so they see whatever
 * the server has appended so far.
 */
#include "smtpfixture.h"

#include "mailer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTcpServer>

namespace {

// Binds port 0 to learn a free port and then releases it; 0 means no port could be had.
quint16 freeLoopbackPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

QString script()
{
    // LUMARO_SOURCE_DIR is joined to the literal by adjacent string concatenation, so the script
    // is always run from the source tree.
    return QStringLiteral(LUMARO_SOURCE_DIR "/tests/support/smtpserver.py");
}

bool hasAiosmtpd(const QString &python)
{
    QProcess probe;
    probe.start(python, {QStringLiteral("-c"), QStringLiteral("import aiosmtpd")});
    // An interpreter counts only when the import finishes within 20 s with a normal exit and code
    // 0; a crash, a timeout or a missing module all reject it.
    return probe.waitForFinished(20000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

}  // namespace

SmtpFixture::SmtpFixture()
{
    // Separate channels keep stdout for the READY line and stderr for the error text put into
    // m_error.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
}

SmtpFixture::~SmtpFixture()
{
    stop();
}

QString SmtpFixture::python()
{
    // Debian's interpreter first: python3-aiosmtpd installs for it, while a
    // python3 earlier on the PATH may be another installation.
    static const QString found = [] {
        QStringList candidates;
        if (QFileInfo(QStringLiteral("/usr/bin/python3")).isExecutable())
            candidates << QStringLiteral("/usr/bin/python3");
        const QString onPath = QStandardPaths::findExecutable(QStringLiteral("python3"));
        // Skips the PATH hit when it is /usr/bin/python3 itself, so no interpreter is probed
        // twice.
        if (!onPath.isEmpty() && !candidates.contains(onPath))
            candidates << onPath;
        for (const QString &candidate : candidates) {
            if (hasAiosmtpd(candidate))
                return candidate;
        }
        return QString();
    }();
    return found;
}

bool SmtpFixture::available()
{
    return !python().isEmpty();
}

bool SmtpFixture::isRunning() const
{
    return m_process.state() == QProcess::Running;
}

bool SmtpFixture::start(Mode mode, const QStringList &rejected)
{
    // A second start() on a running server does nothing and returns true, even if a different mode
    // or rejected list is passed.
    if (isRunning())
        return true;
    if (!available()) {
        m_error = QStringLiteral("python3 with aiosmtpd is not installed");
        return false;
    }
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    // The free port is found by binding and releasing it; another process may
    // take it in between, so try a few times.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (startOnce(mode, rejected))
            return true;
        stop();
    }
    return false;
}

bool SmtpFixture::startOnce(Mode mode, const QStringList &rejected)
{
    m_port = freeLoopbackPort();
    if (!m_port) {
        m_error = QStringLiteral("no free loopback port");
        return false;
    }
    // Deleted before every attempt, so events() never shows lines from an earlier run or a failed
    // attempt.
    QFile::remove(m_dir.filePath(QStringLiteral("events.jsonl")));
    QStringList args{script(),
                     QStringLiteral("--port"),
                     QString::number(m_port),
                     QStringLiteral("--log"),
                     m_dir.filePath(QStringLiteral("events.jsonl")),
                     QStringLiteral("--mode"),
                     mode == Accept       ? QStringLiteral("accept")
                         : mode == Reject ? QStringLiteral("reject")
                                          : QStringLiteral("hang")};
    // Each address becomes its own pair, e.g. {"a@x", "b@x"} gives --reject a@x --reject b@x.
    for (const QString &address : rejected)
        args << QStringLiteral("--reject") << address;
    m_process.start(python(), args);
    if (!m_process.waitForStarted(5000)) {
        m_error = QStringLiteral("the SMTP server did not start: ") + m_process.errorString();
        return false;
    }
    // The server says READY once it listens; no probe connection is made, so
    // the log counts only the program's own connections.
    QByteArray out;
    // Waits up to 20 s, reading stdout in 100 ms steps. Output accumulates in out, so a READY
    // split across two reads is still found.
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        if (m_process.state() != QProcess::Running) {
            m_error =
                QStringLiteral("the SMTP server ended: ") + QString::fromLocal8Bit(m_process.readAllStandardError());
            return false;
        }
        m_process.waitForReadyRead(100);
        out += m_process.readAllStandardOutput();
        if (out.contains("READY"))
            return true;
    }
    m_error = QStringLiteral("the SMTP server did not get ready on port %1: ").arg(m_port)
        + QString::fromLocal8Bit(m_process.readAllStandardError());
    return false;
}

void SmtpFixture::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

void SmtpFixture::route() const
{
    Mailer::setConnectTo(QStringLiteral("%1:25:127.0.0.1:%2").arg(QLatin1String(kServerName)).arg(m_port));
}

void SmtpFixture::unroute()
{
    // An empty string clears the seam. The method is static because it only touches the mailer's
    // global setting.
    Mailer::setConnectTo(QString());
}

QList<QJsonObject> SmtpFixture::events() const
{
    QList<QJsonObject> list;
    QFile file(m_dir.filePath(QStringLiteral("events.jsonl")));
    if (!file.open(QIODevice::ReadOnly))
        return list;
    // The split leaves an empty piece after the final newline; blank pieces are skipped. A line
    // that is not a JSON object yields an empty QJsonObject rather than an error.
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (!line.trimmed().isEmpty())
            list << QJsonDocument::fromJson(line).object();
    }
    return list;
}

QList<QJsonObject> SmtpFixture::eventsOf(const QString &kind) const
{
    QList<QJsonObject> list;
    for (const QJsonObject &e : events()) {
        // Compares the "event" field exactly. An event without that field reads as an empty
        // string.
        if (e.value(QStringLiteral("event")).toString() == kind)
            list << e;
    }
    return list;
}
