/*
 * Checks a scripted HTTP client whose callbacks run from poll, not from inside send. A request
 * gets its answer from a rule for its method and URL, or from complete, called with the id that
 * send returned. The second test covers a request held back in background and a body that goes to
 * a file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/net/FakeHttpClient.h"

using namespace platform::net;
using support::net::FakeHttpClient;

TEST(FakeHttpClient, AnswersFromRulesOrWhenCompletedAndOnlyFromPoll) {
    auto fake = FakeHttpClient::create();
    fake->respondOnce(Method::Get, "https://cloud/parse/config",
                      FakeHttpClient::ok(R"({"params":{}})"));
    // This rule is a URL prefix: it answers the request for functions/timestamp below.
    fake->respond(Method::Post, "https://cloud/parse/functions/",
                  FakeHttpClient::httpError(400, "{}"));
    std::vector<std::string> seen;
    auto record = [&](const std::string& tag) {
        return [&seen, tag](const HttpResponse& r) {
            seen.push_back(tag + ":" + outcomeName(r.outcome) + ":" + r.body);
        };
    };
    auto config = HttpRequest::of(Method::Get, "https://cloud/parse/config");
    auto fn = HttpRequest::of(Method::Post, "https://cloud/parse/functions/timestamp");
    fake->send(config, record("config"));
    fake->send(fn, record("fn"));
    const auto waiting = fake->send(config, record("config2"));  // the once-rule is used up
    EXPECT_TRUE(seen.empty());
    fake->poll();
    EXPECT_EQ(seen,
              (std::vector<std::string>{"config:completed:{\"params\":{}}", "fn:http error:{}"}));
    ASSERT_EQ(fake->waiting(), std::vector<RequestId>{waiting});
    EXPECT_TRUE(fake->complete(waiting, FakeHttpClient::ioError()));
    // The first complete has already taken this id off the waiting list, so a second one is
    // refused even before the next poll.
    EXPECT_FALSE(fake->complete(waiting, FakeHttpClient::ioError()));
    fake->poll();
    EXPECT_EQ(seen.back(), "config2:i/o error:");
    // Answered requests stay in this record in sending order, so index 1 is still the POST.
    ASSERT_EQ(fake->sent().size(), 3u);
    EXPECT_EQ(fake->sent()[1].request.method, Method::Post);
}

TEST(FakeHttpClient, HoldsInBackgroundAndWritesDownloads) {
    auto fake = FakeHttpClient::create();
    const auto dir =
        std::filesystem::temp_directory_path() / ("gf-fakenet-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    fake->respond(Method::Get, "https://statics/levels.xml", FakeHttpClient::ok("<levels/>"));
    int calls = 0;
    auto req = HttpRequest::of(Method::Get, "https://statics/levels.xml");
    req.downloadTo = dir / "levels.xml";
    req.holdInBackground = true;
    fake->setBackground(true);
    fake->send(req, [&](const HttpResponse& r) {
        ++calls;
        // The rule has a body, but with downloadTo set it goes to the file and the callback sees
        // none.
        EXPECT_TRUE(r.body.empty());
    });
    fake->poll();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(fake->pending(), 1u);
    fake->setBackground(false);
    fake->poll();
    EXPECT_EQ(calls, 1);
    std::ifstream in(dir / "levels.xml");
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "<levels/>");
    std::filesystem::remove_all(dir);
}
