#pragma once
// A text with a darker copy of itself drawn a little lower behind it (by default 6 design units
// down, alpha 0.3). Both copies are text fields of TextUtil::createTxt; the shadow is added
// first, so it lies below.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/display/Sprite.h"

namespace platform::display {
class TextField;
}

namespace project::util {

class TextFieldWithShadow : public platform::display::Sprite {
public:
    static constexpr int DEFAULT_OFFSET_X = 0;
    static constexpr int DEFAULT_OFFSET_Y = 6;

    // Positions, offsets and the maximum width in design units; the size is a font size.
    TextFieldWithShadow(int posX, int posY, const std::string& txt, const std::string& fontName,
                        double size, std::string_view alignHor = "left",
                        std::uint32_t textColor = 0xFFFFFF, std::uint32_t shadowColor = 0x000000,
                        int offsetX = DEFAULT_OFFSET_X, int offsetY = DEFAULT_OFFSET_Y,
                        double textAlpha = 1, double shadowAlpha = 0.3, int maxWidth = -1,
                        bool checkGlyphs = false);
    template <class... Args>
    static std::shared_ptr<TextFieldWithShadow> create(Args&&... args) {
        return std::make_shared<TextFieldWithShadow>(std::forward<Args>(args)...);
    }

    const std::string& text() const;
    // Both copies; the shadow never shows an older text.
    void setText(const std::string& value);
    // Colour, alpha and offset (design units) of the shadow, from the front's position.
    void setShadowStyle(std::uint32_t color, double alpha, int offsetX = DEFAULT_OFFSET_X,
                        int offsetY = DEFAULT_OFFSET_Y);
    // The text colour (the front only) and a maximum width for both, as a look record sets them.
    void setColor(std::uint32_t rgb);
    void applyMaxWidth(int maxWidth);

    const std::shared_ptr<platform::display::TextField>& backTextField() const { return _back; }
    const std::shared_ptr<platform::display::TextField>& frontTextField() const { return _front; }

private:
    std::shared_ptr<platform::display::TextField> _back;
    std::shared_ptr<platform::display::TextField> _front;
};

}  // namespace project::util
