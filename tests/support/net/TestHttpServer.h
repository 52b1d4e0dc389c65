#pragma once
// A real HTTP server on 127.0.0.1 (an unused port) for network tests, run on its own thread.
// Tests register routes in the setup function; every request that arrives is recorded before
// it is routed.
#include <httplib.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace support::net {

class TestHttpServer {
public:
    struct Seen {
        std::string method;
        std::string path;
        std::multimap<std::string, std::string> params;  // decoded URL variables
        std::multimap<std::string, std::string> headers;
        std::string body;
        std::string header(const std::string& name) const;
    };

    explicit TestHttpServer(const std::function<void(httplib::Server&, TestHttpServer&)>& setup);
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    int port() const { return _port; }
    std::string url(const std::string& path) const;
    std::vector<Seen> requests() const;
    // True once the server is shutting down: slow handlers watch it so that they end at once.
    bool stopping() const { return _stopping; }
    // Sleeps up to the given time, less when the server stops.
    void linger(std::chrono::milliseconds time) const;

    // A port on which nothing listens (bound, then closed).
    static int closedPort();

private:
    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
    std::atomic<bool> _stopping{false};
    std::atomic<bool> _listenEnded{false};
    mutable std::mutex _mutex;
    std::vector<Seen> _seen;
};

}  // namespace support::net
