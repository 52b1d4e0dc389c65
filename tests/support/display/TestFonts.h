#pragma once
// Small, predictable fonts and atlases for display and render tests.
//
// The test font "mono" has glyphs for ' ' and the printable ASCII letters and digits (not for
// 'Q', so tests can ask for a missing letter): each glyph 10 x 20 units, advance 12, size 20,
// line height 24, base 16, on a 256 x 256 white picture; kerning "AV" is -2.
#include <memory>
#include <string>

#include "platform/display/BitmapFont.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"

namespace support::display {

inline constexpr int GLYPH_WIDTH = 10;
inline constexpr int GLYPH_HEIGHT = 20;
inline constexpr int GLYPH_ADVANCE = 12;
inline constexpr int FONT_SIZE = 20;
inline constexpr int LINE_HEIGHT = 24;

std::string monoFontXml();
std::shared_ptr<platform::display::Texture> solidTexture(int width, int height,
                                                         unsigned rgba = 0xFFFFFFFF);
std::shared_ptr<platform::display::BitmapFont> monoFont(double glyphScale = 1.0);
// An atlas of a 64 x 64 picture with regions "a" (0,0,16,16), "b" (16,0,16,16) and a trimmed
// "trim" (32,0,10,12 in a 20 x 20 frame at offset 4, 3).
std::shared_ptr<platform::display::TextureAtlas> smallAtlas(
    const std::string& sourceName = "small.xml");

}  // namespace support::display
