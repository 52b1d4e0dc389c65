/*
 * Turns an atlas list into one packed page at a single scale factor. The constructor parses the
 * list into _entries; build() rasterises them on worker threads into _regions, index for index,
 * and pack() then gives each region its position and settles the page size. The writers only read
 * that result, so build() has to succeed before they are called. Stored positions point at the
 * picture itself, inside its padding.
 */
#include "AtlasBuilder.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "MaxRectsPacker.h"

namespace tools::atlas {

namespace {
// Transparent space around every region; its edge pixels are copied into it so that filtering
// at the border of a stretched slice never picks up a neighbour.
constexpr int PADDING = 2;

// Replaces the characters that would end or break a double-quoted attribute value. An apostrophe
// may stay because writeXml() quotes with double quotes only. Bytes of multi-byte UTF-8 characters
// pass through unchanged.
std::string xmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}
}  // namespace

AtlasBuilder::AtlasBuilder(const std::string& listPath, int factor)
    : _listPath(listPath), _factor(factor) {
    // Checked before parsing, because parseList() takes the second PNG of a bitmap entry for every
    // factor other than 4.
    if (factor != 2 && factor != 4) {
        throw std::runtime_error("scale factor must be 2 or 4");
    }
    parseList();
}

// Fills _entries in list order and stops at the first malformed line. Regions and bitmaps share
// one set of names, so a name may occur once in the whole list.
void AtlasBuilder::parseList() {
    std::ifstream in(_listPath);
    if (!in) {
        throw std::runtime_error(_listPath + ": cannot read atlas list");
    }
    std::string line;
    int n = 0;
    // Maps each name to the line that listed it, for the duplicate message.
    std::map<std::string, int> seen;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so that messages give the real line
        // in the file.
        ++n;
        auto hash = line.find('#');
        // The cut is made wherever the sign stands, so names and paths cannot contain '#'. A line
        // that was only a comment becomes empty and is skipped below.
        if (hash != std::string::npos) {
            line.erase(hash);
        }
        std::istringstream ls(line);
        std::string kind;
        if (!(ls >> kind)) {
            continue;
        }
        AtlasEntry e;
        e.line = n;
        std::string where = _listPath + ":" + std::to_string(n);
        if (kind == "region") {
            if (!(ls >> e.name >> e.source)) {
                throw std::runtime_error(where + ": region needs a name and an SVG file");
            }
            std::string opt;
            while (ls >> opt) {
                if (opt == "notrim") {
                    e.trim = false;
                } else {
                    throw std::runtime_error(where + ": unknown option '" + opt + "' of region " +
                                             e.name);
                }
            }
        } else if (kind == "bitmap") {
            std::string png4, png2;
            if (!(ls >> e.name >> png4 >> png2)) {
                throw std::runtime_error(where + ": bitmap needs a name and two PNG files");
            }
            e.isBitmap = true;
            e.trim = false;
            // Only the picture for this factor is kept; the other path is never opened.
            e.source = _factor == 4 ? png4 : png2;
        } else {
            throw std::runtime_error(where + ": unknown entry kind '" + kind + "'");
        }
        if (seen.count(e.name)) {
            throw std::runtime_error(where + ": region " + e.name + " already listed on line " +
                                     std::to_string(seen[e.name]));
        }
        seen[e.name] = n;
        _entries.push_back(std::move(e));
    }
}

// Workers draw entries from a shared counter and write each result to the slot of its entry, so
// the order of _regions does not depend on the number of threads or their timing. Failures are
// collected and thrown after the join, since an exception leaving a thread function would end the
// program.
void AtlasBuilder::build(int maxPageSize, int threads) {
    // Sized before the threads start: the vector never grows under them, and as each worker writes
    // a different element no lock is needed.
    _regions.assign(_entries.size(), PlacedRegion{});
    std::atomic<size_t> next{0};
    std::mutex errorMutex;
    std::string firstError;
    auto work = [&]() {
        for (;;) {
            // The atomic increment hands out each index once. Every worker stops at the first
            // index past the end.
            size_t i = next++;
            if (i >= _entries.size()) {
                return;
            }
            const AtlasEntry& e = _entries[i];
            try {
                // SVGs are drawn for factor 4, so factor 2 renders at 0.5: a 100 x 60 drawing
                // becomes 50 x 30.
                Bitmap full = e.isBitmap ? loadPng(e.source) : renderSvg(e.source, _factor / 4.0);
                PlacedRegion r;
                r.name = e.name;
                r.frameWidth = full.width;
                r.frameHeight = full.height;
                TrimBox box{0, 0, full.width, full.height};
                if (e.trim) {
                    box = opaqueBounds(full);
                }
                r.trimmed = box.x != 0 || box.y != 0 || box.width != full.width ||
                            box.height != full.height;
                // Negated because the frame begins before the trimmed picture: with 5 empty
                // columns on the left, box.x is 5 and frameX is -5.
                r.frameX = -box.x;
                r.frameY = -box.y;
                // Moving empties the full picture, so its size must be read before this line.
                r.picture = r.trimmed ? crop(full, box) : std::move(full);
                _regions[i] = std::move(r);
            } catch (const std::exception& ex) {
                std::lock_guard<std::mutex> lock(errorMutex);
                // Keeps the failure that gets the lock first. The other workers still finish the
                // remaining entries.
                if (firstError.empty()) {
                    firstError = _listPath + ":" + std::to_string(e.line) + ": region " + e.name +
                                 ": " + ex.what();
                }
            }
        }
    };
    std::vector<std::thread> pool;
    // A thread count of zero or less still gets one worker.
    for (int t = 0; t < std::max(1, threads); ++t) {
        pool.emplace_back(work);
    }
    for (auto& t : pool) {
        t.join();
    }
    // Read without the lock, which is fine once all workers have been joined.
    if (!firstError.empty()) {
        throw std::runtime_error(firstError);
    }
    pack(maxPageSize);
}

// Tries page sizes from the smallest area up, each with an empty packer, and keeps the first that
// takes every region. Positions left by a failed attempt are overwritten by the next one.
void AtlasBuilder::pack(int maxPageSize) {
    std::vector<size_t> order(_regions.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    // Longest side first, then larger area: 100 x 20 goes before 60 x 60. Indices are sorted
    // instead of regions to keep _regions parallel to _entries, and the stable sort leaves ties in
    // list order, so equal input gives an equal order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const Bitmap& pa = _regions[a].picture;
        const Bitmap& pb = _regions[b].picture;
        int ma = std::max(pa.width, pa.height), mb = std::max(pb.width, pb.height);
        if (ma != mb) {
            return ma > mb;
        }
        return pa.width * pa.height > pb.width * pb.height;
    });
    std::vector<std::pair<int, int>> sizes;
    // Sides are powers of two from 64, and neither is more than twice the other. A limit of 128
    // gives, once sorted, 64 x 64, 64 x 128, 128 x 64 and 128 x 128. A limit below 64 gives no
    // size at all and ends in the exception.
    for (int w = 64; w <= maxPageSize; w *= 2) {
        for (int h = 64; h <= maxPageSize; h *= 2) {
            if (w >= h && w <= h * 2) {
                sizes.push_back({w, h});
            }
            if (h > w && h <= w * 2) {
                sizes.push_back({w, h});
            }
        }
    }
    std::stable_sort(sizes.begin(), sizes.end(),
                     [](auto a, auto b) { return a.first * a.second < b.first * b.second; });
    size_t bestPlaced = 0;
    for (auto [w, h] : sizes) {
        MaxRectsPacker packer(w, h);
        bool ok = true;
        size_t placed = 0;
        for (size_t i : order) {
            PlacedRegion& r = _regions[i];
            // Padding is reserved on both sides, so a 30 x 10 picture asks for 34 x 14. If that
            // lands at 0,0, the picture itself is stored at 2,2.
            auto at = packer.insert(r.picture.width + PADDING * 2, r.picture.height + PADDING * 2);
            if (!at) {
                ok = false;
                break;
            }
            r.x = at->x + PADDING;
            r.y = at->y + PADDING;
            ++placed;
        }
        // Serves only the error message, as the best count over all sizes tried.
        bestPlaced = std::max(bestPlaced, placed);
        if (ok) {
            _pageWidth = w;
            _pageHeight = h;
            return;
        }
    }
    throw std::runtime_error(
        _listPath + ": the regions do not fit on one " + std::to_string(maxPageSize) + " x " +
        std::to_string(maxPageSize) + " page at scale factor " + std::to_string(_factor) + " (" +
        std::to_string(bestPlaced) + " of " + std::to_string(_regions.size()) + " placed)");
}

// Copies each picture with a ring one pixel wide around it. Clamping makes the ring repeat the
// nearest edge pixel: for a width of 10, column -1 reads column 0 and column 10 reads column 9.
// The ring stays within the padding and so never reaches a neighbour or leaves the page.
void AtlasBuilder::writePage(const std::string& pngPath) const {
    Bitmap page(_pageWidth, _pageHeight);
    for (const PlacedRegion& r : _regions) {
        const Bitmap& p = r.picture;
        for (int y = -1; y <= p.height; ++y) {
            for (int x = -1; x <= p.width; ++x) {
                int sx = std::clamp(x, 0, p.width - 1);
                int sy = std::clamp(y, 0, p.height - 1);
                page.at(r.x + x, r.y + y) = p.at(sx, sy);
            }
        }
    }
    savePng(page, pngPath);
}

void AtlasBuilder::writeXml(const std::string& xmlPath, const std::string& imageFile) const {
    std::ofstream out(xmlPath, std::ios::trunc);
    if (!out) {
        throw std::runtime_error(xmlPath + ": cannot write");
    }
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    out << "<TextureAtlas imagePath=\"" << xmlEscape(imageFile) << "\">\n";
    std::vector<const PlacedRegion*> sorted;
    for (const auto& r : _regions) {
        sorted.push_back(&r);
    }
    // Sorting by name keeps the output independent of the order of the list. Names are unique, so
    // there are no ties.
    std::sort(sorted.begin(), sorted.end(),
              [](const PlacedRegion* a, const PlacedRegion* b) { return a->name < b->name; });
    for (const PlacedRegion* r : sorted) {
        out << "  <SubTexture name=\"" << xmlEscape(r->name) << "\" x=\"" << r->x << "\" y=\""
            << r->y << "\" width=\"" << r->picture.width << "\" height=\"" << r->picture.height
            << "\"";
        // Frame attributes appear only where trimming removed something. A 100 x 80 picture that
        // lost 5 columns on the left and 3 rows on top gets frameX -5, frameY -3, frameWidth 100
        // and frameHeight 80.
        if (r->trimmed) {
            out << " frameX=\"" << r->frameX << "\" frameY=\"" << r->frameY << "\" frameWidth=\""
                << r->frameWidth << "\" frameHeight=\"" << r->frameHeight << "\"";
        }
        out << "/>\n";
    }
    out << "</TextureAtlas>\n";
    // Stream errors persist, so this one test catches a failure of any earlier write.
    if (!out) {
        throw std::runtime_error(xmlPath + ": cannot write");
    }
}

void AtlasBuilder::writeContactSheets(const std::string& prefix, const std::string& title) const {
    constexpr int CELL = 160, LABEL = 28, COLS = 8, ROWS = 6, HEAD = 30;
    std::vector<const PlacedRegion*> sorted;
    for (const auto& r : _regions) {
        sorted.push_back(&r);
    }
    std::sort(sorted.begin(), sorted.end(),
              [](const PlacedRegion* a, const PlacedRegion* b) { return a->name < b->name; });
    size_t perSheet = COLS * ROWS;
    // Rounds up: 48 regions fill one sheet, 49 need two, and an empty atlas writes none.
    size_t sheets = (sorted.size() + perSheet - 1) / perSheet;
    for (size_t s = 0; s < sheets; ++s) {
        int w = COLS * CELL, h = HEAD + ROWS * (CELL + LABEL);
        cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(surf);
        cairo_set_source_rgb(cr, 0.18, 0.2, 0.24);
        cairo_paint(cr);
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 16);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_move_to(cr, 8, 21);
        std::string head = title + "  (" + std::to_string(s + 1) + "/" + std::to_string(sheets) +
                           ", page " + std::to_string(_pageWidth) + "x" +
                           std::to_string(_pageHeight) + ")";
        cairo_show_text(cr, head.c_str());
        for (size_t k = 0; k < perSheet && s * perSheet + k < sorted.size(); ++k) {
            const PlacedRegion& r = *sorted[s * perSheet + k];
            // Cells fill row by row: k = 10 is column 2 of row 1, so cx = 320 and cy = 30 + 188 =
            // 218.
            int cx = int(k % COLS) * CELL, cy = HEAD + int(k / COLS) * (CELL + LABEL);
            // Checkerboard so that white and transparent art both show.
            for (int ty = 0; ty < CELL - 8; ty += 12) {
                for (int tx = 0; tx < CELL - 8; tx += 12) {
                    bool dark = ((tx / 12) + (ty / 12)) % 2;
                    cairo_set_source_rgb(cr, dark ? 0.42 : 0.52, dark ? 0.44 : 0.54,
                                         dark ? 0.5 : 0.6);
                    // The board is 152 pixels wide, so the thirteenth square of a row is cut to 8.
                    cairo_rectangle(cr, cx + 4 + tx, cy + 4 + ty, std::min(12, CELL - 8 - tx),
                                    std::min(12, CELL - 8 - ty));
                    cairo_fill(cr);
                }
            }
            const Bitmap& p = r.picture;
            // The surface borrows the region's pixels without copying them. Casting const away is
            // acceptable because it is only read as a source, and the region outlives it.
            cairo_surface_t* img = cairo_image_surface_create_for_data(
                reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(p.pixels.data())),
                CAIRO_FORMAT_ARGB32, p.width, p.height, p.width * 4);
            // Large pictures shrink to 148 pixels on their longer side; small ones are never
            // enlarged.
            double sc = std::min(1.0, double(CELL - 12) / std::max(p.width, p.height));
            // Saved and restored so that the shift and scale do not carry over to the label.
            cairo_save(cr);
            cairo_translate(cr, cx + (CELL - p.width * sc) / 2, cy + (CELL - p.height * sc) / 2);
            cairo_scale(cr, sc, sc);
            cairo_set_source_surface(cr, img, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
            cairo_surface_destroy(img);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_set_font_size(cr, 11);
            // Gives the untrimmed size, although the picture above it is the trimmed one.
            std::string label =
                r.name + " " + std::to_string(r.frameWidth) + "x" + std::to_string(r.frameHeight);
            cairo_text_extents_t ext;
            cairo_text_extents(cr, label.c_str(), &ext);
            // Shrinks the font in proportion to the excess: a label 312 wide at size 11 is drawn
            // at 5.5 to fit 156.
            if (ext.width > CELL - 4) {
                cairo_set_font_size(cr, 11 * (CELL - 4) / ext.width);
            }
            cairo_move_to(cr, cx + 2, cy + CELL + 14);
            cairo_show_text(cr, label.c_str());
        }
        cairo_destroy(cr);
        std::string path = prefix + "_" + std::to_string(s + 1) + ".png";
        cairo_status_t st = cairo_surface_write_to_png(surf, path.c_str());
        // Released before the status is tested, so the exception does not leak the surface.
        cairo_surface_destroy(surf);
        if (st != CAIRO_STATUS_SUCCESS) {
            throw std::runtime_error(path + ": cannot write contact sheet");
        }
    }
}

}  // namespace tools::atlas
