#pragma once
// A single-line text input: a box with its text; a touch on it takes the keyboard (the device's
// text entry starts), typed text is appended up to `maxLength` characters, backspace takes the
// last character away, enter or another input's touch lets the keyboard go. Each change of the
// text by typing raises "change" (Event::CHANGE) on the input; setText() raises nothing.
#include <cstddef>
#include <memory>
#include <string>

#include "platform/display/Sprite.h"
#include "platform/display/TextFormat.h"

namespace platform::display {
class Quad;
class TextField;
class TouchEvent;
}  // namespace platform::display

namespace platform::app {

class KeyboardEvent;
class TextInputEvent;

class TextInput : public display::Sprite {
public:
    static constexpr std::size_t DEFAULT_MAX_LENGTH = 16;

    TextInput(double width, double height, display::TextFormat format,
              std::uint32_t backColor = 0xFFFFFF);
    ~TextInput() override;
    static std::shared_ptr<TextInput> create(double width, double height,
                                             display::TextFormat format,
                                             std::uint32_t backColor = 0xFFFFFF);

    const std::string& text() const;
    // Shown as given, cut to maxLength characters; no "change".
    void setText(std::string text);
    std::size_t maxLength() const { return _maxLength; }
    void setMaxLength(std::size_t length);

    // Takes / lets go of the keyboard.
    void focus();
    void blur();
    bool isFocused() const { return _focused; }

    const std::shared_ptr<display::TextField>& field() const { return _field; }

private:
    void listen();
    void onTouch(display::TouchEvent& event);
    void onText(TextInputEvent& event);
    void onKey(KeyboardEvent& event);
    void changeTo(std::string text);

    std::shared_ptr<display::Quad> _back;
    std::shared_ptr<display::TextField> _field;
    std::size_t _maxLength = DEFAULT_MAX_LENGTH;
    bool _focused = false;
    bool _listening = false;
};

}  // namespace platform::app
