/*
 * Puts fake devices under the real app objects, so that level-up dialogs can be opened, tapped and
 * timed without a network, a disk or a real clock. SetUp installs the clock, the HTTP client and
 * the store before start() builds the app data over that store. A test then makes a manager with
 * event(), opens a dialog with show() and moves time with run(), which drives the device clock,
 * the frames and the tweens together. restart() carries nothing over but the record last flushed
 * to the store, which is how a test models a killed process.
 */
#pragma once
// The level-up dialogs on a plain screen: the screen fixture's stage, layers and main clock, a
// save store in memory that a restart reads back, a manual device clock that moves with the
// frames, a recording HTTP client for the cloud rows, the event's real manager, and the event's
// art in memory (so a dialog builds inside its opening unless a test unloads it).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/AssetPaths.h"
#include "platform/core/Clock.h"
#include "platform/net/HttpClient.h"
#include "platform/tween/PropertyTweener.h"
#include "project/app/GameBlocker.h"
#include "project/cloud/CloudManager.h"
#include "project/data/AppData.h"
#include "project/dialog/Dialog.h"
#include "project/screen/Screen.h"
#include "project/screen/ScreenFixture.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/specialEvents/levelUp/LevelUpManager.h"
#include "project/specialEvents/levelUp/LevelUpResources.h"
#include "support/assets/AssetFixtures.h"
#include "support/game/LevelUpWorld.h"
#include "support/net/FakeHttpClient.h"
#include "support/store/MemoryStore.h"

namespace levelup_test {

class BlankScreen : public project::screen::Screen {
public:
    BlankScreen() : Screen("blank") {}
};

class LevelUpDialogsFixture : public screen_test::ScreenFixture {
protected:
    using Manager = project::specialEvents::levelUp::LevelUpManager;
    using Data = project::specialEvents::levelUp::LevelUpData;
    // Both spans are in milliseconds, the unit of the device clock, so HOUR comes to 3'600'000.
    static constexpr std::int64_t MIN = 60'000;
    static constexpr std::int64_t HOUR = 60 * MIN;
    static constexpr std::int64_t NOW = 1'805'011'200'000;

    void SetUp() override {
        ScreenFixture::SetUp();
        clock = std::make_shared<platform::core::ManualClock>(NOW);
        platform::core::Clock::setDevice(clock);
        http = support::net::FakeHttpClient::create();
        http->respond(platform::net::Method::Post, "",
                      support::net::FakeHttpClient::ok(R"({"objectId":"x1"})", 201));
        http->respond(platform::net::Method::Put, "", support::net::FakeHttpClient::ok("{}"));
        platform::net::HttpClient::setDevice(http);
        store = support::store::MemoryStore::create();
        // start() builds the app data over `store`, so the store has to exist by now.
        start();
        app().gameBlocker = std::make_shared<project::app::GameBlocker>();
        platform::assets::AssetPaths::setApplicationDirectory(GF_BINARY_DIR);
        showScreen();
        loadArt();
    }
    // The manager and the screen go first, while the base fixture's stage still stands. The config
    // and the art are static and would otherwise carry over into the next test.
    void TearDown() override {
        manager.reset();
        screen.reset();
        Manager::ParseConfig = nullptr;
        project::specialEvents::levelUp::LevelUpResources::dispose();
        ScreenFixture::TearDown();
        // Comes after the base teardown, so anything there that asks for the time still gets the
        // manual clock.
        platform::core::Clock::setDevice(nullptr);
    }

    // Builds the app data and the cloud manager over whatever `store` holds: nothing in SetUp, the
    // flushed record in restart().
    void start() {
        auto data = std::make_shared<project::data::AppData>(store);
        app().data = data;
        data->initialize();
        data->setPlayerId("me");
        app().cloudManager = std::make_shared<project::cloud::CloudManager>();
    }
    // What a restart reads: a new save store over the last flushed copy, a new manager.
    void restart(const nlohmann::json& remote = support::game::LevelUpWorld::settings()) {
        // The old screen is destroyed while the app data and manager it was built on still exist;
        // a screen already disposed is left alone.
        if (screen && !screen->isDisposed)
            screen->destroy();
        auto stored = store->stored(project::data::AppData::RECORD_NAME);
        // The new store gets that one record and nothing else, so a value changed but not flushed
        // before the restart is lost. With no record the store stays empty, as on a first start.
        store = support::store::MemoryStore::create();
        if (stored)
            store->putStored(project::data::AppData::RECORD_NAME, *stored);
        app().data.reset();
        app().eventsManager.reset();
        start();
        // The config is set before the new manager is made, and the refresh below runs last, once
        // the data, the config and the app's link to the manager are in place.
        Manager::ParseConfig = remote;
        app().eventsManager = std::make_shared<project::specialEvents::SpecialEventsManager>();
        manager = std::make_shared<Manager>();
        app().eventsManager->levelUp = manager;
        manager->refreshEventDataFromConfig();
        showScreen();
    }
    void showScreen() {
        screen = std::make_shared<BlankScreen>();
        screens().changeScreen(screen, false);
        // The fixture reports the resources as loaded itself, instead of waiting for a loader.
        screens().onResourceLoaded();
    }
    // Destroying a dialog can release the art, so tests that open one dialog after another call
    // this before each.
    void loadArt() {
        bool ready = false;
        project::specialEvents::levelUp::LevelUpResources::load([&ready] { ready = true; });
        ASSERT_TRUE(support::assets::pumpUntil([&] { return ready; })) << "no level-up art";
    }
    std::shared_ptr<Manager> event(
        int maxDone, int state, const std::function<void(Data&)>& tweak = {},
        const nlohmann::json& remote = support::game::LevelUpWorld::settings()) {
        manager = support::game::LevelUpWorld::make(
            maxDone, support::game::LevelUpWorld::record(state, tweak), remote);
        return manager;
    }
    // -100 stands for "no manager"; savedState() uses the same value for "nothing stored".
    int state() const { return manager ? manager->chestState() : -100; }
    // The state as the last flush stored it.
    int savedState() const {
        const auto s = store->stored(project::data::AppData::RECORD_NAME);
        // The checks run from the outside in: no record at all, no event row in it, a row with
        // null data.
        if (!s || !s->contains("levelUp") || (*s)["levelUp"]["data"].is_null())
            return -100;
        return (*s)["levelUp"]["data"]["chestState"].get<int>();
    }
    template <class T>
    std::shared_ptr<T> show() {
        auto d = project::dialog::Dialog::create<T>();
        screen->addDialog(d);
        return d;
    }
    // Frames with the device clock moving along (1/60 s each).
    void run(double s) {
        // Rounds up to whole frames. The 0.999 stays under 1 so that a whole count gains no extra
        // frame: 0.6 s gives 36 frames, 0.44 s gives 26.4 and so 27. A negative time runs none.
        const int n = static_cast<int>(s * 60 + 0.999);
        for (int i = 0; i < n; ++i) {
            // A frame is 16.67 ms but the clock takes whole ones, so the fraction is carried: the
            // first three frames advance 16, 17 and 17 ms, 50 in all.
            _carry += 1000.0 / 60;
            const auto ms = static_cast<std::int64_t>(_carry);
            _carry -= static_cast<double>(ms);
            clock->advanceMs(ms);
            frame();
            // The flights' own engine, which the runtime updates once a frame.
            platform::tween::PropertyTweener::shared().update();
            ++frames;
        }
    }
    // Seconds run so far.
    double elapsed() const { return frames / 60.0; }
    template <class B>
    void tap(const std::shared_ptr<B>& button) {
        // Stops here when the dialog has no button, as when it is not built yet.
        ASSERT_TRUE(button);
        const auto b = std::static_pointer_cast<platform::display::DisplayObject>(button);
        const auto bounds = b->getBounds(nullptr);
        tapAt(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    }
    // A tap costs two frames, about 0.033 s, which the tests' time tolerances have to cover.
    void tapAt(double x, double y) {
        press(x, y);
        run(1.0 / 60);
        release(x, y);
        run(1.0 / 60);
    }
    // The rows of that cloud class posted so far.
    int posted(const std::string& className) const {
        int n = 0;
        for (const auto& s : http->sent())
            if (s.request.method == platform::net::Method::Post &&
                s.request.url.find("classes/" + className) != std::string::npos)
                ++n;
        return n;
    }
    template <class T>
    std::shared_ptr<T> openDialog() const {
        // Disposed dialogs still in the list are passed over; null means none of that type is
        // open.
        for (const auto& d : screen->dialogs)
            if (auto t = std::dynamic_pointer_cast<T>(d); t && !t->isDisposed)
                return t;
        return nullptr;
    }

    std::shared_ptr<platform::core::ManualClock> clock;
    std::shared_ptr<support::net::FakeHttpClient> http;
    std::shared_ptr<support::store::MemoryStore> store;
    std::shared_ptr<BlankScreen> screen;
    std::shared_ptr<Manager> manager;
    // The base of elapsed(). Table tests set it back to 0 so that times count from the row's
    // opening.
    int frames = 0;

private:
    // The part of a millisecond not yet given to the clock, below 1 between frames.
    double _carry = 0;
};

}  // namespace levelup_test
