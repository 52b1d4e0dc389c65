/*
 * Translates a line-based library description, together with its atlas XML, into the JSON document
 * of an animation library. A first pass turns the lines into movies, layers and key frames whose
 * values mostly stay text; a second pass resolves the symbols, converts the values and builds the
 * JSON. Two passes are needed because a key frame may name a movie that is defined further down.
 * Images are gathered during the second pass in order of first use, and that order becomes the
 * texture list. The first error throws, naming the description or atlas file and, for most
 * entries, the line.
 */
#include "LibraryWriter.h"

#include <pugixml.hpp>

#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace tools::library {

namespace {

// The packed rectangle of a region in the atlas. For a trimmed region it is smaller than the frame
// size held in RegionSize, so the two must not be swapped.
struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// One key frame as described. line is kept for error messages of the second pass, index is worked
// out from the preceding key frames, and keys holds the raw text of the values until they are
// converted.
struct Kf {
    int line = 0;
    int index = 0;
    int duration = 1;
    std::map<std::string, std::string> keys;
};

struct LayerDesc {
    std::string name;
    bool flipbook = false;
    std::vector<Kf> kfs;
};

// A static movie is filled by piece and frame entries, any other by layer and kf entries; the
// parser refuses to mix them.
struct MovieDesc {
    std::string id;
    bool isStatic = false;
    int line = 0;
    std::vector<LayerDesc> layers;
};

// Also turns negative zero into plain zero: -0.00001 rounds to -0, which would otherwise be
// written with its sign.
double roundTo4(double v) {
    double r = std::round(v * 10000.0) / 10000.0;
    return r == 0 ? 0.0 : r;
}

// Splits at commas and demands exactly want numbers. An empty text gives no parts and so fails the
// count.
std::vector<double> numbers(const std::string& v, const std::string& where, size_t want) {
    std::vector<double> out;
    std::stringstream ss(v);
    std::string part;
    while (std::getline(ss, part, ',')) {
        try {
            size_t used = 0;
            out.push_back(std::stod(part, &used));
            // stod stops at the first character it cannot use, so 1.5x would pass as 1.5 without
            // this test. The throw is caught just below and gets the same message as any other bad
            // number.
            if (used != part.size()) {
                throw std::invalid_argument(part);
            }
        } catch (const std::exception&) {
            throw std::runtime_error(where + ": '" + v + "' is not a number list");
        }
    }
    if (out.size() != want) {
        throw std::runtime_error(where + ": '" + v + "' needs " + std::to_string(want) +
                                 " numbers");
    }
    return out;
}

// Supplies the document's md5 field. The multiplication wraps at 64 bits; another constant would
// change that field for every library.
uint64_t fnv1a(const std::string& s) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) {
        h = (h ^ c) * 1099511628211ull;
    }
    return h;
}

// The export tool writes a value only when it differs from the reader's default.
void dropDefaults(nlohmann::json& kf) {
    // Exact comparison works because the values have been through roundTo4: a scale of 1.00001 has
    // become 1 by now and is dropped.
    auto pairIs = [&](const char* k, double a, double b) {
        if (kf.contains(k) && kf[k][0].get<double>() == a && kf[k][1].get<double>() == b) {
            kf.erase(k);
        }
    };
    pairIs("loc", 0, 0);
    pairIs("scale", 1, 1);
    pairIs("skew", 0, 0);
    pairIs("pivot", 0, 0);
    auto valueIs = [&](const char* k, double v) {
        if (kf.contains(k) && kf[k].get<double>() == v) {
            kf.erase(k);
        }
    };
    valueIs("alpha", 1);
    valueIs("ease", 0);
    // These spellings must match the keys set in writeLibrary, or the defaults would stay in the
    // document.
    for (const char* k : {"redMultipler", "greenMultipler", "blueMultipler"}) {
        valueIs(k, 1);
    }
    for (const char* k : {"redOffset", "greenOffset", "blueOffset"}) {
        valueIs(k, 0);
    }
    // The default is true, so just a false value remains in the document.
    for (const char* k : {"visible", "tweened"}) {
        if (kf.contains(k) && kf[k].get<bool>()) {
            kf.erase(k);
        }
    }
}

}  // namespace

// atlasFile is copied into the document as given and is not opened; the regions are read from
// atlasXmlPath. The result is returned and nothing is written to disk here.
nlohmann::json writeLibrary(const std::string& path, const std::string& atlasXmlPath,
                            const std::string& atlasFile) {
    // Atlas regions (rectangles at scale factor 4, frame sizes for "center").
    pugi::xml_document adoc;
    if (!adoc.load_file(atlasXmlPath.c_str()) || !adoc.child("TextureAtlas")) {
        throw std::runtime_error(atlasXmlPath + ": cannot read atlas XML");
    }
    std::map<std::string, Rect> rects;
    // Two views of the same regions: frames has the untrimmed sizes for pivots and panels, rects
    // the packed areas for the texture records.
    RegionTable frames = readAtlasRegions(atlasXmlPath);
    for (pugi::xml_node st : adoc.child("TextureAtlas").children("SubTexture")) {
        rects[st.attribute("name").as_string()] =
            Rect{st.attribute("x").as_int(), st.attribute("y").as_int(),
                 st.attribute("width").as_int(), st.attribute("height").as_int()};
    }

    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error(path + ": cannot read library description");
    }
    // Kept whole because the md5 field is computed from it at the end, comments included.
    std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream lines(source);
    double frameRate = 0;
    std::vector<MovieDesc> movies;
    std::vector<std::pair<std::string, int>> declaredImages;
    std::string line;
    int n = 0;
    // Reads the rest of a line as key=value words. The split is at the first '=', so a value may
    // contain more of them. Blanks end a word, so loc=1, 2 fails on the 2. A repeated key keeps
    // its last value.
    auto parseKeys = [&](std::istringstream& ls, const std::string& where) {
        std::map<std::string, std::string> keys;
        std::string tok;
        while (ls >> tok) {
            auto eq = tok.find('=');
            if (eq == std::string::npos || eq == 0) {
                throw std::runtime_error(where + ": '" + tok + "' is not key=value");
            }
            keys[tok.substr(0, eq)] = tok.substr(eq + 1);
        }
        return keys;
    };
    while (std::getline(lines, line)) {
        ++n;
        // '#' starts a comment at the start of a line or after a blank; colours keep theirs.
        for (size_t i = 0; i < line.size(); ++i) {
            // In tint=#FF0000 the character before # is '=', so the colour survives.
            if (line[i] == '#' &&
                (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) {
                line.erase(i);
                break;
            }
        }
        std::istringstream ls(line);
        std::string kind;
        if (!(ls >> kind)) {
            continue;
        }
        std::string where = path + ":" + std::to_string(n);
        if (kind == "library") {
            auto keys = parseKeys(ls, where);
            if (!keys.count("frameRate")) {
                throw std::runtime_error(where + ": library needs frameRate=");
            }
            frameRate = numbers(keys["frameRate"], where, 1)[0];
        } else if (kind == "image") {
            std::string name;
            if (!(ls >> name)) {
                throw std::runtime_error(where + ": image needs a name");
            }
            // Checked after the whole description is read, since a movie of the same name may
            // still follow.
            declaredImages.push_back({name, n});
        } else if (kind == "static" || kind == "movie") {
            MovieDesc m;
            m.isStatic = kind == "static";
            m.line = n;
            if (!(ls >> m.id)) {
                throw std::runtime_error(where + ": " + kind + " needs an id");
            }
            // Key frames refer to movies by id, so an id must stand for one movie.
            for (const auto& other : movies) {
                if (other.id == m.id) {
                    throw std::runtime_error(where + ": movie " + m.id + " defined twice");
                }
            }
            // The entries that follow attach to movies.back(), so the order of the lines decides
            // which movie they belong to.
            movies.push_back(std::move(m));
        } else if (kind == "piece") {
            if (movies.empty() || !movies.back().isStatic) {
                throw std::runtime_error(where + ": piece outside a static movie");
            }
            Kf kf;
            kf.line = n;
            std::string ref;
            if (!(ls >> ref)) {
                throw std::runtime_error(where + ": piece needs a symbol");
            }
            kf.keys = parseKeys(ls, where);
            // Set after the keys are parsed, so the symbol at the start of the line wins over a
            // ref= among them.
            kf.keys["ref"] = ref;
            LayerDesc layer;
            // Each piece gets a layer of its own with a single key frame; the layers are named p1,
            // p2 and so on by position.
            layer.name = "p" + std::to_string(movies.back().layers.size() + 1);
            layer.kfs.push_back(kf);
            movies.back().layers.push_back(std::move(layer));
        } else if (kind == "frame") {
            // A nine-slice panel: <prefix>_c (top-left corner), _t (top edge), _s (left side)
            // and _m (centre); the other corners and edges are their mirrors.
            if (movies.empty() || !movies.back().isStatic) {
                throw std::runtime_error(where + ": frame outside a static movie");
            }
            std::string prefix;
            if (!(ls >> prefix)) {
                throw std::runtime_error(where + ": frame needs a part prefix");
            }
            auto keys = parseKeys(ls, where);
            auto loc =
                keys.count("loc") ? numbers(keys["loc"], where, 2) : std::vector<double>{0, 0};
            if (!keys.count("size")) {
                throw std::runtime_error(where + ": frame needs size=w,h");
            }
            auto size = numbers(keys["size"], where, 2);
            std::map<std::string, std::string> extra;
            // Tint and alpha are copied to all nine parts; position and scale are worked out for
            // each part below.
            for (const char* k : {"tint", "alpha"}) {
                if (keys.count(k)) {
                    extra[k] = keys[k];
                }
            }
            // Gives the untrimmed size of one part and throws when the atlas has no such region,
            // so the code below can rely on all four sizes.
            auto part = [&](const std::string& suffix) -> RegionSize {
                std::string name = prefix + suffix;
                if (!frames.count(name)) {
                    throw std::runtime_error(where + ": frame " + prefix + ": no region '" + name +
                                             "' in " + atlasXmlPath);
                }
                return frames[name];
            };
            RegionSize c = part("_c"), t = part("_t"), sd = part("_s"), mid = part("_m");
            double x = loc[0], y = loc[1], w = size[0], h = size[1];
            // What is left between the corners: a width of 100 with corners 20 wide leaves 60. A
            // panel narrower than its two corners gets 0 instead of a negative width, which would
            // mirror the middle parts.
            double innerW = std::max(0.0, w - 2 * c.width),
                   innerH = std::max(0.0, h - 2 * c.height);
            // Turns the numbers back into text so that these parts take the same route as piece
            // entries. Ten digits are kept, since the stream's default of six would round larger
            // coordinates.
            auto fmt = [](double a, double b) {
                std::ostringstream o;
                o.precision(10);
                o << a << "," << b;
                return o.str();
            };
            // Adds one part as a new layer of the current movie, named by the same p-number count
            // as the pieces, so both kinds can be mixed in one static movie.
            auto add = [&](const std::string& suffix, double px, double py, double sx, double sy) {
                Kf kf;
                kf.line = n;
                kf.keys = extra;
                kf.keys["ref"] = prefix + suffix;
                kf.keys["loc"] = fmt(px, py);
                kf.keys["scale"] = fmt(sx, sy);
                LayerDesc layer;
                layer.name = "p" + std::to_string(movies.back().layers.size() + 1);
                layer.kfs.push_back(kf);
                movies.back().layers.push_back(std::move(layer));
            };
            // The scale stretches the part over the inner area: with 60 by 40 left and a centre
            // part of 10 by 10 it is 6,4.
            add("_m", x + c.width, y + c.height, innerW / mid.width, innerH / mid.height);
            add("_t", x + c.width, y, innerW / t.width, 1);
            // A negative scale mirrors the part about its own origin, so it is placed on the far
            // edge and reaches back into the panel. With h = 80 and an edge 20 high, it starts at
            // y + 80 and covers y + 60 to y + 80.
            add("_t", x + c.width, y + h, innerW / t.width, -1);
            add("_s", x, y + c.height, 1, innerH / sd.height);
            add("_s", x + w, y + c.height, -1, innerH / sd.height);
            add("_c", x, y, 1, 1);
            add("_c", x + w, y, -1, 1);
            add("_c", x, y + h, 1, -1);
            add("_c", x + w, y + h, -1, -1);
        } else if (kind == "layer") {
            if (movies.empty() || movies.back().isStatic) {
                throw std::runtime_error(where + ": layer outside a movie");
            }
            LayerDesc layer;
            if (!(ls >> layer.name)) {
                throw std::runtime_error(where + ": layer needs a name");
            }
            std::string flag;
            // The flag is optional; a misspelt one is refused instead of being ignored.
            if (ls >> flag) {
                if (flag != "flipbook") {
                    throw std::runtime_error(where + ": unknown layer flag '" + flag + "'");
                }
                layer.flipbook = true;
            }
            movies.back().layers.push_back(std::move(layer));
        } else if (kind == "kf") {
            // The third test matters because a movie may have been opened without a layer yet, and
            // back() on an empty list is undefined.
            if (movies.empty() || movies.back().isStatic || movies.back().layers.empty()) {
                throw std::runtime_error(where + ": kf outside a movie layer");
            }
            LayerDesc& layer = movies.back().layers.back();
            Kf kf;
            kf.line = n;
            std::string dur;
            if (!(ls >> dur)) {
                throw std::runtime_error(where + ": kf needs a duration");
            }
            // The cast drops a fraction, so 2.9 lasts 2 frames, and 0.5 becomes 0 and is refused
            // below.
            kf.duration = int(numbers(dur, where, 1)[0]);
            if (kf.duration < 1) {
                throw std::runtime_error(where + ": a key frame lasts at least one frame");
            }
            kf.keys = parseKeys(ls, where);
            // Key frames follow each other without gaps, so the index is where the previous one
            // ends: after lengths 5 and 3 the third starts at 8.
            kf.index = layer.kfs.empty() ? 0 : layer.kfs.back().index + layer.kfs.back().duration;
            // at= does not move the key frame; it states where the writer of the description
            // expects it and fails when the lengths before it add up differently.
            if (kf.keys.count("at")) {
                int at = int(numbers(kf.keys["at"], where, 1)[0]);
                if (at != kf.index) {
                    throw std::runtime_error(where + ": key frame at=" + std::to_string(at) +
                                             " but the layer's frames reach " +
                                             std::to_string(kf.index));
                }
                // Has done its work here; left in, it would be refused as an unknown key in the
                // second pass.
                kf.keys.erase("at");
            }
            layer.kfs.push_back(std::move(kf));
        } else {
            throw std::runtime_error(where + ": unknown entry '" + kind + "'");
        }
    }
    // frameRate starts at 0, so this catches a missing library line as well as a rate that is zero
    // or negative.
    if (frameRate <= 0) {
        throw std::runtime_error(path + ": no 'library frameRate=' line");
    }

    // Must be complete before any symbol is resolved, so that a movie can show one defined after
    // it.
    std::map<std::string, bool> movieIds;
    for (const auto& m : movies) {
        movieIds[m.id] = true;
        if (m.layers.empty()) {
            throw std::runtime_error(path + ":" + std::to_string(m.line) + ": movie " + m.id +
                                     " has no layers");
        }
    }
    std::vector<std::string> imageOrder;
    std::map<std::string, bool> images;
    // Resolves a symbol. A movie id comes first and needs no image; any other name must be an
    // atlas region and is noted once. imageOrder keeps the order of first use, which the sorted
    // map alone would lose.
    auto useImage = [&](const std::string& name, int atLine, const std::string& entry) {
        if (movieIds.count(name)) {
            return;
        }
        if (!rects.count(name)) {
            throw std::runtime_error(path + ":" + std::to_string(atLine) + ": " + entry +
                                     ": unknown symbol '" + name + "' (no movie of that id and " +
                                     "no region in " + atlasXmlPath + ")");
        }
        if (!images.count(name)) {
            images[name] = true;
            imageOrder.push_back(name);
        }
    };
    for (const auto& [name, atLine] : declaredImages) {
        // useImage would quietly take the name for the movie and never list the image, so a
        // declared image that clashes is refused here.
        if (movieIds.count(name)) {
            throw std::runtime_error(path + ":" + std::to_string(atLine) + ": image " + name +
                                     " is also a movie");
        }
        // Declared images are listed even when no key frame uses them, and they come before those
        // found in the movies.
        useImage(name, atLine, "image " + name);
    }

    nlohmann::json jmovies = nlohmann::json::array();
    for (const auto& m : movies) {
        nlohmann::json jm;
        jm["id"] = m.id;
        jm["isStaticMovie"] = m.isStatic;
        jm["isSampleMovie"] = false;
        jm["isLevelMapHelper"] = false;
        jm["isLevelMapIcon"] = false;
        nlohmann::json jlayers = nlohmann::json::array();
        for (const auto& layer : m.layers) {
            nlohmann::json jl;
            jl["name"] = layer.name;
            nlohmann::json jkfs = nlohmann::json::array();
            // A layer entry with no kf after it gets through the first pass and is refused here.
            if (layer.kfs.empty()) {
                throw std::runtime_error(path + ": movie " + m.id + " layer " + layer.name +
                                         " has no key frames");
            }
            for (const auto& kf : layer.kfs) {
                std::string where = path + ":" + std::to_string(kf.line) + ": movie " + m.id +
                                    " layer " + layer.name;
                nlohmann::json j;
                j["index"] = kf.index;
                j["duration"] = kf.duration;
                // A working copy: each key is removed once it is used, so whatever remains at the
                // end is unknown.
                auto keys = kf.keys;
                std::string ref;
                if (keys.count("ref")) {
                    ref = keys["ref"];
                    keys.erase("ref");
                    // Comes before useImage, which would accept the movie's own id as a known
                    // movie.
                    if (ref == m.id) {
                        throw std::runtime_error(where + ": the movie shows itself");
                    }
                    useImage(ref, kf.line, "movie " + m.id + " layer " + layer.name);
                    j["ref"] = ref;
                }
                // Removes a key and returns its text. A missing key and an empty value both give
                // an empty text, so loc= with nothing after it counts as not given.
                auto take = [&](const char* k) -> std::string {
                    auto it = keys.find(k);
                    if (it == keys.end()) {
                        return "";
                    }
                    std::string v = it->second;
                    keys.erase(it);
                    return v;
                };
                auto pair = [&](std::vector<double> v) {
                    return nlohmann::json::array({roundTo4(v[0]), roundTo4(v[1])});
                };
                if (auto v = take("loc"); !v.empty()) {
                    j["loc"] = pair(numbers(v, where, 2));
                }
                if (auto v = take("scale"); !v.empty()) {
                    // A single number serves both axes: scale=0.5 becomes 0.5, 0.5.
                    auto s = v.find(',') == std::string::npos
                                 ? std::vector<double>(2, numbers(v, where, 1)[0])
                                 : numbers(v, where, 2);
                    j["scale"] = pair(s);
                }
                double degToRad = std::numbers::pi / 180.0;
                auto rot = take("rot");
                auto skew = take("skew");
                // Both end up in the skew field, so one would overwrite the other.
                if (!rot.empty() && !skew.empty()) {
                    throw std::runtime_error(where + ": rot and skew together");
                }
                if (!rot.empty()) {
                    double r = numbers(rot, where, 1)[0] * degToRad;
                    // A rotation is the same skew on both axes, in radians: rot=90 gives 1.5708
                    // twice.
                    j["skew"] = pair({r, r});
                } else if (!skew.empty()) {
                    auto s = numbers(skew, where, 2);
                    j["skew"] = pair({s[0] * degToRad, s[1] * degToRad});
                }
                if (auto v = take("pivot"); !v.empty()) {
                    if (v == "center") {
                        if (ref.empty() || !frames.count(ref)) {
                            throw std::runtime_error(where + ": pivot=center needs an image ref");
                        }
                        // Half of the untrimmed frame, so trimming does not shift the centre: a 64
                        // by 48 frame gives 32, 24 even when its packed rectangle is smaller.
                        j["pivot"] = pair({frames[ref].width / 2.0, frames[ref].height / 2.0});
                    } else {
                        j["pivot"] = pair(numbers(v, where, 2));
                    }
                }
                if (auto v = take("alpha"); !v.empty()) {
                    j["alpha"] = roundTo4(numbers(v, where, 1)[0]);
                }
                if (auto v = take("ease"); !v.empty()) {
                    double e = numbers(v, where, 1)[0];
                    if (e < -1 || e > 1) {
                        throw std::runtime_error(where + ": ease lies between -1 and 1");
                    }
                    j["ease"] = roundTo4(e);
                }
                if (auto v = take("visible"); !v.empty()) {
                    // Any text other than 0 and false counts as true, and dropDefaults then
                    // removes the field again.
                    j["visible"] = v != "0" && v != "false";
                }
                if (auto v = take("tweened"); !v.empty()) {
                    j["tweened"] = v != "0" && v != "false";
                }
                if (auto v = take("mul"); !v.empty()) {
                    // One key in the description fills three fields, in the order red, green,
                    // blue; off= works the same way.
                    auto c = numbers(v, where, 3);
                    j["redMultipler"] = roundTo4(c[0]);
                    j["greenMultipler"] = roundTo4(c[1]);
                    j["blueMultipler"] = roundTo4(c[2]);
                }
                if (auto v = take("off"); !v.empty()) {
                    auto c = numbers(v, where, 3);
                    j["redOffset"] = roundTo4(c[0]);
                    j["greenOffset"] = roundTo4(c[1]);
                    j["blueOffset"] = roundTo4(c[2]);
                }
                std::string tint = take("tint");
                if (!tint.empty()) {
                    if (tint.size() != 7 || tint[0] != '#' ||
                        tint.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
                        throw std::runtime_error(where + ": tint '" + tint + "' is not #RRGGBB");
                    }
                }
                // Written for every key frame, with or without a tint; dropDefaults does not touch
                // it, and checkLibrary accepts this form.
                j["tintColor"] = tint.empty() ? "0xFFFFFF" : tint;
                if (auto v = take("label"); !v.empty()) {
                    j["label"] = v;
                }
                // Turns a misspelt key into an error instead of a setting that silently has no
                // effect. It has to stay after the last take.
                if (!keys.empty()) {
                    throw std::runtime_error(where + ": unknown key '" + keys.begin()->first + "'");
                }
                // Runs once all the values are in place, since it looks at the converted and
                // rounded numbers.
                dropDefaults(j);
                jkfs.push_back(std::move(j));
            }
            jl["keyframes"] = std::move(jkfs);
            // The field is left out for other layers instead of being written as false.
            if (layer.flipbook) {
                jl["flipbook"] = true;
            }
            jlayers.push_back(std::move(jl));
        }
        if (m.isStatic) {
            // The export tool's empty marker layer of static movies; it leaves no trace.
            nlohmann::json marker;
            marker["name"] = "static";
            marker["keyframes"] = nlohmann::json::array(
                {nlohmann::json{{"index", 0}, {"duration", 1}, {"tintColor", "0xFFFFFF"}}});
            jlayers.push_back(std::move(marker));
        }
        jm["layers"] = std::move(jlayers);
        jmovies.push_back(std::move(jm));
    }

    nlohmann::json textures = nlohmann::json::array();
    for (const auto& name : imageOrder) {
        // useImage has checked each of these names against rects, so the lookup finds an entry and
        // does not create an empty one.
        const Rect& r = rects[name];
        // nlohmann::json reads a brace list as an object when each item is a pair that starts with
        // a string. That makes this a record, while the lists of numbers inside it become arrays.
        textures.push_back({{"symbol", name},
                            {"rect", {r.x, r.y, r.w, r.h}},
                            {"origin", {0, 0}},
                            {"tint_color", 0xFFFFFFu}});
    }
    std::ostringstream md5;
    // Two 64-bit hashes in hex, one after the other, the second over the text with one byte added.
    // The same description gives the same field again; any change to it, even in a comment, goes
    // into the hash, but the atlas contents do not.
    md5 << std::hex << fnv1a(source) << fnv1a(source + "\x01");
    nlohmann::json doc;
    doc["frameRate"] = frameRate;
    doc["md5"] = md5.str();
    doc["textureFormat"] = "png";
    doc["isNamespaced"] = false;
    doc["movies"] = std::move(jmovies);
    // The explicit array calls say that a list is meant, since brace lists alone could be taken
    // for objects. The result is one group with one atlas that holds all the textures.
    doc["textureGroups"] = nlohmann::json::array(
        {{{"scaleFactor", 1},
          {"atlases", nlohmann::json::array({{{"file", atlasFile}, {"textures", textures}}})}}});
    return doc;
}

}  // namespace tools::library
