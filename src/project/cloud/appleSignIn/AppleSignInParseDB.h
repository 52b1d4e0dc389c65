#pragma once
// The one direct cloud call of Apple sign-in.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace project::cloud::appleSignIn {

class AppleSignInParseDB {
public:
    AppleSignInParseDB() = delete;
    // "getDeviceCountLinkedToAppleUserId": callback(the reply's result), or callback(null) when
    // the reply has none or the call fails.
    static void getDevicesConnectedToAppleUserId(
        const std::string& userId, std::function<void(const nlohmann::json&)> callback);
};

}  // namespace project::cloud::appleSignIn
