/*
 * Keeps its text in the TextField and edits it from events: a touch calls focus(), typed text and
 * backspace end in changeTo(), and enter calls blur(). A Focus record in the service context names
 * the input that holds the keyboard, so taking it can release the previous holder. Text and key
 * handlers ignore what arrives while the input is not focused.
 */
#include "platform/app/TextInput.h"

#include "platform/app/KeyCodes.h"
#include "platform/app/KeyboardEvent.h"
#include "platform/app/TextInputEvent.h"
#include "platform/app/TextInputService.h"
#include "platform/core/ServiceContext.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include "platform/display/Touch.h"
#include "platform/display/TouchEvent.h"
#include "platform/display/Utf8.h"

namespace platform::app {

namespace {
// The one input that holds the keyboard.
struct Focus {
    // Weak, so the record does not keep a removed input alive; an expired pointer counts as no
    // holder.
    std::weak_ptr<TextInput> input;
};

// Counts code points, not bytes, so a multi-byte character is never split: "añb" cut to 2 is "añ",
// which takes three bytes.
std::string cut(const std::string& text, std::size_t length) {
    auto points = display::decodeUtf8(text);
    if (points.size() > length)
        points.resize(length);
    return display::encodeUtf8(points);
}
}  // namespace

TextInput::TextInput(double width, double height, display::TextFormat format,
                     std::uint32_t backColor) {
    _back = display::Quad::create(width, height, backColor);
    addChild(_back);
    _field = display::TextField::create(width, height, "", std::move(format));
    _field->setTouchable(false);
    addChild(_field);
}

TextInput::~TextInput() = default;

std::shared_ptr<TextInput> TextInput::create(double width, double height,
                                             display::TextFormat format, std::uint32_t backColor) {
    auto input = std::make_shared<TextInput>(width, height, std::move(format), backColor);
    // Only inputs made here react to events, since the constructor adds no listeners.
    input->listen();
    return input;
}

void TextInput::listen() {
    if (_listening)
        return;
    _listening = true;
    addEventListener(display::Event::TOUCH, this, &TextInput::onTouch);
    addEventListener(TextInputEvent::TEXT_INPUT, this, &TextInput::onText);
    addEventListener(KeyboardEvent::KEY_DOWN, this, &TextInput::onKey);
}

const std::string& TextInput::text() const {
    return _field->text();
}

void TextInput::setText(std::string text) {
    _field->setText(cut(text, _maxLength));
}

void TextInput::setMaxLength(std::size_t length) {
    _maxLength = length;
    // Cuts the present text to the new limit at once, without a change event.
    setText(text());
}

void TextInput::focus() {
    auto& focus = core::ServiceContext::current().get<Focus>();
    auto self = std::static_pointer_cast<TextInput>(shared_from_this());
    // The previous holder has to let go first, because its blur() stops the device's text entry;
    // done after start(), that would end the entry just begun.
    if (auto other = focus.input.lock(); other && other != self)
        other->blur();
    focus.input = self;
    if (!_focused) {
        _focused = true;
        TextInputService::device().start();
    }
}

void TextInput::blur() {
    if (!_focused)
        return;
    _focused = false;
    auto& focus = core::ServiceContext::current().get<Focus>();
    if (focus.input.lock().get() == this)
        focus.input.reset();
    TextInputService::device().stop();
}

void TextInput::onTouch(display::TouchEvent& event) {
    const auto* touch = event.getTouch(this, display::TouchPhase::Began);
    if (touch)
        focus();
}

void TextInput::onText(TextInputEvent& event) {
    if (!_focused || event.text().empty())
        return;
    // When the text is already at its limit, the cut gives back the same text and changeTo()
    // raises nothing.
    changeTo(cut(text() + event.text(), _maxLength));
}

void TextInput::onKey(KeyboardEvent& event) {
    if (!_focused)
        return;
    if (event.keyCode() == KeyCodes::ENTER) {
        blur();
        return;
    }
    if (event.keyCode() != KeyCodes::BACKSPACE || text().empty())
        return;
    auto points = display::decodeUtf8(text());
    // Takes one code point, so a letter followed by a combining accent loses the accent first.
    points.pop_back();
    changeTo(display::encodeUtf8(points));
}

void TextInput::changeTo(std::string text) {
    if (text == this->text())
        return;
    // Stored before the event goes out, so listeners that call text() read the new value.
    _field->setText(std::move(text));
    dispatchEventWith(display::Event::CHANGE);
}

}  // namespace platform::app
