#include "support/net/TestHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace support::net {

std::string TestHttpServer::Seen::header(const std::string& name) const {
    for (const auto& [k, v] : headers) {
        if (strcasecmp(k.c_str(), name.c_str()) == 0)
            return v;
    }
    return {};
}

TestHttpServer::TestHttpServer(
    const std::function<void(httplib::Server&, TestHttpServer&)>& setup) {
    _server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
        Seen s{req.method, req.path, {}, {}, req.body};
        for (const auto& [k, v] : req.params)
            s.params.emplace(k, v);
        for (const auto& [k, v] : req.headers)
            s.headers.emplace(k, v);
        std::lock_guard lock(_mutex);
        _seen.push_back(std::move(s));
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // Replies go out in several writes; without this, Nagle's rule and delayed acknowledgements
    // add 40 ms to every exchange.
    _server.set_tcp_nodelay(true);
    setup(_server, *this);
    _port = _server.bind_to_any_port("127.0.0.1");
    if (_port <= 0)
        throw std::runtime_error("test server: no port");
    _thread = std::thread([this] {
        _server.listen_after_bind();
        _listenEnded = true;
    });
    // A stop that comes before the server thread has begun to listen does nothing, and the
    // thread would then listen for ever: a short test on a busy machine hung in its destructor.
    while (!_server.is_running() && !_listenEnded)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestHttpServer::~TestHttpServer() {
    _stopping = true;
    _server.stop();
    if (_thread.joinable())
        _thread.join();
}

std::string TestHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + path;
}

std::vector<TestHttpServer::Seen> TestHttpServer::requests() const {
    std::lock_guard lock(_mutex);
    return _seen;
}

void TestHttpServer::linger(std::chrono::milliseconds time) const {
    const auto end = std::chrono::steady_clock::now() + time;
    while (!_stopping && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

int TestHttpServer::closedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

}  // namespace support::net
