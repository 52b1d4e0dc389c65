/*
 * Sets up a loaded level in a chosen end state, so that dialog tests need not play one through.
 * SetUp fills the application with fresh managers and a manual clock, play() puts a level screen
 * on and overwrites its countdown and stars, and tap() sends a press and a release to the middle
 * of a button. Tests share the level and the clock through the protected members, and play() has
 * to run before level or loc() is of use.
 */
#pragma once
// A level screen over a level with its countdown, the managers the level-end dialogs reach
// (statistics, events, rate-us, rewarded ads, cloud) as their stand-ins, and taps on buttons.
#include <memory>

#include "DIZeroroRezor.h"
#include "platform/core/Clock.h"
#include "project/app/Application.h"
#include "project/buttons/TouchButton.h"
#include "project/cloud/CloudManager.h"
#include "project/data/AppData.h"
#include "project/location/GameLocation.h"
#include "project/location/menu/StarProgress.h"
#include "project/managers/rateUs/RateUsManager.h"
#include "project/managers/rewardedAds/RewardedAdsManager.h"
#include "project/managers/statistic/StatisticManager.h"
#include "project/screen/LevelScreen.h"
#include "project/screen/ScreenFixture.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/specialEvents/pot/PotManager.h"
#include "platform/core/ServiceContext.h"
#include "support/game/SaleOffers.h"

namespace level_end_test {

class LevelEndFixture : public screen_test::ScreenFixture {
protected:
    // The base runs first, because what follows is stored in the application it prepares.
    void SetUp() override {
        ScreenFixture::SetUp();
        auto& a = app();
        a.data = std::make_shared<project::data::AppData>();
        a.statisticManager = std::make_shared<project::managers::statistic::StatisticManager>();
        a.eventsManager = std::make_shared<project::specialEvents::SpecialEventsManager>();
        a.eventsManager->init();
        a.rateUsManager = std::make_shared<project::managers::rateUs::RateUsManager>();
        a.rewardedAdsManager =
            std::make_shared<project::managers::rewardedAds::RewardedAdsManager>();
        a.cloudManager = std::make_shared<project::cloud::CloudManager>();
        // The offers and the pot factory are global state that outlives a fixture. They are
        // cleared here and again in TearDown, so a test neither inherits nor leaves any.
        support::game::clearOffers();
        project::specialEvents::pot::PotManager::potElementFactory = nullptr;
        // Time starts at a fixed moment, so tests can compare stamps with nowMs() exactly.
        clock = std::make_shared<platform::core::ManualClock>(1'900'000'000'000);
        platform::core::Clock::setDevice(clock);
    }
    void TearDown() override {
        support::game::clearOffers();
        project::specialEvents::pot::PotManager::potElementFactory = nullptr;
        platform::core::ServiceContext::resetForTests();
        // The base resets the whole application.
        ScreenFixture::TearDown();
    }

    // Level `num` on a new level screen, its countdown at `framesLeft` with `stars` held.
    project::location::GameLocation& play(int num, int framesLeft = 600, int stars = 3) {
        // The number reaches the level only through the saved data, so it must be written before
        // the screen loads.
        app().data->levelNum = num;
        level = project::screen::LevelScreen::create();
        screens().changeScreen(level, false);
        // Loading completes the screen change. The location is dereferenced right after, so it has
        // to exist by then.
        screens().onResourceLoaded();
        auto& loc = *project::location::GameLocation::instance();
        if (!loc.starProgress)
            loc.starProgress = std::make_shared<project::location::menu::StarProgress>();
        // Overwrites whatever the load set. Passing -1 gives a countdown that has run out.
        loc.starProgress->index = framesLeft;
        loc.starProgress->starCount = stars;
        return loc;
    }
    project::location::GameLocation* loc() { return project::location::GameLocation::instance(); }

    // A missing button fails the assertion and leaves this helper only; the calling test carries
    // on with its next line.
    template <class B>
    void tap(const std::shared_ptr<B>& button) {
        ASSERT_TRUE(button);
        const auto b = std::static_pointer_cast<platform::display::DisplayObject>(button);
        const auto bounds = b->getBounds(nullptr);
        const double x = bounds.x + bounds.width / 2, y = bounds.y + bounds.height / 2;
        press(x, y);
        release(x, y);
    }

    std::shared_ptr<project::screen::LevelScreen> level;
    std::shared_ptr<platform::core::ManualClock> clock;
};

}  // namespace level_end_test
