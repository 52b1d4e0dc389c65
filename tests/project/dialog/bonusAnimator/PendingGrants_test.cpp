// The record of booster gifts owed to the player: what is set, paid down unit by unit with the
// stock, kept through a restart, and how a damaged stored record reads.
#include "project/dialog/bonusAnimator/PendingGrants.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "project/data/AppDataFixture.h"

namespace {

using nlohmann::json;
using project::data::GiftBoosterData;
using project::dialog::bonusAnimator::PendingGrants;

class PendingGrantsTest : public support::appdata::AppDataFixture {
protected:
    // The order must be that of PendingGrants::NAMES, because the first test raises expected[i]
    // for the booster named NAMES[i].
    static std::array<int, 5> stock(const project::data::AppData& d) {
        return {d.bomb1Count(), d.bomb2Count(), d.bomb3Count(), d.hammerCount(), d.timeCount()};
    }
    // Keeps the order of the list, so a comparison with these pairs checks the record's order as
    // well as its counts.
    static std::vector<std::pair<std::string, int>> listed(const std::vector<GiftBoosterData>& g) {
        std::vector<std::pair<std::string, int>> out;
        for (const auto& x : g)
            out.emplace_back(x.bonusName, x.count);
        return out;
    }
};

TEST_F(PendingGrantsTest, AGiftIsPaidUnitByUnitWithTheStockAndSurvivesARestart) {
    auto data = start();
    const auto before = stock(*data);
    // bomb1 is given twice, so 2 + 1 makes 3, and although time comes first here the record lists
    // bomb1 before it.
    PendingGrants::set(*data, "levelUp",
                       {{"time", 1}, {"bomb1", 2}, {"unknown", 4}, {"bomb1", 1}, {"hammer", 0}});
    EXPECT_TRUE(PendingGrants::has(*data, "levelUp"));
    EXPECT_FALSE(PendingGrants::has(*data, "prize")) << "sources stay apart";
    EXPECT_EQ(listed(PendingGrants::owed(*data, "levelUp")),
              (std::vector<std::pair<std::string, int>>{{"bomb1", 3}, {"time", 1}}))
        << "counts of one name add up, in the record's order; unknown names and zeros go";
    data->write();

    struct Step {
        const char* booster;
        bool credited;
        std::vector<std::pair<std::string, int>> owedAfter;
    };
    // Each step starts from the record the one before left: bomb1 goes from 3 to 2, then 1, then
    // gone, with time paid off in between.
    const Step steps[] = {
        {"bomb1", true, {{"bomb1", 2}, {"time", 1}}},
        {"time", true, {{"bomb1", 2}}},
        {"hammer", true, {{"bomb1", 2}}},  // not owed: credited, nothing taken
        {"nothing", false, {{"bomb1", 2}}},
        {"bomb1", true, {{"bomb1", 1}}},
        {"bomb1", true, {}},
    };
    std::array<int, 5> expected = before;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.booster);
        EXPECT_EQ(PendingGrants::creditUnit(*data, "levelUp", s.booster), s.credited);
        data->write();
        // A name found in NAMES gains one unit whether or not it was owed, so hammer counts here
        // too; "nothing" matches no name and leaves the expected stock alone.
        for (std::size_t i = 0; i < 5; ++i)
            if (std::string(PendingGrants::NAMES[i]) == s.booster)
                ++expected[i];
        // What a restart reads is what was written with the unit.
        data = restart();
        EXPECT_EQ(stock(*data), expected);
        EXPECT_EQ(listed(PendingGrants::owed(*data, "levelUp")), s.owedAfter);
    }
    // With the counts all paid, owed() lists nothing, yet the source keeps its entry until clear()
    // drops it, so an empty list can't stand in for has().
    EXPECT_TRUE(PendingGrants::has(*data, "levelUp")) << "paid down, still told apart from none";
    PendingGrants::clear(*data, "levelUp");
    EXPECT_FALSE(PendingGrants::has(*data, "levelUp"));
}

TEST_F(PendingGrantsTest, ADamagedStoredRecordOwesNothing) {
    struct Case {
        const char* name;
        json stored;
        bool has;
    };
    // The loop runs to MAX_SOURCES inclusive, which makes MAX_SOURCES + 1 entries, and levelUp
    // adds one more. Its own five counts are valid, so only the number of sources can make this
    // record fail.
    json many = json::object();
    for (int i = 0; i <= int(PendingGrants::MAX_SOURCES); ++i)
        many["s" + std::to_string(i)] = {0, 0, 0, 0, 0};
    many["levelUp"] = {1, 0, 0, 0, 0};
    const Case cases[] = {
        {"valid", {{"levelUp", {1, 0, 0, 2, 0}}}, true},
        {"not a list", {{"levelUp", "five"}}, false},
        {"four counts", {{"levelUp", {1, 0, 0, 2}}}, false},
        {"a negative count", {{"levelUp", {1, -1, 0, 2, 0}}}, false},
        {"too large a count", {{"levelUp", {PendingGrants::MAX_COUNT + 1, 0, 0, 0, 0}}}, false},
        {"a real count", {{"levelUp", {1.5, 0, 0, 0, 0}}}, false},
        {"too many sources", many, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto data = start();
        // Assigned straight to the field, past PendingGrants::set, so that bad values reach the
        // store and the restart has to deal with them.
        data->pendingGrants = c.stored;
        data->write();
        data = restart();
        EXPECT_EQ(PendingGrants::has(*data, "levelUp"), c.has);
        const auto before = data->hammerCount();
        // hammer is owed in the valid case only; elsewhere there is no record to take the unit
        // from.
        EXPECT_TRUE(PendingGrants::creditUnit(*data, "levelUp", "hammer"));
        EXPECT_EQ(data->hammerCount(), before + 1) << "the unit is credited all the same";
    }
    // A stored value that is not a map at all reads as an empty record.
    auto data = start();
    // The stored record is copied, changed and put back, since the value must be wrong in the
    // store itself before restart() reads it.
    auto raw = *store->stored(project::data::AppData::RECORD_NAME);
    raw["pendingGrants"] = json::array({1, 2});
    store->putStored(project::data::AppData::RECORD_NAME, raw);
    data = restart();
    EXPECT_TRUE(data->pendingGrants.is_object());
    EXPECT_FALSE(PendingGrants::has(*data, "levelUp"));
}

}  // namespace
