/*
 * Covers the publisher side of DIZeroroRezor: banner sizes, the saved record through first start,
 * return and clearing, store links, the rating counter, support mail and attribution events. Most
 * tests call start(), which hands over an in-memory store and then runs init with a screen and a
 * configuration; they then move a manual clock or call onActivate and onDeactivate, and compare
 * the record or the fakes' logs. Because the store belongs to the fixture, a test can reset the
 * publisher and start it again on the same data, as a second launch would.
 */
#include "DIZeroroRezor.h"

#include <gtest/gtest.h>

#include "orrinFramework/device/NativeDisplayService.h"
#include "platform/core/Clock.h"
#include "platform/device/DeviceFacts.h"
#include "platform/net/Url.h"
#include "platform/store/Record.h"
#include "support/device/FakeDeviceFacts.h"
#include "support/device/FakePhoneServices.h"
#include "support/store/MemoryStore.h"
#include "platform/core/ServiceContext.h"

using nlohmann::ordered_json;

namespace {

class PublisherTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::core::ServiceContext::resetForTests();
        // This is 100'000'000 seconds after the storage folder's creation time set below, so a
        // launch time taken from the clock cannot be confused with one taken from the folder.
        clock = std::make_shared<platform::core::ManualClock>(1'800'000'000'000);
        platform::core::Clock::setDevice(clock);
        facts = std::make_shared<support::device::FakeDeviceFacts>();
        facts->maker = "Acme";
        facts->product = "Phone 7";
        facts->os = "14";
        facts->languages = {"de-DE"};
        platform::device::DeviceFacts::setShared(facts);
        platform::device::PhoneServices::setMail(mail);
        platform::device::PhoneServices::setUrls(urls);
        platform::device::PhoneServices::setRating(rating);
        platform::device::PhoneServices::setAnalytics(analytics);
        platform::device::PhoneServices::setIdle(idle);
        platform::device::PhoneServices::setStorage(storage);
        storage->created = 1'700'000'000'000;
        // The game id ends up in the record's key, "qbdata_glimmerfall2", and the version 374 in
        // the level version, 374 x 10 = 3740. Changing either here changes what the tests below
        // expect.
        config = {{"gameid", "glimmerfall2"}, {"googleid", "com.example.gf2"}, {"version", 374},
                  {"notifications", {{"autoregister", true}}}};
    }
    void TearDown() override {
        platform::device::DeviceFacts::setShared(nullptr);
        platform::core::ServiceContext::resetForTests();
    }
    // The store has to be set before init, because init seeds and saves the record. The
    // configuration is passed by pointer and init adds the missing defaults to the fixture's own
    // copy.
    void start() {
        DIZeroroRezor::setStore(store);
        orrinFramework::device::NativeScreen screen{1920, 1080};
        DIZeroroRezor::init(&screen, &config);
    }
    // Returns a copy of the values at this moment, so tests call it again after each step. A
    // pointer from saveRecord() is what they use to change the record.
    nlohmann::json record() const { return DIZeroroRezor::saveRecord()->values(); }

    std::shared_ptr<platform::core::ManualClock> clock;
    std::shared_ptr<support::device::FakeDeviceFacts> facts;
    std::shared_ptr<support::store::MemoryStore> store = support::store::MemoryStore::create();
    std::shared_ptr<support::device::FakeMailComposer> mail =
        std::make_shared<support::device::FakeMailComposer>();
    std::shared_ptr<support::device::FakeUrlOpener> urls =
        std::make_shared<support::device::FakeUrlOpener>();
    std::shared_ptr<support::device::FakeRatingDialog> rating =
        std::make_shared<support::device::FakeRatingDialog>();
    std::shared_ptr<support::device::FakeAnalytics> analytics =
        std::make_shared<support::device::FakeAnalytics>();
    std::shared_ptr<support::device::FakeIdleMode> idle =
        std::make_shared<support::device::FakeIdleMode>();
    std::shared_ptr<support::device::FakeStorageFolder> storage =
        std::make_shared<support::device::FakeStorageFolder>();
    ordered_json config;
};

// ---- banner metrics ---------------------------------------------------------------------
TEST(BannerMetrics, FiftyUnitsUpTo720ThenNinety) {
    struct Case {
        int height;
        double dpi;
        int banner;
    };
    // A height of up to 720 density-independent units gets a banner of 50 units, a taller one 90.
    // 1080 pixels at 420 dpi are about 411 units, so 50 x 420 / 160 = 131.25, rounded up to 132.
    // 1152 at 256 dpi is exactly 720 and still gets 50 units, 80 pixels. 1600 at 213 dpi is about
    // 1202 units and gets 90, 119.8 rounded up to 120. A dpi of zero gives no banner.
    for (const Case& c : {Case{1080, 420, 132}, Case{1152, 256, 80}, Case{1600, 213, 120},
                          Case{720, 160, 50}, Case{1080, 0, 0}}) {
        DIZeroroRezor::configSizes(1920, c.height, c.dpi);
        EXPECT_EQ(DIZeroroRezor::BANNERAD_HEIGHT, c.banner) << c.height << "@" << c.dpi;
        EXPECT_EQ(DIZeroroRezor::BANNERAD_BOTTOM_RECT.y, c.height - c.banner);
        EXPECT_EQ(DIZeroroRezor::BANNERAD_BOTTOM_RECT.width, 1920);
        EXPECT_EQ(DIZeroroRezor::BANNERAD_TOP_RECT.y, 0);
    }
    // At the same dpi this screen has fewer pixels both ways than the next one, yet it is the
    // tablet, so more pixels alone do not make one.
    DIZeroroRezor::configSizes(1000, 1300, 160);
    EXPECT_TRUE(DIZeroroRezor::TABLET);
    EXPECT_EQ(DIZeroroRezor::ORIENTATION, DIZeroroRezor::PORTRAIT);
    DIZeroroRezor::configSizes(1920, 1080, 160);
    EXPECT_FALSE(DIZeroroRezor::TABLET);
    EXPECT_EQ(DIZeroroRezor::ORIENTATION, DIZeroroRezor::LANDSCAPE);
    // The sizes are static state and this test has no fixture to clear them, so it resets them
    // itself.
    platform::core::ServiceContext::reset<DIZeroroRezor>();
}

// ---- the publisher record ---------------------------------------------------------------
TEST_F(PublisherTest, AStageIsRequired) {
    EXPECT_THROW(
        {
            try {
                DIZeroroRezor::init(nullptr, &config);
            } catch (const std::invalid_argument& e) {
                EXPECT_STREQ(e.what(), "DIZeroroRezor.init: Stage can not be null!");
                // The inner catch can read the message, but the outer check needs the exception to
                // see its type. Without the rethrow EXPECT_THROW would report that nothing was
                // thrown.
                throw;
            }
        },
        std::invalid_argument);
}

TEST_F(PublisherTest, TheFirstStartSeedsTheRecordAndTheNextOneKeepsIt) {
    start();
    const auto now = clock->nowMs();
    auto r = record();
    EXPECT_EQ(r["firstlaunch"], true);
    for (const char* key : {"firstlaunchtime", "lastFullscreenAdTime", "lastRewardedAdTime",
                            "lastRewardedTime"})
        EXPECT_EQ(r[key], now) << key;
    EXPECT_EQ(r["levelsversion"], 3740);
    EXPECT_EQ(r["notificationsEnabled"], true);
    EXPECT_EQ(r["pptosAccepted"], false);
    EXPECT_EQ(r["ppDate"], 0);
    EXPECT_TRUE(store->stored("qbdata_glimmerfall2").has_value());
    EXPECT_EQ(config["pushsenderid"], "");  // the record is filled in place
    EXPECT_EQ(idle->modes.back(), "keepAwake");

    // The first activation of the process re-derives the launch facts.
    DIZeroroRezor::onActivate();
    // The first start had set the flag to true and the time to the clock; activation replaces
    // both, taking the time from the storage folder's creation.
    EXPECT_EQ(record()["firstlaunch"], false);
    EXPECT_EQ(record()["firstlaunchtime"], 1'700'000'000'000);

    // Ends the publisher's life in this process but leaves the store alone, so the next start
    // finds the saved record.
    DIZeroroRezor::resetPublisherForTests();
    // A start that seeded the record again would write a time 1000 ms later, and the comparison
    // with the old time below would fail.
    clock->advanceMs(1000);
    start();
    EXPECT_EQ(record()["firstlaunch"], false);
    EXPECT_EQ(record()["lastFullscreenAdTime"], now);  // only a new record sets it
}

TEST_F(PublisherTest, AReturnBeforeFiveMinutesKeepsTheLaunchFacts) {
    start();
    // The first activation always derives the launch facts, so it has to be over before the marker
    // is written.
    DIZeroroRezor::onActivate();
    auto r = DIZeroroRezor::saveRecord();
    // The 5 is a marker that neither the clock nor the storage folder can produce: while it is
    // still there, nothing was derived again.
    r->set("firstlaunchtime", 5);
    DIZeroroRezor::onDeactivate();
    EXPECT_EQ(idle->modes.back(), "normal");
    // One second short of five minutes, so this counts as a short break.
    clock->advanceMs(4 * 60000 + 59000);
    DIZeroroRezor::onActivate();
    EXPECT_EQ(record()["firstlaunchtime"], 5);
    DIZeroroRezor::onDeactivate();
    // Exactly five minutes is already long enough, and the marker gives way to the folder's
    // creation time.
    clock->advanceMs(5 * 60000);
    DIZeroroRezor::onActivate();
    EXPECT_EQ(record()["firstlaunchtime"], 1'700'000'000'000);
}

TEST_F(PublisherTest, AFailedFlushIsRetriedAtTheNextDeactivation) {
    // The store fails before the start, so the very first save of the seeded record is the one
    // that is lost. Starting must survive that and remember that a save is still due.
    store->setFailing(true);
    start();
    EXPECT_TRUE(DIZeroroRezor::notFlushed());
    store->setFailing(false);
    DIZeroroRezor::onDeactivate();
    EXPECT_FALSE(DIZeroroRezor::notFlushed());
}

TEST_F(PublisherTest, ClearingStartsTheRecordOver) {
    start();
    auto r = DIZeroroRezor::saveRecord();
    r->set("pptosAccepted", true);
    r->set("payinguser", true);
    r->set("levelsversion", 9999);
    // Moves the time on, so the new first launch time can be told from the one written at the
    // start.
    clock->advanceMs(777);
    DIZeroroRezor::clearSavedData();
    auto v = record();
    // The key is gone altogether, not set to false. It is asked for with contains because reading
    // a missing key with [] would add it.
    EXPECT_FALSE(v.contains("pptosAccepted"));
    EXPECT_EQ(v["levelsversion"], 3740);
    EXPECT_EQ(v["payinguser"], false);
    EXPECT_EQ(v["firstlaunch"], true);
    EXPECT_EQ(v["firstlaunchtime"], clock->nowMs());
    EXPECT_TRUE(v["iapsaledata"].is_null());
}

// The batch id is used when no push id is given; when both are present the push id wins, as the
// second configuration shows.
TEST_F(PublisherTest, DefaultsFillTheConfigurationAndBatchSenderIdStandsIn) {
    ordered_json c = {{"batchsenderid", "123456789012"}};
    DIZeroroRezor::verifyConfig(c);
    EXPECT_EQ(c["pushsenderid"], "123456789012");
    EXPECT_EQ(c["gameid"], "test");
    EXPECT_EQ(c["version"], 100);
    EXPECT_EQ(c["cachelevelsxml"], true);
    ordered_json given = {{"pushsenderid", "1"}, {"batchsenderid", "2"}};
    DIZeroroRezor::verifyConfig(given);
    EXPECT_EQ(given["pushsenderid"], "1");
}

// There is no start() here: these queries need just the device facts and work before init.
TEST_F(PublisherTest, DeviceFacts) {
    EXPECT_EQ(DIZeroroRezor::getDeviceModel(), std::optional<std::string>("Acme Phone 7"));
    EXPECT_EQ(DIZeroroRezor::getDeviceOS(), std::optional<std::string>("Android 14"));
    facts->device = "00000000";
    EXPECT_FALSE(DIZeroroRezor::getDeviceID().has_value());
}

// ---- links, rating and mail -------------------------------------------------------------
TEST_F(PublisherTest, StoreLinksAndTheRatingCounter) {
    start();
    DIZeroroRezor::openStoreForUpdate();
    EXPECT_EQ(urls->opened.back(), "market://details?id=com.example.gf2");
    int shown = 0;
    for (int call = 1; call <= 120; ++call)
        if (DIZeroroRezor::tryToShowRatingDialog()) {
            ++shown;
            // The dialog comes at call 5 and then at each tenth call up to 100, which makes 1 + 10
            // = 11 times in 120 calls.
            EXPECT_TRUE(call == 5 || (call % 10 == 0 && call <= 100)) << call;
        }
    EXPECT_EQ(shown, 11);
    // A player who chose to rate is never asked again.
    DIZeroroRezor::saveRecord()->set("ratingCounter", 9);
    rating->outcome = platform::device::RatingDialog::Outcome::Rated;
    EXPECT_TRUE(DIZeroroRezor::tryToShowRatingDialog());
    // Rating moves the counter to 101, past the last call that may ask, so no separate mark for a
    // finished rating is needed.
    EXPECT_EQ(record()["ratingCounter"], 101);
    EXPECT_FALSE(DIZeroroRezor::tryToShowRatingDialog());
}

TEST_F(PublisherTest, TheSupportMailCarriesTheDeviceFactsAndTheCallersData) {
    start();
    // The ordered type keeps the keys as inserted, and the mail lists them in that order after the
    // device facts.
    ordered_json data = {{"Player ID", "p1"}, {"Level", 12}, {"MaxDoneLevel", 11}};
    const auto reasons = DIZeroroRezor::supportReasons();
    bool sent = false;
    DIZeroroRezor::sendSupportEmailNew(data, DIZeroroRezor::MAIL_TITLE, reasons[1].reason,
                                       reasons[1].description, DIZeroroRezor::KEEP_TEXT, {},
                                       [&] { sent = true; });
    ASSERT_EQ(mail->mails.size(), 1u);
    EXPECT_TRUE(sent);
    EXPECT_EQ(mail->mails[0].subject, "Support request glimmerfall2 - Gameplay / Progress");
    // The player's text goes into the gap above the dashes and the facts stay below them. The
    // whole body is compared, so an added, missing or moved line shows up here. The language is
    // "de" because the region of "de-DE" is dropped.
    const std::string expectBody =
        std::string("Please describe the problem below. Include the number of the level where "
                    "you have the problem.") +
        "\n\n\n\n\n\n" + std::string(34, '-') + "\n" + DIZeroroRezor::KEEP_TEXT + "\n\n" +
        "Game: glimmerfall2\nGame version: 374\nDevice: Acme Phone 7\nOS: Android 14\n"
        "Language: de\nIAP: false\nPlayer ID: p1\nLevel: 12\nMaxDoneLevel: 11";
    EXPECT_EQ(mail->mails[0].body, expectBody);

    // Without a composer the same mail goes as a link, subject and body encoded.
    mail->available = false;
    data["Errors"] = "e1";
    DIZeroroRezor::sendSupportEmailNew(data, DIZeroroRezor::MAIL_TITLE, reasons[1].reason, "",
                                       DIZeroroRezor::KEEP_TEXT);
    // One opened link in total: the first mail went through the composer and opened none.
    ASSERT_EQ(urls->opened.size(), 1u);
    const std::string link = urls->opened[0];
    // Searching backwards from position 0 can match at the very start only, so this is a test for
    // the beginning of the link.
    EXPECT_EQ(link.rfind(std::string("mailto:") + DIZeroroRezor::SUPPORT_EMAIL + "?subject=" +
                             platform::net::Url::encode(
                                 "Support request glimmerfall2 - Gameplay / Progress") +
                             "&body=",
                         0),
              0u);
    EXPECT_NE(link.find(platform::net::Url::encode("Please describe your issue")), std::string::npos);
    // Errors stand apart from the other facts, after an empty line.
    EXPECT_NE(link.find(platform::net::Url::encode("MaxDoneLevel: 11\n\nErrors: e1")),
              std::string::npos);
    // A raw space would mean that some part of the link had skipped the encoding.
    EXPECT_EQ(link.find(' '), std::string::npos);
}

TEST_F(PublisherTest, AttributionEventsCarryCompactParameters) {
    start();
    DIZeroroRezor::registerLevelAchieved(14);
    DIZeroroRezor::registerAttributionEvent("custom");
    DIZeroroRezor::registerTutorialComplete();
    // Three calls make four events, since completing the tutorial is reported twice: once as an
    // attribution event and once to the "analytics" service.
    ASSERT_EQ(analytics->events.size(), 4u);
    EXPECT_EQ(analytics->events[0].name, "af_level_achieved");
    EXPECT_EQ(analytics->events[0].parameters, R"({"af_level":14})");
    // An event without parameters carries empty text, not an empty JSON object.
    EXPECT_EQ(analytics->events[1].parameters, "");
    EXPECT_EQ(analytics->events[2].name, "af_tutorial_completion");
    EXPECT_EQ(analytics->events[3].service, "analytics");
    EXPECT_EQ(analytics->events[3].name, "tutorial_complete");
}

TEST(UrlOpener, OnlyStoreWebAndMailAddressesAreAllowed) {
    for (const char* url : {"market://details?id=x", "https://example.com", "mailto:a@b.c"})
        EXPECT_TRUE(platform::device::UrlOpener::isAllowed(url)) << url;
    for (const char* url : {"http://example.com", "file:///etc/passwd", "javascript:alert(1)",
                            "intent://x", ""})
        EXPECT_FALSE(platform::device::UrlOpener::isAllowed(url)) << url;
    platform::device::DesktopUrlOpener opener;
    // Opening applies the same rule as isAllowed, so a caller that skips the check still gets a
    // refusal.
    EXPECT_FALSE(opener.open("file:///etc/passwd"));
    EXPECT_TRUE(opener.open("market://details?id=x"));  // logged only on the desktop
}

}  // namespace
