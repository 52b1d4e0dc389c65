/*
 * Drives the real game program from a prepared save through to its pictures, against the local
 * back end. A test may first write a save, which becomes the device store, and then calls
 * startGame, which builds the runtime, the alert service and Main in that order. From there the
 * frames go through step, which also answers alerts; until, frames and playScript are loops around
 * it that stop once the runtime reports a failed wait. TearDown takes the game down before the
 * runtime it was built on.
 */
#include "support/game/WholeGameRun.h"

#include <chrono>
#include <regex>

#include "DIZeroroRezor.h"
#include "Main.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/assets/AssetPaths.h"
#include "platform/core/ServiceContext.h"
#include "platform/device/DataFolder.h"
#include "platform/device/DeviceFacts.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Stage.h"
#include "platform/store/Store.h"
#include "project/app/AppLayers.h"
#include "project/cloud/CloudManager.h"
#include "project/cloud/Parse.h"
#include "project/cloud/ParseDB.h"
#include "project/data/AppData.h"
#include "project/specialEvents/levelUp/LevelUpData.h"
#include "project/specialEvents/levelUp/LevelUpSavableData.h"
#include "support/game/GameProgram.h"
#include "support/game/LocalBackend.h"
#include "support/game/LocalBackendTest.h"
#include "support/store/MemoryStore.h"

namespace support::game {

WholeGameRun::WholeGameRun(const std::string& folder) : dir(folder) {}

WholeGameRun::~WholeGameRun() = default;

// ---- set-up and tear-down -------------------------------------------------------------------
void WholeGameRun::SetUp() {
    platform::core::ServiceContext::resetForTests();
    // Skips before any facts or folders are set, with the back end's own reason as the message.
    if (const auto why = LocalBackend::shared().useForGameOrWhyNot(); !why.empty())
        GTEST_SKIP() << why;
    facts = std::make_shared<support::device::FakeDeviceFacts>();
    // The back end is shared, so new device and installation ids keep this run apart from the rows
    // of others.
    facts->device = freshId("dev");
    facts->installation = freshId("inst");
    platform::device::DeviceFacts::setShared(facts);
    platform::device::DataFolder::set(dir.path() / "data");
    platform::assets::AssetPaths::setApplicationDirectory(GF_BINARY_DIR);
}

void WholeGameRun::TearDown() {
    // Main was constructed on this runtime, so it has to go first.
    game.reset();
    runtime.reset();
    platform::core::ServiceContext::resetForTests();
}

std::int64_t WholeGameRun::realNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// ---- the save -----------------------------------------------------------------------------
void WholeGameRun::writeSave(const std::function<void(project::data::AppData&)>& fill) {
    // The save is filled through a temporary AppData on this store, and the same store is then
    // handed to the game as the device's. This must happen before startGame, or the game starts
    // without the save.
    auto store = support::store::MemoryStore::create();
    // The saves are written at the scale the game's own start sets later.
    orrinFramework::util::DeviceAdapt::setScaleFactor(2);
    {
        auto data = std::make_shared<project::data::AppData>(store);
        app().data = data;
        data->initialize();
        fill(*data);
        data->write();
    }
    // Drops the application, cloud and scale state that filling the save left behind, so the game
    // starts as in a new process and finds just the stored data.
    project::app::Application::resetInstance();
    orrinFramework::util::DeviceAdapt::setScaleFactor(0);
    project::cloud::ParseDB::resetInstance();
    platform::core::ServiceContext::reset<project::cloud::Parse>();
    platform::store::Store::setDevice(store);
}

std::string WholeGameRun::newCloudPlayer() {
    std::optional<nlohmann::json> made;
    // The answer comes through a callback, so the back end is pumped until it has filled made;
    // running out of time records a failure and gives an empty id.
    project::cloud::ParseDB::instance().createNewPlayer([&](const nlohmann::json& v) { made = v; });
    if (!LocalBackend::pumpUntil([&] { return made.has_value(); })) {
        ADD_FAILURE() << "the back end made no player";
        return "";
    }
    const std::string id = made->value("objectId", "");
    EXPECT_FALSE(id.empty()) << made->dump();
    return id;
}

// Marks today's bonus in the local record and, when a player id is given, in that player's cloud
// row, so both sides agree on day and index. An empty id leaves the cloud untouched.
void WholeGameRun::markDailyBonusTaken(project::data::AppData& data, const std::string& playerId) {
    using project::cloud::CloudManager;
    const auto today = CloudManager::localDayOf(realNowMs());
    // The local record holds the start of the day, not the moment: at 14:30 it stores that day's
    // local midnight in milliseconds.
    data.lastSmartDailyBonusTimestamp =
        static_cast<double>(CloudManager::localMidnightMs(today.year, today.month, today.day));
    data.smartDailyBonusIndex = 1;
    if (playerId.empty())
        return;
    const auto marked = LocalBackend::shared().master(
        platform::net::Method::Put, "classes/Player/" + playerId,
        {{"SmartDailyBonusDate",
          {{"fullYear", today.year}, {"month", today.month}, {"date", today.day}}},
         {"SmartDailyBonusIndex", 1}});
    EXPECT_EQ(marked.status, 200) << marked.body.dump();
}

void WholeGameRun::levelUpWaitsForItsNextChest(project::data::AppData& data) {
    using project::specialEvents::levelUp::LevelUpData;
    // Replaces whatever level-up progress the data had with a new state, whose chest time is the
    // present.
    data.levelUp = std::make_shared<project::specialEvents::levelUp::LevelUpSavableData>();
    data.levelUp->data = std::make_shared<LevelUpData>();
    data.levelUp->data->chestState = LevelUpData::STATE_WAIT_NEXT_CHEST;
    data.levelUp->data->welcomeShowed = true;
    data.levelUp->data->chestOpenTime = realNowMs();
}

// ---- the game -------------------------------------------------------------------------------
bool WholeGameRun::startGame(const std::filesystem::path& scriptFile,
                             const std::function<void()>& beforeMain) {
    if (!scriptFile.empty()) {
        std::string text = readFile(scriptFile);
        EXPECT_FALSE(text.empty()) << scriptFile;
        if (text.empty())
            return false;
        // The script's fixed picture paths move to this run's folder: "screenshot
        // /tmp/gf-menu.png" becomes "screenshot <dir>/menu.png". Joining an empty name gives the
        // path its closing slash.
        text = std::regex_replace(text, std::regex("screenshot /tmp/gf-"),
                                  "screenshot " + (dir.path() / "").string());
        script = platform::app::Script::parse(text, scriptFile.filename().string());
    }
    std::string noGl;
    try {
        // The device clock at the real date: the back end's windows run now.
        runtime = std::make_unique<support::app::TestRuntime>(support::app::TestRuntime::Options{
            .width = 512, .height = 384, .gl = true, .startMs = realNowMs()});
    } catch (const std::exception& e) {
        // A runtime that cannot be made leaves the pointer null, which becomes a skip below
        // instead of a failure.
        noGl = e.what();
    }
    if (!runtime) {
        // GTEST_SKIP returns without a value, which a bool function cannot do, so it runs inside a
        // lambda and the false is returned separately.
        [&] { GTEST_SKIP() << "no offscreen GL: " << noGl; }();
        return false;
    }
    // Installed before Main is built, so alerts raised during its start already reach the fake;
    // step relies on it too.
    alerts = std::make_shared<support::device::FakeAlertService>();
    DIZeroroRezor::setAlertService(alerts);
    if (beforeMain)
        beforeMain();
    game = std::make_unique<Main>(rt().runtime());
    if (script)
        rt()->setScript(*script);
    // Also false when an expectation in beforeMain failed, so callers can stop on it.
    return !HasFailure();
}

// ---- stepping it ------------------------------------------------------------------------------
void WholeGameRun::step() {
    // The privacy policy's acceptance, the one alert of a start.
    if (alerts->unanswered() > 0)
        alerts->answer(0);
    // The alert is answered before the frame, so the game meets the answer in this same step.
    rt()->stepFrames(1);
}

// The condition is tested before each step, so one that already holds costs no frame, and once
// more after the last step. With a limit of 3 it is tested up to four times. A failed script wait
// ends the loop early with false.
bool WholeGameRun::until(const std::function<bool()>& done, int limit) {
    for (int n = 0; n < limit; ++n) {
        if (done())
            return true;
        step();
        if (!rt()->waitFailure().empty())
            return false;
    }
    return done();
}

void WholeGameRun::frames(int n) {
    // A condition that is never met makes until run all n frames, while keeping its early stop on
    // a failed wait.
    until([] { return false; }, n);
}

void WholeGameRun::playScript(const std::function<void()>& eachFrame) {
    ASSERT_TRUE(script) << "the game was started without a script";
    // A fatal failure inside eachFrame returns just from that callback, so it is tested here to
    // end the playback.
    while (rt()->frameCount() < script->lastFrame() && rt()->waitFailure().empty() &&
           !HasFatalFailure()) {
        step();
        if (eachFrame)
            eachFrame();
    }
}

void WholeGameRun::checkCleanRun() {
    ASSERT_TRUE(rt()->waitFailure().empty()) << rt()->waitFailure();
    for (const auto& e : rt().errors())
        ADD_FAILURE() << e;
}

void WholeGameRun::tapOn(const platform::display::DisplayObject& object) {
    // Waits until the gate layer is empty or absent, so the tap does not fall into a change of
    // screen.
    ASSERT_TRUE(until([] {
        const auto& layers = app().layers;
        return !layers || !layers->gate || layers->gate->numChildren() == 0;
    })) << "a screen change never ended";
    // Bounds are taken in stage coordinates, as tapStage receives them: a box at x 100 and 40 wide
    // is tapped at x 120.
    const auto box = object.getBounds(rt()->stage().get());
    runtime->tapStage(box.x + box.width / 2, box.y + box.height / 2);
    frames(2);
}

// ---- what it shows ----------------------------------------------------------------------------
std::string WholeGameRun::dialogNames() {
    // Stays empty without a screen. The type names are the compiler's own and may be mangled, so
    // use the text in messages, not for comparisons.
    std::string out;
    if (const auto s = screen()) {
        out = "screen " + s->name + ", dialogs:";
        for (const auto& d : s->dialogs)
            out += std::string(" ") + typeid(*d).name();
    }
    return out;
}

// ---- its pictures -----------------------------------------------------------------------------
void WholeGameRun::picture(const std::string& name) {
    // The picture is requested for the next frame, and two frames are stepped so that the file
    // exists before it is kept.
    rt()->requestScreenshot((dir.path() / (name + ".png")).string(), rt()->frameCount() + 1);
    frames(2);
    keepPictures({name});
}

void WholeGameRun::keepPictures(const std::vector<std::string>& names) {
    // The qualified name is needed: inside the class, keepPictures alone finds this method and
    // hides the free function.
    support::game::keepPictures(dir.path(), names);
}

}  // namespace support::game
