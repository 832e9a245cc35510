#pragma once
// The engine-data update: downloads the archive lmeng.zip into the base folder,
// unpacks it into data/ (ArchiveExtractor: all or nothing), deletes it and
// saves the log of the whole operation as update.log.
//
// download(): GET of the archive URL with the user agent "Lumaro", the given
//   proxy, no redirects and "Accept-Encoding: identity"; the body goes to
//   lmeng.zip piece by piece as it arrives (nothing of it is kept in memory).
//   More than 32 MiB, announced or received, ends the download. On any
//   failure the partial archive is deleted.
// install(): unpacks, deletes the archive, and writes update.log only when
//   every entry was unpacked.
//
// The log, one entry per line: "Starting Update", "About to Get file",
// "Connected: OK", "Header: <name>:<value>" per reply header, "<n> bytes
// written" (which replaces the line that was last when the body began, and
// then itself as more arrives), "Disconnected: OK", "Got File", "About to
// Unzip", "Dir Update", "Unzipped: <name>" per file put into data/.
#include "archiveextractor.h"

#include <QFile>
#include <QObject>
#include <QString>
#include <QStringList>

class HttpClient;

struct UpdateError
{
    enum class Kind {
        None,
        Busy,         // a download or unzip is already running
        NoArchive,    // install(): no lmeng.zip (nothing happens)
        Download,     // the request failed ("151: 404 Not Found", "Connection refused", ...)
        Aborted,      // abort() during the download
        TooLarge,     // the archive is larger than the download limit
        ArchiveFile,  // lmeng.zip could not be written
        Unzip,        // the archive could not be unpacked (see `extract`)
        LogFile,      // update.log could not be written
    };
    Kind kind = Kind::None;
    int code = 0;
    QString text;
    ExtractError extract;

    bool isError() const { return kind != Kind::None; }
};

// What the window shows of a download's progress.
struct TransferView
{
    int barMaximum = 0;
    int barValue = 0;
    int percent = 0;  // 0..100
    QString status;   // "Received <k>K of <t>K"
};

class DataUpdate : public QObject
{
    Q_OBJECT
public:
    // The expected size while no usable Content-Length has arrived.
    static constexpr qint64 UnknownLength = 2147483647;
    static constexpr qint64 MaxDownloadBytes = 32LL * 1024 * 1024;

    explicit DataUpdate(const QString &baseDir, QObject *parent = nullptr);
    ~DataUpdate() override;

    QString archivePath() const;  // <base>/lmeng.zip
    QString dataDir() const;      // <base>/data
    QString logPath() const;      // <base>/update.log

    void setUrl(const QString &url);
    QString url() const;
    void setProxy(const QString &host, quint16 port);
    HttpClient *client() const { return m_client; }
    void setExtractLimits(const ExtractLimits &limits) { m_limits = limits; }

    QStringList log() const { return m_log; }
    qint64 totalBytes() const { return m_total; }
    qint64 receivedBytes() const { return m_received; }
    bool isBusy() const { return m_busy; }

    UpdateError download();
    UpdateError install();
    // Ends a running download (which then fails with Kind::Aborted); nothing otherwise.
    void abort();

    // Progress of a download: 64-bit arithmetic; a total of 0 or below counts
    // as unknown (UnknownLength), so nothing divides by zero.
    static TransferView transferView(qint64 received, qint64 total);
    // A Content-Length value: its decimal number when it is one above 0
    // (blanks around it allowed), else -1.
    static qint64 parseContentLength(const QString &value);

signals:
    void statusChanged(const QString &text);
    void logChanged();
    void downloadRange(int maximum);  // the bar's maximum, at every header
    void downloadProgress(const TransferView &view);
    void barReset();  // download over: the bar back to 0
    void unzipProgress(qint64 done, qint64 count);

private:
    void addLog(const QString &line);
    void setStatus(const QString &text);
    void onHeader(const QString &field, const QString &value);
    void onTransfer(qint64 bytes, const QByteArray &text);
    void onEndTransfer();
    void noteConnected();
    void stopDownload();

    QString m_baseDir;
    QString m_url;
    HttpClient *m_client = nullptr;
    ExtractLimits m_limits;
    QStringList m_log;
    QFile m_file;
    qint64 m_total = UnknownLength;
    qint64 m_received = 0;
    bool m_busy = false;
    bool m_downloading = false;
    bool m_connected = false;
    bool m_tooLarge = false;
    bool m_writeFailed = false;
    bool m_aborted = false;
};
