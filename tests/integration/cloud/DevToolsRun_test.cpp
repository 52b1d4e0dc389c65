// The cheat panel in the whole game of a developer build, against the local back end: the game
// (Main on a headless GL runtime, started as with --dev-tools) plays
// docs/screens/dev-tools-actions.script over a save of a player at level 10. Each frame the test
// notes what the panel's taps did: "open 72" opens levels 1 to 72, "Welcome Dialog" brings
// the level-up welcome half a second later, "mainDialog" refreshes the map and shows the
// leaderboard with the generated test rows on the new one, "Add 1 Day" moves the online time a
// day on once it is measured again, and the QA tab opens the two event cheat windows. The
// script's pictures are the README's (GF_UPDATE_SCREENS=<folder> copies them there).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <string>

#include "DIZeroroRezor.h"
#include "Main.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/app/Script.h"
#include "platform/assets/AssetPaths.h"
#include "platform/core/Clock.h"
#include "platform/core/ServiceContext.h"
#include "platform/device/DataFolder.h"
#include "platform/device/DeviceFacts.h"
#include "platform/store/Store.h"
#include "project/app/Application.h"
#include "project/cheats/EndlessLevelsCheatDialog.h"
#include "project/cheats/SantaQuestCheatDialog.h"
#include "project/cloud/CloudManager.h"
#include "project/cloud/Parse.h"
#include "project/cloud/ParseDB.h"
#include "project/data/AppData.h"
#include "project/managers/OnlineTimeManager.h"
#include "project/screen/Screen.h"
#include "project/screen/ScreenManager.h"
#include "project/screen/levelPack/LevelPack.h"
#include "project/specialEvents/competition/CompetitionMainDialog.h"
#include "project/specialEvents/levelUp/LevelUpData.h"
#include "project/specialEvents/levelUp/LevelUpSavableData.h"
#include "project/specialEvents/levelUp/LevelUpWelcomeDialog.h"
#include "project/specialEvents/pot/PotManager.h"
#include "support/app/TempDir.h"
#include "support/app/TestRuntime.h"
#include "support/device/FakeAlertService.h"
#include "support/device/FakeDeviceFacts.h"
#include "support/game/LocalBackend.h"
#include "support/store/MemoryStore.h"

namespace {

namespace fs = std::filesystem;
using project::cheats::EndlessLevelsCheatDialog;
using project::cheats::SantaQuestCheatDialog;
using project::specialEvents::competition::CompetitionMainDialog;
using project::specialEvents::levelUp::LevelUpWelcomeDialog;
using support::game::LocalBackend;

const fs::path SCRIPT = fs::path(GF_SOURCE_DIR) / "docs" / "screens" / "dev-tools-actions.script";
// The pictures the README shows.
const char* const PICTURES[] = {"cheats-welcome", "cheats-competition", "cheats-leaderboard",
                                "cheats-santa", "cheats-endless"};
constexpr int SAVE_LEVEL = 10;
// "open 72" below level 72 opens levels 1 to 72.
constexpr int OPENED_TO = 72;
constexpr std::int64_t DAY_MS = 24 * 3600 * 1000LL;

// The frames of the script's taps (docs/screens/dev-tools-actions.script).
constexpr std::int64_t OPEN_72 = 340, NEXT_TAB = 380, WELCOME = 420, MAIN_DIALOG = 610,
                       ADD_DAY = 860, MENU_CLOSED = 980, SANTA = 1100, ENDLESS = 1280;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string freshId(const std::string& prefix) {
    static std::mt19937_64 rng{std::random_device{}()};
    char digits[20];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(rng()));
    return prefix + "-" + digits;
}

std::int64_t realNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The open dialog of that kind on the current screen.
template <class T>
std::shared_ptr<T> openDialog() {
    const auto& screens = project::app::Application::instance().screenManager;
    const auto screen = screens ? screens->currentScreen : nullptr;
    if (!screen)
        return nullptr;
    for (const auto& d : screen->dialogs)
        if (auto found = std::dynamic_pointer_cast<T>(d); found && !found->isDisposed)
            return found;
    return nullptr;
}

class DevToolsRun : public ::testing::Test {
protected:
    void SetUp() override {
        platform::core::ServiceContext::resetForTests();
        auto& backend = LocalBackend::shared();
        if (!backend.available())
            GTEST_SKIP() << "the local back end cannot run here: missing "
                         << backend.unavailableReason();
        backend.useForGame();
        facts = std::make_shared<support::device::FakeDeviceFacts>();
        facts->device = freshId("dev");
        facts->installation = freshId("inst");
        platform::device::DeviceFacts::setShared(facts);
        platform::device::DataFolder::set(dir.path() / "data");
        platform::assets::AssetPaths::setApplicationDirectory(GF_BINARY_DIR);
    }
    void TearDown() override {
        project::app::Application::withDevTools = false;
        platform::core::ServiceContext::resetForTests();
    }

    // A player at level 10 who has seen the tips, taken today's daily bonus, seen the empty pot
    // and whose level-up event waits for its next chest: no dialog of its own comes on the map.
    void writeSave(project::data::AppData& data) {
        data.stars.assign(static_cast<std::size_t>(data.maxLevelCount()), 0);
        data.scores.assign(static_cast<std::size_t>(data.maxLevelCount()), 0);
        for (int level = 1; level <= SAVE_LEVEL; ++level)
            data.stars[static_cast<std::size_t>(level - 1)] = 3;
        data.setMaxDoneLevel(SAVE_LEVEL);
        data.wasTip1 = data.wasTip4 = data.wasTip6 = data.wasTip8 = data.wasTip10 = true;
        using project::cloud::CloudManager;
        const auto today = CloudManager::localDayOf(realNowMs());
        data.lastSmartDailyBonusTimestamp =
            static_cast<double>(CloudManager::localMidnightMs(today.year, today.month, today.day));
        data.smartDailyBonusIndex = 1;
        using project::specialEvents::levelUp::LevelUpData;
        data.levelUp = std::make_shared<project::specialEvents::levelUp::LevelUpSavableData>();
        data.levelUp->data = std::make_shared<LevelUpData>();
        data.levelUp->data->chestState = LevelUpData::STATE_WAIT_NEXT_CHEST;
        data.levelUp->data->welcomeShowed = true;
        data.levelUp->data->chestOpenTime = realNowMs();
        project::specialEvents::pot::PotManager::setSeenEmptyPot(true);
        data.write();
    }

    std::shared_ptr<support::device::FakeDeviceFacts> facts;
    support::app::TempDir dir{"gf_dev_tools_run"};
};

// What the frames showed, by the frame it was first seen at (-1: never).
struct Seen {
    std::int64_t opened = -1;       // maxDoneLevel 82
    std::int64_t welcome = -1;      // the level-up welcome
    std::int64_t leaderboard = -1;  // the leaderboard with the test rows, on a new map
    std::size_t leaderboardRows = 0;
    std::int64_t santa = -1, santaGone = -1, endless = -1;
    std::optional<std::int64_t> shiftBefore, shiftAfter;  // online minus device time
};

TEST_F(DevToolsRun, EachTapOfTheScriptDoesWhatItsButtonSays) {
    auto store = support::store::MemoryStore::create();
    orrinFramework::util::DeviceAdapt::setScaleFactor(2);
    {
        auto data = std::make_shared<project::data::AppData>(store);
        project::app::Application::instance().data = data;
        data->initialize();
        writeSave(*data);
    }
    project::app::Application::resetInstance();
    orrinFramework::util::DeviceAdapt::setScaleFactor(0);
    project::cloud::ParseDB::resetInstance();
    platform::core::ServiceContext::reset<project::cloud::Parse>();
    platform::store::Store::setDevice(store);

    std::string text = readFile(SCRIPT);
    ASSERT_FALSE(text.empty()) << SCRIPT;
    text = std::regex_replace(text, std::regex("screenshot /tmp/gf-"),
                              "screenshot " + (dir.path() / "").string());
    const auto script = platform::app::Script::parse(text, SCRIPT.filename().string());

    std::unique_ptr<support::app::TestRuntime> runtime;
    try {
        runtime = std::make_unique<support::app::TestRuntime>(support::app::TestRuntime::Options{
            .width = 512, .height = 384, .gl = true, .startMs = realNowMs()});
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no offscreen GL: " << e.what();
    }
    auto& rt = *runtime;
    auto alerts = std::make_shared<support::device::FakeAlertService>();
    DIZeroroRezor::setAlertService(alerts);
    project::app::Application::withDevTools = true;  // as --dev-tools
    Main main(rt.runtime());
    rt->setScript(script);
    auto& app = project::app::Application::instance();
    ASSERT_TRUE(app.cheats) << "the panel of a developer build started with --dev-tools";

    Seen seen;
    std::shared_ptr<project::screen::Screen> mapBeforeRefresh;
    const auto shift = [&]() -> std::optional<std::int64_t> {
        const auto& time = app.onlineTimeManager;
        if (!time || !time->isOnlineTimeReceived())
            return std::nullopt;
        return time->getTimeNow() - platform::core::Clock::device().nowMs();
    };
    while (rt->frameCount() < script.lastFrame() && rt->waitFailure().empty()) {
        if (alerts->unanswered() > 0)
            alerts->answer(0);  // the privacy policy's acceptance
        rt->stepFrames(1);
        const std::int64_t frame = rt->frameCount();
        if (seen.opened < 0 && app.data && app.data->maxDoneLevel() == OPENED_TO)
            seen.opened = frame;
        if (seen.welcome < 0 && openDialog<LevelUpWelcomeDialog>())
            seen.welcome = frame;
        if (frame == MAIN_DIALOG - 1)
            mapBeforeRefresh = app.screenManager->currentScreen;
        if (seen.leaderboard < 0 && frame >= MAIN_DIALOG)
            if (const auto board = openDialog<CompetitionMainDialog>()) {
                seen.leaderboard = frame;
                seen.leaderboardRows = board->playersData().size();
                EXPECT_NE(app.screenManager->currentScreen, mapBeforeRefresh)
                    << "the leaderboard stands on the refreshed map";
                EXPECT_TRUE(std::dynamic_pointer_cast<project::screen::levelPack::LevelPack>(
                    app.screenManager->currentScreen));
            }
        if (frame == ADD_DAY - 1)
            seen.shiftBefore = shift();
        if (frame == MENU_CLOSED)
            seen.shiftAfter = shift();
        if (seen.santa < 0 && openDialog<SantaQuestCheatDialog>())
            seen.santa = frame;
        if (seen.santa >= 0 && seen.santaGone < 0 && !openDialog<SantaQuestCheatDialog>())
            seen.santaGone = frame;
        if (seen.endless < 0 && openDialog<EndlessLevelsCheatDialog>())
            seen.endless = frame;
    }
    ASSERT_TRUE(rt->waitFailure().empty()) << rt->waitFailure();
    for (const auto& e : rt.errors())
        ADD_FAILURE() << e;

    // "open 72" right at its tap, before the next tab's.
    EXPECT_GE(seen.opened, OPEN_72);
    EXPECT_LT(seen.opened, NEXT_TAB);
    for (int level = 1; level <= OPENED_TO; ++level) {
        EXPECT_EQ(app.data->scores[static_cast<std::size_t>(level - 1)], 500) << level;
        const int stars = app.data->stars[static_cast<std::size_t>(level - 1)];
        EXPECT_TRUE(stars >= 1 && stars <= 3) << level;
    }
    // The welcome half a second after its tap.
    EXPECT_GE(seen.welcome, WELCOME + 25);
    EXPECT_LT(seen.welcome, WELCOME + 60);
    // The leaderboard with the generated rows (a new player has no answer of the back end), in
    // the refreshed map's queue: after the map's own competition welcome, which the script's
    // later taps close.
    EXPECT_GE(seen.leaderboard, MAIN_DIALOG);
    EXPECT_LT(seen.leaderboard, MENU_CLOSED);
    EXPECT_EQ(seen.leaderboardRows, CompetitionMainDialog::generateTestData().size());
    // A day on; the rest of the two measured offsets differs by how far the frames ran ahead of
    // or behind the real clock in between.
    ASSERT_TRUE(seen.shiftBefore) << "the online time was measured before the tap";
    ASSERT_TRUE(seen.shiftAfter) << "and again after it";
    EXPECT_NEAR(static_cast<double>(*seen.shiftAfter - *seen.shiftBefore),
                static_cast<double>(DAY_MS), 60000.0);
    // The two event cheat windows, the first closed by the tap above it before the second.
    EXPECT_GE(seen.santa, SANTA);
    EXPECT_GT(seen.santaGone, seen.santa);
    EXPECT_LT(seen.santaGone, ENDLESS);
    EXPECT_GE(seen.endless, ENDLESS);

    for (const char* name : PICTURES) {
        const fs::path picture = dir.path() / (std::string(name) + ".png");
        EXPECT_TRUE(fs::exists(picture)) << picture;
        if (const char* keep = std::getenv("GF_UPDATE_SCREENS"); keep && fs::exists(picture))
            fs::copy_file(picture, fs::path(keep) / picture.filename(),
                          fs::copy_options::overwrite_existing);
    }
}

}  // namespace
