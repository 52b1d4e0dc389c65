/*
 * Runs the curl-based HTTP client against a local server set up in each test, and compares the
 * reply the client reports with the requests the server recorded. Callbacks are delivered by
 * poll(), so run() sends one request and pump() alternates poll and wait until a condition holds.
 * This keeps callbacks on the test's own thread, where they can write to captured locals without
 * locks. Tests about holding and cancelling switch the client to the background first, let replies
 * gather there, and release them with a later poll.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "platform/core/ServiceContext.h"
#include "platform/core/OutstandingJobs.h"
#include "platform/net/CurlHttpClient.h"
#include "support/net/TestHttpServer.h"

using namespace platform::net;
using support::net::TestHttpServer;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Polls like the frame loop until the callbacks have run or the time is up.
void pump(CurlHttpClient& client, const std::function<bool()>& done,
          std::chrono::milliseconds limit = 5s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the first poll, so nothing is polled if it already holds.
    // Running out of time is not reported, which leaves the caller to check what it was waiting
    // for.
    while (!done() && std::chrono::steady_clock::now() < end) {
        client.poll();
        client.wait(10);
    }
}

std::optional<HttpResponse> run(CurlHttpClient& client, HttpRequest request,
                                std::chrono::milliseconds limit = 5s) {
    std::optional<HttpResponse> got;
    int calls = 0;
    client.send(std::move(request), [&](const HttpResponse& r) {
        ++calls;
        got = r;
    });
    pump(
        client, [&] { return calls > 0; }, limit);
    // One more poll after the reply gives a wrongly repeated callback the chance to show up. Zero
    // calls are accepted here, since a request that ran out of time returns an empty optional for
    // the caller to assert on.
    client.poll();
    EXPECT_LE(calls, 1);
    return got;
}

// The space is written even when the body is empty, so a bare GET comes back as "GET " with a
// trailing space.
void echo(const httplib::Request& req, httplib::Response& res) {
    res.set_content(req.method + " " + req.body, "text/plain");
}

// Owns a directory for the length of one test. The process id and a random number in its name keep
// test runs going on at the same time from sharing a folder.
class TempDir {
public:
    TempDir() {
        std::random_device rd;
        _path = fs::temp_directory_path() /
                ("gf-net-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        fs::create_directories(_path);
    }
    ~TempDir() {
        // The overload with an error code reports failure instead of throwing, which a destructor
        // must not do.
        std::error_code ec;
        fs::remove_all(_path, ec);
    }
    const fs::path& path() const { return _path; }
    // Counts direct entries only. The download test uses it to notice temporary files left next to
    // the target.
    std::size_t count() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(_path), fs::directory_iterator()));
    }

private:
    fs::path _path;
};

// Binary mode keeps the bytes unchanged for exact comparison. A file that can't be opened reads as
// an empty string.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(CurlHttpClient, EveryMethodSendsItsBodyAndHeaders) {
    TestHttpServer server([](httplib::Server& s, TestHttpServer&) {
        s.Get("/echo", echo);
        s.Post("/echo", echo);
        s.Put("/echo", echo);
        s.Delete("/echo", echo);
    });
    CurlHttpClient client;
    // A body of nullopt means that none was set, and the expected reply then ends right after the
    // space.
    struct Case {
        Method method;
        std::optional<std::string> body;
        std::string reply;
    } cases[] = {
        {Method::Get, std::nullopt, "GET "},
        {Method::Post, R"({"score":120})", R"(POST {"score":120})"},
        {Method::Post, std::nullopt, "POST "},
        {Method::Put, R"({"IAPs":{"__op":"Increment","amount":1}})",
         R"(PUT {"IAPs":{"__op":"Increment","amount":1}})"},
        {Method::Delete, std::nullopt, "DELETE "},
    };
    for (const auto& c : cases) {
        HttpRequest req;
        req.method = c.method;
        req.url = server.url("/echo");
        req.body = c.body;
        req.header("X-Parse-Application-Id", "app-id-from-settings")
            .header("Content-Type", "application/json");
        auto r = run(client, req);
        // This has to be an ASSERT, because the lines below dereference the optional.
        ASSERT_TRUE(r) << methodName(c.method);
        EXPECT_EQ(r->outcome, HttpOutcome::Completed) << r->error;
        EXPECT_EQ(r->status, 200);
        EXPECT_EQ(r->body, c.reply);
        // The lower-case name checks that looking up a response header ignores case.
        EXPECT_EQ(r->header("content-type"), "text/plain");
        // run() returns only after the reply is in or the time is up, so after the assertion above
        // the last recorded request is the one just sent.
        const auto seen = server.requests().back();
        EXPECT_EQ(seen.method, methodName(c.method));
        EXPECT_EQ(seen.header("X-Parse-Application-Id"), "app-id-from-settings");
        EXPECT_EQ(seen.header("Content-Type"), "application/json");
        // curl can add "Expect: 100-continue" to requests with a body and then wait for the
        // server's go-ahead. None of these requests may carry it.
        EXPECT_EQ(seen.header("Expect"), "");
        // A POST without a body still has to state a length of 0, so that the server doesn't have
        // to guess whether a body follows.
        if (c.method == Method::Post && !c.body) {
            EXPECT_EQ(seen.header("Content-Length"), "0");
        }
        if (c.method == Method::Delete) {
            EXPECT_EQ(seen.body, "");
        }
    }
    EXPECT_EQ(client.pending(), 0u);
}

TEST(CurlHttpClient, GetParametersArriveIntactAsUrlVariables) {
    TestHttpServer server(
        [](httplib::Server& s, TestHttpServer&) { s.Get("/parse/classes/LevelData", echo); });
    CurlHttpClient client;
    HttpRequest req;
    req.url = server.url("/parse/classes/LevelData");
    // The value is full of characters that mean something in a query string. A raw & would split
    // it into a further variable, and a raw + would be read back as a space.
    const std::string where = R"({"num":{"$in":[1,2]},"name":"a&b=c +é"})";
    req.param("limit", "50")
        .param("include", "playerId")
        .param("order", "-score")
        .param("where", where);
    auto r = run(client, req);
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->ok()) << r->error;
    const auto seen = server.requests().back();
    EXPECT_EQ(seen.body, "");
    // Exactly four variables also proves that the & inside the value did not start a fifth.
    ASSERT_EQ(seen.params.size(), 4u);
    EXPECT_EQ(seen.params.find("limit")->second, "50");
    EXPECT_EQ(seen.params.find("include")->second, "playerId");
    EXPECT_EQ(seen.params.find("order")->second, "-score");
    EXPECT_EQ(seen.params.find("where")->second, where);
}

TEST(CurlHttpClient, OutcomesAreKeptApart) {
    TestHttpServer server([](httplib::Server& s, TestHttpServer&) {
        s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content(R"({"code":101,"error":"Object not found."})", "application/json");
        });
        s.Get("/html404", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("<html><body>Cannot GET</body></html>", "text/html");
        });
        s.Get("/empty", [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
        s.Get("/boom", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content(R"({"error":"internal"})", "application/json");
        });
    });
    CurlHttpClient client;
    // An HttpError still has the server's status and body, whatever the content type. Failures
    // below HTTP, such as a refused connection or a failed TLS handshake, have status 0 and no
    // body. A 200 with an empty body is a success.
    struct Case {
        std::string url;
        HttpOutcome outcome;
        int status;
        std::string body;
    } cases[] = {
        {server.url("/missing"), HttpOutcome::HttpError, 404,
         R"({"code":101,"error":"Object not found."})"},
        {server.url("/html404"), HttpOutcome::HttpError, 404,
         "<html><body>Cannot GET</body></html>"},
        {server.url("/boom"), HttpOutcome::HttpError, 500, R"({"error":"internal"})"},
        {server.url("/empty"), HttpOutcome::Completed, 200, ""},
        {"http://127.0.0.1:" + std::to_string(TestHttpServer::closedPort()) + "/",
         HttpOutcome::IoError, 0, ""},
        // A plain HTTP server asked for TLS: the handshake fails.
        {"https://127.0.0.1:" + std::to_string(server.port()) + "/empty",
         HttpOutcome::SecurityError, 0, ""},
        {"ftp://127.0.0.1:" + std::to_string(server.port()) + "/", HttpOutcome::IoError, 0, ""},
    };
    for (const auto& c : cases) {
        HttpRequest req;
        req.url = c.url;
        auto r = run(client, req);
        ASSERT_TRUE(r) << c.url;
        EXPECT_EQ(r->outcome, c.outcome)
            << c.url << ": " << outcomeName(r->outcome) << " " << r->error;
        EXPECT_EQ(r->status, c.status) << c.url;
        EXPECT_EQ(r->body, c.body) << c.url;
        // None of these failures is a time-out, so the flag has to stay false even for the IoError
        // cases, an outcome that time-outs share.
        EXPECT_FALSE(r->timedOut);
        // Error text is required only where no HTTP reply exists to explain the failure.
        if (c.outcome == HttpOutcome::IoError || c.outcome == HttpOutcome::SecurityError) {
            EXPECT_FALSE(r->error.empty()) << c.url;
        }
    }
}

TEST(CurlHttpClient, IdleTimeOutEndsASilentRequest) {
    TestHttpServer server([](httplib::Server& s, TestHttpServer& self) {
        s.Get("/silent", [&self](const httplib::Request&, httplib::Response& res) {
            // The server stays quiet for 4 s, well past the request's limit of 1 s.
            self.linger(4s);
            res.set_content("late", "text/plain");
        });
    });
    CurlHttpClient client(CurlHttpClient::Options{.idleTimeoutSeconds = 15});
    HttpRequest silent;
    silent.url = server.url("/silent");
    silent.idleTimeoutSeconds = 1;  // per request, over the client's default
    const auto start = std::chrono::steady_clock::now();
    auto r = run(client, silent);
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(r);
    EXPECT_EQ(r->outcome, HttpOutcome::IoError);
    EXPECT_TRUE(r->timedOut) << r->error;
    EXPECT_EQ(r->status, 0);
    // The bound lies between the request's limit of 1 s and both the server's 4 s and the client's
    // default of 15 s. Finishing below it shows that the request's own limit ended the wait.
    EXPECT_LT(took, 3s);
}

TEST(CurlHttpClient, IdleTimeOutIsNoLimitOnASlowSteadyTransfer) {
    TestHttpServer server([](httplib::Server& s, TestHttpServer&) {
        s.Get("/drip", [](const httplib::Request&, httplib::Response& res) {
            // Not a compressible type: the server would buffer a compressed reply.
            res.set_chunked_content_provider("application/octet-stream",
                                             [](size_t offset, httplib::DataSink& sink) {
                                                 // The offset is the number of bytes sent so far, so
                                                 // 26 calls each send one byte after a pause of 100
                                                 // ms, and the next call closes the stream.
                                                 if (offset >= 26) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 std::this_thread::sleep_for(100ms);
                                                 sink.write("x", 1);
                                                 return true;
                                             });
        });
    });
    // 2.6 s in all, longer than the idle limit, but never a tenth of a second without a byte.
    // (curl samples the speed once a second, so a limit of 1 s would sit at its resolution.)
    CurlHttpClient client(CurlHttpClient::Options{.idleTimeoutSeconds = 2});
    HttpRequest drip;
    drip.url = server.url("/drip");
    auto d = run(client, drip);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->outcome, HttpOutcome::Completed) << d->error;
    EXPECT_EQ(d->body, std::string(26, 'x'));
}

TEST(CurlHttpClient, CompletionsComeOnlyFromPollOnTheCallingThread) {
    TestHttpServer server([](httplib::Server& s, TestHttpServer&) { s.Get("/echo", echo); });
    CurlHttpClient client;
    int calls = 0;
    std::thread::id where;
    HttpRequest req;
    req.url = server.url("/echo");
    client.send(req, [&](const HttpResponse&) {
        ++calls;
        where = std::this_thread::get_id();
    });
    // The pause leaves time for the local reply to arrive. A client that called back from a thread
    // of its own would have raised the counter by now.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(calls, 0);  // nothing runs behind the frame loop's back
    EXPECT_EQ(client.pending(), 1u);
    pump(client, [&] { return calls > 0; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(where, std::this_thread::get_id());
    EXPECT_EQ(client.pending(), 0u);
}

TEST(CurlHttpClient, CancelledRequestNeverCallsBack) {
    TestHttpServer server([](httplib::Server& s, TestHttpServer&) { s.Get("/echo", echo); });
    CurlHttpClient client;
    int calls = 0;
    HttpRequest req;
    req.url = server.url("/echo");
    const auto id = client.send(req, [&](const HttpResponse&) { ++calls; });
    // The steps of 1 and 10 tell the callbacks apart, so a total of exactly 10 means that only
    // this one ran.
    const auto other = client.send(req, [&](const HttpResponse&) { calls += 10; });
    EXPECT_TRUE(client.cancel(id));
    // Cancelling returns true only while the request is still pending. A second cancel gives
    // false, and so does cancelling a request whose reply was already delivered, as checked at the
    // end.
    EXPECT_FALSE(client.cancel(id));
    pump(client, [&] { return calls >= 10; });
    EXPECT_EQ(calls, 10);
    EXPECT_FALSE(client.cancel(other));
}

TEST(CurlHttpClient, HeldCompletionsWaitForTheForeground) {
    TestHttpServer server([](httplib::Server& s, TestHttpServer&) { s.Get("/echo", echo); });
    CurlHttpClient client;
    std::vector<std::string> order;
    HttpRequest held;
    held.url = server.url("/echo");
    held.holdInBackground = true;
    // The copy takes over the hold flag as well, so it has to be cleared again on the next line.
    HttpRequest free = held;
    free.holdInBackground = false;

    client.setBackground(true);
    client.send(held, [&](const HttpResponse& r) { order.push_back("held " + r.body); });
    // The held request must have reached the server before the second one goes out. It still
    // counts as pending, because its callback has not run.
    pump(client, [&] { return client.pending() == 1 && server.requests().size() == 1; });
    client.send(free, [&](const HttpResponse&) { order.push_back("free"); });
    pump(client, [&] { return !order.empty(); });
    // A recorded request doesn't mean that its reply is back. These rounds let the held reply come
    // in and would expose a delivery that ignored the background state.
    for (int i = 0; i < 20; ++i) {
        client.poll();
        client.wait(5);
    }
    EXPECT_EQ(order, std::vector<std::string>{"free"});
    EXPECT_EQ(client.pending(), 1u);

    client.setBackground(false);
    EXPECT_EQ(order.size(), 1u);  // delivered between frames, not from inside the switch
    client.poll();
    EXPECT_EQ(order, (std::vector<std::string>{"free", "held GET "}));
    EXPECT_EQ(client.pending(), 0u);
}

TEST(CurlHttpClient, DownloadReplacesTheFileOnlyWhenItSucceeds) {
    // At 200,000 bytes the file reaches the client in several pieces, so writing has to append
    // correctly.
    const std::string payload(200'000, 'L');
    TestHttpServer server([&](httplib::Server& s, TestHttpServer&) {
        s.Get("/levels.xml", [&](const httplib::Request&, httplib::Response& res) {
            res.set_content(payload, "application/xml");
        });
        s.Get("/gone.xml", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        // Announces 100 000 bytes, sends 1 000, hangs up.
        s.Get("/cut.xml", [](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(100'000, "application/xml",
                                     [](size_t offset, size_t, httplib::DataSink& sink) {
                                         // The first call sends 1,000 bytes. The second sees an
                                         // offset above 0 and returns false, which makes the
                                         // server drop the connection with 99,000 bytes still
                                         // owed.
                                         if (offset > 0)
                                             return false;
                                         sink.write(std::string(1000, 'C').data(), 1000);
                                         return true;
                                     });
        });
    });
    CurlHttpClient client;
    TempDir dir;
    auto download = [&](const std::string& path, const fs::path& target) {
        HttpRequest req;
        req.url = server.url(path);
        req.downloadTo = target;
        return run(client, req);
    };

    const fs::path target = dir.path() / "levels.xml";
    auto ok = download("/levels.xml", target);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->outcome, HttpOutcome::Completed) << ok->error;
    // The content went to the file, so the response carries no copy of it.
    EXPECT_TRUE(ok->body.empty());
    EXPECT_EQ(slurp(target), payload);
    // The finished download is the only entry, so no temporary file remains beside it.
    EXPECT_EQ(dir.count(), 1u);

    struct Failure {
        const char* path;
        HttpOutcome outcome;
    } failures[] = {{"/gone.xml", HttpOutcome::HttpError}, {"/cut.xml", HttpOutcome::IoError}};
    for (const auto& f : failures) {
        // This name has never existed, so a failed download must not create it, whether the cause
        // is an error page or a cut connection. Because of that, both failures can use the same
        // name.
        const fs::path fresh = dir.path() / "fresh.xml";
        auto r = download(f.path, fresh);
        ASSERT_TRUE(r) << f.path;
        EXPECT_EQ(r->outcome, f.outcome) << f.path << ": " << r->error;
        EXPECT_FALSE(fs::exists(fresh)) << f.path;
        // An earlier good copy survives a failed refresh.
        auto again = download(f.path, target);
        ASSERT_TRUE(again);
        EXPECT_FALSE(again->ok());
        EXPECT_EQ(slurp(target), payload) << f.path;
        EXPECT_EQ(dir.count(), 1u) << f.path << ": a temporary file was left behind";
    }

    // The parent folder doesn't exist and is not created for the caller. The failure arrives as an
    // ordinary IoError response, although the server would have answered with 200.
    auto unwritable = download("/levels.xml", dir.path() / "no-such-folder" / "x.xml");
    ASSERT_TRUE(unwritable);
    EXPECT_EQ(unwritable->outcome, HttpOutcome::IoError);
}

TEST(CurlHttpClient, ACallbackMayCancelAnotherRequestFinishedInTheSameFrame) {
    TestHttpServer server([](httplib::Server& s, TestHttpServer&) { s.Get("/echo", echo); });
    CurlHttpClient client;
    HttpRequest req;
    req.url = server.url("/echo");
    req.holdInBackground = true;
    std::vector<int> calls;
    // The callbacks capture both ids by reference, since the second is not known when the first
    // callback is built. Both are set before the first poll can deliver anything.
    RequestId first = 0, second = 0;
    bool cancelled = false;
    first = client.send(req, [&](const HttpResponse&) {
        calls.push_back(1);
        cancelled = client.cancel(second);
    });
    second = client.send(req, [&](const HttpResponse&) {
        calls.push_back(2);
        cancelled = client.cancel(first);
    });
    // Both finish while held, so that one poll delivers them together.
    client.setBackground(true);
    pump(client, [&] { return server.requests().size() == 2; });
    for (int i = 0; i < 20; ++i) {
        client.poll();
        client.wait(5);
    }
    // Delivery before the switch to the foreground would spoil the set-up, so the test stops here
    // in that case.
    ASSERT_TRUE(calls.empty());
    client.setBackground(false);
    client.poll();
    // Either callback may come first, and each cancels the other, so the test doesn't depend on
    // the order. Exactly one may run, and its cancel must return true even though the other
    // transfer has already finished.
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(client.pending(), 0u);
}

TEST(CurlHttpClient, MalformedHeadersAreRefusedNotSent) {
    TestHttpServer server([](httplib::Server& s, TestHttpServer&) { s.Get("/echo", echo); });
    CurlHttpClient client;
    // A line break in the value or the name would start a header line of its own, a colon in the
    // name would move the point where the value begins, and an empty name leaves nothing to send.
    const std::pair<std::string, std::string> bad[] = {
        {"X-Name", "value\r\nX-Injected: 1"},
        {"X-Name\nX-Injected", "1"},
        {"X-Na:me", "1"},
        {"", "1"},
    };
    for (const auto& [name, value] : bad) {
        HttpRequest req;
        req.url = server.url("/echo");
        req.header(name, value);
        auto r = run(client, req);
        ASSERT_TRUE(r);
        // The refusal comes through the normal callback as a response, so callers need no separate
        // error path for bad headers.
        EXPECT_EQ(r->outcome, HttpOutcome::IoError) << name;
        EXPECT_NE(r->error.find("malformed"), std::string::npos) << r->error;
    }
    // Checked after the loop, this covers all four requests at once.
    EXPECT_TRUE(server.requests().empty());
}

TEST(CurlHttpClient, CallbacksMaySendFurtherRequests) {
    TestHttpServer server([](httplib::Server& s, TestHttpServer&) { s.Get("/echo", echo); });
    CurlHttpClient client;
    int done = 0;
    HttpRequest req;
    req.url = server.url("/echo");
    client.send(req, [&](const HttpResponse&) {
        ++done;
        // This send happens while poll() is still delivering the outer reply, so the client must
        // accept new requests in the middle of a delivery. A failed inner request adds 100, giving
        // 101, which also ends the pump and then fails the comparison with 11.
        client.send(req, [&](const HttpResponse& r) { done += r.ok() ? 10 : 100; });
    });
    pump(client, [&] { return done >= 11; });
    EXPECT_EQ(done, 11);
}

TEST(CurlHttpClient, ATransferIsOutstandingWorkUntilItsReplyIsInAndAdvanceDeliversNothing) {
    // The job list is shared through the ServiceContext, so it is reset before the client is made.
    // Entries from elsewhere would upset the exact comparisons below.
    platform::core::ServiceContext::reset<platform::core::OutstandingJobs>();
    TestHttpServer server([](httplib::Server& s, TestHttpServer&) {
        s.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(100ms);
            res.set_content("late", "text/plain");
        });
    });
    CurlHttpClient client;
    HttpRequest request;
    request.url = server.url("/slow");
    // The query variable is sent with the request but must not show up in the job's description,
    // which is compared with the bare URL below.
    request.query = {{"token", "not in messages"}};
    int calls = 0;
    client.send(request, [&](const HttpResponse& r) {
        ++calls;
        EXPECT_EQ(r.body, "late");
    });
    EXPECT_EQ(platform::core::OutstandingJobs::describe(),
              std::vector<std::string>{"HTTP GET " + server.url("/slow")});
    // What a headless frame does before it runs: drive the transfer until the reply is in.
    auto left = platform::core::OutstandingJobs::waitIdle(30s, [&] { client.advance(); });
    EXPECT_TRUE(left.empty());
    EXPECT_EQ(calls, 0);  // replies still come from poll(), in the frame's input phase
    // The two counts differ on purpose: the job is over once the reply is in, while the request
    // stays pending until poll() has delivered it.
    EXPECT_EQ(client.pending(), 1u);
    client.poll();
    EXPECT_EQ(calls, 1);

    // A cancelled transfer is no longer waited for.
    auto id = client.send(request, [&](const HttpResponse&) { ++calls; });
    EXPECT_EQ(platform::core::OutstandingJobs::count(), 1u);
    client.cancel(id);
    // The job goes away in cancel() itself, with no poll or advance needed in between.
    EXPECT_EQ(platform::core::OutstandingJobs::count(), 0u);
}
