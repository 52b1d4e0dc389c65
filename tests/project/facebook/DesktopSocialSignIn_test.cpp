// The desktop sign-in's handling of the sign-in service's replies: good ones, and bad ones
// (not JSON, too deep, too large, missing fields, failures) that end a login with an error and
// a Graph request with a failed reply, never with a crash.
#include "platform/social/DesktopSocialSignIn.h"

#include <gtest/gtest.h>

#include "support/device/FakeAlertService.h"
#include "support/net/FakeHttpClient.h"

using nlohmann::json;
using platform::net::Method;
using platform::social::DesktopSocialSignIn;
using platform::social::LoginOutcome;
using support::net::FakeHttpClient;

namespace {

// A loopback address. Nothing has to listen there, because every request goes to the fake client.
const std::string BASE = "http://127.0.0.1:9/social";

// The first two fields are the reply bodies for the accounts request and the login request; the
// third is the result the caller should get.
struct Login {
    std::string accounts;
    std::string login;
    LoginOutcome outcome;
};

TEST(DesktopSocialSignIn, LoginRepliesGoodAndBad) {
    // Forty arrays nested in one another and properly closed. The text is well-formed JSON, so it
    // tests depth and not syntax.
    const std::string deep = std::string(40, '[') + std::string(40, ']');
    // The filler alone is as long as the limit, so the 13 characters wrapped around it push the
    // reply just past it.
    const std::string huge = "{\"data\":[\"" + std::string(DesktopSocialSignIn::MAX_REPLY_BYTES, 'x') + "\"]}";
    const std::string okAccounts = R"({"data":[{"id":"10001","first_name":"Ann"}]})";
    // The last case is the odd one: an accounts reply that is not JSON does not end the login. The
    // chooser is still asked, with an empty list, and the login reply alone decides the outcome.
    for (const Login& c : {Login{okAccounts, R"({"token":"t1","userId":"10001","permissions":["public_profile"]})", LoginOutcome::Success},
                           Login{okAccounts, R"({"token":"","userId":"10001"})", LoginOutcome::Error},
                           Login{okAccounts, "not json", LoginOutcome::Error},
                           Login{okAccounts, deep, LoginOutcome::Error},
                           Login{okAccounts, huge, LoginOutcome::Error},
                           Login{"<html>", R"({"token":"t1","userId":"10001"})", LoginOutcome::Success}}) {
        auto http = FakeHttpClient::create();
        http->respond(Method::Get, BASE + "/accounts", FakeHttpClient::ok(c.accounts));
        http->respond(Method::Post, BASE + "/login", FakeHttpClient::ok(c.login));
        std::vector<DesktopSocialSignIn::Account> offered;
        // Plays the part of the user: it notes which accounts were offered and at once picks one,
        // whether or not it was in the list.
        auto signIn = std::make_shared<DesktopSocialSignIn>(
            BASE, http, [&](std::vector<DesktopSocialSignIn::Account> accounts, auto answer) {
                offered = accounts;
                answer({DesktopSocialSignIn::Choice::Kind::Account, "10001"});
            });
        std::optional<LoginOutcome> got;
        signIn->logIn({"public_profile"}, [&](LoginOutcome o) { got = o; });
        // A login takes two exchanges, as the login request can only follow the chooser's answer.
        // Four polls leave room to spare; the card test below manages with two.
        for (int i = 0; i < 4; ++i)
            http->poll();
        // Checked before the dereference below. It also catches a bad reply that leaves the caller
        // without any answer.
        ASSERT_TRUE(got) << c.login.substr(0, 40);
        EXPECT_EQ(*got, c.outcome) << c.login.substr(0, 40);
        EXPECT_EQ(signIn->isSessionOpen(), c.outcome == LoginOutcome::Success);
        EXPECT_EQ(offered.size(), c.accounts == okAccounts ? 1u : 0u);
    }
}

TEST(DesktopSocialSignIn, GraphRepliesAndErrors) {
    struct Case {
        platform::net::HttpResponse reply;
        bool ok;
        int code;
        std::string message;
    };
    // A code and message are reported only when the body's error is an object, as in the second
    // case with 8 and "m". An error that is plain text, a successful reply holding an array and a
    // failed connection all give a failed reply with code 0 and no message.
    for (const Case& c : {Case{FakeHttpClient::ok(R"({"id":"1","first_name":"Ann"})"), true, 0, ""},
                          Case{FakeHttpClient::httpError(400, R"({"error":{"code":8,"message":"m"}})"), false, 8, "m"},
                          Case{FakeHttpClient::httpError(400, R"({"error":"x"})"), false, 0, ""},
                          Case{FakeHttpClient::ok("[1,2]"), false, 0, ""},
                          Case{FakeHttpClient::ioError(), false, 0, ""}}) {
        auto http = FakeHttpClient::create();
        http->respond(Method::Get, "", c.reply);
        // Graph requests never ask the user to choose an account, so no chooser is needed.
        auto signIn = std::make_shared<DesktopSocialSignIn>(BASE, http, nullptr);
        std::optional<platform::social::GraphReply> got;
        signIn->graphRequest("/me", "first_name", [&](const auto& r) { got = r; });
        http->poll();
        ASSERT_TRUE(got);
        EXPECT_EQ(got->ok, c.ok);
        EXPECT_EQ(got->errorCode, c.code);
        EXPECT_EQ(got->errorMessage.value_or(""), c.message);
        // The service adds the version segment between the base and the path, and turns the second
        // argument into the fields query.
        EXPECT_EQ(http->sent().at(0).request.url, BASE + "/v10.0/me?fields=first_name");
    }
    // Paths that leave the Graph root are not sent; a login without a card fails.
    auto http = FakeHttpClient::create();
    // No reply is scripted and the client is never polled below, so each callback has to be run by
    // the call itself.
    auto signIn = std::make_shared<DesktopSocialSignIn>(BASE, http, nullptr);
    int failed = 0;
    signIn->graphRequest("/../admin", "", [&](const auto& r) { failed += r.ok ? 0 : 1; });
    // Refused for lacking the leading slash; the path above is refused for climbing out of the
    // root.
    signIn->graphRequest("me", "", [&](const auto& r) { failed += r.ok ? 0 : 1; });
    std::optional<LoginOutcome> got;
    signIn->logIn({}, [&](LoginOutcome o) { got = o; });
    EXPECT_EQ(failed, 2);
    // An empty optional never equals a value, so this also fails if the callback was not run.
    EXPECT_EQ(got, LoginOutcome::Error);
    // Shows that the refusals come before any traffic, and that a login without a chooser does not
    // even fetch the accounts.
    EXPECT_TRUE(http->sent().empty());
}

}  // namespace

namespace {

TEST(DesktopSocialSignIn, TheCardListsTheAccountsThenFailAndCancel) {
    struct Case {
        int button;
        LoginOutcome outcome;
        std::string account;
    };
    // Buttons count from 0, with the accounts first. Two accounts take 0 and 1, which puts the
    // error button at 2 and the cancel button at 3.
    for (const Case& c : {Case{1, LoginOutcome::Success, "10002"}, Case{2, LoginOutcome::Error, ""},
                          Case{3, LoginOutcome::Cancelled, ""}}) {
        auto alerts = std::make_shared<support::device::FakeAlertService>();
        auto http = FakeHttpClient::create();
        http->respond(Method::Get, BASE + "/accounts",
                      FakeHttpClient::ok(R"({"data":[{"id":"10001","first_name":"Ann"},{"id":"10002","first_name":""}]})"));
        http->respond(Method::Post, BASE + "/login", FakeHttpClient::ok(R"({"token":"t","userId":"10002"})"));
        auto signIn = std::make_shared<DesktopSocialSignIn>(BASE, http, DesktopSocialSignIn::alertCard(alerts));
        std::optional<LoginOutcome> got;
        signIn->logIn({}, [&](LoginOutcome o) { got = o; });
        http->poll();
        ASSERT_EQ(alerts->shown().size(), 1u);
        const auto& request = alerts->shown()[0].request;
        EXPECT_TRUE(request.actionSheet);
        EXPECT_EQ(request.title, DesktopSocialSignIn::CARD_TITLE);
        // An account's label is its first name followed by its id in brackets.
        EXPECT_EQ(request.buttons, (std::vector<std::string>{"Ann (10001)", "? (10002)",
                                                             DesktopSocialSignIn::CARD_ERROR,
                                                             DesktopSocialSignIn::CARD_CANCEL}));
        alerts->answer(c.button);
        http->poll();
        ASSERT_TRUE(got);
        EXPECT_EQ(*got, c.outcome);
        if (c.outcome == LoginOutcome::Success) {
            // The scripted login reply names 10002 whatever was sent, so only the request body
            // proves that button 1 was mapped to the second account.
            const auto body = json::parse(*http->sent().back().request.body);
            EXPECT_EQ(body["id"], c.account);
        }
    }
    // No alert can be shown: the login fails.
    auto alerts = std::make_shared<support::device::FakeAlertService>();
    alerts->supported = false;
    auto http = FakeHttpClient::create();
    http->respond(Method::Get, "", FakeHttpClient::ok(R"({"data":[]})"));
    auto signIn = std::make_shared<DesktopSocialSignIn>(BASE, http, DesktopSocialSignIn::alertCard(alerts));
    std::optional<LoginOutcome> got;
    signIn->logIn({}, [&](LoginOutcome o) { got = o; });
    http->poll();
    EXPECT_EQ(got, LoginOutcome::Error);
}

}  // namespace
