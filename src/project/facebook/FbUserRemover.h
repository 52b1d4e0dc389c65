#pragma once
// Reads a failed Graph request and unlinks the account when the failure says that the player's
// authorisation is gone (the app removed, or the account deleted).
#include <optional>
#include <string>

namespace platform::social {
struct GraphReply;
}

namespace project::facebook {

class FbUserRemover {
public:
    FbUserRemover() = delete;
    static constexpr int ERROR_CODE = 8;
    static constexpr const char* removeAppPattern1 = "validating access token";
    static constexpr const char* removeAppPattern2 = "user has not authorized application";
    static constexpr const char* deleteAccPattern1 = "An active access token";
    static constexpr const char* deleteAccPattern2 = "about the current user";

    // 1: the app was removed; 2: the account is gone; -1: neither (the second text of a pair
    // must come after the first).
    static int classify(const std::optional<std::string>& message);
    static void tryToRemoveUserDataFomParseByError(const platform::social::GraphReply* event);
};

}  // namespace project::facebook
