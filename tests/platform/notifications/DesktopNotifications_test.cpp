/*
 * Checks the desktop notification services over a temporary folder and a fake alert service. The
 * local one writes its schedule and the user's permission to a file there, so a second service
 * over the same folder shows what was really stored. Its poll takes the current time, turns due
 * notifications into alert cards and takes them off the schedule. The push service shares the
 * local one's permission and reports a registration through the main thread's queue, which a test
 * must drain.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/MainThread.h"
#include "platform/notifications/DesktopLocalNotifications.h"
#include "platform/notifications/DesktopPushNotifications.h"
#include "support/device/FakeAlertService.h"
#include "support/device/TempFolder.h"

using platform::notifications::Authorisation;
using platform::notifications::DesktopLocalNotifications;
using platform::notifications::DesktopPushNotifications;
using platform::notifications::LocalNotification;
using Push = platform::notifications::PushNotificationService;

namespace {

// The folder and the alerts outlive the services made over them, so calling make again stands for
// a restart: the new service knows what the file tells it.
struct Fixture {
    support::device::TempFolder folder;
    std::shared_ptr<support::device::FakeAlertService> alerts =
        std::make_shared<support::device::FakeAlertService>();
    std::shared_ptr<DesktopLocalNotifications> make() {
        return std::make_shared<DesktopLocalNotifications>(folder.path(), alerts);
    }
};

LocalNotification note(int id, std::int64_t at, std::string title = "t") {
    LocalNotification n;
    n.id = id;
    n.fireAtMs = at;
    n.title = std::move(title);
    // The body follows from the id, so 900 gives b900, which the card test looks for.
    n.body = "b" + std::to_string(id);
    n.largeIcon = "assets/notifications/largeIcon.png";
    return n;
}

// Answers the permission card with its first button, Allow. A failed ASSERT here leaves just this
// helper, not the calling test.
void authorise(Fixture& f, DesktopLocalNotifications& n) {
    n.requestAuthorisation();
    ASSERT_TRUE(f.alerts->answer(0));
}

}  // namespace

TEST(DesktopLocalNotifications, TheScheduleOutlivesTheServiceAndAnIdIsPendingOnce) {
    Fixture f;
    {
        auto n = f.make();
        n->schedule(note(900, 1000, "first"));
        n->schedule(note(901, 2000));
        n->schedule(note(900, 3000, "again"));  // replaces the first 900
        n->cancel(901);
        n->schedule(note(491, 4000));
    }
    auto again = f.make();
    const auto pending = again->pending();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].id, 900);
    EXPECT_EQ(pending[0].fireAtMs, 3000);
    EXPECT_EQ(pending[0].title, "again");
    EXPECT_EQ(pending[0].largeIcon, "assets/notifications/largeIcon.png");
    // The order is that of scheduling, not of ids: 491 came last.
    EXPECT_EQ(pending[1].id, 491);
    again->cancelAll();
    EXPECT_TRUE(f.make()->pending().empty());
}

TEST(DesktopLocalNotifications, ThePermissionCardDecidesAndIsKept) {
    struct Case {
        int button;
        Authorisation expected;
    };
    for (const Case c : {Case{0, Authorisation::Authorised}, Case{1, Authorisation::Denied}}) {
        // The decision is kept in the folder, so the second case needs a new one to start
        // undetermined.
        Fixture f;
        auto n = f.make();
        std::vector<Authorisation> heard;
        n->addAuthorisationListener([&](Authorisation a) { heard.push_back(a); });
        EXPECT_EQ(n->authorisationStatus(), Authorisation::NotDetermined);
        n->requestAuthorisation();
        n->requestAuthorisation();  // one card while one is up
        ASSERT_EQ(f.alerts->shown().size(), 1u);
        EXPECT_EQ(f.alerts->shown()[0].request.buttons,
                  (std::vector<std::string>{DesktopLocalNotifications::ALLOW,
                                            DesktopLocalNotifications::DONT_ALLOW}));
        f.alerts->answer(c.button);
        // Two requests shared the one card, so the listener hears one decision.
        EXPECT_EQ(heard, std::vector<Authorisation>{c.expected});
        n->requestAuthorisation();  // decided: not asked again
        EXPECT_EQ(f.alerts->shown().size(), 1u);
        n->registerService();
        EXPECT_EQ(n->isRegistered(), c.expected == Authorisation::Authorised);
        auto reopened = f.make();
        EXPECT_EQ(reopened->authorisationStatus(), c.expected);
        // registerService was not called on this one; its state comes from what the first left in
        // the folder.
        EXPECT_EQ(reopened->isRegistered(), c.expected == Authorisation::Authorised);
    }
}

TEST(DesktopLocalNotifications, ADueNotificationIsShownAsACardOnceAndCanBeSelected) {
    Fixture f;
    auto n = f.make();
    authorise(f, *n);
    n->schedule(note(902, 5000, "later"));
    n->schedule(note(900, 2000, "sooner"));
    n->schedule(note(901, 9000));
    std::vector<int> shown, selected;
    n->addNotificationListener([&](const LocalNotification& x) { shown.push_back(x.id); });
    n->addSelectedListener([&](const LocalNotification& x) { selected.push_back(x.id); });

    // The earliest is due at 2000, so 1999 is one millisecond short; 902 is due at exactly 5000
    // and counts as due then.
    EXPECT_EQ(n->poll(1999), 0u);
    EXPECT_EQ(n->poll(5000), 2u);
    EXPECT_EQ(shown, (std::vector<int>{900, 902}));  // earliest first
    ASSERT_EQ(f.alerts->shown().size(), 3u);         // the permission card, then two
    EXPECT_EQ(f.alerts->shown()[1].request.title, "sooner");
    EXPECT_EQ(f.alerts->shown()[1].request.message, "b900");
    // The permission card is answered already, so this goes to the oldest card still open, and the
    // next call to the one after it.
    f.alerts->answer(0);  // "Open" on 900
    f.alerts->answer(1);  // "Dismiss" on 902
    EXPECT_EQ(selected, std::vector<int>{900});
    EXPECT_EQ(n->poll(6000), 0u) << "a shown notification is gone from the schedule";
    ASSERT_EQ(f.make()->pending().size(), 1u);
    EXPECT_EQ(f.make()->pending()[0].id, 901);
}

TEST(DesktopLocalNotifications, WithoutThePermissionADueNotificationIsDroppedUnseen) {
    Fixture f;
    auto n = f.make();
    n->schedule(note(900, 10));
    // The count is of notifications taken off the schedule, not of cards shown.
    EXPECT_EQ(n->poll(20), 1u);
    EXPECT_TRUE(f.alerts->shown().empty());
    EXPECT_TRUE(n->pending().empty());
}

TEST(DesktopLocalNotifications, ABadStateFileStartsEmpty) {
    // Text that is not JSON, a wrong top-level type, an unknown permission value, entries with a
    // missing or mistyped id or time, and a file one byte over the limit.
    const std::vector<std::string> files = {
        "not json", "[1,2,3]", R"({"authorisation":7,"pending":"x"})",
        R"({"pending":[{"id":"900","at":1},{"at":5},{"id":900}]})",
        std::string(DesktopLocalNotifications::MAX_FILE_BYTES + 1, ' ')};
    for (const auto& text : files) {
        Fixture f;
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the service reads it.
        std::ofstream(f.folder.path() / DesktopLocalNotifications::FILE_NAME) << text;
        auto n = f.make();
        EXPECT_TRUE(n->pending().empty()) << text.substr(0, 40);
        EXPECT_EQ(n->authorisationStatus(), Authorisation::NotDetermined) << text.substr(0, 40);
        n->schedule(note(900, 1));
        EXPECT_EQ(f.make()->pending().size(), 1u) << "the file is rewritten whole";
    }
}

TEST(DesktopLocalNotifications, TheScheduleIsBounded) {
    Fixture f;
    auto n = f.make();
    for (int i = 0; i < int(DesktopLocalNotifications::MAX_PENDING) + 5; ++i)
        n->schedule(note(i, i));
    EXPECT_EQ(n->pending().size(), DesktopLocalNotifications::MAX_PENDING);
    // Replacing id 3 needs no extra room even in a full list; the new entry stands at the end.
    n->schedule(note(3, 77));  // an id already pending is still replaced
    EXPECT_EQ(n->pending().back().fireAtMs, 77);
}

TEST(DesktopLocalNotifications, ASeriesIsScheduledAsOneByOneAndWrittenOnce) {
    Fixture f;
    auto n = f.make();
    n->schedule(note(901, 100, "old"));
    n->schedule(note(950, 200));
    const std::size_t before = n->writes();
    std::vector<LocalNotification> series;
    for (int i = 0; i < 9; ++i)
        series.push_back(note(900 + i, 1000 * (i + 1)));
    series.push_back(note(903, 7777, "twice"));  // a later one of an id replaces the earlier
    n->scheduleAll(series);
    EXPECT_EQ(n->writes(), before + 1);

    auto again = f.make();
    const auto pending = again->pending();
    ASSERT_EQ(pending.size(), 10u);
    EXPECT_EQ(pending[0].id, 950) << "an id outside the series stays";
    // Replacing removes the old entry and appends the new one. So the early 901 gives way, 950
    // becomes first, and 903 leaves its place after 902 for the end: 950 and nine distinct ids
    // make ten.
    const std::vector<int> ids = {900, 901, 902, 904, 905, 906, 907, 908, 903};
    for (std::size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(pending[i + 1].id, ids[i]) << i;
    EXPECT_EQ(pending[2].fireAtMs, 2000) << "901 replaced";
    EXPECT_EQ(pending[9].fireAtMs, 7777);
    EXPECT_EQ(pending[9].title, "twice");

    n->scheduleAll({});
    EXPECT_EQ(n->writes(), before + 1) << "nothing to write";
}

TEST(DesktopLocalNotifications, ASeriesStopsAtTheBoundLikeSingleOnes) {
    Fixture f;
    auto n = f.make();
    std::vector<LocalNotification> series;
    for (int i = 0; i < int(DesktopLocalNotifications::MAX_PENDING) + 5; ++i)
        series.push_back(note(i, i));
    // By now the list is full, yet id 3 is pending and so is still replaced within the same
    // series.
    series.push_back(note(3, 77));
    n->scheduleAll(series);
    EXPECT_EQ(n->pending().size(), DesktopLocalNotifications::MAX_PENDING);
    EXPECT_EQ(n->pending().back().fireAtMs, 77);
    EXPECT_EQ(f.make()->pending().size(), DesktopLocalNotifications::MAX_PENDING);
}

TEST(DesktopPushNotifications, ARegistrationAnswersOnTheNextFrame) {
    struct Case {
        bool setUp;
        int permissionButton;  // -1: not asked
        Push::Event expected;
    };
    // Without setUp the result is an error even when permission is given; with it, a refusal and a
    // permission never asked for both count as failure.
    const Case cases[] = {{true, 0, Push::Event::RegistrationSucceeded},
                          {true, 1, Push::Event::RegistrationFailed},
                          {true, -1, Push::Event::RegistrationFailed},
                          {false, 0, Push::Event::RegistrationError}};
    for (const auto& c : cases) {
        Fixture f;
        // The queue is static, so callbacks left by an earlier case or test would otherwise run in
        // this drain.
        platform::core::MainThread::clear();
        auto local = f.make();
        auto push = std::make_shared<DesktopPushNotifications>(local, "install-1");
        EXPECT_TRUE(push->supports("fcm"));
        EXPECT_FALSE(push->supports("apns"));
        if (c.setUp)
            push->setUp("fcm", true, {"default", "Default", ""});
        if (c.permissionButton >= 0) {
            push->requestAuthorisation();  // the one permission of both services
            f.alerts->answer(c.permissionButton);
        }
        std::vector<std::pair<Push::Event, std::string>> heard;
        push->addListener([&](Push::Event e, const std::string& t) { heard.emplace_back(e, t); });
        push->registerService();
        EXPECT_TRUE(heard.empty()) << "never inside the call";
        platform::core::MainThread::drain();
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].first, c.expected);
        if (c.expected == Push::Event::RegistrationSucceeded) {
            EXPECT_EQ(heard[0].second, DesktopPushNotifications::tokenFor("install-1"));
        }
    }
}

TEST(DesktopPushNotifications, TheTokenBelongsToTheInstallation) {
    const auto a = DesktopPushNotifications::tokenFor("install-1");
    EXPECT_EQ(a, DesktopPushNotifications::tokenFor("install-1"));
    EXPECT_NE(a, DesktopPushNotifications::tokenFor("install-2"));
    // The token is the prefix and 32 more characters.
    EXPECT_EQ(a.size(), std::string("desktop-").size() + 32);
}
