/*
 * Runs the proxy. start binds a loopback listener on a port the kernel picks and starts a thread
 * that loops on poll over a wake pipe, the listener and both sockets of every open pair. The
 * control calls from other threads only set atomic flags and write one byte to the wake pipe, so
 * the loop sees them within one round instead of waiting out its 200 ms timeout. Only that thread
 * touches pairs_ until the destructor joins it and closes what is left. Each readable socket is
 * read once per round, and what it gave is written whole to the other side unless a fault was
 * asked for.
 */
#include "tcp_proxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

// Port 0 lets bind choose a free port; every value is stored in network byte order.
sockaddr_in loopback(quint16 port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Loops because send may take only part of the data; it retries on EINTR and gives up on any other
// error or on zero. MSG_NOSIGNAL keeps a peer that already closed from raising SIGPIPE in the test
// process.
bool sendAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        data += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

}  // namespace

TcpProxy::TcpProxy(quint16 upstreamPort) : upstreamPort_(upstreamPort) {}

TcpProxy::~TcpProxy() {
    // The flag is set before the wake so that the woken loop sees it and leaves; the join comes
    // before any close, so the thread never polls a descriptor that has been closed.
    stopping_ = true;
    wake();
    if (thread_.joinable()) thread_.join();
    for (Pair& pair : pairs_) closePair(pair, false);
    for (int fd : {listenFd_, wakePipe_[0], wakePipe_[1]}) {
        if (fd >= 0) ::close(fd);
    }
}

bool TcpProxy::start() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // A nonblocking pipe lets the loop's drain stop once the pipe is empty instead of blocking
    // there.
    if (listenFd_ < 0 || ::pipe2(wakePipe_, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    sockaddr_in address = loopback(0);
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listenFd_, 16) != 0) {
        return false;
    }
    // Reads back the port the kernel gave the listener, since bind asked for port 0.
    socklen_t length = sizeof address;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // The thread starts last, so it sees the listener and the pipe already set.
    thread_ = std::thread([this] { run(); });
    return true;
}

void TcpProxy::wake() {
    // Before start the pipe is -1 and nothing is written; a failed write on a full pipe still
    // leaves bytes in it, so poll wakes anyway.
    if (wakePipe_[1] >= 0) [[maybe_unused]]
        auto written = ::write(wakePipe_[1], "x", 1);
}

void TcpProxy::setStalled(bool stalled) {
    stalled_ = stalled;
    wake();
}

void TcpProxy::resetAll() {
    resetRequested_ = true;
    wake();
}

void TcpProxy::cutNextDownstream() {
    cutArmed_ = true;
    wake();
}

void TcpProxy::acceptOne() {
    const int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return;
    // Counted even when the upstream connection then fails.
    ++accepted_;
    const int upstream = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback(upstreamPort_);
    // A blocking connect; when the upstream refuses, the client is reset at once, so it sees its
    // connection fail instead of hanging.
    if (upstream < 0 || ::connect(upstream, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        Pair failed{client, upstream};
        closePair(failed, true);
        return;
    }
    pairs_.push_back({client, upstream});
}

// Each closed descriptor is set to -1, so a second call on the same pair closes nothing.
void TcpProxy::closePair(Pair& pair, bool reset) {
    for (int* fd : {&pair.client, &pair.upstream}) {
        if (*fd < 0) continue;
        if (reset) {
            // No lingering: close sends a reset instead of a graceful end.
            const linger hard{1, 0};
            ::setsockopt(*fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        }
        ::close(*fd);
        *fd = -1;
    }
}

bool TcpProxy::forward(Pair& pair, bool fromUpstream) {
    const int from = fromUpstream ? pair.upstream : pair.client;
    const int to = fromUpstream ? pair.client : pair.upstream;
    char buffer[65536];
    const ssize_t got = ::recv(from, buffer, sizeof buffer, 0);
    // EAGAIN after poll reported readable is treated as nothing to read yet, and the pair stays
    // open.
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) return true;
    // Zero means the peer ended its side; the other side is then closed gracefully as well.
    if (got <= 0) {
        closePair(pair, false);
        return false;
    }
    // exchange disarms as it reads, so only one chunk is ever cut. Example: 9 bytes received send
    // 4; 1 byte received still sends 1, through the max.
    if (fromUpstream && cutArmed_.exchange(false)) {
        // Half of what came (at least a byte), so that the client is left inside a frame.
        sendAll(to, buffer, static_cast<size_t>(std::max<ssize_t>(1, got / 2)));
        ++cuts_;
        closePair(pair, false);
        return false;
    }
    // A side that cannot be written to ends the pair with a reset.
    if (!sendAll(to, buffer, static_cast<size_t>(got))) {
        closePair(pair, true);
        return false;
    }
    return true;
}

void TcpProxy::run() {
    while (!stopping_) {
        // A requested reset is applied at the top of a round, before the pairs are polled again.
        if (resetRequested_.exchange(false)) {
            for (Pair& pair : pairs_) closePair(pair, true);
            pairs_.clear();
        }
        std::vector<pollfd> fds{{wakePipe_[0], POLLIN, 0}, {listenFd_, POLLIN, 0}};
        // One snapshot, so the poll set and the skip after poll agree even if the flag flips in
        // between.
        const bool stalled = stalled_;
        if (!stalled) {
            for (const Pair& pair : pairs_) {
                fds.push_back({pair.client, POLLIN, 0});
                fds.push_back({pair.upstream, POLLIN, 0});
            }
        }
        // On a timeout or an error the loop goes round again and checks stopping_ once more.
        if (::poll(fds.data(), fds.size(), 200) <= 0) continue;
        if (fds[0].revents) {
            char drain[64];
            while (::read(wakePipe_[0], drain, sizeof drain) > 0) {
            }
        }
        if (fds[1].revents & POLLIN) acceptOne();
        // While stalled, new clients are still accepted and connected upstream, but no bytes move.
        if (stalled) continue;
        std::vector<Pair> open;
        for (size_t i = 0; i < pairs_.size(); ++i) {
            Pair& pair = pairs_[i];
            bool alive = true;
            // Indexes follow the pairs as they were when polled; new ones were appended after them.
            const size_t at = 2 + 2 * i;
            // A pair appended by acceptOne this round has no poll entries. Example: with 2 pairs
            // polled, fds has 6 entries; a third pair gives at = 6, 7 < 6 fails, and it is kept
            // without being read.
            if (at + 1 < fds.size()) {
                if (alive && fds[at].revents) alive = forward(pair, false);
                // The client side is handled first; when that ended the pair, the upstream is not
                // read.
                if (alive && fds[at + 1].revents) alive = forward(pair, true);
            }
            if (alive) open.push_back(pair);
        }
        // Pairs that ended are dropped by rebuilding the list from the ones still alive.
        pairs_ = std::move(open);
    }
}
