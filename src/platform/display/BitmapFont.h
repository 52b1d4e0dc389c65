#pragma once
// A bitmap font in the AngelCode XML format:
//   <font><info face="f" size="72"/><common lineHeight="80" base="60"/>
//     <chars><char id="65" x y width height xoffset yoffset xadvance/>...</chars>
//     <kernings><kerning first="65" second="86" amount="-4"/></kernings></font>
// Glyph positions refer to the font's picture (a texture, often an atlas region; a trimmed
// region's frame is honoured). `glyphScale` multiplies x, y, width, height, xoffset, yoffset and
// xadvance of every glyph when the font is read; size, line height, base and kerning stay. The
// height a line of those glyphs fills is the line height at that scale (`glyphLineHeight`).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/display/Rectangle.h"
#include "platform/display/Texture.h"

namespace platform::display {

struct BitmapChar {
    char32_t id = 0;
    std::shared_ptr<Texture> texture;  // the glyph's region; null for an empty glyph (space)
    double xOffset = 0, yOffset = 0, xAdvance = 0;
    double width = 0, height = 0;
    std::map<char32_t, double> kernings;  // amount by preceding character
    double kerning(char32_t previous) const {
        auto it = kernings.find(previous);
        return it == kernings.end() ? 0.0 : it->second;
    }
};

class BitmapFont {
public:
    // Limits of a font file: its size in bytes, its chars and kernings, and the drawn size
    // (fonts are drawn at tens of pixels; a text field shrinks its text one point at a time).
    static constexpr std::size_t MAX_DOCUMENT_BYTES = 4 * 1024 * 1024;
    static constexpr std::size_t MAX_CHARS = 65536;
    static constexpr std::size_t MAX_KERNINGS = 262144;
    static constexpr double MAX_SIZE = 1024;

    // Fails with std::runtime_error naming `sourceName` when the XML is broken, lacks the
    // <font>, <info> or <common> parts, holds a number that is not finite ("nan"), a char code
    // outside Unicode, a size above MAX_SIZE, or more than the limits allow.
    static std::shared_ptr<BitmapFont> fromXml(std::shared_ptr<Texture> texture,
                                               std::string_view xml, double glyphScale = 1.0,
                                               std::string sourceName = "font");
    BitmapFont(std::string name, double size, double lineHeight, double baseline);
    virtual ~BitmapFont() = default;

    const std::string& name() const { return _name; }
    // The size the glyphs were drawn at; text of another size is scaled by size / this.
    double size() const { return _size; }
    double lineHeight() const { return _lineHeight; }
    // The line height at the scale the glyphs were read at: the room one line of them fills.
    double glyphLineHeight() const { return _lineHeight * _glyphScale; }
    double glyphBaseline() const { return _baseline * _glyphScale; }
    double baseline() const { return _baseline; }
    const std::shared_ptr<Texture>& texture() const { return _texture; }

    // The glyph of a character, or null.
    virtual const BitmapChar* getChar(char32_t c) const;
    bool hasGlyph(char32_t c) const { return getChar(c) != nullptr; }
    // True when every character of the UTF-8 text has a glyph; line breaks, tabs and (when
    // `ignoreSpaces`) spaces need none.
    bool hasChars(std::string_view utf8, bool ignoreSpaces = true) const;
    void addChar(BitmapChar c);
    void dispose();

protected:
    std::shared_ptr<Texture> _texture;

private:
    std::string _name;
    double _size, _lineHeight, _baseline;
    double _glyphScale = 1.0;
    std::unordered_map<char32_t, BitmapChar> _chars;
};

}  // namespace platform::display
