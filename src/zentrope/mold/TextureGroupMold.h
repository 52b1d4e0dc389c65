#pragma once
// The atlases made for one resolution of a library.
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "zentrope/mold/AtlasMold.h"

namespace zentrope::mold {

class TextureGroupMold {
public:
    std::int32_t scaleFactor = 1;
    std::vector<AtlasMold> atlases;

    static TextureGroupMold fromJSON(const nlohmann::json& o);
    nlohmann::json toJSON() const;
};

}  // namespace zentrope::mold
