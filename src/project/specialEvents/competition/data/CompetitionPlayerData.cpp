/*
 * Builds leaderboard rows from JSON and puts them in display order. Rows are shared pointers, so a
 * place set through one list shows wherever the same row is held. The steps build on each other:
 * sortRows orders the list, setPlacesByArrayPosition numbers it by position, and
 * changeYouRowToPrevious compares the number stored in the player's own row.
 */
#include "project/specialEvents/competition/data/CompetitionPlayerData.h"

#include <algorithm>
#include <stdexcept>

#include "orrinFramework/util/DynamicValue.h"
#include "orrinFramework/util/StringsUtil.h"
#include "orrinFramework/util/TimeUtils.h"
#include "project/abstract/Controller.h"

namespace project::specialEvents::competition::data {

using orrinFramework::util::DynamicValue;

namespace {
// Names and ids are short; a longer text is cut (between letters) rather than kept whole.
constexpr std::size_t MAX_TEXT = 256;
std::string text(const nlohmann::json& v) {
    return orrinFramework::util::StringsUtil::cutToBytes(DynamicValue::toText(v), MAX_TEXT);
}
}  // namespace

std::shared_ptr<CompetitionPlayerData> CompetitionPlayerData::fromObject(const nlohmann::json& o) {
    auto row = std::make_shared<CompetitionPlayerData>();
    if (!o.is_object())
        return row;
    auto has = [&o](const char* key) { return DynamicValue::has(o, key); };
    auto get = [&o](const char* key) -> const nlohmann::json& { return DynamicValue::get(o, key); };
    if (has("playerId"))
        row->playerId = text(get("playerId"));
    if (has("playerName"))
        row->playerName = text(get("playerName"));
    if (has("facebookId"))
        row->facebookId = text(get("facebookId"));
    if (has("collected"))
        row->collected = DynamicValue::toInt(get("collected"));
    if (has("league"))
        row->league = DynamicValue::toInt(get("league"));
    if (has("group"))
        row->group = DynamicValue::toInt(get("group"));
    if (has("index"))
        row->index = DynamicValue::toInt(get("index"));
    // Sorting reads score, not collected, so a later change to collected alone does not move the
    // row.
    row->score = row->collected;
    row->name = row->playerName;
    row->place = -1;
    const auto& updated = get("updatedAt");
    // The date is taken only from an object with a text under "iso"; other shapes leave
    // dateOfScore as it was constructed.
    if (updated.is_object()) {
        const auto& iso = DynamicValue::get(updated, "iso");
        if (iso.is_string())
            row->dateOfScore =
                orrinFramework::util::TimeUtils::ParseDateStringToDate(iso.get<std::string>());
    }
    return row;
}

// Throws for an id outside bronze to sapphire, so callers must check ids they did not produce
// themselves.
std::string CompetitionPlayerData::getLeagueLocalizedNameByID(std::int32_t leagueID) {
    if (leagueID < LEAGUE_BRONZE || leagueID > LEAGUE_SAPPHIRE)
        throw std::invalid_argument("Wrong leagueID");
    return project::abstract::Controller::getText("competition_league_name" +
                                                  std::to_string(leagueID));
}

// A negative result puts a first. The higher score leads; on equal scores the player's own row
// goes above the others, and after that the later score date leads.
int CompetitionPlayerData::sortComplicated(const CompetitionPlayerData& a,
                                           const CompetitionPlayerData& b) {
    if (a.score != b.score)
        return a.score > b.score ? -1 : 1;
    if (a.isYou != b.isYou)
        return a.isYou ? -1 : 1;
    if (a.dateOfScore && b.dateOfScore && *a.dateOfScore != *b.dateOfScore)
        return *a.dateOfScore > *b.dateOfScore ? -1 : 1;
    return 0;
}

void CompetitionPlayerData::sortRows(Rows& rows) {
    // Empty pointers must go first, because the comparison dereferences both rows. The stable sort
    // then keeps the incoming order of rows that compare equal.
    rows.erase(std::remove(rows.begin(), rows.end(), nullptr), rows.end());
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return sortComplicated(*a, *b) < 0; });
}

// An empty entry still uses up its position: a row, a gap and a row get places 1 and 3.
void CompetitionPlayerData::setPlacesByArrayPosition(Rows& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i])
            rows[i]->place = std::int32_t(i + 1);
}

// Moves the player's row back down to the place shown before, when the new place is better. With
// place 2, shownPlace 5 and six rows, it lands at index 4, the fifth position. No place is
// renumbered, so the row still says 2.
void CompetitionPlayerData::changeYouRowToPrevious(Rows& rows, std::int32_t shownPlace) {
    const auto it =
        std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r && r->isYou; });
    if (it == rows.end() || shownPlace <= 0 || (*it)->place >= shownPlace)
        return;
    // The pointer is copied before the erase, which invalidates the iterator and would otherwise
    // drop the list's hold on the row.
    auto you = *it;
    rows.erase(it);
    // Measured after the erase: with five rows left, a shownPlace of 9 is held to index 5 and the
    // row goes to the end.
    const std::size_t at = std::min(std::size_t(shownPlace - 1), rows.size());
    rows.insert(rows.begin() + std::ptrdiff_t(at), you);
}

}  // namespace project::specialEvents::competition::data
