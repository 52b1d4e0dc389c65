/*
 * Sends JSON records through ValueCodec::encode and decode and checks that types and bit patterns
 * survive, then checks what each side refuses. everyType supplies the values and identical
 * compares them. encode reports a record it can't store with std::invalid_argument, while decode
 * reports damaged bytes with RecordError. The tests match parts of the messages, so the wording
 * counts as behaviour. Damaged input is spelled out as raw bytes, which ties these tests to the
 * stored format as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "StoreTestSupport.h"
#include "platform/store/Date.h"
#include "platform/store/RecordError.h"
#include "platform/store/ValueCodec.h"

using nlohmann::json;
using platform::store::isDate;
using platform::store::makeDate;
using platform::store::RecordError;
using platform::store::ValueCodec;
using storetest::identical;

namespace {

struct Case {
    const char* name;
    json value;
};

std::vector<Case> everyType() {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Wraps 7 in 40 lists, each with a small map beside the inner value. The depth has to stay
    // within MAX_DEPTH, or encode would refuse this case.
    json deep = 7;
    for (int i = 0; i < 40; ++i)
        deep = json::array({deep, json::object({{"k", i}})});
    // The text with a zero byte needs its explicit length of 3, because a plain literal would end
    // at the zero.
    return {
        {"true", true},
        {"false", false},
        {"null", nullptr},
        {"int zero", 0},
        {"int negative", -1},
        {"int32 max", std::numeric_limits<std::int32_t>::max()},
        {"int32 min", std::numeric_limits<std::int32_t>::min()},
        {"int64 min", std::numeric_limits<std::int64_t>::min()},
        {"unsigned max", std::numeric_limits<std::uint64_t>::max()},
        {"real whole", 1.0},
        {"real zero", 0.0},
        {"real negative zero", -0.0},
        {"real fraction", 0.3},
        {"NaN", nan},
        {"infinity", std::numeric_limits<double>::infinity()},
        {"text empty", ""},
        {"text unicode", "Schneeflocke ❄ сніг"},
        {"text with zero byte", std::string("a\0b", 3)},
        {"date", makeDate(2010)},
        {"date before epoch", makeDate(-86'400'000)},
        {"empty list", json::array()},
        {"empty map", json::object()},
        {"mixed list", json::array({1, 1.0, "1", true, nullptr, makeDate(5), nan})},
        {"nested map",
         json::object({{"levelUp", {{"chest", {{"opened", false}, {"at", makeDate(99)}}}}},
                       {"scores", json::array({0, 120, 3500})}})},
        {"map with date-looking key and real", json::object({{"$date", 1.5}})},
        {"deep nesting", deep},
    };
}

}  // namespace

TEST(ValueCodec, EveryTypeComesBackIdentical) {
    for (const auto& c : everyType()) {
        // The inner pair starts with a string, so nlohmann builds the map {"v": value} and not a
        // list. encode needs a map at the top.
        const json record = {{"v", c.value}};
        const json back = ValueCodec::decode(ValueCodec::encode(record));
        EXPECT_TRUE(identical(record, back)) << c.name << ": " << back.dump();
    }
}

TEST(ValueCodec, DatesStayDatesAndIntegersStayIntegers) {
    const json back =
        ValueCodec::decode(ValueCodec::encode({{"d", makeDate(2010)}, {"i", 3}, {"r", 3.0}}));
    EXPECT_TRUE(isDate(back["d"]));
    EXPECT_EQ(platform::store::dateMs(back["d"]), 2010);
    EXPECT_TRUE(back["i"].is_number_integer());
    EXPECT_FALSE(back["i"].is_number_float());
    EXPECT_TRUE(back["r"].is_number_float());
    // NaN compares unequal to itself, so an equality check would fail even on a correct result.
    EXPECT_TRUE(
        std::isnan(ValueCodec::decode(ValueCodec::encode({{"n", NAN}}))["n"].get<double>()));
}

TEST(ValueCodec, ARecordWhoseOnlyKeyLooksLikeADateStaysAMap) {
    // The value is an integer here, while the similar case in everyType holds a real.
    const json record = {{"$date", 5}};
    EXPECT_TRUE(identical(ValueCodec::decode(ValueCodec::encode(record)), record));
}

TEST(ValueCodec, RefusesWhatCannotBeStoredNamingTheKey) {
    json binary = {{"a", {{"b", json::binary({1, 2, 3})}}}};
    try {
        (void)ValueCodec::encode(binary);
        // FAIL leaves the test at once, so the depth checks below run only if this one threw.
        FAIL() << "binary data was encoded";
    } catch (const std::invalid_argument& e) {
        // The message gives the full path to the bad value, its keys joined by dots.
        EXPECT_NE(std::string(e.what()).find("a.b"), std::string::npos) << e.what();
    }
    // One list more than MAX_DEPTH around the number 1, before the record's own map is counted.
    json tooDeep = 1;
    for (int i = 0; i < ValueCodec::MAX_DEPTH + 1; ++i)
        tooDeep = json::array({tooDeep});
    EXPECT_THROW((void)ValueCodec::encode({{"x", tooDeep}}), std::invalid_argument);
    EXPECT_THROW((void)ValueCodec::encode(json::array()), std::invalid_argument);
}

TEST(ValueCodec, DamagedBytesGiveAClearErrorNeverACrash) {
    // The cases for trailing and cut-off bytes are derived from this valid record.
    const std::string good = ValueCodec::encode({{"k", "value"}, {"n", 12345}});
    struct Bad {
        const char* name;
        std::string bytes;
        const char* expected;
    } cases[] = {
        {"empty", "", "does not start with a map"},
        {"not a map", "s\x01x", "does not start with a map"},
        {"unknown type", std::string("m\x01\x01kZ"), "unknown value type 0x5a"},
        {"truncated real", std::string("m\x01\x01kd\x01\x02", 7), "ends in the middle"},
        {"text longer than data",
         std::string("m\x01\x01ks\x7f"
                     "abc"),
         "longer than the data"},
        {"duplicate key", std::string("m\x02\x01kt\x01kf"), "appears twice"},
        {"trailing bytes", good + "t", "unexpected bytes after"},
        {"endless varint", std::string("m\x01\x01ki") + std::string(11, '\xff'),
         "longer than 64 bits"},
        {"huge count", std::string("m\x01\x01kl\xff\xff\xff\xff\x0f"), "ends in the middle"},
        {"cut in half", good.substr(0, good.size() / 2), " at byte "},
        {"longer than a record may be", "m" + std::string(ValueCodec::MAX_RECORD_BYTES, 'n'),
         "longer than the store's limit"},
    };
    for (auto& c : cases) {
        try {
            (void)ValueCodec::decode(c.bytes);
            ADD_FAILURE() << c.name << " decoded";
        } catch (const RecordError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos)
                << c.name << ": " << e.what();
        }
    }
    // Nested lists of one entry each, deeper than allowed.
    std::string deep = "m\x01\x01k";
    // Built by hand, since encode refuses such nesting itself. Each pass opens a list with a count
    // of 1.
    for (int i = 0; i < ValueCodec::MAX_DEPTH + 5; ++i)
        deep += "l\x01";
    deep += "n";
    try {
        (void)ValueCodec::decode(deep);
        ADD_FAILURE() << "too deep decoded";
    } catch (const RecordError& e) {
        EXPECT_NE(std::string(e.what()).find("nest deeper"), std::string::npos) << e.what();
    }
}

TEST(ValueCodec, ARecordBeyondTheLimitIsRefusedWhenWritten) {
    // The text alone is as long as the limit, so the key and type bytes push the record over it.
    const nlohmann::json big = {{"k", std::string(ValueCodec::MAX_RECORD_BYTES, 'x')}};
    try {
        (void)ValueCodec::encode(big);
        ADD_FAILURE() << "encoded";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("more than the store's limit"), std::string::npos)
            << e.what();
    }
}
