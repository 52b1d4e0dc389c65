/*
 * Translates between dialog kinds and dialog classes, so that LevelScreen can open and recognise
 * windows without naming most of their classes. The table is a set of replaceable functions: make
 * and makeOffer turn a kind into a window, kindOf turns a window back into its kind, and gameState
 * tells which variant of an ending applies. standIns() fills the table and current() hands out the
 * one held by the service context.
 */
#include "project/screen/LevelScreenDialogs.h"

#include <nlohmann/json.hpp>

#include "DIZeroroRezor.h"
#include "platform/core/ServiceContext.h"
#include "project/app/GameStates.h"
#include "project/dialog/AwesomeDealDialog.h"
#include "project/dialog/BatchDialog.h"
#include "project/dialog/HelperTipDialog.h"
#include "project/dialog/TimeConfirmDialog.h"
#include "project/dialog/levelEnd/CompleteDialog.h"
#include "project/dialog/levelEnd/DefeatDialog.h"
#include "project/dialog/levelEnd/PreCompleteDialog.h"
#include "project/dialog/levelEnd/PreDefeatDialog.h"
#include "project/dialog/pauseDialog/PauseDialog.h"
#include "project/dialog/pushSaleDialog/PushSaleDialog.h"
#include "project/dialog/shopDialog/ShopDialog.h"
#include "project/screen/LevelStandInDialog.h"
#include "project/specialEvents/xmasGift/SantaQuestDefeatDialog.h"
#include "project/specialEvents/xmasGift/complete/EventCompleteDialog.h"

namespace project::screen {

namespace xmasGift = specialEvents::xmasGift;

// The switch has no default, so a compiler that checks enum switches can point out a kind added
// without a name. Other, and a value outside the enum, end up as "Dialog".
const char* LevelScreenDialogs::kindName(Kind kind) {
    switch (kind) {
        case Kind::PreComplete:
            return "PreCompleteDialog";
        case Kind::Complete:
            return "CompleteDialog";
        case Kind::EventComplete:
            return "EventCompleteDialog";
        case Kind::Defeat:
            return "DefeatDialog";
        case Kind::SantaQuestDefeat:
            return "SantaQuestDefeatDialog";
        case Kind::PreDefeat:
            return "PreDefeatDialog";
        case Kind::Pause:
            return "PauseDialog";
        case Kind::HelperTip:
            return "HelperTipDialog";
        case Kind::Shop:
            return "ShopDialog";
        case Kind::TimeConfirm:
            return "TimeConfirmDialog";
        case Kind::Batch:
            return "BatchDialog";
        case Kind::AwesomeDeal:
            return "AwesomeDealDialog";
        case Kind::PushSale:
            return "PushSaleDialog";
        case Kind::Other:
            break;
    }
    return "Dialog";
}

// PushSale needs both: the caller asks for it and the offer's product is a push-sale one. Asking
// for PushSale with another product gives AwesomeDeal, as does asking for a different kind, in
// which case the offer is not even read.
LevelScreenDialogs::Kind LevelScreenDialogs::offerKind(Kind asked, const nlohmann::json& offer) {
    if (asked == Kind::PushSale && dialog::pushSaleDialog::PushSaleDialog::isPushSaleProduct(
                                       DIZeroroRezor::offerProduct(offer)))
        return Kind::PushSale;
    return Kind::AwesomeDeal;
}

std::shared_ptr<dialog::Dialog> LevelScreenDialogs::makeOfferWindow(Kind asked,
                                                                    const nlohmann::json& offer) {
    if (offerKind(asked, offer) == Kind::PushSale)
        return dialog::Dialog::create<dialog::pushSaleDialog::PushSaleDialog>(offer);
    return dialog::Dialog::create<dialog::AwesomeDealDialog>(offer);
}

namespace {
LevelScreenDialogs standIns() {
    LevelScreenDialogs d;
    using Kind = LevelScreenDialogs::Kind;
    namespace end = dialog::levelEnd;
    d.make = [](Kind kind, int tab) -> std::shared_ptr<dialog::Dialog> {
        switch (kind) {
            case Kind::Pause:
                return dialog::Dialog::create<dialog::pauseDialog::PauseDialog>();
            case Kind::PreComplete:
                return dialog::Dialog::create<end::PreCompleteDialog>();
            case Kind::Complete:
                return dialog::Dialog::create<end::CompleteDialog>();
            case Kind::PreDefeat:
                return dialog::Dialog::create<end::PreDefeatDialog>();
            case Kind::Defeat:
                return dialog::Dialog::create<end::DefeatDialog>();
            case Kind::TimeConfirm:
                return dialog::Dialog::create<dialog::TimeConfirmDialog>();
            case Kind::HelperTip:
                return dialog::HelperTipDialog::create();
            case Kind::Batch:
                return dialog::Dialog::create<dialog::BatchDialog>("CONTINUES", 1,
                                                                   "free_bonus_desc");
            case Kind::Shop:
                return dialog::Dialog::create<dialog::shopDialog::ShopDialog>(tab);
            case Kind::EventComplete:
                return dialog::Dialog::create<xmasGift::complete::EventCompleteDialog>();
            case Kind::SantaQuestDefeat:
                return dialog::Dialog::create<xmasGift::SantaQuestDefeatDialog>();
            // AwesomeDeal, PushSale and Other end here. The two offer windows are built from an
            // offer, which make has no parameter for, so makeOffer creates them; the window made
            // here is given its kind instead.
            default:
                return dialog::Dialog::create<LevelStandInDialog>(kind, tab);
        }
    };
    d.makeOffer = [](Kind kind, const nlohmann::json& offer) {
        return LevelScreenDialogs::makeOfferWindow(kind, offer);
    };
    d.kindOf = [](const dialog::Dialog& dialog) {
        // This class can be created for several kinds, so the class alone does not tell which; the
        // answer is the kind it carries.
        if (const auto* standIn = dynamic_cast<const LevelStandInDialog*>(&dialog))
            return standIn->kind;
        // The first match wins, so a class derived from another one in this chain must be tested
        // ahead of it.
        if (dynamic_cast<const dialog::pauseDialog::PauseDialog*>(&dialog))
            return Kind::Pause;
        if (dynamic_cast<const end::PreCompleteDialog*>(&dialog))
            return Kind::PreComplete;
        if (dynamic_cast<const end::CompleteDialog*>(&dialog))
            return Kind::Complete;
        if (dynamic_cast<const end::PreDefeatDialog*>(&dialog))
            return Kind::PreDefeat;
        if (dynamic_cast<const end::DefeatDialog*>(&dialog))
            return Kind::Defeat;
        if (dynamic_cast<const xmasGift::complete::EventCompleteDialog*>(&dialog))
            return Kind::EventComplete;
        if (dynamic_cast<const xmasGift::SantaQuestDefeatDialog*>(&dialog))
            return Kind::SantaQuestDefeat;
        if (dynamic_cast<const dialog::TimeConfirmDialog*>(&dialog))
            return Kind::TimeConfirm;
        if (dynamic_cast<const dialog::HelperTipDialog*>(&dialog))
            return Kind::HelperTip;
        if (dynamic_cast<const dialog::BatchDialog*>(&dialog))
            return Kind::Batch;
        if (dynamic_cast<const dialog::pushSaleDialog::PushSaleDialog*>(&dialog))
            return Kind::PushSale;
        if (dynamic_cast<const dialog::AwesomeDealDialog*>(&dialog))
            return Kind::AwesomeDeal;
        if (dynamic_cast<const dialog::shopDialog::ShopDialog*>(&dialog))
            return Kind::Shop;
        // A new kind that pauses the level needs a test in this chain as well as a case in make:
        // LevelScreen decides by this answer whether to put the clock back, and for Other it only
        // starts the engine.
        return Kind::Other;
    };
    // Read afresh at each call, so the answer follows the current state. LevelScreen calls it
    // without a null test, unlike make and kindOf, so a replacement table has to set it.
    d.gameState = [] { return app::GameStates::GetGameState(); };
    return d;
}
}  // namespace

LevelScreenDialogs& LevelScreenDialogs::current() {
    // The local type is the key under which the context holds the table, and its initialiser fills
    // the table from standIns(). The table is returned by reference, so a function replaced in it
    // takes effect the next time LevelScreen asks for it.
    struct Slot {
        LevelScreenDialogs dialogs = standIns();
    };
    return platform::core::ServiceContext::current().get<Slot>().dialogs;
}

}  // namespace project::screen
