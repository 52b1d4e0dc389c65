/*
 * Supplies the functions through which the level map's start-up dialogs are made and recognised by
 * kind. Two switch helpers turn a runtime kind into a compile-time class; make and classOf use
 * them, and kindOf goes the other way from a dialog object to its kind. The set of functions lives
 * in a slot of the service context, reached through current(), and is dropped at a context reset.
 * A new kind has to be added to each switch and to kindOf.
 */
#include "project/screen/levelPack/StartUpDialogs.h"

#include "platform/core/ServiceContext.h"
#include "project/dialog/AllLevelsDoneDialog.h"
#include "project/dialog/AwesomeDealDialog.h"
#include "project/dialog/UpdatesDialog.h"
#include "project/dialog/pushSaleDialog/PushSaleDialog.h"
#include "project/dialog/rateUs/RateUsDialog.h"
#include "project/screen/LevelScreenDialogs.h"
#include "project/screen/levelPack/StartUpStandInDialog.h"
#include "project/specialEvents/competition/CompetitionLeaguesDialog.h"
#include "project/specialEvents/competition/CompetitionPrizeDialog.h"
#include "project/specialEvents/competition/CompetitionWelcomeDialog.h"
#include "project/specialEvents/levelUp/LevelUpChestOpenDialog.h"
#include "project/specialEvents/levelUp/LevelUpFindKeyDialog.h"
#include "project/specialEvents/levelUp/LevelUpKeyGoneDialog.h"
#include "project/specialEvents/levelUp/LevelUpWelcomeDialog.h"
#include "project/specialEvents/pot/PotDialog.h"
#include "project/specialEvents/xmasGift/SantaEventDialog.h"

namespace project::screen::levelPack {

using Kind = StartUpDialogs::Kind;

const char* StartUpDialogs::kindName(Kind kind) {
    switch (kind) {
        case Kind::LevelUpKeyGone:
            return "LevelUpKeyGoneDialog";
        case Kind::LevelUpChestOpen:
            return "LevelUpChestOpenDialog";
        case Kind::LevelUpFindKey:
            return "LevelUpFindKeyDialog";
        case Kind::LevelUpWelcome:
            return "LevelUpWelcomeDialog";
        case Kind::AllLevelsDone:
            return "AllLevelsDoneDialog";
        case Kind::CompetitionWelcome:
            return "CompetitionWelcomeDialog";
        case Kind::CompetitionLeagues:
            return "CompetitionLeaguesDialog";
        case Kind::CompetitionPrize:
            return "CompetitionPrizeDialog";
        case Kind::Updates:
            return "UpdatesDialog";
        case Kind::PushSale:
            return "PushSaleDialog";
        case Kind::AwesomeDeal:
            return "AwesomeDealDialog";
        case Kind::Pot:
            return "PotDialog";
        case Kind::RateUs:
            return "RateUsDialog";
        case Kind::SantaEvent:
            return "SantaEventDialog";
    }
    // Reached only by a value outside the enum, as each kind returns above.
    return "Dialog";
}

namespace {
// Calls f with the stand-in class of the kind as a type tag.
template <class F>
auto withStandIn(Kind kind, F&& f) {
    // The null pointers carry only a type and must not be dereferenced. As the return type is
    // deduced, f has to return the same type for each kind.
    switch (kind) {
        case Kind::LevelUpKeyGone:
            return f(static_cast<StartUpStandIn<Kind::LevelUpKeyGone>*>(nullptr));
        case Kind::LevelUpChestOpen:
            return f(static_cast<StartUpStandIn<Kind::LevelUpChestOpen>*>(nullptr));
        case Kind::LevelUpFindKey:
            return f(static_cast<StartUpStandIn<Kind::LevelUpFindKey>*>(nullptr));
        case Kind::LevelUpWelcome:
            return f(static_cast<StartUpStandIn<Kind::LevelUpWelcome>*>(nullptr));
        case Kind::AllLevelsDone:
            return f(static_cast<StartUpStandIn<Kind::AllLevelsDone>*>(nullptr));
        case Kind::CompetitionWelcome:
            return f(static_cast<StartUpStandIn<Kind::CompetitionWelcome>*>(nullptr));
        case Kind::CompetitionLeagues:
            return f(static_cast<StartUpStandIn<Kind::CompetitionLeagues>*>(nullptr));
        case Kind::CompetitionPrize:
            return f(static_cast<StartUpStandIn<Kind::CompetitionPrize>*>(nullptr));
        case Kind::Updates:
            return f(static_cast<StartUpStandIn<Kind::Updates>*>(nullptr));
        case Kind::PushSale:
            return f(static_cast<StartUpStandIn<Kind::PushSale>*>(nullptr));
        case Kind::AwesomeDeal:
            return f(static_cast<StartUpStandIn<Kind::AwesomeDeal>*>(nullptr));
        case Kind::Pot:
            return f(static_cast<StartUpStandIn<Kind::Pot>*>(nullptr));
        case Kind::RateUs:
            return f(static_cast<StartUpStandIn<Kind::RateUs>*>(nullptr));
        case Kind::SantaEvent:
            // Leaves the switch for the return below it, so the function ends in a value on every
            // path.
            break;
    }
    return f(static_cast<StartUpStandIn<Kind::SantaEvent>*>(nullptr));
}

// Calls f with the class of the kind's real window as a type tag; false for a kind that has
// only its stand-in.
template <class F>
bool withWindow(Kind kind, F&& f) {
    switch (kind) {
        case Kind::Updates:
            f(static_cast<dialog::UpdatesDialog*>(nullptr));
            return true;
        case Kind::AllLevelsDone:
            f(static_cast<dialog::AllLevelsDoneDialog*>(nullptr));
            return true;
        case Kind::RateUs:
            f(static_cast<dialog::rateUs::RateUsDialog*>(nullptr));
            return true;
        case Kind::CompetitionWelcome:
            f(static_cast<specialEvents::competition::CompetitionWelcomeDialog*>(nullptr));
            return true;
        case Kind::CompetitionLeagues:
            f(static_cast<specialEvents::competition::CompetitionLeaguesDialog*>(nullptr));
            return true;
        case Kind::LevelUpKeyGone:
            f(static_cast<specialEvents::levelUp::LevelUpKeyGoneDialog*>(nullptr));
            return true;
        case Kind::LevelUpChestOpen:
            f(static_cast<specialEvents::levelUp::LevelUpChestOpenDialog*>(nullptr));
            return true;
        case Kind::LevelUpFindKey:
            f(static_cast<specialEvents::levelUp::LevelUpFindKeyDialog*>(nullptr));
            return true;
        case Kind::LevelUpWelcome:
            f(static_cast<specialEvents::levelUp::LevelUpWelcomeDialog*>(nullptr));
            return true;
        case Kind::SantaEvent:
            f(static_cast<specialEvents::xmasGift::SantaEventDialog*>(nullptr));
            return true;
        case Kind::Pot:
            f(static_cast<specialEvents::pot::PotDialog*>(nullptr));
            return true;
        default:
            return false;
    }
}

StartUpDialogs standIns() {
    StartUpDialogs d;
    d.make = [](Kind kind, const nlohmann::json& params) {
        using Level = LevelScreenDialogs::Kind;
        // The two offers come first because their windows are built from the params by the level
        // screen's own factory, which has its own Kind enum; hence the translation.
        if (kind == Kind::PushSale || kind == Kind::AwesomeDeal)
            return LevelScreenDialogs::makeOfferWindow(
                kind == Kind::PushSale ? Level::PushSale : Level::AwesomeDeal, params);
        std::shared_ptr<dialog::Dialog> made;
        if (withWindow(kind, [&]<class T>(T*) { made = dialog::Dialog::create<T>(); }))
            return made;
        return withStandIn(kind, [&]<class T>(T*) -> std::shared_ptr<dialog::Dialog> {
            return dialog::Dialog::create<T>(params);
        });
    };
    d.classOf = [](Kind kind) {
        if (kind == Kind::PushSale)
            return dialog::DialogClass::of<dialog::pushSaleDialog::PushSaleDialog>();
        if (kind == Kind::AwesomeDeal)
            return dialog::DialogClass::of<dialog::AwesomeDealDialog>();
        dialog::DialogClass cls;
        if (withWindow(kind, [&]<class T>(T*) { cls = dialog::DialogClass::of<T>(); }))
            return cls;
        return withStandIn(kind, []<class T>(T*) { return dialog::DialogClass::of<T>(); });
    };
    // Tests the object's real type, so it also knows dialogs that did not come from make. A class
    // derived from a listed one matches as well; if one listed class ever derived from another,
    // the derived one would have to be tested first.
    d.kindOf = [](const dialog::Dialog& dialog) -> std::optional<Kind> {
        if (const auto* standIn = dynamic_cast<const StartUpStandInDialog*>(&dialog))
            return standIn->kind;
        if (dynamic_cast<const dialog::UpdatesDialog*>(&dialog))
            return Kind::Updates;
        if (dynamic_cast<const dialog::pushSaleDialog::PushSaleDialog*>(&dialog))
            return Kind::PushSale;
        if (dynamic_cast<const dialog::AwesomeDealDialog*>(&dialog))
            return Kind::AwesomeDeal;
        if (dynamic_cast<const dialog::AllLevelsDoneDialog*>(&dialog))
            return Kind::AllLevelsDone;
        if (dynamic_cast<const dialog::rateUs::RateUsDialog*>(&dialog))
            return Kind::RateUs;
        if (dynamic_cast<const specialEvents::competition::CompetitionWelcomeDialog*>(&dialog))
            return Kind::CompetitionWelcome;
        if (dynamic_cast<const specialEvents::competition::CompetitionLeaguesDialog*>(&dialog))
            return Kind::CompetitionLeagues;
        if (dynamic_cast<const specialEvents::competition::CompetitionPrizeDialog*>(&dialog))
            return Kind::CompetitionPrize;
        if (dynamic_cast<const specialEvents::levelUp::LevelUpKeyGoneDialog*>(&dialog))
            return Kind::LevelUpKeyGone;
        if (dynamic_cast<const specialEvents::levelUp::LevelUpChestOpenDialog*>(&dialog))
            return Kind::LevelUpChestOpen;
        if (dynamic_cast<const specialEvents::levelUp::LevelUpFindKeyDialog*>(&dialog))
            return Kind::LevelUpFindKey;
        if (dynamic_cast<const specialEvents::levelUp::LevelUpWelcomeDialog*>(&dialog))
            return Kind::LevelUpWelcome;
        if (dynamic_cast<const specialEvents::xmasGift::SantaEventDialog*>(&dialog))
            return Kind::SantaEvent;
        if (dynamic_cast<const specialEvents::pot::PotDialog*>(&dialog))
            return Kind::Pot;
        // A dialog that is none of the start-up kinds; callers must expect the empty result.
        return std::nullopt;
    };
    // Asks again at each call rather than keeping an answer from when the set was built.
    d.updateShouldBeShown = [] { return dialog::UpdatesDialog::shouldBeShown(); };
    return d;
}
}  // namespace

namespace {
// A type of its own for the context to store; the initialiser fills it with the default functions
// as soon as it is constructed.
struct DialogsSlot {
    StartUpDialogs dialogs = standIns();
};
// The constant exists only for its initialiser, which registers the callback during static
// initialisation. Dropping the slot at a reset discards any functions replaced through current(),
// so the next use starts from the defaults.
[[maybe_unused]] const bool registered = platform::core::ServiceContext::atReset<StartUpDialogs>(
    [] { platform::core::ServiceContext::current().drop<DialogsSlot>(); });
}  // namespace

// Returns the stored set itself, so assigning to a member changes it for later callers in the same
// context. Fetch it anew after a reset instead of keeping the reference, because the slot behind
// it is dropped.
StartUpDialogs& StartUpDialogs::current() {
    return platform::core::ServiceContext::current().get<DialogsSlot>().dialogs;
}

}  // namespace project::screen::levelPack
