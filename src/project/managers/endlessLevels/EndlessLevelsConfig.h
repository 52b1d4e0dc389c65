/*
 * Holds the numbers that decide when endless levels are added, how many, and which authored levels
 * they replay. The object mapper fills it through the accessors registered in describe(), and
 * toObject() turns it back into JSON for the save record. The setters check nothing;
 * EndlessLevelsModel bounds the values after mapping.
 */
#pragma once
// The settings used for new endless level slots; the remote configuration's "endlessLevels"
// object maps onto it key by key (keys it lacks keep these defaults).
#include <cstdint>

#include "project/util/objectMapper/MapperType.h"

namespace project::managers::endlessLevels {

class EndlessLevelsConfig {
public:
    static constexpr const char* CLASS_NAME = "EndlessLevelsConfig";
    // These keys must match those in toObject(), or a saved setting would not be found when the
    // record is read back.
    static void describe(util::objectMapper::ModelDescriptor<EndlessLevelsConfig>& d) {
        using C = EndlessLevelsConfig;
        d.accessor("levelsGap", &C::levelsGap, &C::setLevelsGap);
        d.accessor("countToAdd", &C::countToAdd, &C::setCountToAdd);
        d.accessor("minLowLevel", &C::minLowLevel, &C::setMinLowLevel);
        d.accessor("maxLowLevel", &C::maxLowLevel, &C::setMaxLowLevel);
        d.accessor("minUpLevel", &C::minUpLevel, &C::setMinUpLevel);
        d.accessor("maxUpLevel", &C::maxUpLevel, &C::setMaxUpLevel);
    }

    std::int32_t levelsGap() const { return _levelsGap; }
    void setLevelsGap(std::int32_t v) { _levelsGap = v; }
    std::int32_t countToAdd() const { return _countToAdd; }
    void setCountToAdd(std::int32_t v) { _countToAdd = v; }
    std::int32_t minLowLevel() const { return _minLowLevel; }
    void setMinLowLevel(std::int32_t v) { _minLowLevel = v; }
    std::int32_t maxLowLevel() const { return _maxLowLevel; }
    void setMaxLowLevel(std::int32_t v) { _maxLowLevel = v; }
    std::int32_t minUpLevel() const { return _minUpLevel; }
    void setMinUpLevel(std::int32_t v) { _minUpLevel = v; }
    std::int32_t maxUpLevel() const { return _maxUpLevel; }
    void setMaxUpLevel(std::int32_t v) { _maxUpLevel = v; }

    nlohmann::json toObject() const {
        return {{"levelsGap", _levelsGap},     {"countToAdd", _countToAdd},
                {"minLowLevel", _minLowLevel}, {"maxLowLevel", _maxLowLevel},
                {"minUpLevel", _minUpLevel},   {"maxUpLevel", _maxUpLevel}};
    }

private:
    // Levels left before the end at which growth starts: with 4297 levels, finishing 4247 triggers
    // it.
    std::int32_t _levelsGap = 50;
    // Slots added per growth step, so the first one takes 4297 levels to 4797.
    std::int32_t _countToAdd = 500;
    // A slot's replayed level is drawn between one number from this low range and one from the up
    // range below.
    std::int32_t _minLowLevel = 500;
    std::int32_t _maxLowLevel = 1000;
    std::int32_t _minUpLevel = 3000;
    std::int32_t _maxUpLevel = 4200;
};

}  // namespace project::managers::endlessLevels
