/*
 * Tests reachability checks against real sockets on the loopback interface. The static probe makes
 * one blocking connection attempt, while a created object checks in the background after start and
 * posts its answers to the main thread. Those answers, and the change listeners, therefore take
 * effect only while the test drains MainThread. The last test covers a fake whose answers are
 * given by hand.
 */
#include "platform/device/TcpReachability.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/core/MainThread.h"
#include "support/device/FakeReachability.h"

using namespace platform::device;
using namespace std::chrono_literals;
using platform::core::MainThread;

namespace {

// A listening socket on a free loopback port.
class Listener {
public:
    explicit Listener(int backlog = 8) {
        _fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The port stays zero, which lets the system pick a free one; getsockname then reads back
        // the number chosen.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(_fd, backlog);
        socklen_t len = sizeof a;
        ::getsockname(_fd, reinterpret_cast<sockaddr*>(&a), &len);
        _port = ntohs(a.sin_port);
    }
    ~Listener() { close(); }
    void close() {
        if (_fd >= 0)
            ::close(_fd);
        // Marking the socket as closed lets a test call close early without the destructor closing
        // the same number again, which might by then belong to another file.
        _fd = -1;
    }
    int port() const { return _port; }

private:
    int _fd = -1;
    int _port = 0;
};

// Drains the main thread until the condition holds (at most 3 s).
template <class F>
bool waitFor(F condition) {
    const auto end = std::chrono::steady_clock::now() + 3s;
    while (std::chrono::steady_clock::now() < end) {
        // Draining has to happen inside the loop, since the state being waited for changes only
        // when queued answers run here.
        MainThread::drain();
        if (condition())
            return true;
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

TEST(TcpReachability, ProbeTable) {
    Listener open;
    // Bound once and then closed, so its port is a valid number on which nobody listens.
    Listener closed;
    const int closedPort = closed.port();
    closed.close();
    EXPECT_TRUE(TcpReachability::probe("127.0.0.1", open.port(), 500ms));
    EXPECT_TRUE(TcpReachability::probe("localhost", open.port(), 500ms));
    EXPECT_FALSE(TcpReachability::probe("127.0.0.1", closedPort, 500ms));
    // Ports run from 1 to 65535, so 0 and 70000 must fail, as must host names that cannot be
    // resolved.
    EXPECT_FALSE(TcpReachability::probe("127.0.0.1", 0, 500ms));
    EXPECT_FALSE(TcpReachability::probe("127.0.0.1", 70000, 500ms));
    EXPECT_FALSE(TcpReachability::probe("", open.port(), 500ms));
    EXPECT_FALSE(TcpReachability::probe("not a host name!", open.port(), 500ms));
}

TEST(TcpReachability, AnswersAndChangesComeOnTheMainThread) {
    // Tasks left by an earlier test would otherwise run in this test's drains.
    MainThread::clear();
    auto server = std::make_unique<Listener>();
    auto reach = TcpReachability::create("127.0.0.1", server->port(), {20ms, 500ms});
    std::vector<bool> changes;
    reach->addChangeListener([&](bool r) { changes.push_back(r); });
    // Unreachable is the assumed state before the first check; hasAnswer tells it apart from a
    // measured one.
    EXPECT_FALSE(reach->isReachable());
    EXPECT_FALSE(reach->hasAnswer());
    reach->start();
    ASSERT_TRUE(waitFor([&] { return reach->isReachable(); }));
    // However many checks succeeded while waiting, the listener hears the change once.
    EXPECT_EQ(changes, std::vector<bool>{true});
    server.reset();
    reach->checkNow();
    ASSERT_TRUE(waitFor([&] { return !reach->isReachable(); }));
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    reach->stop();
    // The listener refers to a local vector, so tasks still queued are dropped before it goes.
    MainThread::clear();
}

TEST(TcpReachability, DroppingItWhileAnswersArePendingIsSafe) {
    MainThread::clear();
    Listener server;
    {
        auto reach = TcpReachability::create("127.0.0.1", server.port(), {1ms, 100ms});
        reach->start();
        // Nothing is drained here, so answers pile up and are still queued when the object is
        // destroyed at the end of the block.
        std::this_thread::sleep_for(30ms);
    }
    EXPECT_GE(MainThread::drain(), 1u);  // answers for an object that has gone do nothing
}

// A server that never accepts and whose queue is full: connection attempts hang until cut off.
TEST(TcpReachability, StoppingCutsAHangingAttemptShort) {
    Listener full(0);
    std::vector<int> fillers;
    // With a backlog of 0, Linux holds very few finished connections. These attempts fill that
    // queue, and being non-blocking they return at once even when they cannot complete.
    for (int i = 0; i < 4; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<std::uint16_t>(full.port()));
        ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        fillers.push_back(fd);
    }
    std::this_thread::sleep_for(20ms);
    const int cancel = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    std::thread canceller([cancel] {
        std::this_thread::sleep_for(100ms);
        // An eventfd takes writes of eight bytes; a non-zero value makes it readable, which is the
        // signal to give up.
        const std::uint64_t one = 1;
        (void)!::write(cancel, &one, sizeof one);
    });
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_FALSE(TcpReachability::probe("127.0.0.1", full.port(), 10s, cancel));
    // The limit lies between the cancel at 0.1 s and the timeout of 10 s, so meeting it shows that
    // the cancel ended the attempt.
    EXPECT_LT(std::chrono::steady_clock::now() - begin, 5s);
    // Joining first ensures the thread has finished writing before its descriptor is closed.
    canceller.join();
    ::close(cancel);
    for (int fd : fillers)
        ::close(fd);
}

TEST(FakeReachability, ListenersHearOnlyChanges) {
    support::device::FakeReachability fake;
    std::vector<bool> heard;
    auto id = fake.addChangeListener([&](bool r) { heard.push_back(r); });
    fake.answer(false);  // the assumed state: no change
    EXPECT_TRUE(fake.hasAnswer());
    fake.answer(true);
    fake.answer(true);
    fake.answer(false);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_TRUE(fake.removeChangeListener(id));
    fake.answer(true);
    EXPECT_EQ(heard.size(), 2u);
}

}  // namespace
