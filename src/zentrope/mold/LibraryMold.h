#pragma once
// A whole animation library document: the frame rate of its movies, its movie symbols and the
// texture groups that hold its image symbols.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "zentrope/mold/MovieMold.h"
#include "zentrope/mold/TextureGroupMold.h"

namespace zentrope::mold {

class LibraryMold {
public:
    double frameRate = 0;
    std::string md5;  // written by the export tool, never checked
    std::string textureFormat = "png";
    bool isNamespaced = false;  // only the JSON literal true sets it
    // Shared: every movie made from a record shares it and its labels.
    std::vector<std::shared_ptr<MovieMold>> movies;
    std::vector<TextureGroupMold> textureGroups;

    // Reads the whole document or fails; a frame rate that is not above 0 is a fault of the
    // document (no movie could play by it).
    static LibraryMold fromJSON(const nlohmann::json& o, double mult = 1);
    nlohmann::json toJSON() const;

    // Sorts the groups by scale factor and gives the largest one not above `scaleFactor`, else
    // the smallest; null without groups.
    const TextureGroupMold* bestTextureGroupForScaleFactor(std::int32_t scaleFactor);
};

}  // namespace zentrope::mold
