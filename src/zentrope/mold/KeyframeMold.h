#pragma once
// One key frame of a layer: the symbol it shows from frame `index` for `duration` frames and
// how it is placed, faded and tinted.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace zentrope::mold {

class KeyframeMold {
public:
    static constexpr const char* NO_TINT = "0xFFFFFF";

    std::int32_t index = 0;
    std::int32_t duration = 0;
    std::optional<std::string> ref;
    double x = 0, y = 0;  // multiplied by mult when read
    double scaleX = 1, scaleY = 1;
    double skewX = 0, skewY = 0;    // radians
    double pivotX = 0, pivotY = 0;  // multiplied by mult when read
    double alpha = 1;
    bool visible = true;
    double ease = 0;
    bool tweened = true;
    std::optional<std::string> label;
    std::optional<std::string> tintColor;
    double redMultipler = 1, greenMultipler = 1, blueMultipler = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0;

    // The tint as 0xRRGGBB, read once from tintColor; none when there is no tint colour or it is
    // white.
    std::optional<std::uint32_t> tint;

    // Fails with the missing-field error for "index" or "duration", and with a ZentropeError for
    // a value of the wrong shape or a tint colour that is not one of "#RRGGBB", "0xRRGGBB",
    // "RRGGBB".
    static KeyframeMold fromJSON(const nlohmann::json& o, double mult = 1);
    nlohmann::json toJSON() const;

    bool isEmpty() const { return !ref.has_value(); }
    double rotation() const { return skewX; }
    void rotate(double delta) {
        skewX += delta;
        skewY += delta;
    }
    bool hasColorMultipliers() const {
        return redMultipler != 1 || greenMultipler != 1 || blueMultipler != 1;
    }
    bool hasColorOffsets() const { return redOffset != 0 || greenOffset != 0 || blueOffset != 0; }

    // 0xRRGGBB from "#RRGGBB", "0xRRGGBB" or "RRGGBB" (hex digits of either case); none for any
    // other text.
    static std::optional<std::uint32_t> parseTintColor(std::string_view text);
};

}  // namespace zentrope::mold
