/*
 * Shows a promoted picture in a back movie chosen by device type, with an invisible button of the
 * same size over it that opens the promoted game. The device type is read once in the constructor
 * and then decides the panel size, the movie, the picture size and the fitting rule, so these
 * agree. After creation adaptDialogSize() scales and places the panel, taking the place of the
 * base's own positioning.
 */
#include "project/dialog/MoreGamesDialog.h"

#include <algorithm>

#include "DIZeroroRezor.h"
#include "Main.h"
#include "orrinFramework/device/DeviceInfo.h"
#include "orrinFramework/managers/AdManager.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"
#include "project/app/Application.h"
#include "project/buttons/TouchButton.h"
#include "project/sound/SoundAssets.h"

namespace project::dialog {

namespace {
constexpr int TITLE_Y = 24;
}

MoreGamesDialog::MoreGamesDialog(std::shared_ptr<platform::display::Texture> promoInterstitial)
    : _isPhone(orrinFramework::device::DeviceInfo::isPhone),
      _texture(std::move(promoInterstitial)) {
    _dWidth = static_cast<int>(adapt(_isPhone ? PHONE_WIDTH : TABLET_WIDTH));
    _dHeight = static_cast<int>(adapt(_isPhone ? PHONE_HEIGHT : TABLET_HEIGHT));
}

void MoreGamesDialog::build() {
    createBlackBack();
    createZentropeDialog(_isPhone ? "more_games_base2" : "more_games_base1");
    if (_texture) {
        const double w = adapt(_isPhone ? PHONE_PICTURE_WIDTH : TABLET_PICTURE_WIDTH);
        const double h = adapt(_isPhone ? PHONE_PICTURE_HEIGHT : TABLET_PICTURE_HEIGHT);
        _picture = platform::display::Image::create(_texture);
        _picture->setWidth(w);
        _picture->setHeight(h);
        // Centred in the panel: on phones, taken 1:1, x = (1912 - 1876) / 2 = 18 and y = (1320 -
        // 1080) / 2 = 120.
        _picture->setPosition((_dWidth - w) / 2, (_dHeight - h) / 2);
        _picture->setTouchable(false);
        // Over the back movie's fill (our back has no window to show it through), beneath the
        // title and the close button.
        _panel->addChild(_picture);

        const std::weak_ptr<MoreGamesDialog> weak = weakSelf<MoreGamesDialog>();
        // Taps go to this button, since the picture itself is not touchable. It copies the
        // picture's size and position, so a change to one must reach the other.
        _pictureBtn = buttons::TouchButton::create("blackBack", "", std::nullopt, [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->onPictureTouched();
        });
        _pictureBtn->setWidth(w);
        _pictureBtn->setHeight(h);
        _pictureBtn->setPosition(_picture->x(), _picture->y());
        _pictureBtn->setAlpha(0);
        _panel->addChild(_pictureBtn);
    }
    createTitle(getText("quillbury_presents"), TITLE_Y);
    createCloseButton();
    tweenDialog();
}

// The dialog stays open; only the game's page is requested.
void MoreGamesDialog::onPictureTouched() {
    playSound(sound::assets::ClickS);
    DIZeroroRezor::openPromoGame();
}

void MoreGamesDialog::updateDialogPositionAfterCreation() {
    adaptDialogSize();
}

void MoreGamesDialog::adaptDialogSize() {
    double banner = 0;
    // Dividing by the stage scale turns the banner's height into stage units: 100 at a scale of 2
    // takes 50. The test for a positive scale keeps the division from failing.
    if (app().ads && app().ads->isBottomAds && Main::scaleY > 0)
        banner = DIZeroroRezor::BANNERAD_HEIGHT / Main::scaleY;
    double scale = 1;
    double y = 0;
    if (_isPhone) {
        // Phones shrink only as far as needed and never grow. Taken 1:1, a stage 1200 high with a
        // banner of 100 leaves room = 1000, so scale = 1000 / 1320, about 0.76, and y = (1200 -
        // 100 - 1000) / 2 = 50.
        const double room = Main::stageHeight - adapt(PHONE_MARGIN) - banner;
        if (_dHeight > 0 && room < _dHeight)
            scale = room / _dHeight;
        y = (Main::stageHeight - banner - _dHeight * scale) / 2;
    } else {
        // Tablets use a fixed scale and lift, whatever the banner's height. Taken 1:1 on a stage
        // 1536 high, the panel becomes 1294.2 high and y = 120.9 - 80 = 40.9.
        if (banner > 0)
            scale = TABLET_BANNER_SCALE;
        y = (Main::stageHeight - _dHeight * scale) / 2;
        if (banner > 0)
            y -= adapt(TABLET_BANNER_LIFT);
    }
    // The inherited field gets the same scale as the panel, so the two do not drift apart.
    iphoneScale = scale;
    _panel->setScale(scale);
    _panel->setX((Main::stageWidth - _dWidth * scale) / 2);
    _panel->setY(y);
}

void MoreGamesDialog::destroy() {
    if (isDisposed)
        return;
    if (_pictureBtn)
        _pictureBtn->destroy();
    _pictureBtn.reset();
    _picture.reset();
    BaseSantaEventDialog::destroy();
}

}  // namespace project::dialog
