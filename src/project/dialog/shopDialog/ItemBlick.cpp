/*
 * Runs one sparkle as an endless loop of two tweens on a single picture. The static create builds
 * the object and calls start, which places the picture and enters the loop at either grow or
 * shrink. From then on each tween's completion callback starts the other phase, so no timer or
 * update method is needed. The loop ends when the sparkle is disposed or released, since the
 * callbacks hold it weakly and check isDisposed.
 */
#include "project/dialog/shopDialog/ItemBlick.h"

#include "orrinFramework/motion/MainJuggler.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "project/app/Application.h"
#include "project/util/ImageUtil.h"

namespace project::dialog::shopDialog {

using orrinFramework::motion::MainJuggler;

std::shared_ptr<ItemBlick> ItemBlick::create(platform::display::Point position,
                                             std::shared_ptr<platform::core::Random> random) {
    auto blick = std::make_shared<ItemBlick>(position, std::move(random));
    // Must follow make_shared: grow and shrink call shared_from_this, which needs an owning
    // shared_ptr and would throw inside the constructor.
    blick->start();
    return blick;
}

ItemBlick::ItemBlick(platform::display::Point position,
                     std::shared_ptr<platform::core::Random> random)
    : _position(position),
      _random(random ? std::move(random) : std::make_shared<platform::core::Random>()) {
    createContent();
}

void ItemBlick::start() {
    _picture = util::ImageUtil::createImage(app().commonAtlas, PICTURE);
    // Without a picture no tween starts, and the sparkle stays an empty view.
    if (!_picture)
        return;
    _picture->alignPivot();
    _picture->setTouchable(false);
    content->addChild(_picture);
    content->setPosition(adaptSize(_position.x), adaptSize(_position.y));
    // Hundredths become a fraction, so a draw of 37 gives 0.37. Scale and alpha are drawn
    // separately and usually differ.
    _picture->setScale(static_cast<double>(_random->between(0, 100)) * 0.01);
    _picture->setAlpha(static_cast<double>(_random->between(0, 100)) * 0.01);
    if (_random->between(0, 1) == 0)
        grow(true);
    else
        shrink();
}

void ItemBlick::grow(bool atStart) {
    if (isDisposed || !_picture)
        return;
    _growing = true;
    // The first grow takes no draw from the generator; a later draw of 35 waits 0.35 s.
    const double delay =
        atStart ? 0 : static_cast<double>(_random->between(0, MAX_DELAY_HUNDREDTHS)) * 0.01;
    const std::weak_ptr<ItemBlick> weak = std::static_pointer_cast<ItemBlick>(shared_from_this());
    MainJuggler::get().tween(_picture, PHASE_TIME, {{"scale", 1}, {"alpha", 1}},
                             {.delay = delay, .onComplete = [weak] {
                                  if (auto self = weak.lock(); self && !self->isDisposed)
                                      self->shrink();
                              }});
}

void ItemBlick::shrink() {
    if (isDisposed || !_picture)
        return;
    _growing = false;
    const std::weak_ptr<ItemBlick> weak = std::static_pointer_cast<ItemBlick>(shared_from_this());
    MainJuggler::get().tween(_picture, PHASE_TIME, {{"scale", 0}, {"alpha", 0}},
                             {.onComplete = [weak] {
                                 if (auto self = weak.lock(); self && !self->isDisposed)
                                     self->grow(false);
                             }});
}

void ItemBlick::destroy() {
    if (isDisposed)
        return;
    // The picture identifies its tweens, so they are removed before the pointer is reset.
    if (_picture)
        MainJuggler::get().removeTweens(_picture);
    _picture.reset();
    View::destroy();
}

}  // namespace project::dialog::shopDialog
