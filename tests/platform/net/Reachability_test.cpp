/*
 * Checks the reachability checkers: check takes a host, a port and a callback, and the callback
 * runs from a later poll. The curl one is tried against a real local server, a closed port and
 * malformed targets; the fake one answers from its script and is installed as the process-wide
 * device checker.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "platform/net/CurlReachability.h"
#include "support/net/FakeReachability.h"
#include "support/net/TestHttpServer.h"

using platform::net::CurlReachability;
using support::net::TestHttpServer;

TEST(CurlReachability, AnswersFromPollForListeningClosedAndMalformedTargets) {
    // No routes are registered: a target counts as reachable without any page to serve.
    TestHttpServer server([](httplib::Server&, TestHttpServer&) {});
    CurlReachability reach(2);
    struct Case {
        std::string host;
        int port;
        bool expected;
    } cases[] = {
        {"127.0.0.1", server.port(), true},
        {"localhost", server.port(), true},
        {"127.0.0.1", TestHttpServer::closedPort(), false},
        {"user@127.0.0.1", server.port(), false},
        {"127.0.0.1/x", server.port(), false},
        {"127.0.0.1", 0, false},
        {"", 80, false},
    };
    // An optional tells a target that has not been answered yet from one answered false.
    std::vector<std::optional<bool>> answers(std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        reach.check(cases[i].host, cases[i].port, [&answers, i](bool r) { answers[i] = r; });
    }
    for (const auto& a : answers)
        EXPECT_FALSE(a.has_value());  // nothing before a poll
    // The deadline ends the loop if an answer never comes; the has_value check below then names
    // the target.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    while (reach.pending() > 0 && std::chrono::steady_clock::now() < end) {
        reach.poll();
        reach.wait(10);
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        ASSERT_TRUE(answers[i].has_value()) << cases[i].host << ":" << cases[i].port;
        EXPECT_EQ(*answers[i], cases[i].expected) << cases[i].host << ":" << cases[i].port;
    }
}

TEST(FakeReachability, AnswersAsScriptedFromPollAndServesAsTheDeviceChecker) {
    auto installed = std::make_shared<support::net::FakeReachability>();
    platform::net::Reachability::setDevice(installed);
    auto& fake = *installed;
    EXPECT_EQ(platform::net::Reachability::device().get(), installed.get());
    fake.setReachable("cloud", 443, false);
    std::vector<bool> got;
    fake.check("cloud", 443, [&](bool r) { got.push_back(r); });
    fake.check("other", 443, [&](bool r) { got.push_back(r); });
    EXPECT_TRUE(got.empty());
    fake.poll();
    // A host without a script entry counts as reachable.
    EXPECT_EQ(got, (std::vector<bool>{false, true}));
    EXPECT_EQ(fake.checked(), (std::vector<std::string>{"cloud:443", "other:443"}));
    // The device checker is static, so it is reset, or later tests in this process would get this
    // fake.
    platform::net::Reachability::setDevice(nullptr);
}
