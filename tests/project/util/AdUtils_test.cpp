// The level-end ad gate (the tenth level done, the blocker around the answer, the caller's call
// after it) and the no-ads reminder on the level's own clock after the 1st, 51st, 101st ... ad.
#include "project/util/AdUtils.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orrinFramework/managers/AdManager.h"
#include "platform/core/ServiceContext.h"
#include "platform/tween/Juggler.h"
#include "project/app/GameBlocker.h"
#include "project/data/AppData.h"
#include "project/dialog/NoAdsDialog.h"
#include "project/location/GameLocation.h"
#include "project/screen/ScreenFixture.h"
#include "support/store/MemoryStore.h"

namespace {

using project::dialog::NoAdsDialog;
using project::location::GameLocation;
using project::util::AdUtils;

class AdUtilsTest : public screen_test::ScreenFixture {
protected:
    void SetUp() override {
        platform::core::ServiceContext::resetForTests();
        ScreenFixture::SetUp();
        app().data = std::make_shared<project::data::AppData>(store);
        app().data->initialize();
        app().gameBlocker = std::make_shared<project::app::GameBlocker>();
        screen = std::make_shared<project::screen::Screen>("levelScreen");
        screens().changeScreen(screen, false);
        screens().onResourceLoaded();
        app().ads->connect(
            [this](const std::string& location, double timeout, std::function<void(bool)> answer,
                   std::function<void()>) {
                // Each request is kept as its place and its timeout cut to a whole number, for
                // example "gameover 7".
                requests.push_back(location + " " + std::to_string(int(timeout)));
                // The blocker is read inside the request itself, which shows that it was raised
                // before the provider was asked.
                blockedWhileAsking = app().gameBlocker->isBlocking();
                pending = std::move(answer);
            },
            {});
    }
    void TearDown() override {
        // The held answer is dropped before the level, the blocker and the data it may refer to
        // are taken down.
        pending = nullptr;
        GameLocation::destroyInstance();
        if (app().gameBlocker)
            app().gameBlocker->destroy();
        app().gameBlocker.reset();
        // The connected function captures this fixture, so it is disconnected before the fixture
        // goes.
        app().ads->connect(nullptr, {});
        platform::core::ServiceContext::resetForTests();
        app().data.reset();
        ScreenFixture::TearDown();
    }
    // A level whose clock the test advances itself (a paused level: not advanced).
    std::shared_ptr<platform::tween::Juggler> enterLevel() {
        // Replaces the level's clock with one that only the test advances; frames run by the
        // fixture do not move it.
        GameLocation::createInstance();
        GameLocation::instance()->levelClock = std::make_shared<platform::tween::Juggler>();
        return GameLocation::instance()->levelClock;
    }
    // The held answer is moved out and the slot emptied before the call, so that a new request
    // made from inside it would not be wiped. With no request pending, the test fails here.
    void answer(bool shown) {
        ASSERT_TRUE(pending);
        auto call = std::move(pending);
        pending = nullptr;
        call(shown);
    }
    int reminders() const {
        int n = 0;
        for (const auto& name : screen->getDialogClassesNames())
            n += name == "project::dialog::NoAdsDialog" ? 1 : 0;
        return n;
    }

    // Kept by the fixture so that a second AppData can be opened on the same store to see what was
    // really saved.
    std::shared_ptr<support::store::MemoryStore> store = support::store::MemoryStore::create();
    std::shared_ptr<project::screen::Screen> screen;
    std::vector<std::string> requests;
    std::function<void(bool)> pending;
    bool blockedWhileAsking = false;
};

// With the check on, 9 levels done give no ad and 10 do; with it off, even 0 levels pass.
TEST_F(AdUtilsTest, TheLevelCheckLetsAdsThroughFromTheTenthLevelDone) {
    struct Case {
        int maxDone;
        bool levelCheck;
        bool asks;
    };
    for (const Case& c : {Case{9, true, false}, Case{10, true, true}, Case{40, true, true},
                          Case{0, false, true}, Case{9, false, true}}) {
        SCOPED_TRACE(std::to_string(c.maxDone) + (c.levelCheck ? " checked" : " unchecked"));
        requests.clear();
        app().data->setMaxDoneLevel(c.maxDone);
        int called = 0;
        AdUtils::showFullscreenAd([&] { ++called; }, c.levelCheck);
        if (!c.asks) {
            EXPECT_TRUE(requests.empty());
            // When no ad is asked for, the caller's function still runs, and at once; otherwise
            // the game would stop at the end of the level.
            EXPECT_EQ(called, 1);
            EXPECT_FALSE(app().gameBlocker->isBlocking());
            continue;
        }
        ASSERT_EQ(requests, std::vector<std::string>{"gameover 7"});
        EXPECT_TRUE(blockedWhileAsking);
        // The caller waits for the provider's answer, and a negative answer releases it just as a
        // shown ad does.
        EXPECT_EQ(called, 0);
        answer(false);
        EXPECT_EQ(called, 1);
        EXPECT_FALSE(app().gameBlocker->isBlocking());
    }
}

// Each round shows one ad and moves the level's clock by 0.09 and then 0.02: the first step stays
// short of the 0.1 s delay, the second passes it. The loop runs to 102 to see that the ad after
// the 101st brings no reminder.
TEST_F(AdUtilsTest, TheReminderFollowsThe1st51stAnd101stAdShownDuringALevel) {
    const auto clock = enterLevel();
    std::vector<int> openedAt;
    for (int ad = 1; ad <= 102; ++ad) {
        AdUtils::showFullscreenAd();
        answer(true);
        clock->advanceTime(0.09);
        ASSERT_EQ(app().data->adsCount, ad - 1) << "counted before its tenth of a second";
        clock->advanceTime(0.02);
        ASSERT_EQ(app().data->adsCount, ad);
        if (reminders() > 0) {
            openedAt.push_back(ad);
            // The dialog is removed so that the next round counts only a reminder of its own.
            screen->removeDialogByClass<NoAdsDialog>();
        }
    }
    EXPECT_EQ(openedAt, (std::vector<int>{1, 51, 101}));
    // The count is saved.
    project::data::AppData again(store);
    // A second AppData on the same store reads the count back, so the 102 comes from what was
    // saved and not from memory.
    again.initialize();
    EXPECT_EQ(again.adsCount, 102);
}

// The count restarts at 0 in each row, so an ad that counts is the first one and brings the
// reminder too; that is why one number is checked for both.
TEST_F(AdUtilsTest, OnlyAShownAdDuringALevelCountsAndAPausedLevelHoldsTheReminder) {
    struct Case {
        const char* name;
        bool inLevel;
        bool shown;
        int counted;
    };
    for (const Case& c : {Case{"not shown", true, false, 0}, Case{"on the map", false, true, 0},
                          Case{"shown in a level", true, true, 1}}) {
        SCOPED_TRACE(c.name);
        app().data->adsCount = 0;
        GameLocation::destroyInstance();
        // On the map there is no level and so no clock to wait on.
        const auto clock = c.inLevel ? enterLevel() : nullptr;
        AdUtils::showFullscreenAd();
        answer(c.shown);
        if (clock)
            clock->advanceTime(1);
        EXPECT_EQ(app().data->adsCount, c.counted);
        EXPECT_EQ(reminders(), c.counted);
        screen->removeDialogByClass<NoAdsDialog>();
    }
    // Paused: the main clock runs, the level's does not.
    app().data->adsCount = 0;
    GameLocation::destroyInstance();
    const auto clock = enterLevel();
    AdUtils::showFullscreenAd();
    answer(true);
    // Two seconds of the main clock change nothing, because the delay hangs on the level's clock;
    // 0.1 s there is enough to make it due.
    seconds(2);
    EXPECT_EQ(app().data->adsCount, 0);
    clock->advanceTime(0.1);
    EXPECT_EQ(app().data->adsCount, 1);
}

// The delayed call belongs to the level's clock and goes with the level, so neither the count nor
// the reminder follows, although the ad was shown.
TEST_F(AdUtilsTest, AReminderDueAfterTheLevelWentNeverComes) {
    enterLevel();
    AdUtils::showFullscreenAd();
    answer(true);
    GameLocation::destroyInstance();
    seconds(1);
    EXPECT_EQ(app().data->adsCount, 0);
    EXPECT_EQ(reminders(), 0);
}

}  // namespace
