/*
 * Implements a button that turns touches into feedback and an action. build() assembles the parts,
 * onTouch() passes each touch to _press and acts on the change it reports, and step() repeats the
 * action during a hold. Meshes given to registerPart() share one list, used both for the press
 * tint and for disposal. Since an action may destroy its own button, the paths that run it hold a
 * reference and check _destroyed.
 */
#include "project/buttons/TouchButton.h"

#include "platform/assets/AssetManager.h"
#include "platform/display/Image.h"
#include "platform/display/Mesh.h"
#include "platform/display/MeshBatch.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/Touch.h"
#include "platform/display/TouchEvent.h"
#include "platform/ui/ScrollEvents.h"
#include "project/app/Application.h"
#include "project/util/ImageUtil.h"
#include "zentrope/display/StaticMovie.h"

namespace project::buttons {

using platform::display::DisplayObject;
using platform::display::Event;
using platform::display::Mesh;
using platform::display::TouchEvent;

// A null atlas falls back to the common one. Nothing is drawn yet, because a virtual call made in
// a constructor would not reach a skin's override.
TouchButton::TouchButton(std::string backTextureName, std::string innerTextureName, Pos pos,
                         Action touchFunction, Atlas atlas)
    : _touchFunction(std::move(touchFunction)),
      _atlas(atlas ? std::move(atlas) : commonAtlas()),
      _innerTextureName(std::move(innerTextureName)),
      _pos(pos),
      _backTextureName(std::move(backTextureName)) {}

TouchButton::~TouchButton() = default;

// 1. Construction steps -------------------------------------------------------------------------

void TouchButton::build() {
    // The back comes before the inner content, which is centred by the button's size at that
    // moment.
    createButtonBack();
    addListener();
    createInButtonContent();
    if (_pos) {
        // The position names the top-left corner; the button scales and turns about its centre.
        const double w = width(), h = height();
        alignPivot();
        setX(_pos->x + w / 2);
        setY(_pos->y + h / 2);
    }
    // Applied after placing, so a positioned button grows about its centre: 80 wide becomes 92, 6
    // more on either side. Without a position it grows from (0, 0).
    if (_backTextureName == "circleBtn" || _backTextureName == "greyCircleBtn")
        setScale(ROUND_BACK_SCALE);
    additionAct();
}

void TouchButton::createButtonBack() {
    if (_backTextureName.empty())
        return;
    _backImage = util::ImageUtil::createGraphics(_backTextureName, true, _atlas);
    if (!_backImage)
        return;
    registerPart(_backImage);
    // Index 0 keeps the back beneath children that are already there.
    addChildAt(_backImage, 0);
}

void TouchButton::createInButtonContent() {
    if (_innerTextureName.empty())
        return;
    auto inner = util::ImageUtil::createImage(_atlas, _innerTextureName);
    // Taps go to the back beneath instead of the picture.
    inner->setTouchable(false);
    registerPart(inner);
    // Centred before being added, while width() and height() do not yet include the picture
    // itself.
    inner->setX((width() - inner->width()) / 2);
    inner->setY((height() - inner->height()) / 2);
    addChild(inner);
}

// 2. Press feedback -----------------------------------------------------------------------------

void TouchButton::onButtonTouch() {
    if (_onTouchBegan)
        _onTouchBegan();
    tintParts(PRESSED_COLOR);
}

void TouchButton::onButtonUnTouch() {
    if (_onTouchEnded)
        _onTouchEnded();
    tintParts(RELEASED_COLOR);
}

void TouchButton::tintParts(std::uint32_t rgb) {
    ButtonPress::tint(_images, rgb);
}

bool TouchButton::registerPart(const std::shared_ptr<DisplayObject>& part) {
    // The list shares ownership, so a registered mesh lives until destroy() clears the list, even
    // if it leaves the display tree earlier.
    auto mesh = std::dynamic_pointer_cast<Mesh>(part);
    if (!mesh)
        return false;
    _images.push_back(std::move(mesh));
    return true;
}

void TouchButton::addTouchCallbacks(std::function<void()> onTouchBegan,
                                    std::function<void()> onTouchEnded) {
    _onTouchBegan = std::move(onTouchBegan);
    _onTouchEnded = std::move(onTouchEnded);
}

// 3. Touch handling -----------------------------------------------------------------------------

void TouchButton::addListener() {
    // Prevents double registration, and a destroyed button cannot be switched on again.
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
    const auto* touch = event.getTouch(this);
    if (!touch)
        return;
    // A press that a drag cancelled gets its release feedback, but no action.
    const auto change = _press.touch(*touch);
    if (change == ButtonPress::Change::Began) {
        onButtonTouch();
    } else if (change != ButtonPress::Change::None) {
        auto keep = self();  // the feedback or the action may let the owner drop the button
        onButtonUnTouch();
        // Checked again because the ended callback may have destroyed the button just before.
        if (change == ButtonPress::Change::Tapped && !_destroyed)
            runAction();
    }
}

void TouchButton::onTouchCancel(Event&) {
    // The press no longer counts (no hold repetition, no action); the release still ends it.
    _press.cancel(true);
}

void TouchButton::runAction() {
    if (!_touchFunction || _destroyed)
        return;
    auto keep = self();
    // destroy() empties _touchFunction, so the running call needs its own copy.
    auto action = _touchFunction;  // the action may destroy the button and with it the field
    action(*this);
}

void TouchButton::step() {
    if (_destroyed)
        return;
    const int held = _press.hold();
    if (held == 0)
        return;
    // Every 8th frame for a second, then every 3rd.
    if (held < 60 ? held % 8 == 0 : held % 3 == 0)
        runAction();
}

// 4. Life cycle ---------------------------------------------------------------------------------

void TouchButton::freeImgOC(const std::shared_ptr<DisplayObject>& image,
                            platform::display::DisplayObjectContainer* source) {
    if (!image)
        return;
    auto* from = source ? source : this;
    // Holds the image through the removal, since the parent may have the last other reference. An
    // image that is not in the container is still disposed.
    auto keep = image;
    if (from->getChildIndex(keep.get()) >= 0)
        from->removeChild(keep.get());
    keep->dispose();
}

// The null result lets a caller release and clear its pointer in one assignment.
std::nullptr_t TouchButton::freeMeshBatchOC(
    const std::shared_ptr<platform::display::MeshBatch>& meshBatch) {
    if (!meshBatch)
        return nullptr;
    auto keep = meshBatch;
    if (keep->parent())
        keep->removeFromParent();
    keep->dispose();
    return nullptr;
}

void TouchButton::destroy() {
    if (_destroyed)
        return;
    // Leaving the parent may drop the last outside reference, so the button holds itself until the
    // end.
    auto keep = self();
    removeListener();
    // Set before anything is released, so a nested destroy() returns at once and no action starts.
    _destroyed = true;
    _press.reset();
    removeFromParent();
    // Registered meshes go first, last registered first; those detached here are not met again by
    // the child loop below.
    for (auto it = _images.rbegin(); it != _images.rend(); ++it) {
        const auto& m = *it;
        if (!m)
            continue;
        // A StaticMovie leaves whatever parent it has; other meshes are detached only if they are
        // direct children.
        if (dynamic_cast<zentrope::display::StaticMovie*>(m.get()))
            m->removeFromParent();
        else if (getChildIndex(m.get()) >= 0)
            removeChild(m.get());
        m->dispose();
    }
    _images.clear();
    // Takes what was never registered, such as untinted pictures and captions, from the top down.
    while (numChildren() > 0) {
        auto child = removeChildAt(numChildren() - 1);
        if (child)
            child->dispose();
    }
    _backImage.reset();
    // Dropping the functions also frees whatever they captured.
    _touchFunction = nullptr;
    _onTouchBegan = nullptr;
    _onTouchEnded = nullptr;
    dispose();
}

// 5. Accessors ----------------------------------------------------------------------------------

app::Application& TouchButton::app() {
    return app::Application::instance();
}

TouchButton::Atlas TouchButton::commonAtlas() {
    return app::Application::instance().commonAtlas;
}

TouchButton::Atlas TouchButton::levelMapAtlas() {
    const auto& assets = app::Application::instance().assets;
    return assets ? assets->getTextureAtlas("levelMap") : nullptr;
}

}  // namespace project::buttons
