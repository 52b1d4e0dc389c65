/*
 * Supplies the parts from which derived dialogs assemble themselves. createFrame has to come
 * first, because the other helpers add their objects to the panel it creates. At most one picture
 * is held at a time, and destroy frees it before the base's teardown.
 */
#include "project/dialog/FramedIconDialog.h"

#include "orrinFramework/motion/MainJuggler.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/tween/Animatable.h"
#include "project/app/Application.h"
#include "project/buttons/LargeButton.h"
#include "project/util/TextUtil.h"
#include "zentrope/display/LibraryZentrope.h"

namespace project::dialog {

using orrinFramework::motion::MainJuggler;

void FramedIconDialog::createFrame(platform::display::Point textBgPos,
                                   platform::display::Point textBgSize, const std::string& title,
                                   int titleX, int titleMaxWidth) {
    createBlackBack();
    createPanel();
    createDialogNew();
    createDialogTextBg(textBgPos, textBgSize);
    createTitle(title, titleX, titleMaxWidth);
}

void FramedIconDialog::addText(const std::string& text, int x, double centreY, double size,
                               int maxWidth) {
    using util::TextUtil;
    if (auto field = TextUtil::createTxt(x, 0, text, TextUtil::ZA_DOD_MAIN, size, "center",
                                         TextUtil::WHITE, maxWidth)) {
        // Moved up by half the measured height, so centreY stays the middle for any number of
        // lines.
        field->setY(adapt(centreY) - field->height() / 2);
        _panel->addChild(field);
    }
}

std::shared_ptr<platform::display::DisplayObject> FramedIconDialog::addIcon(const char* symbol) {
    // The previous picture goes even if the new symbol is not found, so a null result also means
    // that no picture is left.
    freeIcon();
    const auto& library = app().gameLib;
    if (!library || !library->containsStaticMovie(symbol))
        return nullptr;
    _icon = library->createDisplayObject(symbol);
    _icon->setTouchable(false);
    _panel->addChild(_icon);
    // Only a picture that can be animated joins the clock; a still one is just shown.
    if (auto animatable = std::dynamic_pointer_cast<platform::tween::Animatable>(_icon))
        MainJuggler::get().add(animatable);
    return _icon;
}

void FramedIconDialog::freeIcon() {
    if (!_icon)
        return;
    // The picture must leave the clock before it is disposed, or the clock would go on advancing a
    // disposed object.
    if (auto animatable = std::dynamic_pointer_cast<platform::tween::Animatable>(_icon))
        MainJuggler::get().remove(animatable.get());
    _icon->removeFromParent();
    _icon->dispose();
    _icon.reset();
}

std::shared_ptr<buttons::LargeButton> FramedIconDialog::addButton(int width, double centreY,
                                                                  const std::string& label,
                                                                  std::function<void()> onTouch) {
    auto button = buttons::LargeButton::create(true, width, platform::display::Point{0, 0}, label,
                                               std::move(onTouch));
    // The position is the button's centre. _dWidth is used as it stands, so it must already hold
    // the adapted panel width when a derived dialog calls this.
    button->setPosition(_dWidth / 2.0, adapt(centreY));
    _panel->addChild(button);
    tweenLive(std::static_pointer_cast<platform::display::DisplayObject>(button));
    return button;
}

void FramedIconDialog::destroy() {
    if (isDisposed)
        return;
    freeIcon();
    Dialog::destroy();
}

}  // namespace project::dialog
