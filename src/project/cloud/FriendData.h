#pragma once
// A person shown beside the player: a Facebook friend who plays (the level map's pictures, the
// complete dialog's ranking), and the base of the competition's player record.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace platform::display {
class DisplayObject;
class DisplayObjectContainer;
class Texture;
}  // namespace platform::display

namespace project::cloud {

struct FriendData {
    std::string id;        // Facebook id (the player's own picture request uses "1")
    std::string playerId;  // cloud player id
    std::optional<std::string> pictureURL;  // none: no picture to load
    std::shared_ptr<platform::display::Texture> bitmap;       // the loaded picture, or none
    std::shared_ptr<platform::display::DisplayObject> image;  // the picture as shown
    // The generated face of a leaderboard entry without a picture (the competition's record).
    std::shared_ptr<platform::display::DisplayObject> mesh;
    std::int32_t maxDoneLevel = 0;
    std::string name;  // may be empty
    std::int32_t score = 0;
    bool isYou = false;
    // The level map's frame holding the picture, kept so the map can take it down.
    std::shared_ptr<platform::display::DisplayObject> frameSprite;
    std::int32_t place = 0;

    // From a Player row of "findPlayersByFbIds": the name is "nickname" whenever the row has
    // that key (even ""), else "name". Nothing for a row without a usable fbId or objectId.
    static std::optional<FriendData> createFriendDataFromCloudObject(const nlohmann::json& row);
};

}  // namespace project::cloud
