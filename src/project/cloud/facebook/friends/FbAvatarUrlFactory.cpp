/*
 * Builds picture addresses from checked ids and compares origins to decide where the session token
 * may go.
 */
#include "project/cloud/facebook/friends/FbAvatarUrlFactory.h"

#include <algorithm>

#include "project/cloud/Parse.h"
#include "project/config/BackendSettings.h"

namespace project::cloud::facebook::friends {

namespace {
// "scheme://host[:port]" of an address, or "".
std::string originOf(const std::string& url) {
    const auto scheme = url.find("://");
    if (scheme == std::string::npos)
        return {};
    const auto end = url.find_first_of("/?#", scheme + 3);
    return url.substr(0, end);
}
}  // namespace

std::string FbAvatarUrlFactory::getAvatarURL(const std::string& fbID) {
    if (fbID.empty() || fbID.size() > 32 ||
        !std::all_of(fbID.begin(), fbID.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return {};
    return config::BackendSettings::socialUrl() + "/v10.0/" + Parse::segment(fbID) +
           "/picture?type=large";
}

bool FbAvatarUrlFactory::isSignInHost(const std::string& url) {
    const std::string origin = originOf(config::BackendSettings::socialUrl());
    // Without the empty test, two addresses lacking "://" would match. Scheme and port count too.
    return !origin.empty() && originOf(url) == origin;
}

}  // namespace project::cloud::facebook::friends
