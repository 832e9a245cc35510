/*
 * Runs tinyproxy as a child process for tests. start() checks for the binary and the temporary
 * folder, then retries startOnce() up to three times, calling stop() between attempts. startOnce()
 * picks a loopback port and writes a config whose port, log and pid paths all point into m_dir. It
 * then launches the program with -d and -c and polls the port until a TCP connection succeeds.
 * Each failure leaves its reason in m_error. The destructor calls stop(), so the proxy never
 * outlives the fixture, and log() reads the log file tinyproxy writes into the same folder.
 */
#include "proxyfixture.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace {

// Learns an unused port by listening on port 0 and releasing it. It returns 0 when even that
// listen fails, and startOnce() treats 0 as an error. The port is only known to be free at that
// instant.
quint16 freeLoopbackPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

}  // namespace

ProxyFixture::ProxyFixture()
{
    // Merged channels let the failure message in startOnce() collect stdout and stderr with a
    // single readAll().
    m_process.setProcessChannelMode(QProcess::MergedChannels);
}

ProxyFixture::~ProxyFixture()
{
    stop();
}

QString ProxyFixture::program()
{
    // PATH is tried first; the fallback also covers the sbin and local folders that PATH may leave
    // out. An empty result means tinyproxy is not installed.
    QString path = QStandardPaths::findExecutable(QStringLiteral("tinyproxy"));
    if (path.isEmpty()) {
        const QStringList places{QStringLiteral("/usr/bin"), QStringLiteral("/usr/sbin"),
                                 QStringLiteral("/usr/local/bin"), QStringLiteral("/usr/local/sbin")};
        path = QStandardPaths::findExecutable(QStringLiteral("tinyproxy"), places);
    }
    return path;
}

bool ProxyFixture::available()
{
    return !program().isEmpty();
}

bool ProxyFixture::isRunning() const
{
    return m_process.state() == QProcess::Running;
}

QString ProxyFixture::log() const
{
    // Returns an empty string while no log file exists yet, for example before the first start.
    QFile file(m_dir.filePath(QStringLiteral("tinyproxy.log")));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

bool ProxyFixture::start()
{
    // A second start() on a running proxy does nothing, returns true and keeps the current port.
    if (isRunning())
        return true;
    if (!available()) {
        m_error = QStringLiteral("tinyproxy is not installed");
        return false;
    }
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    // The free port is found by binding and releasing it; another process may
    // take it in between, so try a few times.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (startOnce())
            return true;
        // Ends any process left from the failed attempt before the next attempt rewrites the
        // config in the same folder.
        stop();
    }
    return false;
}

bool ProxyFixture::startOnce()
{
    // A new port is chosen on every attempt, so port() can change after a retry.
    m_port = freeLoopbackPort();
    if (!m_port) {
        m_error = QStringLiteral("no free loopback port");
        return false;
    }
    const QString configPath = m_dir.filePath(QStringLiteral("tinyproxy.conf"));
    QFile config(configPath);
    if (!config.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_error = QStringLiteral("cannot write ") + configPath;
        return false;
    }
    // Plain HTTP forwarding to any port is allowed without ConnectPort lines
    // (those only restrict CONNECT). No upstream proxy, no filter.
    const QByteArray text = "Port " + QByteArray::number(m_port)
        + "\n"
          "Listen 127.0.0.1\n"
          "Allow 127.0.0.1\n"
          "Timeout 30\n"
          "MaxClients 8\n"
          "LogLevel Info\n"
          "LogFile \""
        + m_dir.filePath(QStringLiteral("tinyproxy.log")).toUtf8()
        + "\"\n"
          "PidFile \""
        + m_dir.filePath(QStringLiteral("tinyproxy.pid")).toUtf8()
        + "\"\n"
          "ViaProxyName \"tinyproxy\"\n";
    config.write(text);
    config.close();

    // -d keeps tinyproxy in the foreground, so QProcess tracks it and terminate() reaches it.
    m_process.start(program(), {QStringLiteral("-d"), QStringLiteral("-c"), configPath});
    if (!m_process.waitForStarted(5000)) {
        m_error = QStringLiteral("tinyproxy did not start: ") + m_process.errorString();
        return false;
    }

    // Polls for up to 10 s. Each round tries a 250 ms connect and then sleeps 50 ms. If the
    // process exits meanwhile, this reports it at once with its output and log.
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        if (m_process.state() != QProcess::Running) {
            m_error = QStringLiteral("tinyproxy ended: ") + QString::fromLocal8Bit(m_process.readAll()) + log();
            return false;
        }
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, m_port);
        if (probe.waitForConnected(250)) {
            probe.disconnectFromHost();
            return true;
        }
        QThread::msleep(50);
    }
    m_error = QStringLiteral("tinyproxy does not accept connections on port %1").arg(m_port);
    return false;
}

void ProxyFixture::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Asks the process to end first; kill is used only after 5 s, and the 2 s wait afterwards
    // limits how long a stuck process can block.
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}
