/*
 * Matches a failed Graph reply by its error code first and its message text second; on a match it
 * clears the Facebook fields of the player record and then logs out through FbManager.
 */
#include "project/facebook/FbUserRemover.h"

#include "platform/social/SocialSignIn.h"
#include "project/app/Application.h"
#include "project/cloud/ParseDB.h"
#include "project/facebook/FbManager.h"

namespace project::facebook {

namespace {
bool inOrder(const std::string& text, const char* first, const char* second) {
    const auto a = text.find(first);
    if (a == std::string::npos)
        return false;
    // The search resumes after the end of the first text, so the two cannot overlap.
    return text.find(second, a + std::char_traits<char>::length(first)) != std::string::npos;
}
}  // namespace

int FbUserRemover::classify(const std::optional<std::string>& message) {
    if (!message)
        return -1;
    if (inOrder(*message, removeAppPattern1, removeAppPattern2))
        return 1;
    if (inOrder(*message, deleteAccPattern1, deleteAccPattern2))
        return 2;
    return -1;
}

void FbUserRemover::tryToRemoveUserDataFomParseByError(const platform::social::GraphReply* event) {
    if (!event || event->errorCode != ERROR_CODE)
        return;
    // Outcomes 1 and 2 are handled alike; an absent or unrecognised message leaves the link in
    // place.
    if (classify(event->errorMessage) == -1)
        return;
    cloud::ParseDB::instance().updatePlayer({{"fbActive", false}, {"fbId", ""}});
    if (const auto& fb = app::Application::instance().fbManager)
        fb->logOutWithinFacebook();
}

}  // namespace project::facebook
