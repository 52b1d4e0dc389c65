#pragma once
// Reachability of the back end, checked for real: a worker thread opens a TCP connection to the
// back end's host and port (non-blocking connect, bounded by poll()), now and then and on
// request, and posts each answer to the main thread. Reachable means the connection was
// accepted; a refusal, a time-out or a name that does not resolve means unreachable.
// stop() (and destruction) cut a pending connection attempt short; a name lookup in progress
// still runs to its end.
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/device/NetworkReachability.h"

namespace platform::device {

class TcpReachability final : public NetworkReachability,
                              public std::enable_shared_from_this<TcpReachability> {
public:
    struct Options {
        std::chrono::milliseconds interval{10'000};  // between checks
        std::chrono::milliseconds timeout{2'000};    // for one connection attempt
    };

    static std::shared_ptr<TcpReachability> create(std::string host, int port);
    static std::shared_ptr<TcpReachability> create(std::string host, int port, Options options);
    ~TcpReachability() override;

    bool isSupported() const override { return true; }
    // Starts the checks (the first one at once); idempotent.
    void start();
    // Ends the checks; the last answer stays.
    void stop();
    // Asks for a check now instead of at the next interval.
    void checkNow();

    const std::string& host() const { return _host; }
    int port() const { return _port; }

    // One blocking check (used by the worker; public for tests and tools). A readable
    // cancelFd (>= 0) ends the wait for the connection early, answering false.
    static bool probe(const std::string& host, int port, std::chrono::milliseconds timeout,
                      int cancelFd = -1);

private:
    TcpReachability(std::string host, int port, Options options);
    void run();

    std::string _host;
    int _port;
    Options _options;
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _stopping = false;
    bool _checkRequested = false;
    int _cancelFd = -1;  // an eventfd: stop() makes it readable so a pending connect gives up
    std::thread _worker;
};

}  // namespace platform::device
