/*
 * Turns one key frame object into a record and back. Reading goes through the typed readers, which
 * throw on a bad shape, and fields that are absent keep the neutral defaults of the record.
 * Writing leaves out most values that equal those defaults, so the two directions must agree on
 * them. Positions and pivots are stored already multiplied, so written output has to be read back
 * with a multiplier of 1.
 */
#include "zentrope/mold/KeyframeMold.h"

#include <cmath>

#include "platform/core/BoundedJson.h"
#include "zentrope/mold/Require.h"
#include "zentrope/mold/ZentropeError.h"

namespace zentrope::mold {

namespace {
// Keeps four decimals: 0.123456 becomes 1234.56, then 1235, then 0.1235.
double round4(double v) {
    return std::round(v * 10000.0) / 10000.0;
}
}  // namespace

std::optional<std::uint32_t> KeyframeMold::parseTintColor(std::string_view text) {
    if (text.starts_with("#"))
        text.remove_prefix(1);
    else if (text.starts_with("0x") || text.starts_with("0X"))
        text.remove_prefix(2);
    // Exactly six digits must remain after the prefix, which also keeps the value within 24 bits;
    // short forms such as "#FFF" give none.
    if (text.size() != 6)
        return std::nullopt;
    std::uint32_t v = 0;
    for (char c : text) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return std::nullopt;
        // Each digit shifts the earlier ones up by four bits: "1A" goes from 1 to 1 * 16 + 10 =
        // 26.
        v = v * 16 + static_cast<std::uint32_t>(d);
    }
    return v;
}

KeyframeMold KeyframeMold::fromJSON(const nlohmann::json& o, double mult) {
    KeyframeMold k;
    k.index = read::integer(o, "index");
    k.duration = read::integer(o, "duration");
    k.ref = read::optText(o, "ref");
    // Shared by the four pairs below; it is read just after optNumbers returned true, so a value
    // from an earlier pair cannot leak into a later one.
    double pair[2];
    if (read::optNumbers(o, "loc", pair, 2)) {
        k.x = pair[0] * mult;
        k.y = pair[1] * mult;
    }
    if (read::optNumbers(o, "scale", pair, 2)) {
        k.scaleX = pair[0];
        k.scaleY = pair[1];
    }
    if (read::optNumbers(o, "skew", pair, 2)) {
        k.skewX = pair[0];
        k.skewY = pair[1];
    }
    if (read::optNumbers(o, "pivot", pair, 2)) {
        k.pivotX = pair[0] * mult;
        k.pivotY = pair[1] * mult;
    }
    k.alpha = read::optNumber(o, "alpha", 1);
    k.visible = read::optFlag(o, "visible", true);
    k.ease = read::optNumber(o, "ease", 0);
    k.tweened = read::optFlag(o, "tweened", true);
    k.label = read::optText(o, "label");
    k.tintColor = read::optText(o, "tintColor");
    // This exact spelling of white skips parsing. Other spellings, such as "#ffffff", are parsed
    // and then dropped by the white test below, so tint stays empty for them too.
    if (k.tintColor && *k.tintColor != NO_TINT) {
        auto parsed = parseTintColor(*k.tintColor);
        if (!parsed)
            throw ZentropeError(
                "Invalid tint colour '" +
                platform::core::BoundedJson::excerpt(std::string_view(*k.tintColor)) + "' in " +
                platform::core::BoundedJson::excerpt(o));
        if (*parsed != 0xFFFFFF)
            k.tint = parsed;
    }
    k.redMultipler = read::optNumber(o, "redMultipler", 1);
    k.greenMultipler = read::optNumber(o, "greenMultipler", 1);
    k.blueMultipler = read::optNumber(o, "blueMultipler", 1);
    k.redOffset = read::optNumber(o, "redOffset", 0);
    k.greenOffset = read::optNumber(o, "greenOffset", 0);
    k.blueOffset = read::optNumber(o, "blueOffset", 0);
    return k;
}

nlohmann::json KeyframeMold::toJSON() const {
    nlohmann::json o = nlohmann::json::object();
    o["index"] = index;
    o["duration"] = duration;
    // A key frame without a symbol writes its index, duration and label, and drops any placement
    // or colour it holds.
    if (ref) {
        o["ref"] = *ref;
        auto pairOf = [](double a, double b) {
            return nlohmann::json::array({round4(a), round4(b)});
        };
        if (x != 0 || y != 0)
            o["loc"] = pairOf(x, y);
        // The tests use the unrounded values, so a scale of 1.00001 is still written, as 1.0.
        if (scaleX != 1 || scaleY != 1)
            o["scale"] = pairOf(scaleX, scaleY);
        if (skewX != 0 || skewY != 0)
            o["skew"] = pairOf(skewX, skewY);
        if (pivotX != 0 || pivotY != 0)
            o["pivot"] = pairOf(pivotX, pivotY);
        if (alpha != 1)
            o["alpha"] = round4(alpha);
        // Written just when false, because an absent flag reads back as true.
        if (!visible)
            o["visible"] = false;
        if (!tweened)
            o["tweened"] = false;
        if (ease != 0)
            o["ease"] = round4(ease);
        if (redMultipler != 1)
            o["redMultipler"] = round4(redMultipler);
        if (greenMultipler != 1)
            o["greenMultipler"] = round4(greenMultipler);
        if (blueMultipler != 1)
            o["blueMultipler"] = round4(blueMultipler);
        if (redOffset != 0)
            o["redOffset"] = round4(redOffset);
        if (greenOffset != 0)
            o["greenOffset"] = round4(greenOffset);
        if (blueOffset != 0)
            o["blueOffset"] = round4(blueOffset);
        // Written even without a tint. The original text is kept rather than rebuilt from tint, so
        // its spelling survives.
        o["tintColor"] = tintColor ? *tintColor : std::string(NO_TINT);
    }
    if (label)
        o["label"] = *label;
    return o;
}

}  // namespace zentrope::mold
