/*
 * Keeps up to two icons, a chest and a key, on the map's scrolling overlay in step with the
 * event's state. The overlay has to be given before create(), which starts listening, applies the
 * current state and may start a timer for a lost key. From then on each state change goes through
 * onEventStateChanged(), which makes or removes icons. The icons are held here and placed by level
 * number through iconPosition().
 */
#include "project/specialEvents/levelUp/LevelUpMapElement.h"

#include <algorithm>

#include "orrinFramework/device/DeviceInfo.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/display/DisplayObjectContainer.h"
#include "project/abstract/DCObject.h"
#include "project/screen/levelPack/LevelPositions.h"
#include "project/specialEvents/levelUp/LevelUpChestElement.h"
#include "project/specialEvents/levelUp/LevelUpData.h"
#include "project/specialEvents/levelUp/LevelUpEventController.h"
#include "project/specialEvents/levelUp/LevelUpKeyElement.h"
#include "project/specialEvents/levelUp/LevelUpManager.h"

namespace project::specialEvents::levelUp {

using screen::levelPack::LevelPositions;
using D = LevelUpData;

// The long-phone shift is added before adaptSize, so it scales with the rest. With a raw x of 200
// the icon goes to 318 design units, or on a long phone to 358 at the leftest level and 258 at the
// rightest.
platform::display::Point LevelUpMapElement::iconPosition(std::int64_t levelNum) {
    const auto level = static_cast<std::int32_t>(levelNum);
    const auto raw = LevelPositions::getRawPositionByLevel(level);
    double x = raw.x + ICON_OFFSET;
    if (orrinFramework::device::DeviceInfo::isPhoneLong) {
        if (LevelPositions::isLeftest(level))
            x += LONG_PHONE_LEFTEST_SHIFT;
        else if (LevelPositions::isRightest(level))
            x += LONG_PHONE_RIGHTEST_SHIFT;
    }
    return {adaptSize(x), adaptSize(raw.y + ICON_OFFSET)};
}

void LevelUpMapElement::create() {
    if (_created || isDisposed)
        return;
    _created = true;
    if (_overlay)
        _overlay->addChild(content);
    listenToState();
    // Applies the state already reached before the map was made. The creators skip an icon that
    // exists, so a repeated state makes no second one.
    onEventStateChanged();
    setRestoreTimer();
}

void LevelUpMapElement::onEventStateChanged() {
    if (isDisposed)
        return;
    switch (state()) {
        case D::STATE_ACTIVE:
        case D::STATE_CHEST_ON_STAGE:
        case D::STATE_CHEST_READY_TO_HIDE:
        case D::STATE_CHEST_START_HIDE:
            createChest();
            removeKey();
            break;
        case D::STATE_CHEST_HIDED:
            removeChest();
            removeKey();
            break;
        case D::STATE_KEY_START_SHOW:
        case D::STATE_KEY_ON_STAGE:
        case D::STATE_KEY_FOUND:
        case D::STATE_KEY_START_HIDE:
            createKey();
            break;
        case D::STATE_KEY_HIDED:
        case D::STATE_KEY_LOST:
        case D::STATE_KEY_LOST_INFO:
            removeKey();
            break;
        case D::STATE_KEY_START_LOST:
            // The key icon plays its loss itself; without one the loss is told at once.
            if (!_key)
                if (const auto c = controller())
                    c->changeStateToShowInfo();
            break;
        default:
            break;
    }
}

void LevelUpMapElement::createChest() {
    const auto record = event();
    if (_chest || !record || !_overlay)
        return;
    const auto level = record->getChestLevelNumber();
    // A level of 0 or below gives no place on the path; no icon is made, and a later state change
    // tries again.
    if (level <= 0)
        return;
    _chest = std::make_shared<LevelUpChestElement>(_overlay);
    const auto at = iconPosition(level);
    _chest->content->setPosition(at.x, at.y);
    _overlay->addChild(_chest->content);
    _chest->create();
}

void LevelUpMapElement::createKey() {
    const auto record = event();
    if (_key || !record || !_overlay)
        return;
    const auto level = record->getKeyLevelNumber();
    if (level <= 0)
        return;
    _key = std::make_shared<LevelUpKeyElement>();
    const auto at = iconPosition(level);
    _key->content->setPosition(at.x, at.y);
    _overlay->addChild(_key->content);
    _key->create();
}

void LevelUpMapElement::removeChest() {
    // The move empties the member before destroy() runs, so code called from there already finds
    // no chest.
    if (auto chest = std::move(_chest))
        chest->destroy();
}

void LevelUpMapElement::removeKey() {
    if (auto key = std::move(_key))
        key->destroy();
}

// Runs once, from create(), so a key lost while the map is open starts no timer here.
void LevelUpMapElement::setRestoreTimer() {
    const int now = state();
    const auto record = event();
    if (!record || (now != D::STATE_KEY_LOST && now != D::STATE_KEY_LOST_INFO))
        return;
    const double left = record->getTimeTillKeyRestore();
    if (!(left > 0))
        return;
    // The time left is in milliseconds and the delay in seconds: 90000 gives 90.5, while 10 is
    // raised to the minimum and gives 0.53. The extra half second puts the call past the restore
    // time.
    _restoreDelay = std::max(left / 1000, RESTORE_MIN) + RESTORE_EXTRA;
    _restoreCall = addDelayedCall(orrinFramework::motion::MainJuggler::shared(), _restoreDelay, [] {
        if (const auto m = manager()) {
            // The update comes first, as it handles the restore of a lost key; the key's new
            // position follows it.
            m->updateEvent();
            m->defineKeyPositionChangeState();
        }
    });
}

void LevelUpMapElement::destroy() {
    if (isDisposed)
        return;
    _restoreCall = destroyOneDCObject(_restoreCall);
    // Listening stops before the icons go, so a state change during the teardown cannot make them
    // again.
    stopListeningToState();
    removeChest();
    removeKey();
    _overlay.reset();
    LevelUpAbstractView::destroy();
}

}  // namespace project::specialEvents::levelUp
