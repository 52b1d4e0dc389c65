#pragma once
// Words written with pictures of single glyphs from a texture atlas instead of a font, in a
// named glyph style (project::data::TextData, kept by the save store object as textsData).
// The application keeps one as app.textManager.
//
// Picture names: the style's name followed by the glyph ("buttonWord_a", "buttonWord_7"); a
// capital letter is its lower-case letter written twice ("buttonWord_aa" for "A"); ":" is
// "twoPoints" and "!" is "exclamation". Capitals, the tall letters t i d f h j k l b, the digits
// and "!" hang from the top line, other letters one lift lower, the colon one and a half lifts.
#include <memory>
#include <string>
#include <string_view>

namespace platform::display {
class Sprite;
class TextureAtlas;
}  // namespace platform::display
namespace project::data {
struct TextData;
}

namespace project::util {

class TextManager {
public:
    static constexpr const char* BUTTON_WORD = "buttonWord_";
    static constexpr const char* COLON_NAME = "twoPoints";
    static constexpr const char* EXCLAMATION_NAME = "exclamation";

    // A new sprite showing txt in the style textName (looked up in the save store's styles),
    // scaled so that its glyphs are `size` high in the units of the style's size. A style that
    // does not exist gives an empty sprite; a glyph without a picture is left out.
    std::shared_ptr<platform::display::Sprite> getTextSprite(
        const std::shared_ptr<platform::display::TextureAtlas>& atlas, std::string_view txt,
        double size, std::string_view textName) const;
    // The same with the style given.
    static std::shared_ptr<platform::display::Sprite> getTextSprite(
        const std::shared_ptr<platform::display::TextureAtlas>& atlas, std::string_view txt,
        double size, const data::TextData& style);

    // The picture name of one glyph in a style ("" for a space).
    static std::string pictureName(const data::TextData& style, char32_t glyph);
};

}  // namespace project::util
