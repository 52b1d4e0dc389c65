/*
 * Checks how a remote JSON object becomes the level-up configuration, and which objects are turned
 * away. Parsing returns an object for any input and expresses refusal through its flags, so the
 * tests look at enabled and isSwitchedOn() instead of at a null result. Two static checks stand
 * beside it: one limits the depth and size of an object, the other compares its minimum versions
 * with the build. The cases start from a complete settings object and mostly change one key, so a
 * differing result points to that key.
 */
#include "project/specialEvents/levelUp/LevelUpConfig.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/game/LevelUpWorld.h"

namespace {

using nlohmann::json;
using project::specialEvents::levelUp::LevelUpConfig;
using support::game::LevelUpWorld;

// The object is taken by value, so the caller's copy stays whole and one base object can serve
// many cases.
json without(json o, const char* key) {
    o.erase(key);
    return o;
}
json with(json o, const char* key, json value) {
    o[key] = std::move(value);
    return o;
}

TEST(LevelUpConfig, ParsesTheRemoteObject) {
    const json full = LevelUpWorld::settings({.segmentation = true});
    struct Case {
        const char* name;
        json in;
        bool enabled;     // the parsed flag
        bool switchedOn;  // enabled and named "levelUp"
        // May be left empty; the loop calls it only when it is set.
        std::function<void(const LevelUpConfig&)> more;
    };
    // The name must match exactly, so "levelup" parses as enabled but is not switched on. A
    // missing required key clears the flag, while the other fields are still read.
    const Case cases[] = {
        {"every key", full, true, true,
         [](const LevelUpConfig& c) {
             EXPECT_EQ(c.availableFromLevel, 10);
             EXPECT_EQ(c.levelsFoundChest, 2);
             EXPECT_EQ(c.levelsFoundKey, 4);
             // The key time arrives in hours and is held in minutes: 1.5 becomes 90 in a later
             // case, so 120 means two hours.
             EXPECT_DOUBLE_EQ(c.keyFoundDuration, 120);
             EXPECT_DOUBLE_EQ(c.keyRestore, 2);
             EXPECT_DOUBLE_EQ(c.chestDelay, 72);
             EXPECT_EQ(c.iosMinVersion, 300);
             EXPECT_EQ(c.androidMinVersion, 300);
             EXPECT_TRUE(c.segmentationEnabled);
             // Rotation needs both the second and the third gift set; the cases that remove either
             // one turn it off.
             EXPECT_TRUE(c.hasGiftRotation());
             EXPECT_EQ(c.giftConfig2, json({{"bomb2", 5}}));
         }},
        {"no enabled", without(full, "enabled"), false, false, {}},
        {"enabled without name", without(full, "name"), false, false,
         [](const LevelUpConfig& c) { EXPECT_EQ(c.availableFromLevel, 10) << "still read"; }},
        {"another name", with(full, "name", "levelup"), true, false, {}},
        {"enabled false", with(full, "enabled", false), false, false, {}},
        {"enabled 0", with(full, "enabled", 0), false, false, {}},
        {"enabled null", with(full, "enabled", nullptr), false, false, {}},
        {"enabled empty text", with(full, "enabled", ""), false, false, {}},
        {"enabled true", with(full, "enabled", true), true, true, {}},
        {"a required key missing", without(full, "minAndroid"), false, false,
         [](const LevelUpConfig& c) { EXPECT_EQ(c.iosMinVersion, 300); }},
        {"1.5 hours of key time", with(full, "keyFoundDuration", 1.5), true, true,
         [](const LevelUpConfig& c) { EXPECT_DOUBLE_EQ(c.keyFoundDuration, 90); }},
        {"whole numbers cut toward zero", with(with(full, "availableFromLevel", 14.9), "levelsFoundKey", -3.7),
         true, true,
         [](const LevelUpConfig& c) {
             // Fractions are cut, not rounded: 14.9 gives 14 and -3.7 gives -3, where rounding
             // down would give -4.
             EXPECT_EQ(c.availableFromLevel, 14);
             EXPECT_EQ(c.levelsFoundKey, -3);
         }},
        {"an unreadable real", with(full, "keyRestore", "soon"), true, true,
         [](const LevelUpConfig& c) { EXPECT_DOUBLE_EQ(c.keyRestore, 0); }},
        {"second set only", without(full, "giftConfig3"), true, true,
         [](const LevelUpConfig& c) { EXPECT_FALSE(c.hasGiftRotation()); }},
        {"third set only", without(full, "giftConfig2"), true, true,
         [](const LevelUpConfig& c) { EXPECT_FALSE(c.hasGiftRotation()); }},
        {"segmentation without groups", without(full, "groupsConfig"), true, true,
         [](const LevelUpConfig& c) { EXPECT_FALSE(c.segmentationEnabled); }},
        {"groups that are no object", with(full, "groupsConfig", json::array({1})), true, true,
         [](const LevelUpConfig& c) {
             // Groups of the wrong type are replaced by an empty object and segmentation stays on,
             // whereas a missing groups key switches it off.
             EXPECT_TRUE(c.segmentationEnabled);
             EXPECT_TRUE(c.groupsConfig.is_object() && c.groupsConfig.empty());
         }},
        {"null", json(nullptr), false, false,
         [](const LevelUpConfig& c) { EXPECT_EQ(c.availableFromLevel, 2147483647); }},
        {"a list", json::array({full}), false, false, {}},
    };
    for (const auto& c : cases) {
        const auto parsed = LevelUpConfig::parseFromObject(c.in);
        ASSERT_TRUE(parsed) << c.name;
        EXPECT_EQ(parsed->enabled, c.enabled) << c.name;
        EXPECT_EQ(parsed->isSwitchedOn(), c.switchedOn) << c.name;
        if (c.more) {
            // The checks inside the function do not name their case, so the trace adds it to a
            // failure message.
            SCOPED_TRACE(c.name);
            c.more(*parsed);
        }
    }
}

TEST(LevelUpConfig, RefusesObjectsBeyondItsLimits) {
    json deep = LevelUpWorld::settings();
    // The pointer steps into each new inner object, so every round nests one level deeper, ending
    // beyond MAX_DEPTH.
    json* at = &deep["giftConfig"];
    for (int i = 0; i < LevelUpConfig::MAX_DEPTH + 2; ++i)
        at = &((*at)["inner"] = json::object());
    // This object is shallow but holds 5000 entries, so it is refused for its size and not for its
    // depth.
    json wide = LevelUpWorld::settings();
    wide["giftConfig"]["list"] = json::array();
    for (int i = 0; i < 5000; ++i)
        wide["giftConfig"]["list"].push_back(i);
    for (const json& o : {deep, wide}) {
        EXPECT_FALSE(LevelUpConfig::isWithinLimits(o));
        EXPECT_FALSE(LevelUpConfig::parseFromObject(o)->isSwitchedOn());
    }
    EXPECT_TRUE(LevelUpConfig::isWithinLimits(LevelUpWorld::settings({.segmentation = true})));
}

TEST(LevelUpConfig, AdoptsOnlyObjectsThisBuildMayRun) {
    const json base = LevelUpWorld::settings();
    struct Case {
        const char* name;
        json in;
        const char* platform;
        bool adoptable;
    };
    // A minimum equal to the build's 374 is accepted and 375 is refused. Only the minimum of the
    // running platform is compared, but both keys must be present.
    const Case cases[] = {
        {"both minimums below", base, "Android", true},
        {"no minIos, on Android", without(base, "minIos"), "Android", false},
        {"no minAndroid", without(base, "minAndroid"), "Android", false},
        {"minAndroid 374", with(base, "minAndroid", 374), "Android", true},
        {"minAndroid 375", with(base, "minAndroid", 375), "Android", false},
        {"minIos 375 on Android", with(base, "minIos", 375), "Android", true},
        {"minIos 375 on iOS", with(base, "minIos", 375), "iOS", false},
        {"not an object", json(42), "Android", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LevelUpConfig::isAdoptable(c.in, 374, c.platform), c.adoptable) << c.name;
}

}  // namespace
