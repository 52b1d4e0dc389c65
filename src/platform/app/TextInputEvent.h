#pragma once
// Text the user typed (UTF-8), broadcast to every object on the stage ("textInput").
#include <string>
#include <string_view>

#include "platform/display/Event.h"

namespace platform::app {

class TextInputEvent : public display::Event {
public:
    static constexpr std::string_view TEXT_INPUT = "textInput";
    explicit TextInputEvent(std::string text)
        : display::Event(std::string(TEXT_INPUT)), _text(std::move(text)) {}
    const std::string& text() const { return _text; }

private:
    std::string _text;
};

}  // namespace platform::app
