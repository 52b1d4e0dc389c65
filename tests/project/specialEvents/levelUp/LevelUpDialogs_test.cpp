// The level-up event's four dialogs on a plain screen with the real manager: what each reports,
// the state it leaves, the dialog that follows and when, as tables of situations; then the base
// they share (art, layout, the wings sound), and the chest's gift paid exactly once when the
// process is killed at any landing.
//
// Sections: fixture helpers; the base; welcome; key gone; find key; chest open; killed flights.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "DIZeroroRezor.h"
#include "LevelUpDialogsFixture.h"
#include "Main.h"
#include "orrinFramework/device/DeviceInfo.h"
#include "orrinFramework/managers/AdManager.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "project/buttons/LargeButton.h"
#include "project/buttons/TouchButton.h"
#include "project/dialog/bonusAnimator/BonusAnimator.h"
#include "project/dialog/bonusAnimator/FlyingBonus2.h"
#include "project/dialog/bonusAnimator/OpeningBonus.h"
#include "project/dialog/bonusAnimator/PendingGrants.h"
#include "project/screen/levelPack/StartUpDialogs.h"
#include "project/specialEvents/general/TimerElement.h"
#include "project/specialEvents/levelUp/LevelUpChestOpenDialog.h"
#include "project/specialEvents/levelUp/LevelUpData.h"
#include "project/specialEvents/levelUp/LevelUpEventController.h"
#include "project/specialEvents/levelUp/LevelUpFindKeyDialog.h"
#include "project/specialEvents/levelUp/LevelUpKeyGoneDialog.h"
#include "project/specialEvents/levelUp/LevelUpWelcomeDialog.h"
#include "zentrope/display/Movie.h"

namespace {

using namespace project::specialEvents::levelUp;
using nlohmann::json;
using project::dialog::Dialog;
using project::dialog::bonusAnimator::PendingGrants;
using project::screen::levelPack::StartUpDialogs;
using support::game::LevelUpWorld;
using D = LevelUpData;

// ---- fixture helpers ----------------------------------------------------------------------------
class LevelUpDialogsTest : public levelup_test::LevelUpDialogsFixture {
protected:
    void SetUp() override {
        LevelUpDialogsFixture::SetUp();
        _states = std::make_shared<std::vector<std::pair<int, double>>>();
        _removed = std::make_shared<std::vector<std::pair<std::string, double>>>();
        // The listener holds the list itself through this copy, and `this` only for the time.
        const auto removed = _removed;
        _removalListener = Dialog::onAnyDialogRemovedEvent->addListener(
            [this, removed](const orrinFramework::util::EventSender::Sender&,
                            const orrinFramework::util::EventSender::Argument& a) {
                // The pointer form of any_cast gives null on another type instead of throwing, so
                // such an argument, like a dialog without a kind, is noted as "other".
                const auto* d = std::any_cast<std::shared_ptr<Dialog>>(&a);
                const auto& kinds = StartUpDialogs::current();
                std::string name = "other";
                if (d && *d && kinds.kindOf)
                    if (const auto k = kinds.kindOf(**d))
                        name = StartUpDialogs::kindName(*k);
                removed->emplace_back(name, elapsed());
            });
    }
    void TearDown() override {
        // The event is static and outlives the test, while the listener captures `this`, so it
        // must be taken off before the fixture goes.
        if (_removalListener)
            Dialog::onAnyDialogRemovedEvent->removeListener(*_removalListener);
        // These are globals that the panel test changes. Resetting them here rather than in the
        // test also covers a test that stops early on a failed assertion.
        orrinFramework::device::DeviceInfo::isPhoneLong = false;
        DIZeroroRezor::BANNERAD_HEIGHT = 0;
        Main::stageHeight = 384.0 * factor;
        LevelUpDialogsFixture::TearDown();
    }
    // The event in that state; each later state change is noted with its time.
    std::shared_ptr<Manager> eventIn(int maxDone, int state,
                                     const std::function<void(Data&)>& tweak = {},
                                     const json& remote = LevelUpWorld::settings()) {
        auto m = event(maxDone, state, tweak, remote);
        const auto states = _states;
        // The manager owns the event and the event owns this listener. A shared pointer here would
        // close the circle and keep the manager alive, so it is held weakly.
        const std::weak_ptr<Manager> weak = m;
        m->stateChangedEvent->addListener([this, states, weak] {
            if (auto mm = weak.lock())
                states->emplace_back(mm->chestState(), elapsed());
        });
        return m;
    }
    // The time of the first change to that state, none when it never came.
    std::optional<double> when(int s) const {
        // The first match wins, so a table test has to clear the list before each row or it would
        // read an earlier row's time.
        for (const auto& [state, t] : *_states)
            if (state == s)
                return t;
        return std::nullopt;
    }
    // Takes the names from StartUpDialogs::kindName. None means that no removal was announced,
    // which is not the same as the dialog being open: destroy() alone announces nothing.
    std::optional<double> removedAt(const std::string& kind) const {
        for (const auto& [name, t] : *_removed)
            if (name == kind)
                return t;
        return std::nullopt;
    }
    int removals() const { return static_cast<int>(_removed->size()); }
    // A key shown `ago` ms before now with the settings' two hours to find it.
    std::function<void(Data&)> keyShown(std::int64_t agoMs) const {
        // The time is read now, not when the record is built. For example, 30 minutes ago leaves
        // 90 minutes to search, 3 hours ago means the search ended an hour ago, and a negative
        // value puts the show time in the future, as a clock set back would.
        const auto now = clock->nowMs();
        return [agoMs, now](Data& d) {
            d.keyLevel = 20;
            d.keyShowTime = now - agoMs;
            d.keyStartRestoreTime = d.keyShowTime + 2 * HOUR;
        };
    }
    // The first set replaces the settings' own. A null second or third set leaves its entry as the
    // settings have it, which is how the tests describe an incomplete rotation.
    json gifts(const json& first, const json& second = nullptr, const json& third = nullptr) {
        auto s = LevelUpWorld::settings({.threeSets = false});
        s["giftConfig"] = first;
        if (!second.is_null())
            s["giftConfig2"] = second;
        if (!third.is_null())
            s["giftConfig3"] = third;
        return s;
    }
    // The order is bomb1, bomb2, bomb3, hammer, time. ChestCase::gained and PendingGrants::NAMES
    // are read with the same index, so all three must keep it.
    std::array<int, 5> stock() {
        const auto& d = *app().data;
        return {d.bomb1Count(), d.bomb2Count(), d.bomb3Count(), d.hammerCount(), d.timeCount()};
    }
    static double centreX(const std::shared_ptr<platform::display::DisplayObject>& o) {
        const auto b = o->getBounds(nullptr);
        return b.x + b.width / 2;
    }

    // Pairs of the new state and the second it came at, in order of arrival. Shared, because the
    // listeners hold the list too.
    std::shared_ptr<std::vector<std::pair<int, double>>> _states;
    std::shared_ptr<std::vector<std::pair<std::string, double>>> _removed;
    std::optional<orrinFramework::util::EventSender::Listener> _removalListener;
};

// ---- the base -----------------------------------------------------------------------------------
TEST_F(LevelUpDialogsTest, ArtInMemoryBuildsInsideTheOpeningElseOnceItArrives) {
    // Covers both ways a dialog can be built: at once when the art is loaded, or later when it has
    // to wait. The first dialog is destroyed to get from one to the other.
    eventIn(30, D::STATE_NORMAL);
    auto built = Dialog::create<LevelUpWelcomeDialog>();
    EXPECT_TRUE(built->isBuilt()) << "built when create returns";
    EXPECT_NE(built->chest(), nullptr);
    built->destroy();
    EXPECT_FALSE(LevelUpResources::isLoaded()) << "a destroyed dialog releases the art";

    auto waiting = show<LevelUpWelcomeDialog>();
    EXPECT_FALSE(waiting->isBuilt());
    EXPECT_TRUE(app().gameBlocker->isBlocking()) << "nothing shows until the art is there";
    try {
        // The first dialog's load is still waiting and just one callback may wait at a time, so
        // creating another dialog is enough to throw; it need not be added to the screen.
        Dialog::create<LevelUpKeyGoneDialog>();
        FAIL() << "a second dialog while the art loads";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Two callbacks at the same time");
    }
    ASSERT_TRUE(support::assets::pumpUntil([&] { return waiting->isBuilt(); }));
    EXPECT_FALSE(app().gameBlocker->isBlocking());
    EXPECT_NE(waiting->button(), nullptr);
}

TEST_F(LevelUpDialogsTest, TheTallScreenFactorRunsFromZeroToOne) {
    struct Case {
        double designHeight;
        double factor;
    };
    // The factor stays 0 up to 2048 design units and reaches 1 after 1300 more, so 650 more gives
    // 650 / 1300 = 0.5. The heights 1536 and 5000 check that it is held at both ends.
    for (const Case c : {Case{1536, 0}, Case{2048, 0}, Case{2048 + 650, 0.5}, Case{2048 + 1300, 1},
                         Case{5000, 1}}) {
        // The function takes stage units, so the design height is converted first.
        const double screenHeight = Dialog::adapt(c.designHeight);
        EXPECT_DOUBLE_EQ(LevelUpBaseDialog::longDevicesFactor(screenHeight), c.factor)
            << c.designHeight;
    }
}

// Works out the expected scale and place independently of the dialog, from the stage, the banner
// and the dialog's own size, then compares once the slide-in is over.
TEST_F(LevelUpDialogsTest, ThePanelFitsAboveTheBannerAndLongPhonesShrinkIt) {
    struct Case {
        const char* name;
        double stageHeight;  // design units
        int banner;          // native pixels
        bool longPhone;
    };
    const Case cases[] = {{"tall stage, no banner", 2400, 0, false},
                          {"short stage", 1536, 0, false},
                          {"banner", 2400, 300, false},
                          {"long phone", 2400, 0, true}};
    eventIn(30, D::STATE_NORMAL);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The stage height, the banner and the phone type are set before the dialog is created,
        // since its layout is worked out from them.
        Main::stageHeight = Dialog::adapt(c.stageHeight);
        DIZeroroRezor::BANNERAD_HEIGHT = c.banner;
        app().ads->isBottomAds = c.banner > 0;
        orrinFramework::device::DeviceInfo::isPhoneLong = c.longPhone;
        // The previous row's destroy() may have released the art, and without it the new dialog
        // would not be built at once.
        loadArt();
        auto d = Dialog::create<LevelUpKeyGoneDialog>();
        // The banner's height is in native pixels; dividing by the stage scale brings it to stage
        // units.
        const double banner = c.banner / Main::scaleY;
        const double h = d->dialogHeight();
        const double room = Main::stageHeight - Dialog::adapt(100) - banner;
        // The panel shrinks to the room left after a margin of 100 design units and the banner,
        // but is never enlarged. It is then centred in the space above the banner.
        double scale = std::min(1.0, room / h);
        double y = (Main::stageHeight - banner - h * scale) / 2;
        if (c.longPhone) {
            // A long phone takes 4% off around the panel's own centre. A panel 1000 high becomes
            // 960 and starts 20 lower, so its middle stays where it was.
            y += h * scale * (1 - 0.96) / 2;
            scale *= 0.96;
        }
        run(0.6);  // the slide-in ends where the fit put it
        EXPECT_NEAR(d->panel()->scaleY(), scale, 1e-9);
        EXPECT_NEAR(d->panel()->y(), y, 1e-6);
        EXPECT_NEAR(d->panel()->x() + d->dialogWidth() * scale / 2, Main::stageWidth / 2, 1e-6);
        EXPECT_LE(d->panel()->y() + h * d->panel()->scaleY(), Main::stageHeight - banner + 1e-6)
            << "never on the banner";
        d->destroy();
    }
}

// The labels are dispatched by hand, so the test need not wait for the wings to flap. It follows
// the counter and the permission flag, not the sound itself.
TEST_F(LevelUpDialogsTest, TheWingsSoundPlaysOnEveryFourthPassFromTheFirstUntilTheButton) {
    eventIn(30, D::STATE_NORMAL);
    auto d = show<LevelUpWelcomeDialog>();
    // The wings are expected as the chest's first child; any other type there gives null and stops
    // the test.
    const auto wings =
        std::dynamic_pointer_cast<zentrope::display::Movie>(d->chest()->getChildAt(0));
    ASSERT_TRUE(wings);
    std::vector<int> counter;
    for (int pass = 0; pass < 9; ++pass) {
        wings->labelPassed()->dispatch(std::string("LUWingsS"));
        counter.push_back(d->wingsSoundIteration());
    }
    // The counter goes from 4 back to 1, so the passes that read 1 are the first, the fifth and
    // the ninth.
    EXPECT_EQ(counter, (std::vector<int>{1, 2, 3, 4, 1, 2, 3, 4, 1}));
    wings->labelPassed()->dispatch(std::string("other"));
    EXPECT_EQ(d->wingsSoundIteration(), 1) << "only its own label counts";
    // 27 frames, 0.45 s, and the tap's own two end before half a second, while the dialog does not
    // yet close on a tap.
    run(0.44);
    tap(d->button());  // in the entrance: no close, but the sound is off for good
    run(1);
    EXPECT_FALSE(d->isDisposed);
    EXPECT_EQ(state(), D::STATE_NORMAL);
    EXPECT_FALSE(d->wingsSoundAllowed());
    wings->labelPassed()->dispatch(std::string("LUWingsS"));
    // A pass that still counted would have made this 2.
    EXPECT_EQ(d->wingsSoundIteration(), 1);
}

// ---- welcome ------------------------------------------------------------------------------------
TEST_F(LevelUpDialogsTest, WelcomeReportsAtTheEndOfItsExitAndGoesLater) {
    // The silent rows matter as much as the reporting ones: a dialog tapped too early or destroyed
    // before its exit ends must leave the state alone, both in memory and in the store.
    struct Case {
        const char* name;
        int maxDone;
        double tapAt;      // seconds after the opening
        double destroyAt;  // seconds after the tap, < 0 never
        bool reports;
    };
    const int count = project::data::AppData::DefaultMaxLevelsCount;
    const Case cases[] = {
        {"tap after the entrance", 30, 0.6, -1, true},
        {"at the last level", count, 0.6, -1, true},
        {"tap in the first half second", 30, 0.3, -1, false},
        {"destroyed during the exit", 30, 0.6, 0.2, false},
        {"destroyed before any tap", 30, -1, 0.5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The lists and the frame count are shared by all rows, so each row starts them afresh.
        _states->clear();
        _removed->clear();
        frames = 0;
        eventIn(c.maxDone, D::STATE_NORMAL);
        loadArt();
        auto d = show<LevelUpWelcomeDialog>();
        double tapped = -1;
        if (c.tapAt >= 0) {
            run(c.tapAt);
            // Taken before the tap, so the measured exit includes the tap's two frames; the 0.05
            // tolerance leaves room for them.
            tapped = elapsed();
            tap(d->button());
        }
        // Counts from the end of the tap, or from the opening in the row that never taps.
        if (c.destroyAt >= 0) {
            run(c.destroyAt);
            d->destroy();
        }
        // Longer than the 0.4 s exit and the 1.2 s until removal together, so a report that should
        // not come would have had time to show.
        run(2.5);
        if (!c.reports) {
            EXPECT_EQ(state(), D::STATE_NORMAL);
            EXPECT_EQ(savedState(), D::STATE_NORMAL);
            EXPECT_FALSE(removedAt("LevelUpWelcomeDialog"));
            d->destroy();
            continue;
        }
        ASSERT_TRUE(when(D::STATE_ACTIVE));
        EXPECT_NEAR(*when(D::STATE_ACTIVE) - tapped, 0.4, 0.05) << "the exit's 0.4 s";
        ASSERT_TRUE(removedAt("LevelUpWelcomeDialog"));
        // The report comes first and the removal 1.2 s later, so whatever listens for the removal
        // already finds the new state.
        EXPECT_NEAR(*removedAt("LevelUpWelcomeDialog") - *when(D::STATE_ACTIVE), 1.2, 0.03);
        EXPECT_EQ(savedState(), D::STATE_ACTIVE);
        // The event starts at the level after the last one done, 31 for 30, but not beyond the
        // last level there is.
        EXPECT_EQ(manager->eventData()->levelStartNum, std::min(c.maxDone + 1, count));
        EXPECT_TRUE(manager->eventData()->welcomeShowed);
    }
}

// ---- key gone -----------------------------------------------------------------------------------
TEST_F(LevelUpDialogsTest, KeyGoneCountsThePlayerAsToldWhenBuilt) {
    // Shown 3 hours ago with 2 hours to find it, so the key was lost an hour ago.
    eventIn(30, D::STATE_KEY_LOST_INFO, keyShown(3 * HOUR));
    auto d = show<LevelUpKeyGoneDialog>();
    // No frame has run since show(), so the state must have changed while the dialog was being
    // built.
    EXPECT_EQ(state(), D::STATE_KEY_LOST);
    EXPECT_EQ(savedState(), D::STATE_KEY_LOST) << "saved though never closed";
    // Shows that the dialog does not close by itself; the exit comes only from onClose() below,
    // called directly in place of a tap.
    run(5);
    EXPECT_FALSE(d->isDisposed);
    EXPECT_EQ(removals(), 0);
    d->onClose();
    run(0.7);
    EXPECT_TRUE(removedAt("LevelUpKeyGoneDialog"));
    EXPECT_EQ(state(), D::STATE_KEY_LOST) << "closing reports nothing more";
}

// ---- find key -----------------------------------------------------------------------------------
TEST_F(LevelUpDialogsTest, FindKeyDecidesAtTheEndOfItsExit) {
    // Each row opens the dialog on a hidden chest and checks which way the search is decided and
    // when. The decision is made at the end of the exit from the time left then, not at the tap,
    // which is why a key can still be lost after the button.
    struct Case {
        const char* name;
        std::int64_t keyLeftMs;  // at the opening; <= 0 none
        bool clockBack;          // the device clock is before the key's show time
        double expiryAt;         // the countdown's end told at this second, < 0 as it comes
        double tapAt;            // seconds after the opening, < 0 never
        bool built;
        int decided;
        double reportAt;  // seconds after the opening (or the tap), within 0.05
    };
    // In the last row 0.8 s are left at the opening. The tap at 0.6 s is in time, but the exit
    // ends near 1.0 s, so the key is lost. In the fourth row nobody taps: the 1.5 s run out and
    // the loss is reported 0.9 s after that.
    const Case cases[] = {
        {"button with time left", 30 * MIN, false, -1, 0.6, true, D::STATE_KEY_START_SHOW, 0.4},
        {"no time left", 0, false, -1, -1, false, D::STATE_KEY_LOST_INFO, 0},
        {"clock set back", 30 * MIN, true, -1, -1, false, D::STATE_KEY_LOST_INFO, 0},
        {"time runs out while open", 1500, false, -1, -1, true, D::STATE_KEY_LOST_INFO, 2.4},
        {"time runs out in the entrance", 30 * MIN, false, 0.2, 1.0, true, D::STATE_KEY_START_SHOW,
         0.4},
        {"time runs out during the exit", 800, false, -1, 0.6, true, D::STATE_KEY_LOST_INFO, 0.4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        _states->clear();
        _removed->clear();
        frames = 0;
        // With 30 minutes left the key was shown 90 minutes ago. In the set-back row the time left
        // is not used: the show time lies an hour ahead of the clock.
        eventIn(30, D::STATE_CHEST_HIDED, keyShown(c.clockBack ? -HOUR : 2 * HOUR - c.keyLeftMs));
        loadArt();
        auto d = show<LevelUpFindKeyDialog>();
        // With no valid time left the dialog decides without building its content, so it has no
        // timer either.
        EXPECT_EQ(d->isBuilt() && d->timer() != nullptr, c.built);
        if (c.expiryAt >= 0) {
            run(c.expiryAt);
            ASSERT_TRUE(d->timer());
            EXPECT_FALSE(d->isResponsive());
            // Expiry is told by hand while the entrance still runs and the dialog does not
            // respond. It must be ignored: the checks below find nothing decided, and the later
            // button goes by the real time, of which plenty is left.
            d->timer()->TimerExpiredEvent->dispatch();
        }
        double from = 0;
        if (c.tapAt >= 0) {
            // tapAt counts from the opening, so the time already spent before the expiry is taken
            // off: 1.0 - 0.2 = 0.8 s.
            run(c.tapAt - elapsed());
            EXPECT_FALSE(d->isDisposed);
            EXPECT_EQ(state(), D::STATE_CHEST_HIDED) << "nothing decided before the button";
            from = elapsed();
            tap(d->button());
        }
        // The latest report comes at 2.4 s and the removal 1.2 s after it, 3.6 s in all, so 4 s
        // cover every row.
        run(4);
        ASSERT_TRUE(when(c.decided));
        EXPECT_NEAR(*when(c.decided) - from, c.reportAt, 0.05);
        ASSERT_TRUE(removedAt("LevelUpFindKeyDialog"));
        EXPECT_NEAR(*removedAt("LevelUpFindKeyDialog") - *when(c.decided), 1.2, 0.03);
        // A lost key is told next: here, away from the map, at once; it counts the player told.
        const auto keyGone = openDialog<LevelUpKeyGoneDialog>();
        const bool lost = c.decided == D::STATE_KEY_LOST_INFO;
        EXPECT_EQ(keyGone != nullptr, lost);
        // On a loss the state has already moved on from KEY_LOST_INFO, because the key-gone dialog
        // changes it when built. The earlier state is therefore looked up in the noted changes,
        // not here.
        EXPECT_EQ(state(), lost ? D::STATE_KEY_LOST : D::STATE_KEY_START_SHOW);
        EXPECT_EQ(savedState(), state());
        if (keyGone)
            keyGone->destroy();
    }
}

TEST_F(LevelUpDialogsTest, TheCountdownShowsTheKeysTimeLeft) {
    eventIn(30, D::STATE_CHEST_HIDED, keyShown(2 * HOUR - 90 * MIN));
    auto d = show<LevelUpFindKeyDialog>();
    // Exact, because no frame has run and the clock stands where it was when the record was made.
    EXPECT_DOUBLE_EQ(d->timeForKeyEnd(), double(90 * MIN));
    ASSERT_TRUE(d->timer());
    const auto& text = d->timer()->textField();
    ASSERT_TRUE(text);
    // 90 minutes is an hour and 30 minutes. Only the 30 is looked for, so the test does not fix
    // the rest of the format.
    EXPECT_NE(text->text().find("30"), std::string::npos) << text->text();
    EXPECT_EQ(text->format().color, LevelUpFindKeyDialog::TIMER_COLOR);
    EXPECT_LE(d->timer()->content->width(), Dialog::adapt(200) + 1e-6) << "fitted to 200";
}

// ---- chest open ---------------------------------------------------------------------------------
TEST_F(LevelUpDialogsTest, TheIdleChestAndKeyBobWithTheDeviceClock) {
    eventIn(30, D::STATE_KEY_HIDED);
    auto d = show<LevelUpChestOpenDialog>();
    // A sine peaks at a quarter turn. The chest's angle is time / 800, so its peak is at 800 * pi
    // / 2, rounded to 1257 ms. The key's is (time + 300) / 700, which peaks at 1099.6 - 300,
    // rounded to 800 ms.
    const double half = std::numbers::pi / 2;
    // The chest at the top of its bob, then the key at the top of its own.
    clock->setNowMs(static_cast<std::int64_t>(std::round(800 * half)));
    // step() is called directly, since run() would move the clock off the chosen moment.
    d->step();
    EXPECT_NEAR(d->chestIdle()->y(), d->chestBaseY() + Dialog::adapt(40), Dialog::adapt(0.1));
    clock->setNowMs(static_cast<std::int64_t>(std::round(700 * half - 300)));
    d->step();
    EXPECT_NEAR(d->keyIdle()->y(), d->keyBaseY() + Dialog::adapt(30), Dialog::adapt(0.1));
    // Never beyond its sway, around its tilt.
    for (int i = 0; i < 120; ++i) {
        // Two seconds, a frame at a time, so the limits are checked at each frame and not just at
        // the end. The key sways around its tilt, the chest around zero.
        run(1.0 / 60);
        EXPECT_LE(std::abs(d->chestIdle()->rotation()), 0.1 + 1e-9);
        EXPECT_LE(std::abs(d->keyIdle()->rotation() - LevelUpChestOpenDialog::KEY_TILT),
                  0.1 + 1e-9);
    }
}

struct ChestCase {
    // Also becomes the end of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    int openedIn;
    json set1;
    json set2;
    json set3;
    double tapAt;
    std::array<int, 5> gained;  // bomb1, bomb2, bomb3, hammer, time
    // The most bubbles seen at once. There is one for each kind and not for each unit: the row of
    // five kinds gives 9 units in 5 bubbles.
    int bubbles;
    // The prize set that comes next. It moves from 0 to 1 only when all three sets are given; with
    // the third missing it stays 0.
    int prizeSetAfter;
};

class ChestOpenTest : public LevelUpDialogsTest, public ::testing::WithParamInterface<ChestCase> {};

// Follows one chest from the tap to the removal of the dialog and checks the states it passed, the
// boosters gained, the pending grant and the next prize set.
TEST_P(ChestOpenTest, OneTapOpensAndTheGiftFliesIntoTheStock) {
    const auto& c = GetParam();
    eventIn(30, c.openedIn, {}, gifts(c.set1, c.set2, c.set3));
    const auto before = stock();
    auto d = show<LevelUpChestOpenDialog>();
    // A chest whose opening had already begun, as in the second row, still waits for a tap here.
    EXPECT_TRUE(d->isIdle()) << "starts from the idle chest whatever the state";
    run(c.tapAt);
    tapAt(Main::stageWidth * 0.1, Main::stageHeight * 0.9);  // anywhere
    EXPECT_EQ(state(), D::STATE_CHEST_START_OPEN);
    EXPECT_FALSE(d->isIdle());
    // The lid goes up, the gift is started and flies.
    int maxBubbles = 0;
    // One frame at a time, so the peak number of bubbles is not missed. The limit of 20 s keeps a
    // dialog that never closes from hanging the test.
    for (int i = 0; i < 60 * 20 && !d->isDisposed; ++i) {
        run(1.0 / 60);
        if (d->bonusAnimator())
            maxBubbles = std::max<int>(maxBubbles, int(d->bonusAnimator()->bubbles().size()));
    }
    ASSERT_TRUE(when(D::STATE_CHEST_READY_GAVE_BOOSTERS));
    ASSERT_TRUE(when(D::STATE_GIFT_START_TAKE));
    // Equal without tolerance: elapsed() changes only between frames, so both changes must fall in
    // the same one.
    EXPECT_EQ(*when(D::STATE_GIFT_START_TAKE), *when(D::STATE_CHEST_READY_GAVE_BOOSTERS));
    ASSERT_TRUE(when(D::STATE_GIFT_TOOK));
    EXPECT_EQ(state(), D::STATE_WAIT_NEXT_CHEST);
    EXPECT_EQ(savedState(), D::STATE_WAIT_NEXT_CHEST);
    EXPECT_TRUE(removedAt("LevelUpChestOpenDialog"));
    EXPECT_EQ(maxBubbles, c.bubbles);
    const auto after = stock();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(after[i] - before[i], c.gained[i]) << PendingGrants::NAMES[i];
    // Once the whole gift is in the stock nothing may remain owed, or a later start would pay it
    // again.
    EXPECT_FALSE(PendingGrants::has(*app().data, LevelUpManager::GRANT_SOURCE));
    EXPECT_EQ(manager->eventData()->prizeSetId, c.prizeSetAfter);
    const bool empty = std::all_of(c.gained.begin(), c.gained.end(), [](int g) { return g == 0; });
    if (empty) {
        EXPECT_NEAR(*when(D::STATE_GIFT_TOOK) - *when(D::STATE_CHEST_READY_GAVE_BOOSTERS), 0.6,
                    0.03)
            << "nothing to fly: taken 0.6 s after the lid is up";
    }
}

// A braced list of name and count pairs becomes a JSON object, and nullptr means that the set is
// not given. The last row has a kind with count 0, which must neither fly nor change the stock,
// yet still carry the event on to the next chest.
const ChestCase CHEST_CASES[] = {
    {"tap_in_the_entrance",
     D::STATE_KEY_HIDED,
     {{"hammer", 2}},
     nullptr,
     nullptr,
     0.1,
     {0, 0, 0, 2, 0},
     1,
     0},
    {"opened_again_in_11",
     D::STATE_CHEST_START_OPEN,
     {{"time", 1}},
     nullptr,
     nullptr,
     0.6,
     {0, 0, 0, 0, 1},
     1,
     0},
    {"one_booster",
     D::STATE_KEY_HIDED,
     {{"bomb2", 1}},
     nullptr,
     nullptr,
     0.6,
     {0, 1, 0, 0, 0},
     1,
     0},
    {"five_kinds",
     D::STATE_KEY_HIDED,
     {{"bomb1", 1}, {"bomb2", 2}, {"bomb3", 1}, {"hammer", 3}, {"time", 2}},
     nullptr,
     nullptr,
     0.6,
     {1, 2, 1, 3, 2},
     5,
     0},
    {"three_sets_rotate",
     D::STATE_KEY_HIDED,
     {{"bomb1", 2}},
     {{"bomb2", 2}},
     {{"bomb3", 2}},
     0.6,
     {2, 0, 0, 0, 0},
     1,
     1},
    {"a_set_missing_keeps_the_first",
     D::STATE_KEY_HIDED,
     {{"bomb1", 2}},
     {{"bomb2", 2}},
     nullptr,
     0.6,
     {2, 0, 0, 0, 0},
     1,
     0},
    {"nothing_in_the_set",
     D::STATE_KEY_HIDED,
     {{"bomb1", 0}},
     nullptr,
     nullptr,
     0.6,
     {0, 0, 0, 0, 0},
     0,
     0},
};
INSTANTIATE_TEST_SUITE_P(Situations, ChestOpenTest, ::testing::ValuesIn(CHEST_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelUpDialogsTest, ASecondTapChangesNothing) {
    eventIn(30, D::STATE_KEY_HIDED, {}, gifts({{"hammer", 1}}));
    auto d = show<LevelUpChestOpenDialog>();
    run(0.6);
    tapAt(100, 100);
    // Compares the number of noted changes, not the state, so a second opening that ended in the
    // same state would show up too.
    const auto rows = _states->size();
    tapAt(100, 100);
    EXPECT_EQ(_states->size(), rows);
    EXPECT_TRUE(d->isOpening());
}

// ---- killed flights -----------------------------------------------------------------------------
// The process killed right after the k-th unit landed (its write done), then started again: the
// map opens the chest again, the tap pays what is still owed, the stock ends at start + gift, and
// the chest's economy row was posted once.
TEST_F(LevelUpDialogsTest, AGiftCutShortIsPaidExactlyOnce) {
    // Two bombs, a hammer and a time booster: 4 units. The rounds run from 0 to 4 landed, so they
    // include a kill before anything is paid and one after everything is, while the state still
    // says that the gift is being taken.
    const json set = {{"bomb1", 2}, {"hammer", 1}, {"time", 1}};
    const int units = 4;
    for (int killAfter = 0; killAfter <= units; ++killAfter) {
        SCOPED_TRACE("killed after landing " + std::to_string(killAfter));
        // Each round gets its own store and app data, so nothing paid or owed in the round before
        // counts here. The HTTP client is kept, hence the count of rows taken before the chest is
        // opened.
        store = support::store::MemoryStore::create();
        start();
        loadArt();
        const int rows0 = posted("GameEconomy");
        const auto remote = gifts(set);
        eventIn(30, D::STATE_KEY_HIDED, {}, remote);
        const auto before = stock();
        auto d = show<LevelUpChestOpenDialog>();
        run(0.6);
        tapAt(100, 100);
        int landed = 0;
        // Checks the stock after each frame to stop right after the wanted unit. This relies on
        // units landing in separate frames; two at once would overshoot, and the check on `landed`
        // below would fail.
        for (int i = 0; i < 60 * 20 && landed < killAfter; ++i) {
            run(1.0 / 60);
            const auto s = stock();
            landed = (s[0] - before[0]) + (s[3] - before[3]) + (s[4] - before[4]);
        }
        // With nothing landed: killed once the lid is up and the gift has started.
        for (int i = 0; i < 60 * 10 && manager->chestState() != D::STATE_GIFT_START_TAKE; ++i)
            run(1.0 / 60);
        // Must hold even with all 4 units landed: only in this state does the restart have a gift
        // to finish.
        ASSERT_EQ(manager->chestState(), D::STATE_GIFT_START_TAKE);
        ASSERT_EQ(landed, killAfter);
        http->poll();
        EXPECT_EQ(posted("GameEconomy") - rows0, 1);

        // Killed: whatever the last flush holds is all there is.
        restart(remote);
        // The restart replaced the screen, and the art may have gone with the old dialog, so it is
        // loaded before the chest is shown again.
        loadArt();
        EXPECT_EQ(savedState(), D::STATE_GIFT_START_TAKE);
        // The stored state has to allow the chest once more, as that is the way the player gets
        // what is still owed.
        ASSERT_TRUE(manager->canShowOpenChestDialog());
        auto again = show<LevelUpChestOpenDialog>();
        run(0.6);
        tapAt(100, 100);
        // Long enough for the lid, the flights still due and the dialog's exit.
        run(15);
        http->poll();
        EXPECT_EQ(state(), D::STATE_WAIT_NEXT_CHEST);
        // Measured against the stock before the first run, so both payments add up. Killed after 1
        // landing, the second run must pay the other 3; after 4, none.
        const auto after = stock();
        EXPECT_EQ(after[0] - before[0], 2);
        EXPECT_EQ(after[3] - before[3], 1);
        EXPECT_EQ(after[4] - before[4], 1);
        EXPECT_EQ(after[1] - before[1], 0);
        EXPECT_EQ(posted("GameEconomy") - rows0, 1) << "no second row for the same chest";
        EXPECT_FALSE(PendingGrants::has(*app().data, LevelUpManager::GRANT_SOURCE));
        again->destroy();
    }
}

}  // namespace
