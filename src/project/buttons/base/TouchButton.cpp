/*
 * Builds a button from a back and an optional inner image and turns touches into feedback and a
 * call of the stored action. Touch events pass through _press, which decides whether a change is a
 * press, a tap or nothing; step() asks the same object how long the press has lasted and repeats
 * the action. The images in _images are the ones tinted and are freed first on destruction. The
 * action may destroy the button, so the paths that run it hold a shared pointer and check
 * _destroyed.
 */
#include "project/buttons/base/TouchButton.h"

#include "orrinFramework/util/ImageUtil.h"
#include "platform/display/Image.h"
#include "platform/display/Touch.h"
#include "platform/display/TouchEvent.h"
#include "platform/ui/ScrollEvents.h"
#include "project/app/Application.h"

namespace project::buttons::base {

using platform::display::Event;
using platform::display::TouchEvent;

TouchButton::TouchButton(std::string backTextureName, std::string innerTextureName, Pos pos,
                         Action touchFunction, Atlas atlas, bool alightCenter)
    : _touchFunction(std::move(touchFunction)),
      _backTextureName(std::move(backTextureName)),
      _innerTextureName(std::move(innerTextureName)),
      _atlas(atlas ? std::move(atlas) : commonAtlas()),
      _alightCenter(alightCenter),
      _pos(pos) {}

TouchButton::~TouchButton() = default;

// Runs after construction because the steps are virtual: called from the constructor, they would
// not reach the overrides of a subclass. The back is added before the inner content, so it is
// drawn beneath it, and additionAct() comes last, when the button is complete and placed.
void TouchButton::build() {
    createButtonBack();
    addListener();
    createInButtonContent();
    if (_pos)
        setPosition(_pos->x, _pos->y);
    additionAct();
}

void TouchButton::createButtonBack() {
    backImage = orrinFramework::util::ImageUtil::createNewImage(_atlas, _backTextureName, 0, 0, 1,
                                                                1, 0, true);
    if (_alightCenter)
        backImage->alignPivot();
    _images.push_back(backImage);
    addChild(backImage);
}

void TouchButton::createInButtonContent() {
    if (_innerTextureName.empty())
        return;
    innerImage = orrinFramework::util::ImageUtil::createNewImage(_atlas, _innerTextureName);
    // The inner image does not take touches itself, so it cannot become the target in place of the
    // back beneath it.
    innerImage->setTouchable(false);
    if (_alightCenter)
        innerImage->alignPivot();
    addChild(innerImage);
    _images.push_back(innerImage);
}

void TouchButton::tintParts(std::uint32_t rgb) {
    ButtonPress::tint(_images, rgb);
    // A custom colour overrides the tint just applied: with defaultColor 0x00FF00 a press greys
    // the back while the inner image stays 0x00FF00. White means no override, so the inner image
    // then follows the tint.
    if (defaultColor != 0xFFFFFF && innerImage)
        innerImage->setColor(defaultColor);
}

void TouchButton::onButtonTouch() {
    tintParts(PRESSED_COLOR);
}

void TouchButton::onButtonUnTouch() {
    tintParts(0xFFFFFF);
}

// Unlike the enabled flag, which only makes onTouch() return early, this also changes the colour
// and the listeners.
void TouchButton::setButtonEnabled(bool isActive) {
    tintParts(isActive ? 0xFFFFFF : PRESSED_COLOR);
    if (isActive)
        addListener();
    else
        removeListener();
}

void TouchButton::addListener() {
    // The _listening flag keeps a repeated call, such as enabling an already active button, from
    // registering twice. A destroyed button cannot be made to listen again.
    if (_destroyed || _listening)
        return;
    _listening = true;
    addEventListener(Event::TOUCH, this, &TouchButton::onTouch);
    addEventListener(platform::ui::ScrollEvents::TOUCH_CANCEL, this, &TouchButton::onTouchCancel);
}

void TouchButton::removeListener() {
    _listening = false;
    removeEventListener(Event::TOUCH, this, &TouchButton::onTouch);
    removeEventListener(platform::ui::ScrollEvents::TOUCH_CANCEL, this,
                        &TouchButton::onTouchCancel);
}

void TouchButton::onTouch(TouchEvent& event) {
    if (!enabled)
        return;
    const auto* touch = event.getTouch(this);
    if (!touch)
        return;
    // A press that a drag cancelled had its feedback at the cancel: its release is not answered.
    const auto change = _press.touch(*touch);
    if (change == ButtonPress::Change::Began) {
        onButtonTouch();
    } else if (change != ButtonPress::Change::None) {
        // The release feedback is virtual and may destroy the button, so it is kept alive here and
        // _destroyed is tested again before the action.
        auto keep = self();
        onButtonUnTouch();
        if (change == ButtonPress::Change::Tapped && !_destroyed)
            makeTouch();
    }
}

void TouchButton::onTouchCancel(Event&) {
    if (_press.cancel(false))
        onButtonCancel();
}

void TouchButton::makeTouch() {
    if (!_touchFunction || _destroyed)
        return;
    auto keep = self();
    // The action is called through a copy because it may call destroy(), which clears
    // _touchFunction while the call is still running.
    auto action = _touchFunction;
    action(*this);
}

void TouchButton::step() {
    if (!canPush || _destroyed)
        return;
    const int held = _press.hold();
    if (held == 0)
        return;
    // Faster the longer it is held: every 5th frame, every 3rd, every frame, five a frame.
    if (held < 40) {
        if (held % 5 == 0)
            makeTouch();
    } else if (held < 50) {
        if (held % 3 == 0)
            makeTouch();
    } else if (held < 60) {
        makeTouch();
    } else {
        // The state is tested before each of the five calls, since an earlier one may have ended
        // the press or destroyed the button.
        for (int i = 0; i < 5 && _press.isPressed() && !_destroyed; ++i)
            makeTouch();
    }
}

void TouchButton::freeImgOC(const std::shared_ptr<platform::display::DisplayObject>& image,
                            platform::display::DisplayObjectContainer* source) {
    if (!image)
        return;
    auto* from = source ? source : this;
    // Removal can drop the parent's reference, so this copy keeps the object alive until
    // dispose(). An image that is not a child of the chosen container is still disposed.
    auto keep = image;
    if (from->getChildIndex(keep.get()) >= 0)
        from->removeChild(keep.get());
    keep->dispose();
}

void TouchButton::destroy() {
    if (_destroyed)
        return;
    auto keep = self();
    removeListener();
    // Set before anything is torn down, so a nested destroy() returns at once and no later call
    // can add listeners or run the action.
    _destroyed = true;
    _press.reset();
    removeFromParent();
    for (auto it = _images.rbegin(); it != _images.rend(); ++it)
        freeImgOC(*it);
    _images.clear();
    // Whatever was added without being registered in _images is disposed here, so the button also
    // disposes children handed to it from outside.
    while (numChildren() > 0)
        if (auto child = removeChildAt(numChildren() - 1))
            child->dispose();
    backImage.reset();
    innerImage.reset();
    _touchFunction = nullptr;
    dispose();
}

app::Application& TouchButton::app() {
    return app::Application::instance();
}

TouchButton::Atlas TouchButton::commonAtlas() {
    return app::Application::instance().commonAtlas;
}

}  // namespace project::buttons::base
