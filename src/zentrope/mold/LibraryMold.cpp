#include "zentrope/mold/LibraryMold.h"

#include <algorithm>

#include "zentrope/mold/Require.h"
#include "zentrope/mold/ZentropeError.h"

namespace zentrope::mold {

LibraryMold LibraryMold::fromJSON(const nlohmann::json& o, double mult) {
    LibraryMold lib;
    lib.frameRate = read::number(o, "frameRate");
    if (!(lib.frameRate > 0))
        throw ZentropeError("Field 'frameRate' is not above 0 in library [frameRate=" +
                            o["frameRate"].dump() + "]");
    lib.md5 = read::text(o, "md5");
    if (auto format = read::optText(o, "textureFormat"); format && !format->empty())
        lib.textureFormat = *format;
    lib.isNamespaced = o.contains("isNamespaced") && o["isNamespaced"].is_boolean() &&
                       o["isNamespaced"].get<bool>();
    const auto& movies = read::list(o, "movies");
    const auto& groups = read::list(o, "textureGroups");
    lib.movies.reserve(movies.size());
    for (const auto& m : movies)
        lib.movies.push_back(std::make_shared<MovieMold>(MovieMold::fromJSON(m, mult)));
    lib.textureGroups.reserve(groups.size());
    for (const auto& g : groups)
        lib.textureGroups.push_back(TextureGroupMold::fromJSON(g));
    return lib;
}

nlohmann::json LibraryMold::toJSON() const {
    nlohmann::json movieList = nlohmann::json::array();
    for (const auto& m : movies)
        movieList.push_back(m->toJSON());
    nlohmann::json groupList = nlohmann::json::array();
    for (const auto& g : textureGroups)
        groupList.push_back(g.toJSON());
    return {{"frameRate", frameRate},
            {"md5", md5},
            {"movies", movieList},
            {"textureGroups", groupList},
            {"isNamespaced", isNamespaced}};
}

const TextureGroupMold* LibraryMold::bestTextureGroupForScaleFactor(std::int32_t scaleFactor) {
    if (textureGroups.empty())
        return nullptr;
    std::stable_sort(textureGroups.begin(), textureGroups.end(),
                     [](const TextureGroupMold& a, const TextureGroupMold& b) {
                         return a.scaleFactor < b.scaleFactor;
                     });
    for (auto it = textureGroups.rbegin(); it != textureGroups.rend(); ++it)
        if (it->scaleFactor <= scaleFactor)
            return &*it;
    return &textureGroups.front();
}

}  // namespace zentrope::mold
