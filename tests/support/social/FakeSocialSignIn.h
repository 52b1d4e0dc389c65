#pragma once
// A scripted social sign-in: a test sets whether it is supported, the session, the token, what
// the next login answers (or holds it to answer later), and the Graph replies per path; every
// call is recorded.
#include <deque>
#include <map>

#include "platform/social/SocialSignIn.h"

namespace support::social {

class FakeSocialSignIn final : public platform::social::SocialSignIn {
public:
    bool supported = true;
    bool coreOk = true;
    bool service = true;
    bool graphSupported = true;
    bool sessionOpen = false;
    std::optional<platform::social::AccessToken> token;
    // The next login's outcome and the token it opens; unset: the login waits for finishLogin.
    std::optional<platform::social::LoginOutcome> nextLogin;
    platform::social::AccessToken loginToken{"tok-login", "", {"public_profile", "user_friends"}};
    std::map<std::string, std::deque<platform::social::GraphReply>> graphReplies;

    int logIns = 0, logOuts = 0, serviceInits = 0;
    std::vector<std::vector<std::string>> askedPermissions;
    std::vector<std::string> graphPaths;
    std::vector<std::string> shared;

    bool isSupported() const override { return supported; }
    bool initCore() override { return coreOk; }
    bool hasService() const override { return service; }
    void initService() override { ++serviceInits; }
    bool isSessionOpen() const override { return sessionOpen; }
    std::optional<platform::social::AccessToken> currentToken() const override {
        return sessionOpen ? token : std::nullopt;
    }
    void logIn(const std::vector<std::string>& permissions,
               std::function<void(platform::social::LoginOutcome)> done) override {
        ++logIns;
        askedPermissions.push_back(permissions);
        _pending = std::move(done);
        if (nextLogin)
            finishLogin(*nextLogin);
    }
    void finishLogin(platform::social::LoginOutcome outcome) {
        if (outcome == platform::social::LoginOutcome::Success) {
            sessionOpen = true;
            token = loginToken;
        }
        if (auto done = std::move(_pending)) {
            _pending = nullptr;
            done(outcome);
        }
    }
    void logOut() override {
        ++logOuts;
        sessionOpen = false;
        token.reset();
    }
    bool isGraphSupported() const override { return graphSupported; }
    void graphRequest(const std::string& path, const std::string&,
                      std::function<void(const platform::social::GraphReply&)> done) override {
        graphPaths.push_back(path);
        auto& queue = graphReplies[path];
        if (queue.empty())
            return;  // never answered
        auto reply = queue.front();
        queue.pop_front();
        done(reply);
    }
    void shareLink(const std::string& url) override { shared.push_back(url); }

private:
    std::function<void(platform::social::LoginOutcome)> _pending;
};

}  // namespace support::social
