#pragma once
// Scores a won level and records it: best stars and best score kept apart, the highest level
// done, the first-win attribution events, the level-up step, the day's statistics, the
// competition's collected tiles, a cloud sync and the victory row. Made by the complete dialogs
// when they open; the four values stay readable for their display.
//
// The score rule, shared with FailuresDataCalculator:
//   time part  = int((3 x three-star frames - frames left) / 60)   (grows as the time left shrinks)
//   match part = matchCount
//   bomb part  = 10 x bombCount
#include <cstdint>

#include <nlohmann/json.hpp>

#include "project/abstract/Controller.h"

namespace project::location {

class WinDataCalculator : public abstract::Controller {
public:
    struct Score {
        std::int32_t time = 0;
        std::int32_t match = 0;
        std::int32_t bomb = 0;
        std::int32_t total() const { return time + match + bomb; }
    };
    static Score score(std::int32_t treeStarFrames, std::int32_t framesLeft,
                       std::int32_t matchCount, std::int32_t bombCount);
    // The current level's score and row ("Victories" and "Failures" carry the same fields).
    static Score currentScore();
    static nlohmann::json recordFields(std::int32_t levelScore, std::int32_t stars);
    // Stars held by the countdown now (3 without one).
    static std::int32_t currentStars();

    void calculateAndWriteData();

    std::int32_t levelSore = 0;
    std::int32_t timeScore = 0;
    std::int32_t matchScore = 0;
    std::int32_t bombScore = 0;

    static constexpr std::int32_t TUTORIAL_LEVEL = 8;
    static constexpr std::int32_t ACHIEVED_LEVEL = 14;
};

}  // namespace project::location
