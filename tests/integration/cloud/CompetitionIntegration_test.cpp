// The competition's cloud functions and its client against the real local back end: joining
// an iteration from two installations, the groups and their limit, the ranking and its
// tie-break, the higher score standing, the progress lookup, the order of the iteration rows,
// and a player id the installation does not act for.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/core/ServiceContext.h"
#include "platform/device/DeviceFacts.h"
#include "project/app/Application.h"
#include "project/cloud/Parse.h"
#include "project/cloud/ParseDB.h"
#include "project/data/AppData.h"
#include "project/specialEvents/competition/cloud/CompetitionCloud.h"
#include "project/specialEvents/competition/config/CompConfigManager.h"
#include "project/specialEvents/competition/config/CompetitionConfigValidator.h"
#include "project/specialEvents/competition/data/CompetitionProgressData.h"
#include "project/specialEvents/competition/data/CompetitionSaveData.h"
#include "project/specialEvents/competition/managers/CompetitionManager.h"
#include "support/device/FakeDeviceFacts.h"
#include "support/game/CompetitionWorld.h"
#include "support/game/LocalBackend.h"
#include "support/game/LocalBackendTest.h"
#include "support/store/MemoryStore.h"

using nlohmann::json;
using project::cloud::ParseDB;
using project::specialEvents::competition::CompetitionManager;
using project::specialEvents::competition::config::CompConfigManager;
using support::game::LocalBackend;

namespace {

// The remainder is taken while the number is still unsigned, so the id lies between 100000 and
// 1000099999 and fits an int. The back end keeps its rows between tests, and a random iteration
// keeps one test's groups out of another's counts.
int randomEvent() {
    static std::mt19937 rng{std::random_device{}()};
    return 100000 + int(rng() % 1'000'000'000);
}

// A player belongs to the installation that was current when it was made. The map remembers that
// pairing, so a test can switch between players and still send each request from the right
// installation.
class CompetitionCloudTest : public support::game::LocalBackendTest {
protected:
    // A new installation with a player of its own; the installation stays the current one.
    std::string installation(const std::string& name) {
        // The identity changes before newPlayer runs, so the player is made under the new
        // installation and not under the previous one.
        facts->installation = freshId("inst-" + name);
        const std::string id = newPlayer();
        installations[id] = facts->installation;
        return id;
    }
    // Installation and player id change together: with one of them left behind, the request would
    // name a player that the installation does not act for and be refused. An id that did not come
    // from installation() makes at() throw.
    void actAs(const std::string& playerId) {
        facts->installation = installations.at(playerId);
        data->setPlayerId(playerId);
    }
    // The answer rows of one update, or the error text.
    struct Answer {
        // Stays null after a refusal, so a test checks refused before it reads a row.
        json rows;
        bool refused = false;
    };
    // The defaults put a player into league 1 with no group yet (-1) and a limit high enough that
    // nobody is sent elsewhere. A name left out becomes "name-" plus the id, while an empty name
    // is sent as it is, which the name test relies on.
    Answer update(const std::string& playerId, int eventId, int collected, int limit = 1000,
                  int league = 1, int group = -1, std::optional<std::string> name = {}) {
        Answer a;
        bool done = false;
        ParseDB::instance().updateCompetition(
            {{"playerId", playerId},
             {"playerName", name ? *name : "name-" + playerId},
             {"facebookId", ""},
             {"eventId", eventId},
             {"collected", collected},
             {"league", league},
             {"group", group},
             {"level", 12},
             {"limit", limit}},
            [&](const json& reply) {
                // A reply object without "result" gives null rows; a reply that is no object is
                // handed on whole.
                a.rows = reply.is_object() ? reply.value("result", json()) : reply;
                done = true;
            },
            [&](const auto&) {
                a.refused = true;
                done = true;
            });
        // The callbacks write to a and done by reference, so the method waits here for one of
        // them. A method that returns a value cannot use ASSERT, hence EXPECT.
        EXPECT_TRUE(LocalBackend::pumpUntil([&] { return done; }));
        return a;
    }
    // Keeps the answer's own order, which is the ranking under test. A row without an id adds an
    // empty string, so it still shows up in a comparison.
    static std::vector<std::string> order(const json& rows) {
        std::vector<std::string> ids;
        for (const auto& r : rows)
            ids.push_back(r.value("playerId", ""));
        return ids;
    }

    std::map<std::string, std::string> installations;
};

TEST_F(CompetitionCloudTest, TwoInstallationsJoinOneGroupRankedWithTheLaterScoreFirstAtATie) {
    const int event = randomEvent();
    const std::string a = installation("a");
    const std::string b = installation("b");
    actAs(a);
    auto first = update(a, event, 50);
    ASSERT_FALSE(first.refused);
    ASSERT_EQ(order(first.rows), std::vector<std::string>{a});
    const int group = first.rows[0]["group"];
    EXPECT_GE(group, 1);
    EXPECT_EQ(first.rows[0]["index"], 1);
    EXPECT_EQ(first.rows[0]["updatedAt"]["__type"], "Date");

    actAs(b);
    // Both players now have 50, so nothing but the time of the update can decide the order.
    auto second = update(b, event, 50);
    ASSERT_EQ(second.rows.size(), 2u);
    EXPECT_EQ(order(second.rows), (std::vector<std::string>{b, a})) << "the later score first";
    for (const auto& r : second.rows)
        EXPECT_EQ(r["group"], group) << "one group";
    EXPECT_EQ(second.rows[0]["index"], 1);
    EXPECT_EQ(second.rows[1]["index"], 2);

    actAs(a);
    auto third = update(a, event, 70);
    EXPECT_EQ(order(third.rows), (std::vector<std::string>{a, b}));
    // An update that arrives late with a lower score leaves the higher one.
    auto late = update(a, event, 20);
    EXPECT_EQ(late.rows[0]["playerId"], a);
    EXPECT_EQ(late.rows[0]["collected"], 70);

    // The client reads the answer: its own row, in index order, dates for the tie-break.
    auto progress =
        std::make_shared<project::specialEvents::competition::data::CompetitionProgressData>();
    // 71 is one more than the 70 already held, so finding 71 afterwards proves that the client's
    // own request was stored and not that an old row was read.
    progress->currentIterationId = event;
    progress->grabbedCount = 71;
    progress->group = group;
    auto cloud = std::make_shared<project::specialEvents::competition::cloud::CompetitionCloud>();
    cloud->setProgress(progress);
    bool done = false;
    CompetitionManager::Row own;
    cloud->getCloudData([&](const auto& rows, const auto& o) {
        // A failed answer leaves done false, so the wait below runs out and the test stops before
        // it reads own.
        done = rows.has_value();
        own = o;
    });
    ASSERT_TRUE(LocalBackend::pumpUntil([&] { return done; }));
    ASSERT_TRUE(own);
    EXPECT_EQ(own->playerId, a);
    EXPECT_TRUE(own->isYou);
    EXPECT_EQ(own->collected, 71);
    EXPECT_EQ(own->index, 1);
    ASSERT_TRUE(cloud->leaders());
    ASSERT_EQ(cloud->leaders()->size(), 2u);
    // Position 1 is the second row, the other player's; its date was parsed as well, not just that
    // of the own row.
    EXPECT_TRUE((*cloud->leaders())[1]->dateOfScore);

    // What the cloud holds for each.
    auto held = await([&](auto cb) {
        // Both paths have to call cb, or await would go on waiting. A failure passes null, which
        // the check after it catches. The result here is a single object, unlike the array of rows
        // an update gives.
        ParseDB::instance().competitionFindPlayerProgress({{"playerId", a}, {"eventId", event}}, cb,
                                                          [cb](const auto&) { cb(nullptr); });
    });
    ASSERT_TRUE(held && held->is_object());
    EXPECT_EQ((*held)["result"]["collected"], 71);
    EXPECT_EQ((*held)["result"]["league"], 1);
}

TEST_F(CompetitionCloudTest, AFullGroupSendsTheNextPlayerToANewOne) {
    const int event = randomEvent();
    std::vector<std::string> players;
    for (const char* n : {"p1", "p2", "p3"})
        players.push_back(installation(n));
    std::vector<int> groups;
    for (const auto& p : players) {
        actAs(p);
        // With a limit of 2 the first two players fill a group and the third finds it full. The
        // rows of one answer share their group, as the first test checks, so reading the last row
        // is enough.
        auto answer = update(p, event, 10, 2);
        ASSERT_FALSE(answer.refused);
        groups.push_back(answer.rows.back()["group"]);
        if (p == players[2]) {
            EXPECT_EQ(order(answer.rows), std::vector<std::string>{p}) << "alone in the new group";
        }
    }
    EXPECT_EQ(groups[0], groups[1]);
    EXPECT_NE(groups[2], groups[0]);
    // Another league of the same iteration groups on its own.
    const std::string other = installation("other-league");
    // installation() has already made this player the current one, so no actAs is needed. The
    // third player's group still has one of its two places free; if leagues shared groups, this
    // answer would hold two rows instead of one.
    auto answer = update(other, event, 10, 2, 3);
    EXPECT_EQ(order(answer.rows), std::vector<std::string>{other});
}

TEST_F(CompetitionCloudTest, WithoutALeagueRowTheClientAsksForGroupsOfAThousand) {
    const int event = randomEvent();
    CompConfigManager::ExternalSettings =
        support::game::CompetitionWorld::settings(1, true, {{4, 2, 20, 3}});  // no league 1
    std::vector<std::string> players;
    for (const char* n : {"q1", "q2", "q3"})
        players.push_back(installation(n));
    int lastCount = 0;
    for (const auto& p : players) {
        actAs(p);
        // Each player starts from an empty save, so the group and score of the player before are
        // not sent along.
        data->competitionData =
            project::specialEvents::competition::data::CompetitionSaveData::fromObject(nullptr);
        auto manager = CompetitionManager::create();
        manager->refreshEventDataFromConfig();
        auto progress = manager->progressData();
        // Set after the refresh, so the refresh cannot put the configured iteration in place of
        // the random one.
        progress->currentIterationId = event;
        progress->iterationActivated = true;
        progress->grabbedCount = 5;
        EXPECT_EQ(manager->competitionCloud()->updateBody()["limit"], 1000);
        bool done = false;
        manager->competitionCloud()->getCloudData([&](const auto& rows, const auto&) {
            done = true;
            // A failed answer also ends the wait, and -1 then marks it. The count is overwritten
            // for each player, so the last one, who should see all three, decides.
            lastCount = rows ? int(rows->size()) : -1;
        });
        ASSERT_TRUE(LocalBackend::pumpUntil([&] { return done; }));
    }
    EXPECT_EQ(lastCount, 3) << "all three in one group";
}

TEST_F(CompetitionCloudTest, AForeignPlayerIdIsRefused) {
    const int event = randomEvent();
    const std::string owner = installation("owner");
    ASSERT_FALSE(update(owner, event, 40).refused);
    installation("intruder");  // now acting as another installation
    // 999 is far above the owner's 40. Since the higher score stands, it would have stayed in the
    // row if it had been accepted.
    EXPECT_TRUE(update(owner, event, 999).refused);
    bool refused = false, answered = false;
    ParseDB::instance().competitionFindPlayerProgress(
        {{"playerId", owner}, {"eventId", event}}, [&](const json&) { answered = true; },
        [&](const auto&) { refused = true; });
    // Waits for either outcome, so a lookup that is wrongly answered fails at the next check
    // instead of running out of time.
    ASSERT_TRUE(LocalBackend::pumpUntil([&] { return refused || answered; }));
    EXPECT_TRUE(refused);
    actAs(owner);
    // An update with 0 serves as a read: it cannot lower the 40, and its answer brings the row
    // back.
    auto mine = update(owner, event, 0);
    EXPECT_EQ(mine.rows[0]["collected"], 40) << "the intruder's score never landed";
}

// Others see a name without control characters and of at most 32 characters, cut between
// characters; what is stored is what they see.
TEST_F(CompetitionCloudTest, NamesAreBoundedAsOthersSeeThem) {
    // Each of these characters takes four bytes in UTF-8 and two units in UTF-16. A limit counted
    // in units would keep 16 of them and one counted in bytes 8, so 32 left over shows that whole
    // characters are counted.
    std::string smiles, smiles32;
    for (int i = 0; i < 40; ++i)
        smiles += "\U0001F600";
    for (int i = 0; i < 32; ++i)
        smiles32 += "\U0001F600";
    struct Case {
        const char* name;
        std::string sent;
        std::string seen;
    };
    // In the control case the tab, the line feed, 0x07, 0x7F and U+0085 go and "Anna!" remains;
    // the literal is split after \x07 because the next "a" would be read as part of the hex
    // number. The accented case has 31 + 2 = 33 characters and loses the last one, though the 32
    // that stay take 33 bytes.
    const std::vector<Case> cases = {
        {"short", "Anna", "Anna"},
        {"exactly 32", std::string(32, 'k'), std::string(32, 'k')},
        {"long", std::string(40, 'k'), std::string(32, 'k')},
        {"control characters",
         "A\tn\nn\x07"
         "a\x7f!\u0085",
         "Anna!"},
        {"letters outside the basic plane", smiles, smiles32},
        {"accented letters", std::string(31, 'e') + "\u00EB\u00EB",
         std::string(31, 'e') + "\u00EB"},
        {"empty", "", ""},
    };
    const int event = randomEvent();
    const std::string watcher = installation("watcher");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string p = installation(std::string("named-") + std::to_string(&c - &cases[0]));
        ASSERT_FALSE(update(p, event, 10, 1000, 1, -1, c.sent).refused);
        // Another player of the group reads the row.
        actAs(watcher);
        // The watcher's own update is how it gets to see the rows of the group; its score of 1
        // does not matter.
        const auto answer = update(watcher, event, 1);
        ASSERT_FALSE(answer.refused);
        // Without this flag a missing row would pass unnoticed, as the loop would compare nothing.
        bool found = false;
        for (const auto& r : answer.rows)
            if (r.value("playerId", "") == p) {
                found = true;
                // The fallback "?" tells a row without a name from one whose name is empty, which
                // is what the last case expects.
                EXPECT_EQ(r.value("playerName", "?"), c.seen);
            }
        EXPECT_TRUE(found);
    }
}

TEST_F(CompetitionCloudTest, IterationRowsComeNewestFirstAndTheSeedRuns) {
    auto reply = await([](auto cb) {
        project::cloud::Parse::Get(CompConfigManager::CLASS_NAME, nullptr, nullptr, cb,
                                   [cb](const auto&) { cb(nullptr); });
    });
    ASSERT_TRUE(reply && reply->contains("results"));
    const auto& rows = (*reply)["results"];
    ASSERT_FALSE(rows.empty());
    // The dates are compared as text, which follows time as long as they are written with a fixed
    // width. Equal starts are allowed, and a single row passes.
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_GE(rows[i - 1]["startAt"].get<std::string>(), rows[i]["startAt"].get<std::string>());
    // The seeded iteration runs now and passes the client's rules.
    const auto valid =
        project::specialEvents::competition::config::CompetitionConfigValidator::getValidConfigList(
            rows);
    ASSERT_TRUE(valid);
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    // Older or later iterations may be listed too, so one that runs now is enough.
    bool running = false;
    for (const auto& it : *valid)
        running = running || it.runsAt(now);
    EXPECT_TRUE(running);
}

}  // namespace
