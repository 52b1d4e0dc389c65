/*
 * Places the result icon and decides what OK does: on the level map it asks the application for a
 * new map screen, elsewhere it hands over to the base close. The icon's name comes from a virtual
 * getter, so a subclass can change the picture and keep the rest.
 */
#include "project/dialog/apple/AppleSuccessConnectDialog.h"

#include "orrinFramework/display/Free.h"
#include "platform/display/Sprite.h"
#include "project/app/Application.h"
#include "project/buttons/TouchButton.h"
#include "project/screen/ScreenManager.h"
#include "project/screen/levelPack/LevelPack.h"
#include "zentrope/display/LibraryZentrope.h"

namespace project::dialog::apple {

namespace {
constexpr double ICON_X = 230;
constexpr double ICON_Y = 296;
}  // namespace

void AppleSuccessConnectDialog::createIcon() {
    const auto& library = app().gameLib;
    if (!library || !library->containsStaticMovie(iconName()))
        return;
    _icon = library->createDisplayObject(iconName());
    _icon->setTouchable(false);
    _icon->setPosition(adapt(ICON_X) - _icon->width() / 2, adapt(ICON_Y) - _icon->height() / 2);
    _panel->addChild(_icon);
}

void AppleSuccessConnectDialog::onClose() {
    if (!isResponsive() || isDisposed)
        return;
    const auto& manager = app().screenManager;
    // Without a manager the screen is null, the cast below fails and the ordinary close is used.
    const auto screen = manager ? manager->currentScreen : nullptr;
    if (std::dynamic_pointer_cast<screen::levelPack::LevelPack>(screen)) {
        // The map shows the other player's progress from a new map.
        _isResponsive = false;
        if (_okBtn)
            _okBtn->removeListener();
        app().changeScreen(screen::levelPack::LevelPack::create());
        return;
    }
    InfoWithIconDialog::onClose();
}

void AppleSuccessConnectDialog::destroy() {
    if (isDisposed)
        return;
    _icon = orrinFramework::display::free(_icon);
    InfoWithIconDialog::destroy();
}

}  // namespace project::dialog::apple
