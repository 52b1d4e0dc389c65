#pragma once
// The dialogs that the level map's start-up decisions queue and that other parts of the game
// bring (the level-up and gift-quest events, the competition, the shop's sale offers, the golden
// pot, the update, all-levels-done and rate-us windows), as the map makes and recognises them.
//
// Until a part brings its window, `make` builds a framed stand-in of the asked kind (a title
// naming it and a close button), one class per kind, so the map's queue tells the kinds apart.
// A part that brings its window replaces the three functions' cases for its kinds (and the
// update rule with its own).
#include <functional>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "project/dialog/DialogClass.h"

namespace project::dialog {
class Dialog;
}

namespace project::screen::levelPack {

struct StartUpDialogs {
    enum class Kind {
        LevelUpKeyGone,
        LevelUpChestOpen,
        LevelUpFindKey,
        LevelUpWelcome,
        AllLevelsDone,
        CompetitionWelcome,
        CompetitionLeagues,
        CompetitionPrize,
        Updates,
        PushSale,
        AwesomeDeal,
        Pot,
        RateUs,
        SantaEvent,
    };
    static const char* kindName(Kind kind);

    // A new dialog of the kind; `params` is the sale record for the two sale offers, else null.
    std::function<std::shared_ptr<dialog::Dialog>(Kind kind, const nlohmann::json& params)> make;
    // The class a dialog of the kind is of, for the queue.
    std::function<dialog::DialogClass(Kind kind)> classOf;
    // What an open dialog is, when it is one of these kinds.
    std::function<std::optional<Kind>(const dialog::Dialog& dialog)> kindOf;
    // Whether the update window wants to show (the map queues it only for a forced update).
    std::function<bool()> updateShouldBeShown;

    // The set the level maps of this process use; back to the stand-ins with every other
    // service, or alone by ServiceContext::reset<StartUpDialogs>().
    static StartUpDialogs& current();
};

}  // namespace project::screen::levelPack
