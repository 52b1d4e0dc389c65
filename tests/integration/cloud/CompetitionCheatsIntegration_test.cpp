// The cheat panel's group fill against the real local back end: with the back end's development
// switch on, the five invented players join the developer's own group; with it off, the first
// is refused and the fill ends there; and even with it on, nobody fills a group without a player
// of its own in it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <memory>
#include <random>
#include <set>
#include <string>

#include "platform/net/HttpClient.h"
#include "project/app/Application.h"
#include "project/cheats/CompetitionCheats.h"
#include "project/cloud/Parse.h"
#include "project/cloud/ParseDB.h"
#include "project/data/AppData.h"
#include "project/specialEvents/competition/data/CompetitionProgressData.h"
#include "project/specialEvents/competition/data/CompetitionSaveData.h"
#include "support/game/LocalBackend.h"
#include "support/game/LocalBackendTest.h"

namespace {

using nlohmann::json;
using project::cheats::CompetitionCheats;
using project::cloud::ParseDB;
using support::game::LocalBackend;

int randomEvent() {
    static std::mt19937 rng{std::random_device{}()};
    return 200000 + int(rng() % 1'000'000'000);
}

// The development switch is one setting of the whole back end, which the suite's programs share
// and run side by side: a test that turns it off holds this lock from before it changes it until
// it is back on, so no other such test sees it turned under its feet.
class SwitchLock {
public:
    SwitchLock() : _fd(::open("/tmp/gf2-dev-test-players.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
        if (_fd >= 0)
            ::flock(_fd, LOCK_EX);
    }
    ~SwitchLock() {
        if (_fd >= 0)
            ::close(_fd);
    }
    SwitchLock(const SwitchLock&) = delete;
    SwitchLock& operator=(const SwitchLock&) = delete;

private:
    int _fd;
};

class CompetitionCheatsCloudTest : public support::game::LocalBackendTest {
protected:
    void SetUp() override {
        _switchLock = std::make_unique<SwitchLock>();
        LocalBackendTest::SetUp();
        if (IsSkipped())
            return;
        project::app::Application::instance().parseDB = &ParseDB::instance();
    }
    void TearDown() override {
        if (!IsSkipped())
            setSwitch(true);  // as local play has it
        LocalBackendTest::TearDown();
        _switchLock.reset();
    }
    std::unique_ptr<SwitchLock> _switchLock;
    static void setSwitch(bool on) {
        const auto r = backend().master(
            platform::net::Method::Put, "config",
            {{"params", {{"devTestPlayers", on}}}, {"masterKeyOnly", {{"devTestPlayers", true}}}});
        ASSERT_EQ(r.status, 200) << r.body.dump();
    }
    // The player's own score update; the group it is in.
    int join(const std::string& playerId, int eventId) {
        std::optional<json> reply = await([&](auto done) {
            ParseDB::instance().updateCompetition(
                {{"playerId", playerId},
                 {"playerName", "me"},
                 {"eventId", eventId},
                 {"collected", 40},
                 {"league", 2},
                 {"group", -1},
                 {"level", 20},
                 {"limit", 100}},
                [done](const json& r) { done(r); }, [done](const auto&) { done(nullptr); });
        });
        if (!reply || !reply->is_object() || !(*reply)["result"].is_array() ||
            (*reply)["result"].empty())
            return -1;
        return (*reply)["result"][0].value("group", -1);
    }
    void progress(int eventId, int group) {
        auto& p = *data->competitionData->progressData;
        p.currentIterationId = eventId;
        p.currentLeague = 2;
        p.group = group;
    }
    void fill() {
        CompetitionCheats::fillGroup();
        EXPECT_TRUE(LocalBackend::pumpUntil([] {
            auto http = project::cloud::Parse::httpClient();
            return !http || http->pending() == 0;
        }));
    }
    // The ids in the iteration's rows, read with the master key.
    static std::set<std::string> members(int eventId, int group) {
        std::set<std::string> ids;
        for (const auto& r : backend().rows("CompetitionScore", {{"eventId", eventId}})) {
            EXPECT_EQ(r.value("group", -1), group) << r.dump();
            EXPECT_EQ(r.value("league", -1), 2) << r.dump();
            ids.insert(r.value("playerId", ""));
        }
        return ids;
    }
};

TEST_F(CompetitionCheatsCloudTest, TheSwitchDecidesWhetherTheInventedPlayersJoinTheOwnGroup) {
    struct Case {
        bool on;
        int sent;
        std::set<std::string> invented;
    };
    const Case cases[] = {{true, 5, {"test0", "test1", "test2", "test3", "test4"}}, {false, 1, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.on ? "switch on" : "switch off");
        setSwitch(c.on);
        const int event = randomEvent();
        const std::string me = newPlayer();
        const int group = join(me, event);
        ASSERT_GE(group, 1);
        progress(event, group);
        fill();
        EXPECT_EQ(CompetitionCheats::fillCounter(), c.sent);
        auto expected = c.invented;
        expected.insert(me);
        EXPECT_EQ(members(event, group), expected);
    }
}

TEST_F(CompetitionCheatsCloudTest, NobodyFillsAGroupWithoutAPlayerOfItsOwnInIt) {
    setSwitch(true);
    const int event = randomEvent();
    const std::string owner = newPlayer();
    const int group = join(owner, event);
    ASSERT_GE(group, 1);
    // Another installation names that group.
    reinstall();
    project::app::Application::instance().parseDB = &ParseDB::instance();
    newPlayer();
    progress(event, group);
    fill();
    EXPECT_EQ(CompetitionCheats::fillCounter(), 1) << "the first call is refused";
    EXPECT_EQ(members(event, group), std::set<std::string>{owner});
}

}  // namespace
