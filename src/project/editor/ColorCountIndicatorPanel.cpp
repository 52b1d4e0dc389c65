/*
 * Keeps a number between two buttons and mirrors it in a text field. Taps reach plus() or minus(),
 * and each change goes through setColorNumCount(), so the number and its text stay in step.
 * Nothing is dispatched when the count changes.
 */
#include "project/editor/ColorCountIndicatorPanel.h"

#include <limits>

#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "project/buttons/TouchButton.h"
#include "project/util/ButtonUtil.h"
#include "project/util/TextUtil.h"

namespace project::editor {

namespace {
constexpr double TEXT_SIZE = 40;
}  // namespace

std::shared_ptr<ColorCountIndicatorPanel> ColorCountIndicatorPanel::create(
    platform::display::Point pos, int tileNum) {
    auto panel = std::make_shared<ColorCountIndicatorPanel>(pos, tileNum);
    panel->build();
    return panel;
}

ColorCountIndicatorPanel::ColorCountIndicatorPanel(platform::display::Point pos, int tileNum)
    : colorNum(tileNum), _pos(pos) {}

void ColorCountIndicatorPanel::build() {
    createContent();
    setPosition(_pos);
    // Button positions are centres: minus at 40 covers 0 to 80, the text starts at 90, and plus at
    // 180 covers 140 to 220.
    _minus = makeButton(BUTTON_SIZE / 2, false);
    _text = util::TextUtil::createTxt(static_cast<int>(BUTTON_SIZE / 2),
                                      static_cast<int>(BUTTON_SIZE + 10), "0",
                                      util::TextUtil::ZA_DOD_MAIN, TEXT_SIZE, "center");
    content->addChild(_text);
    _plus = makeButton(BUTTON_SIZE * 2 + 20, true);
}

std::shared_ptr<buttons::TouchButton> ColorCountIndicatorPanel::makeButton(double y, bool plus) {
    const std::weak_ptr<ColorCountIndicatorPanel> weak =
        std::static_pointer_cast<ColorCountIndicatorPanel>(shared_from_this());
    // Both buttons carry the same picture, such as "tile3" for colour 3; only the captured flag
    // tells them apart.
    auto button = util::ButtonUtil::createButton("editor_btn", "tile" + std::to_string(colorNum),
                                                 std::nullopt, [weak, plus] {
                                                     auto self = weak.lock();
                                                     if (!self || self->isDisposed)
                                                         return;
                                                     if (plus)
                                                         self->plus();
                                                     else
                                                         self->minus();
                                                 });
    // Placed by its centre.
    button->alignPivot();
    // Sizing comes after the pivot is centred, so the button is stretched about its middle and x
    // and y below place that middle.
    button->setWidth(adaptSize(BUTTON_SIZE));
    button->setHeight(adaptSize(BUTTON_SIZE));
    button->setX(adaptSize(BUTTON_SIZE / 2));
    button->setY(adaptSize(y));
    content->addChild(button);
    return button;
}

void ColorCountIndicatorPanel::setColorNumCount(int count) {
    // Stored as given, without a range check: a negative count would be shown, minus() would leave
    // it and plus() would raise it. The number is kept even when there is no text field.
    _count = count;
    if (_text)
        _text->setText(std::to_string(_count));
}

void ColorCountIndicatorPanel::updateCount() {
    setColorNumCount(0);
}

void ColorCountIndicatorPanel::minus() {
    // At 0 the tap is ignored and the text is not rewritten.
    if (_count > 0)
        setColorNumCount(_count - 1);
}

void ColorCountIndicatorPanel::plus() {
    // Tested before adding, because overflowing a signed int is undefined behaviour; at the
    // maximum the count just stays.
    if (_count < std::numeric_limits<int>::max())
        setColorNumCount(_count + 1);
}

void ColorCountIndicatorPanel::destroy() {
    if (isDisposed)
        return;
    // Each button is freed through the view's helper before its pointer is dropped, and both go
    // before the base class tears down the content.
    if (_minus)
        freeTouchButton(_minus);
    if (_plus)
        freeTouchButton(_plus);
    _minus.reset();
    _plus.reset();
    _text.reset();
    View::destroy();
}

}  // namespace project::editor
