// The golden pot's window: its look by the pot's total, the buy button's answers (not yet
// buyable, the store busy, a second tap in flight, the store's success, failure and
// cancellation), the price on the button, the closing after a purchase, and the how-to-play
// overlay.
#include "project/specialEvents/pot/PotDialog.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "DIZeroroRezor.h"
#include "Main.h"
#include "orrinFramework/managers/AdManager.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/core/ServiceContext.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/purchases/PurchaseService.h"
#include "project/app/GameBlocker.h"
#include "project/app/LiveContent.h"
#include "project/buttons/TouchButton.h"
#include "project/data/AppData.h"
#include "project/data/Booster.h"
#include "project/data/purchase/PurchaseGrant.h"
#include "project/dialog/InfoDialog.h"
#include "project/dialog/InfoDialogWithoutTitle.h"
#include "project/localization/Language.h"
#include "project/screen/ScreenFixture.h"
#include "project/screen/levelPack/StartUpDialogs.h"
#include "project/specialEvents/pot/PotConfig.h"
#include "project/specialEvents/pot/PotManager.h"
#include "project/specialEvents/pot/PotTutorial.h"
#include "support/purchases/FakePurchaseService.h"
#include "zentrope/display/Movie.h"

namespace {

using project::dialog::Dialog;
using project::specialEvents::pot::PotDialog;
using project::specialEvents::pot::PotManager;
using support::purchases::FakePurchaseService;
using Outcome = platform::purchases::PurchaseOutcome;

// Puts a window on a live screen with a fake store registered both as the shared purchase service
// and with the purchase grant, so a tap on the buy button goes through the store and the grant to
// the pot's record, then back to the window. The pot's counts live in app().data and its events
// are static, so both outlive any one window. Each test therefore fills the pot with potHolds
// before it calls open, runs the clock by hand with seconds or frame, and destroys the windows it
// replaces.
class PotDialogTest : public screen_test::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        app().data = std::make_shared<project::data::AppData>();
        // Level 20 is past level 10, from which the pot is available, so no test here is stopped
        // by the level rule.
        app().data->setMaxDoneLevel(20);
        blockerLayer = platform::display::Sprite::create();
        app().gameBlocker = std::make_shared<project::app::GameBlocker>(blockerLayer);
        screen = std::make_shared<project::screen::Screen>("levelPack");
        screens().changeScreen(screen, false);
        screens().onResourceLoaded();
        store = std::make_shared<FakePurchaseService>();
        // The same object goes to the shared service and to the grant. If they differed, a tap
        // would ask one store while the grant waited for the answer of another.
        platform::purchases::PurchaseService::setShared(store);
        project::data::purchase::PurchaseGrant::current().attach(store);
    }
    void TearDown() override {
        // Its windows go with it, so none stays listening to the pot's static events.
        screen->destroy();
        // The grant and the shared service outlast the test, so both must let go of this test's
        // store before the next SetUp brings a new one.
        project::data::purchase::PurchaseGrant::current().detach();
        platform::purchases::PurchaseService::setShared(nullptr);
        // Listeners added by the tests capture local counters by reference. One left on this
        // static event would write into a dead stack frame when a later test clears its pot.
        PotManager::boostersInPotClearedEvent->removeAllListeners();
        if (app().gameBlocker)
            app().gameBlocker->destroy();
        app().gameBlocker.reset();
        platform::core::ServiceContext::resetForTests();
        app().data.reset();
        ScreenFixture::TearDown();
    }
    // Empties the record and wins one booster at a time, so the split is the one the fill round
    // gives: 30 means 5, 7, 6, 6, 6. A total above 35 fails the check, since a full pot takes
    // nothing more. A failed ASSERT leaves only this helper, not the test that called it.
    void potHolds(int total) {
        app().data->potSaveData = nlohmann::json::object();
        for (int i = 0; i < total; ++i)
            PotManager::winNextBooster();
        ASSERT_EQ(PotManager::totalBoostersWonCount(), total);
    }
    // Waits out the slide-in, with a tenth of a second to spare, so that later taps find the
    // buttons at rest. The returned pointer keeps the window's object alive after the screen drops
    // it, which lets a test still ask a destroyed window for its state.
    std::shared_ptr<PotDialog> open() {
        auto d = Dialog::create<PotDialog>();
        screen->addDialog(d);
        seconds(Dialog::TIME + 0.1);
        return d;
    }
    // Sends a press and a release through the stage at the centre of the button's bounds, unlike
    // the tests that call onBuyTouched or onInfoTouched directly. The bounds are read once, so
    // both events land on the same point even if the button changes size when pressed.
    void tap(const std::shared_ptr<platform::display::DisplayObject>& b) {
        ASSERT_TRUE(b);
        const auto r = b->getBounds(stage.get());
        press(r.x + r.width / 2, r.y + r.height / 2);
        release(r.x + r.width / 2, r.y + r.height / 2);
    }
    // Counts by dynamic_cast, so a window of a class derived from T is counted as well. Windows
    // that have closed must have left screen->dialogs for the count to fall.
    template <class T>
    int count() const {
        int n = 0;
        for (const auto& d : screen->dialogs)
            n += dynamic_cast<T*>(d.get()) != nullptr;
        return n;
    }

    // The order is that of POT_TYPES, so index i here can be compared with index i of
    // PotManager::boostersWonCounts().
    std::array<int, 5> stock() {
        std::array<int, 5> s{};
        for (std::size_t i = 0; i < 5; ++i)
            s[i] = project::data::BoosterOrder::stock(
                *app().data, project::data::BoosterOrder::POT_TYPES[i]);
        return s;
    }

    std::shared_ptr<platform::display::Sprite> blockerLayer;
    std::shared_ptr<project::screen::Screen> screen;
    // Answers each purchase with the next entry of nextOutcomes. When that list is empty the
    // purchase stays open until finish is called, and asked keeps the requests made so far.
    std::shared_ptr<FakePurchaseService> store;
};

TEST_F(PotDialogTest, ItsLookFollowsThePotsTotal) {
    struct Case {
        int total;
        int state;
        int frame;
        bool locked;
        bool pulses;
    };
    // Totals 24 and 25, then 34 and 35, stand on the two sides of each change of state: 25 makes
    // the pot buyable and 35 makes it full.
    const Case cases[] = {
        {0, 1, 0, true, false},   {1, 1, 1, true, false},  {24, 1, 67, true, false},
        {25, 2, 70, false, true}, {34, 2, 96, false, true}, {35, 3, 99, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        potHolds(c.total);
        auto d = open();
        EXPECT_EQ(d->shownState(), c.state);
        // state() is asked of the class, without the window. The two agree here because the total
        // does not change while the window is open.
        EXPECT_EQ(PotDialog::state(), c.state);
        EXPECT_EQ(d->isPurchaseLocked(), c.locked);
        ASSERT_TRUE(d->dialogBackMovie()) << "the panel of the state";
        ASSERT_TRUE(d->progressMovie());
        EXPECT_EQ(d->progressMovie()->frame(), c.frame);
        // The progress movie serves as a gauge: it must rest on the frame of the total, while the
        // pot's own movie keeps running.
        EXPECT_FALSE(d->progressMovie()->isPlaying());
        ASSERT_TRUE(d->potMovie());
        EXPECT_TRUE(d->potMovie()->isPlaying()) << "the pot loops";
        ASSERT_TRUE(d->countText());
        EXPECT_EQ(d->countText()->text(), std::to_string(c.total));
        // Only the buyable button pulses (the close button always does).
        bool buyPulses = false;
        // A list that is not empty proves nothing, as the close button is in it too. The pulse has
        // to be matched to the buy button by its raw pointer.
        for (const auto& pulse : d->liveDisplayObjects())
            buyPulses = buyPulses || pulse->displayObjectRaw() == d->buyButton().get();
        EXPECT_EQ(buyPulses, c.pulses);
        // Clearing the list alone would only drop one reference while d holds another, and the old
        // window would go on listening to the static events during the next case.
        d->destroy();
        screen->dialogs.clear();
    }
}

// The map's automatic opening goes through its start-up queue: it must bring the pot's own
// window, known again as the pot's kind when it is on the screen.
TEST_F(PotDialogTest, TheMapsStartUpQueueOpensThePotsOwnWindow) {
    using project::screen::levelPack::StartUpDialogs;
    const auto& kinds = StartUpDialogs::current();
    auto made = kinds.make(StartUpDialogs::Kind::Pot, nullptr);
    // The queue hands out the base dialog type, so only a cast shows that the window made is the
    // pot's own.
    ASSERT_TRUE(std::dynamic_pointer_cast<PotDialog>(made));
    EXPECT_EQ(kinds.classOf(StartUpDialogs::Kind::Pot),
              project::dialog::DialogClass::of<PotDialog>());
    screen->addDialog(made);
    seconds(Dialog::TIME + 0.1);
    // The result is checked before it is dereferenced on the next line, so a window of no known
    // kind fails the test and does not read an empty value.
    ASSERT_TRUE(kinds.kindOf(*made));
    EXPECT_EQ(*kinds.kindOf(*made), StartUpDialogs::Kind::Pot);
    EXPECT_EQ(count<PotDialog>(), 1);
}

TEST_F(PotDialogTest, TheProgressFrameTable) {
    // From 1 to 35 the listed frames fit a straight line from 1 to 99, rounded: a total of 2 gives
    // 1 + 98/34 = 3.88, so 4, and 25 gives 70.18, so 70. An empty pot has frame 0 to itself, and a
    // total above 35 stays on 99.
    const std::pair<int, int> cases[] = {{0, 0},  {1, 1},   {2, 4},  {25, 70},
                                         {34, 96}, {35, 99}, {50, 99}};
    for (const auto& [total, frame] : cases)
        EXPECT_EQ(PotDialog::progressFrame(total), frame) << total;
}

TEST_F(PotDialogTest, ANotYetBuyablePotSaysSoAndTheButtonWorksAgainOnceTheMessageIsIn) {
    potHolds(10);
    auto d = open();
    d->onBuyTouched();
    // The flag goes up although the store is never asked. Here it only holds the button while the
    // message slides in, and it drops once Dialog::TIME has passed.
    EXPECT_TRUE(d->isPurchaseInFlight());
    EXPECT_EQ(count<project::dialog::InfoDialogWithoutTitle>(), 1);
    EXPECT_FALSE(app().gameBlocker->isBlocking()) << "nothing is bought";
    // A second tap while the message slides in does nothing more.
    d->onBuyTouched();
    EXPECT_EQ(count<project::dialog::InfoDialogWithoutTitle>(), 1);
    seconds(Dialog::TIME + 0.1);
    EXPECT_FALSE(d->isPurchaseInFlight());
    EXPECT_EQ(PotManager::totalBoostersWonCount(), 10);
}

// Plays the grant's two steps by hand, with no store involved. The window is the link between the
// events: it hears the purchase's success and sends boostersInPotClearedEvent, which is why the
// count stays at 1 when the success is sent again after the last window is destroyed.
TEST_F(PotDialogTest, APurchaseOfThePotClosesTheWindowAndTellsTheMapsIcon) {
    potHolds(30);
    auto d = open();
    int cleared = 0;
    PotManager::boostersInPotClearedEvent->addListener([&] { ++cleared; });
    // What the purchase grant does on the store's success.
    PotManager::creditBoostersToStock();
    // Sent after the credit, so whoever listens already finds the pot empty.
    PotManager::goldenPotPurchaseSuccessEvent->dispatch();
    EXPECT_EQ(cleared, 1);
    seconds(Dialog::TIME + Dialog::DELAY + 0.2);
    EXPECT_EQ(count<PotDialog>(), 0) << "it closed by itself";
    // The next window shows the empty pot.
    auto next = open();
    EXPECT_EQ(next->shownState(), 1);
    // A destroyed window no longer listens.
    next->destroy();
    screen->dialogs.clear();
    PotManager::goldenPotPurchaseSuccessEvent->dispatch();
    EXPECT_EQ(cleared, 1);
}

TEST_F(PotDialogTest, TheHowToPlayHidesThePanelUntilItIsTappedAway) {
    potHolds(5);
    auto d = open();
    tap(d->infoButton());
    ASSERT_TRUE(d->tutorial());
    // Panel and overlay change places within the panel's fade time, so one wait is enough to check
    // both ends: the panel at 0 and the overlay's content at 1.
    seconds(PotDialog::PANEL_FADE_TIME + 0.1);
    EXPECT_DOUBLE_EQ(d->panel()->alpha(), 0);
    EXPECT_DOUBLE_EQ(d->tutorial()->content->alpha(), 1);
    // A second info tap while it is open makes no second overlay.
    const auto first = d->tutorial();
    d->onInfoTouched();
    EXPECT_EQ(d->tutorial(), first);
    // A tap anywhere closes it and brings the panel back.
    int closing = 0;
    first->onClosingStart->addListener([&] { ++closing; });
    tap(first->closeArea());
    // onClosingStart comes with the tap itself, before any time has run. The overlay is disposed
    // only later, after its fade.
    EXPECT_EQ(closing, 1);
    seconds(PotDialog::PANEL_FADE_TIME + 0.1);
    EXPECT_DOUBLE_EQ(d->panel()->alpha(), 1);
    EXPECT_TRUE(first->isDisposed);
    // The close button works again and the window goes.
    d->onClose();
    seconds(Dialog::TIME + Dialog::DELAY + 0.2);
    EXPECT_EQ(count<PotDialog>(), 0);
}

TEST_F(PotDialogTest, DestroyingWithTheOverlayOpenEndsTheOverlayToo) {
    potHolds(5);
    auto d = open();
    d->onInfoTouched();
    const auto overlay = d->tutorial();
    ASSERT_TRUE(overlay);
    d->destroy();
    // Checked with no time run in between: the window must end its overlay at once and not leave
    // it to fade on a screen it has left.
    EXPECT_TRUE(overlay->isDisposed);
    d->destroy();  // twice is harmless
    screen->dialogs.clear();
    // Half a second of frames gives any tween or timer left behind by the window or the overlay
    // the chance to run on destroyed objects.
    frame(30);
}

TEST_F(PotDialogTest, TheHowToPlayShowsItsStepsOneASecondThenPulsesItsPrompt) {
    using project::specialEvents::pot::PotTutorial;
    potHolds(5);
    auto d = open();
    d->onInfoTouched();
    const auto t = d->tutorial();
    ASSERT_TRUE(t && t->movie() && t->title() && t->description() && t->prompt());
    // Checkpoints from the opening: the movie's play, the steps shown, the prompt's alpha.
    struct Check {
        double at;
        bool moviePlaying;
        std::size_t steps;
        // Empty where the alpha is still on the move; then it only has to be above 0.
        std::optional<double> promptAlpha;
    };
    // The checkpoints bracket each change. The movie starts between 0.30 and 0.45 s, the first
    // step comes between 1.35 and 1.45 s, the second between 2.35 and 2.45 s, and the third is
    // there by 3.45 s. The prompt is hidden up to 2.95 s, then swings, with 0.3 at 4.30 s and 1.0
    // at 5.10 s.
    const Check checks[] = {
        {0.30, false, 0, 0.0},  {0.45, true, 0, 0.0},  {1.35, true, 0, 0.0},
        {1.45, true, 1, 0.0},   {2.35, true, 1, 0.0},  {2.45, true, 2, 0.0},
        {2.95, true, 2, 0.0},   {3.45, true, 3, std::nullopt},
        {3.55, true, 3, std::nullopt}, {4.30, true, 3, 0.3}, {5.10, true, 3, 1.0},
    };
    int elapsed = 0;
    for (const auto& c : checks) {
        SCOPED_TRACE(c.at);
        // Each time is turned into a frame number counted from the opening, at 60 frames a second,
        // and only the difference is run, so rounding errors do not add up: 0.30 s is frame 18 and
        // 0.45 s is frame 27, so 9 frames run between them.
        const int to = static_cast<int>(std::lround(c.at * 60));
        frame(to - elapsed);
        elapsed = to;
        // Counts as started when it is running or already past its first frame, so a false entry
        // demands a movie that is both stopped and still on frame 0.
        EXPECT_EQ(t->movie()->isPlaying() || t->movie()->frame() > 0, c.moviePlaying);
        EXPECT_EQ(t->steps().size(), c.steps);
        if (c.promptAlpha)
            EXPECT_NEAR(t->prompt()->alpha(), *c.promptAlpha, 0.03);
        else
            EXPECT_GT(t->prompt()->alpha(), 0.0);
    }
    // Title and description slid down to their lines; the steps sit about the movie.
    EXPECT_NEAR(t->title()->y(), orrinFramework::util::DeviceAdapt::adaptSize(88), 1e-6);
    EXPECT_NEAR(t->description()->y(), orrinFramework::util::DeviceAdapt::adaptSize(224), 1e-6);
    EXPECT_DOUBLE_EQ(t->title()->alpha(), 1);
    // An ASSERT, because the lines below index the steps directly.
    ASSERT_EQ(t->steps().size(), 3u);
    const auto& a = t->movie();
    EXPECT_LT(t->steps()[0]->x(), a->x()) << "step 1 on the left";
    EXPECT_GT(t->steps()[2]->x(), a->x()) << "step 3 on the right";
    EXPECT_LT(t->steps()[1]->y(), t->steps()[0]->y()) << "step 2 above the others";
    EXPECT_DOUBLE_EQ(t->steps()[0]->y(), t->steps()[2]->y());
    for (const auto& step : t->steps())
        EXPECT_DOUBLE_EQ(step->alpha(), 1);
    // It stops on the movie's last frame.
    seconds(8);
    // Eight more seconds take the movie past its end. Frames count from 0, so the last one is
    // numFrames() - 1.
    EXPECT_FALSE(t->movie()->isPlaying());
    EXPECT_EQ(t->movie()->frame(), t->movie()->numFrames() - 1);
}

TEST_F(PotDialogTest, TheFirstTapOnTheHowToPlayClosesItWhenEverItComes) {
    struct Case {
        double tapAt;  // seconds after the opening
        std::size_t stepsShown;
    };
    // The taps fall into different stages of the opening: two before the movie is due to start,
    // one after the first step, and one when all three steps are in and the prompt is pulsing.
    const Case cases[] = {{0.05, 0}, {0.3, 0}, {1.6, 1}, {6, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tapAt);
        potHolds(5);
        auto d = open();
        d->onInfoTouched();
        const auto t = d->tutorial();
        ASSERT_TRUE(t);
        int closing = 0;
        t->onClosingStart->addListener([&] { ++closing; });
        seconds(c.tapAt);
        tap(t->closeArea());
        EXPECT_EQ(closing, 1);
        EXPECT_TRUE(t->isClosing());
        // A second tap changes nothing.
        if (t->closeArea())
            tap(t->closeArea());
        EXPECT_EQ(closing, 1);
        EXPECT_FALSE(t->isDisposed) << "it fades out first";
        seconds(0.3);
        EXPECT_LT(t->content->alpha(), 1);
        // Together with the 0.3 s above this makes 0.45 s, just past the 0.4 s that the fade
        // takes.
        seconds(0.15);
        EXPECT_TRUE(t->isDisposed) << "gone 0.4 s after the tap";
        EXPECT_EQ(t->steps().size(), 0u);
        EXPECT_DOUBLE_EQ(d->panel()->alpha(), 1) << "the pot's panel is back";
        // The third step is due by 3.45 s after the opening, so four more seconds would bring out
        // any step timer that the early closing failed to stop.
        seconds(4);
        EXPECT_EQ(closing, 1);
        d->destroy();
        screen->dialogs.clear();
    }
}

TEST_F(PotDialogTest, ABottomBannerLiftsTheHowToPlay) {
    using project::specialEvents::pot::PotTutorial;
    struct Case {
        bool bottomAds;
        int bannerPixels;
    };
    // The first case has no lift, and the positions it gives are the base for the others, so it
    // must stay first. The last one shows that a banner height alone lifts nothing while the ads
    // are not at the bottom.
    const Case cases[] = {{false, 0}, {true, 0}, {true, 100}, {false, 100}};
    std::optional<double> promptY, movieY;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.bottomAds) + " " + std::to_string(c.bannerPixels));
        app().ads->isBottomAds = c.bottomAds;
        DIZeroroRezor::BANNERAD_HEIGHT = c.bannerPixels;
        // Made only after the two settings above, since the overlay's layout has to take them in
        // as it is created.
        auto t = PotTutorial::create();
        ASSERT_TRUE(t->prompt() && t->movie());
        // The banner's height is in screen pixels and is divided by the scale to get stage units.
        // With a scale of 2, a banner of 100 pixels would lift the prompt by 50 units and the
        // movie by half of that, 25.
        const double lift = c.bottomAds ? c.bannerPixels / Main::scaleY : 0;
        if (!promptY) {
            promptY = t->prompt()->y();
            movieY = t->movie()->y();
        }
        EXPECT_NEAR(t->prompt()->y(), *promptY - lift, 1e-6);
        EXPECT_NEAR(t->movie()->y(), *movieY - lift / 2, 1e-6);
        EXPECT_LT(t->prompt()->y(), Main::stageHeight);
        t->destroy();
    }
    // The height is static and would otherwise shift the layout in the tests that follow.
    DIZeroroRezor::BANNERAD_HEIGHT = 0;
    app().ads->isBottomAds = true;
}


TEST_F(PotDialogTest, TheStoresAnswerToABuyableTap) {
    // What the store answers to the purchase of the pot, and what the window and the stock do.
    struct Case {
        const char* name;
        std::optional<Outcome> outcome;  // none: the store holds the purchase
        bool bought;
        bool failureMessage;
    };
    const Case cases[] = {
        {"success", Outcome::Success, true, false},
        {"failure", Outcome::Failure, false, true},
        {"cancelled", Outcome::Cancelled, false, true},
        {"held", std::nullopt, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        potHolds(30);
        // Pot and stock are copied before the tap, because a success is answered within it: by the
        // time the tap returns, the pot is empty and the stock is credited.
        const auto pot = PotManager::boostersWonCounts();
        const auto before = stock();
        store->asked.clear();
        store->nextOutcomes.clear();
        if (c.outcome)
            store->nextOutcomes.push_back(*c.outcome);
        int cleared = 0;
        // The handle is kept so that the listener can be removed at the end of the round, when the
        // counter it refers to goes out of scope.
        const auto clearedListener =
            PotManager::boostersInPotClearedEvent->addListener([&] { ++cleared; });
        auto d = open();
        tap(d->buyButton());
        ASSERT_EQ(store->asked.size(), 1U);
        EXPECT_EQ(store->asked[0].productId, project::specialEvents::pot::PotConfig::STORE_ID);
        // A second tap while it runs (or while the failure message slides in) asks nothing.
        if (!c.bought) {
            tap(d->buyButton());
            EXPECT_EQ(store->asked.size(), 1U);
            EXPECT_TRUE(d->isPurchaseInFlight());
        }
        const auto after = stock();
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_EQ(after[i] - before[i], c.bought ? pot[i] : 0) << "type " << i + 1;
        EXPECT_EQ(PotManager::totalBoostersWonCount(), c.bought ? 0 : 30);
        EXPECT_EQ(cleared, c.bought ? 1 : 0);
        // Success, failure and cancellation have all been answered by now, so only the held
        // purchase still has the blocker up.
        EXPECT_EQ(app().gameBlocker->isBlocking(), !c.outcome) << "up only while the store works";
        if (!c.bought) {
            EXPECT_EQ(count<project::dialog::InfoDialog>(), c.failureMessage ? 1 : 0);
        }
        // Long enough for either course: the window's own closing after a success, or the building
        // and sliding in of the failure message.
        seconds(project::dialog::InfoDialog::BUILD_DELAY + Dialog::TIME + Dialog::DELAY + 0.2);
        if (c.bought) {
            EXPECT_EQ(count<PotDialog>(), 0) << "it closed by itself";
        } else {
            EXPECT_EQ(count<PotDialog>(), 1);
            // After a failure the button works again once the message is in; a held purchase
            // keeps it waiting.
            EXPECT_EQ(d->isPurchaseInFlight(), !c.failureMessage);
            // The loop walks a copy of the list, since closing a window can change screen->dialogs
            // while it is being walked.
            if (c.failureMessage) {
                // The player closes the message, then taps the button again.
                for (const auto& w : std::vector(screen->dialogs))
                    if (dynamic_cast<project::dialog::InfoDialog*>(w.get()))
                        w->onClose();
                seconds(Dialog::TIME + Dialog::DELAY + 0.2);
                tap(d->buyButton());
                EXPECT_EQ(store->asked.size(), 2U) << "a new purchase starts";
            }
        }
        PotManager::boostersInPotClearedEvent->removeListener(clearedListener);
        // After a failure the second tap above has started a purchase with no outcome set, so it
        // is still open. Left running, it would keep the store busy for the next case. Ending it
        // as cancelled can bring up another message, which is why all remaining windows are
        // destroyed below.
        store->finish(Outcome::Cancelled);  // ends a purchase still running
        d->destroy();
        for (const auto& w : screen->dialogs)
            w->destroy();
        screen->dialogs.clear();
        app().gameBlocker->destroyBlock();
    }
}

TEST_F(PotDialogTest, ABusyStoreWarnsAndLeavesTheButtonActive) {
    potHolds(35);
    auto d = open();
    store->setInProgress(true);
    tap(d->buyButton());
    EXPECT_TRUE(store->asked.empty());
    // Unlike the answer to a pot that is not yet buyable, a busy store does not raise the flag, so
    // the next tap is taken without any wait.
    EXPECT_FALSE(d->isPurchaseInFlight());
    EXPECT_FALSE(app().gameBlocker->isBlocking());
    ASSERT_EQ(count<project::dialog::InfoDialog>(), 1);
    // Once the store is free the same button buys.
    store->setInProgress(false);
    store->nextOutcomes.push_back(Outcome::Success);
    tap(d->buyButton());
    EXPECT_EQ(store->asked.size(), 1U);
    EXPECT_EQ(PotManager::totalBoostersWonCount(), 0);
}

TEST_F(PotDialogTest, AFailureAfterTheWindowHasGoneChangesNothing) {
    potHolds(25);
    auto d = open();
    tap(d->buyButton());
    ASSERT_EQ(store->asked.size(), 1U);
    d->destroy();
    screen->dialogs.clear();
    EXPECT_TRUE(store->finish(Outcome::Failure));
    seconds(Dialog::TIME + 0.1);
    // The flag stays up because the answer no longer gets to the window. The blocker still comes
    // down, so its release must not depend on the window being there.
    EXPECT_TRUE(d->isPurchaseInFlight()) << "a destroyed window is not reached";
    EXPECT_EQ(PotManager::totalBoostersWonCount(), 25);
    EXPECT_FALSE(app().gameBlocker->isBlocking());
}

TEST_F(PotDialogTest, TheButtonShowsTheStoresPriceWhenItHasOne) {
    const std::string buy = project::localization::Language::getText("pot_btn_buy") + " ";
    using Prices = std::optional<std::map<std::string, std::string>>;
    // No price list, a list without the pot and an empty price all fall back to $9.99. A price
    // that is present is shown exactly as the store formats it, with its own comma and currency.
    const std::pair<Prices, std::string> cases[] = {
        {std::nullopt, buy + "$9.99"},
        {Prices{{{"gfl_hammer1", "1,99 EUR"}}}, buy + "$9.99"},
        {Prices{{{"gfl_golden_pot", ""}}}, buy + "$9.99"},
        {Prices{{{"gfl_golden_pot", "10,49 EUR"}}}, buy + "10,49 EUR"},
    };
    for (const auto& [prices, caption] : cases) {
        store->formatted = prices;
        EXPECT_EQ(PotDialog::buyCaption(), caption);
    }
    platform::purchases::PurchaseService::setShared(nullptr);
    EXPECT_EQ(PotDialog::buyCaption(), buy + "$9.99") << "no store at all";
}

}  // namespace
