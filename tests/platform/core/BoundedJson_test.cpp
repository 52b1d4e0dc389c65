// Reading JSON from outside within limits, and short excerpts for error messages.
#include "platform/core/BoundedJson.h"

#include <gtest/gtest.h>

#include <string>

using nlohmann::json;
using platform::core::BoundedJson;

namespace {

// Gives valid JSON of exactly the wanted depth: 3 gives [[[]]].
std::string nested(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

}  // namespace

TEST(BoundedJson, ReadsWhatIsWithinTheLimitsAndRefusesTheRest) {
    struct Case {
        const char* name;
        std::string text;
        BoundedJson::Limits limits;
        const char* error;  // the start of the message; "" reads
    };
    // The limits are the size in bytes, then the depth. 64 and 65 levels sit on both sides of the
    // default depth. In the escaped quote row the brackets count if the text is taken to end at
    // \", which would break the depth of 1. The too long row has 102 bytes against 100.
    const Case cases[] = {
        {"a map", R"({"a":[1,2,{"b":null}]})", {}, ""},
        {"64 levels", nested(64), {}, ""},
        {"65 levels", nested(65), {}, "values nest deeper than 64 levels"},
        {"20000 levels", "{\"config_android\":" + nested(20000) + "}", {}, "values nest deeper"},
        {"brackets inside texts do not count", "[\"" + std::string(100, '[') + "\"]", {}, ""},
        {"an escaped quote keeps the text open", R"(["\"[[[[", 1])", {100, 1}, ""},
        {"a smaller depth", nested(3), {100, 2}, "values nest deeper than 2 levels"},
        {"too long", std::string(101, ' ') + "1", {100, 64}, "the text is longer than 100 bytes"},
        {"not JSON", "{oops", {}, "not valid JSON: "},
        {"empty", "", {}, "not valid JSON: "},
    };
    for (const auto& c : cases) {
        std::string error;
        auto value = BoundedJson::parse(c.text, error, c.limits);
        if (*c.error == '\0') {
            EXPECT_TRUE(value.has_value()) << c.name << ": " << error;
        } else {
            EXPECT_FALSE(value.has_value()) << c.name;
            // Only the start is compared, since the parser's own words follow "not valid JSON: ".
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.name << ": " << error;
        }
    }
}

TEST(BoundedJson, AShapeKeepsOnlyTheNamedPartsAndTheLimitsStillHold) {
    // A shape mirrors the document: true keeps a value whole, a map keeps the keys it lists, and a
    // list of one element applies that element to each row.
    const json rows = {{"results", json::array({{{"num", true}, {"score", true}}})}};
    struct Case {
        const char* name;
        std::string text;
        json shape;
        std::string expected;  // JSON of the value; "" when refused
        BoundedJson::Limits limits = {};
    };
    // Where the document's kind differs from the shape, the value is kept whole, so callers must
    // still check types. Skipped parts are read all the same: the map around 64 nested lists makes
    // 65 levels, and the text with the skipped x's has 27 bytes against a limit of 20.
    const Case cases[] = {
        {"no shape keeps all", R"({"a":[1,{"b":2}],"c":"x"})", nullptr,
         R"({"a":[1,{"b":2}],"c":"x"})"},
        {"true keeps all", R"({"a":[1]})", true, R"({"a":[1]})"},
        {"listed keys of a map", R"({"a":1,"b":{"x":[1,2]},"c":3})", {{"a", true}, {"c", true}},
         R"({"a":1,"c":3})"},
        {"each row of a list", R"({"results":[{"num":1,"score":5,"at":"t","p":{"o":"x"}},)"
                               R"({"score":7,"num":2}],"count":2})",
         rows, R"({"results":[{"num":1,"score":5},{"num":2,"score":7}]})"},
        {"a list where a map was named stays whole", R"({"results":{"num":1,"x":2}})", rows,
         R"({"results":{"num":1,"x":2}})"},
        {"a scalar where rows were named stays", R"({"results":"none"})", rows,
         R"({"results":"none"})"},
        {"a whole document of another kind", R"([1,2])", rows, R"([1,2])"},
        {"nothing listed is there", R"({"x":1})", rows, R"({})"},
        {"the last of twice the same key", R"({"a":1,"a":2})", {{"a", true}}, R"({"a":2})"},
        {"skipped parts count for the depth", "{\"skip\":" + nested(64) + ",\"a\":1}",
         {{"a", true}}, ""},
        {"skipped parts must be JSON", R"({"skip":[1,,2],"a":1})", {{"a", true}}, ""},
        {"skipped parts count for the size", R"({"skip":"xxxxxxxxxx","a":1})", {{"a", true}},
         "", {20, 64}},
    };
    for (const auto& c : cases) {
        std::string error;
        auto value = BoundedJson::parse(c.text, error, c.limits, c.shape);
        // An empty string means refusal. A value with nothing left in it is written "{}" and has
        // to succeed.
        if (c.expected.empty()) {
            EXPECT_FALSE(value.has_value()) << c.name;
            EXPECT_FALSE(error.empty()) << c.name;
        } else {
            ASSERT_TRUE(value.has_value()) << c.name << ": " << error;
            // Both sides are compared as values, so spacing and key order do not matter.
            EXPECT_EQ(*value, json::parse(c.expected)) << c.name << ": " << value->dump();
        }
    }
}

TEST(BoundedJson, ReadsTheSameValueAsTheLibrarysOwnReader) {
    // Covers each kind of value, with 18446744073709551615 as the largest unsigned 64-bit number,
    // which a signed type cannot hold.
    const std::string text =
        R"({"i":-3,"u":18446744073709551615,"f":1.5e3,"t":true,"n":null,"s":"\u00e9\n",)"
        R"("l":[[],{},[{"a":[1,"2",{"b":false}]}]],"e":""})";
    std::string error;
    auto value = BoundedJson::parse(text, error);
    ASSERT_TRUE(value.has_value()) << error;
    EXPECT_EQ(*value, json::parse(text));
    // Comparing numbers ignores how they are stored, so 1500 would equal 1.5e3 above. The kinds
    // need checks of their own.
    EXPECT_TRUE((*value)["u"].is_number_unsigned());
    EXPECT_TRUE((*value)["f"].is_number_float());
}

TEST(BoundedJson, DepthIgnoresTextsAndCountsTheDeepestPoint) {
    EXPECT_EQ(BoundedJson::depthOf("1"), 0u);
    // The map is level 1, the list under "a" is 2 and the lists inside it are 3. The empty map
    // under "b" reaches only 2, and siblings do not add up.
    EXPECT_EQ(BoundedJson::depthOf(R"({"a":[[1],[2]],"b":{}})"), 3u);
    EXPECT_EQ(BoundedJson::depthOf(R"(["]]]\"[[[", [1]])"), 2u);
}

TEST(BoundedJson, ExcerptsAreShortWhateverTheValue) {
    EXPECT_EQ(BoundedJson::excerpt(json{{"a", 1}}), R"({"a":1})");
    EXPECT_EQ(BoundedJson::excerpt(json::array()), "[]");

    json wide = json::array();
    for (int i = 0; i < 100'000; ++i)
        wide.push_back(i);
    // Each turn wraps the value in one more list. At 200,000 levels an excerpt that followed the
    // whole depth by recursion could run out of stack.
    json deep = json::array();
    for (int i = 0; i < 200'000; ++i)
        deep = json::array({std::move(deep)});
    const json longText = std::string(1'000'000, 'x');
    const json longKey = {{std::string(10'000, 'k'), 1}};
    // Pointers spare a copy of these very large values.
    for (const json* v : std::initializer_list<const json*>{&wide, &deep, &longText, &longKey}) {
        const std::string e = BoundedJson::excerpt(*v);
        EXPECT_LE(e.size(), BoundedJson::EXCERPT_CHARS + 8) << e;
        // The mark is one ellipsis character, three bytes in UTF-8. It comes on top of the limit,
        // which is why the length check above leaves some room.
        EXPECT_EQ(e.substr(e.size() - 3), "\xE2\x80\xA6") << e;  // marked as cut
    }
    // "[0,1,2,3,4" is exactly 10 bytes, and the mark follows.
    EXPECT_EQ(BoundedJson::excerpt(wide, 10), "[0,1,2,3,4\xE2\x80\xA6");
    // The limit counts bytes. In the last case 3 would fall between the two bytes of one
    // character, so the cut moves back to "ab".
    EXPECT_EQ(BoundedJson::excerpt(std::string_view("abcdef"), 3), "abc\xE2\x80\xA6");
    // A cut never splits a character.
    EXPECT_EQ(BoundedJson::excerpt(std::string_view("ab\xC3\xA9"), 3), "ab\xE2\x80\xA6");
}
