#pragma once
// Bakes a bitmap font: renders a character set from a TrueType file with FreeType into one
// glyph sheet (white glyphs on transparency, so tints show) and describes it in the XML form of
// the AngelCode bitmap font format.
//
// The description is written for scale factor 4. Every glyph field of the sheet starts on an
// even pixel and has an even size, so the half-size sheet of scale factor 2 holds each glyph at
// exactly half its coordinates.
#include <cstdint>
#include <string>
#include <vector>

#include "Bitmap.h"

namespace tools::font {

struct FontConfig {
    std::string face;      // name written into the description
    std::string fontFile;  // TrueType/OpenType file
    int size = 72;         // pixel size at scale factor 4
    int sheetWidth = 1024;
    std::vector<char32_t> chars;
};

// Reads "key value" lines: face, font, size, sheetWidth, chars (UTF-8 text, may repeat) and
// range (two hex code points, inclusive). Throws naming the file and line.
FontConfig readFontConfig(const std::string& path);

struct Glyph {
    char32_t id = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int xoffset = 0, yoffset = 0, xadvance = 0;
};

struct Kerning {
    char32_t first = 0, second = 0;
    int amount = 0;
};

struct BakedFont {
    tools::atlas::Bitmap sheet;  // scale factor 4
    std::vector<Glyph> glyphs;
    std::vector<Kerning> kernings;
    int lineHeight = 0;
    int base = 0;
};

// Throws when the font file cannot be read or it lacks a character of the set.
BakedFont bakeFont(const FontConfig& config);

// Sample lines of every language set with the font's own metrics, white on night blue.
tools::atlas::Bitmap sampleSheet(const BakedFont& font);

std::string fontXml(const FontConfig& config, const BakedFont& font, const std::string& pageFile);

}  // namespace tools::font
