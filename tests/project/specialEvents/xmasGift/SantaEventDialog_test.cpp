// The gift quest's main window: what it shows by the level's state, the lock table (sliding in,
// open, a purchase running, closing) against level taps, chest taps and close requests, a new
// iteration resetting the level before its icon is made, the countdown's end, and the keys
// counter over the dialogs.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/display/TextField.h"
#include "project/app/AppLayers.h"
#include "project/dialog/InfoDialogWithoutTitle.h"
#include "project/dialog/bonusAnimator/BonusAnimator.h"
#include "project/specialEvents/competition/CompetitionMultiplierElement.h"
#include "project/specialEvents/xmasGift/ChestIcon.h"
#include "project/specialEvents/xmasGift/EventLevelIcon.h"
#include "project/specialEvents/xmasGift/GiftQuestViewFixture.h"
#include "project/specialEvents/xmasGift/KeysCounter.h"
#include "project/specialEvents/xmasGift/SantaEventDialog.h"
#include "project/specialEvents/xmasGift/SantaEventTimer.h"
#include "project/specialEvents/xmasGift/SantaTimerBlock.h"
#include "support/game/CompetitionWorld.h"
#include "zentrope/display/Movie.h"

namespace {

using project::localization::Language;
using project::specialEvents::xmasGift::SantaEventDialog;
using project::specialEvents::xmasGift::data::IconStates;

// The helpers below edit the saved record and push real dialogs onto the screen, so a test that
// loops over cases has to overwrite the record fields it relies on and empty the dialog list
// itself.
class SantaEventDialogTest : public giftquest_test::GiftQuestViewFixture {
protected:
    // Returns before any time has passed, so the window has not slid in yet. A test that needs it
    // settled calls run(1) first.
    std::shared_ptr<SantaEventDialog> open() {
        auto d = project::dialog::Dialog::create<SantaEventDialog>();
        screen->addDialog(d);
        return d;
    }
    // Compares pointers in the screen's dialog list, so a window still held by the test's own
    // shared_ptr counts as gone once it has left that list.
    bool onScreen(const std::shared_ptr<SantaEventDialog>& d) const {
        for (const auto& x : dialogs())
            if (x == d)
                return true;
        return false;
    }
    // Call this before open() when the window should be built from the new values. A negative
    // minutesAgo stores an empty last play time, meaning never played: slot(0, -1, false) is a
    // fresh level, and slot(1, 10, false) one lost try ten minutes ago.
    void slot(int plays, int minutesAgo, bool won) {
        auto& s = record().levelsData.at(0);
        s.playCount = plays;
        s.isCompleted = won;
        s.lastPlayTime =
            minutesAgo < 0 ? ""
                           : platform::core::DateText::localIso(clock->nowMs() - minutesAgo * MIN);
    }
};

TEST_F(SantaEventDialogTest, ThePlateAndTextsFollowTheLevelsState) {
    struct Case {
        const char* name;
        int plays, minutesAgo;
        bool won;
        bool endPlate;  // the red plate with the end label
        double leftMs;  // what the countdown counts (from an hour into the window)
        const char* textId;
    };
    // The two durations come from one schedule. An hour into a twelve-hour window 11 hours remain
    // until its end, while the next iteration, 24 hours after this one began, is 23 hours off. A
    // waiting level still has a try left, so it shares the plate and text of a playable one.
    const Case cases[] = {
        {"playable", 0, -1, false, true, 11.0 * HOUR, "over_levelblock_txt1"},
        {"waiting", 1, 10, false, true, 11.0 * HOUR, "over_levelblock_txt1"},
        // A done level in an open window counts down to the next iteration.
        {"done", 1, 5, true, false, 23.0 * HOUR, "over_levelblock_txt3"},
        {"out of tries", 2, 40, false, false, 23.0 * HOUR, "over_levelblock_txt2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        slot(c.plays, c.minutesAgo, c.won);
        auto d = open();
        const auto& block = d->timerBlock();
        ASSERT_TRUE(block);
        EXPECT_EQ(block->backState(), c.endPlate);
        // The label has to switch together with the plate: the end label goes with the end plate
        // and the start label with the other one.
        const auto expected =
            Language::getText(c.endPlate ? "timer_end" : "timer_start") + " " +
            *project::dialog::specialEvents::general::EventTimerView::formatTime(c.leftMs);
        EXPECT_EQ(block->timer()->textField()->text(), expected);
        ASSERT_TRUE(d->descriptionText());
        EXPECT_EQ(d->descriptionText()->text(), Language::getText(c.textId));
        EXPECT_EQ(d->chestText()->text(), Language::getText("over_chestblock_txt1"));
        ASSERT_EQ(d->levelIcons().size(), 1u);
        EXPECT_EQ(d->levelIcons()[0]->levelNum(), event()->Levels().front());
        EXPECT_EQ(d->chestIcons().size(), 3u);
        EXPECT_FALSE(d->badge()) << "no competition";
        // The cases share one screen, so this window has to go before the next is opened.
        d->destroy();
        screen->dialogs.clear();
    }
}

TEST_F(SantaEventDialogTest, TheLockTable) {
    // Unscoped on purpose of std::to_string below, which needs the implicit conversion to a
    // number: a trace of "2/0" means Purchasing with LevelTap.
    enum Phase { SlidingIn, Open, Purchasing, Closing };
    enum Action { LevelTap, ChestTap, Close };
    struct Case {
        Phase phase;
        Action action;
        bool honoured;
    };
    // Taps are honoured as early as the slide-in, but a close request has to wait for the open
    // state. A running purchase or a closing refuses all three actions.
    const Case cases[] = {
        {SlidingIn, LevelTap, true},   {SlidingIn, ChestTap, true},   {SlidingIn, Close, false},
        {Open, LevelTap, true},        {Open, ChestTap, true},        {Open, Close, true},
        {Purchasing, LevelTap, false}, {Purchasing, ChestTap, false}, {Purchasing, Close, false},
        {Closing, LevelTap, false},    {Closing, ChestTap, false},    {Closing, Close, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.phase) + "/" + std::to_string(c.action));
        slot(2, 40, false);  // out of tries: a level tap opens the info window
        // Enough for the purchase that sets up the Purchasing phase and for the tap on a second
        // chest, so a refused tap comes from the lock and not from a lack of keys.
        record().goldKeysCount = 10;
        // The record outlives a case, so chests opened by an earlier one are made unopened again.
        for (auto& chest : record().chestsData)
            chest.lastOpenTime = "";
        auto d = open();
        // A tenth of a second leaves the window in mid-slide; the other phases add a full second
        // to get past it.
        run(0.1);
        if (c.phase != SlidingIn)
            run(1);
        if (c.phase == Purchasing) {
            d->chestIcons()[0]->onTap();
            run(0.2);
            ASSERT_TRUE(d->isPurchaseRunning());
        }
        if (c.phase == Closing) {
            d->onClose();
            run(0.05);
        }
        // Both baselines are read after the phase is set up, because the setup purchase has
        // already spent keys of its own.
        const auto dialogsBefore = dialogs().size();
        const int keysBefore = record().goldKeysCount;
        switch (c.action) {
            case LevelTap:
                d->levelIcons()[0]->onTap();
                // Checks both directions: an honoured tap must add the info window, and a refused
                // one must leave the count alone.
                EXPECT_EQ(dialogs().size() > dialogsBefore, c.honoured);
                break;
            case ChestTap:
                d->chestIcons()[1]->onTap();
                EXPECT_EQ(record().goldKeysCount < keysBefore, c.honoured);
                break;
            case Close: {
                // An honoured request clicks and starts the closing.
                const int clicks = played(project::sound::assets::ClickS);
                d->onClose();
                // Counted as a difference, since a close made while setting up the Closing phase
                // may already have clicked.
                EXPECT_EQ(played(project::sound::assets::ClickS) - clicks, c.honoured ? 1 : 0);
                run(1.5);
                // In the Closing phase the first request takes the window away regardless, so its
                // absence would say nothing about the second one. The click count above covers
                // that case.
                if (c.phase != Closing) {
                    EXPECT_EQ(!onScreen(d), c.honoured);
                }
                break;
            }
        }
        if (c.phase == SlidingIn && c.action == Close) {
            // The ignored request changed nothing: the window still closes later.
            run(1);
            d->onClose();
            run(1.5);
            EXPECT_FALSE(onScreen(d));
        }
        // Walks a copy of the list, so the loop stays valid even if destroying a dialog changes
        // the original. An honoured level tap leaves an info window here besides the main one.
        for (const auto& x : std::vector(dialogs()))
            x->destroy();
        screen->dialogs.clear();
    }
}

TEST_F(SantaEventDialogTest, APurchaseLocksEverythingUntilTheLastLanding) {
    record().goldKeysCount = 3;
    auto d = open();
    run(1);
    d->chestIcons()[2]->onTap();
    // No time runs between the tap and these checks: the lock must be in place when onTap()
    // returns, or a second tap in the same frame could get through.
    EXPECT_FALSE(d->isCanBuyChest());
    EXPECT_TRUE(d->isUserInterfaceLocked());
    ASSERT_TRUE(d->bonusAnimator());
    EXPECT_EQ(d->bonusAnimator()->icons().size(), 5u) << "the booster column slid in";
    // Stops just past the 0.8 s mark, when the first bubbles should exist.
    run(0.9);
    EXPECT_FALSE(d->bonusAnimator()->bubbles().empty()) << "the gifts open at 0.8 s";
    run(12);
    EXPECT_FALSE(d->isPurchaseRunning());
    EXPECT_TRUE(d->isCanBuyChest());
    EXPECT_FALSE(d->isUserInterfaceLocked());
    // Closing again shows that the lock was really released, beyond what the flags report.
    d->onClose();
    run(1.5);
    EXPECT_FALSE(onScreen(d));
}

TEST_F(SantaEventDialogTest, ANewIterationResetsTheLevelBeforeItsIconIsMade) {
    // Last iteration's level was won; the window now is the next iteration's.
    slot(1, 5, true);
    // The iteration is read before the clock moves, so the record names the one that is about to
    // become the previous iteration. Advancing 24 hours then lands at the same hour of the next
    // window.
    record().lastIterationPlay = event()->CurrentIteration();
    record().board1RecordIteration = event()->CurrentIteration();
    record().board1RecordId = "old";
    clock->advanceMs(24 * HOUR);
    auto d = open();
    ASSERT_EQ(d->levelIcons().size(), 1u);
    // An icon made before the reset would have been built from the won level.
    EXPECT_EQ(d->levelIcons()[0]->state(), IconStates::Active);
    // The reset must reach the saved record as well as the icon.
    EXPECT_FALSE(record().levelsData[0].isCompleted);
    EXPECT_EQ(d->descriptionText()->text(), Language::getText("over_levelblock_txt1"));
}

TEST_F(SantaEventDialogTest, TheCountdownsEndRefreshesAndClosesUnlessLocked) {
    slot(0, -1, false);
    auto d = open();
    run(1);
    ASSERT_TRUE(d->timerBlock()->backState());
    // The window ends: the level is no longer playable and the dialog closes.
    clock->advanceMs(11 * HOUR);
    // Long enough for the countdown to notice the jump; the run after the icon check gives the
    // closing time to finish.
    run(1.1);
    EXPECT_EQ(d->levelIcons()[0]->state(), IconStates::Disable);
    run(1.5);
    EXPECT_FALSE(onScreen(d));

    // Meanwhile a purchase: refreshed, but left open.
    clock->setNowMs(START + HOUR);
    record().goldKeysCount = 1;
    auto e = open();
    run(1);
    e->chestIcons()[0]->onTap();
    // Called directly instead of moving the clock, so the expiry surely falls while the purchase
    // is running.
    e->onTimerExpired();
    run(0.5);
    EXPECT_TRUE(onScreen(e));
}

TEST_F(SantaEventDialogTest, TheKeysCounterShowsOverTheDialogsAndFollowsTheCount) {
    record().goldKeysCount = 4;
    auto d = open();
    EXPECT_FALSE(d->keysCounter()) << "made when the slide-in ends";
    run(1);
    const auto counter = d->keysCounter();
    ASSERT_TRUE(counter);
    // Kept separately so that its parent can still be checked after the counter is disposed, even
    // if the counter lets go of its content.
    const auto box = counter->content;
    EXPECT_EQ(counter->content->parent(), app().layers->upPath.get());
    EXPECT_EQ(counter->countText(), "4");
    EXPECT_NEAR(counter->content->y(), orrinFramework::util::DeviceAdapt::adaptSize(54), 0.5);
    d->chestIcons()[1]->onTap();
    // The second chest costs two keys, so 4 becomes 2, and the text follows at once without
    // waiting for the purchase animation.
    EXPECT_EQ(counter->countText(), "2");
    ASSERT_TRUE(counter->keySpend());
    EXPECT_TRUE(counter->keySpend()->isPlaying()) << "a key spent";
    // Lets the purchase finish first, because a close request during it would be ignored.
    run(12);
    d->onClose();
    run(0.35);
    EXPECT_LT(counter->content->y(), 0) << "slid up with the closing";
    run(1.5);
    EXPECT_FALSE(box->parent());
    EXPECT_TRUE(counter->isDisposed);
}

TEST_F(SantaEventDialogTest, TheBadgeNeedsARunningCompetitionWithTimeLeftAndAPlayableLevel) {
    struct Case {
        const char* name;
        bool competition;
        int plays, minutesAgo;
        bool won = false;
        bool badge;
    };
    // The waiting row is the telling one: that level shows the same text as a playable one in the
    // window, yet it gets no badge.
    const Case cases[] = {
        {"no competition", false, 0, -1, false, false},
        {"competition, playable", true, 0, -1, false, true},
        {"competition, waiting", true, 1, 10, false, false},
        {"competition, out of tries", true, 2, 40, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The manager is shared by the cases, so a competition left by the previous one is dropped
        // first.
        app().eventsManager->competitions.reset();
        if (c.competition) {
            support::game::CompetitionOptions o;
            o.startLevel = 0;
            o.joined = true;
            o.welcomeShown = true;
            o.endsInMs = 2 * HOUR;
            auto competition = support::game::CompetitionWorld::make(o);
            app().eventsManager->competitions = competition;
            // Guards the rows that expect no badge: with the competition known to be available,
            // the level's state must be the reason.
            ASSERT_TRUE(competition->isEventAvailable());
        }
        slot(c.plays, c.minutesAgo, c.won);
        auto d = open();
        run(1);
        EXPECT_EQ(d->badge() != nullptr, c.badge);
        if (d->badge()) {
            EXPECT_DOUBLE_EQ(d->badge()->content->scaleX(), SantaEventDialog::BADGE_SCALE);
        }
        d->destroy();
        screen->dialogs.clear();
    }
    // At the competition's very end, even while it may still call itself available.
    slot(0, -1, false);
    clock->advanceMs(2 * HOUR);
    const auto& competition = app().eventsManager->competitions;
    ASSERT_TRUE(competition);
    EXPECT_LE(competition->getTimeBeforeEnd(), 0);
    auto d = open();
    EXPECT_FALSE(d->badge());
}

}  // namespace
