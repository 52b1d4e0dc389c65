#pragma once
// One row of a competition leaderboard as the cloud answers it, with the leaderboard's order and
// the numbering of places.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "project/cloud/FriendData.h"

namespace project::specialEvents::competition::data {

class CompetitionPlayerData : public project::cloud::FriendData {
public:
    using Rows = std::vector<std::shared_ptr<CompetitionPlayerData>>;

    static constexpr std::int32_t LEAGUE_BRONZE = 1;
    static constexpr std::int32_t LEAGUE_SILVER = 2;
    static constexpr std::int32_t LEAGUE_GOLD = 3;
    static constexpr std::int32_t LEAGUE_EMERALD = 4;
    static constexpr std::int32_t LEAGUE_GARNET = 5;
    static constexpr std::int32_t LEAGUE_SAPPHIRE = 6;

    std::string playerName;
    std::string facebookId;
    std::int32_t collected = 0;
    std::int32_t league = 1;
    std::int32_t group = 0;
    std::int32_t index = 0;
    // When the row last scored (server time, ms); none when the answer had no readable date.
    std::optional<std::int64_t> dateOfScore;

    // The row's keys that the record has; score = collected, name = playerName, place = -1 and
    // the score date from "updatedAt"'s "iso" text. The defaults for anything but an object.
    static std::shared_ptr<CompetitionPlayerData> fromObject(const nlohmann::json& o);
    // The shown name of leagues 1 to 6; any other fails with "Wrong leagueID".
    static std::string getLeagueLocalizedNameByID(std::int32_t leagueID);
    // Negative when a stands before b: the higher score; at equal scores the player's own row;
    // then, when both have a date, the later one; else 0.
    static int sortComplicated(const CompetitionPlayerData& a, const CompetitionPlayerData& b);
    // Sorts rows in that order (stable, so equal rows keep their order).
    static void sortRows(Rows& rows);
    // place = position + 1.
    static void setPlacesByArrayPosition(Rows& rows);
    // Puts the player's row back at the place shown last (shownPlace), when it climbed since;
    // its place number stays the new one.
    static void changeYouRowToPrevious(Rows& rows, std::int32_t shownPlace);
};

}  // namespace project::specialEvents::competition::data
