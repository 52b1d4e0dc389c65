/*
 * Checks how ObjectMapper fills C++ models from JSON. A model lists its properties in describe,
 * binding a key to a getter, a setter or both, and the mapper creates the object and calls the
 * setters for the keys it finds. Values are converted according to the property's type, with
 * nested models and lists handled the same way. The last tests call single pieces directly: one
 * handler of the chain, the required-field check and the type names.
 */
#include "project/util/objectMapper/ObjectMapper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "project/util/objectMapper/ObjectMapperSimpleTypes.h"
#include "project/util/objectMapper/VectorMapperHandler.h"

using namespace project::util::objectMapper;

namespace {

// The defaults differ from zero, false and empty text, so a test can tell a property left alone
// from one that was set from null.
class LevelsConfig {
public:
    static constexpr const char* CLASS_NAME = "EndlessLevelsConfig";
    static void describe(ModelDescriptor<LevelsConfig>& d) {
        d.accessor("levelsGap", &LevelsConfig::levelsGap, &LevelsConfig::setLevelsGap);
        d.accessor("enabled", &LevelsConfig::enabled, &LevelsConfig::setEnabled);
        d.accessor("title", &LevelsConfig::title, &LevelsConfig::setTitle);
        d.accessor("ratio", &LevelsConfig::ratio, &LevelsConfig::setRatio);
    }
    std::int32_t levelsGap() const { return _levelsGap; }
    void setLevelsGap(std::int32_t v) { _levelsGap = v; }
    bool enabled() const { return _enabled; }
    void setEnabled(bool v) { _enabled = v; }
    const std::string& title() const { return _title; }
    void setTitle(const std::string& v) { _title = v; }
    double ratio() const { return _ratio; }
    void setRatio(double v) { _ratio = v; }

private:
    std::int32_t _levelsGap = 30;
    bool _enabled = true;
    std::string _title = "default";
    double _ratio = 0.5;
};

// Covers the property forms the mapper has to handle: numbers, lists, a nested model, a list of
// models, a date, and properties with access in one direction.
class LocalData {
public:
    static void describe(ModelDescriptor<LocalData>& d) {
        d.accessor("maxLevelCount", &LocalData::maxLevelCount, &LocalData::setMaxLevelCount);
        d.accessor("extraLevels", &LocalData::extraLevels, &LocalData::setExtraLevels);
        d.accessor("config", &LocalData::config, &LocalData::setConfig);
        d.accessor("history", &LocalData::history, &LocalData::setHistory);
        d.accessor("since", &LocalData::since, &LocalData::setSince);
        // Registered without a setter, so the mapper has no way to write it.
        d.readOnly("version", &LocalData::version);
        d.writeOnly("secret", &LocalData::setSecret);
    }
    // The nested model exists from the start, which makes a null from the JSON visible as a
    // change.
    LocalData() : _config(std::make_shared<LevelsConfig>()) {}
    std::int32_t maxLevelCount() const { return _maxLevelCount; }
    void setMaxLevelCount(std::int32_t v) { _maxLevelCount = v; }
    const std::vector<std::int32_t>& extraLevels() const { return _extraLevels; }
    void setExtraLevels(const std::vector<std::int32_t>& v) { _extraLevels = v; }
    std::shared_ptr<LevelsConfig> config() const { return _config; }
    void setConfig(std::shared_ptr<LevelsConfig> v) { _config = std::move(v); }
    const std::vector<std::shared_ptr<LevelsConfig>>& history() const { return _history; }
    void setHistory(const std::vector<std::shared_ptr<LevelsConfig>>& v) { _history = v; }
    Date since() const { return _since; }
    void setSince(Date v) { _since = v; }
    std::int32_t version() const { return _version; }
    void setSecret(const std::string& v) { secret = v; }
    // Public because it is registered without a getter and the tests still need to read it.
    std::string secret = "unset";

private:
    std::int32_t _maxLevelCount = 4297;
    std::vector<std::int32_t> _extraLevels = {1};
    std::shared_ptr<LevelsConfig> _config;
    std::vector<std::shared_ptr<LevelsConfig>> _history;
    Date _since{0};
    std::int32_t _version = 1;
};

TEST(ObjectMapper, KnownKeysAreMappedAndOthersIgnored) {
    auto c = ObjectMapper::map<LevelsConfig>({{"levelsGap", 60}, {"foo", 1}});
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->levelsGap(), 60);
    // Keys absent from the JSON keep the model's defaults, and the unknown key foo causes no
    // error.
    EXPECT_TRUE(c->enabled());
    EXPECT_EQ(c->title(), "default");
    EXPECT_EQ(c->ratio(), 0.5);
}

TEST(ObjectMapper, NullGivesNullAndSimpleTypesGiveTheRawValue) {
    EXPECT_EQ(ObjectMapper::map<LevelsConfig>(nullptr), nullptr);
    // A discarded value, which the JSON library yields for a failed parse without exceptions, is
    // treated like null.
    EXPECT_EQ(ObjectMapper::map<LevelsConfig>(nlohmann::json(nlohmann::json::value_t::discarded)),
              nullptr);
    std::any five = ObjectMapper::map(5, MapperType::of<std::int32_t>());
    ASSERT_TRUE(five.has_value());
    // A simple type isn't converted at the top level: the result holds the JSON value itself, so a
    // cast to std::int32_t would throw.
    EXPECT_EQ(std::any_cast<nlohmann::json>(five), 5);
}

TEST(ObjectMapper, SimpleValuesAreConvertedAndNullGivesZeroFalseOrNoText) {
    auto c = ObjectMapper::map<LevelsConfig>(
        {{"levelsGap", 12.8}, {"enabled", nullptr}, {"title", nullptr}, {"ratio", "0.25"}});
    // The fraction is cut off, not rounded: 12.8 gives 12. Numbers in text form are parsed, and
    // null overwrites the defaults true and "default" with false and empty text.
    EXPECT_EQ(c->levelsGap(), 12);
    EXPECT_FALSE(c->enabled());
    EXPECT_EQ(c->title(), "");
    EXPECT_EQ(c->ratio(), 0.25);
}

TEST(ObjectMapper, TypedListsAndTheirNulls) {
    auto d = ObjectMapper::map<LocalData>({{"extraLevels", {3, 7}}});
    EXPECT_EQ(d->extraLevels(), (std::vector<std::int32_t>{3, 7}));
    // Unlike a simple value, a null list leaves the default in place.
    auto kept = ObjectMapper::map<LocalData>({{"extraLevels", nullptr}});
    EXPECT_EQ(kept->extraLevels(), (std::vector<std::int32_t>{1}));
    // A list of a wrong form leaves the default and the other properties still map.
    auto bad = ObjectMapper::map<LocalData>({{"extraLevels", "x"}, {"maxLevelCount", 5000}});
    EXPECT_EQ(bad->extraLevels(), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(bad->maxLevelCount(), 5000);
}

TEST(ObjectMapper, NestedModelsAndListsOfModels) {
    auto d = ObjectMapper::map<LocalData>(
        {{"config", {{"levelsGap", 45}}},
         {"history", {{{"title", "a"}}, nullptr, {{"levelsGap", 2}}}}});
    ASSERT_NE(d->config(), nullptr);
    EXPECT_EQ(d->config()->levelsGap(), 45);
    EXPECT_EQ(d->config()->title(), "default");
    // The null entry keeps its place as a null pointer, so later entries don't move up and readers
    // of the list must check each element.
    ASSERT_EQ(d->history().size(), 3u);
    EXPECT_EQ(d->history()[0]->title(), "a");
    EXPECT_EQ(d->history()[1], nullptr);
    EXPECT_EQ(d->history()[2]->levelsGap(), 2);
    // For a nested model null is a real value and replaces the object made by the constructor.
    auto none = ObjectMapper::map<LocalData>({{"config", nullptr}});
    EXPECT_EQ(none->config(), nullptr);
}

TEST(ObjectMapper, ReadOnlyPropertiesAreNeverTouchedWriteOnlyOnesAre) {
    auto d = ObjectMapper::map<LocalData>({{"version", 99}, {"secret", "s"}});
    EXPECT_EQ(d->version(), 1);
    EXPECT_EQ(d->secret, "s");
}

TEST(ObjectMapper, DatesFromTextOrMilliseconds) {
    auto d = ObjectMapper::map<LocalData>({{"since", "2020-11-30T23:15:00.000Z"}});
    // The trailing Z marks UTC, so the result doesn't depend on the machine's time zone.
    EXPECT_EQ(d->since().ms, 1606778100000);
    auto n = ObjectMapper::map<LocalData>({{"since", 1234}});
    EXPECT_EQ(n->since().ms, 1234);
    auto bad = ObjectMapper::map<LocalData>({{"since", "yesterday"}});
    // Text that can't be read as a date doesn't make the mapping fail, and the property ends at 0.
    EXPECT_EQ(bad->since().ms, 0);
}

TEST(ObjectMapper, TheChainLeavesOtherTypesAloneWithoutANextLink) {
    auto data = std::make_shared<LocalData>();
    const auto& info = *MapperType::of<std::shared_ptr<LocalData>>().model;
    // The target holds a raw pointer to the model, so data has to stay alive while the handler
    // uses it.
    ModelInstance target{data.get(), &info};
    VectorMapperHandler lonely;  // no next link
    // A number is not this handler's type, and with no next link to pass it to, the property keeps
    // its 4297.
    lonely.handleType(MapperType::of<std::int32_t>(), {{"maxLevelCount", 1}}, "maxLevelCount",
                      target);
    EXPECT_EQ(data->maxLevelCount(), 4297);
    // An absent key fails the link (the mapper catches it and keeps the default).
    EXPECT_THROW(lonely.handleType(MapperType::of<std::vector<std::int32_t>>(),
                                   nlohmann::json::object(), "extraLevels", target),
                 std::runtime_error);
}

TEST(ObjectMapper, RequireNamesTheFieldAndTheObject) {
    try {
        requireField({{"a", 1}}, "b");
        FAIL();
    } catch (const std::runtime_error& e) {
        // The message contains the whole object as compact JSON, which shows what was received.
        EXPECT_STREQ(e.what(), "Required field 'b' not present in {\"a\":1}");
    }
    // Only an absent key is an error; a key that is present with null satisfies the check, and the
    // null is returned.
    EXPECT_TRUE(requireField({{"a", nullptr}}, "a").is_null());
}

TEST(ObjectMapperSimpleTypes, Names) {
    EXPECT_TRUE(ObjectMapperSimpleTypes::isSimpleTypeByClassName("Number"));
    // Date is mapped from a single value but doesn't count as a simple type.
    EXPECT_FALSE(ObjectMapperSimpleTypes::isSimpleTypeByClassName("Date"));
    EXPECT_TRUE(ObjectMapperSimpleTypes::isSimpleTypeByClass(MapperType::of<bool>()));
    EXPECT_FALSE(
        ObjectMapperSimpleTypes::isSimpleTypeByClass(MapperType::of<std::vector<std::int32_t>>()));
    EXPECT_EQ(MapperType::of<std::vector<std::int32_t>>().name, "Vector.<int>");
}

}  // namespace
