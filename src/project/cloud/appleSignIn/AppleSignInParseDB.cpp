/*
 * Asks the cloud for the devices on an Apple user id and folds every outcome into one callback, so
 * callers tell failure from success by the value's type.
 */
#include "project/cloud/appleSignIn/AppleSignInParseDB.h"

#include "project/cloud/Parse.h"

namespace project::cloud::appleSignIn {

void AppleSignInParseDB::getDevicesConnectedToAppleUserId(
    const std::string& userId, std::function<void(const nlohmann::json&)> callback) {
    Parse::Code(
        "getDeviceCountLinkedToAppleUserId", {{"userId", userId}},
        [callback](const nlohmann::json& reply) {
            if (!callback)
                return;
            // Checked first because operator[] on a const json object requires the key to exist.
            const bool has = reply.is_object() && reply.contains("result");
            callback(has ? reply["result"] : nlohmann::json(nullptr));
        },
        [callback](const std::optional<ParseFailure>&) {
            if (callback)
                callback(nullptr);
        });
}

}  // namespace project::cloud::appleSignIn
