#pragma once
// Turns the cloud's "CompetitionConfig" rows into the iterations the game may use: invalid rows
// and rows for a newer build are skipped; a repeated id or two windows that overlap (touching
// counts) make the whole answer unusable, so at most one iteration can ever be current.
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "project/specialEvents/competition/config/CompetitionIterationConfig.h"

namespace project::specialEvents::competition::config {

class CompetitionConfigValidator {
public:
    using List = std::vector<CompetitionIterationConfig>;
    static constexpr std::size_t MAX_ROWS = 1000;

    CompetitionConfigValidator() = delete;
    // None for no list (or a list beyond MAX_ROWS) and for a list that fails either list test;
    // else the kept rows in the order of the answer (an empty list stays empty).
    static std::optional<List> getValidConfigList(const nlohmann::json& configList);
    static bool isAllIdsUnique(const List& list);
    static bool isTimeSettingUnique(const List& list);
    // The minimum version of a row for the platform the game runs on.
    static std::int32_t minVersionOf(const CompetitionIterationConfig& row);
};

}  // namespace project::specialEvents::competition::config
