#pragma once
// Social sign-in as a phone's runtime offers it (a Facebook-style service): a login with read
// permissions that opens a session with an access token, Graph requests answered with a data
// object or an error code and message, and the share-link dialog. The game reaches it through
// shared(); without one, the platform has no social sign-in.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform::social {

struct AccessToken {
    std::string token;
    std::string userId;
    std::vector<std::string> permissions;
};

enum class LoginOutcome { Success, Cancelled, Error };

struct GraphReply {
    bool ok = false;
    nlohmann::json data;  // the reply object when ok
    int errorCode = 0;
    std::optional<std::string> errorMessage;
};

class SocialSignIn {
public:
    virtual ~SocialSignIn() = default;

    virtual bool isSupported() const = 0;
    // Prepares the service's core; false when that failed.
    virtual bool initCore() = 0;
    virtual bool hasService() const = 0;
    virtual void initService() = 0;

    virtual bool isSessionOpen() const = 0;
    // The open session's token, or none.
    virtual std::optional<AccessToken> currentToken() const = 0;
    // Exactly one outcome per login; with Success the session is open.
    virtual void logIn(const std::vector<std::string>& permissions,
                       std::function<void(LoginOutcome)> done) = 0;
    virtual void logOut() = 0;

    virtual bool isGraphSupported() const = 0;
    // GET of a Graph path ("/me", "/me/friends") asking for the given fields.
    virtual void graphRequest(const std::string& path, const std::string& fields,
                              std::function<void(const GraphReply&)> done) = 0;
    // Shows the share-link dialog with the link as content.
    virtual void shareLink(const std::string& url) = 0;

    static std::shared_ptr<SocialSignIn> shared();
    static void setShared(std::shared_ptr<SocialSignIn> service);
};

}  // namespace platform::social
