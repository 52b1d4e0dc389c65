// gf_library_preview: draws every movie of an animation library (static movies whole, movies at
// frame 0) from its factor-4 atlas into contact sheets, so that the composed art can be looked
// at without running the game.
//   gf_library_preview --lib library.json --atlas common.xml --out contact-sheets/game_symbols
//                      [--scene main_menu.scene --scene-out main_menu.png]
#include <cairo.h>

#include <pugixml.hpp>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Flattens movies into a list of atlas pictures, each with a final matrix, alpha and tint, and
// paints that list with cairo. The atlas XML fills a map of regions and the library JSON a map of
// movies; a recursive walk over layers and key frames turns a movie into pieces, and drawPieces
// paints them in list order. The same two steps serve an optional scene image and the numbered
// contact sheets, which share one loaded atlas page.
struct Region {
    double x, y, w, h, fx, fy, fw, fh;
};

// One picture ready to paint. The matrix already includes all enclosing movies, and image must be
// a key of the region map because drawPieces looks it up without a check. A tint of 0xFFFFFF means
// untinted and skips the group drawing.
struct Piece {
    std::string image;
    cairo_matrix_t m;
    double alpha;
    unsigned tint;
};

// Gives the tint as 0xRRGGBB. If one of the multiplier keys is present they decide the colour and
// tintColor is ignored; a channel without a key counts as 1.0. With only redMultipler at 0.5,
// int(127.5) is 127, so the result is 0x7FFFFF.
unsigned parseTint(const nlohmann::json& kf) {
    if (kf.contains("redMultipler") || kf.contains("greenMultipler") ||
        kf.contains("blueMultipler")) {
        auto ch = [&](const char* k) {
            return unsigned(std::clamp(int(255 * kf.value(k, 1.0)), 0, 255));
        };
        return ch("redMultipler") << 16 | ch("greenMultipler") << 8 | ch("blueMultipler");
    }
    std::string t = kf.value("tintColor", "0xFFFFFF");
    if (t == "0xFFFFFF" || t.size() < 2) {
        return 0xFFFFFF;
    }
    // Drops one leading character before reading hex, so "#FF8000" becomes 0xFF8000.
    return unsigned(std::stoul(t.substr(1), nullptr, 16));
}

// Builds the matrix from picture to parent coordinates. Skew is in radians, and equal skew values
// for both axes amount to a plain rotation. Absent keys fall back to values that change nothing.
cairo_matrix_t keyframeMatrix(const nlohmann::json& kf) {
    auto pair = [&](const char* k, double a, double b) {
        if (!kf.contains(k)) {
            return std::pair<double, double>{a, b};
        }
        return std::pair<double, double>{kf[k][0].get<double>(), kf[k][1].get<double>()};
    };
    auto [x, y] = pair("loc", 0, 0);
    auto [sx, sy] = pair("scale", 1, 1);
    auto [kx, ky] = pair("skew", 0, 0);
    auto [px, py] = pair("pivot", 0, 0);
    double a = std::cos(ky) * sx, b = std::sin(ky) * sx;
    double c = -std::sin(kx) * sy, d = std::cos(kx) * sy;
    cairo_matrix_t m;
    // The translation is chosen so that the pivot lands on loc. With loc 100,50, pivot 10,20,
    // scale 2 and no skew it is 80,10, and the pivot maps to 2*10+80, 2*20+10, which is 100,50
    // again.
    cairo_matrix_init(&m, a, b, c, d, x - px * a - py * c, y - px * b - py * d);
    return m;
}

// Paints in list order, so later pieces cover earlier ones. Save and restore around each piece
// keep its matrix and clip from reaching the next.
void drawPieces(cairo_t* cr, const std::vector<Piece>& pieces, cairo_surface_t* page,
                std::map<std::string, Region>& regions) {
    for (const auto& p : pieces) {
        const Region& r = regions[p.image];
        cairo_save(cr);
        cairo_transform(cr, &p.m);
        // The region's pixels sit at -frameX, -frameY inside its frame.
        cairo_rectangle(cr, -r.fx, -r.fy, r.w, r.h);
        // The source is the whole atlas page, so without the clip neighbouring regions would be
        // painted as well.
        cairo_clip(cr);
        // Shifts the page so that the region's corner meets the rectangle. For a region at x 300
        // with frameX -5 the offset is 5 - 300 = -295, which brings page column 300 to 5.
        cairo_set_source_surface(cr, page, -r.fx - r.x, -r.fy - r.y);
        if (p.tint != 0xFFFFFF) {
            // Multiply by the tint: draw the picture, then its tinted mask.
            cairo_push_group(cr);
            cairo_set_source_surface(cr, page, -r.fx - r.x, -r.fy - r.y);
            cairo_paint(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
            cairo_set_source_rgb(cr, ((p.tint >> 16) & 255) / 255.0, ((p.tint >> 8) & 255) / 255.0,
                                 (p.tint & 255) / 255.0);
            cairo_paint(cr);
            // The multiply step also colours the transparent pixels inside the clip. Keeping the
            // result only where the picture has alpha restores its outline, so this must come
            // after the multiply.
            cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
            cairo_set_source_surface(cr, page, -r.fx - r.x, -r.fy - r.y);
            cairo_paint(cr);
            cairo_pop_group_to_source(cr);
        }
        cairo_paint_with_alpha(cr, p.alpha);
        cairo_restore(cr);
    }
}

}  // namespace

// Loads the library, atlas and page once, then draws the scene if one is named and the contact
// sheets if --out is given. Both may be asked for in one run.
int main(int argc, char** argv) {
    std::string lib, atlas, out, scene, sceneOut;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string k = argv[i], v = argv[i + 1];
        if (k == "--lib")
            lib = v;
        else if (k == "--atlas")
            atlas = v;
        else if (k == "--out")
            out = v;
        else if (k == "--scene")
            scene = v;
        else if (k == "--scene-out")
            sceneOut = v;
    }
    try {
        std::ifstream in(lib);
        nlohmann::json doc = nlohmann::json::parse(in);
        pugi::xml_document adoc;
        if (!adoc.load_file(atlas.c_str())) {
            throw std::runtime_error(atlas + ": cannot read");
        }
        std::map<std::string, Region> regions;
        for (auto st : adoc.child("TextureAtlas").children("SubTexture")) {
            // A region without frame attributes gets offset 0 and its own width and height as the
            // frame, so later code can use the frame size for trimmed and untrimmed pictures
            // alike.
            Region r{st.attribute("x").as_double(),
                     st.attribute("y").as_double(),
                     st.attribute("width").as_double(),
                     st.attribute("height").as_double(),
                     st.attribute("frameX").as_double(),
                     st.attribute("frameY").as_double(),
                     st.attribute("frameWidth").as_double(st.attribute("width").as_double()),
                     st.attribute("frameHeight").as_double(st.attribute("height").as_double())};
            regions[st.attribute("name").as_string()] = r;
        }
        // The page is expected beside the XML under the same name; exactly four characters are
        // cut, so common.xml becomes common.png.
        std::string png = atlas.substr(0, atlas.size() - 4) + ".png";
        cairo_surface_t* page = cairo_image_surface_create_from_png(png.c_str());
        if (cairo_surface_status(page) != CAIRO_STATUS_SUCCESS) {
            throw std::runtime_error(png + ": cannot read");
        }
        // Holds pointers into doc, which must stay alive and unchanged while they are used. If an
        // id occurs twice, the later movie wins.
        std::map<std::string, const nlohmann::json*> movies;
        for (const auto& m : doc["movies"]) {
            movies[m["id"].get<std::string>()] = &m;
        }
        // Pieces of a movie: every key frame of a static movie, the first of each layer else.
        std::function<void(const nlohmann::json&, const cairo_matrix_t&, double, int,
                           std::vector<Piece>&)>
            collect = [&](const nlohmann::json& m, const cairo_matrix_t& parent, double alpha,
                          int depth, std::vector<Piece>& pieces) {
                // Appends to pieces rather than replacing them, which lets a scene gather several
                // movies in one list. It is a std::function because the lambda calls itself
                // through the captured name.
                bool all = m.value("isStaticMovie", false);
                for (const auto& layer : m["layers"]) {
                    for (const auto& kf : layer["keyframes"]) {
                        if (kf.contains("ref") && kf.value("visible", true)) {
                            cairo_matrix_t km = keyframeMatrix(kf), total;
                            // Cairo applies the first operand first: the key frame's own matrix,
                            // then the parent's. Swapping them would misplace nested movies.
                            cairo_matrix_multiply(&total, &km, &parent);
                            std::string ref = kf["ref"].get<std::string>();
                            double al = alpha * kf.value("alpha", 1.0);
                            // A movie takes precedence over a region of the same name. The depth
                            // limit ends the recursion if movies refer to each other in a circle.
                            if (movies.count(ref) && depth < 8) {
                                collect(*movies[ref], total, al, depth + 1, pieces);
                            } else if (regions.count(ref) &&
                                       std::abs(total.xx * total.yy - total.xy * total.yx) > 1e-9) {
                                pieces.push_back({ref, total, al, parseTint(kf)});
                            }
                        }
                        // Placed outside the visibility test, so a layer whose first key frame is
                        // hidden or has no ref adds nothing instead of showing a later one.
                        if (!all) {
                            break;
                        }
                    }
                }
            };
        if (!scene.empty()) {
            // A screen laid out as the game lays it out: pictures and movies at their places.
            std::ifstream sf(scene);
            if (!sf) {
                throw std::runtime_error(scene + ": cannot read");
            }
            int W = 2048, H = 1536;
            std::vector<Piece> pieces;
            std::string line;
            while (std::getline(sf, line)) {
                std::istringstream ls(line);
                std::string kind, name, xs;
                double y = 0, scale = 1;
                if (!(ls >> kind) || kind[0] == '#') {
                    continue;
                }
                if (kind == "size") {
                    // A size line has to come before the centred pictures, since their position is
                    // worked out from W as each line is read.
                    ls >> W >> H;
                    continue;
                }
                ls >> name >> xs >> y;
                std::string opt;
                double sw = 0, sh = 0, mirror = 1, flip = 1, rot = 0;
                // Options may come in any order. A word that matches none of the names is read as
                // the scale, and one that is not a number throws and ends the run.
                while (ls >> opt) {
                    if (opt.rfind("stretch=", 0) == 0) {
                        std::sscanf(opt.c_str() + 8, "%lf,%lf", &sw, &sh);
                    } else if (opt.rfind("rot=", 0) == 0) {
                        rot = std::stod(opt.substr(4)) * 3.14159265358979 / 180.0;
                    } else if (opt == "mirror") {
                        mirror = -1;
                    } else if (opt == "flip") {
                        flip = -1;
                    } else {
                        scale = std::stod(opt);
                    }
                }
                cairo_matrix_t m;
                if (kind == "image") {
                    if (!regions.count(name)) {
                        throw std::runtime_error(scene + ": no region " + name);
                    }
                    const Region& r = regions[name];
                    // With W 2048, a frame width of 800 and scale 1.5, a centred picture starts at
                    // (2048 - 1200) / 2 = 424.
                    double x = xs == "center" ? (W - r.fw * scale) / 2 : std::stod(xs);
                    // Stretch gives a target size in scene units, and an axis left at 0 keeps the
                    // plain scale. For a frame 200 wide, stretch=600,0 gives sx = 3.
                    double sx = sw > 0 ? sw / r.fw : scale, sy = sh > 0 ? sh / r.fh : scale;
                    // Mirroring turns about the picture's origin: unrotated, a picture 200 wide at
                    // x 500 then covers 300 to 500.
                    sx *= mirror;
                    sy *= flip;
                    // Turned about the picture's top-left corner, then scaled.
                    cairo_matrix_init(&m, std::cos(rot) * sx, std::sin(rot) * sx,
                                      -std::sin(rot) * sy, std::cos(rot) * sy, x, y);
                    pieces.push_back({name, m, 1.0, 0xFFFFFF});
                } else if (kind == "movie") {
                    if (!movies.count(name)) {
                        throw std::runtime_error(scene + ": no movie " + name);
                    }
                    // Of the line's options a movie uses only scale and mirror, and its x must be
                    // a number.
                    cairo_matrix_init(&m, scale * mirror, 0, 0, scale, std::stod(xs), y);
                    collect(*movies[name], m, 1.0, 0, pieces);
                }
            }
            // The image is half the scene size, 1024 by 768 by default; the 0.5 scale below lets
            // the pieces keep full scene coordinates.
            cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W / 2, H / 2);
            cairo_t* cr = cairo_create(surf);
            cairo_scale(cr, 0.5, 0.5);
            drawPieces(cr, pieces, page, regions);
            cairo_destroy(cr);
            cairo_surface_write_to_png(surf, sceneOut.c_str());
            cairo_surface_destroy(surf);
        }
        if (out.empty()) {
            cairo_surface_destroy(page);
            return 0;
        }
        constexpr int CELL = 240, LABEL = 22, COLS = 6, ROWS = 5;
        std::vector<const nlohmann::json*> list;
        // Taken from the document and not from the map, so the sheets follow document order
        // instead of sorted ids.
        for (const auto& m : doc["movies"]) {
            list.push_back(&m);
        }
        size_t per = COLS * ROWS;
        // A sheet holds 30 movies, so 31 movies make two sheets, the second with one filled cell.
        for (size_t s = 0; s * per < list.size(); ++s) {
            cairo_surface_t* surf =
                cairo_image_surface_create(CAIRO_FORMAT_ARGB32, COLS * CELL, ROWS * (CELL + LABEL));
            cairo_t* cr = cairo_create(surf);
            cairo_set_source_rgb(cr, 0.35, 0.4, 0.48);
            cairo_paint(cr);
            for (size_t k = 0; k < per && s * per + k < list.size(); ++k) {
                const nlohmann::json& m = *list[s * per + k];
                cairo_matrix_t id;
                cairo_matrix_init_identity(&id);
                std::vector<Piece> pieces;
                collect(m, id, 1.0, 0, pieces);
                // The bounds start inverted so that the first corner sets both ends. All four
                // frame corners are transformed because rotation or mirroring can make a different
                // one the outermost.
                double minX = DBL_MAX, minY = DBL_MAX, maxX = -DBL_MAX, maxY = -DBL_MAX;
                for (const auto& p : pieces) {
                    const Region& r = regions[p.image];
                    for (auto [cx, cy] :
                         {std::pair{0.0, 0.0}, {r.fw, 0.0}, {0.0, r.fh}, {r.fw, r.fh}}) {
                        double x = cx, y = cy;
                        cairo_matrix_transform_point(&p.m, &x, &y);
                        minX = std::min(minX, x), maxX = std::max(maxX, x);
                        minY = std::min(minY, y), maxY = std::max(maxY, y);
                    }
                }
                // Cells fill row by row: k = 8 is column 2, row 1, at 480,262.
                int cx = int(k % COLS) * CELL, cy = int(k / COLS) * (CELL + LABEL);
                // Without pieces the bounds are still at their extreme start values and no scale
                // can be derived; the cell then shows only its label.
                if (!pieces.empty()) {
                    // Shrinks to fit the 224 pixels inside the margins but never enlarges. Art of
                    // 448 by 100 gets scale 0.5 and is then centred with 87 pixels of extra space
                    // above.
                    double sc = std::min(1.0, (CELL - 16) / std::max(maxX - minX, maxY - minY));
                    cairo_save(cr);
                    cairo_translate(cr, cx + 8 + (CELL - 16 - (maxX - minX) * sc) / 2,
                                    cy + 8 + (CELL - 16 - (maxY - minY) * sc) / 2);
                    cairo_scale(cr, sc, sc);
                    // The call made last acts on the points first: the art moves to the origin, is
                    // scaled, and then goes to its cell.
                    cairo_translate(cr, -minX, -minY);
                    drawPieces(cr, pieces, page, regions);
                    cairo_restore(cr);
                }
                cairo_set_source_rgb(cr, 1, 1, 1);
                cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                                       CAIRO_FONT_WEIGHT_BOLD);
                cairo_set_font_size(cr, 12);
                std::string label = m["id"].get<std::string>() +
                                    (m.value("isStaticMovie", false) ? " (static)" : "");
                // The text baseline is 15 pixels into the 22 pixel strip below the cell, clear of
                // the art.
                cairo_move_to(cr, cx + 4, cy + CELL + 15);
                cairo_show_text(cr, label.c_str());
            }
            cairo_destroy(cr);
            std::string path = out + "_" + std::to_string(s + 1) + ".png";
            cairo_surface_write_to_png(surf, path.c_str());
            cairo_surface_destroy(surf);
        }
        cairo_surface_destroy(page);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gf_library_preview: error: %s\n", e.what());
        return 1;
    }
    return 0;
}
