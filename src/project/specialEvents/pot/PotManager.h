#pragma once
// The golden pot's state: its saved record "potSaveData" (the boosters collected per type, the
// last type added, the flags of the map's automatic openings and the date of the last one for a
// full pot), the fill rule, the three states, the hand-off to the purchase grant and the two
// events. Static members only; the record lives in the application's save store.
//
// Sections: 1. availability  2. counts and states  3. filling  4. seen flags and the map's
//           automatic opening  5. record and purchase  6. events and seams
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "orrinFramework/util/EventSender.h"

namespace project::abstract {
class Controller;
}
namespace project::dialog::shopDialog {
class ItemData;
}

namespace project::specialEvents::pot {

class PotManager {
public:
    PotManager() = delete;

    static constexpr const char* WRONG_TYPE_MESSAGE = "Wrong booster type";
    // The boosters of the pot by type: element type - 1 holds type 1 to 5.
    using Counts = std::array<std::int32_t, 5>;

    // 1. Availability ---------------------------------------------------------------------------
    // maxDoneLevel is at least PotConfig::POT_FROM_LEVEL.
    static bool isAvailable();
    // Available, and the level being played is the first one not yet done. Asked before the
    // win is scored.
    static bool isRunningOnLevel();

    // 2. Counts and states ------------------------------------------------------------------------
    // The saved count of the type; a type outside 1 to 5 fails with WRONG_TYPE_MESSAGE. A
    // negative or non-integer count reads as 0, one above a full pot as a full pot.
    static std::int32_t getBoostersWonCount(std::int32_t type);
    static std::int32_t totalBoostersWonCount();
    static Counts boostersWonCounts();
    // Below 25; 25 to 34; 35 or more.
    static bool isNothingWon();
    static bool isHalfWon();
    static bool isAllWon();

    // 3. Filling ----------------------------------------------------------------------------------
    // The next booster of the round (from the type after the last added, wrapping from 5 to 1,
    // skipping capped types) goes into the pot and the store is written; nothing when full.
    static void winNextBooster();
    // One booster of the type, the store written; a full pot takes nothing and keeps -1 as
    // the last type. A type outside 1 to 5 fails with WRONG_TYPE_MESSAGE.
    static void winBooster(std::int32_t type);
    // The type last added (1 to 5), -1 after a win into a full pot, 0 when none.
    static std::int32_t lastBoosterWon();

    // 4. Seen flags (setters do not write the store) ----------------------------------------------
    static bool seenEmptyPot();
    static void setSeenEmptyPot(bool value);
    static bool seenHalfFullPot();
    static void setSeenHalfFullPot(bool value);
    static bool seenFullPot();
    static void setSeenFullPot(bool value);
    // Milliseconds since the epoch; missing, zero or not a number reads as 2010.
    static std::int64_t seenFullPotDate();
    static void setSeenFullPotDate(std::int64_t ms);
    // The level map's rule for opening the pot dialog by itself when it builds its start-up
    // queue: a full pot not yet seen, a buyable one not yet seen, an empty one not yet seen, or
    // a full one last seen POT_DIALOG_SHOW_INTERVAL ago or longer. When one holds, its flag (and
    // for a full pot the date, set to now) is set and true comes back; the caller writes the
    // store. Always false while the pot is not available.
    static bool takeAutomaticOpening(std::int64_t nowMs);

    // 5. Record and purchase ----------------------------------------------------------------------
    // The record, made an empty object in the save store when missing; null without a store.
    static nlohmann::json* saveData();
    // An empty record (counts, last type, flags and date all gone), the store written.
    static void clearData();
    // The purchase of the pot: its boosters are added to the stock and the pot is emptied (all
    // flags with it) in one store write, so no failure between the two can lose them. Gives the
    // counts credited; nothing is credited without a store.
    static Counts creditBoostersToStock();
    // The goods record of the pot as it stands (price 9.99, type 1 to 5 in the bundle counts
    // hammer, bomb, cross bomb, colour bomb, extra time), and the same record for what
    // creditBoostersToStock has just credited: the grant's hand-off.
    static std::shared_ptr<dialog::shopDialog::ItemData> getPurchasedData();
    static std::shared_ptr<dialog::shopDialog::ItemData> grantPurchasedPot();

    // 6. Events and seams -------------------------------------------------------------------------
    // Raised by the pot dialog after the pot was bought (the map's icon redraws).
    static inline const std::shared_ptr<orrinFramework::util::EventSender>
        boostersInPotClearedEvent = orrinFramework::util::EventSender::create();
    // Raised by the purchase grant once the pot's boosters are granted.
    static inline const std::shared_ptr<orrinFramework::util::EventSender>
        goldenPotPurchaseSuccessEvent = orrinFramework::util::EventSender::create();
    // Opens the pot dialog on the current screen (the map's pot icon).
    static void openPotDialog();
    // A new fill scene for the level's engine (DiamondsInPotDialog, unless a test installs its
    // own factory): it adds the booster of the win (unless the pot is full) and raises the
    // level's allBombsExplodeEvent when it has gone.
    static std::shared_ptr<project::abstract::Controller> createPotElement();
    static inline std::function<std::shared_ptr<project::abstract::Controller>()> potElementFactory;
};

}  // namespace project::specialEvents::pot
