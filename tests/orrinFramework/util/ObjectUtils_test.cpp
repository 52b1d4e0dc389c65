/*
 * Checks how loosely typed JSON values are copied into the fields of a C++ record and how single
 * values are coerced to numbers, flags and text. The record lists its fields under string keys in
 * describe, and that list is what source keys are matched against. A parameterised table runs one
 * JSON value through three conversions, so its readings as int, bool and text are pinned side by
 * side. Further tests separate a missing key from a null one and fix the ordering of dotted
 * version texts.
 */
#include "orrinFramework/util/ObjectUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "orrinFramework/util/DynamicValue.h"

using orrinFramework::util::DynamicValue;
using orrinFramework::util::ObjectUtils;

namespace {

// The starting score, name and ratio differ from the 0 and empty text that a null converts to, so
// a field overwritten by mistake shows up.
struct PlayerRow {
    std::int32_t score = -1;
    std::string name = "none";
    bool active = false;
    double ratio = 0.5;
    void describe(ObjectUtils::Properties& p) {
        p.add("score", score);
        p.add("name", name);
        p.add("active", active);
        p.add("ratio", ratio);
    }
};

TEST(ObjectUtils, ParseCopiesKnownKeysWithConversion) {
    PlayerRow row;
    ObjectUtils::parse({{"score", 12.9}, {"name", "Ann"}, {"unknown", 1}}, row);
    EXPECT_EQ(row.score, 12);  // a real into a whole-number field loses its fraction
    EXPECT_EQ(row.name, "Ann");
    EXPECT_FALSE(row.active);  // missing from the source: kept
    EXPECT_DOUBLE_EQ(row.ratio, 0.5);
}

TEST(ObjectUtils, ParseOfNonMapsChangesNothing) {
    PlayerRow row;
    ObjectUtils::parse(nullptr, row);
    ObjectUtils::parse(nlohmann::json::array({1, 2}), row);
    EXPECT_EQ(row.score, -1);
}

TEST(ObjectUtils, AddPropertyOnlyWhenTheKeyIsThere) {
    PlayerRow row;
    EXPECT_TRUE(ObjectUtils::addProperty(row, {{"active", 1}}, "active"));
    EXPECT_TRUE(row.active);
    // The source holds a key, but not the one asked for, so the answer is false and score keeps
    // its -1.
    EXPECT_FALSE(ObjectUtils::addProperty(row, {{"active", 0}}, "score"));
    EXPECT_EQ(row.score, -1);
}

TEST(ObjectUtils, ObjectHasProperties) {
    EXPECT_FALSE(ObjectUtils::objectHasProperties(nullptr));
    EXPECT_FALSE(
        ObjectUtils::objectHasProperties({{"a", nullptr}, {"b", false}, {"c", 0}, {"d", ""}}));
    // One value with content is enough: "x" counts even though the 0 beside it does not.
    EXPECT_TRUE(ObjectUtils::objectHasProperties({{"a", 0}, {"b", "x"}}));
}

struct Coercion {
    nlohmann::json value;
    std::int32_t asInt;
    bool asBool;
    const char* asText;
};

class Coercions : public ::testing::TestWithParam<Coercion> {};

TEST_P(Coercions, OneRuleEverywhere) {
    const Coercion& c = GetParam();
    EXPECT_EQ(DynamicValue::toInt(c.value), c.asInt) << c.value.dump();
    EXPECT_EQ(DynamicValue::toBool(c.value), c.asBool) << c.value.dump();
    EXPECT_EQ(DynamicValue::toText(c.value), c.asText) << c.value.dump();
}

// Fractions are cut toward zero, so -3.7 gives -3. Text that is no number gives 0 yet is true, and
// 5000000000 stops at the int32 maximum instead of wrapping round.
INSTANTIATE_TEST_SUITE_P(Table, Coercions,
                         ::testing::Values(Coercion{nullptr, 0, false, ""},
                                           Coercion{true, 1, true, "true"},
                                           Coercion{-3.7, -3, true, "-3.7"},
                                           Coercion{"42", 42, true, "42"},
                                           Coercion{"abc", 0, true, "abc"},
                                           Coercion{"", 0, false, ""}, Coercion{0, 0, false, "0"},
                                           Coercion{5000000000LL, 2147483647, true, "5000000000"},
                                           Coercion{nlohmann::json::array(), 0, true, "[]"}));

TEST(DynamicValue, AbsentIsNotNull) {
    nlohmann::json o = {{"a", nullptr}};
    EXPECT_FALSE(DynamicValue::isAbsent(o, "a"));
    EXPECT_TRUE(DynamicValue::isAbsent(o, "b"));
    EXPECT_TRUE(DynamicValue::get(o, "b").is_discarded());
    // A missing key reads as NaN, while the null stored under "a" reads as 0.
    EXPECT_TRUE(std::isnan(DynamicValue::toNumber(DynamicValue::get(o, "b"))));
    EXPECT_EQ(DynamicValue::toNumber(o["a"]), 0);
}

TEST(DynamicValue, Versions) {
    // Parts compare as numbers, so 10 ranks above 9; a plain text comparison would put "1.10"
    // first. A missing part counts as 0, which makes "2.0" equal to "2".
    EXPECT_LT(DynamicValue::compareVersions("1.9", "1.10"), 0);
    EXPECT_EQ(DynamicValue::compareVersions("2.0", "2"), 0);
    EXPECT_GT(DynamicValue::compareVersions("374", "373.9"), 0);
}

}  // namespace
