/*
 * Sends one mail at a time over SMTP with libcurl on a worker thread and reports each stage as a
 * queued signal. start checks and composes the message, fills a Transfer and runs Transfer::run on
 * a new QThread. libcurl's debug, read and progress callbacks update the Transfer, which posts
 * stages back to the Mailer's thread. When run returns, transferEnded is queued there; it joins
 * and deletes the thread and emits finished. send wraps start in a local event loop so a caller
 * can block on it. The default timeouts and the connect-to rule are process-wide and guarded by
 * one mutex.
 */
#include "mailer.h"

#include "clock.h"

#include <QEventLoop>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QThread>

#include <curl/curl.h>

#include <cstring>
#include <mutex>

namespace {

// Shared by every Mailer and touched only under seamMutex. Each Mailer copies the timeouts when it
// is built and reads the connect-to rule at each start.
QMutex seamMutex;
QString seamConnectTo;
int seamConnectSeconds = Mailer::DefaultConnectSeconds;
int seamReplySeconds = Mailer::DefaultReplySeconds;

void initialiseCurl()
{
    // curl_global_init runs once per process, on the first start, before any easy handle is made.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A libcurl string list freed with its owner.
class StringList
{
public:
    StringList() = default;
    ~StringList() { curl_slist_free_all(m_list); }
    StringList(const StringList &) = delete;
    StringList &operator=(const StringList &) = delete;
    void append(const QByteArray &text) { m_list = curl_slist_append(m_list, text.constData()); }
    curl_slist *get() const { return m_list; }

private:
    curl_slist *m_list = nullptr;
};

}  // namespace

// One send on the worker thread. The Mailer outlives it: its destructor
// aborts the send and waits for the thread.
struct Mailer::Transfer
{
    // Used only as the context of queued calls, so code on the worker thread never touches the
    // Mailer directly.
    Mailer *owner = nullptr;
    QByteArray url;
    QByteArray from;
    QByteArray to;
    QByteArray data;
    QByteArray connectTo;
    long connectSeconds = DefaultConnectSeconds;
    long replySeconds = DefaultReplySeconds;
    // Shared with the Mailer, which sets it from its own thread. readCallback and progressCallback
    // poll it to stop the transfer.
    std::shared_ptr<std::atomic_bool> abort;

    // Upload.
    qsizetype offset = 0;
    int percent = -1;

    // The dialogue as the debug callback sees it.
    enum Command { None, Hello, MailFrom, RcptTo, Data, Quit };
    // lastCommand tells which command the next reply answers. The flags below make
    // AddressRejected, Sending, MailSent and Closing post at most once per send.
    Command lastCommand = None;
    bool dataStarted = false;  // 354 received
    bool mailSent = false;
    bool closing = false;
    bool rejected = false;
    QString rejectReply;
    QString errorReply;  // the last error reply of the server
    QByteArray pending;  // an unfinished reply line

    // Queued to the owner's thread, so stage is always emitted there.
    void post(Stage s, int value = 0)
    {
        Mailer *m = owner;
        QMetaObject::invokeMethod(
            m, [m, s, value] { emit m->stage(s, value); }, Qt::QueuedConnection);
    }

    void commandSent(const QByteArray &line)
    {
        const QByteArray upper = line.left(10).toUpper();
        if (upper.startsWith("EHLO") || upper.startsWith("HELO")) {
            lastCommand = Hello;
        } else if (upper.startsWith("MAIL FROM")) {
            lastCommand = MailFrom;
            post(Preparing);
        } else if (upper.startsWith("RCPT TO")) {
            lastCommand = RcptTo;
        } else if (upper.startsWith("DATA")) {
            lastCommand = Data;
        } else if (upper.startsWith("QUIT")) {
            lastCommand = Quit;
            // Closing belongs to a send that went through; after a refusal
            // the status stays at the failure.
            if (mailSent && !closing) {
                closing = true;
                post(Closing);
            }
        }
    }

    void replyLine(const QByteArray &raw)
    {
        const QByteArray line = raw.trimmed();
        // Only the last line of a reply ("250 OK", not "250-SIZE") counts.
        if (line.size() < 3 || (line.size() > 3 && line.at(3) != ' '))
            return;
        bool ok = false;
        const int code = line.left(3).toInt(&ok);
        if (!ok)
            return;
        const QString text = QString::fromUtf8(line);
        if (code >= 400)
            errorReply = text;
        switch (lastCommand) {
        case RcptTo:
            // Only the first refused recipient is kept. run then reports Rejected with that reply
            // instead of libcurl's error.
            if (code >= 400 && !rejected) {
                rejected = true;
                rejectReply = text;
                post(AddressRejected);
            }
            break;
        case Data:
            // The 354 reply opens the body, and a 2xx after it is taken as the server accepting
            // the message. A 2xx with no 354 before it is ignored.
            if (!dataStarted) {
                if (code == 354) {
                    dataStarted = true;
                    post(Sending);
                }
            } else if (!mailSent && code >= 200 && code < 300) {
                mailSent = true;
                post(MailSent);
            }
            break;
        default:
            break;
        }
    }

    void received(const char *bytes, size_t size)
    {
        // A reply can arrive split across calls, such as "250-SI" then "ZE\r\n250 OK\r\n". The
        // part after the last LF waits in pending, and replyLine's trimmed drops the CR.
        pending.append(bytes, qsizetype(size));
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            replyLine(pending.left(end));
            pending.remove(0, end + 1);
        }
    }

    // Outgoing header text is the commands sent and incoming header text is the server's replies;
    // other info types are ignored.
    static int debugCallback(CURL *, curl_infotype type, char *bytes, size_t size, void *user)
    {
        auto *t = static_cast<Transfer *>(user);
        if (type == CURLINFO_HEADER_OUT)
            t->commandSent(QByteArray(bytes, qsizetype(size)));
        else if (type == CURLINFO_HEADER_IN)
            t->received(bytes, size);
        return 0;
    }

    // Copies at most size*count bytes starting at offset, and returns 0 once the data is used up,
    // which ends the upload. Progress is the share handed over: 500 of 2000 bytes gives 25. It is
    // posted only when the whole percent changes; an empty body counts as 100.
    static size_t readCallback(char *buffer, size_t size, size_t count, void *user)
    {
        auto *t = static_cast<Transfer *>(user);
        if (t->abort->load())
            return CURL_READFUNC_ABORT;
        const size_t room = size * count;
        const size_t left = size_t(t->data.size() - t->offset);
        const size_t n = qMin(room, left);
        std::memcpy(buffer, t->data.constData() + t->offset, n);
        t->offset += qsizetype(n);
        const int p = t->data.isEmpty() ? 100 : int((t->offset * 100) / t->data.size());
        if (p != t->percent) {
            t->percent = p;
            t->post(Progress, p);
        }
        return n;
    }

    // A nonzero return makes libcurl stop the transfer, so an abort also ends the waits during
    // which no data is read.
    static int progressCallback(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        return static_cast<Transfer *>(user)->abort->load() ? 1 : 0;
    }

    MailError run()
    {
        post(Opening);
        CURL *curl = curl_easy_init();
        if (!curl) {
            post(Error);
            return MailError::make(MailError::Failed, QStringLiteral("The mail could not be sent: out of memory."));
        }
        char errorBuffer[CURL_ERROR_SIZE] = {};
        StringList recipients;
        recipients.append(to);
        StringList connectRules;
        if (!connectTo.isEmpty())
            connectRules.append(connectTo);

        curl_easy_setopt(curl, CURLOPT_URL, url.constData());
        // Only smtp is allowed, and proxies are turned off whatever the environment sets.
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp");
        curl_easy_setopt(curl, CURLOPT_PROXY, "");
        curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
        // NOSIGNAL keeps libcurl's timeouts from using signals, which matters off the main thread.
        // FORBID_REUSE closes the connection after this one send.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, connectSeconds);
        curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, replySeconds);
        // Less than one byte per second for replySeconds seconds counts as a stall and fails the
        // send as a timeout.
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, replySeconds);
        curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
        curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients.get());
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(data.size()));
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, &Transfer::readCallback);
        curl_easy_setopt(curl, CURLOPT_READDATA, this);
        curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
        curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, &Transfer::debugCallback);
        curl_easy_setopt(curl, CURLOPT_DEBUGDATA, this);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Transfer::progressCallback);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
        if (connectRules.get())
            curl_easy_setopt(curl, CURLOPT_CONNECT_TO, connectRules.get());

        const CURLcode code = curl_easy_perform(curl);
        curl_easy_cleanup(curl);

        const QString curlText =
            errorBuffer[0] ? QString::fromUtf8(errorBuffer) : QString::fromUtf8(curl_easy_strerror(code));
        if (code == CURLE_OK) {
            // Closing is posted here if no QUIT was seen, so a successful send always reports
            // Closing and then Closed.
            if (!closing)
                post(Closing);
            post(Closed);
            return MailError();
        }
        // A refused recipient is reported first and without the Error stage, since AddressRejected
        // was already posted.
        if (rejected)
            return MailError::make(MailError::Rejected, rejectReply);
        post(Error);
        // Checked before the code, so a cancel shows as Aborted rather than as the error libcurl
        // gives for the stopped callback.
        if (abort->load())
            return MailError::make(MailError::Aborted,
                                   QStringLiteral("The mail was not sent: the send was cancelled."));
        switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
            return MailError::make(MailError::Timeout, curlText);
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
            return MailError::make(MailError::Connect, curlText);
        default:
            break;
        }
        // Other failures report the server's last error reply when there is one, and libcurl's
        // text otherwise.
        if (!errorReply.isEmpty())
            return MailError::make(MailError::Server, errorReply);
        return MailError::make(MailError::Failed, curlText);
    }
};

Mailer::Mailer(QObject *parent) : QObject(parent)
{
    QMutexLocker lock(&seamMutex);
    // Later setDefaultTimeouts calls do not change a Mailer that already exists.
    m_connectSeconds = seamConnectSeconds;
    m_replySeconds = seamReplySeconds;
}

Mailer::~Mailer()
{
    // The flag makes the callbacks stop libcurl so that run returns and the wait can end. The
    // Transfer stays alive through the lambda's shared pointer until then.
    if (m_thread) {
        m_abort->store(true);
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
    }
}

void Mailer::setTimeouts(int connectSeconds, int replySeconds)
{
    // Values below 1 become 1, so 0 gives 1. They take effect from the next start.
    m_connectSeconds = qMax(1, connectSeconds);
    m_replySeconds = qMax(1, replySeconds);
}

MailError Mailer::start(const QString &server, const MailMessage &message)
{
    // m_thread stays set until transferEnded has run.
    if (m_thread)
        return MailError::make(MailError::Busy, QStringLiteral("A mail is being sent already."));
    const MailMessage mail = MailText::limited(message);
    const MailError refused = MailText::check(server, mail);
    if (refused.failed())
        return refused;

    initialiseCurl();
    auto transfer = std::make_shared<Transfer>();
    transfer->owner = this;
    transfer->url = "smtp://" + server.toLatin1() + ":25";
    transfer->from = "<" + mail.fromAddress.toLatin1() + ">";
    transfer->to = "<" + mail.to.toLatin1() + ">";
    transfer->data = MailText::compose(mail, Clock::now(), MailText::newMessageId(mail.fromAddress));
    transfer->connectTo = connectTo().toLatin1();
    transfer->connectSeconds = m_connectSeconds;
    transfer->replySeconds = m_replySeconds;
    // Each send gets a fresh flag, so an abort raised for an earlier send does not stop this one.
    m_abort = std::make_shared<std::atomic_bool>(false);
    transfer->abort = m_abort;

    // The lambda holds a share of the Transfer. It queues transferEnded to the Mailer's thread
    // rather than calling it, because the QThread must be deleted from outside itself.
    m_thread = QThread::create([this, transfer] {
        const MailError result = transfer->run();
        QMetaObject::invokeMethod(
            this, [this, result] { transferEnded(result); }, Qt::QueuedConnection);
    });
    m_thread->start();
    return MailError();
}

// m_thread is cleared before finished is emitted, so a handler of finished can start the next
// send.
void Mailer::transferEnded(const MailError &result)
{
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
    }
    emit finished(result);
}

MailError Mailer::send(const QString &server, const MailMessage &message)
{
    QEventLoop loop;
    MailError result;
    // Connected before start so that this send's finished reaches the loop. A refusal returns at
    // once without entering the loop.
    QMetaObject::Connection done = connect(this, &Mailer::finished, &loop, [&](const MailError &r) {
        result = r;
        loop.quit();
    });
    const MailError refused = start(server, message);
    if (refused.failed()) {
        disconnect(done);
        return refused;
    }
    loop.exec();
    disconnect(done);
    return result;
}

// Only raises the flag; the worker acts on it at its next read or progress callback. Before any
// start this does nothing.
void Mailer::abort()
{
    if (m_abort)
        m_abort->store(true);
}

void Mailer::setConnectTo(const QString &rule)
{
    QMutexLocker lock(&seamMutex);
    seamConnectTo = rule;
}

QString Mailer::connectTo()
{
    QMutexLocker lock(&seamMutex);
    return seamConnectTo;
}

void Mailer::setDefaultTimeouts(int connectSeconds, int replySeconds)
{
    QMutexLocker lock(&seamMutex);
    seamConnectSeconds = qMax(1, connectSeconds);
    seamReplySeconds = qMax(1, replySeconds);
}
