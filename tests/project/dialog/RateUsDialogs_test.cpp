// The rate-us prompt and its follow-ups: which state each answer hands to the manager (whose
// rules decide), which dialog follows, that faces act only between the slide-in and the close
// and only once, and the support mail's data lines.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/MainThread.h"
#include "platform/core/ServiceContext.h"
#include "platform/device/PhoneServices.h"
#include "platform/device/SdlAlertService.h"
#include "project/buttons/LargeButton.h"
#include "project/buttons/base/DisplayContainerButton.h"
#include "project/data/AppData.h"
#include "project/dialog/rateUs/BaseRateButton.h"
#include "project/dialog/rateUs/RateUsDialog.h"
#include "project/dialog/rateUs/RateUsLowRateDialog.h"
#include "project/dialog/rateUs/RateUsThanksDialog.h"
#include "project/managers/rateUs/RateUsManager.h"
#include "project/screen/ScreenFixture.h"
#include "support/device/FakePhoneServices.h"

namespace {

using project::dialog::Dialog;
using project::dialog::rateUs::RateUsDialog;
using project::dialog::rateUs::RateUsLowRateDialog;
using project::dialog::rateUs::RateUsThanksDialog;
using project::managers::rateUs::RateUsManager;

// The manager's rules as they stand, with every call recorded and the native dialog's outcome
// held until the test gives it.
class ScriptedRateUsManager : public RateUsManager {
public:
    // One list for all three kinds of call, so a test can check their order as well as their
    // presence.
    std::vector<std::string> calls;
    std::vector<NativeTexts> nativeShown;
    // Noted before it is forwarded, so a call that the base method makes in turn is listed after
    // it.
    void dialogShowed() override {
        calls.push_back("dialogShowed");
        RateUsManager::dialogShowed();
    }
    // The request is noted even if the rules then refuse it; the answer is the base manager's own.
    // Tests therefore compare state() when they want the result and calls when they want the
    // request.
    bool changeState(const std::string& next) override {
        calls.push_back("changeState " + next);
        return RateUsManager::changeState(next);
    }
    // Not forwarded, unlike the other two: the texts are kept and nothing is shown. The state
    // stays where it is until a test calls onNativeOutcome().
    void showNativeDialog(const NativeTexts& texts) override {
        calls.push_back("native");
        nativeShown.push_back(texts);
    }
};

// Puts the recording manager, a fake rating dialog and a fake mail composer behind the real
// dialogs, so a tap runs through the real rules and stops at the platform's edge.
class RateUsDialogs : public screen_test::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        app().data = std::make_shared<project::data::AppData>();
        // The two levels differ on purpose: 30 completed and 31 current can be told apart in the
        // recorded level and in the mail.
        app().data->setMaxDoneLevel(30);
        app().data->levelNum = 31;
        platform::device::PhoneServices::setRating(rating);
        makeManager();
        platform::device::PhoneServices::setMail(mail);
        screen = std::make_shared<project::screen::Screen>("mainMenu");
        screens().changeScreen(screen, false);
        screens().onResourceLoaded();
    }
    // The service overrides and the manager are dropped before the data, since the manager works
    // on the record kept there.
    void TearDown() override {
        platform::core::ServiceContext::resetForTests();
        app().rateUsManager.reset();
        app().data.reset();
        ScreenFixture::TearDown();
    }
    // A fresh record and a due prompt, as when the level map opens the dialog.
    void makeManager() {
        // Tests with several cases call this again for each one, because a state left by the last
        // answer would change what the rules allow next. Asking canShowRateDialog() proves that a
        // prompt is due, and the log is then cleared so that it starts with the dialog's own
        // calls.
        app().data->rateUsData = project::data::rateUs::RateUsData::freshObject();
        manager = std::make_shared<ScriptedRateUsManager>();
        app().rateUsManager = manager;
        ASSERT_TRUE(manager->canShowRateDialog());
        manager->calls.clear();
    }
    // Aims at the pivot point, which suits the ordinary buttons; the faces need tapFace().
    void tap(const std::shared_ptr<platform::display::DisplayObject>& b) {
        ASSERT_TRUE(b);
        const auto p = b->localToGlobal({b->pivotX(), b->pivotY()});
        press(p.x, p.y);
        release(p.x, p.y);
    }
    void tapFace(const std::shared_ptr<RateUsDialog>& d, RateUsDialog::Face face) {
        // The middle of the face (a round picture: its corners are not the button).
        const auto& b = d->faces()[static_cast<std::size_t>(face)]->button();
        ASSERT_TRUE(b);
        // Bounds taken relative to the stage are already in the coordinates that press() expects.
        // A face at x 100 that is 60 wide is touched at 130.
        const auto r = b->getBounds(stage.get());
        press(r.x + r.width / 2, r.y + r.height / 2);
        release(r.x + r.width / 2, r.y + r.height / 2);
    }
    std::shared_ptr<RateUsDialog> open() {
        auto d = Dialog::create<RateUsDialog>();
        screen->addDialog(d);
        return d;
    }
    template <class T>
    int count() const {
        // The cast also accepts subclasses, so a low-rate dialog is counted as a thanks dialog
        // too. Callers that need plain thanks dialogs subtract one count from the other.
        int n = 0;
        for (const auto& d : screen->dialogs)
            n += dynamic_cast<T*>(d.get()) != nullptr;
        return n;
    }

    std::shared_ptr<ScriptedRateUsManager> manager;
    std::shared_ptr<support::device::FakeRatingDialog> rating =
        std::make_shared<support::device::FakeRatingDialog>();
    std::shared_ptr<support::device::FakeMailComposer> mail =
        std::make_shared<support::device::FakeMailComposer>();
    std::shared_ptr<project::screen::Screen> screen;
};

TEST_F(RateUsDialogs, OpeningTellsTheManagerAndRecordsTheLevel) {
    auto d = open();
    // Checked with no time passed: the manager must hear of the prompt as it opens, not when it
    // has slid in. A prompt that is never answered is thus already recorded as "later".
    EXPECT_EQ(manager->calls,
              (std::vector<std::string>{"dialogShowed", "changeState select_later"}));
    EXPECT_EQ(manager->state(), RateUsManager::SELECT_LATER);
    // The highest completed level is recorded, not the current one, which is 31.
    EXPECT_EQ(manager->lastShowAtLevel(), 30);
    for (const auto& face : d->faces()) {
        ASSERT_TRUE(face && face->button());
        EXPECT_TRUE(face->movie()->touchable());
    }
    // Sad, neutral and happy from left to right.
    const auto x = [&](int i) { return d->faces()[std::size_t(i)]->button()->x(); };
    EXPECT_LT(x(0), x(1));
    EXPECT_LT(x(1), x(2));
}

TEST_F(RateUsDialogs, EachFaceOpensItsFollowUpAndHandsItsState) {
    struct Case {
        const char* name;
        RateUsDialog::Face face;
        int thanks, apologies, natives;
        const char* state;
    };
    // Each face leads to exactly one follow-up: a thank-you, an apology or the native dialog. The
    // state is what the manager holds after the prompt has closed.
    const Case cases[] = {
        {"neutral", RateUsDialog::Face::Neutral, 1, 0, 0, RateUsManager::SELECT_LATER},
        {"sad", RateUsDialog::Face::Sad, 0, 1, 0, RateUsManager::SHOWED_SUPPORT_DIALOG},
        {"happy", RateUsDialog::Face::Happy, 0, 0, 1, RateUsManager::NATIVE_SHOW},
    };
    for (const auto& c : cases) {
        makeManager();
        auto d = open();
        seconds(0.6);
        tapFace(d, c.face);
        // The prompt is already closing, so this must neither open another dialog nor change the
        // state.
        tapFace(d, c.face);  // a second tap: nothing more
        seconds(1.2);
        EXPECT_EQ(count<RateUsDialog>(), 0) << c.name << ": the prompt always closes";
        EXPECT_EQ(count<RateUsLowRateDialog>(), c.apologies) << c.name;
        // For the sad face one apology is open, which counts under both types: 1 - 1 = 0 plain
        // thanks dialogs. For the neutral face it is 1 - 0 = 1.
        EXPECT_EQ(count<RateUsThanksDialog>() - count<RateUsLowRateDialog>(), c.thanks) << c.name;
        EXPECT_EQ(manager->nativeShown.size(), std::size_t(c.natives)) << c.name;
        EXPECT_EQ(manager->state(), c.state) << c.name;
        // Loops over a copy, so a dialog that changes the screen's list while it is destroyed
        // cannot disturb the iteration. Inside the loop the name open means the dialog, not the
        // fixture's method.
        for (const auto& open : std::vector(screen->dialogs))
            open->destroy();
        screen->dialogs.clear();
    }
}

TEST_F(RateUsDialogs, TheNativeDialogGetsItsFiveTextsAndItsOutcomeDecidesTheState) {
    using Outcome = RateUsManager::Outcome;
    struct Case {
        const char* name;
        Outcome outcome;
        const char* state;
    };
    // Dismissing the native dialog without a choice counts as "later", so two outcomes share a
    // state.
    const Case cases[] = {
        {"later", Outcome::Later, RateUsManager::SELECT_LATER},
        {"rated", Outcome::Rated, RateUsManager::SELECT_RATED},
        {"declined", Outcome::Declined, RateUsManager::SELECT_DECLINE},
        {"dismissed", Outcome::Dismissed, RateUsManager::SELECT_LATER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeManager();
        auto d = open();
        seconds(0.6);
        tapFace(d, RateUsDialog::Face::Happy);
        // The manager is new for each case, so one entry means one native dialog for this tap. The
        // ASSERT also guards the access to the first entry below.
        ASSERT_EQ(manager->nativeShown.size(), 1u);
        // Showing the dialog is a state of its own; only the outcome given below moves it on.
        EXPECT_EQ(manager->state(), RateUsManager::NATIVE_SHOW);
        const auto& t = manager->nativeShown[0];
        EXPECT_EQ(t.title, Dialog::getText("rate_us_native_title"));
        EXPECT_EQ(t.message, Dialog::getText("rate_us_native_descr"));
        EXPECT_EQ(t.rate, Dialog::getText("rate_us_native_btn1"));
        EXPECT_EQ(t.later, Dialog::getText("rate_us_native_btn2"));
        EXPECT_EQ(t.decline, Dialog::getText("rate_us_native_btn3"));
        // Takes the place of the player's answer, which the recording manager never produces by
        // itself.
        manager->onNativeOutcome(c.outcome);
        EXPECT_EQ(manager->state(), c.state);
        // Expected for all four outcomes, including a refusal.
        EXPECT_EQ(count<RateUsThanksDialog>(), 1) << "a thank-you follows";
        seconds(1.2);
        for (const auto& open : std::vector(screen->dialogs))
            open->destroy();
        screen->dialogs.clear();
    }
}

TEST_F(RateUsDialogs, FacesDoNothingWhileThePromptSlidesIn) {
    auto d = open();
    frame(5);
    ASSERT_FALSE(d->isResponsive());
    for (auto face :
         {RateUsDialog::Face::Sad, RateUsDialog::Face::Neutral, RateUsDialog::Face::Happy})
        d->onFace(face);
    EXPECT_EQ(screen->dialogs.size(), 1u);
    EXPECT_TRUE(manager->nativeShown.empty());
    seconds(0.6);
    // Two different faces this time: the first choice wins, so the sad face's apology must not
    // open.
    d->onFace(RateUsDialog::Face::Neutral);
    d->onFace(RateUsDialog::Face::Sad);
    EXPECT_EQ(count<RateUsThanksDialog>(), 1) << "one follow-up for two choices";
    EXPECT_EQ(count<RateUsLowRateDialog>(), 0);
}

TEST_F(RateUsDialogs, TheApologySendsTheSupportMailWithThePlayersLevels) {
    auto& alerts = platform::device::SdlAlertService::shared();
    // The alert service is shared by the whole process, so its mode is remembered here and
    // restored on the last line.
    const bool wasHeadless = alerts.isHeadless();
    alerts.setHeadless(true);
    // Queued before the chooser opens, because in headless mode no player is there to answer it.
    alerts.queueAnswer(0);    // the first problem of the chooser
    manager->dialogShowed();  // the prompt that led here
    auto d = Dialog::create<RateUsLowRateDialog>();
    screen->addDialog(d);
    // The state changes when the apology opens, before the support button is touched, so closing
    // it without writing still ends the prompts.
    EXPECT_EQ(manager->state(), RateUsManager::SHOWED_SUPPORT_DIALOG) << "ended on opening";
    tap(d->supportButton());
    EXPECT_TRUE(mail->mails.empty()) << "not while sliding in";
    seconds(0.6);
    tap(d->supportButton());
    // The repeated taps must not open more choosers: one mail is expected after three taps.
    tap(d->supportButton());
    tap(d->supportButton());
    // The chooser's answer arrives through the main-thread queue, so the mail isn't composed until
    // the queue is drained.
    platform::core::MainThread::drain();  // the problem chooser's answer
    ASSERT_EQ(mail->mails.size(), 1u);
    const auto& body = mail->mails[0].body;
    for (const char* line : {"Player ID", "Level", "MaxDoneLevel"})
        EXPECT_NE(body.find(line), std::string::npos) << line;
    // These are the current and the highest completed level from SetUp().
    EXPECT_NE(body.find("31"), std::string::npos);
    EXPECT_NE(body.find("30"), std::string::npos);
    seconds(1.2);
    EXPECT_TRUE(screen->dialogs.empty());
    alerts.setHeadless(wasHeadless);
}

TEST_F(RateUsDialogs, ARateButtonNeedsItsPanel) {
    auto b = std::make_shared<project::dialog::rateUs::HighRateButton>();
    try {
        b->create();
        // FAIL() records the failure and returns from the test, so the rest runs only if create()
        // threw.
        FAIL() << "no panel";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "set _panel first");
    }
    int touched = 0;
    auto panel = platform::display::Sprite::create();
    // The same button is used again after the throw: a failed create() must leave it fit for a
    // second try once the panel is set.
    b->panel(panel);
    b->callBack([&] { ++touched; });
    b->create();
    ASSERT_TRUE(b->button());
    EXPECT_EQ(b->button()->parent(), panel.get());
    // Must take its picture out of the panel, which outlives the button.
    b->destroy();
    EXPECT_EQ(panel->numChildren(), 0);
    // A second destroy() has to pass quietly, with nothing left to remove.
    b->destroy();
}

}  // namespace
