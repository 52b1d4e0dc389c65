/*
 * Keeps the map icon in step with the saved progress by polling: eventIconInit takes the current
 * event once and starts the repeating call to update(), which switches the sign and the badge and
 * queues the welcome dialog. create() comes first, since build() makes the button and registers
 * the icon for freezing. The callbacks hold the icon weakly and check isDisposed, so a late tick
 * or tap does nothing. destroy() undoes the registration, the repeating call and the children
 * before the base class finishes.
 */
#include "project/specialEvents/xmasGift/SantaEventLevelsMapIcon.h"

#include "orrinFramework/motion/MainJuggler.h"
#include "project/app/Application.h"
#include "project/buttons/SantaQuestButton.h"
#include "project/data/AppData.h"
#include "project/dialog/Dialog.h"
#include "project/screen/ScreenManager.h"
#include "project/screen/levelPack/LevelPack.h"
#include "project/sound/SoundAssets.h"
#include "project/sound/SoundManager.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/specialEvents/competition/CompetitionFreezeController.h"
#include "project/specialEvents/competition/CompetitionMultiplierElement.h"
#include "project/specialEvents/competition/config/CompetitionSettings.h"
#include "project/specialEvents/competition/managers/CompetitionManager.h"
#include "project/specialEvents/xmasGift/GiftQuestDialogs.h"
#include "project/specialEvents/xmasGift/SantaEventDialog.h"
#include "project/specialEvents/xmasGift/SantaQuestEventManager.h"
#include "project/specialEvents/xmasGift/data/SantaEventData.h"
#include "project/specialEvents/xmasGift/data/SantaQuestSavableData.h"

namespace project::specialEvents::xmasGift {

using competition::CompetitionFreezeController;
using competition::CompetitionMultiplierElement;

namespace {
// The badge beside the availability sign (design units from the button's centre).
constexpr double BADGE_X = 130;
constexpr double BADGE_Y = -110;

// An offline configuration with an existing event counts as running too, so the badge does not
// depend on isEventAvailable alone. A missing registry or competition manager gives false.
bool competitionRuns() {
    const auto& events = app::Application::instance().eventsManager;
    const auto manager = events ? events->competitions : nullptr;
    return manager && (manager->isEventAvailable() || manager->isOfflineConfigAndEventExist());
}
}  // namespace

std::shared_ptr<SantaEventLevelsMapIcon> SantaEventLevelsMapIcon::create() {
    auto icon = std::make_shared<SantaEventLevelsMapIcon>();
    // Separate from the constructor because shared_from_this() works only once a shared_ptr owns
    // the object.
    icon->build();
    return icon;
}

SantaEventLevelsMapIcon::SantaEventLevelsMapIcon() {
    createContent(nullptr);
}

SantaEventLevelsMapIcon::~SantaEventLevelsMapIcon() {
    // Covers an icon released without destroy(); after destroy() the flag is already false, so the
    // icon is not removed twice.
    if (_registered)
        CompetitionFreezeController::remove(this);
}

void SantaEventLevelsMapIcon::build() {
    CompetitionFreezeController::add(
        std::static_pointer_cast<SantaEventLevelsMapIcon>(shared_from_this()));
    _registered = true;
    const std::weak_ptr<SantaEventLevelsMapIcon> weak =
        std::static_pointer_cast<SantaEventLevelsMapIcon>(shared_from_this());
    _button = buttons::SantaQuestButton::create([weak] {
        if (auto self = weak.lock(); self && !self->isDisposed)
            self->onTap();
    });
    _button->setPosition(adaptSize(BUTTON_CENTRE), adaptSize(BUTTON_CENTRE));
    content->addChild(_button);
    tweenLive(std::static_pointer_cast<platform::display::DisplayObject>(_button));
}

void SantaEventLevelsMapIcon::eventIconInit() {
    _event = SantaQuestEventManager::currentOfApp();
    const std::weak_ptr<SantaEventLevelsMapIcon> weak =
        std::static_pointer_cast<SantaEventLevelsMapIcon>(shared_from_this());
    _updateCall = addDelayedCall(orrinFramework::motion::MainJuggler::shared(), UPDATE_INTERVAL,
                                 std::function<void()>([weak] {
                                     if (auto self = weak.lock(); self && !self->isDisposed)
                                         self->update();
                                 }),
                                 0);
    update();
}

void SantaEventLevelsMapIcon::update() {
    if (isDisposed)
        return;
    // _event is read only in eventIconInit, so an update before that call, or after one that found
    // no event, destroys the icon instead of waiting for an event to appear.
    if (!_event) {
        destroy();
        return;
    }
    std::int32_t state = data::IconStates::Disable;
    try {
        state = data::EventLevelData::GetLevelIconState(0);
    } catch (const std::runtime_error&) {
        // A record without the slot: nothing to play.
        state = data::IconStates::Disable;
    }
    // Any other state ends the update here, so the welcome dialog is queued only while slot 0 is
    // active.
    if (state != data::IconStates::Active) {
        if (_button)
            _button->hideAvailableSign();
        hideBadge();
        return;
    }
    if (_button)
        _button->showAvailableSign();
    showBadge();
    queueWelcome();
}

void SantaEventLevelsMapIcon::showBadge() {
    if (!competitionRuns()) {
        hideBadge();
        return;
    }
    if (!_badge) {
        _badge = CompetitionMultiplierElement::create(
            competition::config::CompetitionSettings::getMultiplierForEvent(1));
        _badge->setScale(BADGE_SCALE);
        // The offsets start from the button's centre: 146 + 130 = 276 across and 146 - 110 = 36
        // down, before adaptSize.
        _badge->content->setPosition(adaptSize(BUTTON_CENTRE + BADGE_X),
                                     adaptSize(BUTTON_CENTRE + BADGE_Y));
        content->addChild(_badge->content);
        _badge->appear();
    }
    _badge->content->setVisible(true);
}

void SantaEventLevelsMapIcon::hideBadge() {
    if (_badge)
        _badge->content->setVisible(false);
}

bool SantaEventLevelsMapIcon::badgeShown() const {
    return _badge && _badge->content && _badge->content->visible();
}

bool SantaEventLevelsMapIcon::signShown() const {
    return _button && _button->availableSign() && _button->availableSign()->visible();
}

void SantaEventLevelsMapIcon::queueWelcome() {
    const auto data = appData();
    const auto& record = data ? data->santaQuestEventData : nullptr;
    if (!record || record->isTipsShowed)
        return;
    const auto& screens = app().screenManager;
    const auto map =
        screens ? std::dynamic_pointer_cast<screen::levelPack::LevelPack>(screens->currentScreen)
                : nullptr;
    if (!map || map->isDisposed)
        return;
    const auto& dialogs = GiftQuestDialogs::current();
    const auto welcomeClass = dialogs.classOf(GiftQuestDialogs::Kind::Welcome);
    // update() comes here at every tick and nothing in this method sets isTipsShowed, so this
    // check keeps a second welcome out of the queue while one waits.
    if (map->dialogsQueue().isDialogQueued(welcomeClass))
        return;
    const std::weak_ptr<screen::levelPack::LevelPack> weakMap = map;
    // The dialog is made only when the queue runs the handler, and the weak pointer lets it skip a
    // map that has gone meanwhile. The class is the key that isDialogQueued looks up on later
    // updates.
    map->addDialogQueueByHandler(
        [weakMap] {
            if (auto m = weakMap.lock(); m && !m->isDisposed)
                m->addDialog(GiftQuestDialogs::current().make(GiftQuestDialogs::Kind::Welcome, 0));
        },
        welcomeClass);
}

void SantaEventLevelsMapIcon::onTap() {
    if (isDisposed)
        return;
    if (const auto& snd = app().snd)
        snd->playSound(sound::assets::ClickS);
    // The event is asked for afresh, not taken from _event, so a tap after the event has gone
    // gives the click sound but no dialog.
    if (!SantaQuestEventManager::currentOfApp())
        return;
    const auto& screens = app().screenManager;
    if (screens && screens->currentScreen)
        screens->currentScreen->addDialog(dialog::Dialog::create<SantaEventDialog>());
}

void SantaEventLevelsMapIcon::freeze() {
    if (isDisposed || _frozen)
        return;
    // The flag turns repeated calls into no-ops: unfreeze starts the pulse again only after a
    // freeze, so it is not added twice. update() keeps running while frozen.
    _frozen = true;
    if (_button)
        untweenLive(_button.get());
}

void SantaEventLevelsMapIcon::unfreeze() {
    if (isDisposed || !_frozen)
        return;
    _frozen = false;
    if (_button)
        tweenLive(std::static_pointer_cast<platform::display::DisplayObject>(_button));
}

void SantaEventLevelsMapIcon::destroy() {
    if (isDisposed)
        return;
    if (_registered) {
        CompetitionFreezeController::remove(this);
        _registered = false;
    }
    _updateCall = destroyOneDCObject(_updateCall);
    if (_badge) {
        _badge->destroy();
        _badge.reset();
    }
    if (_button) {
        _button->removeFromParent();
        _button->destroy();
        _button.reset();
    }
    _event.reset();
    View::destroy();
}

}  // namespace project::specialEvents::xmasGift
