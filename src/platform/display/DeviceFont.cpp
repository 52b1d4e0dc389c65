/*
 * Turns characters of a FreeType face into textured glyphs the first time they are asked for and
 * keeps the results for the life of the font. Opening loads the face and passes its handles,
 * texture pages and glyph cache to the font as one owned object. A lookup tries the cache, then
 * renders the glyph, finds it a spot on a page, copies the pixels there and stores the result, so
 * even a const lookup changes the shared pages and cache.
 */
#include "platform/display/DeviceFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/core/Log.h"

namespace platform::display {

struct DeviceFont::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    struct Page {
        std::shared_ptr<Texture> texture;
        int shelfX = 0, shelfY = 0, shelfHeight = 0;
    };
    std::vector<Page> pages;
    std::unordered_map<char32_t, std::optional<BitmapChar>> cache;

    // The face must go before the library, because FT_Done_FreeType also frees the faces still
    // open in it.
    ~Impl() {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }

    // A free spot of w x h pixels (with a one-pixel gap) on the current page or a new one.
    std::pair<Page*, Rectangle> place(int w, int h) {
        constexpr int GAP = 1;
        if (w + GAP > PAGE_SIZE || h + GAP > PAGE_SIZE)
            return {nullptr, {}};
        // Glyphs fill rows from left to right, and only the last page is tried. Two glyphs 30
        // pixels wide land at x 0 and x 31.
        if (!pages.empty()) {
            Page& p = pages.back();
            if (p.shelfX + w + GAP > PAGE_SIZE) {
                p.shelfX = 0;
                p.shelfY += p.shelfHeight + GAP;
                p.shelfHeight = 0;
            }
            if (p.shelfY + h + GAP <= PAGE_SIZE) {
                Rectangle r{double(p.shelfX), double(p.shelfY), double(w), double(h)};
                p.shelfX += w + GAP;
                p.shelfHeight = std::max(p.shelfHeight, h);
                return {&p, r};
            }
        }
        Page fresh;
        fresh.texture = Texture::fromPixels(PAGE_SIZE, PAGE_SIZE, {});
        fresh.texture->root()->setKeepsPixels(true);
        pages.push_back(std::move(fresh));
        // The size check at the top means the glyph fits an empty page, so this recursion goes one
        // level deep.
        return place(w, h);
    }
};

DeviceFont::DeviceFont(std::string name, double size, double lineHeight, double baseline,
                       std::unique_ptr<Impl> impl)
    : BitmapFont(std::move(name), size, lineHeight, baseline), _impl(std::move(impl)) {}

DeviceFont::~DeviceFont() = default;

std::shared_ptr<DeviceFont> DeviceFont::open(std::string name, const std::string& path,
                                             double renderSize) {
    auto impl = std::make_unique<Impl>();
    if (FT_Init_FreeType(&impl->library) != 0) {
        core::Log::warning("display", "FreeType could not start; device fonts are unavailable");
        return nullptr;
    }
    if (FT_New_Face(impl->library, path.c_str(), 0, &impl->face) != 0) {
        core::Log::warning("display", "device font file '" + path + "' could not be opened");
        return nullptr;
    }
    // The fraction is cut off: 20.7 renders at 20, which the font then reports as its size.
    auto px = static_cast<FT_UInt>(renderSize > 1 ? renderSize : RENDER_SIZE);
    FT_Set_Pixel_Sizes(impl->face, 0, px);
    const auto& m = impl->face->size->metrics;
    double ascender = static_cast<double>(m.ascender) / 64.0;
    double height = static_cast<double>(m.height) / 64.0;
    return std::make_shared<DeviceFont>(std::move(name), double(px), height, ascender,
                                        std::move(impl));
}

int DeviceFont::numPages() const {
    return static_cast<int>(_impl->pages.size());
}

const BitmapChar* DeviceFont::getChar(char32_t c) const {
    auto found = _impl->cache.find(c);
    if (found != _impl->cache.end())
        return found->second ? &*found->second : nullptr;
    // The empty slot is stored before rendering, so a missing glyph is remembered as null and not
    // tried again. Growing the map does not move its elements, so returned pointers stay valid.
    auto& slot = _impl->cache[c];
    FT_Face face = _impl->face;
    FT_UInt index = FT_Get_Char_Index(face, c);
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0)
        return nullptr;
    FT_GlyphSlot g = face->glyph;
    BitmapChar out;
    out.id = c;
    out.xAdvance = static_cast<double>(g->advance.x) / 64.0;
    out.xOffset = g->bitmap_left;
    // FreeType measures the top upwards from the baseline, the offset runs down from the line's
    // top: baseline 45 and top 35 give 10.
    out.yOffset = baseline() - g->bitmap_top;
    int w = static_cast<int>(g->bitmap.width), h = static_cast<int>(g->bitmap.rows);
    // A blank glyph such as a space keeps its advance but gets no texture.
    if (w > 0 && h > 0) {
        auto [page, rect] = _impl->place(w, h);
        if (page) {
            std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // Source rows are pitch bytes apart, which may exceed the width, while the
                    // copy is packed tightly.
                    std::uint8_t cov = g->bitmap.buffer[y * g->bitmap.pitch + x];
                    std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
                    rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
                    rgba[i + 3] = cov;
                }
            page->texture->root()->updatePixels(int(rect.x), int(rect.y), w, h, rgba.data());
            out.texture = Texture::fromTexture(page->texture, rect);
            out.width = w;
            out.height = h;
        }
    }
    slot = std::move(out);
    return &*slot;
}

}  // namespace platform::display
