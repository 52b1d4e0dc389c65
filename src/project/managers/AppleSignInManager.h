#pragma once
// Apple sign-in: not supported on this platform, so the player is never signed in.
namespace project::managers {

class AppleSignInManager {
public:
    bool isSignedIn() const { return false; }
};

}  // namespace project::managers
