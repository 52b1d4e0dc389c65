#include "platform/display/BitmapFont.h"

#include <cmath>
#include <pugixml.hpp>
#include <stdexcept>

#include "platform/display/Utf8.h"

namespace platform::display {

BitmapFont::BitmapFont(std::string name, double size, double lineHeight, double baseline)
    : _name(std::move(name)),
      _size(size > 0 ? size : 1.0),
      _lineHeight(lineHeight),
      _baseline(baseline) {}

std::shared_ptr<BitmapFont> BitmapFont::fromXml(std::shared_ptr<Texture> texture,
                                                std::string_view xml, double glyphScale,
                                                std::string sourceName) {
    pugi::xml_document doc;
    auto result = doc.load_buffer(xml.data(), xml.size());
    if (!result)
        throw std::runtime_error("Bitmap font '" + sourceName +
                                 "' is not valid XML: " + result.description() + " at offset " +
                                 std::to_string(result.offset));
    auto font = doc.child("font");
    auto info = font.child("info");
    auto common = font.child("common");
    if (!font || !info || !common)
        throw std::runtime_error("Bitmap font '" + sourceName +
                                 "' lacks its <font>, <info> or <common> element");
    if (!texture)
        throw std::runtime_error("Bitmap font '" + sourceName + "' has no texture");
    double size = std::abs(info.attribute("size").as_double(0));
    double lineHeight = common.attribute("lineHeight").as_double(size);
    auto out = std::make_shared<BitmapFont>(info.attribute("face").as_string(), size, lineHeight,
                                            common.attribute("base").as_double(size));
    out->_texture = texture;

    // Glyph rectangles are written for the untrimmed picture; a trimmed region starts -frame.x in.
    double shiftX = 0, shiftY = 0;
    if (const auto& f = texture->frame())
        shiftX = f->x, shiftY = f->y;
    for (auto ch : font.child("chars").children("char")) {
        if (!ch.attribute("id"))
            throw std::runtime_error("Bitmap font '" + sourceName + "' has a char without an id");
        BitmapChar c;
        c.id = static_cast<char32_t>(ch.attribute("id").as_uint());
        double x = ch.attribute("x").as_double() * glyphScale,
               y = ch.attribute("y").as_double() * glyphScale;
        c.width = ch.attribute("width").as_double() * glyphScale;
        c.height = ch.attribute("height").as_double() * glyphScale;
        c.xOffset = ch.attribute("xoffset").as_double() * glyphScale;
        c.yOffset = ch.attribute("yoffset").as_double() * glyphScale;
        c.xAdvance = ch.attribute("xadvance").as_double() * glyphScale;
        if (c.width > 0 && c.height > 0) {
            Rectangle r{x + shiftX, y + shiftY, c.width, c.height};
            // Keep the region inside the picture so bad numbers cannot sample beyond it.
            Rectangle inside = r.intersection({0, 0, texture->width(), texture->height()});
            if (!inside.isEmpty())
                c.texture = Texture::fromTexture(texture, inside);
        }
        out->addChar(std::move(c));
    }
    for (auto k : font.child("kernings").children("kerning")) {
        auto first = static_cast<char32_t>(k.attribute("first").as_uint());
        auto second = static_cast<char32_t>(k.attribute("second").as_uint());
        auto it = out->_chars.find(second);
        if (it != out->_chars.end())
            it->second.kernings[first] = k.attribute("amount").as_double();
    }
    return out;
}

const BitmapChar* BitmapFont::getChar(char32_t c) const {
    auto it = _chars.find(c);
    return it == _chars.end() ? nullptr : &it->second;
}

bool BitmapFont::hasChars(std::string_view utf8, bool ignoreSpaces) const {
    for (char32_t c : decodeUtf8(utf8)) {
        if (c == '\n' || c == '\r' || c == '\t')
            continue;
        if (ignoreSpaces && (c == ' ' || c == 0xA0))
            continue;
        if (!getChar(c))
            return false;
    }
    return true;
}

void BitmapFont::addChar(BitmapChar c) {
    auto id = c.id;
    _chars[id] = std::move(c);
}

void BitmapFont::dispose() {
    if (_texture)
        _texture->dispose();
}

}  // namespace platform::display
