/*
 * Runs the engine-data update in two calls: download streams the archive over HttpClient into a
 * file, and install unpacks it with ArchiveExtractor and deletes it. During get(), the client's
 * header, transfer and endTransfer signals reach onHeader, onTransfer and onEndTransfer. These
 * write the log and the body and enforce the size limit, while abort and the limit checks stop the
 * client. download then turns the recorded flags into one UpdateError. m_busy is set for the
 * length of either call, so a second call made while one runs returns Busy.
 */
#include "dataupdate.h"

#include "apperror.h"
#include "httpclient.h"
#include "textcodec.h"

#include <QFileInfo>

#include <climits>
#include <unistd.h>

namespace {

// Clears a flag when the scope ends, however it ends.
class BusyScope
{
public:
    // Setting the flag here and clearing it in the destructor keeps m_busy right on every early
    // return of download and install.
    explicit BusyScope(bool &flag) : m_flag(flag) { m_flag = true; }
    ~BusyScope() { m_flag = false; }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    bool &m_flag;
};

UpdateError makeError(UpdateError::Kind kind, const QString &text, int code = 0)
{
    UpdateError e;
    e.kind = kind;
    e.code = code;
    e.text = text;
    return e;
}

// Removes a file or a symbolic link itself (never what a link points to).
void removeEntry(const QString &path)
{
    ::unlink(QFile::encodeName(path).constData());
}

}  // namespace

DataUpdate::DataUpdate(const QString &baseDir, QObject *parent)
    : QObject(parent), m_baseDir(baseDir), m_client(new HttpClient(this))
{
    // Body chunks go to onTransfer rather than being collected, and identity encoding keeps the
    // received bytes those of the archive itself.
    m_client->setUserAgent(QStringLiteral("Lumaro"));
    m_client->setKeepBody(false);
    m_client->setRequestHeader(QByteArrayLiteral("Accept-Encoding"), QByteArrayLiteral("identity"));
    connect(m_client, &HttpClient::header, this, &DataUpdate::onHeader);
    connect(m_client, &HttpClient::transfer, this, &DataUpdate::onTransfer);
    connect(m_client, &HttpClient::endTransfer, this, &DataUpdate::onEndTransfer);
}

DataUpdate::~DataUpdate()
{
    // An open file here means destruction mid-download; the partial archive is deleted rather than
    // left for install.
    if (m_file.isOpen()) {
        m_file.close();
        removeEntry(archivePath());
    }
}

QString DataUpdate::archivePath() const
{
    return m_baseDir + QStringLiteral("/lmeng.zip");
}
QString DataUpdate::dataDir() const
{
    return m_baseDir + QStringLiteral("/data");
}
QString DataUpdate::logPath() const
{
    return m_baseDir + QStringLiteral("/update.log");
}
void DataUpdate::setUrl(const QString &url)
{
    m_url = url;
}
QString DataUpdate::url() const
{
    return m_url;
}
void DataUpdate::setProxy(const QString &host, quint16 port)
{
    m_client->setProxy(host, port);
}

void DataUpdate::addLog(const QString &line)
{
    m_log.append(line);
    emit logChanged();
}

void DataUpdate::setStatus(const QString &text)
{
    emit statusChanged(text);
}

TransferView DataUpdate::transferView(qint64 received, qint64 total)
{
    // E.g. total 0 becomes 2147483647, so 1 MiB received shows 0%.
    if (total <= 0)
        total = UnknownLength;
    if (received < 0)
        received = 0;
    TransferView v;
    // Clamping the maximum to INT_MAX and then the value to that maximum keeps both within a
    // progress bar's int range.
    v.barMaximum = int(qMin<qint64>(total, INT_MAX));
    v.barValue = int(qMin<qint64>(received, v.barMaximum));
    // received is at most a few times 2^25 here, total at least 1: no overflow.
    v.percent = int(qBound<qint64>(qint64(0), received * 100 / total, qint64(100)));
    // Whole kibibytes, truncated: 1536 of 3072 bytes reads "Received 1K of 3K".
    v.status = QStringLiteral("Received %1K of %2K").arg(received / 1024).arg(total / 1024);
    return v;
}

qint64 DataUpdate::parseContentLength(const QString &value)
{
    const QString text = value.trimmed();
    // At most 18 digits, so toLongLong cannot overflow; signs, inner blanks and "0" all give -1.
    if (text.isEmpty() || text.size() > 18)
        return -1;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    }
    const qint64 n = text.toLongLong();
    return n > 0 ? n : -1;
}

void DataUpdate::noteConnected()
{
    // Logged once per download, by whichever of the header, body or end handlers runs first.
    if (m_connected)
        return;
    m_connected = true;
    addLog(QStringLiteral("Connected: OK"));
}

void DataUpdate::stopDownload()
{
    m_client->abort();
}

void DataUpdate::onHeader(const QString &field, const QString &value)
{
    if (!m_downloading || m_tooLarge)
        return;
    noteConnected();
    addLog(QStringLiteral("Header: ") + field + QLatin1Char(':') + value);
    if (field.toUpper() == QLatin1String("CONTENT-LENGTH")) {
        const qint64 length = parseContentLength(value);
        // The -1 of an unusable value is never above the limit and leaves m_total as it was.
        if (length > MaxDownloadBytes) {
            m_tooLarge = true;
            stopDownload();
            return;
        }
        if (length > 0)
            m_total = length;
    }
    // Emitted for every header, not only Content-Length.
    emit downloadRange(transferView(m_received, m_total).barMaximum);
}

void DataUpdate::onTransfer(qint64 bytes, const QByteArray &text)
{
    // After any stop reason, late chunks are dropped instead of written.
    if (!m_downloading || m_tooLarge || m_writeFailed || m_aborted)
        return;
    noteConnected();
    m_received += bytes;
    // The limit counts bytes actually received, so a reply without Content-Length is still capped.
    if (m_received > MaxDownloadBytes) {
        m_tooLarge = true;
        stopDownload();
        return;
    }
    // A short write stops the download; download then reports it as ArchiveFile.
    if (m_file.write(text) != text.size()) {
        m_writeFailed = true;
        stopDownload();
        return;
    }
    const QString line = QString::number(m_received) + QStringLiteral(" bytes written");
    // The running count overwrites the last line: the first chunk replaces whichever header line
    // was last, and later chunks replace the count itself.
    if (m_log.isEmpty())
        m_log.append(line);
    else
        m_log.last() = line;
    emit logChanged();
    const TransferView view = transferView(m_received, m_total);
    setStatus(view.status);
    emit downloadProgress(view);
}

void DataUpdate::onEndTransfer()
{
    if (!m_downloading)
        return;
    // A nonzero status code means a reply arrived, which counts as connected even without headers
    // or body.
    if (m_client->lastStatusCode() != 0)
        noteConnected();
    addLog(QStringLiteral("Disconnected: OK"));
}

void DataUpdate::abort()
{
    if (!m_downloading)
        return;
    m_aborted = true;
    stopDownload();
}

UpdateError DataUpdate::download()
{
    // Checked before BusyScope, so a rejected call does not clear the running call's flag when it
    // returns.
    if (m_busy)
        return makeError(UpdateError::Kind::Busy, QString());
    BusyScope busy(m_busy);

    // Every per-download flag is reset, since a previous run's m_tooLarge or m_aborted would
    // otherwise fail this one.
    m_log.clear();
    addLog(QStringLiteral("Starting Update"));
    m_total = UnknownLength;
    m_received = 0;
    m_connected = false;
    m_tooLarge = false;
    m_writeFailed = false;
    m_aborted = false;
    setStatus(QStringLiteral("Logging in to Quillmark HQ Server"));
    addLog(QStringLiteral("About to Get file"));

    // A new file in place of any earlier one (a symbolic link there is
    // removed, not written through).
    const QString path = archivePath();
    removeEntry(path);
    m_file.setFileName(path);
    // NewOnly fails if anything exists at the path again after the removal, so an existing file is
    // never reused.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return makeError(UpdateError::Kind::ArchiveFile, QStringLiteral("Cannot create file ") + path);

    QString failure;
    // The handlers act only while this is true, i.e. during get().
    m_downloading = true;
    try {
        m_client->get(m_url);
    } catch (const HttpError &e) {
        failure = e.message();
    }
    m_downloading = false;
    // A failed flush or a file error counts as a write failure even when every write() reported
    // its full size.
    const bool flushed = m_file.flush();
    m_file.close();
    if (!flushed || m_file.error() != QFileDevice::NoError)
        m_writeFailed = true;

    UpdateError error;
    // The order picks the reported cause: the size limit over a write failure, that over abort,
    // then a plain request failure with the last status code.
    if (m_tooLarge)
        error = makeError(UpdateError::Kind::TooLarge,
                          QStringLiteral("The update archive is larger than %1 bytes.").arg(MaxDownloadBytes));
    else if (m_writeFailed)
        error = makeError(UpdateError::Kind::ArchiveFile, QStringLiteral("Cannot create file ") + path);
    else if (m_aborted)
        error = makeError(UpdateError::Kind::Aborted, failure);
    else if (!failure.isEmpty())
        error = makeError(UpdateError::Kind::Download, failure, m_client->lastStatusCode());
    // Every failure removes the partial archive, so install never unpacks it.
    if (error.isError()) {
        removeEntry(path);
        return error;
    }

    addLog(QStringLiteral("Got File"));
    emit barReset();
    addLog(QStringLiteral("About to Unzip"));
    setStatus(QStringLiteral("Unzipping Data Files..."));
    return UpdateError();
}

UpdateError DataUpdate::install()
{
    if (m_busy)
        return makeError(UpdateError::Kind::Busy, QString());
    const QString path = archivePath();
    // A missing archive returns before BusyScope and changes nothing.
    if (!QFileInfo(path).isFile())
        return makeError(UpdateError::Kind::NoArchive, QString());
    BusyScope busy(m_busy);

    ArchiveExtractor extractor(m_limits);
    extractor.setProgress([this](const ExtractProgress &p) {
        switch (p.step) {
        case ExtractProgress::Step::DirectoryRead:
            addLog(QStringLiteral("Dir Update"));
            // Counts are entries: done is index+1 once an entry finishes, index while it is under
            // way.
            emit unzipProgress(0, p.count);
            break;
        case ExtractProgress::Step::EntryDone:
            emit unzipProgress(p.index + 1, p.count);
            break;
        case ExtractProgress::Step::EntryStarted:
        case ExtractProgress::Step::EntryData:
            emit unzipProgress(p.index, p.count);
            break;
        case ExtractProgress::Step::Installed:
            addLog(QStringLiteral("Unzipped: ") + p.name);
            break;
        }
    });
    const ExtractResult result = extractor.extract(path, dataDir());

    setStatus(QStringLiteral("Deleting Archive..."));
    // The archive is deleted whether or not unpacking succeeded.
    removeEntry(path);

    if (!result.ok()) {
        addLog(result.error.text);
        setStatus(result.error.text);
        UpdateError error = makeError(UpdateError::Kind::Unzip, result.error.text, result.error.code);
        error.extract = result.error;
        return error;
    }

    setStatus(QStringLiteral("Data Update Complete"));
    try {
        // Reached only on success; the whole log, download lines included, is written atomically
        // as update.log.
        TextCodec::writeFileAtomic(logPath(), TextCodec::joinLines(m_log));
    } catch (const AppError &e) {
        return makeError(UpdateError::Kind::LogFile, e.message());
    }
    return UpdateError();
}
