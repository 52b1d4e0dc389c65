#include "project/screen/levelPack/StartUpDialogs.h"

#include "platform/core/ServiceContext.h"
#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "project/screen/levelPack/StartUpStandInDialog.h"
#include "project/util/MobileUtilsHelper.h"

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
    return "Dialog";
}

namespace {
// Calls f with the stand-in class of the kind as a type tag.
template <class F>
auto withStandIn(Kind kind, F&& f) {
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
            break;
    }
    return f(static_cast<StartUpStandIn<Kind::SantaEvent>*>(nullptr));
}

StartUpDialogs standIns() {
    StartUpDialogs d;
    d.make = [](Kind kind, const nlohmann::json& params) {
        return withStandIn(kind, [&]<class T>(T*) -> std::shared_ptr<dialog::Dialog> {
            return dialog::Dialog::create<T>(params);
        });
    };
    d.classOf = [](Kind kind) {
        return withStandIn(kind, []<class T>(T*) { return dialog::DialogClass::of<T>(); });
    };
    d.kindOf = [](const dialog::Dialog& dialog) -> std::optional<Kind> {
        if (const auto* standIn = dynamic_cast<const StartUpStandInDialog*>(&dialog))
            return standIn->kind;
        return std::nullopt;
    };
    // The update window's own rule: a forced update not yet shown as such, or a version above
    // the one last skipped.
    d.updateShouldBeShown = [] {
        const auto data = app::Application::instance().data;
        if (!data)
            return false;
        const auto newVersion = util::MobileUtilsHelper::newVersionNum;
        return (util::MobileUtilsHelper::isUpdateForced && !data->wasLastUpdatedForced()) ||
               (newVersion > data->lastUpdateVersionSkipped() && newVersion > 0);
    };
    return d;
}
}  // namespace

StartUpDialogs& StartUpDialogs::current() {
    struct Slot {
        StartUpDialogs dialogs = standIns();
    };
    return platform::core::ServiceContext::current().get<Slot>().dialogs;
}

void StartUpDialogs::reset() {
    current() = standIns();
}

}  // namespace project::screen::levelPack
