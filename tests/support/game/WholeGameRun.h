#pragma once
// The ground of the whole-game runs against the local back end: Main on a 512 × 384 offscreen
// GL test runtime at the real date (the back end's event windows run now), on a device of its
// own, from a save written beforehand into a store in memory. A run either plays a script to
// its end or steps frames until what it waits for shows; either way the privacy policy's
// alert is accepted as it comes.
//
// Sections: set-up and tear-down; the save; the game; stepping it; what it shows; its pictures.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/app/Script.h"
#include "project/app/Application.h"
#include "project/dialog/Dialog.h"
#include "project/screen/Screen.h"
#include "project/screen/ScreenManager.h"
#include "support/app/TempDir.h"
#include "support/app/TestRuntime.h"
#include "support/device/FakeAlertService.h"
#include "support/device/FakeDeviceFacts.h"

class Main;
namespace platform::display {
class DisplayObject;
}
namespace project::data {
class AppData;
}
namespace support::store {
class MemoryStore;
}

namespace support::game {

class WholeGameRun : public ::testing::Test {
protected:
    // `folder` tags the run's temporary folder (pictures, data folder, logs).
    explicit WholeGameRun(const std::string& folder);
    ~WholeGameRun() override;

    // ---- set-up and tear-down -----------------------------------------------------------
    // A fresh service context pointed at the back end (skipped, with the reason, where it
    // cannot run), fresh device and installation ids, the data folder inside the run's folder.
    void SetUp() override;
    // The game, then its runtime, then the service context.
    void TearDown() override;

    // The device clock now (ms since 1970).
    static std::int64_t realNowMs();

    // ---- the save -------------------------------------------------------------------------
    // A save record made at the saves' scale on a new store in memory, the application's while
    // `fill` runs (it may ask the back end, see newCloudPlayer), then written; the application,
    // the scale, the cloud database and its client are let go, and the store becomes the
    // device's for the game. A failure inside `fill` is the test's (check HasFatalFailure()).
    void writeSave(const std::function<void(project::data::AppData&)>& fill);
    // Inside writeSave: a new cloud player made by this installation; its id, "" (and a
    // failure) without an answer.
    static std::string newCloudPlayer();
    // Today's daily bonus taken, in the record and, with a player id, on the player's row too,
    // as the game would have sent it: no daily bonus opens.
    static void markDailyBonusTaken(project::data::AppData& data, const std::string& playerId = "");
    // The level-up event waits for its next chest and its welcome was seen: it opens nothing.
    static void levelUpWaitsForItsNextChest(project::data::AppData& data);

    // ---- the game ---------------------------------------------------------------------------
    // Makes the runtime (skipped without offscreen GL), installs the alert double and starts
    // Main; `beforeMain` runs just before Main. With a script file, its pictures
    // ("screenshot /tmp/gf-NAME") are sent to the run's folder and the runtime plays it.
    // False when the test was skipped or failed: the test then returns.
    bool startGame(const std::filesystem::path& scriptFile = {},
                   const std::function<void()>& beforeMain = nullptr);

    support::app::TestRuntime& rt() { return *runtime; }

    // ---- stepping it --------------------------------------------------------------------------
    // Steps frames until `done` holds; false after `limit` frames or once a headless wait
    // failed.
    bool until(const std::function<bool()>& done, int limit = 1200);
    void frames(int n);
    // Steps to the script's last frame (or a headless wait's failure, or a fatal failure of
    // the test), `eachFrame` after each frame.
    void playScript(const std::function<void()>& eachFrame = nullptr);
    // No headless wait failed (a fatal failure) and no frame threw.
    void checkCleanRun();
    // A tap on the middle of what the player sees of `object`, once no screen change covers
    // the stage (its gate takes the touches while it fades).
    void tapOn(const platform::display::DisplayObject& object);

    // ---- what it shows --------------------------------------------------------------------
    static project::app::Application& app() { return project::app::Application::instance(); }
    static std::shared_ptr<project::screen::Screen> screen() {
        const auto& screens = app().screenManager;
        return screens ? screens->currentScreen : nullptr;
    }
    template <class S>
    static std::shared_ptr<S> screenOf() {
        return std::dynamic_pointer_cast<S>(screen());
    }
    // The open dialog of that kind on the current screen.
    template <class D>
    static std::shared_ptr<D> dialogOf() {
        const auto s = screen();
        if (!s)
            return nullptr;
        for (const auto& d : s->dialogs)
            if (auto found = std::dynamic_pointer_cast<D>(d); found && !found->isDisposed)
                return found;
        return nullptr;
    }
    // The dialog once it has slid in and takes taps.
    template <class D>
    static std::shared_ptr<D> responsive() {
        auto d = dialogOf<D>();
        return d && d->isResponsive() ? d : nullptr;
    }
    // The current screen and its dialogs by type, for failure messages.
    static std::string dialogNames();

    // ---- its pictures -------------------------------------------------------------------------
    // A picture of the next frame, kept as `name` (see keepPictures).
    void picture(const std::string& name);
    // Each picture NAME.png of the run's folder exists; GF_UPDATE_SCREENS=<folder> copies it
    // there (the README's docs/screens).
    void keepPictures(const std::vector<std::string>& names);

    std::shared_ptr<support::device::FakeDeviceFacts> facts;
    std::shared_ptr<support::device::FakeAlertService> alerts;
    std::unique_ptr<support::app::TestRuntime> runtime;
    std::unique_ptr<Main> game;
    std::optional<platform::app::Script> script;
    support::app::TempDir dir;

private:
    // One frame, the privacy policy's alert accepted first.
    void step();
};

}  // namespace support::game
