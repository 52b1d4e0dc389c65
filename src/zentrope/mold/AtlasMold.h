#pragma once
// One atlas picture of a texture group and the image symbols cut from it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "zentrope/mold/AtlasTextureMold.h"

namespace zentrope::mold {

class AtlasMold {
public:
    std::string file;
    std::vector<AtlasTextureMold> textures;

    static AtlasMold fromJSON(const nlohmann::json& o);
    nlohmann::json toJSON() const;

    // N when the file name, without path and dot suffix, ends in "@" N "x"; otherwise 1.
    std::int32_t scaleFactor() const { return extractScaleFactor(file); }
    static std::int32_t extractScaleFactor(std::string_view filename);
    // "" for 1, else "@" N "x".
    static std::string scaleFactorSuffix(std::int32_t scaleFactor);
};

}  // namespace zentrope::mold
