/*
 * Runs a scripted HTTP server over local TCP connections. Each accepted socket gets a Connection
 * in m_connections that buffers its bytes. processBuffer cuts out each complete request, records
 * it and takes the next queued reply. startReply writes the head, and sendStep writes the body
 * chunks at once, after a timer or on releaseChunk. finishReply either closes the socket or, for
 * keep-alive, goes back to processBuffer for requests already buffered. A disconnected signal ends
 * in dropConnection, which frees the Connection, so every path that closes a socket must check
 * afterwards whether its Connection still exists.
 */
#include "httpserverfixture.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

// ---- RecordedRequest -------------------------------------------------------

QByteArray RecordedRequest::header(const QByteArray &name) const
{
    // Linear scan that returns the first match, so a repeated header yields only its earliest
    // value.
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return QByteArray();
}

bool RecordedRequest::hasHeader(const QByteArray &name) const
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// ---- ScriptedReply ---------------------------------------------------------

ScriptedReply ScriptedReply::status(int code, const QByteArray &reason, const QByteArray &body)
{
    ScriptedReply r;
    r.code = code;
    r.reason = reason;
    // An empty body adds no chunk, so body() is empty and the default Content-Length written is 0.
    if (!body.isEmpty())
        r.chunks.append(Chunk{0, body});
    return r;
}

ScriptedReply ScriptedReply::ok(const QByteArray &body)
{
    return status(200, "OK", body);
}

ScriptedReply ScriptedReply::hang()
{
    ScriptedReply r;
    r.kind = Hang;
    return r;
}

ScriptedReply ScriptedReply::closeAtOnce()
{
    ScriptedReply r;
    r.kind = CloseAtOnce;
    return r;
}

ScriptedReply ScriptedReply::raw(const QByteArray &bytes)
{
    ScriptedReply r;
    r.kind = Raw;
    r.rawBytes = bytes;
    return r;
}

ScriptedReply &ScriptedReply::header(const QByteArray &name, const QByteArray &value)
{
    headers.append(qMakePair(name, value));
    return *this;
}

ScriptedReply &ScriptedReply::chunk(const QByteArray &data, int pauseBeforeMs)
{
    chunks.append(Chunk{pauseBeforeMs, data});
    return *this;
}

ScriptedReply &ScriptedReply::withStatusLine(const QByteArray &line)
{
    statusLine = line;
    return *this;
}

ScriptedReply &ScriptedReply::withKeepAlive(bool on)
{
    keepAlive = on;
    return *this;
}

ScriptedReply &ScriptedReply::withContentLength(qint64 length)
{
    contentLength = length;
    return *this;
}

QByteArray ScriptedReply::body() const
{
    QByteArray all;
    for (const Chunk &p : chunks)
        all += p.data;
    return all;
}

// ---- HttpServerFixture -----------------------------------------------------

struct HttpServerFixture::Connection
{
    QTcpSocket *socket = nullptr;
    QByteArray buffer;
    bool answering = false;  // a reply is being written (or the connection hangs)
    ScriptedReply reply;
    // Index into reply.chunks of the next chunk to write; timers compare against it to detect that
    // they are stale.
    int nextChunk = 0;
    // Set when the next chunk has a negative pause and no banked release was available.
    bool waitingRelease = false;
};

namespace {

bool hasHeaderNamed(const HeaderList &headers, const QByteArray &name)
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

}  // namespace

HttpServerFixture::HttpServerFixture(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &HttpServerFixture::onNewConnection);
    // Port 0 lets the system pick a free port; a failed listen shows only through isListening()
    // and a zero port().
    m_server.listen(QHostAddress::LocalHost, 0);
}

HttpServerFixture::~HttpServerFixture()
{
    m_server.close();
    // The map is copied and cleared first, and each socket's signals to this object are cut, so
    // the abort below cannot reach dropConnection and free a Connection twice.
    const auto conns = m_connections;
    m_connections.clear();
    for (auto it = conns.begin(); it != conns.end(); ++it) {
        it.key()->disconnect(this);
        it.key()->abort();
        delete it.value();
    }
}

bool HttpServerFixture::isListening() const
{
    return m_server.isListening();
}
quint16 HttpServerFixture::port() const
{
    return m_server.serverPort();
}

QString HttpServerFixture::hostPort() const
{
    return QStringLiteral("127.0.0.1:%1").arg(port());
}

QString HttpServerFixture::url(const QString &path) const
{
    return QStringLiteral("http://") + hostPort() + path;
}

void HttpServerFixture::enqueue(const ScriptedReply &reply)
{
    m_queue.enqueue(reply);
}
void HttpServerFixture::clearQueue()
{
    m_queue.clear();
}
int HttpServerFixture::queued() const
{
    return int(m_queue.size());
}
QList<RecordedRequest> HttpServerFixture::requests() const
{
    return m_requests;
}
int HttpServerFixture::requestCount() const
{
    return int(m_requests.size());
}
void HttpServerFixture::clearRequests()
{
    m_requests.clear();
}
int HttpServerFixture::connectionCount() const
{
    return m_accepted;
}

int HttpServerFixture::openConnectionCount() const
{
    return int(m_connections.size());
}

void HttpServerFixture::releaseChunk()
{
    // Only one waiting connection is released per call, the first found in hash order. With none
    // waiting, the release is banked in m_pendingReleases for sendStep to spend later.
    for (Connection *conn : std::as_const(m_connections)) {
        if (conn->waitingRelease) {
            conn->waitingRelease = false;
            QByteArray data = conn->reply.chunks.at(conn->nextChunk).data;
            conn->socket->write(data);
            ++conn->nextChunk;
            sendStep(conn);
            return;
        }
    }
    ++m_pendingReleases;
}

void HttpServerFixture::closeAll()
{
    // Keys are copied because each abort removes its entry from m_connections through
    // dropConnection.
    const auto sockets = m_connections.keys();
    for (QTcpSocket *socket : sockets)
        socket->abort();  // emits disconnected -> dropConnection
}

void HttpServerFixture::onNewConnection()
{
    // Drains every pending connection, since one newConnection signal can stand for several.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        ++m_accepted;
        auto *conn = new Connection;
        conn->socket = socket;
        m_connections.insert(socket, conn);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { dropConnection(socket); });
        // Bytes that arrived before the readyRead connection was made would otherwise never be
        // parsed.
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

void HttpServerFixture::onReadyRead(QTcpSocket *socket)
{
    Connection *conn = m_connections.value(socket);
    if (!conn)
        return;
    conn->buffer += socket->readAll();
    processBuffer(conn);
}

void HttpServerFixture::processBuffer(Connection *conn)
{
    // While a reply is being written or the connection hangs, further pipelined requests stay in
    // the buffer. finishReply resumes parsing them for keep-alive replies.
    while (!conn->answering) {
        const int headEnd = conn->buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        const QByteArray head = conn->buffer.left(headEnd);
        QList<QByteArray> lines = head.split('\n');
        for (QByteArray &line : lines) {
            if (line.endsWith('\r'))
                line.chop(1);
        }
        RecordedRequest req;
        // Missing parts of a malformed request line come out empty through value(), not out of
        // range.
        const QList<QByteArray> parts = lines.value(0).split(' ');
        req.method = parts.value(0);
        req.path = parts.value(1);
        req.version = parts.value(2);
        qint64 length = 0;
        for (int i = 1; i < lines.size(); ++i) {
            const int colon = lines.at(i).indexOf(':');
            // A line without a colon, or one starting with a colon, is skipped.
            if (colon <= 0)
                continue;
            const QByteArray name = lines.at(i).left(colon);
            const QByteArray value = lines.at(i).mid(colon + 1).trimmed();
            req.headers.append(qMakePair(name, value));
            // A later Content-Length overrides an earlier one; a non-numeric value gives 0, so no
            // body is expected.
            if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
                length = value.toLongLong();
        }
        // For example, a head ending at offset 40 with Content-Length 5 needs 40 + 4 + 5 = 49
        // buffered bytes before the request counts as complete.
        const qint64 total = headEnd + 4 + length;
        if (conn->buffer.size() < total)
            return;  // body not complete yet
        req.raw = conn->buffer.left(total);
        req.body = req.raw.mid(headEnd + 4);
        conn->buffer.remove(0, total);

        m_requests.append(req);
        // The reply is dequeued before requestReceived fires, so a handler that enqueues affects
        // the next request, not this one.
        const ScriptedReply reply = m_queue.isEmpty() ? ScriptedReply::ok("OK") : m_queue.dequeue();
        QTcpSocket *socket = conn->socket;
        emit requestReceived(int(m_requests.size()) - 1);
        // A handler of requestReceived may have closed the connection.
        if (m_connections.value(socket) != conn)
            return;
        startReply(conn, reply);
        // Closing may have dropped the connection already.
        if (m_connections.value(socket) != conn)
            return;
    }
}

void HttpServerFixture::startReply(Connection *conn, const ScriptedReply &reply)
{
    conn->answering = true;
    conn->reply = reply;
    conn->nextChunk = 0;
    conn->waitingRelease = false;
    QTcpSocket *socket = conn->socket;

    switch (reply.kind) {
    case ScriptedReply::Hang:
        // Because answering stays true, no later request on this connection is ever parsed or
        // answered.
        return;  // stays "answering" until the client goes away
    case ScriptedReply::CloseAtOnce:
        socket->disconnectFromHost();
        return;
    case ScriptedReply::Raw:
        socket->write(reply.rawBytes);
        socket->disconnectFromHost();
        return;
    case ScriptedReply::Answer:
        break;
    }

    // A set statusLine replaces the whole first line, code and reason included.
    QByteArray head = reply.statusLine.isEmpty()
        ? QByteArray("HTTP/1.1 ") + QByteArray::number(reply.code) + ' ' + reply.reason
        : reply.statusLine;
    head += "\r\n";
    for (const auto &h : reply.headers)
        head += h.first + ": " + h.second + "\r\n";
    // contentLength -1 leaves the header out; any other negative value uses the sum of the chunks,
    // e.g. chunks "ab" and "cde" give 5. A header the script already set wins over both.
    if (reply.contentLength != -1 && !hasHeaderNamed(reply.headers, "Content-Length")) {
        const qint64 length = reply.contentLength >= 0 ? reply.contentLength : reply.body().size();
        head += "Content-Length: " + QByteArray::number(length) + "\r\n";
    }
    if (!hasHeaderNamed(reply.headers, "Connection"))
        head += reply.keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    head += "\r\n";
    socket->write(head);
    sendStep(conn);
}

void HttpServerFixture::sendStep(Connection *conn)
{
    while (conn->nextChunk < conn->reply.chunks.size()) {
        const ScriptedReply::Chunk &chunk = conn->reply.chunks.at(conn->nextChunk);
        // A negative pause spends a banked release if there is one; otherwise the connection parks
        // until releaseChunk.
        if (chunk.pauseMs < 0) {
            if (m_pendingReleases > 0) {
                --m_pendingReleases;
            } else {
                conn->waitingRelease = true;
                conn->socket->flush();
                return;
            }
        } else if (chunk.pauseMs > 0) {
            conn->socket->flush();
            QTcpSocket *socket = conn->socket;
            const int index = conn->nextChunk;
            // The timer is tied to the socket, so it dies with it. The lookup and index check drop
            // a firing whose connection is gone or whose chunk was already sent.
            QTimer::singleShot(chunk.pauseMs, socket, [this, socket, index] {
                Connection *c = m_connections.value(socket);
                if (!c || c->nextChunk != index)
                    return;
                socket->write(c->reply.chunks.at(index).data);
                ++c->nextChunk;
                sendStep(c);
            });
            return;
        }
        conn->socket->write(chunk.data);
        ++conn->nextChunk;
    }
    finishReply(conn);
}

void HttpServerFixture::finishReply(Connection *conn)
{
    conn->socket->flush();
    // Without keep-alive the connection closes; the resulting disconnected signal frees it through
    // dropConnection.
    if (!conn->reply.keepAlive) {
        conn->socket->disconnectFromHost();
        return;
    }
    conn->answering = false;
    processBuffer(conn);
}

void HttpServerFixture::dropConnection(QTcpSocket *socket)
{
    // take() removes the entry, so a second disconnected signal for the same socket does nothing.
    Connection *conn = m_connections.take(socket);
    if (!conn)
        return;
    delete conn;
    socket->disconnect(this);
    // deleteLater, because this usually runs inside the socket's own disconnected signal.
    socket->deleteLater();
}
