/*
 * Turns one player row from the cloud into a friend record, or into nothing when either id is
 * unusable; other odd fields fall back to a default and keep the row.
 */
#include "project/cloud/FriendData.h"

#include <limits>

#include "orrinFramework/util/DynamicValue.h"
#include "project/cloud/facebook/friends/FbAvatarUrlFactory.h"

namespace project::cloud {

namespace {
constexpr std::size_t MAX_TEXT = 256;

// A missing key, a non-text value and an over-long text all read as empty.
std::string textOr(const nlohmann::json& row, const char* key) {
    auto it = row.find(key);
    if (it == row.end() || !it->is_string() || it->get_ref<const std::string&>().size() > MAX_TEXT)
        return {};
    return it->get<std::string>();
}
}  // namespace

std::optional<FriendData> FriendData::createFriendDataFromCloudObject(const nlohmann::json& row) {
    if (!row.is_object())
        return std::nullopt;
    FriendData f;
    f.id = textOr(row, "fbId");
    f.playerId = textOr(row, "objectId");
    if (f.id.empty() || f.playerId.empty())
        return std::nullopt;
    const std::string url = facebook::friends::FbAvatarUrlFactory::getAvatarURL(f.id);
    if (!url.empty())
        f.pictureURL = url;
    const auto level = orrinFramework::util::DynamicValue::toInt(
        orrinFramework::util::DynamicValue::get(row, "maxDoneLevel"));
    f.maxDoneLevel = level < 0 ? 0 : level;
    // The key's presence decides, so a nickname of the wrong type gives an empty name and "name"
    // is not consulted.
    f.name = row.contains("nickname") ? textOr(row, "nickname") : textOr(row, "name");
    return f;
}

}  // namespace project::cloud
