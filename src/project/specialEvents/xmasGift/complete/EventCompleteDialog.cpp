/*
 * Records a won level, then runs a sequence started by a tap that ends on the level map. build()
 * either leaves at once or records and lays out the celebration. onTapped() schedules takeOff(),
 * which starts the key's flight and, independently of it, the timer for goToMap(). Three fields
 * guard the steps: _recorded lets a tap count at all, _tapped lets it count once, and
 * _screenChanges allows one screen change.
 */
#include "project/specialEvents/xmasGift/complete/EventCompleteDialog.h"

#include <numbers>

#include "DIZeroroRezor.h"
#include "Main.h"
#include "orrinFramework/managers/AdManager.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextureAtlas.h"
#include "project/abstract/DCObject.h"
#include "project/app/Application.h"
#include "project/buttons/TouchButton.h"
#include "project/data/AppData.h"
#include "project/location/WinDataCalculator.h"
#include "project/screen/levelPack/LevelPack.h"
#include "project/sound/SoundAssets.h"
#include "project/specialEvents/xmasGift/SantaQuestEventManager.h"
#include "project/specialEvents/xmasGift/complete/KeyAnimationElement.h"
#include "project/specialEvents/xmasGift/complete/KeyFlyingElement.h"
#include "project/specialEvents/xmasGift/complete/SantaAnimationElement.h"
#include "project/specialEvents/xmasGift/complete/TapToContinueElement.h"
#include "project/specialEvents/xmasGift/complete/TextContaiterElement.h"
#include "project/specialEvents/xmasGift/complete/WinAnimationElement.h"
#include "project/specialEvents/xmasGift/data/SantaEventData.h"
#include "project/util/ImageUtil.h"

namespace project::specialEvents::xmasGift::complete {

using orrinFramework::motion::MainJuggler;
using platform::display::Point;

namespace {
// Layout around the panel's origin (design units).
constexpr Point WIN_TEXT_POS{0, -520};
// placePanel() puts the panel's origin in the middle of the free area, so a negative y lies above
// the middle. Half of HEIGHT is 637, which leaves the tap line at 560 just inside the lower edge.
constexpr Point PLATE_POS{0, 0};
constexpr Point SANTA_POS{-660, 300};
constexpr Point TAP_LINE_POS{0, 560};
}  // namespace

EventCompleteDialog::EventCompleteDialog() = default;
EventCompleteDialog::~EventCompleteDialog() = default;

// Making -----------------------------------------------------------------------------------------
void EventCompleteDialog::build() {
    _dWidth = static_cast<int>(Main::stageWidth);
    _dHeight = static_cast<int>(adapt(HEIGHT));
    createBlackBack();

    _currentEvent = SantaQuestEventManager::currentOfApp();
    // A quest level can end without its event (no configuration this run) or without the slot
    // it was started from: the win is then not recorded at all, and the player goes back.
    if (!_currentEvent || !data::SantaEventData::GetLastPlayedEventLevelData()) {
        // The elements stay null on this path, which destroy() allows for.
        leaveWithoutRecording();
        return;
    }
    _statsCalculator = std::make_shared<location::WinDataCalculator>();
    _statsCalculator->calculateAndWriteData();
    // The score is read only after the calculator has run. This call also adds the win's key,
    // which is why the counter below is made with one less: with 5 keys now saved it starts at 4.
    _currentEvent->SetLevelVictory(_statsCalculator->levelSore);
    _recorded = true;

    // The tap area lies above the backdrop and beneath the panel.
    const std::weak_ptr<EventCompleteDialog> weak = weakSelf<EventCompleteDialog>();
    _tapArea = buttons::TouchButton::create("blackBack", "", std::nullopt, [weak] {
        if (auto self = weak.lock(); self && !self->isDisposed)
            self->onTapped();
    });
    // Stretched over the whole stage and invisible, so a tap anywhere counts.
    _tapArea->setWidth(Main::stageWidth);
    _tapArea->setHeight(Main::stageHeight);
    _tapArea->setAlpha(0);
    content->addChild(_tapArea);

    createPanel();
    // The panel lies above the tap area, so it must let touches through or taps on it would be
    // lost.
    _panel->setTouchable(false);
    _keyElem = std::make_shared<KeyAnimationElement>();
    _keyElem->build(_panel, KEY_START.x, KEY_START.y);
    _textContainer = std::make_shared<TextContaiterElement>();
    _textContainer->build(_panel, PLATE_POS.x, PLATE_POS.y, *_statsCalculator);
    _santa = std::make_shared<SantaAnimationElement>();
    _santa->build(_panel, SANTA_POS.x, SANTA_POS.y);
    _winText = std::make_shared<WinAnimationElement>();
    _winText->build(_panel, WIN_TEXT_POS.x, WIN_TEXT_POS.y);
    // The count before this win until the key lands.
    createKeysCounter(COUNTER_POS.x, COUNTER_POS.y, data::SantaEventData::KeysCount() - 1);
    _tapToContinue = std::make_shared<TapToContinueElement>();
    _tapToContinue->build(_panel, TAP_LINE_POS.x, TAP_LINE_POS.y);
    placePanel();
    playSound(sound::assets::Complete_event_levelS);
}

void EventCompleteDialog::leaveWithoutRecording() {
    if (const auto& data = appData(); data && data->santaQuestEventData) {
        // XmasGiftVaseTipDialog::show() tests this saved flag, so leaving it set would let the
        // quest banner appear where no quest level was launched.
        data->santaQuestEventData->isSantaQuestLevelLaunched = false;
        data->write();
    }
    goToMap();
}

void EventCompleteDialog::placePanel() {
    double banner = 0;
    // Dividing by scaleY turns the banner's height into stage units: a height of 100 at a scaleY
    // of 0.5 takes up 200.
    if (app().ads && app().ads->isBottomAds)
        banner = DIZeroroRezor::BANNERAD_HEIGHT / Main::scaleY;
    double scale = 1;
    if (banner > 0) {
        // The panel shrinks only if it does not fit above the banner. If adapt() changed nothing,
        // a stage of 1400 with a banner of 200 would leave 1400 - 100 - 200 = 1100, a scale of
        // about 0.86, with the centre at y = 600. When no room is left at all the scale stays 1,
        // so it never becomes zero or negative.
        const double room = Main::stageHeight - adapt(PANEL_MARGIN) - banner;
        if (adapt(HEIGHT) > room && room > 0)
            scale = room / adapt(HEIGHT);
    }
    _panel->setScale(scale);
    _panel->setPosition(Main::stageWidth / 2, (Main::stageHeight - banner) / 2);
}

// The first tap ----------------------------------------------------------------------------------
void EventCompleteDialog::onTapped() {
    if (_tapped || isDisposed || !_recorded)
        return;
    _tapped = true;
    if (_keyElem)
        _keyElem->startHideKey();
    const std::weak_ptr<EventCompleteDialog> weak = weakSelf<EventCompleteDialog>();
    _takeOffCall =
        addDelayedCall(MainJuggler::shared(), TAKE_OFF_DELAY, std::function<void()>([weak] {
                           if (auto self = weak.lock(); self && !self->isDisposed)
                               self->takeOff();
                       }));
}

// The flight -------------------------------------------------------------------------------------
void EventCompleteDialog::takeOff() {
    _takeOffCall.reset();
    // The start goes through the panel's own transform, so the key takes off from the right spot
    // even when placePanel() has scaled the panel. At a scale of 0.86, an x of -36 lies about 31
    // units left of the origin.
    const Point start =
        content->globalToLocal(_panel->localToGlobal({adapt(KEY_START.x), adapt(KEY_START.y)}));
    // The end does not pass through the panel, because the counter's place is given on the stage:
    // 100 + 50 and 80 + 50, so {150, 130} before adapt().
    const Point end = content->globalToLocal(
        {adapt(COUNTER_POS.x + COUNTER_LANDING.x), adapt(COUNTER_POS.y + COUNTER_LANDING.y)});
    std::shared_ptr<platform::display::DisplayObject> key;
    // Without the atlas or its region the key stays null. FlyingElement accepts that and flies
    // empty, so the landing can still update the counter.
    if (const auto& atlas = app().commonAtlas; atlas && atlas->hasRegion("key_ivent")) {
        auto image = util::ImageUtil::createImage(atlas, "key_ivent");
        // The pivot moves to the middle first, so that scaling and turning leave the key centred
        // on the flight path.
        image->alignPivot();
        image->setScale(KEY_SCALE);
        image->setRotation(KEY_ROTATION_DEGREES * std::numbers::pi / 180);
        key = image;
    }
    _flyingKey = FlyingElement::create<KeyFlyingElement>(start, end, key);
    content->addChild(_flyingKey->content);
    const std::weak_ptr<EventCompleteDialog> weak = weakSelf<EventCompleteDialog>();
    _flyingKey->onEndPosEvent->addListener([weak] {
        if (auto self = weak.lock(); self && !self->isDisposed)
            self->onKeyLanded();
    });
    // Counted from the take-off and not from the landing, so the map opens even if the key has not
    // arrived by then.
    _mapCall = addDelayedCall(MainJuggler::shared(), MAP_DELAY, std::function<void()>([weak] {
                                  if (auto self = weak.lock(); self && !self->isDisposed)
                                      self->goToMap();
                              }));
}

void EventCompleteDialog::onKeyLanded() {
    playSound(sound::assets::Candy_enrollmentS);
    if (_flyingKey) {
        // Moved out first, so the member is already empty while the key is torn down. This runs
        // inside the key's own dispatch.
        auto key = std::move(_flyingKey);
        key->destroy();
    }
    // The same count again: no key event, the store written, the counter shown the new count.
    if (_currentEvent)
        _currentEvent->setKeysCount(data::SantaEventData::KeysCount());
}

void EventCompleteDialog::goToMap() {
    _mapCall.reset();
    if (_screenChanges > 0)
        return;
    // Raised before the change, so a call that arrives during it is turned away.
    ++_screenChanges;
    app().changeScreen(screen::levelPack::LevelPack::create());
}

// Teardown ---------------------------------------------------------------------------------------
void EventCompleteDialog::destroy() {
    if (isDisposed)
        return;
    const auto freeView = [](auto& view) {
        if (view) {
            view->destroy();
            view.reset();
        }
    };
    // The elements go before the base teardown, since they were built on the panel. Any of them
    // may be null, after an unrecorded win or before the take-off.
    freeView(_keyElem);
    freeView(_textContainer);
    freeView(_santa);
    freeView(_winText);
    freeView(_tapToContinue);
    freeView(_flyingKey);
    if (_tapArea) {
        _tapArea->destroy();
        _tapArea.reset();
    }
    BaseSantaEventDialog::destroy();
}

}  // namespace project::specialEvents::xmasGift::complete
