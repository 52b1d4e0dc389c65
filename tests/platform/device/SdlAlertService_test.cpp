/*
 * Drives the alert service in its scripted, headless mode, where queued numbers take the place of
 * a user pressing buttons. Showing an alert or sheet records it in the history and leaves its
 * answer waiting, so callbacks run only once MainThread::drain is called. When the script runs
 * out, the default answer is used. The last test covers a hand-driven fake, which calls back from
 * answer instead of from a drain.
 */
#include "platform/device/SdlAlertService.h"

#include <gtest/gtest.h>

#include "platform/core/MainThread.h"
#include "support/device/FakeAlertService.h"
#include "platform/core/ServiceContext.h"

using namespace platform::device;
using platform::core::MainThread;

namespace {

class HeadlessAlerts : public ::testing::Test {
protected:
    // Resetting on both sides keeps state shared through ServiceContext from leaking in from an
    // earlier test or out to a later one.
    void SetUp() override { platform::core::ServiceContext::resetForTests(); }
    void TearDown() override { platform::core::ServiceContext::resetForTests(); }
    SdlAlertService alerts{true};
};

TEST_F(HeadlessAlerts, AnswersComeFromTheScriptOnTheMainThread) {
    std::vector<int> answers;
    alerts.queueAnswer(1);
    ASSERT_TRUE(alerts.showAlert("desc_allow", "title_allow", "b1_allow", "b2_allow",
                                 [&](int i) { answers.push_back(i); }));
    EXPECT_TRUE(answers.empty());  // never inside the call that shows it
    MainThread::drain();
    EXPECT_EQ(answers, std::vector<int>{1});
    // The script is used up by now, so the default answers. The empty second label makes this an
    // alert with a single button.
    alerts.showAlert("m", "t", "OK", "", [&](int i) { answers.push_back(i); });
    MainThread::drain();
    EXPECT_EQ(answers, (std::vector<int>{1, 0}));  // the default: the first button
    ASSERT_EQ(alerts.history().size(), 2u);
    EXPECT_EQ(alerts.history()[0].title, "title_allow");
    EXPECT_EQ(alerts.history()[0].message, "desc_allow");
    EXPECT_EQ(alerts.history()[0].buttons, (std::vector<std::string>{"b1_allow", "b2_allow"}));
    EXPECT_EQ(alerts.history()[1].buttons, std::vector<std::string>{"OK"});
}

TEST_F(HeadlessAlerts, ScriptTable) {
    // Script entries are used up one per alert and the default fills the rest: {1, 0} with default
    // 0 gives 1, 0, 0. A number that matches no button counts as closing, which gives 0 for these
    // alerts whatever the default is, so {-1} with default 1 gives 0, 1, 1. A sheet with two
    // choices has its cancel button at index 2, so 7 becomes 2.
    struct Case {
        std::vector<int> script;
        int defaultAnswer;
        bool sheet;
        std::vector<int> expected;  // three alerts of two buttons (sheets: two choices + cancel)
    };
    const Case cases[] = {
        {{}, 0, false, {0, 0, 0}},    {{1, 0}, 0, false, {1, 0, 0}},
        {{}, 1, false, {1, 1, 1}},    {{5}, 0, false, {0, 0, 0}},  // no such button: closed
        {{-1}, 1, false, {0, 1, 1}},                               // closed
        {{7}, 0, true, {2, 0, 0}},  // a sheet closes on its cancel button
        {{1, 2}, 2, true, {1, 2, 2}},
    };
    for (const auto& c : cases) {
        SdlAlertService service(true);
        for (int a : c.script)
            service.queueAnswer(a);
        service.setDefaultAnswer(c.defaultAnswer);
        std::vector<int> got;
        for (int i = 0; i < 3; ++i) {
            // The answers arrive in the drain after this loop, so the vector captured by reference
            // has to live outside it.
            auto record = [&](int a) { got.push_back(a); };
            if (c.sheet)
                service.showActionSheet("t", "m", {"one", "two"}, "cancel", record);
            else
                service.showAlert("m", "t", "yes", "no", record);
        }
        MainThread::drain();
        EXPECT_EQ(got, c.expected);
        // No script is longer than the three alerts, so nothing may be left over.
        EXPECT_EQ(service.queuedAnswers(), 0u);
    }
}

TEST_F(HeadlessAlerts, ActionSheetButtonsEndWithCancel) {
    alerts.showActionSheet("Share", "How?", {"Mail", "Message"}, "", nullptr);
    ASSERT_EQ(alerts.history().size(), 1u);
    EXPECT_TRUE(alerts.history()[0].actionSheet);
    EXPECT_EQ(alerts.history()[0].buttons, (std::vector<std::string>{"Mail", "Message", "Cancel"}));
    MainThread::drain();  // no callback: nothing to call, nothing breaks
}

TEST_F(HeadlessAlerts, ALateAnswerFindsItsOwnerGone) {
    auto owner = std::make_shared<int>(0);
    std::weak_ptr<int> weak = owner;
    alerts.showAlert("m", "t", "OK", "", [weak](int a) {
        if (auto o = weak.lock())
            *o = a + 10;
    });
    owner.reset();
    // The count of 1 shows that the answer was still delivered; the callback itself finds the weak
    // pointer empty and does nothing.
    EXPECT_EQ(MainThread::drain(), 1u);
}

TEST(FakeAlertService, AnswersWhenTheTestSays) {
    support::device::FakeAlertService fake;
    int answer = -1;
    fake.showAlert("m", "t", "a", "b", [&](int i) { answer = i; });
    EXPECT_EQ(fake.unanswered(), 1u);
    EXPECT_TRUE(fake.answer(1));
    EXPECT_EQ(answer, 1);
    // Each alert takes one answer, so a second one finds nothing waiting.
    EXPECT_FALSE(fake.answer(0));
    fake.supported = false;
    EXPECT_FALSE(fake.showAlert("m", "t", "a", "", nullptr));
}

}  // namespace
