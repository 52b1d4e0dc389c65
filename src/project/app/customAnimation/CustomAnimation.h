#pragma once
// The records of a parsed timeline effect: one CustomAnimation per timeline, one ObjectData per
// layer (in document order), one FrameData per key frame (in document order).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace project::app::customAnimation {

struct FrameData {
    // The frame at which the key frame begins, and its length in frames (0 when not given).
    std::int32_t index = 0;
    std::int32_t duration = 0;
    // Screen units.
    double x = 0;
    double y = 0;
    double alpha = 1;
    double scaleX = 1;
    double scaleY = 1;
    // Radians.
    double skewX = 0;
    double skewY = 0;
};

struct ObjectData {
    // The texture of the layer's image ("" when its last key frame shows none: not drawn).
    std::string name;
    std::vector<FrameData> frameData;
};

struct CustomAnimation {
    std::string name;
    std::vector<ObjectData> objectData;
};

}  // namespace project::app::customAnimation
