#pragma once
// In-process HTTP/1.1 server for tests, on 127.0.0.1 and a port the system
// picks. Each complete request takes the next scripted reply from a queue
// (200 "OK" with body "OK" when the queue is empty) and is recorded raw.
//
//   HttpServerFixture server;                       // listening at once
//   server.enqueue(ScriptedReply::status(302, "Found").header("Location", "/x"));
//   client.get(server.url("/add"));
//   server.requests().at(0).header("User-Agent");
//
// Replies are written from timers (pauses between body chunks never block the
// test's event loop). A chunk with a negative pause waits for releaseChunk(),
// which lets a test step a transfer one chunk at a time.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QQueue>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

struct RecordedRequest
{
    QByteArray method;
    QByteArray path;     // the request target as sent
    QByteArray version;  // "HTTP/1.1"
    HeaderList headers;  // names as sent, values trimmed
    QByteArray body;
    QByteArray raw;  // request line, headers and body exactly as received

    // First value of the header, name compared without case; empty when absent.
    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
};

struct ScriptedReply
{
    enum Kind {
        Answer,       // status line, headers, body chunks
        Hang,         // read the request, never answer, keep the connection open
        CloseAtOnce,  // read the request, close the connection without a word
        Raw           // write `rawBytes` verbatim, then close
    };
    struct Chunk
    {
        int pauseMs = 0;  // wait before this chunk; negative: wait for releaseChunk()
        QByteArray data;
    };

    Kind kind = Answer;
    int code = 200;
    QByteArray reason = "OK";
    QByteArray statusLine;  // when set, sent instead of "HTTP/1.1 <code> <reason>"
    HeaderList headers;
    QList<Chunk> chunks;
    bool keepAlive = false;     // false: "Connection: close" and close after the reply
    qint64 contentLength = -2;  // -2: the body's length; -1: no Content-Length header
    QByteArray rawBytes;

    static ScriptedReply status(int code, const QByteArray &reason, const QByteArray &body = QByteArray());
    static ScriptedReply ok(const QByteArray &body);
    static ScriptedReply hang();
    static ScriptedReply closeAtOnce();
    static ScriptedReply raw(const QByteArray &bytes);

    ScriptedReply &header(const QByteArray &name, const QByteArray &value);
    ScriptedReply &chunk(const QByteArray &data, int pauseBeforeMs = 0);
    ScriptedReply &withStatusLine(const QByteArray &line);
    ScriptedReply &withKeepAlive(bool on = true);
    ScriptedReply &withContentLength(qint64 length);
    QByteArray body() const;
};

class HttpServerFixture : public QObject
{
    Q_OBJECT
public:
    explicit HttpServerFixture(QObject *parent = nullptr);
    ~HttpServerFixture() override;

    bool isListening() const;
    quint16 port() const;
    QString hostPort() const;                                      // "127.0.0.1:<port>"
    QString url(const QString &path = QStringLiteral("/")) const;  // "http://127.0.0.1:<port>" + path

    void enqueue(const ScriptedReply &reply);
    void clearQueue();
    int queued() const;

    QList<RecordedRequest> requests() const;
    int requestCount() const;
    void clearRequests();
    int connectionCount() const;      // connections accepted so far
    int openConnectionCount() const;  // connections still open

    // Sends the next chunk that waits for a release (or lets the next such
    // chunk go at once when none waits yet).
    void releaseChunk();
    // Closes every open connection (hanging ones included).
    void closeAll();

signals:
    void requestReceived(int index);

private:
    struct Connection;

    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void processBuffer(Connection *conn);
    void startReply(Connection *conn, const ScriptedReply &reply);
    void sendStep(Connection *conn);
    void finishReply(Connection *conn);
    void dropConnection(QTcpSocket *socket);

    QTcpServer m_server;
    QQueue<ScriptedReply> m_queue;
    QList<RecordedRequest> m_requests;
    QHash<QTcpSocket *, Connection *> m_connections;
    int m_accepted = 0;
    int m_pendingReleases = 0;
};
