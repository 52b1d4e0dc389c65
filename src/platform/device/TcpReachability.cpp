/*
 * Checks on a worker thread whether a host accepts TCP connections, and passes each result to
 * setReachable() on the main thread. create() builds the object, start() launches run(), and run()
 * alternates between waiting and probe(). The mutex guards the two flags that steer the loop and
 * is released during a probe, so checkNow() does not wait for the network. The object must be
 * owned by a shared_ptr before start(), because run() takes a weak reference to it.
 */
#include "platform/device/TcpReachability.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/core/MainThread.h"

namespace platform::device {

std::shared_ptr<TcpReachability> TcpReachability::create(std::string host, int port) {
    return create(std::move(host), port, Options{});
}

std::shared_ptr<TcpReachability> TcpReachability::create(std::string host, int port,
                                                         Options options) {
    // make_shared cannot reach the private constructor, hence the plain new.
    return std::shared_ptr<TcpReachability>(new TcpReachability(std::move(host), port, options));
}

TcpReachability::TcpReachability(std::string host, int port, Options options)
    : _host(std::move(host)), _port(port), _options(options) {}

TcpReachability::~TcpReachability() {
    stop();
}

void TcpReachability::start() {
    std::lock_guard lock(_mutex);
    // A joined thread is no longer joinable, so start() works again after stop(); while a worker
    // exists, a second call changes nothing.
    if (_worker.joinable())
        return;
    _stopping = false;
    // Makes the first wait in run() return at once, so the first check does not sit out an
    // interval.
    _checkRequested = true;
    if (_cancelFd >= 0) {
        std::uint64_t drained = 0;
        while (::read(_cancelFd, &drained, sizeof drained) > 0) {
        }
    }
    _worker = std::thread([this] { run(); });
}

void TcpReachability::stop() {
    {
        std::lock_guard lock(_mutex);
        // Set under the mutex, so the worker cannot miss it between testing its condition and
        // going to sleep.
        _stopping = true;
    }
    if (_cancelFd >= 0) {
        const std::uint64_t one = 1;
        (void)!::write(_cancelFd, &one, sizeof one);
    }
    _wake.notify_all();
    // A thread cannot join itself, so a call from the worker skips the join.
    if (_worker.joinable() && _worker.get_id() != std::this_thread::get_id())
        _worker.join();
}

void TcpReachability::checkNow() {
    {
        std::lock_guard lock(_mutex);
        _checkRequested = true;
    }
    _wake.notify_all();
}

void TcpReachability::run() {
    // The worker never touches the object after stop() has joined it; answers reach the main
    // thread through a weak reference, so a late answer for a dropped object is ignored.
    const std::weak_ptr<TcpReachability> weak = weak_from_this();
    std::unique_lock lock(_mutex);
    while (!_stopping) {
        // Running out of time is the normal case and leads to a check too, so the result is
        // ignored. The interval counts from the end of the last probe, not from its start.
        _wake.wait_for(lock, _options.interval, [this] { return _stopping || _checkRequested; });
        if (_stopping)
            break;
        // Cleared before the probe, so a checkNow() arriving during it is kept and causes another
        // check right after. Several such requests merge into one.
        _checkRequested = false;
        lock.unlock();
        const bool reachable = probe(_host, _port, _options.timeout, _cancelFd);
        core::MainThread::post([weak, reachable] {
            if (auto self = weak.lock())
                self->setReachable(reachable);
        });
        lock.lock();
    }
}

bool TcpReachability::probe(const std::string& host, int port, std::chrono::milliseconds timeout,
                            int cancelFd) {
    if (host.empty() || port <= 0 || port > 65535)
        return false;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found)
        return false;
    bool reachable = false;
    // Tries the resolved addresses, IPv4 or IPv6, until one accepts. The timeout applies to each
    // one: three silent addresses at 2 s take about 6 s.
    for (addrinfo* a = found; a && !reachable; a = a->ai_next) {
        const int fd =
            ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0)
            continue;
        int rc = ::connect(fd, a->ai_addr, a->ai_addrlen);
        if (rc == 0) {
            reachable = true;
        } else if (errno == EINPROGRESS) {
            pollfd p[2] = {{fd, POLLOUT, 0}, {cancelFd, POLLIN, 0}};
            int ready;
            do
                ready = ::poll(p, cancelFd >= 0 ? 2 : 1, static_cast<int>(timeout.count()));
            while (ready < 0 && errno == EINTR);
            if (ready > 0 && (p[1].revents & POLLIN)) {
                ::close(fd);
                break;  // stopping
            }
            if (ready > 0 && (p[0].revents & (POLLOUT | POLLERR | POLLHUP))) {
                // poll() also reports a refused connection as ready, so only SO_ERROR tells: 0
                // means accepted, a value such as ECONNREFUSED means not.
                int error = 0;
                socklen_t len = sizeof error;
                reachable = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0;
            }
        }
        ::close(fd);
    }
    ::freeaddrinfo(found);
    return reachable;
}

}  // namespace platform::device
