/*
 * Shows a promotion picture that opens a dialog when tapped. build makes the picture, then lays an
 * unseen button over it that hands taps to onTouched. With no picture, build stops after the empty
 * content, and hasImage then keeps freeze and unfreeze from touching a missing image.
 */
#include "project/screen/levelPack/CrossPromo.h"

#include "DIZeroroRezor.h"
#include "Main.h"
#include "platform/display/Image.h"
#include "project/app/Application.h"
#include "project/buttons/TouchButton.h"
#include "project/dialog/Dialog.h"
#include "project/dialog/MoreGamesDialog.h"
#include "project/screen/Screen.h"
#include "project/screen/ScreenManager.h"
#include "project/sound/SoundAssets.h"
#include "project/sound/SoundManager.h"

namespace project::screen::levelPack {

std::shared_ptr<CrossPromo> CrossPromo::create() {
    // build takes a weak pointer to the object, which needs a shared_ptr to own it already, so it
    // cannot run in the constructor.
    auto promo = std::make_shared<CrossPromo>();
    promo->build();
    return promo;
}

void CrossPromo::build() {
    createContent();
    auto picture = DIZeroroRezor::getPromoImage();
    if (!picture)
        return;
    _image = platform::display::Image::create(std::move(picture));
    _image->setTouchable(false);
    const double w = _image->width(), h = _image->height();
    const double limit = adaptSize(MAX_SIDE);
    // The longer side is cut to the limit and the other follows by the same scale: 760 by 380 with
    // a limit of 380 becomes 380 by 190. A smaller picture is not enlarged.
    if (w > h && w > limit) {
        _image->setWidth(limit);
        _image->setScaleY(_image->scaleX());
    } else if (h > limit) {
        _image->setHeight(limit);
        _image->setScaleX(_image->scaleY());
    }
    // The pivot is in unscaled units, so it uses the size read before fitting; the position below
    // is then that of the picture's centre.
    _image->setPivotX(w / 2);
    _image->setPivotY(h / 2);
    _image->setPosition(Main::stageWidth - _image->width() / 2 - adaptSize(RIGHT_MARGIN),
                        Main::stageHeight - _image->height() / 2 - adaptSize(BOTTOM_MARGIN));
    content->addChild(_image);
    // The button takes the picture's size at rest: the pulse starts above scale 1.
    const double width = _image->width(), height = _image->height();

    const std::weak_ptr<CrossPromo> weak =
        std::static_pointer_cast<CrossPromo>(abstract::Controller::shared_from_this());
    _button = buttons::TouchButton::create("blackBack", "", std::nullopt, [weak] {
        if (auto self = weak.lock(); self && !self->isDisposed)
            self->onTouched();
    });
    _button->setWidth(width);
    _button->setHeight(height);
    // The button is placed by its corner, hence half a size back from the picture's centre.
    _button->setPosition(_image->x() - width / 2, _image->y() - height / 2);
    _button->setAlpha(0);
    content->addChild(_button);
    tweenLive(std::static_pointer_cast<platform::display::DisplayObject>(_image));
}

void CrossPromo::onTouched() {
    if (const auto& sounds = app().snd)
        sounds->playSound(sound::assets::ClickS);
    const auto& screens = app().screenManager;
    if (!screens || !screens->currentScreen)
        return;
    if (auto interstitial = DIZeroroRezor::getPromoInterstitial())
        screens->currentScreen->addDialog(
            dialog::Dialog::create<dialog::MoreGamesDialog>(std::move(interstitial)));
}

void CrossPromo::freeze() {
    if (hasImage() && !isDisposed)
        untweenLive(_image.get());
}

void CrossPromo::unfreeze() {
    if (hasImage() && !isDisposed)
        tweenLive(std::static_pointer_cast<platform::display::DisplayObject>(_image));
}

}  // namespace project::screen::levelPack
