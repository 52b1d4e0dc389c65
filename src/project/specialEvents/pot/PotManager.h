#pragma once
// The golden pot, as far as a won level reaches it: whether it runs on the level just won and
// the element that shows it between the win splash and the final blast, and what the map's pot
// icon reads. The pot itself (its record, the shop's purchase, its dialog) arrives with the
// special events; until then it is never available, so no level and no map shows it. Its
// record's counts and seen flags are read here as the level map's start-up needs them.
#include <cstdint>
#include <functional>
#include <memory>

#include "orrinFramework/util/EventSender.h"

namespace project::abstract {
class Controller;
}

namespace project::specialEvents::pot {

class PotManager {
public:
    PotManager() = delete;

    static constexpr std::int32_t FROM_LEVEL = 10;

    // The pot is available, maxDoneLevel is at least FROM_LEVEL and the level played is the
    // first one not yet done. Read before the level's results are written.
    static bool isRunningOnLevel(std::int32_t levelNum, std::int32_t maxDoneLevel) {
        return isAvailable && maxDoneLevel >= FROM_LEVEL && levelNum == maxDoneLevel + 1;
    }
    static inline bool isAvailable = false;
    // The map's icon column shows the pot once the player has done level FROM_LEVEL.
    static bool isMapIconAvailable(std::int32_t maxDoneLevel) {
        return isAvailable && maxDoneLevel >= FROM_LEVEL;
    }
    // Raised by the pot dialog after the pot was bought (its count starts again).
    static inline const std::shared_ptr<orrinFramework::util::EventSender>
        boostersInPotClearedEvent = orrinFramework::util::EventSender::create();
    // The pot dialog on the current screen; the pot installs what opens it.
    static void openPotDialog() {
        if (potDialogOpener)
            potDialogOpener();
    }
    static inline std::function<void()> potDialogOpener;

    // The pot's record ("potSaveData" of the save store), as far as the level map's start-up
    // reads it: the boosters collected ("booster1".."booster5"), the three seen flags and the
    // date of the last full-pot showing ("seenFullPotDateTS"). Setters do not write the store.
    static constexpr std::int32_t MIDDLE_BOOSTERS_IN_POT = 25;
    static constexpr std::int32_t MAX_BOOSTERS_IN_POT = 35;
    static constexpr std::int64_t LONG_AGO_MS = 2010;
    static std::int32_t totalBoostersWonCount();
    static bool isNothingWon() { return totalBoostersWonCount() < MIDDLE_BOOSTERS_IN_POT; }
    static bool isHalfWon() {
        const auto n = totalBoostersWonCount();
        return n >= MIDDLE_BOOSTERS_IN_POT && n < MAX_BOOSTERS_IN_POT;
    }
    static bool isAllWon() { return totalBoostersWonCount() >= MAX_BOOSTERS_IN_POT; }
    static bool seenEmptyPot();
    static void setSeenEmptyPot(bool value);
    static bool seenHalfFullPot();
    static void setSeenHalfFullPot(bool value);
    static bool seenFullPot();
    static void setSeenFullPot(bool value);
    // Milliseconds since the epoch; missing, zero or not a number reads as LONG_AGO_MS.
    static std::int64_t seenFullPotDate();
    static void setSeenFullPotDate(std::int64_t ms);

    // A new golden-pot element for the level's engine: it shows the pot and raises the level's
    // allBombsExplodeEvent when it has gone. The special events install the real one.
    static std::shared_ptr<abstract::Controller> createPotElement();
    static inline std::function<std::shared_ptr<abstract::Controller>()> potElementFactory;
};

}  // namespace project::specialEvents::pot
