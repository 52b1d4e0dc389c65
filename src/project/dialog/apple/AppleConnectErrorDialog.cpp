/*
 * Supplies the text and the icon of the failed sign-in message, both centred across the panel, and
 * releases the icon before the base class tears down the rest.
 */
#include "project/dialog/apple/AppleConnectErrorDialog.h"

#include "orrinFramework/display/Free.h"
#include "orrinFramework/display/SmartTextField.h"
#include "platform/display/Sprite.h"
#include "project/app/Application.h"
#include "project/util/TextUtil.h"
#include "zentrope/display/LibraryZentrope.h"

namespace project::dialog::apple {

namespace {
constexpr double TEXT_TOP = 160;
constexpr double ICON_Y = 60;
}  // namespace

void AppleConnectErrorDialog::createText() {
    using util::TextUtil;
    // Without a text field the panel keeps only its other children.
    if (auto text = TextUtil::newTextWithWordWrap(_text, TEXT_SIZE, TEXT_WIDTH, TEXT_HEIGHT,
                                                  TextUtil::WHITE, "center")) {
        text->setTouchable(false);
        text->setPosition((_dWidth - adapt(TEXT_WIDTH)) / 2, adapt(TEXT_TOP));
        _panel->addChild(text);
    }
}

void AppleConnectErrorDialog::createIcon() {
    const auto& library = app().gameLib;
    if (!library || !library->containsStaticMovie("appleFailedIcon"))
        return;
    _icon = library->createDisplayObject("appleFailedIcon");
    _icon->setTouchable(false);
    // ICON_Y marks the icon's middle, so half the height is taken off: if adapt(60) gives 60, an
    // icon 200 high starts at -40, above the panel's origin.
    _icon->setPosition((_dWidth - _icon->width()) / 2, adapt(ICON_Y) - _icon->height() / 2);
    _panel->addChild(_icon);
}

void AppleConnectErrorDialog::destroy() {
    if (isDisposed)
        return;
    _icon = orrinFramework::display::free(_icon);
    InfoWithIconDialog::destroy();
}

}  // namespace project::dialog::apple
