/*
 * Builds a button around an inner container and answers touches with tweens on the main juggler.
 * The container holds the back and fore sprites, so a press can scale the picture without changing
 * the button's own position or scale. A touch start is stored in _touchedPoint; release or
 * cancellation clears it, and a release close enough to the start goes on to the screen lock and
 * then the action. Construction only stores values, so createButton() must run before the button
 * is touched. Destruction stops the tweens before disposing the objects they drive.
 */
#include "project/buttons/newButtons/ButtonBase.h"

#include <cmath>
#include <numbers>

#include "orrinFramework/motion/MainJuggler.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/display/Image.h"
#include "platform/display/Mesh.h"
#include "platform/display/Touch.h"
#include "platform/display/TouchEvent.h"
#include "platform/tween/Juggler.h"
#include "platform/tween/Transitions.h"
#include "platform/ui/ScrollEvents.h"
#include "project/app/Application.h"
#include "project/screen/Screen.h"
#include "project/screen/ScreenManager.h"
#include "project/util/MathUtils.h"

namespace project::buttons::newButtons {

using orrinFramework::util::DeviceAdapt;
using platform::display::Event;
using platform::display::TouchPhase;

// The coordinates are stored unscaled; createButton() converts them to device size.
ButtonBase::ButtonBase(std::int32_t x, std::int32_t y, Action touchFunction, Atlas atlas)
    : _touchFunction(std::move(touchFunction)),
      _atlas(atlas ? std::move(atlas) : app::Application::instance().commonAtlas),
      _x(x),
      _y(y) {}

ButtonBase::~ButtonBase() = default;

// The order matters: the back must have its final size before the fore is centred on it, and
// align() measures the container, so both must be in place by then. Listening starts last, once
// there is something to animate.
void ButtonBase::createButton() {
    createBack();
    createFore();
    adaptBackSize();
    if (foreSprite)
        alignForeSprite();
    setPosition(DeviceAdapt::adaptSize(_x), DeviceAdapt::adaptSize(_y));
    align();
    addListener();
}

void ButtonBase::createBack() {
    _btnContainer = platform::display::Sprite::create();
    addChild(_btnContainer);
    backSprite = platform::display::Sprite::create();
    _btnContainer->addChild(backSprite);
}

void ButtonBase::createFore() {
    foreSprite = platform::display::Sprite::create();
    _btnContainer->addChild(foreSprite);
}

// Half of the spare room goes on each side: a fore 100 wide on a back 300 wide gets x = 100. A
// fore larger than the back gets a negative offset and overhangs equally.
void ButtonBase::alignForeSprite() {
    if (!foreSprite || !backSprite)
        return;
    foreSprite->setX((backSprite->width() - foreSprite->width()) / 2);
    foreSprite->setY((backSprite->height() - foreSprite->height()) / 2);
}

void ButtonBase::align() {
    // The press scales the container about its centre; it stays where it was drawn.
    const auto b = _btnContainer->getBounds(_btnContainer.get());
    // Pivot and position get the same point, so nothing shifts at scale 1. With bounds of 200 by
    // 80 from (0, 0) both become (100, 40), and at scale 0.86 the picture spans 14 to 186 across.
    // The bounds are taken in the container's own space, so calling this again gives the same
    // result for the same content.
    _btnContainer->setPivotX(b.x + b.width / 2);
    _btnContainer->setPivotY(b.y + b.height / 2);
    _btnContainer->setPosition(b.x + b.width / 2, b.y + b.height / 2);
}

void ButtonBase::addListener() {
    if (_destroyed || _listening)
        return;
    _listening = true;
    addEventListener(Event::TOUCH, this, &ButtonBase::onTouchEvent);
    // Clearing the point makes the later release of this touch do nothing, so the release
    // animation plays once and the action does not run.
    addEventListener(platform::ui::ScrollEvents::TOUCH_CANCEL, this, [this](Event&) {
        if (!_touchedPoint)
            return;
        _touchedPoint.reset();
        onUnTouch();
    });
}

void ButtonBase::removeListener() {
    _listening = false;
    removeEventListener(Event::TOUCH, this, &ButtonBase::onTouchEvent);
    // The cancel listener is a lambda with no method to name, so it is removed by its owner alone.
    removeEventListener(platform::ui::ScrollEvents::TOUCH_CANCEL, this);
}

void ButtonBase::onTouchEvent(platform::display::TouchEvent& event) {
    const auto* touch = event.getTouch(this);
    if (!touch)
        return;
    if (touch->phase() == TouchPhase::Began) {
        _touchedPoint = platform::display::Point{touch->globalX(), touch->globalY()};
        onTouch();
    } else if (touch->phase() == TouchPhase::Ended) {
        if (!_touchedPoint)
            return;  // a drag took the press away
        auto keep = self();
        // The start is copied out before the reset because the distance test below still needs it,
        // and the reset comes before onUnTouch() so the press is already over when that runs.
        const auto start = *_touchedPoint;
        _touchedPoint.reset();
        onUnTouch();
        // A distance of exactly the limit is not a tap. The test precedes the lock, so a drag does
        // not use up the lock and block a real tap on another button.
        if (util::MathUtils::getDistance(start.x, start.y, touch->globalX(), touch->globalY()) >=
            DeviceAdapt::adaptSize(MIN_DISTANCE))
            return;
        // With no current screen there is no lock to respect and the tap acts. A tap refused by
        // the lock has still played its release animation.
        if (auto s = screen()) {
            if (s->isTouchLocked())
                return;
            s->lockTouch();
        }
        doTouch();
    }
}

void ButtonBase::onTouch() {
    removeAllTweens();
    tweenDisplayObject(_btnContainer, ANIM_TIME, ANIM_SCALE, ANIM_SCALE);
    // Each image is given its present scale as the target, so only its colour visibly changes; the
    // shrinking comes from the container above it.
    for (const auto& img : _images)
        if (img)
            tweenDisplayObject(img, ANIM_TIME, img->scaleX(), img->scaleY(), -1, -1, -1, -1,
                               _tintColor);
}

void ButtonBase::onUnTouch() {
    removeAllTweens();
    tweenDisplayObject(_btnContainer, ANIM_TIME, 1, 1);
    // The omitted colour defaults to white. The longer time applies to the colour alone: the scale
    // is back after 0.17 s, while the tint fades over 0.34 s.
    for (const auto& img : _images)
        if (img)
            tweenDisplayObject(img, ANIM_TIME_BACK, img->scaleX(), img->scaleY());
}

void ButtonBase::doTouch() {
    if (!_touchFunction || _destroyed)
        return;
    auto keep = self();
    // The copy survives destroy(), which clears _touchFunction and may be called by the action
    // itself.
    auto action = _touchFunction;
    action(*this);
}

void ButtonBase::tweenDisplayObject(const std::shared_ptr<platform::display::DisplayObject>& object,
                                    double time, double scX, double scY, double x, double y,
                                    double rot, double alpha, std::uint32_t color) {
    if (!object)
        return;
    auto& j = orrinFramework::motion::MainJuggler::get();
    // Only a mesh has a colour to tween, so a plain container skips this and gets the second tween
    // alone.
    if (dynamic_cast<platform::display::Mesh*>(object.get()))
        j.tween(object, time, {{"color", static_cast<double>(color)}});
    // Since -1 means keep, it cannot be used as a real target for position, alpha or rotation.
    // Truncation applies to kept positions too, so an object at x = 12.7 ends at 12.
    const double tx = std::trunc(x == -1 ? object->x() : DeviceAdapt::adaptSize(x));
    const double ty = std::trunc(y == -1 ? object->y() : DeviceAdapt::adaptSize(y));
    // A given angle is converted from degrees, 90 becoming about 1.571, while a kept one is
    // already in radians.
    const double tr = rot == -1 ? object->rotation() : rot * std::numbers::pi / 180.0;
    const double ta = alpha == -1 ? object->alpha() : alpha;
    j.tween(
        object, ANIM_TIME,
        {{"x", tx}, {"y", ty}, {"scaleX", scX}, {"scaleY", scY}, {"alpha", ta}, {"rotation", tr}},
        {.transition = std::string(platform::tween::Transitions::EASE_OUT_BACK)});
}

void ButtonBase::removeAllTweens() {
    auto& j = orrinFramework::motion::MainJuggler::get();
    // The casts give the list a single element type, as the members are images and sprites. Those
    // a subclass has not created are null and are skipped.
    for (const platform::display::DisplayObject* o :
         {static_cast<platform::display::DisplayObject*>(_blick1.get()),
          static_cast<platform::display::DisplayObject*>(_blick2.get()),
          static_cast<platform::display::DisplayObject*>(_blick3.get()),
          static_cast<platform::display::DisplayObject*>(backSprite.get()),
          static_cast<platform::display::DisplayObject*>(foreSprite.get())})
        if (o)
            j.removeTweens(o);
    for (const auto& img : _images)
        if (img)
            j.removeTweens(img.get());
}

void ButtonBase::freeImgOC(const std::shared_ptr<platform::display::DisplayObject>& image,
                           platform::display::DisplayObjectContainer* source) {
    if (!image)
        return;
    auto keep = image;
    // An object that is not in the given container, or comes without one, is detached from
    // whatever parent it has before disposal.
    if (source && source->getChildIndex(keep.get()) >= 0)
        source->removeChild(keep.get());
    else
        keep->removeFromParent();
    keep->dispose();
}

void ButtonBase::destroy() {
    if (_destroyed)
        return;
    auto keep = self();
    _touchFunction = nullptr;
    removeAllTweens();
    // The container is not covered by removeAllTweens(), so its scale tween is stopped separately;
    // otherwise the juggler could go on changing a disposed object.
    if (_btnContainer)
        orrinFramework::motion::MainJuggler::get().removeTweens(_btnContainer.get());
    removeListener();
    _destroyed = true;
    removeFromParent();
    for (auto it = _images.rbegin(); it != _images.rend(); ++it)
        freeImgOC(*it);
    _images.clear();
    // This also disposes the inner container, which is a direct child of the button.
    while (numChildren() > 0)
        if (auto child = removeChildAt(numChildren() - 1))
            child->dispose();
    dispose();
}

// Gives null both when there is no screen manager and when the manager has no current screen, so
// callers must test the result.
std::shared_ptr<screen::Screen> ButtonBase::screen() {
    const auto& manager = app::Application::instance().screenManager;
    return manager ? manager->currentScreen : nullptr;
}

app::Application& ButtonBase::app() {
    return app::Application::instance();
}

}  // namespace project::buttons::newButtons
