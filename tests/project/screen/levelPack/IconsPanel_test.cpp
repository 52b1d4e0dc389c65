// The map's icon column on its own (over an open map that gives it its pulse): which icons it
// shows and where, the offers' countdown texts and their end on a device clock of the test's own,
// the taps, the level-up button, and what destroy lets go of.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "DIZeroroRezor.h"
#include "Main.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "orrinFramework/util/EventSender.h"
#include "platform/core/Clock.h"
#include "platform/core/ServiceContext.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "project/buttons/BigShopButton.h"
#include "project/buttons/LargeIconButton.h"
#include "project/localization/Language.h"
#include "project/screen/LevelScreenDialogs.h"
#include "project/screen/LevelStandInDialog.h"
#include "project/screen/levelPack/IconsPanel.h"
#include "project/screen/levelPack/LevelPackFixture.h"
#include "project/screen/levelPack/PotIcon.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/specialEvents/competition/CompetitionFreezeController.h"
#include "project/specialEvents/levelUp/LevelUpManager.h"
#include "project/specialEvents/levelUp/LevelUpMapButton.h"
#include "support/game/LevelUpWorld.h"
#include "support/game/SaleOffers.h"

namespace {

using project::screen::levelPack::IconsPanel;
using project::specialEvents::competition::CompetitionFreezeController;

// All times here are in milliseconds, the unit ManualClock::advanceMs and countdownText take, so
// one day D is 86,400,000.
constexpr std::int64_t S = 1000;
constexpr std::int64_t M = 60 * S;
constexpr std::int64_t H = 60 * M;
constexpr std::int64_t D = 24 * H;

double adapt(double v) {
    return orrinFramework::util::DeviceAdapt::adaptSize(v);
}

// Puts a panel over an open map with two clocks under the tests' control: the device clock, which
// decides how much time an offer has left, and the juggler, whose ticks make the panel look at it.
// Moving only one of them shows which of the two a result depends on.
class IconsPanelTest : public levelpack_test::LevelPackFixture {
protected:
    // The manual clock goes in after the service context has been reset and before a panel is
    // built, so offer times count from it. The freeze list is reached through static calls and
    // outlives a test, so it is emptied here for the size checks to start from zero.
    void SetUp() override {
        platform::core::ServiceContext::resetForTests();
        LevelPackFixture::SetUp();
        clock = std::make_shared<platform::core::ManualClock>();
        platform::core::Clock::setDevice(clock);
        CompetitionFreezeController::reset();
    }
    void TearDown() override {
        // The panel goes before the map and services beneath it are torn down. Some tests have
        // destroyed it already, so this may be a repeated call.
        if (panel)
            panel->destroy();
        panel.reset();
        CompetitionFreezeController::reset();
        platform::core::ServiceContext::resetForTests();
        LevelPackFixture::TearDown();
    }
    // Makes a panel separate from the one the map holds itself, and hangs it in the map's content.
    // It overwrites the member without destroying the earlier panel, so a test that builds several
    // must destroy the old one first.
    std::shared_ptr<IconsPanel> build(int maxDone) {
        open(maxDone);
        panel = IconsPanel::create(map);
        panel->init();
        map->content->addChild(panel->content);
        return panel;
    }
    // Ticks of the main clock while the device clock moves by the same time.
    void pass(std::int64_t ms) {
        // Quarter-second ticks, the last one shorter if needed, so pass(4 * S) makes 16 of them.
        // The device clock moves first, so the tick that follows already reads the new time; the
        // juggler takes seconds, hence the division.
        for (std::int64_t t = 0; t < ms; t += 250) {
            const std::int64_t step = std::min<std::int64_t>(250, ms - t);
            clock->advanceMs(step);
            juggler->advanceTime(static_cast<double>(step) / 1000);
        }
    }

    std::shared_ptr<platform::core::ManualClock> clock;
    std::shared_ptr<IconsPanel> panel;
};

TEST(IconsPanelCountdown, TextsByTimeLeft) {
    // The day suffix comes from the language texts, so the expected strings hold whatever language
    // is loaded.
    const std::string d = project::localization::Language::getText("day_short");
    struct Case {
        double left;
        // No text means the time is over; zero milliseconds left still has one.
        std::optional<std::string> text;
    };
    // From three full days on, the days stand apart; below that the hours simply run past 24. So 3
    // * D gives three days and 00:00:00, while one millisecond less gives 71:59:59. Parts of a
    // second are cut, not rounded: 999 ms shows 00:00:00.
    const Case cases[] = {
        {3 * D + 4 * H + 5 * M + 6 * S, "3" + d + " 04:05:06"},
        {10 * D + 30 * S, "10" + d + " 00:00:30"},
        {2 * D + 23 * H + 59 * M + 59 * S, "71:59:59"},
        {3 * D - 1, "71:59:59"},
        {3 * D, "3" + d + " 00:00:00"},
        {25 * H, "25:00:00"},
        {9 * S, "00:00:09"},
        {59 * M + 59 * S + 999, "00:59:59"},
        {999, "00:00:00"},
        {0, "00:00:00"},
        {-1, std::nullopt},
        {-2 * D, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IconsPanel::countdownText(c.left), c.text) << c.left;
}

TEST(IconsPanelCountdown, PromotedBoosterOfADeal) {
    // An id may contain several booster names, and in these cases the highest number wins:
    // gfl_bomb_time holds both bomb (1) and time (4) and gives 4. Likewise crossbomb and colorbomb
    // must not be taken for the plain bomb inside them. With no known name, or an empty id, the
    // result is 0.
    const std::pair<const char*, int> cases[] = {
        {"gfl_pack", 0},
        {"gfl_hammer", 0},
        {"gfl_bomb_pack", 1},
        {"gfl_crossbomb_3", 2},
        {"gfl_colorbomb_3", 3},
        {"gfl_time_5", 4},
        {"gfl_super_pack", 5},
        {"gfl_bomb_time", 4},
        {"gfl_super_bomb_colorbomb", 5},
        {"", 0},
    };
    for (const auto& [id, num] : cases)
        EXPECT_EQ(IconsPanel::getPromotedBonusNum(id), num) << id;
}

TEST_F(IconsPanelTest, ColumnIconsAndTheirPlaces) {
    struct Case {
        const char* name;
        int maxDone;
        bool deal;
        bool pushSale;
        // Goes into the offer's level field. The sale shows once maxDone reaches it: with 40 here,
        // it is absent at 39 and present at 40.
        double pushSaleLevel;
        bool pot;
        int icons;  // shop, deal, push sale, pot (from level 10), packed from the top
    };
    const Case cases[] = {
        {"level 6: nothing", 6, false, false, 0, false, 0},
        {"level 7: the shop", 7, false, false, 0, false, 1},
        {"deal without the shop", 3, true, false, 0, false, 1},
        {"shop and pot", 10, false, false, 0, true, 2},
        {"pot below level 10", 9, false, false, 0, false, 1},
        {"all four", 40, true, true, 0, true, 4},
        {"push sale above the level", 39, false, true, 40, true, 2},
        {"push sale at its level", 40, false, true, 40, true, 3},
    };
    for (const auto& c : cases) {
        // Offers stay in place between cases, so without this a deal from one row would add an
        // icon to the next.
        support::game::clearOffers();
        if (c.deal)
            support::game::putDealOffer({{"product", "gfl_bomb_pack"}}, 60);
        if (c.pushSale)
            support::game::putPushSaleOffer({{"product", "gfl_starter"}, {"level", c.pushSaleLevel}});
        if (panel)
            panel->destroy();
        build(c.maxDone);
        EXPECT_EQ(panel->buttonsCount(), c.icons) << c.name;
        EXPECT_EQ(panel->potIcon() != nullptr, c.pot) << c.name;
        // Collects the icons that exist, in their order from top to bottom, so that the index in
        // this list is also the expected row. The casts give the braced list one element type.
        std::vector<const platform::display::DisplayObject*> column;
        for (const platform::display::DisplayObject* icon :
             {static_cast<const platform::display::DisplayObject*>(panel->shopButton().get()),
              static_cast<const platform::display::DisplayObject*>(panel->dealButton().get()),
              static_cast<const platform::display::DisplayObject*>(panel->pushSaleButton().get()),
              panel->potIcon() ? static_cast<const platform::display::DisplayObject*>(
                                     panel->potIcon()->content.get())
                               : nullptr})
            if (icon)
                column.push_back(icon);
        // Compares the icons found through the accessors with the expected count, a second check
        // beside the panel's own buttonsCount.
        ASSERT_EQ(static_cast<int>(column.size()), c.icons) << c.name;
        for (std::size_t i = 0; i < column.size(); ++i) {
            // Rows are 276 design units apart from 142 down: 142, 418, 694, 970. A missing icon
            // leaves no gap, so a deal without the shop stands at 142.
            EXPECT_DOUBLE_EQ(column[i]->y(), adapt(142 + 276.0 * static_cast<double>(i)))
                << c.name << " icon " << i;
            // Measured from the right edge of the stage, so the column stays beside it at any
            // stage width.
            EXPECT_DOUBLE_EQ(column[i]->x(), Main::stageWidth - adapt(146)) << c.name;
        }
        EXPECT_EQ(panel->shopButton() != nullptr, c.maxDone >= 7) << c.name;
    }
}

TEST_F(IconsPanelTest, ColumnIconsJoinTheFreezeListAndLeaveItWithThePanel) {
    support::game::putDealOffer({{"product", "gfl_super_pack"}});
    support::game::putPushSaleOffer({{"product", "gfl_starter"}});
    // Uses open and not build: a second panel would put its own icons on the freeze list and spoil
    // the counts.
    open(20);
    // Holding the old panel keeps its buttons alive after the map has replaced it, so their
    // addresses can still be looked up in the list below.
    const auto old = map->iconsPanel();
    ASSERT_TRUE(old);
    // The column's four icons and the map's Facebook button.
    EXPECT_EQ(CompetitionFreezeController::size(), 5u);
    for (const project::specialEvents::competition::IFreezable* icon :
         {static_cast<const project::specialEvents::competition::IFreezable*>(
              old->shopButton().get()),
          static_cast<const project::specialEvents::competition::IFreezable*>(
              old->dealButton().get()),
          static_cast<const project::specialEvents::competition::IFreezable*>(
              old->pushSaleButton().get()),
          static_cast<const project::specialEvents::competition::IFreezable*>(
              old->potIcon().get())})
        EXPECT_TRUE(CompetitionFreezeController::contains(icon));
    // Freezing stops the map's pulse of each; unfreezing gives it back.
    const auto pulses = map->liveDisplayObjects().size();
    CompetitionFreezeController::freezeAll();
    EXPECT_EQ(map->liveDisplayObjects().size(), pulses - 5);
    CompetitionFreezeController::unfreezeAll();
    EXPECT_EQ(map->liveDisplayObjects().size(), pulses);
    // A new column: the old icons have left the list, the new ones are in it.
    map->reCreateRightPanel();
    // Still five: had the old column stayed on the list, its four icons would make it nine.
    EXPECT_EQ(CompetitionFreezeController::size(), 5u);
    EXPECT_FALSE(CompetitionFreezeController::contains(old->shopButton().get()));
    EXPECT_TRUE(CompetitionFreezeController::contains(map->iconsPanel()->shopButton().get()));
    map->destroy();
    // The map's own Facebook button has to leave as well, not just the four icons of the column.
    EXPECT_EQ(CompetitionFreezeController::size(), 0u);
}

TEST_F(IconsPanelTest, TheSuperPackShowsItsThreeBombsInsteadOfOnePicture) {
    // The two ways a deal button is filled exclude each other here: three extra pictures and no
    // inner one, or one inner picture and no extras.
    for (const auto& [product, extras, inner] :
         {std::tuple{"gfl_super_pack", 3, false}, std::tuple{"gfl_colorbomb_3", 0, true}}) {
        support::game::putDealOffer({{"product", product}});
        if (panel)
            panel->destroy();
        // Level 3 is below the shop's level 7, so the deal is the only icon in the column.
        build(3);
        ASSERT_TRUE(panel->dealButton()) << product;
        EXPECT_EQ(panel->dealExtraPictures(), extras) << product;
        EXPECT_EQ(panel->dealButton()->inner() != nullptr, inner) << product;
    }
}

TEST_F(IconsPanelTest, TheStarCounterShowsTotalOverThreeTimesTheLevels) {
    // Set before the panel is built, so the counter finds them: 3 + 2 = 5 stars over two levels.
    app().data->stars = {3, 2};
    build(2);
    EXPECT_EQ(panel->starText()->text(), std::to_string(app().data->getTotalStarCount()) + "/" +
                                             std::to_string(app().data->maxLevelCount() * 3));
    // The text check above takes its total from the same call as the panel, so it would agree even
    // with a wrong sum; this one pins the sum to a number.
    EXPECT_EQ(app().data->getTotalStarCount(), 5);
}

TEST_F(IconsPanelTest, ADealCountsDownAndRunsOutOnce) {
    // The offer's time is given in minutes: 0.15 is the nine seconds shown at the start.
    support::game::putDealOffer({{"product", "gfl_bomb_pack"}}, 0.15);
    build(3);
    int expired = 0;
    panel->iapPromoTimeExpiredEvent->addListener([&] { ++expired; });
    EXPECT_EQ(panel->dealText()->text(), "00:00:09");
    pass(4 * S);
    EXPECT_EQ(panel->dealText()->text(), "00:00:05");
    pass(5 * S);  // exactly at the end: still running
    EXPECT_EQ(panel->dealText()->text(), "00:00:00");
    // The end event belongs to the first tick with less than zero left, in line with
    // countdownText, which still gives a text for 0.
    EXPECT_EQ(expired, 0);
    pass(1 * S);
    // Now a second past the end. There is no text for negative time, and the field keeps its last
    // one.
    EXPECT_EQ(panel->dealText()->text(), "00:00:00");
    EXPECT_EQ(expired, 1);
    pass(5 * S);
    // Later ticks still find the time over, but the event must not fire again.
    EXPECT_EQ(expired, 1);
}

TEST_F(IconsPanelTest, APushSaleCountsDownItsCycleAndTheTextFollowsTheDeviceClock) {
    support::game::putPushSaleOffer({{"product", "gfl_starter"}}, 5);
    build(10);
    ASSERT_TRUE(panel->pushSaleButton());
    EXPECT_EQ(panel->pushSaleText()->text(), "00:05:00");
    // The animation clock stood still (in the background) while the device clock moved on: the
    // first tick afterwards shows the true time left.
    clock->advanceMs(3 * M);
    // The text is only rewritten by a tick, so the device clock alone changes nothing on screen.
    EXPECT_EQ(panel->pushSaleText()->text(), "00:05:00");
    juggler->advanceTime(1.0);
    // 5 minutes less the 3 on the device clock. The juggler's own second is not taken off, which
    // shows that ticks only trigger the reading and do not measure the time.
    EXPECT_EQ(panel->pushSaleText()->text(), "00:02:00");
    int expired = 0;
    panel->pushSaleTimeExpiredEvent->addListener([&] { ++expired; });
    // Ten minutes with two left goes far past the end in one jump; a single tick must still notice
    // it and fire once.
    clock->advanceMs(10 * M);
    juggler->advanceTime(1.0);
    EXPECT_EQ(expired, 1);
}

TEST_F(IconsPanelTest, ADestroyedPanelStopsCounting) {
    // Three seconds, so the ten seconds below would surely end the offer if the panel were still
    // counting.
    support::game::putDealOffer({{"product", "gfl_bomb_pack"}}, 0.05);
    build(3);
    int expired = 0;
    panel->iapPromoTimeExpiredEvent->addListener([&] { ++expired; });
    panel->destroy();
    pass(10 * S);
    EXPECT_EQ(expired, 0);
    // Destroying again must do no harm; TearDown then does it once more.
    panel->destroy();
}

TEST_F(IconsPanelTest, TapsOpenTheShopOrQueueTheOffers) {
    support::game::putDealOffer({{"product", "gfl_bomb_pack"}}, 30);
    support::game::putPushSaleOffer({{"product", "gfl_starter"}}, 90);
    // The windows made, in order, with the tab asked for.
    std::vector<std::pair<project::screen::LevelScreenDialogs::Kind, int>> made;
    auto& dialogs = project::screen::LevelScreenDialogs::current();
    // Copies of the makers as they were, taken before the hooks are replaced. The wrappers below
    // record the call and pass it on to these, so real dialog objects still reach the queue.
    const auto standIn = dialogs.make;
    const auto offerWindow = dialogs.makeOffer;
    std::vector<nlohmann::json> offers;
    dialogs.make = [&](project::screen::LevelScreenDialogs::Kind kind, int tab) {
        made.emplace_back(kind, tab);
        return standIn(kind, tab);
    };
    dialogs.makeOffer = [&](project::screen::LevelScreenDialogs::Kind kind,
                            const nlohmann::json& offer) {
        // An offer window has no tab, so a 0 fills the place and only the kind is compared later.
        made.emplace_back(kind, 0);
        offers.push_back(offer);
        return offerWindow(kind, offer);
    };
    const auto tap = [&](const std::shared_ptr<platform::display::DisplayObject>& b) {
        // The pivot point is carried through the button's whole transformation, so the tap lands
        // on it whatever its position or scale. Press and release share one point, and the frames
        // after them let the queue open the window.
        const auto p = b->localToGlobal({b->pivotX(), b->pivotY()});
        press(p.x, p.y);
        release(p.x, p.y);
        frame(2);
    };
    // Each tap on a fresh map, so that no earlier dialog holds the queue (an offer was shown a
    // moment ago, so the map opens none at entry).
    const auto fresh = [&] {
        if (panel)
            panel->destroy();
        app().data->setLastSaleShown(static_cast<double>(clock->nowMs()));
        build(10);
        frame(2);
    };
    using Kind = project::screen::LevelScreenDialogs::Kind;
    fresh();
    tap(panel->shopButton());
    ASSERT_EQ(made.size(), 1u);
    // The shop button asks for tab 5.
    EXPECT_EQ(made[0], std::make_pair(Kind::Shop, 5));
    fresh();
    tap(panel->dealButton());
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[1].first, Kind::AwesomeDeal);
    fresh();
    // The push sale counts from its remaining time now.
    clock->advanceMs(static_cast<std::int64_t>(47.5 * 60'000));
    tap(panel->pushSaleButton());
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made[2].first, Kind::PushSale);
    EXPECT_NEAR(panel->pushSaleRecord()["timeremaining"].get<double>(), 42.5, 1e-6);
    // Each window sells the offer its icon shows.
    ASSERT_EQ(offers.size(), 2u);
    EXPECT_EQ(offers[0]["product"], "gfl_bomb_pack");
    EXPECT_EQ(offers[1]["product"], "gfl_starter");
    EXPECT_NEAR(offers[1]["timeremaining"].get<double>(), 42.5, 1e-6);
    // The wrappers refer to local variables of this test, so the earlier makers go back before
    // those end.
    dialogs.make = standIn;
    dialogs.makeOffer = offerWindow;
}

TEST_F(IconsPanelTest, TheLevelUpButtonStandsAtTheBottomLeftAndGrowsInWhenAsked) {
    using project::specialEvents::levelUp::LevelUpData;
    // The events manager and the level-up event must exist before the panel is built, as building
    // already decides whether the button is offered.
    app().eventsManager = std::make_shared<project::specialEvents::SpecialEventsManager>();
    const auto manager = support::game::LevelUpWorld::make(
        12, support::game::LevelUpWorld::record(LevelUpData::STATE_NORMAL));
    build(12);
    EXPECT_FALSE(panel->levelUpButton());  // not offered
    manager->eventData()->chestState = LevelUpData::STATE_CHEST_HIDED;  // now offered
    // The panel was built while the button was not offered, so after the change of state it is
    // asked for explicitly, here with the growing-in.
    panel->createLevelUpButton(true);
    ASSERT_TRUE(panel->levelUpButton());
    const auto b = panel->levelUpButton();
    EXPECT_DOUBLE_EQ(b->x(), adapt(374));
    // Lifted by the platform's bottom offset, which is in stage units and so is not adapted.
    EXPECT_DOUBLE_EQ(b->y(), adapt(1394) - Main::iOSBottomOffset());
    EXPECT_DOUBLE_EQ(b->scaleX(), 0);
    seconds(0.2);
    EXPECT_GT(b->scaleX(), 0.3);
    seconds(0.3);
    // Half a second in all, and the button has grown from 0 to 0.9.
    EXPECT_NEAR(b->scaleX(), 0.9, 1e-9);
    const auto view = panel->levelUpView();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->content, b);
    panel->createLevelUpButton(true);  // one is shown already
    EXPECT_EQ(panel->levelUpView(), view);
    // The local b and view keep both objects alive, so their state can be looked at after the
    // panel has let go of them.
    panel->destroyLevelUpButton();
    EXPECT_FALSE(panel->levelUpButton());
    EXPECT_FALSE(panel->levelUpView());
    EXPECT_FALSE(b->parent());
    EXPECT_TRUE(view->isDisposed);
    panel->createLevelUpButton();
    // Created again after its removal, and without the argument: no growing, full scale 1 at once.
    EXPECT_DOUBLE_EQ(panel->levelUpButton()->scaleX(), 1);
}

}  // namespace
