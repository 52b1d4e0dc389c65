#pragma once
// A Facebook friend known to the cloud.
#include <cstdint>
#include <memory>
#include <string>

namespace platform::display {
class DisplayObject;
class Texture;
}  // namespace platform::display

namespace project::cloud {

struct FriendData {
    std::string id;        // Facebook id
    std::string playerId;  // cloud player id
    std::string name;      // may be empty
    std::int32_t maxDoneLevel = 0;
    std::shared_ptr<platform::display::Texture> bitmap;       // the loaded picture, or none
    std::shared_ptr<platform::display::DisplayObject> image;  // the displayed picture
    std::shared_ptr<platform::display::DisplayObject> frameSprite;
};

}  // namespace project::cloud
