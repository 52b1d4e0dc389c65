#pragma once
// One layer of a movie: a row of key frames, each beginning where the one before it ends.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "zentrope/mold/KeyframeMold.h"

namespace zentrope::mold {

class LayerMold {
public:
    // The last frame a layer may reach: ten minutes at 60 frames a second. A movie keeps one
    // label entry per frame, so the frame count is what a document's numbers cost in memory.
    static constexpr std::int32_t MAX_FRAMES = 36000;

    std::string name;
    std::vector<KeyframeMold> keyframes;
    bool flipbook = false;  // true whenever the key is present

    // Besides the missing-field and shape errors, fails when the key frames break the row: a
    // duration below 1, a key frame that does not begin where the one before it ends, a
    // first key frame before frame 0, or a key frame ending beyond MAX_FRAMES. A layer without key
    // frames reads; a movie refuses it.
    static LayerMold fromJSON(const nlohmann::json& o, double mult = 1);
    nlohmann::json toJSON() const;

    // The last key frame's index + duration; 0 without key frames.
    std::int32_t frames() const;
    // The last key frame whose index is not above frame (the first when frame is before all).
    // Null without key frames.
    const KeyframeMold* keyframeForFrame(std::int32_t frame) const;
};

}  // namespace zentrope::mold
