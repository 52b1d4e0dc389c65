#pragma once
// How a screen change opens the level map: every caller makes one (create()), sets what applies
// with the chained setters, and hands it to the map, which copies the values and keeps no
// reference:  LevelPack::create(LevelPackInitData::create().setWithAds().setFromLevelNum(n))
#include <cstdint>

namespace project::screen::levelPack {

class LevelPackInitData {
public:
    // Queue the all-levels-done dialog.
    bool isFinalLevel = false;
    // The level the map starts at instead of the last done one; -1 for none. A value above the
    // level count is ignored.
    std::int32_t fromLevelNum = -1;
    // Opened after a completed level: only then may the rate-us dialog be queued.
    bool afterComplete = false;
    // Handed to the competition's check of its own dialogs; set directly by its one user.
    bool afterCompetitionPrizeAchieved = false;
    // Ask for a full-screen ad on entry (shown only from the ads' level on).
    bool withAds = false;

    static LevelPackInitData create() { return {}; }
    LevelPackInitData& setFromLevelNum(std::int32_t value) {
        fromLevelNum = value;
        return *this;
    }
    LevelPackInitData& setIsFinalLevel() {
        isFinalLevel = true;
        return *this;
    }
    LevelPackInitData& setWithAds() {
        withAds = true;
        return *this;
    }
    LevelPackInitData& setAfterComplete() {
        afterComplete = true;
        return *this;
    }
};

}  // namespace project::screen::levelPack
