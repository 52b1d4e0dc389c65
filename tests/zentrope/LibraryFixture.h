#pragma once
// Small library documents and a white atlas for the animation runtime's tests.
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "zentrope/display/LibraryLoaderSeparetly.h"
#include "zentrope/display/LibraryZentrope.h"

namespace zentrope_test {

using nlohmann::json;

// A 64 x 64 white picture with regions "a" (10 x 10), "b" (20 x 10) and "c" (8 x 8).
inline std::shared_ptr<platform::display::TextureAtlas> whiteAtlas() {
    auto atlas = platform::display::TextureAtlas::create(
        platform::display::Texture::fromColor(64, 64, 0xFFFFFF));
    atlas->addRegion("a", {0, 0, 10, 10});
    atlas->addRegion("b", {10, 0, 20, 10});
    atlas->addRegion("c", {32, 32, 8, 8});
    return atlas;
}

inline json texture(const std::string& symbol, double ox = 0, double oy = 0) {
    return {{"symbol", symbol}, {"rect", {0, 0, 10, 10}}, {"origin", {ox, oy}}, {"tint_color", 0}};
}

inline json keyframe(int index, int duration, json extra = json::object()) {
    json k = {{"index", index}, {"duration", duration}};
    for (auto& [key, v] : extra.items())
        k[key] = v;
    return k;
}

inline json layer(const std::string& name, std::vector<json> keyframes) {
    return {{"name", name}, {"keyframes", keyframes}};
}

inline json movie(const std::string& id, std::vector<json> layers, json flags = json::object()) {
    json m = {{"id", id}, {"layers", layers}};
    for (auto& [key, v] : flags.items())
        m[key] = v;
    return m;
}

// A document at `frameRate` with images a, b, c (file "atlas.png") and the given movies.
inline json document(std::vector<json> movies, double frameRate = 4,
                     const std::string& file = "atlas.png") {
    return {
        {"frameRate", frameRate},
        {"md5", "0"},
        {"movies", movies},
        {"textureGroups",
         {{{"scaleFactor", 1},
           {"atlases",
            {{{"file", file}, {"textures", {texture("a"), texture("b", 5, 5), texture("c")}}}}}}}}};
}

inline std::shared_ptr<zentrope::display::LibraryZentrope> build(const json& doc, double mult = 1) {
    return zentrope::display::LibraryLoaderSeparetly::loadLibrary(&doc, whiteAtlas(), mult)
        ->library();
}

}  // namespace zentrope_test
