#pragma once

#include <QString>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

// A loopback TCP proxy in front of one upstream port, on a thread of its own (so that a test blocked
// in a tool call does not stall it by accident), with faults on request: hold every byte (stall),
// end every connection with a reset, or cut the next chunk from the upstream in half and close.
class TcpProxy {
public:
    explicit TcpProxy(quint16 upstreamPort);
    ~TcpProxy();
    TcpProxy(const TcpProxy&) = delete;
    TcpProxy& operator=(const TcpProxy&) = delete;

    // Listens on 127.0.0.1 on a free port.
    bool start();
    quint16 port() const { return port_; }

    // While on, nothing is read or forwarded in either direction; connections stay open.
    void setStalled(bool stalled);
    // Every open connection ends with a TCP reset on both sides.
    void resetAll();
    // The next bytes that come from the upstream reach the client only in part, then both sides close.
    void cutNextDownstream();
    // Connections accepted so far, and cuts made.
    int accepted() const { return accepted_.load(); }
    int cuts() const { return cuts_.load(); }

private:
    struct Pair {
        int client = -1;
        int upstream = -1;
    };
    void run();
    void wake();
    void acceptOne();
    void closePair(Pair& pair, bool reset);
    // False when the pair ended.
    bool forward(Pair& pair, bool fromUpstream);

    quint16 upstreamPort_;
    quint16 port_ = 0;
    int listenFd_ = -1;
    int wakePipe_[2] = {-1, -1};
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> stalled_{false};
    std::atomic<bool> resetRequested_{false};
    std::atomic<bool> cutArmed_{false};
    std::atomic<int> accepted_{0};
    std::atomic<int> cuts_{0};
    std::vector<Pair> pairs_;  // thread-only
};
