/*
 * Drives a screen manager through whole screen changes, with and without the gate, and checks the
 * order of what happens. A gated change runs over several frames: the gate closes, the old screen
 * is destroyed, the change event fires, the new screen is added once onResourceLoaded() is called,
 * and the gate opens. Test screens and a listener on the change event write to one shared journal,
 * so a single vector shows the order across objects. The listener also plays the application by
 * reporting the load as done, unless a test turns that off to hold the change halfway.
 */
#include "project/screen/ScreenManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/net/HttpClient.h"
#include "project/cloud/CloudManager.h"
#include "project/cloud/ParseDB.h"
#include "project/data/AppData.h"
#include "project/dialog/InfoDialog.h"
#include "project/screen/Gate.h"
#include "project/screen/Screen.h"
#include "project/screen/ScreenFixture.h"
#include "project/util/ButtonUtil.h"
#include "support/net/FakeHttpClient.h"

namespace {

using orrinFramework::util::EventSender;
using project::screen::Gate;
using project::screen::Screen;

// A screen that writes its life into a shared journal.
class JournalScreen : public Screen {
public:
    JournalScreen(std::string name, std::vector<std::string>& journal)
        : Screen(std::move(name)), _journal(journal) {}
    void add() override {
        Screen::add();
        _journal.push_back("add " + name);
    }
    void step() override {
        ++steps;
        Screen::step();
    }
    void destroy() override {
        // Checked before the base call, since a destroyed screen reads as disposed afterwards. A
        // second destroy(), such as the one in the fixture's TearDown, then adds no second entry.
        if (!isDisposed)
            _journal.push_back("destroy " + name);
        Screen::destroy();
    }
    int steps = 0;

private:
    // Refers to the test fixture's vector. TearDown() destroys the current screen and can still
    // write here, which works because the fixture's members live until its destructor runs.
    std::vector<std::string>& _journal;
};

class ScreenManagerTest : public screen_test::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // The application's part: load at once (no new assets) when the old screen is gone.
        screens().onChangeEvent->addListener(
            [this](const EventSender::Sender&, const EventSender::Argument& a) {
                // The pointer form of any_cast gives null for another type instead of throwing, so
                // a wrong argument shows up in the journal as "change ?".
                const auto* s = std::any_cast<std::shared_ptr<Screen>>(&a);
                journal.push_back("change " + (s && *s ? (*s)->name : std::string("?")));
                // The call is made inside the event's dispatch, so the new screen is added before
                // the dispatch returns. With the flag off, the test must call onResourceLoaded()
                // itself.
                if (loadAtOnce)
                    screens().onResourceLoaded();
            });
    }
    std::shared_ptr<JournalScreen> make(const std::string& name) {
        return std::make_shared<JournalScreen>(name, journal);
    }
    std::vector<std::string> journal;
    bool loadAtOnce = true;
};

TEST_F(ScreenManagerTest, GatedChangeClosesDestroysLoadsAddsAndOpens) {
    auto first = make("first");
    screens().changeScreen(first, false);
    ASSERT_EQ(screens().currentScreen, first);
    journal.clear();

    auto second = make("second");
    // Turned off before the request so that the stage between the old screen's end and the new
    // one's start can be examined.
    loadAtOnce = false;
    screens().changeScreen(second);
    ASSERT_TRUE(screens().gate);
    // Copied now because the manager's own gate is empty by the time the last checks ask whether
    // it was destroyed.
    const auto gate = screens().gate;
    EXPECT_EQ(gate->columns(), 13);
    EXPECT_EQ(gate->rows(), 8);
    // At 60 frames a second 0.68 s is 40.8 frames: after 40 frames the wave is still running,
    // after 42 (0.7 s) it is over. The frame counts below depend on this value.
    EXPECT_NEAR(gate->waveDuration(), 0.68, 1e-9);

    // A request while the gate exists is dropped: that screen is never added or destroyed.
    auto dropped = make("dropped");
    screens().changeScreen(dropped);
    EXPECT_EQ(screens().incomeScreen(), second);

    frame(40);  // 0.667 s: not closed yet; the old screen still runs
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(gate->isClosed());
    EXPECT_GT(first->steps, 30);
    EXPECT_EQ(gate->caption(), nullptr);
    frame(2);
    ASSERT_TRUE(gate->isClosed());
    EXPECT_EQ(journal, (std::vector<std::string>{"destroy first", "change second"}));
    // Until the new screen is added the old, destroyed one is still current.
    EXPECT_EQ(screens().currentScreen, first);
    ASSERT_TRUE(gate->caption());

    // frame() skips a disposed current screen, and the second screen isn't current yet, so neither
    // gets a step.
    frame(10);  // the load takes a while; nothing is stepped
    EXPECT_EQ(second->steps, 0);
    screens().onResourceLoaded();
    EXPECT_EQ(screens().currentScreen, second);
    EXPECT_EQ(journal.back(), "add second");
    EXPECT_TRUE(screens().gate);
    EXPECT_FALSE(gate->isDestroyStarted());

    // Opening takes as long as closing. seconds(0.66) runs 40 frames, just short of 0.68 s, and
    // seconds(0.05) adds 3, which makes 43 frames or about 0.717 s.
    seconds(0.66);
    EXPECT_TRUE(screens().gate);
    seconds(0.05);
    EXPECT_FALSE(screens().gate);
    EXPECT_TRUE(gate->isDestroyStarted());
    EXPECT_TRUE(gate->isDisposed);
    EXPECT_FALSE(dropped->isDisposed);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "add dropped"), 0);

    // Requests are accepted again.
    screens().changeScreen(make("third"));
    EXPECT_TRUE(screens().gate);
}

TEST_F(ScreenManagerTest, TheFirstChangeOfTheProcessDestroysNothing) {
    for (bool withGate : {true, false}) {
        journal.clear();
        // A fresh manager has no current screen, and the listener from SetUp() stays behind on the
        // old one, so this pass registers its own.
        app().screenManager = std::make_shared<project::screen::ScreenManager>();
        screens().onChangeEvent->addListener([this] {
            journal.push_back("change");
            screens().onResourceLoaded();
        });
        auto first = make("first");
        screens().changeScreen(first, withGate);
        // 120 frames cover both waves of the gate, 1.36 s together. Without the gate the change
        // was complete before this line.
        seconds(2);
        EXPECT_EQ(journal, (std::vector<std::string>{"change", "add first"})) << withGate;
        EXPECT_EQ(screens().currentScreen, first);
        EXPECT_FALSE(first->isDisposed);
        // Screen before manager, as in the fixture's TearDown. The entry this writes is cleared at
        // the start of the next pass.
        first->destroy();
        screens().destroy();
    }
}

TEST_F(ScreenManagerTest, QueuedErrorRecordsAreResentOnEveryAcceptedChangeOnly) {
    project::cloud::ParseDB::resetInstance();
    auto http = support::net::FakeHttpClient::create();
    platform::net::HttpClient::setDevice(http);
    app().data = std::make_shared<project::data::AppData>();
    app().data->setPlayerId("p1");
    app().cloudManager = std::make_shared<project::cloud::CloudManager>();
    // Replaces the whole queue with one record, so what an earlier step left there is lost.
    const auto queue = [this](const std::string& message) {
        project::error::ErrorRecord r;
        r.message = message;
        r.name = "std::runtime_error";
        app().data->localErrorsVector = std::vector<project::error::ErrorRecord>{r};
    };
    // Collects messages from the requests sent since the start of the test, so the expected lists
    // grow. Requests to other addresses are passed over.
    const auto resent = [&http] {
        std::vector<std::string> messages;
        for (const auto& sent : http->sent())
            if (sent.request.url.ends_with("classes/Errors"))
                messages.push_back(
                    nlohmann::json::parse(*sent.request.body)["message"].get<std::string>());
        return messages;
    };

    http->respond(platform::net::Method::Post, "", support::net::FakeHttpClient::ok("{}"));
    queue("first");
    screens().changeScreen(make("a"));  // accepted: the gate starts closing
    EXPECT_EQ(resent(), (std::vector<std::string>{"first"}));
    // A report leaves the queue once its own post has succeeded.
    EXPECT_EQ(app().data->localErrorsVector->size(), 1u);
    // The answer arrives with poll(), not with the send: the queue holds one record before this
    // line and none after it.
    http->poll();
    EXPECT_TRUE(app().data->localErrorsVector->empty());
    queue("second");
    screens().changeScreen(make("b"));  // dropped while the gate exists
    EXPECT_EQ(resent(), (std::vector<std::string>{"first"}));
    seconds(2);
    ASSERT_FALSE(screens().gate);
    screens().changeScreen(make("c"), false);  // accepted, without the gate
    EXPECT_EQ(resent(), (std::vector<std::string>{"first", "second"}));
    // Nothing queued: nothing sent.
    screens().changeScreen(make("d"), false);
    EXPECT_EQ(resent().size(), 2u);
    // Collection declined: the queue stays.
    queue("third");
    app().data->isPlayerAllowingErrorDataCollecting = false;
    screens().changeScreen(make("e"), false);
    EXPECT_EQ(resent().size(), 2u);
    EXPECT_EQ(app().data->localErrorsVector->size(), 1u);

    // The HTTP device and the ParseDB instance are shared by the whole process, so they are put
    // back for the tests that follow.
    app().cloudManager.reset();
    platform::net::HttpClient::setDevice(nullptr);
    project::cloud::ParseDB::resetInstance();
}

TEST_F(ScreenManagerTest, TwoQuickRequestsMakeOneChange) {
    screens().changeScreen(make("a"));
    screens().changeScreen(make("b"));
    seconds(2);
    ASSERT_TRUE(screens().currentScreen);
    EXPECT_EQ(screens().currentScreen->name, "a");
    EXPECT_EQ(journal, (std::vector<std::string>{"change a", "add a"}));  // nothing to destroy
}

TEST_F(ScreenManagerTest, AChangeWithoutTheGateDestroysTheOldScreenWithinTheCall) {
    auto a = make("a");
    screens().changeScreen(a, false);
    // No frame runs in this test: destroying "a" and adding "b" both have to happen inside this
    // call.
    screens().changeScreen(make("b"), false);
    EXPECT_TRUE(a->isDisposed);
    EXPECT_EQ(screens().currentScreen->name, "b");
    EXPECT_FALSE(screens().gate);
}

TEST_F(ScreenManagerTest, GateSwallowsTapsMeantForTheScreenBelow) {
    auto a = make("a");
    screens().changeScreen(a, false);
    int taps = 0;
    auto button = project::util::ButtonUtil::createButton(
        "circleBtn", "", platform::display::Point{900, 700}, [&taps] { ++taps; });
    a->content->addChild(button);
    // A first tap proves that the button answers at this position. Without it the later check
    // would also pass for a button that never worked.
    press(button->x(), button->y());
    release(button->x(), button->y());
    ASSERT_EQ(taps, 1);
    screens().changeScreen(make("b"));
    // 20 frames are 0.333 s, about half of the closing wave, so "a" is still alive and its button
    // could still count a tap.
    frame(20);  // the backdrop is still faint, yet it takes the touch
    press(button->x(), button->y());
    release(button->x(), button->y());
    EXPECT_EQ(taps, 1);
}

TEST_F(ScreenManagerTest, DialogOpenedFromTheChangeEventBelongsToTheIncomingScreen) {
    loadAtOnce = false;
    std::shared_ptr<project::dialog::Dialog> dialog;
    screens().onChangeEvent->addListener(
        [&](const EventSender::Sender&, const EventSender::Argument& a) {
            // The value form of any_cast throws on a wrong type, so the test fails here rather
            // than going on with an empty screen.
            auto s = std::any_cast<std::shared_ptr<Screen>>(a);
            dialog = project::dialog::Dialog::create<project::dialog::InfoDialog>("x", "y", false);
            s->addDialog(dialog);
        });
    auto incoming = make("incoming");
    screens().changeScreen(incoming);
    // 42 frames, or 0.7 s, take the gate past its 0.68 s and so to the change event. The load is
    // held back, so the dialog is checked before its screen is added.
    seconds(0.7);
    ASSERT_TRUE(dialog);
    ASSERT_EQ(incoming->dialogs.size(), 1u);
    EXPECT_EQ(dialog->content->parent(), app().layers->dialog.get());
    screens().onResourceLoaded();
    frame();
    EXPECT_EQ(incoming->steps, 1);
}

TEST_F(ScreenManagerTest, TouchLockHoldsForSixSteps) {
    auto a = make("a");
    screens().changeScreen(a, false);
    a->lockTouch();
    // Steps are called directly, without frame(), so the lock is measured in steps and not in
    // time: five leave it on, the sixth releases it.
    for (int i = 0; i < 5; ++i) {
        a->step();
        EXPECT_TRUE(a->isTouchLocked()) << i;
    }
    a->step();
    EXPECT_FALSE(a->isTouchLocked());
}

TEST_F(ScreenManagerTest, DialogLookupByClassFindsDerivedDialogs) {
    auto a = make("a");
    screens().changeScreen(a, false);
    // With no such dialog open the removal reports false instead of failing.
    EXPECT_FALSE(a->removeDialogByClass<project::dialog::InfoDialog>());
    auto info = project::dialog::Dialog::create<project::dialog::InfoDialog>("t", "d", false);
    a->addDialog(info);
    // Asking for the base class finds the InfoDialog, while the list of names below gives the
    // class the object really has.
    EXPECT_TRUE(a->isHaveDialogByClass<project::dialog::Dialog>());
    EXPECT_EQ(a->getDialogClassesNames(),
              (std::vector<std::string>{"project::dialog::InfoDialog"}));
    EXPECT_TRUE(a->removeDialogByClass<project::dialog::InfoDialog>());
    EXPECT_TRUE(a->dialogs.empty());
    EXPECT_TRUE(info->isDisposed);
    EXPECT_EQ(info->content->parent(), nullptr);
}

}  // namespace
