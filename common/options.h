#pragma once
// The main program's settings as one value: every setting's key, its spelling
// in the settings store and its default stand once, in the table of
// options.cpp. Loading and saving go over a SettingsStore; the proxy port is
// checked by one parser; the proxy in force follows from the values.
#include <QString>

#include <optional>

class SettingsStore;

struct Options
{
    QString emberName;   // brand name of the reports
    QString emberUrl;    // brand URL of the reports
    bool proxy = false;  // "Proxy Server" ticked
    QString proxyServer;
    QString proxyPort = QStringLiteral("80");    // always a valid port (see parsePort)
    QString httpTimeout = QStringLiteral("60");  // seconds, as typed
    bool autoMail = false;
    bool autoHtml = false;
    bool autoText = false;
    bool pbForward = false;
    bool firstTime = true;
    QString smtpServer;
    QString emailAddr;
    QString emailFrom;
    QString emailSubject;
    bool wavSubmission = false;
    bool wavSiteRun = false;
    bool wavComplete = false;
    bool wavFailure = false;
    QString submissionWav;
    QString siteRunWav;
    QString completeWav;
    QString failureWav;

    // The values of a first start; the brand URL defaults to the maker's home page.
    static Options defaults(const QString &makerHomePage);

    // What load() found.
    struct Loaded;
    // Reads every setting, each missing one taking its default. A stored port
    // that is no valid port leaves the default port in force and is handed
    // back in `refusedPort` (the caller reports it); nothing else stops.
    static Loaded load(const SettingsStore &store, const QString &makerHomePage);
    // Writes every setting under its key (flags as "1" or "0") and syncs the
    // store; throws AppError::cannotCreate when the store cannot be written.
    void save(SettingsStore &store) const;

    // A proxy port: a whole number from 1 to 65535; anything else is none.
    static std::optional<quint16> parsePort(const QString &text);
    quint16 port() const;

    // The limit of each submission request in milliseconds, from the time-out
    // as typed: a whole number of seconds from 1 up. Throws AppError for a
    // text that is no whole number (or too large for a timer) and for a
    // number below 1, which would end every request at once.
    int requestTimeoutMs() const;

    // The proxy the HTTP clients use: the server while "Proxy Server" is
    // ticked and a server is set (trimmed), otherwise none (empty host).
    struct Proxy
    {
        QString host;
        quint16 port = 80;
        bool operator==(const Proxy &o) const { return host == o.host && port == o.port; }
    };
    Proxy effectiveProxy() const;

    bool operator==(const Options &o) const;
    bool operator!=(const Options &o) const { return !(*this == o); }
};

struct Options::Loaded
{
    Options options;
    std::optional<QString> refusedPort;  // the stored port text that was refused
};
