#pragma once
// The endless-levels record, saved under "endlessLevelsLocalData": the level count and, for
// each level after the 4297 authored ones, the authored level it replays.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "project/managers/endlessLevels/EndlessLevelsConfig.h"
#include "project/util/objectMapper/MapperType.h"

namespace project::managers::endlessLevels {

class EndlessLevelsLocalData {
public:
    static constexpr const char* CLASS_NAME = "EndlessLevelsLocalData";
    static constexpr std::int32_t AUTHORED_LEVELS = 4297;
    // The most levels the chain ever counts: each is a star and a score slot in the save record,
    // so neither a damaged count (2000000000) nor a forged cloud progress may size them.
    static constexpr std::int32_t MAX_LEVEL_COUNT = 100'000;
    static constexpr std::int32_t MAX_EXTRA_LEVELS = MAX_LEVEL_COUNT - AUTHORED_LEVELS;
    static void describe(util::objectMapper::ModelDescriptor<EndlessLevelsLocalData>& d) {
        using C = EndlessLevelsLocalData;
        d.accessor("maxLevelCount", &C::maxLevelCount, &C::setMaxLevelCount);
        d.accessor("extraLevels", &C::extraLevels, &C::setExtraLevels);
        d.accessor("config", &C::config, &C::setConfig);
    }

    EndlessLevelsLocalData() : _config(std::make_shared<EndlessLevelsConfig>()) {}

    std::int32_t maxLevelCount() const { return _maxLevelCount; }
    // Kept within AUTHORED_LEVELS to MAX_LEVEL_COUNT.
    void setMaxLevelCount(std::int32_t v) {
        _maxLevelCount = std::clamp(v, AUTHORED_LEVELS, MAX_LEVEL_COUNT);
    }
    // Level 4298 + k replays the authored level extraLevels[k]; at most MAX_EXTRA_LEVELS.
    const std::vector<std::int32_t>& extraLevels() const { return _extraLevels; }
    void setExtraLevels(const std::vector<std::int32_t>& v) {
        _extraLevels.assign(v.begin(),
                            v.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(
                                            v.size(), static_cast<std::size_t>(MAX_EXTRA_LEVELS))));
    }
    void appendExtraLevel(std::int32_t authored) {
        if (_extraLevels.size() < static_cast<std::size_t>(MAX_EXTRA_LEVELS))
            _extraLevels.push_back(authored);
    }
    std::shared_ptr<EndlessLevelsConfig> config() const { return _config; }
    void setConfig(std::shared_ptr<EndlessLevelsConfig> v) { _config = std::move(v); }

    nlohmann::json toObject() const {
        return {{"maxLevelCount", _maxLevelCount},
                {"extraLevels", _extraLevels},
                {"config", _config ? _config->toObject() : nlohmann::json(nullptr)}};
    }

private:
    std::int32_t _maxLevelCount = AUTHORED_LEVELS;
    std::vector<std::int32_t> _extraLevels;
    std::shared_ptr<EndlessLevelsConfig> _config;
};

}  // namespace project::managers::endlessLevels
