#pragma once
// The desktop stand-in of a phone's social sign-in: the accounts of a sign-in service (the local
// back end serves one at /social) are offered on a sign-in card; the chosen account's login
// gives a token with its user id and permissions, Graph requests go to the service with the
// token as a bearer header, and the share dialog logs its link. The card is a callback (the
// shell shows it; tests script it): it answers an account, cancel or error.
#include <cctype>
#include <memory>

#include "platform/social/SocialSignIn.h"

namespace platform::net {
class HttpClient;
}
namespace platform::device {
class AlertService;
}

namespace platform::social {

class DesktopSocialSignIn final : public SocialSignIn,
                                  public std::enable_shared_from_this<DesktopSocialSignIn> {
public:
    struct Account {
        std::string id;
        std::string firstName;
    };
    struct Choice {
        enum class Kind { Account, Cancel, Error } kind = Kind::Cancel;
        std::string accountId;
    };
    using Card = std::function<void(std::vector<Account>, std::function<void(Choice)>)>;
    // The accounts a card lists at most.
    static constexpr std::size_t CARD_ACCOUNTS = 12;
    static constexpr const char* CARD_TITLE = "Sign in";
    static constexpr const char* CARD_MESSAGE = "Choose an account of the sign-in service";
    static constexpr const char* CARD_ERROR = "Fail the sign-in";
    static constexpr const char* CARD_CANCEL = "Cancel";
    // The sign-in card as a native action sheet: one choice per account ("Ann (10001)"), then
    // a choice that makes the sign-in fail, then cancel. Nothing shown answers an error.
    static Card alertCard(std::shared_ptr<device::AlertService> alerts);

    static constexpr std::size_t MAX_REPLY_BYTES = 1u << 20;
    static constexpr std::size_t MAX_ACCOUNTS = 10000;
    static constexpr int IDLE_TIMEOUT_SECONDS = 15;

    // baseUrl: the sign-in service ("http://127.0.0.1:1337/social"); http: the client to use
    // (the device's when none).
    DesktopSocialSignIn(std::string baseUrl, std::shared_ptr<net::HttpClient> http, Card card);

    bool isSupported() const override { return !_baseUrl.empty(); }
    bool initCore() override { return true; }
    bool hasService() const override { return true; }
    void initService() override {}
    bool isSessionOpen() const override { return _token.has_value(); }
    std::optional<AccessToken> currentToken() const override { return _token; }
    void logIn(const std::vector<std::string>& permissions,
               std::function<void(LoginOutcome)> done) override;
    void logOut() override { _token.reset(); }
    bool isGraphSupported() const override { return isSupported(); }
    void graphRequest(const std::string& path, const std::string& fields,
                      std::function<void(const GraphReply&)> done) override;
    void shareLink(const std::string& url) override;

    const std::vector<std::string>& sharedLinks() const { return _shared; }

private:
    std::shared_ptr<net::HttpClient> http() const;
    void onAccounts(const std::string& body, std::vector<std::string> permissions,
                    std::function<void(LoginOutcome)> done);
    void onChoice(const Choice& choice, std::vector<std::string> permissions,
                  std::function<void(LoginOutcome)> done);

    std::string _baseUrl;
    std::shared_ptr<net::HttpClient> _http;
    Card _card;
    std::optional<AccessToken> _token;
    std::vector<std::string> _shared;
};

}  // namespace platform::social
