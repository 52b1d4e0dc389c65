/*
 * Shows a chest, pops in its title and button after short delays, and on a tap swaps the chest to
 * its opening animation. Once that has run far enough, startReward() credits the prize and sends
 * the boosters flying; the end of the flight, or the lack of a prize to show, closes the dialog.
 * destroy() then finishes the iteration and changes to a new level map. The delayed steps and
 * listeners hold a weak pointer and test isDisposed, because they can fire after the dialog has
 * gone.
 */
#include "project/specialEvents/competition/CompetitionPrizeDialog.h"

#include <algorithm>
#include <functional>
#include <numbers>
#include <stdexcept>

#include "DIZeroroRezor.h"
#include "Main.h"
#include "orrinFramework/device/DeviceInfo.h"
#include "orrinFramework/managers/AdManager.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "orrinFramework/motion/TransitionsOrrin.h"
#include "orrinFramework/platforms/AndroidBackButton.h"
#include "platform/display/Sprite.h"
#include "platform/tween/Juggler.h"
#include "platform/tween/Transitions.h"
#include "project/app/Application.h"
#include "project/buttons/LargeButton.h"
#include "project/data/AppData.h"
#include "project/screen/levelPack/LevelPack.h"
#include "project/screen/levelPack/LevelPackInitData.h"
#include "project/specialEvents/competition/CompetitionBonusAnimator.h"
#include "project/specialEvents/competition/managers/CompetitionManager.h"
#include "project/specialEvents/competition/util/CompetitionLog.h"
#include "project/util/ImageUtil.h"
#include "project/util/TextFieldWithShadow.h"
#include "project/util/TextUtil.h"
#include "zentrope/display/LibraryZentrope.h"
#include "zentrope/display/Movie.h"

namespace project::specialEvents::competition {

using orrinFramework::motion::MainJuggler;
using orrinFramework::motion::TransitionsOrrin;

namespace {
constexpr std::uint32_t GREY = 0x5A6470;
// Indexed by the CHEST_TYPE_ constants, so the order must match theirs. A digit completes the
// name: type 2 shows "bronze_chest_animation_mc1" while closed and "bronze_chest_animation_mc2"
// when opened.
constexpr const char* PREFIXES[] = {"gold_chest_animation_mc", "silver_chest_animation_mc",
                                    "bronze_chest_animation_mc", "copper_chest_animation_mc"};
double radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}
}  // namespace

CompetitionPrizeDialog::CompetitionPrizeDialog(int chestType) : _chestType(chestType) {
    // Past this check _chestType stays within 0..3 for the dialog's whole life.
    if (chestType < CHEST_TYPE_GOLD || chestType > CHEST_TYPE_COPPER)
        throw std::invalid_argument(
            "For chest type use CompetitionLevelCompleteDialog.CHEST_TYPE_XXXX");
}

std::string CompetitionPrizeDialog::chestPrefix(int chestType) {
    // Callers may pass any int here, so the index is clamped to stay inside the array: -1 gives
    // gold, 7 gives copper.
    return PREFIXES[std::clamp(chestType, CHEST_TYPE_GOLD, CHEST_TYPE_COPPER)];
}

bool CompetitionPrizeDialog::checkData(const std::vector<project::data::GiftBoosterData>& gift) {
    const auto& column = dialog::bonusAnimator::BonusAnimator::COLUMN;
    // One matching entry is enough, and the others may be zero or outside the column. An empty
    // list gives false.
    return std::any_of(gift.begin(), gift.end(), [&](const auto& g) {
        return g.count > 0 && std::find(column.begin(), column.end(), g.bonusName) != column.end();
    });
}

void CompetitionPrizeDialog::showChest(const std::string& name, bool loop) {
    if (_chestAni) {
        // The old movie leaves the juggler before it leaves the display, so it is not advanced
        // after its removal.
        MainJuggler::get().remove(
            std::dynamic_pointer_cast<zentrope::display::Movie>(_chestAni).get());
        _chestAni->removeFromParent(true);
        _chestAni.reset();
    }
    // Recorded even when the library lacks the animation; _chestAni then stays null.
    _chestName = name;
    const auto lib = libraryCommon();
    if (!lib || !lib->containsAnimation(name))
        return;
    _chestAni = drawAni(name, loop, false, lib);
}

void CompetitionPrizeDialog::create() {
    createBlackBack(BACKDROP_OPACITY);
    createPanel();
    // With a zero size and the panel at the middle of the stage, child coordinates count from the
    // centre: before adapting, the title sits at -384 and the button at 400.
    _dWidth = 0;
    _dHeight = 0;
    // Dividing by scaleY turns the banner's height into stage units. Half of it comes off the
    // panel's y, so a banner of 100 units lifts the panel by 50.
    const double banner =
        app().ads && app().ads->isBottomAds ? DIZeroroRezor::BANNERAD_HEIGHT / Main::scaleY : 0.0;
    _panel->setPosition(Main::stageWidth / 2, (Main::stageHeight - banner) / 2);
    if (orrinFramework::device::DeviceInfo::isPhone) {
        // Multiplies the scale already set. Missing app data counts as no purchase and gives 1.1.
        const auto& data = appData();
        iphoneScale *= data && data->wasAnyPurchase ? 1.2 : 1.1;
    }
    _panel->setScale(iphoneScale);

    if (const auto lib = libraryCommon(); lib && lib->containsAnimation("present_open_shine_bg1"))
        _lightRaysCircleEffect = drawAni("present_open_shine_bg1", false, false, lib);
    showChest(chestPrefix(_chestType) + "1", false);
    tweenDialog();

    const std::weak_ptr<CompetitionPrizeDialog> weak = weakSelf<CompetitionPrizeDialog>();
    // Both delays count from here, not from the end of the opening tween: the title and button
    // come at 0.2 s, the looping rays at 0.65 s.
    MainJuggler::get().delayCall(
        [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->showTitleAndButton();
        },
        APPEAR_DELAY);
    MainJuggler::get().delayCall(
        [weak] {
            auto self = weak.lock();
            if (!self || self->isDisposed)
                return;
            if (self->_lightRaysCircleEffect) {
                self->_lightRaysCircleEffect->removeFromParent(true);
                self->_lightRaysCircleEffect.reset();
            }
            if (const auto lib = libraryCommon(); lib && lib->containsAnimation("repeat_effect")) {
                self->_lightRaysCircleEffect = self->drawAni("repeat_effect", true, false, lib);
                // A newly drawn movie would cover the chest, title and button, so it goes to the
                // bottom of the panel.
                self->_panel->setChildIndex(self->_lightRaysCircleEffect.get(), 0);
            }
        },
        REPEAT_EFFECT_DELAY);
}

void CompetitionPrizeDialog::showTitleAndButton() {
    const auto pop = [](const DisplayPtr& object, std::function<void()> then = nullptr) {
        // The scale is read before it is zeroed, so the object springs back to its own size rather
        // than to 1.
        const double scale = object->scaleX();
        object->setScale(0);
        object->setRotation(radians(-TILT_DEGREES));
        MainJuggler::get().tween(object, POP_TIME, {{"scale", scale}, {"rotation", 0.0}},
                                 {.transition = TransitionsOrrin::createEaseInBack(300, true),
                                  .onComplete = std::move(then)});
    };
    if (auto title = project::util::TextUtil::createTextWithShadow(
            0, DIALOG_Y_CENTER_RAW - TITLE_ABOVE, getText("competition_reward_title"),
            project::util::TextUtil::ZA_DOD_MAIN, 90, "center", project::util::TextUtil::WHITE,
            GREY, 0, 6, 1, 0.6, TITLE_WIDTH)) {
        _panel->addChild(title);
        _titleTF = title;
        pop(title);
    }
    const std::weak_ptr<CompetitionPrizeDialog> weak = weakSelf<CompetitionPrizeDialog>();
    _collectButton = buttons::LargeButton::create(
        true, BUTTON_WIDTH, platform::display::Point{0, adapt(DIALOG_Y_CENTER_RAW + BUTTON_BELOW)},
        getText("compet_open"),
        [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->onOpenTouched();
        },
        true);
    centreOn(*_collectButton, 0);
    _panel->addChild(_collectButton);
    // The pulse starts once the button has popped in (it takes over the button's scale).
    pop(_collectButton, [weak] {
        auto self = weak.lock();
        // A tap during the 0.3 s pop has already begun the shrink; a pulse started now would
        // compete with it for the scale.
        if (self && !self->isDisposed && self->_collectButton && !self->_opened)
            self->tweenLive(
                std::static_pointer_cast<platform::display::DisplayObject>(self->_collectButton));
    });
}

void CompetitionPrizeDialog::onOpenTouched() {
    if (_opened || !_isResponsive || isDisposed)
        return;
    // Set before any animation starts, so a second call returns above and cannot schedule another
    // reward.
    _opened = true;
    const auto shrink = [](const DisplayPtr& object, double delay) {
        if (!object)
            return;
        // Mirrors the pop: the object ends at scale 0, tilted 8 degrees the other way. The title
        // follows the button by 0.15 s.
        MainJuggler::get().tween(
            object, POP_TIME, {{"scale", 0.0}, {"rotation", radians(TILT_DEGREES)}},
            {.transition = TransitionsOrrin::createEaseInBack(300), .delay = delay});
    };
    if (_collectButton) {
        _collectButton->setTouchable(false);
        // The pulse drives the scale too, so it must stop before the shrink begins.
        untweenLive(_collectButton.get());
        shrink(_collectButton, 0);
    }
    shrink(_titleTF, TITLE_FOLLOWS);
    showChest(chestPrefix(_chestType) + "2", false);
    const std::weak_ptr<CompetitionPrizeDialog> weak = weakSelf<CompetitionPrizeDialog>();
    // 40 frames at 60 per second are about 0.67 s. The divisor must stay floating point, as an
    // integer division would give 0.
    MainJuggler::get().delayCall(
        [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->startReward();
        },
        FRAME_CHEST_OPENS / 60.0);
}

void CompetitionPrizeDialog::startReward() {
    _fakePanelSprite = platform::display::Sprite::create();
    content->addChild(_fakePanelSprite);
    _bonusAnimator = CompetitionBonusAnimator::create(content, _fakePanelSprite);
    // takePrize() below does the crediting, so the landing boosters must not credit a second time.
    _bonusAnimator->creditsOnLanding = false;
    _bonusAnimator->onSelectedPanel();
    const std::weak_ptr<CompetitionPrizeDialog> weak = weakSelf<CompetitionPrizeDialog>();
    // Attached before the flight starts, because this event is what closes the dialog after a
    // normal reward.
    _bonusAnimator->EventBonusesEndFly->addListener([weak] {
        if (auto self = weak.lock(); self && !self->isDisposed)
            self->onBonusesEndFly();
    });
    _rewardStarted = true;
    // Credited here, once, in one store write with the mark that it was taken: a kill during
    // the flight neither loses the prize nor gives it again.
    const auto c = competition();
    const auto gift = c ? c->tryGetPreviousPrizeConfig() : std::nullopt;
    // Nothing could fly in this case, so the dialog closes without logging or taking a prize. Past
    // this test c is not null, since a gift can only come from it.
    if (!gift || !checkData(*gift)) {
        closeDialog();
        return;
    }
    util::CompetitionLog::logEconomy(util::CompetitionLog::prizeEconomyRow(_chestType));
    auto credited = c->takePrize();
    if (!credited) {
        closeDialog();
        return;
    }
    // The flight uses the list takePrize() returned rather than the configured gift, so the screen
    // shows what was credited.
    dialog::bonusAnimator::BonusAnimator::adaptBonusesPositions(*credited);
    _bonusAnimator->showBoosters();
    _bonusAnimator->startBoostersAnimation(
        *credited, platform::display::Point{Main::stageWidth / 2, Main::stageHeight / 2});
    // The animator is the key of this lock. onBonusesEndFly() releases it after the flight, and
    // destroy() does so for a flight that was cut short.
    orrinFramework::platforms::AndroidBackButton::lock(_bonusAnimator);
}

void CompetitionPrizeDialog::onBonusesEndFly() {
    if (_bonusAnimator)
        orrinFramework::platforms::AndroidBackButton::unlock(_bonusAnimator);
    _isResponsive = true;
    closeDialog();
}

void CompetitionPrizeDialog::destroy() {
    // Also keeps a second call from finishing another iteration or changing the screen again.
    if (isDisposed)
        return;
    // Dialogs still queued on the present map are dropped, since that map is replaced at the end
    // of this method.
    if (auto map = levelPack())
        map->dialogsQueue().clear();
    if (_bonusAnimator) {
        orrinFramework::platforms::AndroidBackButton::unlock(_bonusAnimator);
        // Listeners go before the animator is destroyed, so its teardown cannot call back into
        // this dialog.
        _bonusAnimator->EventBonusesEndFly->removeAllListeners();
        _bonusAnimator->destroy();
        _bonusAnimator.reset();
    }
    if (_collectButton) {
        _collectButton->destroy();
        _collectButton.reset();
    }
    _titleTF.reset();
    _chestAni.reset();
    _lightRaysCircleEffect.reset();
    _fakePanelSprite.reset();
    CompetitionDialogCommonsBase::destroy();
    // Finished before the new map is created below, so the map starts from the state after the
    // iteration.
    if (const auto c = competition())
        c->finishCurrentIteration();
    const auto& data = appData();
    screen::levelPack::LevelPackInitData init;
    // Without app data the level is -1 and not final. With 300 levels, levelNum 300 or above
    // counts as final.
    init.fromLevelNum = data ? data->levelNum : -1;
    init.isFinalLevel = data && data->levelNum >= data->maxLevelCount();
    init.afterCompetitionPrizeAchieved = true;
    app().changeScreen(screen::levelPack::LevelPack::create(init));
}

}  // namespace project::specialEvents::competition
