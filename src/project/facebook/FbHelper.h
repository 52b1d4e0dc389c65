#pragma once
// The Facebook share helper. Sharing arrives with the social sign-in subsystem; the construction
// rule stands already: it must exist before FbManager (auto-login needs it).
#include <stdexcept>

namespace project::facebook {

class FbHelper {
public:
    static constexpr const char* CREATED_AFTER_MANAGER =
        "m: please create FbHelper before FbManager for facebook AutoLogin to work";
    // fbManagerExists: whether app.fbManager is already there.
    explicit FbHelper(bool fbManagerExists) {
        if (fbManagerExists)
            throw std::logic_error(CREATED_AFTER_MANAGER);
    }
    // The share dialog with the game's link; counted until sharing exists.
    void postToFacebookWall() { ++wallPosts; }
    int wallPosts = 0;
};

}  // namespace project::facebook
