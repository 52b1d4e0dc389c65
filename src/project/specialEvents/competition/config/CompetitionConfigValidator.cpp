/*
 * Filters a JSON array down to the iterations this build can use, then tests the kept rows as a
 * set. A row must pass the shape check before it is parsed, and the version test then runs on the
 * parsed value. The id and window tests see only the kept rows, so a clash with a skipped row does
 * not spoil the answer.
 */
#include "project/specialEvents/competition/config/CompetitionConfigValidator.h"

#include <set>

#include "project/app/Application.h"
#include "project/config/Config.h"

namespace project::specialEvents::competition::config {

// Every platform text other than "iOS" uses the Android minimum.
std::int32_t CompetitionConfigValidator::minVersionOf(const CompetitionIterationConfig& row) {
    return app::Application::getDevicePlatform() == "iOS" ? row.iosMinVersion
                                                          : row.androidMinVersion;
}

std::optional<CompetitionConfigValidator::List> CompetitionConfigValidator::getValidConfigList(
    const nlohmann::json& configList) {
    if (!configList.is_array() || configList.size() > MAX_ROWS)
        return std::nullopt;
    List kept;
    for (const auto& row : configList) {
        if (row.is_null() || !CompetitionIterationConfig::isObjectValidAsConfig(row))
            continue;
        auto iteration = CompetitionIterationConfig::fromObject(row);
        if (project::config::Config::VERSION >= minVersionOf(iteration))
            kept.push_back(std::move(iteration));
    }
    if (!isAllIdsUnique(kept) || !isTimeSettingUnique(kept))
        return std::nullopt;
    return kept;
}

bool CompetitionConfigValidator::isAllIdsUnique(const List& list) {
    std::set<std::int32_t> ids;
    for (const auto& row : list)
        if (!ids.insert(row.eventId).second)
            return false;
    return true;
}

// Each pair is compared once, so containment is tested in both directions: with a = 5 to 30 and b
// = 10 to 20, neither end of a lies in b, and only the tests of b's ends against a find the
// overlap.
bool CompetitionConfigValidator::isTimeSettingUnique(const List& list) {
    // An instant that did not parse compares with nothing, as an invalid date would.
    auto within = [](const std::optional<std::int64_t>& t, const CompetitionIterationConfig& r) {
        return t && r.startAt && r.endAt && *r.startAt <= *t && *t <= *r.endAt;
    };
    // Still finds a clash where within() cannot, since that needs both ends of a window: two rows
    // that start at 100 and have no readable end are refused here.
    auto same = [](const std::optional<std::int64_t>& a, const std::optional<std::int64_t>& b) {
        return a && b && *a == *b;
    };
    for (std::size_t i = 0; i < list.size(); ++i) {
        for (std::size_t j = i + 1; j < list.size(); ++j) {
            const auto& a = list[i];
            const auto& b = list[j];
            if (within(a.startAt, b) || within(a.endAt, b) || within(b.startAt, a) ||
                within(b.endAt, a) || same(a.startAt, b.startAt) || same(a.startAt, b.endAt) ||
                same(a.endAt, b.startAt) || same(a.endAt, b.endAt))
                return false;
        }
    }
    return true;
}

}  // namespace project::specialEvents::competition::config
