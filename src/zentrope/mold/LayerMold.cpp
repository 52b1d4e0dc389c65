/*
 * Reads a layer's key frames in order and refuses any that break the unbroken row, then answers
 * frame lookups that rely on that order. The running end of the row links the steps: each key
 * frame is checked against it and then moves it on. The lookups do not repeat these checks, so
 * code that edits the key frames directly must keep the row intact.
 */
#include "zentrope/mold/LayerMold.h"

#include "platform/core/BoundedJson.h"
#include "zentrope/mold/Require.h"
#include "zentrope/mold/ZentropeError.h"

namespace zentrope::mold {

LayerMold LayerMold::fromJSON(const nlohmann::json& o, double mult) {
    LayerMold l;
    l.name = read::text(o, "name");
    const auto& list = read::list(o, "keyframes");
    l.flipbook = o.contains("flipbook");
    l.keyframes.reserve(list.size());
    // Held in 64 bits because index plus duration can exceed 32 bits before the limit is tested.
    std::int64_t expected = 0;
    for (const auto& k : list) {
        auto kf = KeyframeMold::fromJSON(k, mult);
        std::string at = "Orrin: keyframe at frame " + std::to_string(kf.index) + " of layer '" +
                         platform::core::BoundedJson::excerpt(std::string_view(l.name)) + "'";
        if (kf.duration < 1)
            throw ZentropeError(at + " lasts " + std::to_string(kf.duration) + " frames");
        if (l.keyframes.empty() && kf.index < 0)
            throw ZentropeError(at + " begins before frame 0");
        // The first key frame may begin later than 0. After index 0 with duration 5, the next must
        // have index 5; 4 would overlap and 6 would leave a gap.
        if (!l.keyframes.empty() && kf.index != expected)
            throw ZentropeError(at + " should begin at frame " + std::to_string(expected));
        expected = static_cast<std::int64_t>(kf.index) + kf.duration;
        // The end is exclusive, so reaching MAX_FRAMES exactly is accepted. This bound also keeps
        // the 32-bit sum in frames() from overflowing for layers read here.
        if (expected > MAX_FRAMES)
            throw ZentropeError(at + " ends beyond frame " + std::to_string(MAX_FRAMES));
        l.keyframes.push_back(std::move(kf));
    }
    return l;
}

nlohmann::json LayerMold::toJSON() const {
    nlohmann::json o = nlohmann::json::object();
    o["name"] = name;
    auto& list = o["keyframes"] = nlohmann::json::array();
    for (const auto& k : keyframes)
        list.push_back(k.toJSON());
    if (flipbook)
        o["flipbook"] = true;
    return o;
}

std::int32_t LayerMold::frames() const {
    if (keyframes.empty())
        return 0;
    return keyframes.back().index + keyframes.back().duration;
}

const KeyframeMold* LayerMold::keyframeForFrame(std::int32_t frame) const {
    if (keyframes.empty())
        return nullptr;
    const KeyframeMold* found = &keyframes.front();
    // Stops at the first later key frame, so indexes must ascend. With indexes 0, 5 and 9, frame 7
    // gives the one at 5, and any frame from 9 up gives the last.
    for (const auto& k : keyframes) {
        if (k.index > frame)
            break;
        found = &k;
    }
    return found;
}

}  // namespace zentrope::mold
