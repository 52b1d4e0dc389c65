#pragma once
// A whole animation library document: the frame rate of its movies, its movie symbols and the
// texture groups that hold its image symbols.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "zentrope/mold/MovieMold.h"
#include "zentrope/mold/TextureGroupMold.h"

namespace zentrope::mold {

class LibraryMold {
public:
    // Limits of a document, checked when it is read: the frames of all its movies together
    // (each frame keeps a label entry), how deep symbols may show one another, and how many
    // display objects making one symbol may create.
    static constexpr std::int64_t MAX_LIBRARY_FRAMES = 1'000'000;
    static constexpr int MAX_SYMBOL_DEPTH = 16;
    static constexpr std::uint64_t MAX_OBJECTS_PER_SYMBOL = 10'000;

    double frameRate = 0;
    std::string md5;  // written by the export tool, never checked
    std::string textureFormat = "png";
    bool isNamespaced = false;  // only the JSON literal true sets it
    // Shared: every movie made from a record shares it and its labels.
    std::vector<std::shared_ptr<MovieMold>> movies;
    std::vector<TextureGroupMold> textureGroups;

    // Reads the whole document or fails; a frame rate that is not above 0 is a fault of the
    // document (no movie could play by it), and so is a movie that shows itself (directly or
    // through others: "Symbol 'a' shows itself: a > b > a"), a symbol nested deeper than
    // MAX_SYMBOL_DEPTH, one that would create more than MAX_OBJECTS_PER_SYMBOL objects, and
    // movies of more than MAX_LIBRARY_FRAMES frames in all.
    static LibraryMold fromJSON(const nlohmann::json& o, double mult = 1);
    nlohmann::json toJSON() const;

    // Sorts the groups by scale factor and gives the largest one not above `scaleFactor`, else
    // the smallest; null without groups.
    const TextureGroupMold* bestTextureGroupForScaleFactor(std::int32_t scaleFactor);

    // The objects making the movie of that id creates, itself included: the same count the
    // display classes make (at most MAX_OBJECTS_PER_SYMBOL + 1); 1 for any other id.
    std::uint64_t objectsCreatedBy(const std::string& id) const;

private:
    void checkSymbols() const;
};

}  // namespace zentrope::mold
