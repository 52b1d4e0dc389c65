/*
 * Fills the framed panel of its base with two texts, an icon, a shop button and a close button,
 * then shrinks the result on long phones. Positioning runs in two steps: the base places the panel
 * first, and the override corrects that placement. A tap on the shop button asks the factory in
 * LevelScreenDialogs for the shop and adds it to the current screen, without closing this dialog.
 */
#include "project/dialog/NoAdsDialog.h"

#include "orrinFramework/device/DeviceInfo.h"
#include "platform/display/Sprite.h"
#include "project/app/Application.h"
#include "project/buttons/LargeButton.h"
#include "project/screen/LevelScreenDialogs.h"
#include "project/screen/Screen.h"
#include "project/screen/ScreenManager.h"
#include "project/sound/SoundAssets.h"

namespace project::dialog {

namespace {
// Design units. The icon position and the long-phone shift go through adapt() in this code; the
// others are handed to the base's helpers as they are.
constexpr double TEXT_BG_X = 40;
constexpr double TEXT_BG_Y = 214;
constexpr double TEXT_BG_WIDTH = 700;
constexpr double TEXT_BG_HEIGHT = 774;
constexpr int TITLE_X = 408;
constexpr int TITLE_MAX_WIDTH = 480;
constexpr int TEXT_X = 384;
constexpr double TEXT_SIZE = 48;
constexpr int TEXT_MAX_WIDTH = 662;
constexpr double FIRST_TEXT_Y = 366;
constexpr double SECOND_TEXT_Y = 886;
constexpr double ICON_X = 382;
constexpr double ICON_Y = 648;
constexpr int BUTTON_WIDTH = 474;
constexpr double BUTTON_Y = 1000;
constexpr double LONG_PHONE_SHIFT = 20;
}  // namespace

NoAdsDialog::NoAdsDialog() {
    _dWidth = static_cast<int>(adapt(WIDTH));
    _dHeight = static_cast<int>(adapt(HEIGHT));
}

void NoAdsDialog::build() {
    createFrame({TEXT_BG_X, TEXT_BG_Y}, {TEXT_BG_WIDTH, TEXT_BG_HEIGHT},
                getText("remove_ads_title"), TITLE_X, TITLE_MAX_WIDTH);
    addText(getText("remove_ads_desc"), TEXT_X, FIRST_TEXT_Y, TEXT_SIZE, TEXT_MAX_WIDTH);
    addText(getText("remove_ads_desc_2"), TEXT_X, SECOND_TEXT_Y, TEXT_SIZE, TEXT_MAX_WIDTH);
    // With no icon returned the dialog simply goes without one.
    if (auto icon = addIcon(ICON))
        icon->setPosition(adapt(ICON_X), adapt(ICON_Y));

    const std::weak_ptr<NoAdsDialog> weak = weakSelf<NoAdsDialog>();
    _shopBtn = addButton(BUTTON_WIDTH, BUTTON_Y, getText("open_shop"), [weak] {
        if (auto self = weak.lock(); self && !self->isDisposed)
            self->onShopTouched();
    });
    createCloseButton();
}

// Must run after the base's placement, since it works from the scale and position found on the
// panel.
void NoAdsDialog::updateDialogPositionAfterCreation() {
    Dialog::updateDialogPositionAfterCreation();
    if (!orrinFramework::device::DeviceInfo::isPhoneLong)
        return;
    // The frame's size, not the bounds: the pulsing close button would change those.
    const double scale = _panel->scaleX();
    // Scaling keeps the top left corner in place, so half of the lost size is added to x and y to
    // keep the centre. At scale 1 and adapt() 1:1, the width loses 77.8 and the height 116.6: x
    // moves by 38.9 plus the shift of 20, y by 58.3.
    const double lostWidth = _dWidth * scale * (1 - SCALE_ON_LONG_PHONES);
    const double lostHeight = _dHeight * scale * (1 - SCALE_ON_LONG_PHONES);
    _panel->setScale(scale * SCALE_ON_LONG_PHONES);
    _panel->setX(_panel->x() + lostWidth / 2 + adapt(LONG_PHONE_SHIFT));
    _panel->setY(_panel->y() + lostHeight / 2);
}

void NoAdsDialog::onShopTouched() {
    playSound(sound::assets::ClickS);
    const auto& make = screen::LevelScreenDialogs::current().make;
    const auto& manager = app().screenManager;
    const auto screen = manager ? manager->currentScreen : nullptr;
    // Without a factory or a current screen the tap only plays its sound.
    if (!make || !screen)
        return;
    // The factory may return null, and then nothing is added.
    if (auto shop = make(screen::LevelScreenDialogs::Kind::Shop, 1))
        screen->addDialog(shop);
}

void NoAdsDialog::destroy() {
    if (isDisposed)
        return;
    if (_shopBtn)
        _shopBtn->destroy();
    _shopBtn.reset();
    FramedIconDialog::destroy();
}

}  // namespace project::dialog
