/*
 * Builds the fixed icons over the level map and keeps the two offers' countdowns running. A panel
 * is made by create and filled by init, which stacks whatever icons apply right now and leaves no
 * slot for the others. Offer records are kept as JSON from building time, so a touch can hand them
 * to a dialog queued on the current map. When a countdown runs below zero the panel sends the
 * matching event once, and the map answers by replacing the whole panel. destroy takes the icons
 * out of the freeze controller and stops the timers before the buttons go.
 */
#include "project/screen/levelPack/IconsPanel.h"

#include <cmath>

#include "DIZeroroRezor.h"
#include "Main.h"
#include "orrinFramework/managers/AdManager.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "orrinFramework/util/EventSender.h"
#include "platform/core/Clock.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
#include "platform/tween/DelayedCall.h"
#include "platform/tween/Juggler.h"
#include "platform/tween/Transitions.h"
#include "project/app/Application.h"
#include "project/buttons/BigShopButton.h"
#include "project/buttons/LargeIconButton.h"
#include "project/cloud/appleSignIn/AppleSignInManager.h"
#include "project/data/AppData.h"
#include "project/dialog/AwesomeDealDialog.h"
#include "project/dialog/Dialog.h"
#include "project/dialog/DialogClass.h"
#include "project/dialog/pushSaleDialog/PushSaleDialog.h"
#include "project/localization/Language.h"
#include "project/screen/LevelScreenDialogs.h"
#include "project/screen/LevelStandInDialog.h"
#include "project/screen/ScreenManager.h"
#include "project/screen/levelPack/LevelPack.h"
#include "project/screen/levelPack/PotIcon.h"
#include "project/sound/SoundAssets.h"
#include "project/sound/SoundManager.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/specialEvents/competition/CompetitionFreezeController.h"
#include "project/specialEvents/levelUp/LevelUpManager.h"
#include "project/specialEvents/levelUp/LevelUpMapButton.h"
#include "project/specialEvents/pot/PotConfig.h"
#include "project/specialEvents/pot/PotManager.h"
#include "project/specialEvents/xmasGift/SantaEventLevelsMapIcon.h"
#include "project/specialEvents/xmasGift/SantaQuestEventManager.h"
#include "project/specialEvents/xmasGift/data/SantaEventData.h"
#include "project/util/ImageUtil.h"
#include "project/util/MovieUtils.h"
#include "project/util/TextUtil.h"
#include "zentrope/display/LibraryZentrope.h"
#include "zentrope/display/StaticMovie.h"

namespace project::screen::levelPack {

using specialEvents::competition::CompetitionFreezeController;
using Kind = LevelScreenDialogs::Kind;

namespace {
// Gives the current screen only if it is a level map that has not been disposed. On any other
// screen, or before a screen manager exists, the result is null, so callers test it before use.
std::shared_ptr<LevelPack> currentMap() {
    const auto& screens = app::Application::instance().screenManager;
    auto map = screens ? std::dynamic_pointer_cast<LevelPack>(screens->currentScreen) : nullptr;
    return map && !map->isDisposed ? map : nullptr;
}

void playClick() {
    if (const auto& sounds = app::Application::instance().snd)
        sounds->playSound(sound::assets::ClickS);
}

// The fraction is cut off and one zero is put before numbers below ten: 7 gives "07", 71 stays
// "71". A negative number would come out as "0-1"; countdownText has turned those away before it
// calls this.
std::string twoDigits(double v) {
    const auto n = static_cast<std::int64_t>(v);
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// Queues a sale dialog on the current map; the shop's offer windows take the record (and their
// class) when they come, until then the level screens' stand-in of that kind opens.
void queueOfferDialog(Kind kind, nlohmann::json offer) {
    auto map = currentMap();
    if (!map)
        return;
    // The handler is kept in the map's own queue. A strong pointer in it would make the map own
    // itself, so it holds a weak one and checks again when its turn comes.
    const std::weak_ptr<LevelPack> weak = map;
    map->addDialogQueueByHandler(
        [weak, kind, offer] {
            auto self = weak.lock();
            if (!self || self->isDisposed)
                return;
            // The factory is looked up when the handler runs, not when it is queued, so the one
            // installed at that moment makes the window. Without a factory, or if it returns null,
            // nothing is added.
            const auto& make = LevelScreenDialogs::current().makeOffer;
            if (auto dialog = make ? make(kind, offer) : nullptr)
                self->addDialog(dialog);
        },
        LevelScreenDialogs::offerKind(kind, offer) == Kind::PushSale
            ? dialog::DialogClass::of<dialog::pushSaleDialog::PushSaleDialog>()
            : dialog::DialogClass::of<dialog::AwesomeDealDialog>());
}
}  // namespace

// 1. Constants and making
// --------------------------------------------------------------------------
std::shared_ptr<IconsPanel> IconsPanel::create(std::weak_ptr<abstract::View> host) {
    // Making and filling are separate steps: the building methods call shared_from_this, which
    // needs an owning shared pointer and therefore cannot work in the constructor. The caller has
    // to call init afterwards.
    auto panel = std::make_shared<IconsPanel>();
    panel->_host = std::move(host);
    return panel;
}

// Both events exist from construction on, so the map can attach its listeners before init starts a
// countdown.
IconsPanel::IconsPanel()
    : iapPromoTimeExpiredEvent(orrinFramework::util::EventSender::create()),
      pushSaleTimeExpiredEvent(orrinFramework::util::EventSender::create()) {
    createContent();
}

// The timers sit in the shared main juggler, which outlives the panel. Stopping them here covers a
// panel that is released without destroy; after destroy both calls find no timer and do nothing.
IconsPanel::~IconsPanel() {
    stopTimer(_deal);
    stopTimer(_pushSale);
}

// refreshPositions has to come after the shop, the offers and the pot, because it hands out the
// column's places by looking at which of them exist. The gift quest icon and the level-up button
// stand outside the column and set their own positions.
void IconsPanel::init() {
    createStarCounter();
    createShop();
    createDeal();
    createPushSale();
    createSantaQuestIcon();
    createPot();
    createLevelUpButton();
    refreshPositions();
}

// The pulse belongs to the host map. With no host, or one already disposed, the icon simply stays
// still.
void IconsPanel::pulse(const std::shared_ptr<platform::display::DisplayObject>& icon) {
    if (auto host = _host.lock(); host && !host->isDisposed)
        host->tweenLive(icon);
}

void IconsPanel::createStarCounter() {
    const auto& rm = app().gameLib;
    if (rm && rm->containsStaticMovie("starBack")) {
        _starBack = util::MovieUtils::createStaticMovie("starBack", rm);
        content->addChild(_starBack);
    }
    const auto& data = appData();
    // Three stars can be won per level, so 200 levels and 40 stars won read "40/600". Without
    // player data the counter shows 0 against the default level count.
    const std::int32_t total = data ? data->getTotalStarCount() : 0;
    const std::int32_t max =
        (data ? data->maxLevelCount() : data::AppData::DefaultMaxLevelsCount) * 3;
    _starText = util::TextUtil::createTxt(
        236, 36, std::to_string(total) + "/" + std::to_string(max), util::TextUtil::ZA_DOD_MAIN, 48,
        "center", util::TextUtil::WHITE, 226);
    content->addChild(_starText);
}

void IconsPanel::createShop() {
    const auto& data = appData();
    // The shop appears from the seventh completed level on: with 6 done this returns, with 7 the
    // button is made.
    if (!data || data->maxDoneLevel() <= 6)
        return;
    // The button is owned by this panel and keeps this callback, so a strong pointer here would
    // hold the two alive through each other. The offer buttons below follow the same pattern.
    const std::weak_ptr<IconsPanel> weak =
        std::static_pointer_cast<IconsPanel>(abstract::Controller::shared_from_this());
    _shopBtn = buttons::BigShopButton::create([weak] {
        if (auto self = weak.lock(); self && !self->isDisposed)
            self->onShopTouched();
    });
    _shopBtn->setX(Main::stageWidth - adaptSize(COLUMN_RIGHT_OFFSET));
    content->addChild(_shopBtn);
    pulse(_shopBtn);
    CompetitionFreezeController::add(_shopBtn);
}

void IconsPanel::addBadge(buttons::LargeIconButton& icon) {
    const auto atlas = buttons::TouchButton::levelMapAtlas();
    // An icon without its badge is still usable, so a missing atlas or picture just leaves the
    // badge out.
    if (!atlas || !atlas->getTexture("icon_element1"))
        return;
    auto badge = util::ImageUtil::createImage(atlas, "icon_element1", 20, 0);
    // The badge lies over the button and must not take the touches meant for it.
    badge->setTouchable(false);
    icon.addChild(badge);
}

void IconsPanel::createDeal() {
    _dealData = DIZeroroRezor::getIAPDealData();
    // Anything but a JSON object means there is no deal now. The icon pointer then stays null,
    // which the placing, counting and destroying code all allow for.
    if (!_dealData.is_object())
        return;
    const std::string product = DIZeroroRezor::offerProduct(_dealData);
    const std::int32_t num = getPromotedBonusNum(product);
    const std::weak_ptr<IconsPanel> weak =
        std::static_pointer_cast<IconsPanel>(abstract::Controller::shared_from_this());
    // BONUS_STRINGS has five entries, 0 to 4. Number 5 would read past its end, so it gets an
    // empty picture name here and its own three pictures below.
    _deal.icon = buttons::LargeIconButton::create(
        "green_base_icon", num <= 4 ? BONUS_STRINGS[num] : "", [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->onDealTouched();
        });
    if (num == 5) {
        struct Extra {
            const char* name;
            double x, y;
        };
        for (const auto& e :
             {Extra{"bomb3", 92, 56}, Extra{"bomb1", 148, 104}, Extra{"bomb2", 56, 106}}) {
            const auto atlas = app().commonAtlas;
            // A picture whose texture is missing is left out and not counted, so _dealExtras tells
            // how many were really added.
            if (!atlas || !atlas->getTexture(e.name))
                continue;
            auto picture = util::ImageUtil::createImage(atlas, e.name, e.x, e.y, 0.65, 0.65);
            picture->setTouchable(false);
            _deal.icon->addChild(picture);
            ++_dealExtras;
        }
    }
    addBadge(*_deal.icon);
    _deal.icon->setX(Main::stageWidth - adaptSize(COLUMN_RIGHT_OFFSET));
    content->addChild(_deal.icon);
    pulse(_deal.icon);
    CompetitionFreezeController::add(_deal.icon);
    // The countdown needs the icon to exist and adds its plate as the icon's last child, so the
    // plate is drawn over the badge and the extra pictures.
    createCountdown(_deal, _dealData, iapPromoTimeExpiredEvent);
}

void IconsPanel::createPushSale() {
    _pushSaleData = DIZeroroRezor::getPushSaleData();
    if (!_pushSaleData.is_object())
        return;
    const auto& data = appData();
    const auto level = DIZeroroRezor::offerLevel(_pushSaleData);
    // The record names the level the sale starts from, and reaching it exactly is enough: for
    // level 20 the icon shows with 20 levels done, not with 19. The same check leaves the icon out
    // when there is no player data.
    if (!data || data->maxDoneLevel() < level)
        return;
    const std::weak_ptr<IconsPanel> weak =
        std::static_pointer_cast<IconsPanel>(abstract::Controller::shared_from_this());
    _pushSale.icon = buttons::LargeIconButton::create("icon_gift_base", "", [weak] {
        if (auto self = weak.lock(); self && !self->isDisposed)
            self->onPushSaleTouched();
    });
    addBadge(*_pushSale.icon);
    _pushSale.icon->setX(Main::stageWidth - adaptSize(COLUMN_RIGHT_OFFSET));
    content->addChild(_pushSale.icon);
    pulse(_pushSale.icon);
    CompetitionFreezeController::add(_pushSale.icon);
    createCountdown(_pushSale, _pushSaleData, pushSaleTimeExpiredEvent);
}

void IconsPanel::createPot() {
    if (!specialEvents::pot::PotManager::isAvailable())
        return;
    specialEvents::pot::PotConfig::checkIfCorrect();
    _potIcon = PotIcon::create();
    // The pot icon is a controller, unlike the other icons, which are display objects themselves.
    // So its content is what gets placed, shown and pulsed, while the freeze controller receives
    // the controller.
    _potIcon->content->setX(Main::stageWidth - adaptSize(COLUMN_RIGHT_OFFSET));
    content->addChild(_potIcon->content);
    pulse(_potIcon->content);
    CompetitionFreezeController::add(_potIcon);
}

// Only icons that exist use up a slot, which closes the gaps. With all four, the y values are 142,
// 418, 694 and 970 design units; without a shop, the deal takes 142, the push sale 418 and the pot
// 694.
void IconsPanel::refreshPositions() {
    std::int32_t index = 0;
    const auto place = [&](platform::display::DisplayObject* icon) {
        if (!icon)
            return;
        icon->setY(adaptSize(TOP_OFFSET + VER_STEP * index));
        ++index;
    };
    place(_shopBtn.get());
    place(_deal.icon.get());
    place(_pushSale.icon.get());
    // The pot comes last, so the index is not raised after it. It is moved through its own setY,
    // which is given whole units.
    if (_potIcon && _potIcon->content)
        _potIcon->setY(static_cast<std::int32_t>(adaptSize(TOP_OFFSET + VER_STEP * index)));
}

// 2. What the map asks
// ---------------------------------------------------------------------------------
void IconsPanel::createLevelUpButton(bool withAnimation) {
    const auto& events = app().eventsManager;
    const auto levelUp = events ? events->levelUp : nullptr;
    // Both init and the map's answer to a level-up state change come here, so an existing button
    // makes the call do nothing. The map may therefore ask again without checking first.
    if (isDisposed || _levelUpBtn || !levelUp || !levelUp->isLevelMapIconAvailable())
        return;
    _levelUpView = specialEvents::levelUp::LevelUpMapButton::create();
    _levelUpBtn = _levelUpView->content;
    // The banner's height is divided by the stage scale to get stage units: a banner of 100 at
    // scale 0.5 takes 200 of them. The check on scaleY keeps the division away from zero. The
    // button is lifted by this amount to stay clear of the banner.
    const double banner = app().ads && app().ads->isBottomAds && Main::scaleY > 0
                              ? DIZeroroRezor::BANNERAD_HEIGHT / Main::scaleY
                              : 0;
    _levelUpBtn->setPosition(adaptSize(LEVEL_UP_X),
                             adaptSize(LEVEL_UP_Y) - banner - Main::iOSBottomOffset());
    content->addChild(_levelUpBtn);
    if (withAnimation) {
        // The button starts invisible at scale 0 and grows to 0.9 in 0.4 seconds, shooting
        // slightly past that size before it settles.
        _levelUpBtn->setScale(0);
        orrinFramework::motion::MainJuggler::get().tween(
            _levelUpBtn, 0.4, {{"scaleX", 0.9}, {"scaleY", 0.9}},
            {.transition = std::string(platform::tween::Transitions::EASE_OUT_BACK)});
    }
}

void IconsPanel::destroyLevelUpButton() {
    if (!_levelUpBtn)
        return;
    // Tweens go first, since the juggler would otherwise keep animating a button that has left the
    // display.
    orrinFramework::motion::MainJuggler::get().removeTweens(_levelUpBtn.get());
    _levelUpBtn->removeFromParent();
    _levelUpBtn.reset();
    // The member is emptied before destroy runs on the view. After that createLevelUpButton can
    // make a new button on the same panel.
    if (auto view = std::move(_levelUpView))
        view->destroy();
}

// Static, because the map also asks this while working out where the competition icon goes, and
// that answer must not depend on a panel. Having exactly availableFromLevel levels done is enough.
bool IconsPanel::showsSantaQuestIcon() {
    const auto event = specialEvents::xmasGift::SantaQuestEventManager::currentOfApp();
    const auto& data = app::Application::instance().data;
    return event && data && data->maxDoneLevel() >= event->availableFromLevel;
}

void IconsPanel::createSantaQuestIcon() {
    if (_santaQuestIcon || !showsSantaQuestIcon())
        return;
    _santaQuestIcon = specialEvents::xmasGift::SantaEventLevelsMapIcon::create();
    content->addChild(_santaQuestIcon->content);
    _santaQuestIcon->eventIconInit();
    placeSantaQuestIcon();
}

// Runs when the icon is made and again when the player signs in while the map is open. Either kind
// of sign-in, Facebook or Apple, moves the icon from y 380 up to 110.
void IconsPanel::placeSantaQuestIcon() {
    if (!_santaQuestIcon || _santaQuestIcon->isDisposed)
        return;
    const auto& data = appData();
    const auto& apple = app().appleSignIn;
    const bool signedIn = (data && data->isFacebookConnected) || (apple && apple->isSignedIn());
    _santaQuestIcon->content->setPosition(
        0, adaptSize(signedIn ? SANTA_QUEST_Y_CONNECTED : SANTA_QUEST_Y));
}

// An icon counts only while it has a parent, so one made but not on display is left out. The map
// compares the result with CROSS_PROMO_MAX_ICONS: with four icons the cross promotion is removed,
// with three it may stay. The level-up button and the gift quest icon are not part of this count.
std::int32_t IconsPanel::buttonsCount() const {
    std::int32_t n = 0;
    for (const platform::display::DisplayObject* icon :
         {static_cast<const platform::display::DisplayObject*>(_shopBtn.get()),
          static_cast<const platform::display::DisplayObject*>(_deal.icon.get()),
          static_cast<const platform::display::DisplayObject*>(_pushSale.icon.get())})
        n += icon && icon->parent() ? 1 : 0;
    if (_potIcon && !_potIcon->isDisposed && _potIcon->content && _potIcon->content->parent())
        ++n;
    return n;
}

void IconsPanel::destroy() {
    if (isDisposed)
        return;
    // The freeze controller is given raw pointers, so the icons are taken out of it while they are
    // still alive. The casts bring the different icon types to one common type for the list.
    for (const specialEvents::competition::IFreezable* item :
         {static_cast<const specialEvents::competition::IFreezable*>(_potIcon.get()),
          static_cast<const specialEvents::competition::IFreezable*>(_shopBtn.get()),
          static_cast<const specialEvents::competition::IFreezable*>(_deal.icon.get()),
          static_cast<const specialEvents::competition::IFreezable*>(_pushSale.icon.get())})
        CompetitionFreezeController::remove(item);
    destroyLevelUpButton();
    if (_santaQuestIcon) {
        _santaQuestIcon->destroy();
        _santaQuestIcon.reset();
    }
    if (_potIcon) {
        _potIcon->destroy();
        _potIcon.reset();
    }
    if (_starBack) {
        _starBack->removeFromParent();
        _starBack->dispose();
        _starBack.reset();
    }
    // The timers stop before the buttons are destroyed, because a tick would write into a text
    // that is a child of one of those buttons.
    stopTimer(_deal);
    stopTimer(_pushSale);
    for (auto* button : {static_cast<buttons::TouchButton*>(_shopBtn.get()),
                         static_cast<buttons::TouchButton*>(_deal.icon.get()),
                         static_cast<buttons::TouchButton*>(_pushSale.icon.get())})
        if (button)
            button->destroy();
    View::destroy();
}

// 3. Countdown
// ----------------------------------------------------------------------------------------
std::optional<std::string> IconsPanel::countdownText(double leftMs) {
    // Rounding goes down, also below zero. From 999 to 0 ms the text is "00:00:00" and the offer
    // still runs; at -1 ms the seconds become -1 and the offer is over.
    const double totalSeconds = std::floor(leftMs / 1000);
    const double totalMinutes = std::floor(totalSeconds / 60);
    double hours = std::floor(totalMinutes / 60);
    double days = std::floor(hours / 24);
    hours = std::fmod(hours, 24);
    const double minutes = std::fmod(totalMinutes, 60);
    const double seconds = std::fmod(totalSeconds, 60);
    // Less than three days is folded into the hours: 90061000 ms is one day, one hour, one minute
    // and one second and reads "25:01:01". Exactly 74 hours stays split, as 3 days and "02:00:00".
    // For a negative remainder the days are folded as well, so the minus sign survives in the
    // hours and is caught just below.
    if (days < 3) {
        hours += 24 * days;
        days = 0;
    }
    if (days < 0 || hours < 0 || minutes < 0 || seconds < 0)
        return std::nullopt;
    std::string text;
    if (days > 0)
        text = std::to_string(static_cast<std::int64_t>(days)) +
               localization::Language::getText("day_short") + " ";
    return text + twoDigits(hours) + ":" + twoDigits(minutes) + ":" + twoDigits(seconds);
}

// The number comes from the dialog's own function, so the picture on the icon and the dialog's
// idea of the promoted booster come from one rule.
std::int32_t IconsPanel::getPromotedBonusNum(const std::string& productId) {
    return dialog::AwesomeDealDialog::getPromotedBonusNum(productId);
}

void IconsPanel::createCountdown(Offer& offer, const nlohmann::json& record,
                                 const EventPtr& expired) {
    if (!offer.icon)
        return;
    const auto atlas = buttons::TouchButton::levelMapAtlas();
    auto plate = platform::display::Sprite::create();
    plate->setTouchable(false);
    plate->setPosition(adaptSize(32), adaptSize(208));
    // The plate's background is drawn only if both pictures are there; the text is added in either
    // case.
    if (atlas && atlas->getTexture("red_counter_el3") && atlas->getTexture("red_counter_el4")) {
        plate->addChild(util::ImageUtil::createImage(atlas, "red_counter_el3"));
        // The right end is the left picture mirrored: with an x scale of -1 it is drawn leftwards
        // from 234. The stretched middle covers 40 to 194 between the two ends.
        auto right = util::ImageUtil::createImage(atlas, "red_counter_el3", 234, 0, -1, 1);
        plate->addChild(right);
        auto middle = util::ImageUtil::createImage(atlas, "red_counter_el4", 40, 0);
        middle->setWidth(adaptSize(154));
        middle->setHeight(adaptSize(74));
        plate->addChild(middle);
    }
    offer.text = util::TextUtil::createTxt(118, 24, "00:00:00", util::TextUtil::ZA_DOD_MAIN, 42,
                                           "center", util::TextUtil::WHITE, 202);
    plate->addChild(offer.text);
    offer.icon->addChild(plate);

    double minutes = 0;
    // A missing or non-numeric time leaves the minutes at 0, which the next check replaces with
    // DEFAULT_MINUTES, as it does for a value that is not finite.
    if (const auto it = record.find("timeremaining"); it != record.end() && it->is_number())
        minutes = it->get<double>();
    if (minutes == 0 || !std::isfinite(minutes))
        minutes = DEFAULT_MINUTES;
    // The end is kept as a point in time, not as a number to count down. Late or skipped ticks
    // thus cause no drift, as each one takes the difference to the clock again. Five minutes put
    // the end 300000 ms ahead.
    offer.endMs = static_cast<double>(platform::core::Clock::device().nowMs()) + minutes * 60000;
    // This points at a member of the panel. The callback follows it only after the weak pointer
    // has been locked, so not once the panel has been freed.
    Offer* target = &offer;
    const std::weak_ptr<IconsPanel> weak =
        std::static_pointer_cast<IconsPanel>(abstract::Controller::shared_from_this());
    offer.timer = orrinFramework::motion::MainJuggler::get().repeatCall(
        [weak, target, expired] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->tick(*target, expired);
        },
        1.0);
    // The first tick runs at once, so the plate does not show its placeholder zeros for the first
    // second.
    tick(offer, expired);
}

void IconsPanel::tick(Offer& offer, const EventPtr& expired) {
    // Once an offer has ended, a further tick must not send its event a second time.
    if (offer.ended || !offer.text)
        return;
    const double left = offer.endMs - static_cast<double>(platform::core::Clock::device().nowMs());
    const auto text = countdownText(left);
    offer.text->setText(text ? *text : "00:00:00");
    // The width of the text changes with its content, so the width limit and the pivot are set
    // again after each new text; otherwise it would shift off centre.
    util::TextUtil::applyMaxWidth(*offer.text, 202);
    offer.text->alignPivot(platform::display::HAlign::Center, platform::display::VAlign::Top);
    if (text)
        return;
    // The end is recorded and the timer stopped before the event goes out, because the listener
    // replaces the panel during the dispatch.
    offer.ended = true;
    stopTimer(offer);
    // The map's handler destroys this panel: nothing of it is touched afterwards.
    const auto keep = expired;
    keep->dispatch();
}

// Takes the timer out of the juggler and drops it. An offer without a timer is left alone, so
// ending, destroy and the destructor can all call this in turn.
void IconsPanel::stopTimer(Offer& offer) {
    if (!offer.timer)
        return;
    orrinFramework::motion::MainJuggler::get().remove(offer.timer.get());
    offer.timer.reset();
}

void IconsPanel::onShopTouched() {
    playClick();
    auto map = currentMap();
    const auto& make = LevelScreenDialogs::current().make;
    // The shop opens directly on the map instead of waiting in the dialog queue. If this map is no
    // longer the current screen, or no factory is set, the touch only makes its sound.
    if (auto dialog = map && make ? make(Kind::Shop, 5) : nullptr)
        map->addDialog(dialog);
}

void IconsPanel::onDealTouched() {
    playClick();
    // The record is passed by value, so the queued dialog keeps its own copy even if this panel is
    // replaced before its turn.
    queueOfferDialog(Kind::AwesomeDeal, _dealData);
}

void IconsPanel::onPushSaleTouched() {
    playClick();
    // The dialog counts from the offer's remaining time now, not from when the column was made.
    // An offer no longer current keeps the record the icon was made with.
    const auto fresh = DIZeroroRezor::getPushSaleData();
    // Only the remaining time is taken over. The other fields stay those of the offer whose icon
    // was touched.
    if (fresh.is_object() && fresh.contains("timeremaining") && _pushSaleData.is_object())
        _pushSaleData["timeremaining"] = fresh["timeremaining"];
    queueOfferDialog(Kind::PushSale, _pushSaleData);
}

}  // namespace project::screen::levelPack
