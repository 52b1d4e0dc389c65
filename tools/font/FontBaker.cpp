/*
 * Turns a font description into a glyph sheet with metrics, and those into XML or a sample
 * picture. readFontConfig() gathers the character set, bakeFont() renders the characters with
 * FreeType and packs them on shelves, and fontXml() and sampleSheet() only read the result. Glyph
 * positions, offsets and advances are whole pixels of the full-size sheet. The even positions and
 * sizes made while baking are what allow the sheet to be halved cleanly.
 */
#include "FontBaker.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

namespace tools::font {

namespace {

constexpr int GAP = 4;  // even, so that every field stays on even pixels

// Decodes text into code points, throwing with `where` in front when a lead byte is invalid or a
// sequence runs past the end. For "é" the bytes C3 A9 give length 2; C3 contributes 3 and A9
// contributes 0x29, so (3 << 6) | 0x29 is U+00E9.
std::vector<char32_t> decodeUtf8(const std::string& s, const std::string& where) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The top bits of the lead byte give the length: 110, 1110 and 11110 in binary are 6, 14
        // and 30. A continuation byte in this place matches none of them and yields 0.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + size_t(len) > s.size()) {
            throw std::runtime_error(where + ": text is not UTF-8");
        }
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k < len; ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + size_t(k)]) & 0x3F);
        }
        out.push_back(cp);
        i += size_t(len);
    }
    return out;
}

// Rounds up to an even number: 7 becomes 8, while 8 and 0 stay as they are.
int even(int v) {
    return (v + 1) & ~1;
}

}  // namespace

FontConfig readFontConfig(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error(path + ": cannot read font description");
    }
    FontConfig cfg;
    // A set merges repeated chars and range lines, drops duplicates and hands the characters over
    // in code point order.
    std::set<char32_t> set;
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        std::string where = path + ":" + std::to_string(n);
        if (line.empty() || line[0] == '#') {
            continue;
        }
        // Only the first space separates key from value, so further spaces belong to the value,
        // and a space in a chars line becomes a character of the font.
        auto sp = line.find(' ');
        std::string key = line.substr(0, sp);
        std::string value = sp == std::string::npos ? "" : line.substr(sp + 1);
        if (key == "face") {
            cfg.face = value;
        } else if (key == "font") {
            cfg.fontFile = value;
        } else if (key == "size") {
            cfg.size = std::stoi(value);
        } else if (key == "sheetWidth") {
            cfg.sheetWidth = std::stoi(value);
        } else if (key == "chars") {
            for (char32_t c : decodeUtf8(value, where)) {
                set.insert(c);
            }
        } else if (key == "range") {
            std::istringstream rs(value);
            unsigned a = 0, b = 0;
            // Both ends are read as hex and included: "41 5A" adds the 26 letters A to Z.
            if (!(rs >> std::hex >> a >> b) || b < a) {
                throw std::runtime_error(where + ": range needs two hex code points");
            }
            for (unsigned c = a; c <= b; ++c) {
                set.insert(char32_t(c));
            }
        } else {
            throw std::runtime_error(where + ": unknown key '" + key + "'");
        }
    }
    // Line breaks are not glyphs. A carriage return can arrive at the end of a chars line from a
    // file with Windows line ends, and either one through a range.
    set.erase(U'\n');
    set.erase(U'\r');
    cfg.chars.assign(set.begin(), set.end());
    if (cfg.face.empty() || cfg.fontFile.empty() || cfg.chars.empty()) {
        throw std::runtime_error(path + ": face, font and chars are required");
    }
    return cfg;
}

// Works in three stages: render each character into its own small picture, read the line metrics
// and kerning while the face is open, then pack and copy the pictures into the sheet.
BakedFont bakeFont(const FontConfig& config) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        throw std::runtime_error("FreeType does not start");
    }
    FT_Face face = nullptr;
    if (FT_New_Face(lib, config.fontFile.c_str(), 0, &face) != 0) {
        FT_Done_FreeType(lib);
        throw std::runtime_error(config.fontFile + ": cannot read font");
    }
    // A width of 0 tells FreeType to use the same value as the height.
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(config.size));

    struct Rendered {
        Glyph g;
        tools::atlas::Bitmap pic;
    };
    std::vector<Rendered> rendered;
    std::string missing;
    for (char32_t c : config.chars) {
        FT_UInt index = FT_Get_Char_Index(face, FT_ULong(c));
        // Index 0 is the font's missing-glyph entry. Such characters are collected rather than
        // thrown at once, so that one error names them all and is raised after FreeType has been
        // shut down.
        if (index == 0) {
            missing += " U+" + [&] {
                std::ostringstream os;
                os << std::hex << std::uppercase << unsigned(c);
                return os.str();
            }();
            continue;
        }
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0 ||
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
            missing += " (unrenderable)";
            continue;
        }
        // The face has a single glyph slot that the next load overwrites, so metrics and pixels
        // are copied out within this pass.
        FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        Rendered r;
        r.g.id = c;
        // Rounding up pads on the right and bottom only, so the offsets stay valid: a 7 x 9 bitmap
        // gets an 8 x 10 field with one clear column and row.
        r.g.width = even(int(bm.width));
        r.g.height = even(int(bm.rows));
        r.g.xoffset = slot->bitmap_left;
        // FreeType measures bitmap_top upwards from the baseline, while yoffset runs down from the
        // line's top: with an ascender of 70 and a top of 52 it is 18.
        r.g.yoffset = int(face->size->metrics.ascender >> 6) - slot->bitmap_top;
        // Advances are in 1/64 pixel, and adding 32 rounds to the nearest whole one: 1250 is about
        // 19.5 pixels and becomes 20.
        r.g.xadvance = int((slot->advance.x + 32) >> 6);
        r.pic = tools::atlas::Bitmap(std::max(r.g.width, 0), std::max(r.g.height, 0));
        for (unsigned y = 0; y < bm.rows; ++y) {
            for (unsigned x = 0; x < bm.width; ++x) {
                // Rows are stepped by pitch, since FreeType may pad them beyond the bitmap's
                // width.
                uint32_t a = bm.buffer[size_t(y) * size_t(std::abs(bm.pitch)) + x];
                // Premultiplied white has all four channels equal to the coverage, so half
                // coverage 0x80 becomes 0x80808080.
                r.pic.at(int(x), int(y)) = (a << 24) | (a << 16) | (a << 8) | a;
            }
        }
        rendered.push_back(std::move(r));
    }
    BakedFont font;
    font.lineHeight = int((face->size->metrics.height + 32) >> 6);
    font.base = int(face->size->metrics.ascender >> 6);
    if (FT_HAS_KERNING(face)) {
        for (char32_t a : config.chars) {
            // Kerning depends on order, so both (a, b) and (b, a) are tried; pairs that come to
            // zero whole pixels are left out.
            for (char32_t b : config.chars) {
                FT_Vector k;
                FT_UInt ia = FT_Get_Char_Index(face, FT_ULong(a));
                FT_UInt ib = FT_Get_Char_Index(face, FT_ULong(b));
                if (ia && ib && FT_Get_Kerning(face, ia, ib, FT_KERNING_DEFAULT, &k) == 0 &&
                    (k.x >> 6) != 0) {
                    font.kernings.push_back({a, b, int(k.x >> 6)});
                }
            }
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    if (!missing.empty()) {
        throw std::runtime_error(config.fontFile + ": the font lacks" + missing);
    }

    // Shelf packing, tallest first.
    std::vector<size_t> order(rendered.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    // With the tallest first, the first glyph of a shelf sets its height. The stable sort keeps
    // equal heights in their earlier order, so the same input gives the same layout.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return rendered[a].g.height > rendered[b].g.height;
    });
    int x = GAP, y = GAP, shelf = 0;
    for (size_t i : order) {
        Glyph& g = rendered[i].g;
        // The right margin counts too: on a 1024 wide sheet a 40 wide glyph still fits at x = 980,
        // but at 982 it starts a new shelf. Start, gap and widths are all even, so every x and y
        // stays even.
        if (x + g.width + GAP > config.sheetWidth) {
            x = GAP;
            y += shelf + GAP;
            shelf = 0;
        }
        g.x = x;
        g.y = y;
        x += g.width + GAP;
        shelf = std::max(shelf, g.height);
    }
    int sheetHeight = even(y + shelf + GAP);
    font.sheet = tools::atlas::Bitmap(config.sheetWidth, sheetHeight);
    for (const Rendered& r : rendered) {
        for (int py = 0; py < r.pic.height; ++py) {
            for (int px = 0; px < r.pic.width; ++px) {
                font.sheet.at(r.g.x + px, r.g.y + py) = r.pic.at(px, py);
            }
        }
        font.glyphs.push_back(r.g);
    }
    // Restores code point order for a config whose characters were not already sorted.
    std::sort(font.glyphs.begin(), font.glyphs.end(),
              [](const Glyph& a, const Glyph& b) { return a.id < b.id; });
    return font;
}

// Draws each line from the baked sheet by offsets and advances alone; kerning pairs are not
// applied.
tools::atlas::Bitmap sampleSheet(const BakedFont& font) {
    const std::vector<std::string> lines = {"Play! Level 12  00:05:59  $ 1.99  x3  +5  25/35",
                                            "Weiter, Straße, Größe; très, été, garçon, cœur",
                                            "¡Señor! ¿Qué? Ação, informação; città, perché",
                                            "Ґанок, їжак, єнот, Іван — «Щасливого Нового року»",
                                            "ĲSSEL ijs “quotes” ‘single’ … – dash"};
    std::map<char32_t, const Glyph*> byId;
    for (const Glyph& g : font.glyphs) {
        byId[g.id] = &g;
    }
    int lineH = font.lineHeight + 8;
    tools::atlas::Bitmap out(2600, int(lines.size()) * lineH + 16);
    for (auto& p : out.pixels) {
        p = 0xFF12306Bu;
    }
    int y0 = 8;
    for (const std::string& l : lines) {
        int x = 12;
        for (char32_t c : decodeUtf8(l, "sample")) {
            auto it = byId.find(c);
            if (it == byId.end()) {
                // A character without a glyph leaves a gap of a third of the line height.
                x += font.lineHeight / 3;
                continue;
            }
            const Glyph& g = *it->second;
            for (int py = 0; py < g.height; ++py) {
                for (int px = 0; px < g.width; ++px) {
                    int dx = x + g.xoffset + px, dy = y0 + g.yoffset + py;
                    // Offsets may be negative and a line may be wider than the picture, so pixels
                    // outside it are skipped.
                    if (dx < 0 || dy < 0 || dx >= out.width || dy >= out.height) {
                        continue;
                    }
                    uint32_t a = font.sheet.at(g.x + px, g.y + py) >> 24;
                    uint32_t bg = out.at(dx, dy);
                    auto mix = [&](int shift) {
                        uint32_t b = (bg >> shift) & 0xFF;
                        // Moves the background towards white by coverage: a blue of 107 at alpha
                        // 128 becomes 107 + 148 * 128 / 255 = 181.
                        return (b + (255 - b) * a / 255) << shift;
                    };
                    out.at(dx, dy) = 0xFF000000u | mix(16) | mix(8) | mix(0);
                }
            }
            x += g.xadvance;
        }
        y0 += lineH;
    }
    return out;
}

// The counts come from the lists written below them, and the spacing from the gap used in packing,
// so the text stays in step with the sheet.
std::string fontXml(const FontConfig& config, const BakedFont& font, const std::string& pageFile) {
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<font>\n";
    o << "  <info face=\"" << config.face << "\" size=\"" << config.size
      << "\" bold=\"1\" italic=\"0\" charset=\"\" unicode=\"1\" stretchH=\"100\" smooth=\"1\" "
         "aa=\"1\" padding=\"0,0,0,0\" spacing=\""
      << GAP << "," << GAP << "\"/>\n";
    o << "  <common lineHeight=\"" << font.lineHeight << "\" base=\"" << font.base << "\" scaleW=\""
      << font.sheet.width << "\" scaleH=\"" << font.sheet.height
      << "\" pages=\"1\" packed=\"0\"/>\n";
    o << "  <pages>\n    <page id=\"0\" file=\"" << pageFile << "\"/>\n  </pages>\n";
    o << "  <chars count=\"" << font.glyphs.size() << "\">\n";
    for (const Glyph& g : font.glyphs) {
        o << "    <char id=\"" << unsigned(g.id) << "\" x=\"" << g.x << "\" y=\"" << g.y
          << "\" width=\"" << g.width << "\" height=\"" << g.height << "\" xoffset=\"" << g.xoffset
          << "\" yoffset=\"" << g.yoffset << "\" xadvance=\"" << g.xadvance
          << "\" page=\"0\" chnl=\"15\"/>\n";
    }
    o << "  </chars>\n";
    o << "  <kernings count=\"" << font.kernings.size() << "\">\n";
    for (const Kerning& k : font.kernings) {
        o << "    <kerning first=\"" << unsigned(k.first) << "\" second=\"" << unsigned(k.second)
          << "\" amount=\"" << k.amount << "\"/>\n";
    }
    o << "  </kernings>\n</font>\n";
    return o.str();
}

}  // namespace tools::font
