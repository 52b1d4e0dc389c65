#pragma once
// The dialogs that end or interrupt a level, as the level screen makes and recognises them.
//
// The level screen turns the location's events into these dialogs and pauses the level around
// some of them; the in-level interface, the shop and the events bring the real windows. Until
// they exist, `make` builds a plain framed stand-in of the asked kind (a title naming it and a
// close button), which `kindOf` recognises. A subsystem that brings its window replaces the two
// functions' cases for its kinds; the pause window, the level-end dialogs (pre-complete,
// complete, pre-defeat, defeat), the gift quest's complete and defeat dialogs and the shop are
// the real ones.
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace project::dialog {
class Dialog;
}

namespace project::screen {

struct LevelScreenDialogs {
    enum class Kind {
        Other,
        PreComplete,
        Complete,
        EventComplete,
        Defeat,
        SantaQuestDefeat,
        PreDefeat,
        Pause,
        HelperTip,
        Shop,
        TimeConfirm,
        Batch,
        // The shop's sale offers that the level-end dialogs open.
        AwesomeDeal,
        PushSale,
    };
    static const char* kindName(Kind kind);

    // A new dialog of the kind (the shop's tab for Shop).
    std::function<std::shared_ptr<dialog::Dialog>(Kind kind, int shopTab)> make;
    // A new sale-offer dialog (AwesomeDeal or PushSale) selling the offer record.
    std::function<std::shared_ptr<dialog::Dialog>(Kind kind, const nlohmann::json& offer)>
        makeOffer;
    // The kind of window an offer opens when asked for `asked`: the push sale only for one of
    // its three packs, the deal for anything else.
    static Kind offerKind(Kind asked, const nlohmann::json& offer);
    // The window of offerKind(asked, offer), selling the offer.
    static std::shared_ptr<dialog::Dialog> makeOfferWindow(Kind asked, const nlohmann::json& offer);
    // What an open dialog is, for the pause rules.
    std::function<Kind(const dialog::Dialog& dialog)> kindOf;
    // 0 for a normal level, 1 for a gift-quest level (the saved quest-level flag).
    std::function<int()> gameState;

    // The set the level screens of this process use (in the process's service context: its
    // reset brings back the stand-ins).
    static LevelScreenDialogs& current();
};

}  // namespace project::screen
