/*
 * Turns a font description and its picture into a table of glyphs keyed by character code, then
 * answers lookups from that table. Loading checks the document's size and required elements first,
 * then reads the metrics, the glyphs and last the kernings, which attach to glyphs already in the
 * table. Any fault throws before the font is returned, so a caller never receives a half-read one.
 */
#include "platform/display/BitmapFont.h"

#include <cmath>
#include <cstdlib>
#include <pugixml.hpp>
#include <stdexcept>

#include "platform/display/Utf8.h"

namespace platform::display {

// A size that is zero, negative or NaN becomes 1, because text is scaled by dividing by it.
BitmapFont::BitmapFont(std::string name, double size, double lineHeight, double baseline)
    : _name(std::move(name)),
      _size(size > 0 ? size : 1.0),
      _lineHeight(lineHeight),
      _baseline(baseline) {}

namespace {

// The attribute as a finite number (`fallback` when absent); "nan", "inf" or text that is not a
// number is a fault of the document.
double numberOf(const pugi::xml_node& node, const char* name, double fallback,
                const std::string& sourceName) {
    pugi::xml_attribute a = node.attribute(name);
    if (!a)
        return fallback;
    const char* text = a.value();
    char* end = nullptr;
    double v = std::strtod(text, &end);
    while (end && (*end == ' ' || *end == '\t'))
        ++end;
    // strtod stops at the first character it cannot use, so "12 " passes once the blanks are
    // skipped, while "12px" and an empty value fail. An overflow such as "1e999" becomes infinite
    // and fails too.
    if (end == text || !end || *end != '\0' || !std::isfinite(v))
        throw std::runtime_error("Bitmap font '" + sourceName + "': <" + node.name() + "> has a '" +
                                 name + "' that is not a finite number");
    return v;
}

std::uint32_t codeOf(const pugi::xml_node& node, const char* name, const std::string& sourceName) {
    double v = numberOf(node, name, 0, sourceName);
    // The range is tested before the cast, since converting a double that does not fit the integer
    // type is undefined. A fraction such as 65.5 is refused rather than cut to 65.
    if (v < 0 || v > 0x10FFFF || v != std::floor(v))
        throw std::runtime_error("Bitmap font '" + sourceName + "': <" + node.name() + "> has a '" +
                                 name + "' that is not a character code");
    return static_cast<std::uint32_t>(v);
}

}  // namespace

std::shared_ptr<BitmapFont> BitmapFont::fromXml(std::shared_ptr<Texture> texture,
                                                std::string_view xml, double glyphScale,
                                                std::string sourceName) {
    if (xml.size() > MAX_DOCUMENT_BYTES)
        throw std::runtime_error("Bitmap font '" + sourceName + "' is longer than " +
                                 std::to_string(MAX_DOCUMENT_BYTES) + " bytes");
    pugi::xml_document doc;
    auto result = doc.load_buffer(xml.data(), xml.size());
    if (!result)
        throw std::runtime_error("Bitmap font '" + sourceName +
                                 "' is not valid XML: " + result.description() + " at offset " +
                                 std::to_string(result.offset));
    // Looking up a child of a null node gives another null node, so one test after all three
    // lookups is enough.
    auto font = doc.child("font");
    auto info = font.child("info");
    auto common = font.child("common");
    if (!font || !info || !common)
        throw std::runtime_error("Bitmap font '" + sourceName +
                                 "' lacks its <font>, <info> or <common> element");
    if (!texture)
        throw std::runtime_error("Bitmap font '" + sourceName + "' has no texture");
    // The sign is dropped: a size of -72 is read as 72. The result is also the fallback for a
    // missing line height or base.
    double size = std::abs(numberOf(info, "size", 0, sourceName));
    if (size > MAX_SIZE)
        throw std::runtime_error("Bitmap font '" + sourceName + "' has a size above " +
                                 std::to_string(static_cast<int>(MAX_SIZE)));
    double lineHeight = numberOf(common, "lineHeight", size, sourceName);
    double base = numberOf(common, "base", size, sourceName);
    if (std::abs(lineHeight) > MAX_SIZE * 4 || std::abs(base) > MAX_SIZE * 4)
        throw std::runtime_error("Bitmap font '" + sourceName +
                                 "' has a line height or base out of range");
    auto out =
        std::make_shared<BitmapFont>(info.attribute("face").as_string(), size, lineHeight, base);
    out->_texture = texture;
    out->_glyphScale = std::isfinite(glyphScale) && glyphScale > 0 ? glyphScale : 1.0;

    // Glyph rectangles are written for the untrimmed picture; a trimmed region starts -frame.x in.
    double shiftX = 0, shiftY = 0;
    // With frame.x at -5 and a glyph scale of 1, a glyph written at x 12 is cut from x 7 of the
    // trimmed region.
    if (const auto& f = texture->frame())
        shiftX = f->x, shiftY = f->y;
    std::size_t chars = 0;
    for (auto ch : font.child("chars").children("char")) {
        if (++chars > MAX_CHARS)
            throw std::runtime_error("Bitmap font '" + sourceName + "' has more than " +
                                     std::to_string(MAX_CHARS) + " chars");
        // Tested here because codeOf reads a missing attribute as 0, which would pass as a valid
        // code.
        if (!ch.attribute("id"))
            throw std::runtime_error("Bitmap font '" + sourceName + "' has a char without an id");
        BitmapChar c;
        c.id = static_cast<char32_t>(codeOf(ch, "id", sourceName));
        double x = numberOf(ch, "x", 0, sourceName) * glyphScale,
               y = numberOf(ch, "y", 0, sourceName) * glyphScale;
        c.width = numberOf(ch, "width", 0, sourceName) * glyphScale;
        c.height = numberOf(ch, "height", 0, sourceName) * glyphScale;
        c.xOffset = numberOf(ch, "xoffset", 0, sourceName) * glyphScale;
        c.yOffset = numberOf(ch, "yoffset", 0, sourceName) * glyphScale;
        c.xAdvance = numberOf(ch, "xadvance", 0, sourceName) * glyphScale;
        // A glyph without area gets no region but is still added, so a space keeps its advance.
        if (c.width > 0 && c.height > 0) {
            Rectangle r{x + shiftX, y + shiftY, c.width, c.height};
            // Keep the region inside the picture so bad numbers cannot sample beyond it.
            Rectangle inside = r.intersection({0, 0, texture->width(), texture->height()});
            if (!inside.isEmpty())
                c.texture = Texture::fromTexture(texture, inside);
        }
        out->addChar(std::move(c));
    }
    std::size_t kernings = 0;
    for (auto k : font.child("kernings").children("kerning")) {
        if (++kernings > MAX_KERNINGS)
            throw std::runtime_error("Bitmap font '" + sourceName + "' has more than " +
                                     std::to_string(MAX_KERNINGS) + " kernings");
        auto first = static_cast<char32_t>(codeOf(k, "first", sourceName));
        auto second = static_cast<char32_t>(codeOf(k, "second", sourceName));
        // Pairs are stored on the second character under the first, so first 65, second 86, amount
        // -4 makes kerning(65) of glyph 86 return -4. A pair whose second character has no glyph
        // is skipped without reading its amount; a repeated pair keeps the last amount.
        auto it = out->_chars.find(second);
        if (it != out->_chars.end())
            it->second.kernings[first] = numberOf(k, "amount", 0, sourceName);
    }
    return out;
}

// The pointer refers to the entry in the table. It stays valid when other glyphs are added, but
// adding the same id again overwrites the glyph it points to. hasGlyph and hasChars come through
// here, so an override changes their answers as well.
const BitmapChar* BitmapFont::getChar(char32_t c) const {
    auto it = _chars.find(c);
    return it == _chars.end() ? nullptr : &it->second;
}

bool BitmapFont::hasChars(std::string_view utf8, bool ignoreSpaces) const {
    for (char32_t c : decodeUtf8(utf8)) {
        if (c == '\n' || c == '\r' || c == '\t')
            continue;
        // 0xA0 is the no-break space. An empty text passes, as there is nothing to look up.
        if (ignoreSpaces && (c == ' ' || c == 0xA0))
            continue;
        if (!getChar(c))
            return false;
    }
    return true;
}

// A glyph with the same id is replaced whole, kernings included, so the last of several duplicates
// in a document wins.
void BitmapFont::addChar(BitmapChar c) {
    auto id = c.id;
    _chars[id] = std::move(c);
}

// Acts on the shared texture object, so everyone else holding that texture is affected. The glyph
// table stays, and a font built without a texture has nothing to do.
void BitmapFont::dispose() {
    if (_texture)
        _texture->dispose();
}

}  // namespace platform::display
