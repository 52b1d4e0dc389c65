// The map's icon column, cross promotion and left-hand icons as the map places them: the rule
// that keeps the promoted game off a crowded column, the column rebuilt when an offer runs out,
// the Facebook button with its gift badge, and the competition icon's place.
#include <gtest/gtest.h>

#include <memory>

#include "DIZeroroRezor.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/core/Clock.h"
#include "platform/core/ServiceContext.h"
#include "platform/display/Texture.h"
#include "project/buttons/FacebookSquareButton.h"
#include "project/buttons/LargeIconButton.h"
#include "project/screen/levelPack/CrossPromo.h"
#include "project/screen/levelPack/IconsPanel.h"
#include "project/screen/levelPack/LevelPackFixture.h"
#include "project/screen/levelPack/LevelPackScroller.h"
#include "project/specialEvents/competition/CompetitionFreezeController.h"
#include "project/specialEvents/pot/PotManager.h"
#include "support/game/PromoPictures.h"
#include "support/game/SaleOffers.h"

namespace {

using project::specialEvents::competition::CompetitionFreezeController;
using project::specialEvents::pot::PotManager;

// Button positions are expected in stage units, so the design numbers in these tests go through
// this conversion first. competitionIconPosition is compared with the bare design numbers instead.
double adapt(double v) {
    return orrinFramework::util::DeviceAdapt::adaptSize(v);
}

class LevelPackSideIconsTest : public levelpack_test::LevelPackFixture {
protected:
    // The promotion picture has to be installed before a test calls open, because the map looks
    // for it while it is being built. The manual clock moves only when a test advances it, so an
    // offer cannot run out by chance during a slow run.
    void SetUp() override {
        platform::core::ServiceContext::resetForTests();
        LevelPackFixture::SetUp();
        clock = std::make_shared<platform::core::ManualClock>();
        platform::core::Clock::setDevice(clock);
        support::game::installPromo(platform::display::Texture::fromColor(300, 200, 0x336699),
                                    nullptr);
    }
    // The context is reset while the fixture still holds the last map; the base TearDown lets that
    // map go afterwards.
    void TearDown() override {
        platform::core::ServiceContext::resetForTests();
        LevelPackFixture::TearDown();
    }
    std::shared_ptr<platform::core::ManualClock> clock;
};

// Walks the column through its sizes to pin the limit: up to three icons leave room for the
// promoted game, a fourth takes it away.
TEST_F(LevelPackSideIconsTest, ThePromotedGameShowsOnlyBesideAShortColumn) {
    struct Case {
        const char* name;
        int maxDone;
        bool deal, pushSale, pot;
        int icons;
    };
    // The icons column is the expected total. At level 3 there is none; at level 10 the shop and
    // the pot give 2, the deal makes 3 and the push sale 4.
    const Case cases[] = {
        {"no icons", 3, false, false, false, 0},
        {"shop and pot", 10, false, false, true, 2},
        {"three", 10, true, false, true, 3},
        {"all four", 10, true, true, true, 4},
    };
    for (const auto& c : cases) {
        // Offers are kept outside the map and outlive it, so each round starts from none. They are
        // put before open because the column counts them when it is built.
        support::game::clearOffers();
        if (c.deal)
            support::game::putDealOffer({{"product", "gfl_bomb_pack"}});
        if (c.pushSale)
            support::game::putPushSaleOffer({{"product", "gfl_starter"}});
        open(c.maxDone);
        ASSERT_TRUE(map->iconsPanel()) << c.name;
        EXPECT_EQ(map->iconsPanel()->potIcon() != nullptr, c.pot) << c.name;
        EXPECT_EQ(map->iconsPanel()->buttonsCount(), c.icons) << c.name;
        const bool promo = c.icons <= 3;
        EXPECT_EQ(map->crossPromo() != nullptr, promo) << c.name;
        if (promo) {
            EXPECT_TRUE(map->crossPromo()->hasImage());
            // A promo with a picture is registered with the freeze controller; the next test shows
            // that one without a picture still exists but is not registered.
            EXPECT_TRUE(CompetitionFreezeController::contains(map->crossPromo().get()));
        }
    }
}

TEST_F(LevelPackSideIconsTest, WithoutAPromotionPictureThePromoIsEmptyAndNotFrozen) {
    support::game::clearPromo();
    open(3);
    ASSERT_TRUE(map->crossPromo());
    EXPECT_FALSE(map->crossPromo()->hasImage());
    EXPECT_FALSE(CompetitionFreezeController::contains(map->crossPromo().get()));
}

TEST_F(LevelPackSideIconsTest, AnOfferRunningOutRebuildsTheColumnAndMakesRoomForThePromo) {
    // The deal's time ends within the 8 seconds played below, while the push sale's lasts beyond
    // them. The two offers with shop and pot make 4 icons, one too many for the promo.
    support::game::putDealOffer({{"product", "gfl_bomb_pack"}}, 0.1);
    support::game::putPushSaleOffer({{"product", "gfl_starter"}}, 60);
    open(10);
    const auto first = map->iconsPanel();
    EXPECT_EQ(first->buttonsCount(), 4);
    EXPECT_FALSE(map->crossPromo());
    // The deal is over for the publisher too when its time is up.
    support::game::clearDealOffer();
    // 32 steps of 250 ms move the clock 8 seconds on. Each step also runs a frame, since the clock
    // alone gives the map no chance to notice that the time is up.
    for (int i = 0; i < 8 * 4; ++i) {
        clock->advanceMs(250);
        frame(15);
    }
    // The test's own pointer keeps the old column alive, so it can be compared with the new one
    // and asked whether it was disposed.
    ASSERT_NE(map->iconsPanel(), first);
    EXPECT_TRUE(first->isDisposed);
    EXPECT_FALSE(map->iconsPanel()->dealButton());
    EXPECT_TRUE(map->iconsPanel()->pushSaleButton());
    EXPECT_EQ(map->iconsPanel()->buttonsCount(), 3);
    ASSERT_TRUE(map->crossPromo());
    // The new column lies on top of the map's content.
    EXPECT_EQ(map->content->getChildIndex(map->iconsPanel()->content.get()),
              map->content->numChildren() - 1);
}

TEST_F(LevelPackSideIconsTest, TheColumnLiesOverTheMapAndUnderTheButtons) {
    open(10);
    const auto* c = map->content.get();
    // A higher child index is drawn later and so lies on top. The home button sits in a container
    // of its own, which is why its parent is compared here.
    const int column = c->getChildIndex(map->iconsPanel()->content.get());
    EXPECT_GT(column, c->getChildIndex(map->scroller().get()));
    EXPECT_LT(column, c->getChildIndex(map->homeButton()->parent()));
}

// The button is hidden only while the player is connected, and the gift badge is offered only to
// one who never was. The competition icon takes the button's place at 258 when that is free, and
// otherwise moves 276 down to 534.
TEST_F(LevelPackSideIconsTest, FacebookButtonAndTheCompetitionIconsPlace) {
    struct Case {
        bool connected;
        bool wasConnected;
        bool visible;
        bool badge;
        double competitionY;
    };
    const Case cases[] = {
        {false, false, true, true, 258 + 276},
        {false, true, true, false, 258 + 276},
        {true, true, false, false, 258},
    };
    for (const auto& c : cases) {
        app().data->isFacebookConnected = c.connected;
        app().data->wasFBConnected = c.wasConnected;
        open(5);
        // The button is made in all three cases; for a connected player it is only invisible, so
        // its position can still be checked.
        const auto& fb = map->fbConnectButton();
        ASSERT_TRUE(fb);
        EXPECT_DOUBLE_EQ(fb->x(), adapt(146));
        EXPECT_DOUBLE_EQ(fb->y(), adapt(258));
        EXPECT_EQ(fb->visible(), c.visible) << c.connected;
        EXPECT_EQ(fb->extra() != nullptr, c.badge) << c.wasConnected;
        EXPECT_TRUE(CompetitionFreezeController::contains(fb.get()));
        EXPECT_DOUBLE_EQ(map->competitionIconPosition().x, 146);
        EXPECT_DOUBLE_EQ(map->competitionIconPosition().y, c.competitionY);
    }
}

TEST_F(LevelPackSideIconsTest, ARebuildOfTheButtonsMakesANewColumn) {
    open(10);
    // Holding the old column lets the test see that updateLevelButtons disposed it and did not
    // merely drop it.
    const auto first = map->iconsPanel();
    map->updateLevelButtons();
    ASSERT_TRUE(map->iconsPanel());
    EXPECT_NE(map->iconsPanel(), first);
    EXPECT_TRUE(first->isDisposed);
    EXPECT_TRUE(map->iconsPanel()->shopButton());
}

}  // namespace
