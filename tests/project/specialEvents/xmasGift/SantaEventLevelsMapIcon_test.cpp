// The gift quest's map icon in the level map's icon column: when and where it shows, its sign by
// the level's state, the welcome queued once, the tap, and the competition's freeze.
#include <gtest/gtest.h>

#include <memory>

#include "Main.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/core/Clock.h"
#include "platform/core/DateText.h"
#include "platform/core/ServiceContext.h"
#include "platform/core/TimeZone.h"
#include "project/buttons/FacebookSquareButton.h"
#include "project/buttons/SantaQuestButton.h"
#include "project/cloud/appleSignIn/AppleSignInFacade.h"
#include "project/cloud/appleSignIn/AppleSignInManager.h"
#include "project/screen/levelPack/IconsPanel.h"
#include "project/screen/levelPack/LevelPackFixture.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/specialEvents/competition/CompetitionFreezeController.h"
#include "project/specialEvents/xmasGift/GiftQuestDialogs.h"
#include "project/specialEvents/xmasGift/SantaEventDialog.h"
#include "project/specialEvents/xmasGift/SantaEventLevelsMapIcon.h"
#include "project/specialEvents/xmasGift/SantaQuestEventManager.h"
#include "project/specialEvents/xmasGift/data/SantaQuestSavableData.h"
#include "project/specialEvents/xmasGift/data/SantaQuestSavableDataHelper.h"

namespace {

using project::screen::levelPack::IconsPanel;
using project::specialEvents::competition::CompetitionFreezeController;
using project::specialEvents::xmasGift::GiftQuestDialogs;
using project::specialEvents::xmasGift::SantaEventDialog;
using project::specialEvents::xmasGift::SantaQuestEventManager;

// Times are in milliseconds, so MIN is 60'000 and HOUR 3'600'000; START is the instant at which
// the configured event window opens.
constexpr std::int64_t MIN = 60'000;
constexpr std::int64_t HOUR = 60 * MIN;
constexpr std::int64_t START = 1'800'000'000'000;

// The map lays its icons out in design units; expected icon positions pass through the same
// adaptSize so that the comparison holds at whatever scale the fixture runs.
double adapt(double v) {
    return orrinFramework::util::DeviceAdapt::adaptSize(v);
}

// Opens level maps against one configured quest event. SetUp puts the clock, the config, the saved
// record and the manager in place; a test then adjusts record() and calls open(), because the
// column is built from the state found at that moment.
class GiftQuestMapIconTest : public levelpack_test::LevelPackFixture {
protected:
    // Order matters here: the services are reset before the base fixture starts, the time zone and
    // clock are set before the config is written, and the manager reads the config last.
    void SetUp() override {
        platform::core::ServiceContext::resetForTests();
        LevelPackFixture::SetUp();
        // The config's start time is written as local ISO text, so a fixed zero offset keeps the
        // window at START on a machine in any time zone.
        platform::core::TimeZone::setFixed(0);
        // One hour into a window of 12, so the event is running unless a test moves the clock.
        clock = std::make_shared<platform::core::ManualClock>(START + HOUR);
        platform::core::Clock::setDevice(clock);
        CompetitionFreezeController::reset();
        // The config is a static of Main and outlives the test; the old value is kept here and put
        // back in TearDown.
        kept = Main::SantaEventConfig;
        // The numbers that the cases below lean on: the event starts at level 12, lasts 12 hours,
        // allows two tries of its level, and makes the player wait 0.5 hours, that is 30 minutes,
        // between them.
        Main::SantaEventConfig = {{"name", "quest"},
                                  {"startTime", platform::core::DateText::localIso(START)},
                                  {"duration", 12},
                                  {"delay", 12},
                                  {"availableFromLevel", 12},
                                  {"levelsId", {101}},
                                  {"freeGift", nlohmann::json::array()},
                                  {"levels_delay", 0.5},
                                  {"level_repeats", 2},
                                  {"chests_delay", 24}};
        // A default record is made only when the data has none; record() dereferences it without a
        // check, so it must exist before a test body runs.
        if (!app().data->santaQuestEventData)
            app().data->santaQuestEventData = project::specialEvents::xmasGift::data::
                SantaQuestSavableDataHelper::DefineDefaultData();
        app().eventsManager = std::make_shared<project::specialEvents::SpecialEventsManager>();
        manager = std::make_shared<SantaQuestEventManager>();
        // The same manager goes into both places where the app holds it, so code that reaches it
        // by either path sees one event.
        app().eventsManager->XmasEvent = manager;
        app().santaEventManager = manager;
        manager->refreshEventDataFromConfig();
        // Without a current event the checks below would mean little, so the set-up stops here if
        // the config gave none.
        ASSERT_TRUE(manager->CurrentEvent());
    }
    void TearDown() override {
        // A test may destroy its map itself, as the freeze and sign-in tests do; the disposed
        // check keeps the map from being destroyed twice.
        if (map && !map->isDisposed)
            map->destroy();
        Main::SantaEventConfig = kept;
        CompetitionFreezeController::reset();
        platform::core::TimeZone::setFixed(std::nullopt);
        LevelPackFixture::TearDown();
        platform::core::ServiceContext::resetForTests();
        platform::core::Clock::setDevice(nullptr);
    }
    project::specialEvents::xmasGift::data::SantaQuestSavableData& record() {
        return *app().data->santaQuestEventData;
    }
    // Looks the icon up afresh on every call and gives null when there is no map, no panel or no
    // quest icon, so a test can ask before and after a change.
    std::shared_ptr<project::specialEvents::xmasGift::SantaEventLevelsMapIcon> icon() {
        const auto& panel = map ? map->iconsPanel() : nullptr;
        return panel ? panel->santaQuestIcon() : nullptr;
    }
    // Frames with the device clock moving along.
    void play(double s) {
        // Sixty frames a second, with a part of a frame rounded up: 0.05 s gives 3 frames and 0.1
        // s gives 6. Each frame moves the device clock 17 ms, so a played second is 1020 ms there
        // and a wait measured on that clock is not cut short.
        const int n = static_cast<int>(s * 60 + 0.999);
        for (int i = 0; i < n; ++i) {
            clock->advanceMs(17);
            frame();
        }
    }
    std::shared_ptr<platform::core::ManualClock> clock;
    std::shared_ptr<SantaQuestEventManager> manager;
    nlohmann::json kept;
};

// One map is opened per row. The first two rows stand on either side of the event's first level,
// 11 and 12; the third shows that a connected player has no Facebook button, so the quest icon
// takes the top place.
TEST_F(GiftQuestMapIconTest, ShownFromTheEventsFirstLevelInTheColumnsPlace) {
    struct Case {
        const char* name;
        int maxDone;
        bool facebook;
        bool shown;
        double y;
    };
    const Case cases[] = {
        {"before the event's level", 11, false, false, 0},
        {"at it, not connected", 12, false, true, 380},
        {"connected: in the Facebook icon's place", 20, true, true, 110},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Marks the welcome as already given, so that it does not open over the map being tested.
        record().isTipsShowed = true;
        app().data->isFacebookConnected = c.facebook;
        open(c.maxDone);
        ASSERT_TRUE(map->iconsPanel());
        EXPECT_EQ(icon() != nullptr, c.shown);
        if (icon()) {
            EXPECT_DOUBLE_EQ(icon()->content->x(), 0);
            EXPECT_DOUBLE_EQ(icon()->content->y(), adapt(c.y));
        }
        // The competition's icon stands one step lower under it.
        const int above = (c.facebook ? 0 : 1) + (c.shown ? 1 : 0);
        // Each icon above pushes the competition's down by 276. With only the Facebook button or
        // only the quest icon above, it stands at 258 + 276 = 534; with both, at 810. This
        // position is compared in design units, without adapt.
        EXPECT_DOUBLE_EQ(map->competitionIconPosition().y, 258 + 276.0 * above);
    }
}

// The icon itself stays in every row, even after the window has closed; only its sign depends on
// whether the level can be played now.
TEST_F(GiftQuestMapIconTest, TheSignShowsOnlyWhileTheLevelCanBePlayed) {
    struct Case {
        const char* name;
        // A minutesAgo of -1 marks a level with no play yet, which is why plays is 0 in both rows
        // that use it.
        int plays, minutesAgo;
        bool won;
        std::int64_t now;  // from the window's start
        bool sign;
    };
    const Case cases[] = {
        {"playable", 0, -1, false, HOUR, true},
        {"waiting for its next try", 1, 10, false, HOUR, false},
        {"done", 1, 5, true, HOUR, false},
        {"out of tries", 2, 40, false, HOUR, false},
        {"window closed", 0, -1, false, 13 * HOUR, false},
    };
    record().isTipsShowed = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock is moved first because the last play time below is counted back from it. In
        // the row with two plays the last was 40 minutes ago, so the 30-minute wait is over and
        // only the used-up tries keep the sign away.
        clock->setNowMs(START + c.now);
        auto& s = record().levelsData.at(0);
        s.playCount = c.plays;
        s.isCompleted = c.won;
        s.lastPlayTime =
            c.minutesAgo < 0
                ? ""
                : platform::core::DateText::localIso(clock->nowMs() - c.minutesAgo * MIN);
        open(12);
        ASSERT_TRUE(icon());
        EXPECT_EQ(icon()->signShown(), c.sign);
        EXPECT_FALSE(icon()->badgeShown()) << "no competition runs";
    }
    // The wait ends while the map shows: the sign follows within a second.
    clock->setNowMs(START + HOUR);
    auto& s = record().levelsData.at(0);
    s.playCount = 1;
    s.isCompleted = false;
    // One second of the 30-minute wait is left when the map opens, so the sign is still off.
    // Playing 2.1 s moves the clock 126 frames of 17 ms, about 2.1 s, which leaves the icon a full
    // second after the wait ends to notice.
    s.lastPlayTime = platform::core::DateText::localIso(clock->nowMs() - 29 * MIN - 59'000);
    open(12);
    EXPECT_FALSE(icon()->signShown());
    play(2.1);
    EXPECT_TRUE(icon()->signShown());
}

// Starts from a record that has not seen the welcome and lets the map run for 30 seconds, closing
// whatever opens, so that a second welcome would have the time and the free queue to appear.
TEST_F(GiftQuestMapIconTest, TheWelcomeIsQueuedOnceAndNeverAgain) {
    record().isTipsShowed = false;
    open(12);
    const auto welcome = GiftQuestDialogs::current().classOf(GiftQuestDialogs::Kind::Welcome);
    int seen = 0;
    for (int second = 0; second < 30; ++second) {
        play(1);
        // Walks a copy of the list, since closing a dialog may take it out of map->dialogs during
        // the loop.
        for (const auto& d : std::vector(map->dialogs))
            if (welcome.isInstance(*d)) {
                ++seen;
                d->onClose();
            }
        const auto queued = map->dialogsQueue().isDialogQueued(welcome) ? 1 : 0;
        EXPECT_LE(queued, 1);
        // Anything else the start-up opened goes too, so the queue moves on.
        for (const auto& d : std::vector(map->dialogs))
            if (!welcome.isInstance(*d))
                d->onClose();
    }
    EXPECT_EQ(seen, 1);
    // The saved flag is what keeps the welcome from coming back on a later map.
    EXPECT_TRUE(record().isTipsShowed);
}

// Taps the same icon twice, first with the event running and then with the event taken away
// beneath it.
TEST_F(GiftQuestMapIconTest, ATapOpensTheMainDialogOnlyWithAnEvent) {
    record().isTipsShowed = true;
    open(12);
    ASSERT_TRUE(icon());
    icon()->onTap();
    ASSERT_FALSE(map->dialogs.empty());
    EXPECT_TRUE(std::dynamic_pointer_cast<SantaEventDialog>(map->dialogs.back()));
    for (const auto& d : std::vector(map->dialogs))
        d->destroy();
    // The first tap's dialogs are destroyed and removed from the list, so the empty check further
    // down speaks for the second tap alone.
    map->dialogs.clear();
    Main::SantaEventConfig = nullptr;
    // The new manager has read no config and therefore has no event. It replaces the old one in
    // both places, or the icon could still reach the running event.
    app().eventsManager->XmasEvent = std::make_shared<SantaQuestEventManager>();
    app().santaEventManager = app().eventsManager->XmasEvent;
    icon()->onTap();
    EXPECT_TRUE(map->dialogs.empty());
    // Without an event the icon goes at its next update.
    auto i = icon();
    // The local pointer keeps the icon alive, so isDisposed can still be read once the column has
    // let go of it.
    i->eventIconInit();
    EXPECT_TRUE(i->isDisposed);
}

// Uses the number of live display objects as a measure of the pulse: freezing must lower it, and
// unfreezing must bring back the same number, neither losing an animation nor starting one twice.
TEST_F(GiftQuestMapIconTest, TheLeaderboardFreezesItsPulse) {
    record().isTipsShowed = true;
    open(12);
    ASSERT_TRUE(icon());
    // The icon enters itself in the controller when the map opens, which is how freezeAll reaches
    // it without knowing the map.
    EXPECT_TRUE(CompetitionFreezeController::contains(icon().get()));
    const auto pulses = icon()->liveDisplayObjects().size();
    ASSERT_GT(pulses, 0u);
    CompetitionFreezeController::freezeAll();
    EXPECT_TRUE(icon()->isFrozen());
    EXPECT_LT(icon()->liveDisplayObjects().size(), pulses);
    CompetitionFreezeController::unfreezeAll();
    EXPECT_FALSE(icon()->isFrozen());
    EXPECT_EQ(icon()->liveDisplayObjects().size(), pulses);
    auto i = icon();
    map->destroy();
    EXPECT_TRUE(i->isDisposed);
    // The controller is static and is asked by plain pointer, so an icon must leave it when the
    // map is destroyed; an entry left behind would point at a dead object.
    EXPECT_FALSE(CompetitionFreezeController::contains(i.get()));
}

// Reopening needs both the launched flag and a level beyond the event's first, 12; each of the
// last two rows takes away one of these.
TEST_F(GiftQuestMapIconTest, BackFromTheQuestLevelTheMapReopensTheMainDialog) {
    struct Case {
        const char* name;
        int maxDone;
        bool launched;
        bool reopens;
    };
    const Case cases[] = {
        {"back from the quest's level", 20, true, true},
        {"back from a normal level", 20, false, false},
        {"not beyond the event's first level", 12, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        record().isTipsShowed = true;
        record().isSantaQuestLevelLaunched = c.launched;
        open(c.maxDone);
        // Counts the main dialogs open now; a successful cast adds 1 to the sum. The map is
        // reached through this, so the count follows the dialogs as they come.
        const auto mainDialogs = [this] {
            int n = 0;
            for (const auto& d : map->dialogs)
                n += std::dynamic_pointer_cast<SantaEventDialog>(d) != nullptr;
            return n;
        };
        EXPECT_EQ(mainDialogs(), 0);
        // Three frames, about 0.05 s, fall short of the 0.1 s delay; the six that follow bring the
        // total to about 0.15 s and pass it.
        play(0.05);
        EXPECT_EQ(mainDialogs(), 0) << "not before 0.1 s";
        play(0.1);
        EXPECT_EQ(mainDialogs(), c.reopens ? 1 : 0);
        if (c.reopens) {
            // The flag is used up by the reopening, so the next map does not open the dialog
            // again.
            EXPECT_FALSE(record().isSantaQuestLevelLaunched);
        }
        // Clears this row's dialogs, so that they are not still open when the next map is built.
        for (const auto& d : std::vector(map->dialogs))
            d->destroy();
        map->dialogs.clear();
    }
}

// A platform with Apple sign-in whose sign-in stores the user id, as the platform's does, and
// answers at once, or fails.
class AnsweringAppleFacade final : public project::cloud::appleSignIn::AppleSignInFacade {
public:
    explicit AnsweringAppleFacade(bool succeeds) : _succeeds(succeeds) {}
    bool isSupported() const override { return true; }
    // Answers inside the call, with no frame in between. The user id and the active flag are
    // stored before the success event goes out, because listeners run during dispatch and may read
    // them.
    void trySignIn() override {
        if (!_succeeds) {
            errorConnectToAppleEvent->dispatch(std::string("cancelled"));
            return;
        }
        const auto& data = project::app::Application::instance().data;
        data->appleUserId = "apple-1";
        data->appleActive = true;
        successConnectToAppleEvent->dispatch();
    }

private:
    bool _succeeds;
};

// Both rows start with the Facebook button on top and the quest icon under it at 380; only a
// sign-in that succeeds hides the button and lifts the column while the map is open.
TEST_F(GiftQuestMapIconTest, ASignInWithAppleMovesTheColumnUpIntoTheFacebookButtonsPlace) {
    struct Case {
        const char* name;
        bool succeeds;
        double y;
        int above;  // icons above the competition's
    };
    const Case cases[] = {
        {"signed in", true, 110, 1},
        {"the sign-in failed", false, 380, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        record().isTipsShowed = true;
        app().data->isFacebookConnected = false;
        // The row before may have stored its user id in the shared data, so both fields are
        // cleared to start signed out.
        app().data->appleUserId.clear();
        app().data->appleActive = false;
        using project::cloud::appleSignIn::AppleSignInManager;
        const auto apple = std::make_shared<AppleSignInManager>(
            std::make_shared<AnsweringAppleFacade>(c.succeeds));
        // The manager is put in place before open(), so the map finds it and can listen for the
        // login.
        app().appleSignIn = apple;
        open(12);
        ASSERT_TRUE(icon());
        EXPECT_DOUBLE_EQ(icon()->content->y(), adapt(380));
        EXPECT_TRUE(map->fbConnectButton()->visible());
        // The facade answers at once, so the column has already moved, or stayed, when this call
        // returns.
        apple->startAppleSingIn();
        EXPECT_EQ(apple->isSignedIn(), c.succeeds);
        ASSERT_TRUE(icon());
        EXPECT_DOUBLE_EQ(icon()->content->x(), 0);
        EXPECT_DOUBLE_EQ(icon()->content->y(), adapt(c.y));
        EXPECT_EQ(map->fbConnectButton()->visible(), !c.succeeds);
        // With the button gone, one icon is left above and the competition's stands at 534; after
        // a failure two remain and it stays at 810.
        EXPECT_DOUBLE_EQ(map->competitionIconPosition().y, 258 + 276.0 * c.above);
        // Gone with the map.
        map->destroy();
        // The manager outlives the map, so the map's listener must go with it, or a later login
        // would call into a destroyed screen.
        EXPECT_FALSE(apple->successLoginEvent()->isListened());
        app().appleSignIn.reset();
        apple->destroy();
    }
}

}  // namespace
