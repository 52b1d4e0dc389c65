/*
 * Builds fonts and atlases in memory, from generated pixels and XML text, so tests need no asset
 * files. The font's XML takes its measures from the header's constants, and the font is then
 * parsed by the real loader over a plain one-colour texture. Glyph positions are therefore valid
 * regions, but no letter shapes are drawn in them.
 */
#include "support/display/TestFonts.h"

#include <sstream>
#include <vector>

namespace support::display {

using namespace platform::display;

std::string monoFontXml() {
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\"?><font><info face=\"mono\" size=\"" << FONT_SIZE << "\"/>"
        << "<common lineHeight=\"" << LINE_HEIGHT
        << "\" base=\"16\" scaleW=\"256\" scaleH=\"256\" pages=\"1\"/>"
        << "<pages><page id=\"0\" file=\"mono.png\"/></pages><chars>";
    // Cells run twenty to a row. The last of the 93 glyphs, index 92, lands at x = 12 * 10 = 120,
    // y = 4 * 20 = 80, well inside the 256 x 256 picture.
    auto glyph = [&](int id, int index) {
        int x = (index % 20) * GLYPH_WIDTH, y = (index / 20) * GLYPH_HEIGHT;
        xml << "<char id=\"" << id << "\" x=\"" << x << "\" y=\"" << y << "\" width=\""
            << GLYPH_WIDTH << "\" height=\"" << GLYPH_HEIGHT
            << "\" xoffset=\"0\" yoffset=\"2\" xadvance=\"" << GLYPH_ADVANCE
            << "\" page=\"0\" chnl=\"15\"/>";
    };
    xml << "<char id=\"32\" x=\"0\" y=\"0\" width=\"0\" height=\"0\" xoffset=\"0\" yoffset=\"0\" "
           "xadvance=\""
        << GLYPH_ADVANCE << "\" page=\"0\" chnl=\"15\"/>";
    // Counts only the glyphs written, so the skipped letter leaves no gap: 'P' has index 47 and
    // 'R' has 48.
    int index = 0;
    for (int c = '!'; c <= '~'; ++c)
        if (c != 'Q')
            glyph(c, index++);
    xml << "</chars><kernings><kerning first=\"65\" second=\"86\" "
           "amount=\"-2\"/></kernings></font>";
    return xml.str();
}

std::shared_ptr<Texture> solidTexture(int width, int height, unsigned rgba) {
    // The cast comes first so the product is computed in size_t rather than int.
    std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * height * 4);
    // The colour's highest byte is red and its lowest is alpha: 0xFF000080 becomes the bytes FF,
    // 00, 00, 80.
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = static_cast<std::uint8_t>(rgba >> 24);
        px[i + 1] = static_cast<std::uint8_t>(rgba >> 16);
        px[i + 2] = static_cast<std::uint8_t>(rgba >> 8);
        px[i + 3] = static_cast<std::uint8_t>(rgba);
    }
    return Texture::fromPixels(width, height, std::move(px));
}

std::shared_ptr<BitmapFont> monoFont(double glyphScale) {
    return BitmapFont::fromXml(solidTexture(256, 256), monoFontXml(), glyphScale, "mono.fnt");
}

std::shared_ptr<TextureAtlas> smallAtlas(const std::string& sourceName) {
    const char* xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<TextureAtlas imagePath="small.png">
  <SubTexture name="b" x="16" y="0" width="16" height="16"/>
  <SubTexture name="a" x="0" y="0" width="16" height="16"/>
  <SubTexture name="trim" x="32" y="0" width="10" height="12" frameX="-4" frameY="-3" frameWidth="20" frameHeight="20"/>
</TextureAtlas>)";
    return TextureAtlas::create(solidTexture(64, 64), xml, sourceName);
}

}  // namespace support::display
