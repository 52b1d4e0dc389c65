#pragma once
// The view base of the leaderboard's rows, avatars and panels: it draws by name from the game
// library first and the common atlas second, in the leaderboard font, and reaches the
// competition's own art while that is loaded.
#include <string>

#include "project/location/QuickView.h"

namespace project::specialEvents::competition {

class LeaderBoardView : public location::QuickView {
public:
    static Atlas atlasCommon();
    static Library libraryCommon();
    // The competition's art; null while it is not in memory.
    static Atlas atlasLeaders();
    static Library libraryLeaders();
    static std::string getFontName() { return "za_dod_main"; }
};

}  // namespace project::specialEvents::competition
