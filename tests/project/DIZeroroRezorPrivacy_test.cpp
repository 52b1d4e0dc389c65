/*
 * Checks what DIZeroroRezor does with a player's consent, policy acceptance and notification
 * choices, using fakes in place of the clock, the phone and the notification services. The fixture
 * installs the fakes and opens the publisher record; a test then makes the player's move by
 * answering the fake alert or raising a push event. Results are read from three places: the static
 * queries of DIZeroroRezor, the keys it wrote into the record, and what the fakes noted down. The
 * table tests share one set of fakes between their rows, so they put back whatever an earlier row
 * left behind.
 */
#include <gtest/gtest.h>

#include "DIZeroroRezor.h"
#include "ads/IronSourceAdsProvider.h"
#include "platform/core/Clock.h"
#include "platform/core/ServiceContext.h"
#include "platform/device/DeviceFacts.h"
#include "platform/device/PhoneServices.h"
#include "platform/notifications/NotificationServices.h"
#include "platform/store/Record.h"
#include "support/ads/FakeAdMediation.h"
#include "support/device/FakeAlertService.h"
#include "support/device/FakeDeviceFacts.h"
#include "support/device/FakePhoneServices.h"
#include "support/game/PublisherRecord.h"
#include "support/notifications/FakeLocalNotifications.h"
#include "support/notifications/FakePushNotifications.h"

namespace {

using platform::notifications::Authorisation;

class PublisherPrivacyTest : public ::testing::Test {
protected:
    // The context is reset before any fake goes in, so state left by an earlier test cannot mix
    // with the services installed here.
    void SetUp() override {
        platform::core::ServiceContext::resetForTests();
        platform::core::Clock::setDevice(clock);
        platform::device::DeviceFacts::setShared(facts);
        platform::device::PhoneServices::setUrls(urls);
        platform::notifications::NotificationServices::setLocal(local);
        platform::notifications::NotificationServices::setPush(push);
        DIZeroroRezor::setAlertService(alerts);
        // The tests write this record to set up a past, such as an accepted policy, and read it
        // back to see what DIZeroroRezor saved.
        record = support::game::openPublisherRecord();
    }
    void TearDown() override {
        platform::device::DeviceFacts::setShared(nullptr);
        platform::core::ServiceContext::resetForTests();
    }
    // Milliseconds since 1970: this is 2025-12-17 19:33:20 UTC. The time moves only when a test
    // advances it, so expected times can be exact.
    std::shared_ptr<platform::core::ManualClock> clock =
        std::make_shared<platform::core::ManualClock>(1'766'000'000'000);
    std::shared_ptr<support::device::FakeDeviceFacts> facts =
        std::make_shared<support::device::FakeDeviceFacts>();
    std::shared_ptr<support::device::FakeUrlOpener> urls =
        std::make_shared<support::device::FakeUrlOpener>();
    std::shared_ptr<support::device::FakeAlertService> alerts =
        std::make_shared<support::device::FakeAlertService>();
    std::shared_ptr<support::notifications::FakeLocalNotifications> local =
        std::make_shared<support::notifications::FakeLocalNotifications>();
    std::shared_ptr<support::notifications::FakePushNotifications> push =
        std::make_shared<support::notifications::FakePushNotifications>();
    std::shared_ptr<platform::store::Record> record;
};

// ---- consent version --------------------------------------------------------------------
TEST(ConsentVersion, PartsAreComparedAsText) {
    struct Case {
        const char* saved;
        const char* remote;
        bool changed;
    };
    // As text "10" sorts before "9", so 1.9 to 1.10 is no change while 10 to 9 is one. The row 2.0
    // to 1.5 expects a change although the first part went down, so a remote version that is lower
    // as a whole can still count as new. A version missing on one side only counts as changed.
    const Case cases[] = {{"1.2", "1.3", true},     {"1.3", "1.2", false}, {"1.9", "1.10", false},
                          {"1", "1.1", true},       {"1.1", "", true},     {"", "1.1", true},
                          {"2.0", "1.5", true},     {"1.5", "1.5", false}, {"10", "9", true},
                          {"1.2.3", "1.2.3", false}};
    for (const auto& c : cases)
        EXPECT_EQ(DIZeroroRezor::isConsentVersionChanged(c.saved, c.remote), c.changed)
            << c.saved << " -> " << c.remote;
}

TEST_F(PublisherPrivacyTest, ConsentIsAskedOnlyWhileTheSavedVersionIsCurrent) {
    EXPECT_FALSE(DIZeroroRezor::isConsentAsked()) << "no answer yet";
    DIZeroroRezor::consentVersion = "1";
    // Opting out is an answer too: what counts as asked is that a choice was saved for this
    // version, not which choice it was.
    DIZeroroRezor::consentOptOut();
    EXPECT_TRUE(DIZeroroRezor::isConsentAsked());
    EXPECT_EQ(record->value("eabTCFVersion", nullptr), "1");
    DIZeroroRezor::consentVersion = "2";
    EXPECT_FALSE(DIZeroroRezor::isConsentAsked()) << "a newer version asks again";
    // Without a current version there is nothing to compare the saved "1" with, so the result is
    // false even though an answer is stored.
    DIZeroroRezor::consentVersion = "";
    EXPECT_FALSE(DIZeroroRezor::isConsentAsked()) << "before any configuration";
}

TEST_F(PublisherPrivacyTest, AnAnswerCallsTheHandlerOnlyWhenNewOrChanged) {
    std::vector<bool> heard;
    // The list is captured by reference, so one handler collects the answers of all three calls in
    // order.
    auto handler = [&](bool a) { heard.push_back(a); };
    DIZeroroRezor::consentOptOut(handler);  // new, before the ads provider exists
    auto mediation = std::make_shared<support::ads::FakeAdMediation>();
    DIZeroroRezor::setAdsProviderForTests(std::make_shared<::ads::IronSourceAdsProvider>(mediation));
    DIZeroroRezor::consentOptIn(handler);   // changed
    DIZeroroRezor::consentOptIn(handler);   // the same
    // Three answers but two calls: the second opt-in equals the saved answer and leaves the
    // handler alone.
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    EXPECT_EQ(mediation->count("setConsent:true"), 2) << "each answer reaches the ads";
    // The opt-out was given before a provider was set, and setting one later does not replay it.
    // The mediation therefore hears just the two opt-ins.
    EXPECT_EQ(mediation->count("setConsent:false"), 0);
    DIZeroroRezor::setAdsProviderForTests(nullptr);
    EXPECT_TRUE(DIZeroroRezor::isConsentGiven());
}

// ---- the policy alerts ------------------------------------------------------------------
TEST_F(PublisherPrivacyTest, TheAcceptanceAlertsButtons) {
    struct Case {
        int button;  // platform index
        bool accepted;
        const char* opened;
    };
    // Button 0 accepts. Buttons 1 and 2 open a page and leave the policy unaccepted, so reading
    // the terms never counts as agreeing to them.
    const Case cases[] = {
        {0, true, ""}, {1, false, DIZeroroRezor::TOS_URL}, {2, false, DIZeroroRezor::PRIVACY_URL}};
    for (const auto& c : cases) {
        // The first row leaves the flag true, so each row starts again from a player who has not
        // accepted.
        record->set("pptosAccepted", false);
        urls->opened.clear();
        int accepted = 0;
        DIZeroroRezor::showPPAccept([&] { ++accepted; });
        // Without an open alert there is nothing to answer and the checks below would mean
        // nothing, hence the assertion.
        ASSERT_TRUE(alerts->answer(c.button));
        EXPECT_EQ(DIZeroroRezor::isPPAccepted(), c.accepted);
        EXPECT_EQ(accepted, c.accepted ? 1 : 0);
        EXPECT_EQ(urls->opened.empty() ? std::string() : urls->opened[0], c.opened);
        // A link button closes the alert as well. If the visible mark stayed set, the next row's
        // call would show no new alert.
        EXPECT_FALSE(DIZeroroRezor::isPolicyDialogVisible());
    }
}

// A call made while the alert is open adds no second alert but replaces the waiting handler, so a
// caller cannot count on its handler running once another call has come in.
TEST_F(PublisherPrivacyTest, TwoCallsShowOneAlertAndAcceptanceCallsTheSecondHandler) {
    int first = 0, second = 0;
    DIZeroroRezor::showPPAccept([&] { ++first; });
    DIZeroroRezor::showPPAccept([&] { ++second; });
    EXPECT_EQ(alerts->shown().size(), 1u);
    alerts->answer(0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(PublisherPrivacyTest, TheAcceptedDateIsTheUtcDate) {
    // 00:30 on the 21st two hours ahead of UTC is 22:30 on the 20th in UTC.
    platform::core::Clock::setDevice(
        std::make_shared<platform::core::ManualClock>(1'766'269'800'000));  // 2025-12-20 22:30 UTC
    DIZeroroRezor::showPPAccept();
    alerts->answer(0);
    // The date is kept as one number, year then month then day, so 20 December 2025 becomes
    // 20251220 and a later date is also a larger number.
    EXPECT_EQ(record->value("ppAcceptedDate", 0), 20251220);
    // This instant is exactly midnight UTC, 90 minutes after the one above, and already belongs to
    // the new day.
    EXPECT_EQ(DIZeroroRezor::utcDateNumber(1'766'275'200'000), 20251221);
}

TEST_F(PublisherPrivacyTest, ANewerRemotePolicyDateShowsTheUpdatedAlert) {
    record->set("pptosAccepted", true);
    record->set("ppAcceptedDate", 20250101);
    DIZeroroRezor::setRemoteConfig({{"ppDate", 20250101}});
    EXPECT_TRUE(alerts->shown().empty()) << "the same date";
    DIZeroroRezor::setRemoteConfig({{"ppDate", 20250102}});
    ASSERT_EQ(alerts->shown().size(), 1u);
    EXPECT_EQ(alerts->shown()[0].request.message, "Our Privacy Policy has been updated.");
    alerts->answer(1);  // "OK"
    // The remote policy's date is saved, not the day of the answer, which by the fixture's clock
    // would be 20251217. Comparing later policy dates with it then works even if the player
    // answers late.
    EXPECT_EQ(record->value("ppAcceptedDate", 0), 20250102);
    EXPECT_TRUE(urls->opened.empty());
}

TEST_F(PublisherPrivacyTest, AlertsSpeakTheFirstPreferredLanguage) {
    struct Case {
        std::vector<std::string> languages;
        const char* title;
        const char* accept;
    };
    // The region is ignored, so "de-CH" speaks German. A language without its own texts, like an
    // empty list, falls back to English.
    const Case cases[] = {{{"de-CH", "en"}, "Wichtig", "Bestätigen"},
                          {{"zh-Hans"}, "Important", "Confirm"},
                          {{}, "Important", "Confirm"},
                          {{"nl"}, "Belangrijk", "Bevestigen"},
                          {{"fr-FR"}, "Important", "Confirmer"},
                          {{"es"}, "Importante", "Confirmar"},
                          {{"pt-BR"}, "Importante", "Confirme"},
                          {{"it"}, "Importante", "Confermare"}};
    for (const auto& c : cases) {
        // The shared fake is changed in place, so alertLanguage has to ask the device on each call
        // and not keep the first row's language.
        facts->languages = c.languages;
        const auto texts = DIZeroroRezor::acceptAlertTexts(DIZeroroRezor::alertLanguage());
        EXPECT_EQ(texts.title, c.title);
        // Buttons are answered by index, so their number and order must be the same in each
        // language.
        ASSERT_EQ(texts.buttons.size(), 3u);
        EXPECT_EQ(texts.buttons[0], c.accept);
        EXPECT_EQ(DIZeroroRezor::updatedAlertTexts(DIZeroroRezor::alertLanguage()).buttons[1],
                  "OK");
        EXPECT_EQ(DIZeroroRezor::settingsAlertTexts(DIZeroroRezor::alertLanguage()).buttons.size(),
                  2u);
    }
}

// ---- notifications ----------------------------------------------------------------------
TEST_F(PublisherPrivacyTest, ThreeApplicationsWithinAMinuteLeaveNineReminders) {
    for (int i = 0; i < 3; ++i) {
        DIZeroroRezor::scheduleNotifications();
        clock->advanceMs(20'000);
    }
    // The loop also advances the clock after its last call, so that call happened 20 seconds
    // before the present time: 40 seconds after the first one, not 60.
    const std::int64_t last = clock->nowMs() - 20'000;
    const auto pending = local->pending();
    // Scheduling again replaces the earlier set; three sets side by side would give 27.
    ASSERT_EQ(pending.size(), 9u);
    const int days[] = {1, 2, 4, 7, 10, 14, 18, 23, 28};
    for (int i = 0; i < 9; ++i) {
        // The reminders use the fixed ids 900 to 908, one for each entry of the day list, and the
        // stable ids let a new set take the place of the old.
        const auto* n = local->find(900 + i);
        ASSERT_NE(n, nullptr) << i;
        EXPECT_EQ(n->title, "Come back!");
        // Calendar days from the last application (no daylight change in this month).
        EXPECT_NEAR(double(n->fireAtMs - last), days[i] * 86'400'000.0, 3'600'000.0) << i;
        EXPECT_EQ(n->largeIcon, DIZeroroRezor::NOTIFICATION_LARGE_ICON);
    }
    EXPECT_EQ(local->find(900)->body, "Play today to get your daily bonus!");
    EXPECT_EQ(local->find(905)->body, local->find(901)->body);
}

TEST_F(PublisherPrivacyTest, ACustomNotificationReplacesItsIdOnly) {
    DIZeroroRezor::scheduleCustomNotification(5000, "t", "competition ends", "", 490);
    DIZeroroRezor::scheduleCustomNotification(6000, "t", "old", "", 491);
    DIZeroroRezor::scheduleCustomNotification(7000, "t", "new", "", 491);
    ASSERT_EQ(local->pending().size(), 2u);
    EXPECT_EQ(local->find(491)->body, "new");
    EXPECT_EQ(local->find(491)->smallIcon, "") << "custom ones name no small icon";
    // The 5000 comes back unchanged although the clock stands far beyond it, so the first argument
    // is a point in time and not a delay.
    EXPECT_EQ(local->find(490)->fireAtMs, 5000);
    DIZeroroRezor::cancelCustomNotification(490);
    EXPECT_EQ(local->find(490), nullptr);
}

TEST_F(PublisherPrivacyTest, TheAskDependsOnBothStatuses) {
    struct Case {
        Authorisation localStatus, pushStatus;
        int localRequests, localRegistrations, pushRegistrations;
    };
    // Two undetermined statuses lead to two requests on the local service, and a denial on both
    // sides to none, so a player who refused is not asked again. With only push authorised there
    // is one request and two push registrations.
    const Case cases[] = {
        {Authorisation::NotDetermined, Authorisation::NotDetermined, 2, 0, 0},
        {Authorisation::Denied, Authorisation::Denied, 0, 0, 0},
        {Authorisation::Authorised, Authorisation::Authorised, 0, 0, 1},
        {Authorisation::NotDetermined, Authorisation::Authorised, 1, 0, 2},
    };
    for (const auto& c : cases) {
        local->status = c.localStatus;
        push->status = c.pushStatus;
        // The fakes live through all rows, so their counters start from zero each time.
        local->requests = local->registrations = push->registrations = 0;
        DIZeroroRezor::tryToAskNotificationsAuthorisation();
        EXPECT_EQ(local->requests, c.localRequests);
        EXPECT_EQ(local->registrations, c.localRegistrations);
        EXPECT_EQ(push->registrations, c.pushRegistrations);
    }
}

TEST_F(PublisherPrivacyTest, ThePushTokenIsSavedAndDeniedMeansNotRegistered) {
    EXPECT_EQ(DIZeroroRezor::getPushDeviceToken(), std::nullopt);
    push->raise(platform::notifications::PushNotificationService::Event::RegistrationSucceeded,
                "tok");
    EXPECT_EQ(DIZeroroRezor::getPushDeviceToken(), std::optional<std::string>("tok"));
    EXPECT_EQ(record->value("deviceToken", nullptr), "tok");
    push->raise(platform::notifications::PushNotificationService::Event::RegistrationFailed, "x");
    // A failed registration keeps the earlier token; its text "x" must not be stored as one.
    EXPECT_EQ(DIZeroroRezor::getPushDeviceToken(), std::optional<std::string>("tok"));
    local->status = Authorisation::Denied;
    EXPECT_FALSE(DIZeroroRezor::isRegisteredForNotifications());
    local->status = Authorisation::Authorised;
    EXPECT_TRUE(DIZeroroRezor::isRegisteredForNotifications());
    // The test sets neither value itself: using DIZeroroRezor as above has prepared the push
    // service and the local channel.
    EXPECT_EQ(push->setUpService, "fcm");
    EXPECT_EQ(local->channelId, "default");
}

}  // namespace
