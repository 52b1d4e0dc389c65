// What the HTTP client costs the frame loop: one poll() with nothing in flight, with twenty
// requests waiting on a slow server, and a whole local round trip driven by polling.
#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/net/CurlHttpClient.h"
#include "support/net/TestHttpServer.h"

using namespace platform::net;
using support::net::TestHttpServer;

namespace {

void BM_PollIdle(benchmark::State& state) {
    // Nothing is ever sent on this client, so the loop shows the bare price of a poll.
    CurlHttpClient client;
    for (auto _ : state)
        client.poll();
}
BENCHMARK(BM_PollIdle)->Unit(benchmark::kMicrosecond);

void BM_PollWithTwentyWaiting(benchmark::State& state) {
    TestHttpServer server([](httplib::Server& s, TestHttpServer& self) {
        s.Get("/slow", [&self](const httplib::Request&, httplib::Response& res) {
            // Holding each answer back for thirty seconds keeps the requests in flight while the
            // polls are timed.
            self.linger(std::chrono::seconds(30));
            res.set_content("late", "text/plain");
        });
    });
    // Declared after the server, so it is destroyed first, here and in the round trip below.
    CurlHttpClient client;
    HttpRequest req;
    req.url = server.url("/slow");
    for (int i = 0; i < 20; ++i)
        client.send(req, [](const HttpResponse&) {});
    for (int i = 0; i < 50; ++i) {  // connected and waiting before measuring
        client.poll();
        client.wait(2);
    }
    for (auto _ : state)
        client.poll();
}
BENCHMARK(BM_PollWithTwentyWaiting)->Unit(benchmark::kMicrosecond);

void BM_LocalRoundTrip(benchmark::State& state) {
    TestHttpServer server([](httplib::Server& s, TestHttpServer&) {
        s.Post("/parse/functions/timestamp", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"result":1767225600000})", "application/json");
        });
    });
    CurlHttpClient client;
    HttpRequest req = HttpRequest::of(Method::Post, server.url("/parse/functions/timestamp"));
    req.header("Content-Type", "application/json");
    for (auto _ : state) {
        bool done = false;
        client.send(req, [&](const HttpResponse& r) {
            // Set before the status is checked, so a failed request also ends the polling loop
            // below. The callback refers to this iteration's local flag, which stays alive because
            // the loop does not leave until the callback has run.
            done = true;
            if (!r.ok())
                state.SkipWithError("request failed");
        });
        while (!done) {
            client.poll();
            client.wait(1);
        }
    }
}
// Much of a round trip is spent waiting, which this thread's CPU time would miss, so wall time is
// used.
BENCHMARK(BM_LocalRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
