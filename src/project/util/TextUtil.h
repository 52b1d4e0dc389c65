#pragma once
// The one way the game makes its texts: display-framework text fields in the game's bitmap font
// "za_dod_main" fitted to a maximum width, SmartTextFields and shadowed texts.
//
// Positions and widths are design units (converted with DeviceAdapt::adaptSize); font sizes are
// sizes at scale factor 4 and are never converted (the font is registered at the factor's
// size). Line spacing is 0 at scale factor 4 and -36 at 2. Static only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform::display {
class BitmapFont;
class TextField;
}  // namespace platform::display
namespace orrinFramework::display {
class SmartTextField;
}

namespace project::util {

class TextFieldWithShadow;

class TextUtil {
public:
    TextUtil() = delete;

    static constexpr const char* ZA_DOD_MAIN = "za_dod_main";
    static constexpr const char* LEADERS = "za_dod_main";
    // Stands in for a text with a letter the bitmap font lacks (only when asked to check).
    static constexpr const char* DEVICE_FONT = "_sans";
    static constexpr std::uint32_t WHITE = 0xFFFFFF;
    static constexpr std::uint32_t BLACK = 0x000000;

    // A text field at (x, y) whose pivot is its top-left, top-centre or top-right by alignHor,
    // squeezed horizontally to maxWidth when wider (-1: no limit).
    static std::shared_ptr<platform::display::TextField> createTxt(
        int x, int y, const std::string& txt, std::string txtType, double size,
        std::string_view alignHor = "left", std::uint32_t color = WHITE, int maxWidth = -1,
        int maxHeight = -1, bool autoSize = false, bool checkGlyphs = false);
    static std::shared_ptr<orrinFramework::display::SmartTextField> newText(
        const std::string& text, double size, std::uint32_t color = WHITE,
        std::string_view align = "center", const std::string& font = "");
    // Wrapped into a box of adaptSize(width) x adaptSize(height); the text shrinks to fit it.
    static std::shared_ptr<orrinFramework::display::SmartTextField> newTextWithWordWrap(
        const std::string& text, double size, int width, int height, std::uint32_t color = WHITE,
        std::string_view align = "left", const std::string& font = "");
    static std::shared_ptr<TextFieldWithShadow> createTextWithShadow(
        int posX, int posY, const std::string& txt, const std::string& txtType, double size,
        std::string_view alignHor = "left", std::uint32_t color1 = WHITE,
        std::uint32_t color2 = BLACK, int offsetX = 0, int offsetY = 6, double alpha1 = 1,
        double alpha2 = 0.3, int maxWidth = -1, bool checkGlyphs = false);

    static void updateMaxSize(platform::display::TextField& textField, int maxWidth);
    static void applyMaxWidth(platform::display::TextField& textField, int maxWidth);
    // True when the font has a glyph for every 16-bit code unit of the text except line feeds
    // and carriage returns; no text has them all; no font has none.
    static bool hasGlyphs(const std::optional<std::string>& text,
                          const platform::display::BitmapFont* font);
    static std::string removePartFromString(const std::string& str, const std::string& part);
    // The first letterCount 16-bit code units, then ".." when the text was longer.
    static std::string getCutText(const std::string& txt, int letterCount = 9);

    // 0 at scale factor 4, -36 at 2; nothing at any other factor.
    static std::optional<double> lineSpacing();
};

}  // namespace project::util
