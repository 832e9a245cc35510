/*
 * Serves benchmark HTTP requests on loopback ports from one background thread driven by epoll. The
 * constructor opens the listeners and starts the thread, whose loop accepts connections and passes
 * readable ones to serve. serve buffers bytes per descriptor in m_connections until a request is
 * whole, then replies and drops the connection. The destructor wakes the loop through an eventfd
 * and joins the thread before closing anything.
 */
#pragma once
// A loopback HTTP server for the benchmarks: plain epoll on a thread of its
// own, no Qt, so that serving costs the measured thread nothing.
#include <QtGlobal>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

// Listens on `ports` loopback ports and answers each complete request with
// 200 "OK" and closes the connection, as engines mostly do. Runs on a thread
// of its own.
class LoopbackServer
{
public:
    explicit LoopbackServer(int ports)
    {
        m_epoll = epoll_create1(0);
        // The eventfd lets the destructor break the blocking epoll_wait, and its own tag lets the
        // loop tell it apart from sockets.
        m_wake = eventfd(0, EFD_NONBLOCK);
        add(m_wake, kWakeTag);
        for (int i = 0; i < ports; ++i) {
            const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            sockaddr_in addr{};
            addr.sin_family = AF_INET;
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            // Port 0 lets the kernel pick a free port, which getsockname reads back.
            addr.sin_port = 0;
            socklen_t len = sizeof addr;
            if (fd < 0 || bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || listen(fd, 64) != 0
                || getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len) != 0) {
                std::perror("listen");
                if (fd >= 0)
                    close(fd);
                // Stops at the first failure, so ports() may hold fewer entries than asked for,
                // possibly none.
                break;
            }
            m_listeners.push_back(fd);
            m_ports.push_back(ntohs(addr.sin_port));
            add(fd, kListenTag);
        }
        m_thread = std::thread([this] { loop(); });
    }

    ~LoopbackServer()
    {
        const uint64_t one = 1;
        if (write(m_wake, &one, sizeof one) < 0)
            std::perror("wake");
        // Closing only after join means the loop thread no longer uses the sockets or the map.
        m_thread.join();
        for (auto &c : m_connections)
            close(c.first);
        for (int fd : m_listeners)
            close(fd);
        close(m_wake);
        close(m_epoll);
    }

    const std::vector<quint16> &ports() const { return m_ports; }

private:
    static constexpr uint32_t kWakeTag = 0;
    static constexpr uint32_t kListenTag = 1;
    static constexpr uint32_t kConnTag = 2;

    void add(int fd, uint32_t tag)
    {
        epoll_event ev{};
        ev.events = EPOLLIN;
        // The tag goes in the upper 32 bits and the descriptor in the lower 32: tag 2 with fd 7
        // gives 0x0000000200000007.
        ev.data.u64 = (uint64_t(tag) << 32) | uint32_t(fd);
        epoll_ctl(m_epoll, EPOLL_CTL_ADD, fd, &ev);
    }

    void drop(int fd)
    {
        epoll_ctl(m_epoll, EPOLL_CTL_DEL, fd, nullptr);
        close(fd);
        m_connections.erase(fd);
    }

    void loop()
    {
        std::vector<epoll_event> events(256);
        for (;;) {
            const int n = epoll_wait(m_epoll, events.data(), int(events.size()), -1);
            for (int i = 0; i < n; ++i) {
                const uint32_t tag = uint32_t(events[size_t(i)].data.u64 >> 32);
                const int fd = int(uint32_t(events[size_t(i)].data.u64));
                if (tag == kWakeTag)
                    return;
                if (tag == kListenTag) {
                    // The listener is non-blocking, so this keeps accepting until none are
                    // pending.
                    for (;;) {
                        const int c = accept4(fd, nullptr, nullptr, SOCK_NONBLOCK);
                        if (c < 0)
                            break;
                        m_connections[c];
                        add(c, kConnTag);
                    }
                } else {
                    serve(fd);
                }
            }
        }
    }

    void serve(int fd)
    {
        std::string &buffer = m_connections[fd];
        char chunk[16384];
        // Reads until the socket would block; a read of 0 means the peer closed before a whole
        // request arrived.
        for (;;) {
            const ssize_t got = read(fd, chunk, sizeof chunk);
            if (got == 0) {
                drop(fd);
                return;
            }
            if (got < 0)
                break;
            buffer.append(chunk, size_t(got));
        }
        // One request per connection: answered once it is whole.
        const size_t headEnd = buffer.find("\r\n\r\n");
        if (headEnd == std::string::npos)
            return;
        std::string head = buffer.substr(0, headEnd);
        std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        size_t length = 0;
        const size_t cl = head.find("content-length:");
        if (cl != std::string::npos)
            length = std::stoul(head.substr(cl + 15));
        // A header end at offset 100 with a length of 5 needs 109 bytes; with fewer, the request
        // waits for the next readable event.
        if (buffer.size() < headEnd + 4 + length)
            return;
        static const std::string reply =
            "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 2\r\nConnection: close\r\n\r\nOK";
        if (write(fd, reply.data(), reply.size()) < 0)
            std::perror("write");
        // drop erases the buffer, so nothing may use the buffer reference after this call.
        drop(fd);
    }

    int m_epoll = -1;
    int m_wake = -1;
    std::vector<int> m_listeners;
    std::vector<quint16> m_ports;
    std::unordered_map<int, std::string> m_connections;
    std::thread m_thread;
};

// Wall time and the calling thread's processor time of one piece of work.
