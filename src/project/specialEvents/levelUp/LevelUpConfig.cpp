/*
 * Turns the remote settings object into a typed record and answers questions about it. Parsing
 * starts from a switched-off record and returns it untouched if the object is the wrong type or
 * too large; otherwise each key found is coerced and stored, and a missing required key clears the
 * enabled flag at the end of the same path. The adoption check works on the raw object instead,
 * before or without a parse. Durations keep mixed units in the record and are brought to
 * milliseconds when the cycle is computed.
 */
#include "project/specialEvents/levelUp/LevelUpConfig.h"

#include <cmath>

#include "orrinFramework/util/DynamicValue.h"
#include "orrinFramework/util/NumberRules.h"
#include "orrinFramework/util/TimeUtils.h"
#include "platform/core/Clock.h"
#include "zentrope/mold/Require.h"

namespace project::specialEvents::levelUp {

using orrinFramework::util::DynamicValue;
using orrinFramework::util::NumberRules;
using orrinFramework::util::TimeUtils;
using nlohmann::json;

namespace {

constexpr std::size_t MAX_NODES = 4096;

// Counts values and depth without recursion beyond MAX_DEPTH; false past either limit.
bool withinLimits(const json& v, int depth, std::size_t& nodes) {
    // The counter is shared by the whole walk and rises before the test, so value 4096 passes and
    // 4097 fails. The root is depth 1, so eight nested levels pass and a ninth stops the descent.
    if (++nodes > MAX_NODES || depth > LevelUpConfig::MAX_DEPTH)
        return false;
    if (v.is_object() || v.is_array()) {
        for (const auto& child : v)
            if (!withinLimits(child, depth + 1, nodes))
                return false;
    } else if (v.is_string() && v.get_ref<const std::string&>().size() > LevelUpConfig::MAX_OBJECT_BYTES) {
        return false;
    }
    return true;
}

std::int32_t wholeNumber(const json& v) { return NumberRules::toInt32(DynamicValue::toNumber(v)); }

// A real that is not a finite number reads as 0, so no time rule ever compares with NaN.
double realNumber(const json& v) {
    const double d = DynamicValue::toNumber(v);
    return NumberRules::isFiniteNumber(d) ? d : 0.0;
}

}  // namespace

std::shared_ptr<LevelUpConfig> LevelUpConfig::parseFromObject(const json& o) {
    auto c = std::make_shared<LevelUpConfig>();
    if (!o.is_object() || !isWithinLimits(o))
        return c;

    // Read before the required keys: one of them missing sets the flag to false, and reading it
    // later would undo that.
    if (o.contains("enabled"))
        c->enabled = DynamicValue::toBool(o.at("enabled"));

    // Each further key in the order of the parameter's table; a required one missing turns the
    // event off, the others are read anyway.
    const auto field = [&](const char* key, bool required, auto&& assign) {
        // Presence alone counts here. A required key holding null is still assigned and does not
        // switch the event off.
        if (o.contains(key))
            assign(zentrope::mold::require(o, key));
        else if (required)
            c->enabled = false;
    };
    field("name", true, [&](const json& v) { c->name = DynamicValue::toText(v); });
    field("availableFromLevel", true, [&](const json& v) { c->availableFromLevel = wholeNumber(v); });
    field("levelsFoundChest", true, [&](const json& v) { c->levelsFoundChest = wholeNumber(v); });
    field("levelsFoundKey", true, [&](const json& v) { c->levelsFoundKey = wholeNumber(v); });
    field("chestDelay", true, [&](const json& v) { c->chestDelay = realNumber(v); });
    // Arrives in hours and is kept in minutes: 1.5 is stored as 90.
    field("keyFoundDuration", true, [&](const json& v) {
        c->keyFoundDuration = TimeUtils::hoursToMinutes(realNumber(v));
    });
    field("keyRestore", true, [&](const json& v) { c->keyRestore = realNumber(v); });
    field("giftConfig", true, [&](const json& v) { c->giftConfig = v; });
    field("giftConfig2", false, [&](const json& v) { c->giftConfig2 = v; });
    field("giftConfig3", false, [&](const json& v) { c->giftConfig3 = v; });
    field("minIos", true, [&](const json& v) { c->iosMinVersion = wholeNumber(v); });
    field("minAndroid", true, [&](const json& v) { c->androidMinVersion = wholeNumber(v); });
    field("segmentationEnabled", false,
          [&](const json& v) { c->segmentationEnabled = DynamicValue::toBool(v); });
    // Anything but an object becomes an empty one, so readers can rely on the type.
    field("groupsConfig", false, [&](const json& v) {
        c->groupsConfig = v.is_object() ? v : json::object();
    });
    // Must follow the segmentationEnabled read, whose true it overrides when there are no groups.
    if (!o.contains("groupsConfig"))
        c->segmentationEnabled = false;
    return c;
}

bool LevelUpConfig::isWithinLimits(const json& o) {
    std::size_t nodes = 0;
    return withinLimits(o, 1, nodes);
}

std::int64_t LevelUpConfig::nowDate() { return platform::core::Clock::device().nowMs(); }

bool LevelUpConfig::isAdoptable(const json& o, std::int32_t buildVersion,
                                const std::string& platform) {
    if (!o.is_object() || !o.contains("minIos") || !o.contains("minAndroid"))
        return false;
    // Any platform string other than exactly "iOS" is held to the Android minimum. A build equal
    // to the minimum passes.
    const std::int32_t minimum = wholeNumber(o.at(platform == "iOS" ? "minIos" : "minAndroid"));
    return buildVersion >= minimum;
}

// With 90 minutes of key time and 2 hours of restore: 5,400,000 + 7,200,000 = 12,600,000.
double LevelUpConfig::cycleMs() const {
    return TimeUtils::minutesToMs(keyFoundDuration) + TimeUtils::hoursToMS(keyRestore);
}

}  // namespace project::specialEvents::levelUp
