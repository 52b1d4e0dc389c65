/*
 * Checks when local reminders are planned and that no outdated ones stay behind. The first test
 * feeds competition windows to the pure function plan and compares the resulting times. The others
 * run LocalNotificationManager against a fake notification service and a manual clock: creating
 * the manager schedules the reminders, and each dispatch of the deactivation event works them out
 * again from the current event data. The tests therefore change the data or the clock first, then
 * create or dispatch, and read what the fake holds pending.
 */
#include "project/managers/LocalNotificationManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "orrinFramework/util/EventSender.h"
#include "platform/core/Clock.h"
#include "platform/core/ServiceContext.h"
#include "platform/notifications/NotificationServices.h"
#include "project/app/Application.h"
#include "project/config/NotificationsConfig.h"
#include "project/localization/Language.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/specialEvents/competition/CompetitionNotificationManager.h"
#include "project/specialEvents/levelUp/LevelUpNotificationManager.h"
#include "project/util/ServerDate.h"
#include "project/data/AppData.h"
#include "support/game/LevelUpWorld.h"
#include "support/notifications/FakeLocalNotifications.h"

namespace {

using project::config::NotificationsConfig;
using project::managers::LocalNotificationManager;
using project::specialEvents::competition::CompetitionNotificationManager;
using Window = CompetitionNotificationManager::Window;

// In milliseconds, and a double because the windows passed to plan hold doubles. It is cast to a
// 64-bit integer wherever it meets clock times.
constexpr double HOUR = 60.0 * 60 * 1000;
// The moment the manual clock starts at. Expected fire times are computed from it, so the results
// do not depend on the real time.
constexpr std::int64_t NOW = 1'900'000'000'000;

// ---- fire times --------------------------------------------------------------------------
TEST(CompetitionNotificationPlan, FireTimesOfTheCurrentAndTheNextIteration) {
    struct Case {
        const char* name;
        std::optional<Window> current, next;
        std::optional<double> startIn, warningIn;  // hours from now
    };
    const double n = 0;  // times below are hours around now
    // Builds a window from hours relative to now. Either end may be absent, and stays absent
    // instead of turning into hour 0.
    auto w = [&](std::optional<double> s, std::optional<double> e) {
        return Window{s ? std::optional<double>(n + *s * HOUR) : std::nullopt,
                      e ? std::optional<double>(n + *e * HOUR) : std::nullopt};
    };
    // The warning falls two hours before a window's end: an end in 5 hours gives 3, an end in 72
    // gives 70. With two hours or less left that moment is no longer ahead, so the next window's
    // warning is used if there is one. A start is planned only if it is still to come; one exactly
    // now is not. A current window lacking its start or end plans nothing, even when a complete
    // next window is known.
    const Case cases[] = {
        {"running, five hours left", w(-10, 5), std::nullopt, std::nullopt, 3},
        {"running, one hour left", w(-10, 1), std::nullopt, std::nullopt, std::nullopt},
        {"running, exactly two hours left", w(-10, 2), std::nullopt, std::nullopt, std::nullopt},
        {"only a next one, tomorrow", std::nullopt, w(24, 72), 24, 70},
        {"running and a next one", w(-10, 5), w(24, 72), 24, 3},
        {"running in its last two hours, and a next one", w(-10, 1), w(24, 72), 24, 70},
        {"coming, not yet started", w(3, 30), std::nullopt, 3, 28},
        {"starting now", w(0, 30), std::nullopt, std::nullopt, 28},
        {"no start", w(std::nullopt, 30), std::nullopt, std::nullopt, std::nullopt},
        {"no end", w(-1, std::nullopt), w(24, 72), std::nullopt, std::nullopt},
        {"nothing at all", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"both over", w(-30, -10), std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        // Exact comparison of doubles works here because now is 0 and the hours are whole, so both
        // sides are integers without rounding.
        const auto p = CompetitionNotificationManager::plan(c.current, c.next, n);
        auto in = [&](std::optional<double> h) {
            return h ? std::optional<double>(n + *h * HOUR) : std::nullopt;
        };
        EXPECT_EQ(p.startAt, in(c.startIn)) << c.name;
        EXPECT_EQ(p.warningAt, in(c.warningIn)) << c.name;
    }
}

TEST(NotificationsConfigTest, IsNeverConstructed) {
    // The inner catch checks the message and then rethrows, so that the outer macro still sees the
    // exception and can check its type.
    EXPECT_THROW(
        {
            try {
                NotificationsConfig config;
            } catch (const std::logic_error& e) {
                EXPECT_STREQ(e.what(), "Static class");
                throw;
            }
        },
        std::logic_error);
}

// ---- the manager on the notification service ---------------------------------------------
class LocalNotificationManagerTest : public ::testing::Test {
protected:
    // Clock and notification service are installed before a manager exists, because creating one
    // schedules at once. The level-up event starts out not ready and the competition manager is
    // empty, so a test gets no reminder until it asks for one with keyBackIn.
    void SetUp() override {
        platform::core::ServiceContext::resetForTests();
        clock = std::make_shared<platform::core::ManualClock>(NOW);
        platform::core::Clock::setDevice(clock);
        platform::notifications::NotificationServices::setLocal(local);
        auto& app = project::app::Application::instance();
        app.data = std::make_shared<project::data::AppData>();
        app.eventsManager = std::make_shared<project::specialEvents::SpecialEventsManager>();
        keyBackIn(HOUR, false);
        app.eventsManager->competitions =
            std::make_shared<project::specialEvents::competition::managers::CompetitionManager>();
    }
    // The manager is destroyed while the services are still there. Some tests have done so
    // already, which is fine because destroy may be called twice, and tests that never made one
    // leave the pointer null.
    void TearDown() override {
        if (manager)
            manager->destroy();
        platform::core::Clock::setDevice(nullptr);
        platform::core::ServiceContext::resetForTests();
    }
    // The level-up event with a lost key coming back restoresInMs from now (state 15), or, not
    // ready for reminders, waiting for its next chest (state 16). The restore wait is 2 hours.
    void keyBackIn(double restoresInMs, bool ready = true) {
        using project::specialEvents::levelUp::LevelUpData;
        project::specialEvents::levelUp::LevelUpManager::ParseConfig = nullptr;
        support::game::LevelUpWorld::make(
            22, support::game::LevelUpWorld::record(
                    ready ? LevelUpData::STATE_KEY_LOST : LevelUpData::STATE_WAIT_NEXT_CHEST,
                    [&](LevelUpData& d) {
                        d.keyLevel = 20;
                        // Works back from the wanted return time through the two-hour wait: a key
                        // due in one hour began restoring one hour ago, and one due in three hours
                        // begins an hour from now. The show time is put one hour before that
                        // start.
                        d.keyStartRestoreTime =
                            NOW + static_cast<std::int64_t>(restoresInMs - 2 * HOUR);
                        d.keyShowTime = d.keyStartRestoreTime - static_cast<std::int64_t>(HOUR);
                    }));
    }
    void moveKeysReturnBy(double ms) {
        // Changes the event data behind the manager's back. Nothing is rescheduled until the
        // deactivation event is dispatched.
        auto& d = *project::app::Application::instance().eventsManager->levelUp->eventData();
        d.keyStartRestoreTime += static_cast<std::int64_t>(ms);
    }
    // Sorted so that tests need not know the order of scheduling. Duplicates are kept, so two
    // pending reminders with one id would show up as two entries.
    std::vector<int> pendingIds() const {
        std::vector<int> ids;
        for (const auto& p : local->pending())
            ids.push_back(p.id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // What an earlier session left scheduled.
    void leftFromBefore() {
        // All three ids are due one second from now and so still pending. A refresh that only
        // added reminders, without cancelling first, would leave them visible.
        for (int id : {NotificationsConfig::ID_Competition_1, NotificationsConfig::ID_Competition_2,
                       NotificationsConfig::ID_LevelUp}) {
            platform::notifications::LocalNotification n;
            n.id = id;
            n.fireAtMs = NOW + 1000;
            local->schedule(n);
        }
    }

    std::shared_ptr<platform::core::ManualClock> clock;
    std::shared_ptr<support::notifications::FakeLocalNotifications> local =
        std::make_shared<support::notifications::FakeLocalNotifications>();
    // Stands in for the application's own event, so a test can play a trip to the background by
    // dispatching it.
    std::shared_ptr<orrinFramework::util::EventSender> onDeActivated =
        orrinFramework::util::EventSender::create();
    std::shared_ptr<LocalNotificationManager> manager;
};

TEST_F(LocalNotificationManagerTest, TheLevelUpReminderFollowsTheKeysReturn) {
    struct Case {
        const char* name;
        bool ready;
        double restoresIn;  // ms from now; 0: no time
        bool scheduled;
    };
    // The return time has to lie strictly ahead: one second from now is scheduled, exactly now is
    // not. Where nothing is due, the leftover level-up reminder must be gone as well.
    const Case cases[] = {
        {"ready, key back in an hour", true, HOUR, true},
        {"ready, key back in a second", true, 1000, true},
        {"ready, return time passed", true, -1000, false},
        {"ready, return time is now", true, 0, false},
        {"not ready", false, HOUR, false},
    };
    for (const auto& c : cases) {
        // The leftovers and the event state have to be in place before the manager is created,
        // since creation alone, without a dispatch, is what should clear and schedule here.
        leftFromBefore();
        keyBackIn(c.restoresIn, c.ready);
        manager = LocalNotificationManager::create(onDeActivated);
        const auto* n = local->find(NotificationsConfig::ID_LevelUp);
        EXPECT_EQ(n != nullptr, c.scheduled) << c.name;
        if (n && c.scheduled) {
            EXPECT_EQ(n->fireAtMs, NOW + static_cast<std::int64_t>(c.restoresIn)) << c.name;
            EXPECT_EQ(n->title, project::localization::Language::getText("local_notif_title"));
            EXPECT_EQ(n->body, project::localization::Language::getText("level_up_notif1"));
        }
        // The competition is not ready for reminders: what was left of it is gone.
        EXPECT_FALSE(local->find(NotificationsConfig::ID_Competition_1)) << c.name;
        EXPECT_FALSE(local->find(NotificationsConfig::ID_Competition_2)) << c.name;
        // Without this the manager of one case would stay subscribed and its reminder would still
        // be pending in the next case.
        manager->destroy();
        local->cancelAll();
    }
}

TEST_F(LocalNotificationManagerTest, EveryTripToTheBackgroundRefreshesAndLeavesOnePerId) {
    keyBackIn(3 * HOUR);
    manager = LocalNotificationManager::create(onDeActivated);
    ASSERT_EQ(pendingIds(), std::vector<int>{NotificationsConfig::ID_LevelUp});

    // The key's return moves; the next trip to the background follows it.
    moveKeysReturnBy(2 * HOUR);
    // Dispatched twice on purpose: the second refresh has to replace the reminder of the first,
    // not add another. The key was due in 3 hours and moved by 2, so the single one left fires in
    // 5.
    onDeActivated->dispatch();
    onDeActivated->dispatch();
    EXPECT_EQ(pendingIds(), std::vector<int>{NotificationsConfig::ID_LevelUp});
    EXPECT_EQ(local->find(NotificationsConfig::ID_LevelUp)->fireAtMs,
              NOW + static_cast<std::int64_t>(5 * HOUR));

    // The key came back meanwhile: the next trip leaves nothing behind.
    clock->advanceMs(static_cast<std::int64_t>(6 * HOUR));
    onDeActivated->dispatch();
    EXPECT_TRUE(pendingIds().empty());
}

// The event becomes ready only after the manager is destroyed, so a reminder appearing on the
// dispatch could only come from a subscription that had survived. The second destroy shows that
// repeating it does no harm, and the list of schedulers is empty afterwards.
TEST_F(LocalNotificationManagerTest, ADestroyedManagerNoLongerRefreshes) {
    manager = LocalNotificationManager::create(onDeActivated);
    manager->destroy();
    manager->destroy();
    keyBackIn(HOUR);
    onDeActivated->dispatch();
    EXPECT_TRUE(pendingIds().empty());
    EXPECT_TRUE(manager->schedulers().empty());
}

TEST_F(LocalNotificationManagerTest, SchedulersAreTheCompetitionsThenTheLevelUpEvents) {
    manager = LocalNotificationManager::create(onDeActivated);
    // The size is asserted before the elements are accessed, because indexing past the end would
    // be undefined. The casts then check the concrete type at each place, as the list itself holds
    // a common base.
    ASSERT_EQ(manager->schedulers().size(), 2u);
    EXPECT_TRUE(
        std::dynamic_pointer_cast<CompetitionNotificationManager>(manager->schedulers()[0]));
    EXPECT_TRUE(
        std::dynamic_pointer_cast<project::specialEvents::levelUp::LevelUpNotificationManager>(
            manager->schedulers()[1]));
}

}  // namespace
