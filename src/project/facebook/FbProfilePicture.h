#pragma once
// Profile pictures as display objects: on the level map beside the level each person has
// reached, and in the complete dialog's friends' ranking. What stands here are the placement
// and text rules both use; the display objects arrive with the level map's layout positions.
#include <cstdint>
#include <string>

namespace project::facebook {

class FbProfilePicture {
public:
    // Pictures are scaled so that their longer side is this many design units.
    static constexpr double PICTURE_SIDE = 100;
    // A ranking cell shows this many UTF-16 code units of a name, then "..".
    static constexpr std::size_t NAME_UNITS = 10;
    // The player's own texts in a ranking cell; everyone else's are white.
    static constexpr std::uint32_t OWN_TEXT_COLOR = 0xFFBB96;
    static constexpr std::uint32_t TEXT_COLOR = 0xFFFFFF;

    // The level a picture stands at: the one after the highest done, or the last when all are.
    static std::int32_t pictureLevel(std::int32_t maxDoneLevel, std::int32_t maxLevelCount);
    // The scale that brings a picture's longer side to PICTURE_SIDE (a square by its height).
    static double pictureScale(double width, double height);
    // The name of a ranking cell: whole up to NAME_UNITS code units, else its first NAME_UNITS
    // followed by ".." (a surrogate pair is never split).
    static std::string cellName(const std::string& utf8);

    struct Point {
        double x, y;
    };
    // The map position (stage units) of a picture for a level's layout position (design
    // units): y + 7680 and x - 100, the horizontal stretch of the level buttons (a = 400,
    // D = 2048) to the stage width, then +118 / -80. unitsPerDesign converts design units.
    static Point mapPosition(Point layout, double stageWidth, double unitsPerDesign);
    // x' = (a(W - D) - xW + 2ax) / (2a - D).
    static double stretchX(double x, double a, double d, double w);
};

}  // namespace project::facebook
