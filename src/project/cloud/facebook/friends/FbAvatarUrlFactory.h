#pragma once
// The address of a Facebook user's profile picture on the sign-in service's Graph host. The
// session token never goes into the address: the picture loader sends it as a bearer header,
// to the sign-in host only.
#include <string>

namespace project::cloud::facebook::friends {

class FbAvatarUrlFactory {
public:
    FbAvatarUrlFactory() = delete;
    // socialUrl + "/v10.0/" + the id + "/picture?type=large"; "" for an id that is not all
    // digits (1 to 32 of them), which gets no picture.
    static std::string getAvatarURL(const std::string& fbID);
    // Whether an address is on the sign-in service's host (the only place the token goes).
    static bool isSignInHost(const std::string& url);
};

}  // namespace project::cloud::facebook::friends
