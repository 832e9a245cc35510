#pragma once
// A real HTTP proxy for tests: tinyproxy in the foreground on 127.0.0.1 and a
// free port, with a generated configuration and log in a temporary folder.
//
//   ProxyFixture proxy;
//   if (!ProxyFixture::available()) QSKIP("tinyproxy is not installed");
//   QVERIFY2(proxy.start(), qPrintable(proxy.errorString()));
//   client.setProxy(proxy.host(), proxy.port());
//
// tinyproxy adds "Via: 1.1 tinyproxy (...)" to every request it forwards.
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class ProxyFixture
{
public:
    ProxyFixture();
    ~ProxyFixture();
    ProxyFixture(const ProxyFixture &) = delete;
    ProxyFixture &operator=(const ProxyFixture &) = delete;

    static QString program();  // path of tinyproxy, empty when not installed
    static bool available();

    // Starts tinyproxy and waits until its port accepts connections.
    bool start();
    void stop();
    bool isRunning() const;

    QString host() const { return QStringLiteral("127.0.0.1"); }
    quint16 port() const { return m_port; }
    QString errorString() const { return m_error; }
    QString log() const;  // tinyproxy's log file so far

private:
    bool startOnce();

    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
    QString m_error;
};
