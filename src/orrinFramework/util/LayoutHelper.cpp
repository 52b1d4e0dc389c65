/*
 * Turns key codes into changes on one display object. Stage key presses and simulated ones meet in
 * handleKey, which first updates the mode or step sizes, then looks up the named object and
 * applies a pivot or arrow key to it. The tool and the named object sit in a State obtained from
 * the current service context, while mode and step sizes belong to the tool and start afresh with
 * each new one. A tool must be disposed before create can make the next.
 */
#include "orrinFramework/util/LayoutHelper.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/app/KeyboardEvent.h"
#include "platform/core/ServiceContext.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Stage.h"

namespace orrinFramework::util {

using platform::display::DisplayObject;
using platform::display::HAlign;
using platform::display::VAlign;

namespace {

// The target is kept apart from the tool, so an object can be named before a tool exists and stays
// named after one is disposed.
struct State {
    std::shared_ptr<LayoutHelper> instance;
    std::weak_ptr<DisplayObject> objectToOperate;
};

State& state() {
    return platform::core::ServiceContext::current().get<State>();
}

double radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

// Two decimals, cut towards zero.
double cutToHundredths(double value) {
    return std::trunc(value * 100) / 100;
}

}  // namespace

std::shared_ptr<LayoutHelper> LayoutHelper::create(
    const std::shared_ptr<platform::display::Stage>& mainStage) {
    auto& s = state();
    // Tested before construction, because the constructor would already add a second key listener
    // to the stage.
    if (s.instance)
        throw std::logic_error("LayoutHelper is Singleton");
    s.instance = std::make_shared<LayoutHelper>(Passkey{}, mainStage);
    return s.instance;
}

LayoutHelper::LayoutHelper(Passkey, const std::shared_ptr<platform::display::Stage>& mainStage)
    : _stage(mainStage) {
    // A null stage is accepted; such a tool gets its keys through simulateKey alone.
    if (mainStage)
        mainStage->addEventListener(platform::app::KeyboardEvent::KEY_DOWN, this,
                                    &LayoutHelper::onKeyDown);
}

// Covers a tool released without dispose: the listener was registered with a raw this, so it has
// to go before the object does.
LayoutHelper::~LayoutHelper() {
    if (auto stage = _stage.lock())
        stage->removeEventListener(platform::app::KeyboardEvent::KEY_DOWN, this,
                                   &LayoutHelper::onKeyDown);
}

std::shared_ptr<LayoutHelper> LayoutHelper::instance() {
    return state().instance;
}

std::shared_ptr<DisplayObject> LayoutHelper::objectToOperate() {
    return state().objectToOperate.lock();
}

void LayoutHelper::setObjectToOperate(const std::shared_ptr<DisplayObject>& object) {
    state().objectToOperate = object;
}

void LayoutHelper::simulateKey(int key) {
    // The local shared pointer keeps the tool alive until handleKey returns, even if the key's
    // effects lead to dispose.
    if (auto tool = instance())
        tool->handleKey(key);
}

void LayoutHelper::dispose() {
    if (auto stage = _stage.lock())
        stage->removeEventListener(platform::app::KeyboardEvent::KEY_DOWN, this,
                                   &LayoutHelper::onKeyDown);
    // Emptied so that the destructor finds no stage and does not remove the listener again.
    _stage.reset();
    auto& s = state();
    // A repeated dispose of an old tool must not clear the slot once a newer tool occupies it.
    if (s.instance.get() == this)
        s.instance.reset();  // may be the last owner: nothing of this object is used after it
}

void LayoutHelper::onKeyDown(platform::app::KeyboardEvent& event) {
    handleKey(event.keyCode());
}

void LayoutHelper::handleKey(int key) {
    switch (key) {
        case KEY_F1:
            _mode = STATE_MOVE;
            break;
        case KEY_F2:
            _mode = STATE_SCALE;
            break;
        case KEY_F3:
            _mode = STATE_ROTATE;
            break;
        case KEY_1:
            // One screen unit, whatever the scale factor.
            _step = std::round(DeviceAdapt::deAdaptsize(1));
            _scaleFactor = 1.01;
            _angle = 5;
            break;
        case KEY_2:
            _step = 10;
            _scaleFactor = 1.05;
            _angle = 10;
            break;
        case KEY_3:
            _step = 50;
            _scaleFactor = 1.1;
            _angle = 15;
            break;
        case KEY_4:
            _step = 100;
            _scaleFactor = 1.5;
            _angle = 30;
            break;
        default:
            break;
    }
    // Looked up after the switch, so mode and step keys work with no object named. The shared
    // pointer holds the object for the rest of the call.
    auto object = objectToOperate();
    if (!object)
        return;
    if (key >= NUMPAD_0 && key <= NUMPAD_9) {
        setPivot(*object, key - NUMPAD_0);
        return;
    }
    // The arrows are the codes 37 to 40 without a gap. The handlers rely on this test: their last
    // else branch takes whichever arrow is left.
    if (key < KEY_LEFT || key > KEY_DOWN)
        return;
    switch (_mode) {
        case STATE_MOVE:
            moveKey(*object, key);
            break;
        case STATE_SCALE:
            scaleKey(*object, key);
            break;
        case STATE_ROTATE:
            rotateKey(*object, key);
            break;
        default:
            break;
    }
}

void LayoutHelper::setPivot(DisplayObject& object, int padDigit) {
    if (padDigit == 0) {
        object.setPivotX(0);
        object.setPivotY(0);
        return;
    }
    // The pad's rows: 7 8 9 at the top, 4 5 6 in the middle, 1 2 3 at the bottom.
    static constexpr HAlign COLUMNS[] = {HAlign::Left, HAlign::Center, HAlign::Right};
    static constexpr VAlign ROWS[] = {VAlign::Bottom, VAlign::Center, VAlign::Top};
    // Digit 8 gives i = 7: column 7 % 3 = 1 is Center, row 7 / 3 = 2 is Top.
    const int i = padDigit - 1;
    object.alignPivot(COLUMNS[i % 3], ROWS[i / 3]);
}

void LayoutHelper::moveKey(DisplayObject& object, int key) {
    // The step is stored in design units and converted at each use, so it follows the current
    // adaptation.
    const double d = DeviceAdapt::adaptSize(_step);
    if (key == KEY_LEFT)
        object.setX(object.x() - d);
    else if (key == KEY_RIGHT)
        object.setX(object.x() + d);
    else if (key == KEY_UP)
        object.setY(object.y() - d);
    else
        object.setY(object.y() + d);
}

void LayoutHelper::scaleKey(DisplayObject& object, int key) {
    if (key == KEY_LEFT || key == KEY_RIGHT) {
        const double d = DeviceAdapt::adaptSize(_step);
        object.setWidth(object.width() + (key == KEY_LEFT ? -d : d));
        // Read after the width change, so that the scale passed on is the one belonging to the new
        // width.
        object.setScale(object.scaleX());
    } else if (key == KEY_UP) {
        // The cut makes up and down inexact opposites: with factor 1.05, scale 1.05 goes up to
        // 1.1025, cut to 1.1, and back down to 1.0476, cut to 1.04.
        object.setScale(cutToHundredths(object.scale() * _scaleFactor));
    } else {
        object.setScale(cutToHundredths(object.scale() / _scaleFactor));
    }
}

void LayoutHelper::rotateKey(DisplayObject& object, int key) {
    // The angle is stored in degrees but added to the rotation in radians: 15 becomes about 0.262.
    const double turn = radians(_angle);
    object.setRotation(object.rotation() + (key == KEY_LEFT || key == KEY_UP ? -turn : turn));
}

}  // namespace orrinFramework::util
