#pragma once
// The ground of the screen, dialog and snow tests: the generated common art of scale factor 4
// in a fresh application object with its display layers on a 2048 x 1536 stage, a screen
// manager, and a main animation clock of the test's own. frame() runs one 1/60 s frame in the
// game's order: touches, the current screen's step, the main clock.
#include <gtest/gtest.h>

#include <memory>

#include "Main.h"
#include "orrinFramework/device/DeviceInfo.h"
#include "project/app/AppLayers.h"
#include "project/buttons/ButtonFixture.h"
#include "project/location/GameLocation.h"
#include "project/screen/LevelScreenDialogs.h"
#include "project/screen/Screen.h"
#include "project/screen/ScreenManager.h"
#include "project/snow/SnowManager.h"
#include "platform/core/ServiceContext.h"

namespace screen_test {

class ScreenFixture : public buttons_test::ButtonFixture {
protected:
    void SetUp() override {
        platform::core::ServiceContext::resetForTests();
        ButtonFixture::SetUp();
        Main::stageWidth = 512.0 * factor;
        Main::stageHeight = 384.0 * factor;
        root = platform::display::Sprite::create();
        stage->addChild(root);
        auto& app = project::app::Application::instance();
        app.layers = std::make_shared<project::app::AppLayers>(*root);
        app.screenManager = std::make_shared<project::screen::ScreenManager>();
        project::snow::SnowManager::resetScrollPosition();
        orrinFramework::device::DeviceInfo::isPhone = false;
    }
    void TearDown() override {
        auto& app = project::app::Application::instance();
        if (app.screenManager) {
            if (app.screenManager->currentScreen)
                app.screenManager->currentScreen->destroy();
            app.screenManager->destroy();
        }
        project::location::GameLocation::destroyInstance();
        orrinFramework::device::DeviceInfo::isPhone = false;
        Main::stageWidth = Main::stageHeight = 0;
        root.reset();
        ButtonFixture::TearDown();
    }

    project::app::Application& app() { return project::app::Application::instance(); }
    project::screen::ScreenManager& screens() { return *app().screenManager; }

    // One frame: touches and enter-frame, the current screen, the main clock.
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            stage->advanceFrame(1.0 / 60);
            if (auto& current = app().screenManager->currentScreen; current && !current->isDisposed)
                current->step();
            juggler->advanceTime(1.0 / 60);
        }
    }
    // Frames for `seconds` (rounded up).
    void seconds(double s) { frame(static_cast<int>(s * 60 + 0.999)); }

    std::shared_ptr<platform::display::Sprite> root;
};

}  // namespace screen_test
