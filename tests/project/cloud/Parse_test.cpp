/*
 * Checks the lower layer that turns calls into Parse HTTP requests and sorts the replies into
 * success or error callbacks. Each test runs against a fake client, with a server address loaded
 * from a settings file written for the occasion. The request tests look at the last request sent,
 * and the reply tests prepare an answer, poll and then count callbacks. Two parameterised suites
 * cover the choice of URL scheme and the outcome of each kind of reply.
 */
#include "project/cloud/Parse.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "orrinFramework/util/Internet.h"
#include "platform/device/DeviceFacts.h"
#include "project/config/BackendSettings.h"
#include "support/device/FakeDeviceFacts.h"
#include "support/device/TempFolder.h"
#include "support/net/FakeHttpClient.h"
#include "platform/core/ServiceContext.h"

using nlohmann::json;
using platform::net::Method;
using project::cloud::Parse;
using project::cloud::ParseFailure;
using support::net::FakeHttpClient;

namespace {

// Goes through a real config/backend.json, so the address passes through the same loading as any
// other. Calling it again replaces the address chosen in SetUp, as the scheme test does.
void useServerUrl(const std::string& url) {
    support::device::TempFolder dir;
    std::filesystem::create_directories(dir.path() / "config");
    // The stream is a temporary that closes at the end of this statement, so the file is fully
    // written before load() reads it.
    std::ofstream(dir.path() / "config" / "backend.json")
        << json{{"applicationId", "app-id-0123456789"}, {"serverUrl", url}}.dump();
    project::config::BackendSettings::load(dir.path());
}

// Installs a fake client and fake device facts after the reset, then loads a loopback address, for
// which plain http is kept.
class ParseTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::core::ServiceContext::resetForTests();
        http = FakeHttpClient::create();
        Parse::setHttpClient(http);
        facts = std::make_shared<support::device::FakeDeviceFacts>();
        platform::device::DeviceFacts::setShared(facts);
        useServerUrl("http://127.0.0.1:1337");
    }
    void TearDown() override {
        platform::device::DeviceFacts::setShared(nullptr);
        platform::core::ServiceContext::resetForTests();
    }
    // Call it only after a request has been sent, since back() on an empty list is undefined.
    const platform::net::HttpRequest& last() const { return http->sent().back().request; }
    // Matches the exact spelling of the name and returns a marker when it is absent, so a missing
    // header differs from an empty one.
    static std::string header(const platform::net::HttpRequest& r, const std::string& name) {
        for (const auto& [k, v] : r.headers)
            if (k == name)
                return v;
        return "<none>";
    }
    static std::vector<std::string> queryNames(const platform::net::HttpRequest& r) {
        std::vector<std::string> names;
        for (const auto& [k, v] : r.query)
            names.push_back(k);
        return names;
    }

    std::shared_ptr<FakeHttpClient> http;
    std::shared_ptr<support::device::FakeDeviceFacts> facts;
};

// Numbers and strings become plain text, so 50 is sent as 50 and playerId has no JSON quotes,
// while the filter travels as JSON text in where. The variables are expected in alphabetical
// order, although the call names limit first.
TEST_F(ParseTest, AFilteredGetSendsItsParametersAsUrlVariablesAndNoBody) {
    Parse::Get("LevelData", {{"limit", 50}, {"include", "playerId"}, {"order", "-score"}},
               {{"num", 3}});
    const auto& r = last();
    EXPECT_EQ(r.method, Method::Get);
    EXPECT_EQ(r.url, "http://127.0.0.1:1337/parse/classes/LevelData");
    EXPECT_EQ(queryNames(r), (std::vector<std::string>{"include", "limit", "order", "where"}));
    for (const auto& [k, v] : r.query) {
        if (k == "where") {
            EXPECT_EQ(json::parse(v), json({{"num", 3}}));
        } else if (k == "limit") {
            EXPECT_EQ(v, "50");
        } else if (k == "include") {
            EXPECT_EQ(v, "playerId");
        }
    }
    EXPECT_FALSE(r.body.has_value());
}

// Null parameters must add no variable of their own next to the filter.
TEST_F(ParseTest, AGetByIdAloneSendsTheSingleVariableWhere) {
    Parse::Get("Player", nullptr, {{"objectId", "abc"}});
    EXPECT_EQ(queryNames(last()), std::vector<std::string>{"where"});
}

// A call without parameters has no body at all, not an empty object or null. Batch wraps the given
// array in an object under requests.
TEST_F(ParseTest, FunctionsWithoutParametersAndDeletesHaveNoBody) {
    Parse::Code("timestamp");
    EXPECT_EQ(last().method, Method::Post);
    EXPECT_EQ(last().url, "http://127.0.0.1:1337/parse/functions/timestamp");
    EXPECT_FALSE(last().body.has_value());
    Parse::Delete("LevelData", "x1");
    EXPECT_EQ(last().method, Method::Delete);
    EXPECT_FALSE(last().body.has_value());
    Parse::Code("removeDevice", {{"deviceId", "d"}});
    EXPECT_EQ(json::parse(*last().body), json({{"deviceId", "d"}}));
    Parse::Batch(json::array({{{"method", "DELETE"}, {"path", "/parse/classes/A/1"}}}));
    EXPECT_EQ(last().url, "http://127.0.0.1:1337/parse/batch");
    EXPECT_EQ(json::parse(*last().body)["requests"].size(), 1u);
}

// The header helper's marker is what proves that neither key header is sent.
TEST_F(ParseTest, EveryRequestCarriesTheApplicationAndInstallationIdsAndNoKey) {
    Parse::Post("Victories", {{"levelNum", 1}});
    const auto& r = last();
    EXPECT_EQ(header(r, "X-Parse-Application-Id"), "app-id-0123456789");
    EXPECT_EQ(header(r, "X-Parse-Installation-Id"), facts->installation);
    EXPECT_EQ(header(r, "Content-Type"), "application/json");
    EXPECT_EQ(header(r, "X-Parse-REST-API-Key"), "<none>");
    EXPECT_EQ(header(r, "X-Parse-Master-Key"), "<none>");
    EXPECT_EQ(r.idleTimeoutSeconds, 15);
}

// An unencoded slash would add a path segment and a question mark would start the query. Encoding
// the slash in ../config keeps the whole name inside the functions path; the dots need no
// encoding.
TEST_F(ParseTest, IdsAndNamesArePercentEncodedInPaths) {
    Parse::Put("Player", "a/b c?d", {{"x", 1}});
    EXPECT_EQ(last().url, "http://127.0.0.1:1337/parse/classes/Player/a%2Fb%20c%3Fd");
    Parse::Code("../config");
    EXPECT_EQ(last().url, "http://127.0.0.1:1337/parse/functions/..%2Fconfig");
}

// Pairs a configured address with the expected base URL. GoogleTest finds PrintTo and uses it to
// show the address in its messages.
struct SchemeCase {
    const char* serverUrl;
    const char* base;
    friend void PrintTo(const SchemeCase& c, std::ostream* os) { *os << c.serverUrl; }
};

class SchemeTest : public ParseTest, public ::testing::WithParamInterface<SchemeCase> {};

// Any host that is not loopback gets https, whatever scheme was configured, and the result always
// ends in one /parse/.
TEST_P(SchemeTest, PlainHttpOnlyForALoopbackHost) {
    useServerUrl(GetParam().serverUrl);
    EXPECT_EQ(Parse::baseUrl(), GetParam().base);
}

// The host must match as a whole: 127.0.0.1.example.com only begins like a loopback address and
// gets https. An upper-case scheme is still recognised, a trailing slash is not doubled, and ftp
// is replaced.
INSTANTIATE_TEST_SUITE_P(
    Hosts, SchemeTest,
    ::testing::Values(SchemeCase{"http://127.0.0.1:1337", "http://127.0.0.1:1337/parse/"},
                      SchemeCase{"http://localhost:8080/", "http://localhost:8080/parse/"},
                      SchemeCase{"HTTP://[::1]:9000", "http://[::1]:9000/parse/"},
                      SchemeCase{"http://cloud.example.com", "https://cloud.example.com/parse/"},
                      SchemeCase{"http://127.0.0.1.example.com", "https://127.0.0.1.example.com/parse/"},
                      SchemeCase{"https://cloud.example.com", "https://cloud.example.com/parse/"},
                      SchemeCase{"ftp://cloud.example.com", "https://cloud.example.com/parse/"}));

struct OutcomeCase {
    // Also serves as the suffix of the generated test name, so it must be unique and contain only
    // characters GoogleTest accepts there.
    const char* name;
    platform::net::HttpResponse reply;
    bool success;
    bool withFailure;  // the error callback gets a failure value
    // Tells which of the two Internet counters must rise by one.
    bool connected;
    friend void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }
};

class OutcomeTest : public ParseTest, public ::testing::WithParamInterface<OutcomeCase> {};

// The exact counts of 1 and 0 hold only if the Internet counters start from zero in each test.
// Counting both callbacks also catches a reply that triggers both or neither.
TEST_P(OutcomeTest, EachReplyEndsInExactlyOneOutcome) {
    const auto& c = GetParam();
    http->respond(Method::Post, "", c.reply);
    int successes = 0, errors = 0;
    std::optional<ParseFailure> failure;
    Parse::Post(
        "X", {{"a", 1}}, [&](const json&) { ++successes; },
        [&](const std::optional<ParseFailure>& f) {
            ++errors;
            failure = f;
        });
    http->poll();
    EXPECT_EQ(successes, c.success ? 1 : 0);
    EXPECT_EQ(errors, c.success ? 0 : 1);
    EXPECT_EQ(failure.has_value(), c.withFailure);
    EXPECT_EQ(orrinFramework::util::Internet::successes(), c.connected ? 1u : 0u);
    EXPECT_EQ(orrinFramework::util::Internet::failures(), c.connected ? 0u : 1u);
}

// Connectivity and success are separate. An unreadable body in a good reply counts as connected
// but calls the error callback without a failure value, whereas a 404 carries one and counts as a
// connection failure. TooDeep is valid JSON, refused only for its 100 nested arrays.
INSTANTIATE_TEST_SUITE_P(
    Replies, OutcomeTest,
    ::testing::Values(
        OutcomeCase{"EmptyObject", FakeHttpClient::ok("{}"), true, false, true},
        OutcomeCase{"ZeroLength", FakeHttpClient::ok(""), false, false, true},
        OutcomeCase{"NotJson", FakeHttpClient::ok("<html>"), false, false, true},
        OutcomeCase{"TooDeep", FakeHttpClient::ok(std::string(100, '[') + std::string(100, ']')),
                    false, false, true},
        OutcomeCase{"HttpError", FakeHttpClient::httpError(404, R"({"code":101,"error":"x"})"),
                    false, true, false},
        OutcomeCase{"IdleTimeOut", FakeHttpClient::ioError("timed out", true), false, true, false},
        OutcomeCase{"Tls", FakeHttpClient::securityError(), false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The text comes from error, then message, then the HTTP status. Fields of the wrong type count as
// absent, so a code of "x" gives -1 and an error of 7 gives HTTP 404.
TEST_F(ParseTest, ErrorBodiesOfEveryShapeAreRead) {
    struct Case {
        std::string body;
        int code;
        std::string message;
    };
    for (const Case& c : {Case{R"({"code":119,"error":"Permission denied"})", 119, "Permission denied"},
                          Case{R"({"error":"unauthorized"})", -1, "unauthorized"},
                          Case{R"({"code":1,"message":"Internal"})", 1, "Internal"},
                          Case{"<!DOCTYPE html><p>Cannot GET</p>", -1, "HTTP 404"},
                          Case{"", -1, "HTTP 404"},
                          Case{R"({"code":"x","error":7})", -1, "HTTP 404"}}) {
        auto f = Parse::failureOf(FakeHttpClient::httpError(404, c.body));
        EXPECT_EQ(f.code, c.code) << c.body;
        EXPECT_EQ(f.message, c.message) << c.body;
        EXPECT_EQ(f.status, 404);
    }
}

// Each failure triggers another attempt until five have failed; a later call then sends a single
// request instead of a new round of five, giving 6 in total. Ten polls are more than the retries
// need, so a sixth early attempt would show up.
TEST_F(ParseTest, ADownServerGetsFiveConfigurationRequestsThenOneLaterOne) {
    http->respond(Method::Get, "", FakeHttpClient::ioError());
    Parse::RequestConfig();
    for (int i = 0; i < 10; ++i)
        http->poll();
    EXPECT_EQ(Parse::configRequests(), 5);
    EXPECT_EQ(Parse::failedConfigRequests(), 5);
    Parse::RequestConfig();
    for (int i = 0; i < 10; ++i)
        http->poll();
    EXPECT_EQ(Parse::configRequests(), 6);
}

}  // namespace
