/*
 * Carries one atlas image record to and from JSON. Rectangle and origin are plain number arrays,
 * so both directions must keep the same order: x, y, width, height, and x, y.
 */
#include "zentrope/mold/AtlasTextureMold.h"

#include "zentrope/mold/Require.h"

namespace zentrope::mold {

AtlasTextureMold AtlasTextureMold::fromJSON(const nlohmann::json& o) {
    AtlasTextureMold t;
    t.symbol = read::text(o, "symbol");
    double rect[4];
    read::numbers(o, "rect", rect, 4);
    t.bounds = {rect[0], rect[1], rect[2], rect[3]};
    double origin[2];
    read::numbers(o, "origin", origin, 2);
    t.origin = {origin[0], origin[1]};
    t.tint_color = read::unsignedInteger(o, "tint_color");
    return t;
}

nlohmann::json AtlasTextureMold::toJSON() const {
    // Pairs that start with a string make the outer list a JSON object; the inner lists of numbers
    // become arrays.
    return {{"symbol", symbol},
            {"rect", {bounds.x, bounds.y, bounds.width, bounds.height}},
            {"origin", {origin.x, origin.y}},
            {"tint_color", tint_color}};
}

}  // namespace zentrope::mold
