#pragma once
// The prizes of one league in one iteration: a gift object per place band (place 1, 2, 3, and
// places 4 to 10), as received and as booster lists.
#include <cstdint>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "project/data/GiftBoosterData.h"

namespace project::specialEvents::competition::config {

class CompetitionLeagueRewardConfig {
public:
    using Gifts = std::vector<project::data::GiftBoosterData>;

    std::int32_t leagueId = -1;
    nlohmann::json giftData = nlohmann::json::array();
    std::vector<Gifts> giftWithPlace;

    // Present, with "leagueId" and a non-empty "giftData" (the types are not tested).
    static bool isObjectValidAsConfig(const nlohmann::json& o);
    static CompetitionLeagueRewardConfig fromObject(const nlohmann::json& o);
    nlohmann::json toObject() const;

    // The band of a place: 0 for 1, 1 for 2, 2 for 3, 3 for 4 to 10, else -1.
    static std::int32_t getIndexByPlace(std::int32_t place);
    // The list of the place's band, or none for a place without a band or a band the list does
    // not reach.
    static std::optional<Gifts> getPrizeByPlace(std::int32_t place,
                                                const std::vector<Gifts>& gifts);
};

}  // namespace project::specialEvents::competition::config
