/*
 * Builds the strip shared by the number panels and sends its button presses to the subclass.
 * build() makes the content, caption, buttons and value in that order, then redraw() fills in
 * valueText(). Subclasses load their number before calling it, change it in onMinus() and
 * onPlus(), and call redraw() afterwards if they use the standard text field.
 */
#include "project/editor/LevelValuePanel.h"

#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "project/buttons/TouchButton.h"
#include "project/util/ButtonUtil.h"
#include "project/util/TextUtil.h"

namespace project::editor {

namespace {
constexpr double CAPTION_SIZE = 44;
constexpr double VALUE_SIZE = 48;
constexpr double CAPTION_MARGIN = 16;
}  // namespace

LevelValuePanel::LevelValuePanel(platform::display::Point pos, std::string caption)
    : _caption(std::move(caption)), _pos(pos) {}

// Runs after construction because it calls virtual methods and makeButton() needs
// shared_from_this(), which works only once a shared_ptr owns the panel.
void LevelValuePanel::build() {
    createContent();
    setPosition(_pos);
    makeCaption();
    // The centres are 42 and 232 on the strip of 274, which leaves 10 units outside each button.
    _minus = makeButton("editor_minus_sign", BUTTON_SIZE / 2 + 10, false);
    _plus = makeButton("editor_plus_sign", WIDTH - BUTTON_SIZE / 2 - 10, true);
    makeValue();
    redraw();
}

void LevelValuePanel::makeCaption() {
    // A long caption ("3 stars score") is narrowed to the strip rather than cut at the window's
    // edge.
    content->addChild(util::TextUtil::createTxt(
        static_cast<int>(WIDTH / 2), 0, _caption, util::TextUtil::ZA_DOD_MAIN, CAPTION_SIZE,
        "center", util::TextUtil::WHITE, static_cast<int>(WIDTH - CAPTION_MARGIN)));
}

// Created empty; redraw() sets the text and then the pivot. An override that makes another control
// leaves _valueText null, and must then replace shownText() and do its own drawing.
void LevelValuePanel::makeValue() {
    _valueText =
        util::TextUtil::createTxt(static_cast<int>(WIDTH / 2), static_cast<int>(BUTTON_Y - 30), "",
                                  util::TextUtil::ZA_DOD_MAIN, VALUE_SIZE, "center");
    content->addChild(_valueText);
}

std::shared_ptr<buttons::TouchButton> LevelValuePanel::makeButton(const char* sign, double x,
                                                                  bool plus) {
    // The panel holds the button and the button holds this callback, so the panel is captured
    // weakly to avoid a cycle. A press that arrives after disposal is dropped.
    const std::weak_ptr<LevelValuePanel> weak =
        std::static_pointer_cast<LevelValuePanel>(shared_from_this());
    auto button = util::ButtonUtil::createButton("editor_btn", sign, std::nullopt, [weak, plus] {
        auto self = weak.lock();
        if (!self || self->isDisposed)
            return;
        if (plus)
            self->onPlus();
        else
            self->onMinus();
    });
    // Placed by its centre.
    button->alignPivot();
    button->setWidth(adaptSize(BUTTON_SIZE));
    button->setHeight(adaptSize(BUTTON_SIZE));
    button->setX(adaptSize(x));
    button->setY(adaptSize(BUTTON_Y));
    content->addChild(button);
    return button;
}

std::string LevelValuePanel::shownText() const {
    return _valueText ? _valueText->text() : std::string{};
}

void LevelValuePanel::redraw() {
    if (!_valueText)
        return;
    _valueText->setText(valueText());
    // The pivot follows the text's width, so the value stays centred between the buttons.
    _valueText->alignPivot(platform::display::HAlign::Center, platform::display::VAlign::Top);
}

void LevelValuePanel::step() {
    if (isDisposed)
        return;
    if (_minus)
        _minus->step();
    if (_plus)
        _plus->step();
}

// Subclasses release their own controls first and call this last. The buttons are freed before
// View::destroy() ends the view, and the pointers are cleared so that later calls find nothing to
// use.
void LevelValuePanel::destroy() {
    if (isDisposed)
        return;
    if (_minus)
        freeTouchButton(_minus);
    if (_plus)
        freeTouchButton(_plus);
    _minus.reset();
    _plus.reset();
    _valueText.reset();
    View::destroy();
}

}  // namespace project::editor
