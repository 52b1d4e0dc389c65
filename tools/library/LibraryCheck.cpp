/*
 * Reads region sizes from a texture atlas and tests an animation library document against them,
 * gathering the problems as messages. The check runs from the outside in: top-level keys, texture
 * groups, movie ids, then each layer's key frames. The order matters, because a key frame's ref is
 * looked up among the image symbols and movie ids gathered by the earlier steps. Where the outer
 * structure is too broken to walk, the check returns early with what it has found so far.
 */
#include "LibraryCheck.h"

#include <pugixml.hpp>

#include <stdexcept>

namespace tools::library {

// The table is keyed by region name; when a name occurs twice, the later entry replaces the
// earlier one.
RegionTable readAtlasRegions(const std::string& xmlPath) {
    pugi::xml_document doc;
    if (!doc.load_file(xmlPath.c_str())) {
        throw std::runtime_error(xmlPath + ": cannot read atlas XML");
    }
    pugi::xml_node root = doc.child("TextureAtlas");
    if (!root) {
        throw std::runtime_error(xmlPath + ": not a TextureAtlas document");
    }
    RegionTable table;
    for (pugi::xml_node st : root.children("SubTexture")) {
        RegionSize s;
        // A trimmed region carries its untrimmed size in the frame attributes, and that size wins:
        // width 50 with frameWidth 64 gives 64.
        s.width = st.attribute("frameWidth") ? st.attribute("frameWidth").as_int()
                                             : st.attribute("width").as_int();
        s.height = st.attribute("frameHeight") ? st.attribute("frameHeight").as_int()
                                               : st.attribute("height").as_int();
        table[st.attribute("name").as_string()] = s;
    }
    return table;
}

namespace {

// The size is tested before the elements are touched, so a short list or a value of another kind
// gives false.
bool isNumberPair(const nlohmann::json& v) {
    return v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number();
}

}  // namespace

// factsOut is filled at the very end, so an early return leaves the caller's object untouched.
// After other errors it is still filled, with whatever could be read.
std::vector<std::string> checkLibrary(const nlohmann::json& doc, const RegionTable& atlas,
                                      LibraryFacts* factsOut) {
    std::vector<std::string> errors;
    LibraryFacts facts;
    if (!doc.is_object()) {
        return {"the document is not a JSON object"};
    }
    for (const char* key : {"frameRate", "md5", "movies", "textureGroups"}) {
        if (!doc.contains(key)) {
            errors.push_back(std::string("Required field '") + key + "' not present");
        }
    }
    // The code below indexes a const document by these keys, which nlohmann::json does not allow
    // for a missing key, so the check cannot go on.
    if (!errors.empty()) {
        return errors;
    }
    if (!doc["frameRate"].is_number() || doc["frameRate"].get<double>() <= 0) {
        errors.push_back("frameRate is not a positive number");
    }
    if (!doc["movies"].is_array() || !doc["textureGroups"].is_array()) {
        errors.push_back("movies and textureGroups must be lists");
        return errors;
    }
    for (const auto& group : doc["textureGroups"]) {
        // contains is also false for a value that is not an object, so a stray number or string in
        // the list ends up here too.
        if (!group.contains("scaleFactor") || !group.contains("atlases") ||
            !group["atlases"].is_array()) {
            errors.push_back("texture group without scaleFactor or atlases");
            continue;
        }
        for (const auto& at : group["atlases"]) {
            if (!at.contains("file") || !at.contains("textures") || !at["textures"].is_array()) {
                errors.push_back("atlas record without file or textures");
                continue;
            }
            for (const auto& t : at["textures"]) {
                for (const char* key : {"symbol", "rect", "origin", "tint_color"}) {
                    if (!t.contains(key)) {
                        errors.push_back(std::string("texture record lacks '") + key + "'");
                    }
                }
                // The loop above has already reported the missing symbol, and without a name there
                // is nothing to look up.
                if (!t.contains("symbol")) {
                    continue;
                }
                std::string sym = t["symbol"].get<std::string>();
                if (!t["rect"].is_array() || t["rect"].size() != 4 || !isNumberPair(t["origin"])) {
                    errors.push_back("texture '" + sym + "': rect or origin malformed");
                }
                if (!atlas.count(sym)) {
                    errors.push_back(sym + " no have texture");
                }
                // Recorded even when the atlas lacks the region, so key frames that use the symbol
                // do not repeat the same problem.
                facts.images.insert(sym);
            }
        }
    }
    // A pass of its own, so that a key frame may refer to a movie that stands later in the list.
    std::set<std::string> ids;
    for (const auto& m : doc["movies"]) {
        if (!m.contains("id") || !m.contains("layers") || !m["layers"].is_array()) {
            errors.push_back("movie record without id or layers");
            continue;
        }
        ids.insert(m["id"].get<std::string>());
    }
    for (const auto& m : doc["movies"]) {
        // The pass above has already reported these records.
        if (!m.contains("id") || !m.contains("layers") || !m["layers"].is_array()) {
            continue;
        }
        std::string id = m["id"].get<std::string>();
        MovieFacts mf;
        mf.isStatic = m.value("isStaticMovie", false);
        if (m["layers"].empty()) {
            errors.push_back("movie '" + id + "': no layers");
        }
        for (const auto& layer : m["layers"]) {
            std::string lname = layer.value("name", "");
            std::string where = "movie '" + id + "' layer '" + lname + "'";
            if (!layer.contains("name") || !layer.contains("keyframes") ||
                !layer["keyframes"].is_array()) {
                errors.push_back(where + ": name or keyframes missing");
                continue;
            }
            if (layer["keyframes"].empty()) {
                errors.push_back("Orrin: no keyframes at " + id + " movie at layer " + lname);
                continue;
            }
            // The first frame not yet covered by the layer's key frames; the next key frame must
            // start there.
            int expect = 0;
            bool first = true;
            for (const auto& kf : layer["keyframes"]) {
                if (!kf.contains("index") || !kf.contains("duration")) {
                    errors.push_back(where + ": key frame without index or duration");
                    // Without its index and length, the place of the following key frames cannot
                    // be judged.
                    break;
                }
                int index = kf["index"].get<int>();
                int duration = kf["duration"].get<int>();
                if (index != expect) {
                    errors.push_back(where + ": key frame at " + std::to_string(index) +
                                     " should start at " + std::to_string(expect));
                }
                if (duration < 1) {
                    errors.push_back(where + ": key frame at " + std::to_string(index) +
                                     " lasts less than one frame");
                }
                // Continues from the frame's own index, so one gap gives one message. After frames
                // 0 to 4, a key frame at 7 lasting 3 is reported as due at 5, and the next is
                // expected at 10. A length below 1 counts as 1.
                expect = index + std::max(duration, 1);
                std::string ref = kf.contains("ref") ? kf["ref"].get<std::string>() : "";
                // A key frame without a ref is allowed and skips the lookup.
                if (!ref.empty() && !ids.count(ref) && !facts.images.count(ref)) {
                    errors.push_back(where + ": No such id '" + ref + "'");
                }
                // Needs its own test, because the movie's own id is in ids and passes the lookup
                // above.
                if (ref == id) {
                    errors.push_back(where + ": the movie shows itself");
                }
                for (const char* pair : {"loc", "scale", "skew", "pivot"}) {
                    if (kf.contains(pair) && !isNumberPair(kf[pair])) {
                        errors.push_back(where + ": '" + pair + "' is not two numbers");
                    }
                }
                if (kf.contains("tintColor")) {
                    std::string t = kf["tintColor"].get<std::string>();
                    // LibraryWriter puts 0xFFFFFF where no tint was given, so that one value is
                    // accepted beside the # form.
                    if (t != "0xFFFFFF" &&
                        (t.size() != 7 || t[0] != '#' ||
                         t.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)) {
                        errors.push_back(where + ": tint '" + t + "' is not #RRGGBB");
                    }
                }
                if (kf.contains("label")) {
                    mf.labels.insert(kf["label"].get<std::string>());
                }
                // In a document without errors each layer adds one entry, so firstRefs lines up
                // with the layers; a layer skipped above adds none.
                if (first) {
                    mf.firstRefs.push_back(ref);
                    first = false;
                }
            }
            // The longest layer sets the movie's length: layers reaching 10 and 24 give 24 frames.
            mf.frames = std::max(mf.frames, expect);
        }
        // A movie without layers has already been reported, so it is left out here.
        if (mf.frames < 1 && !m["layers"].empty()) {
            errors.push_back("movie '" + id + "': no frames");
        }
        facts.movies[id] = mf;
    }
    if (factsOut) {
        *factsOut = std::move(facts);
    }
    return errors;
}

}  // namespace tools::library
