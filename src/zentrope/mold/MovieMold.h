#pragma once
// One movie symbol of a library: its id, its kind flags and its layers (the first drawn
// lowest), plus the frame labels the builder fills before the movie is first made.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "zentrope/mold/LayerMold.h"

namespace zentrope::mold {

class MovieMold {
public:
    static constexpr const char* FIRST_FRAME = "zentrope.movie.FIRST_FRAME";
    static constexpr const char* LAST_FRAME = "zentrope.movie.LAST_FRAME";

    std::string id;
    bool isStaticMovie = false;
    bool isSampleMovie = false;
    bool isLevelMapHelper = false;
    bool isLevelMapIcon = false;
    std::vector<LayerMold> layers;
    // One entry per frame once filled; an empty entry is a frame without labels.
    std::vector<std::vector<std::string>> labels;

    static MovieMold fromJSON(const nlohmann::json& o, double mult = 1);
    nlohmann::json toJSON() const;

    // The longest layer's frames (0 without layers).
    std::int32_t frames() const;
    // True when the first layer is a flipbook.
    bool flipbook() const { return !layers.empty() && layers.front().flipbook; }
    // One entry per frame: the built-in labels on the first and last frame, then each key
    // frame's label on its index, layer by layer.
    void fillLabels();
    // A deep copy with positions and pivots multiplied by `scale`; the copy has no labels.
    MovieMold scale(double scale) const;
};

}  // namespace zentrope::mold
