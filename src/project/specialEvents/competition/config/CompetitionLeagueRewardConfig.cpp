/*
 * Keeps the gifts of a league in two forms, the received JSON and the parsed booster lists. Only
 * the JSON is written by toObject; fromObject builds the parsed lists again from it. The prize
 * lookup is separate: it turns a place into a band and uses that as the index into the lists the
 * caller hands in.
 */
#include "project/specialEvents/competition/config/CompetitionLeagueRewardConfig.h"

#include "orrinFramework/util/DynamicValue.h"
#include "project/specialEvents/competition/config/CommonGiftParser.h"

namespace project::specialEvents::competition::config {

using orrinFramework::util::DynamicValue;

namespace {
// Four bands are read; a longer list is kept as received up to this many entries.
constexpr std::size_t MAX_GIFTS = 16;

bool nonEmptyList(const nlohmann::json& v) {
    return v.is_array() && !v.empty();
}
}  // namespace

bool CompetitionLeagueRewardConfig::isObjectValidAsConfig(const nlohmann::json& o) {
    return o.is_object() && DynamicValue::has(o, "leagueId") &&
           nonEmptyList(DynamicValue::get(o, "giftData"));
}

CompetitionLeagueRewardConfig CompetitionLeagueRewardConfig::fromObject(const nlohmann::json& o) {
    CompetitionLeagueRewardConfig out;
    if (!o.is_object())
        return out;
    if (DynamicValue::has(o, "leagueId"))
        out.leagueId = DynamicValue::toInt(DynamicValue::get(o, "leagueId"));
    const auto& gifts = DynamicValue::get(o, "giftData");
    if (nonEmptyList(gifts)) {
        out.giftData = nlohmann::json::array();
        // Both lists grow in the same step, so index i means the same gift in each. Entries after
        // the sixteenth are dropped from both.
        for (std::size_t i = 0; i < gifts.size() && i < MAX_GIFTS; ++i) {
            out.giftData.push_back(gifts[i]);
            out.giftWithPlace.push_back(CommonGiftParser::parseGiftFromConfig(gifts[i]));
        }
    }
    return out;
}

nlohmann::json CompetitionLeagueRewardConfig::toObject() const {
    return {{"leagueId", leagueId}, {"giftData", giftData}};
}

std::int32_t CompetitionLeagueRewardConfig::getIndexByPlace(std::int32_t place) {
    if (place >= 1 && place <= 3)
        return place - 1;
    if (place >= 4 && place <= 10)
        return 3;
    return -1;
}

// Place 7 is band 3 and so needs at least four lists; with three the answer is none, as it is for
// place 11. A band whose list is empty returns that empty list, which is not the same as none.
std::optional<CompetitionLeagueRewardConfig::Gifts> CompetitionLeagueRewardConfig::getPrizeByPlace(
    std::int32_t place, const std::vector<Gifts>& gifts) {
    const std::int32_t band = getIndexByPlace(place);
    if (band < 0 || std::size_t(band) >= gifts.size())
        return std::nullopt;
    return gifts[std::size_t(band)];
}

}  // namespace project::specialEvents::competition::config
