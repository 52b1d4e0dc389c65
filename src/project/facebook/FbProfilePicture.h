#pragma once
// Profile pictures as display objects: on the level map beside the level each person has
// reached, and in the complete dialog's friends' ranking as a column of cells.
//
// Sections: 1. rules (placement, scale, names)  2. display objects
#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/Point.h"
#include "project/abstract/Controller.h"

namespace platform::display {
class DisplayObjectContainer;
class Image;
class Sprite;
class Texture;
}  // namespace platform::display
namespace project::cloud {
struct FriendData;
}

namespace project::facebook {

class FbProfilePicture : public abstract::Controller {
public:
    // 1. Rules ---------------------------------------------------------------------------------
    // Pictures are scaled so that their longer side is this many design units.
    static constexpr double PICTURE_SIDE = 100;
    // A ranking cell shows this many UTF-16 code units of a name, then "..".
    static constexpr std::size_t NAME_UNITS = 10;
    // The player's own texts in a ranking cell; everyone else's are white.
    static constexpr std::uint32_t OWN_TEXT_COLOR = 0xFFBB96;
    static constexpr std::uint32_t TEXT_COLOR = 0xFFFFFF;
    // Map pictures on long phones are this much larger.
    static constexpr double LONG_PHONE_SCALE = 1.3;
    // The height of one ranking cell, design units (the complete dialog's step between cells).
    static constexpr double CELL_HEIGHT = 240;

    // The level a picture stands at: the one after the highest done, or the last when all are.
    static std::int32_t pictureLevel(std::int32_t maxDoneLevel, std::int32_t maxLevelCount);
    // The scale that brings a picture's longer side to PICTURE_SIDE (a square by its height).
    static double pictureScale(double width, double height);
    // The name of a ranking cell: whole up to NAME_UNITS code units, else its first NAME_UNITS
    // followed by ".." (a surrogate pair is never split).
    static std::string cellName(const std::string& utf8);
    // The first `units` UTF-16 code units of a name followed by `ellipsis` when it is longer,
    // else the name whole; a character (a surrogate pair) is never split, so a pair that would
    // be cut is left out.
    static std::string cutName(const std::string& utf8, std::size_t units,
                               const std::string& ellipsis);

    struct Point {
        double x, y;
    };
    // The map position (stage units) of a picture for a level's layout position (design
    // units): y + 7680 and x - 100, the horizontal stretch of the level buttons (a = 400,
    // D = 2048) to the stage width, then +118 / -80. unitsPerDesign converts design units.
    static Point mapPosition(Point layout, double stageWidth, double unitsPerDesign);
    // x' = (a(W - D) - xW + 2ax) / (2a - D).
    static double stretchX(double x, double a, double d, double w);

    // 2. Display objects -----------------------------------------------------------------------
    // The framed picture of a person, added to content at the map position of the level the
    // person is on (a friend: its maxDoneLevel; the player: the save store's). A friend without
    // a picture is skipped (null, image left unset); the player without one gets "icon_santa".
    // The shown picture is stored in friendData.image.
    std::shared_ptr<platform::display::Sprite> addProfilePicture(
        cloud::FriendData& friendData,
        const std::shared_ptr<platform::display::DisplayObjectContainer>& content,
        bool isFriend = true);
    // One ranking cell at pos (stage units): "num.", the frame ("userCell2" for the player,
    // else "friendCell2") holding the picture ("icon_santa" without one), the cut name and,
    // withScores, the score below it; the player's texts in OWN_TEXT_COLOR.
    std::shared_ptr<platform::display::Sprite> createVerticalFbUserCell(
        platform::display::Point pos, std::int32_t num, const std::string& name,
        std::shared_ptr<platform::display::Texture> avatarBitmap = nullptr,
        bool withScores = true, std::int32_t score = 0, bool isYou = false);
    // The image of a picture (or "icon_santa" for none), PICTURE_SIDE design units on its
    // longer side, its pivot at its centre. Null when neither exists.
    std::shared_ptr<platform::display::Image> pictureImage(
        const std::shared_ptr<platform::display::Texture>& picture) const;
};

}  // namespace project::facebook
