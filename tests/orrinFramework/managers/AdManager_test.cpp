/*
 * Checks the order in which a fullscreen ad blocks the game, pauses it, resumes it and hands
 * control back. The ad request is a fake that stores its two callbacks, so a test decides when the
 * ad starts and how it ends. The request, the display callbacks and the caller's callbacks write
 * to one shared list, and comparing that list checks the order across them.
 */
#include "orrinFramework/managers/AdManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using orrinFramework::managers::AdManager;
using orrinFramework::managers::DeactivationManager;

class AdManagerTest : public ::testing::Test {
protected:
    // Only stop and start are recorded; the manager is not connected here, so that one test can
    // ask without a request.
    void SetUp() override {
        DeactivationManager::Display display;
        display.stop = [this] { calls.push_back("display stop"); };
        display.start = [this] { calls.push_back("display start"); };
        deactivation = std::make_shared<DeactivationManager>(display);
    }
    // The request as the game hands it in: remembered, answered when the test says.
    void connect() {
        manager->connect(
            [this](const std::string& location, double timeout, std::function<void(bool)> onContinue,
                   std::function<void()> onStartShow) {
                calls.push_back("request " + location + " " + std::to_string(int(timeout)));
                answer = std::move(onContinue);
                startShow = std::move(onStartShow);
            },
            deactivation);
    }
    void ask() {
        manager->showFullscreenAd(
            "gameover", [this] { calls.push_back("block"); }, [this] { calls.push_back("unblock"); },
            [this](bool shown) { calls.push_back(shown ? "end shown" : "end not shown"); });
    }

    // Held by pointer so that a test can destroy it while the stored callbacks live on.
    std::shared_ptr<AdManager> manager = std::make_shared<AdManager>();
    std::shared_ptr<DeactivationManager> deactivation;
    std::vector<std::string> calls;
    std::function<void(bool)> answer;
    std::function<void()> startShow;
};

TEST_F(AdManagerTest, WithoutARequestNothingShowsAndTheCallerGoesOnAtOnce) {
    ask();
    // The blocker is still raised and released, so a caller sees the same pair of calls with or
    // without an ad.
    EXPECT_EQ(calls, (std::vector<std::string>{"block", "unblock", "end not shown"}));
    EXPECT_FALSE(manager->isFullScreenAdActive);
}

TEST_F(AdManagerTest, AnAnswerReleasesTheBlockerAndThePause) {
    struct Case {
        bool startsShowing;
        bool shown;
        std::vector<std::string> expected;
    };
    // An ad that never starts showing leaves the display alone, so stop and start are missing from
    // the second list. In the first, the display starts again before the unblock, and the end
    // callback comes last.
    for (const Case& c :
         {Case{true, true,
               {"block", "request gameover 7", "display stop", "display start", "unblock", "end shown"}},
          Case{false, false, {"block", "request gameover 7", "unblock", "end not shown"}}}) {
        calls.clear();
        // The same manager is connected again for the second row, so it must accept a new ad after
        // the first has ended.
        connect();
        ask();
        EXPECT_TRUE(manager->isFullScreenAdActive);
        if (c.startsShowing) {
            startShow();
            EXPECT_TRUE(deactivation->userSeeAds());
        }
        answer(c.shown);
        EXPECT_FALSE(manager->isFullScreenAdActive);
        EXPECT_FALSE(deactivation->userSeeAds());
        EXPECT_FALSE(deactivation->isDeactivated());
        EXPECT_EQ(calls, c.expected);
    }
}

TEST_F(AdManagerTest, AnAnswerAfterTheManagerWentDoesNothing) {
    connect();
    ask();
    // The test gives up its manager while the stored callback is still waiting; calling that one
    // later must neither reach the old object nor add an entry.
    manager.reset();
    const auto before = calls.size();
    answer(true);
    EXPECT_EQ(calls.size(), before);
}

}  // namespace
