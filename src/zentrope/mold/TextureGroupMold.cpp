/*
 * Converts a texture group from and to JSON under the same two keys, "scaleFactor" and "atlases",
 * leaving each atlas to AtlasMold and keeping their order.
 */
#include "zentrope/mold/TextureGroupMold.h"

#include "zentrope/mold/Require.h"

namespace zentrope::mold {

TextureGroupMold TextureGroupMold::fromJSON(const nlohmann::json& o) {
    TextureGroupMold g;
    g.scaleFactor = read::integer(o, "scaleFactor");
    const auto& list = read::list(o, "atlases");
    g.atlases.reserve(list.size());
    for (const auto& a : list)
        g.atlases.push_back(AtlasMold::fromJSON(a));
    return g;
}

nlohmann::json TextureGroupMold::toJSON() const {
    // Made an array up front, so a group without atlases writes [] and not null.
    nlohmann::json list = nlohmann::json::array();
    for (const auto& a : atlases)
        list.push_back(a.toJSON());
    return {{"scaleFactor", scaleFactor}, {"atlases", list}};
}

}  // namespace zentrope::mold
