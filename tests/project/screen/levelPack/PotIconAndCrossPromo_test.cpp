// The map's golden-pot icon (its pictures by the count, its refresh and its tap), the promoted
// game's picture in the corner (fitted, placed, tapped), and the competition's freeze registry
// that both join.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DIZeroroRezor.h"
#include "Main.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "orrinFramework/util/EventSender.h"
#include "platform/core/ServiceContext.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "project/buttons/TouchButton.h"
#include "project/dialog/MoreGamesDialog.h"
#include "project/localization/Language.h"
#include "project/screen/levelPack/CrossPromo.h"
#include "project/screen/levelPack/LevelPackFixture.h"
#include "project/screen/levelPack/PotIcon.h"
#include "project/specialEvents/competition/CompetitionFreezeController.h"
#include "project/specialEvents/pot/PotDialog.h"
#include "project/specialEvents/pot/PotManager.h"
#include "support/game/PromoPictures.h"

namespace {

using project::screen::levelPack::CrossPromo;
using project::screen::levelPack::PotIcon;
using project::specialEvents::competition::CompetitionFreezeController;
using project::specialEvents::competition::IFreezable;
using project::specialEvents::pot::PotManager;

// Turns design units into stage units with the same function as the game, so the expected
// positions follow the device factor.
double adapt(double v) {
    return orrinFramework::util::DeviceAdapt::adaptSize(v);
}

// Fixture for the pot icon and for the promoted game's picture, which both need a stage and
// sometimes an open map. The pot's count is set through the save data that PotManager adds up.
class PotIconTest : public levelpack_test::LevelPackFixture {
protected:
    void SetUp() override {
        // Services are dropped before the base sets up its own, so nothing kept by an earlier test
        // reaches this one.
        platform::core::ServiceContext::resetForTests();
        LevelPackFixture::SetUp();
    }
    void TearDown() override {
        platform::core::ServiceContext::resetForTests();
        LevelPackFixture::TearDown();
    }
    // Spreads n boosters over the pot's five kinds.
    void potHolds(int n) {
        // Replaces the whole record, so earlier counts and any seen marks go too. With n = 24 the
        // kinds get 5, 5, 5, 5 and 4; with 35 each gets 7.
        auto& r = app().data->potSaveData;
        r = nlohmann::json::object();
        for (int k = 1; k <= 5; ++k)
            r["booster" + std::to_string(k)] = n / 5 + (k <= n % 5 ? 1 : 0);
    }
    void tap(const std::shared_ptr<platform::display::DisplayObject>& b) {
        // Takes the bounds in stage coordinates, so the button has to hang under the stage
        // already. Press and release fall on the same point, which makes it a tap and not a drag.
        const auto r = b->getBounds(stage.get());
        press(r.x + r.width / 2, r.y + r.height / 2);
        release(r.x + r.width / 2, r.y + r.height / 2);
    }
};

TEST_F(PotIconTest, PicturesByTheCount) {
    const std::string full = project::localization::Language::getText("full_word");
    struct Case {
        int count;
        bool greyed;
        const char* plate;
        std::string text;
    };
    // The cases sit on both sides of the two limits: 24 is still grey and 25 is not; 34 still
    // shows its number, while 35 changes the plate and shows the word for full.
    const Case cases[] = {
        {0, true, "icon_counter3", "0"},    {24, true, "icon_counter3", "24"},
        {25, false, "icon_counter3", "25"}, {34, false, "icon_counter3", "34"},
        {35, false, "icon_counter4", full},
    };
    for (const auto& c : cases) {
        potHolds(c.count);
        // Checks the spread over the kinds first, so a wrong sum is not mistaken for a wrong
        // picture.
        ASSERT_EQ(PotManager::totalBoostersWonCount(), c.count);
        // Created after the count is set, because the icon chooses its pictures while it is built.
        auto icon = PotIcon::create();
        EXPECT_EQ(icon->isGreyed(), c.greyed) << c.count;
        EXPECT_EQ(icon->pig()->filter() != nullptr, c.greyed) << c.count;
        EXPECT_STREQ(icon->plateName(), c.plate) << c.count;
        EXPECT_EQ(icon->counter()->text(), c.text) << c.count;
        // The word for full starts 30 design units further left than a number does.
        EXPECT_DOUBLE_EQ(icon->counter()->x(), adapt(c.count >= 35 ? 150 : 180)) << c.count;
        // The invisible button lies on top of everything.
        const auto& content = icon->content;
        // A picture above the button could take the touch, so the button must hold the last child
        // index.
        EXPECT_EQ(content->getChildIndex(icon->button().get()), content->numChildren() - 1);
        EXPECT_DOUBLE_EQ(icon->button()->alpha(), 0);
        // Placed by its centre.
        const auto b = content->getBounds(content.get());
        // The pivot in the middle of the content's own bounds lets the map place the icon and
        // pulse it around its centre, whichever plate it shows.
        EXPECT_NEAR(content->pivotX(), b.x + b.width / 2, 1e-6) << c.count;
        EXPECT_NEAR(content->pivotY(), b.y + b.height / 2, 1e-6) << c.count;
        // Destroying twice must do no harm.
        icon->destroy();
        icon->destroy();
    }
}

TEST_F(PotIconTest, ABoughtPotShowsItsNewCountAtOnceAndTheButtonKeepsItsSize) {
    // Starts full, so the refresh has to change the plate, the grey filter and the text all at
    // once.
    potHolds(35);
    auto icon = PotIcon::create();
    // Kept from the full state, because the refreshed pictures may have other bounds and the touch
    // area must not follow them.
    const double w = icon->button()->width(), h = icon->button()->height();
    potHolds(3);
    // Writing the save data tells the icon nothing; this event is what makes it read the count
    // again.
    PotManager::boostersInPotClearedEvent->dispatch();
    EXPECT_TRUE(icon->isGreyed());
    EXPECT_STREQ(icon->plateName(), "icon_counter3");
    EXPECT_EQ(icon->counter()->text(), "3");
    EXPECT_DOUBLE_EQ(icon->button()->width(), w);
    EXPECT_DOUBLE_EQ(icon->button()->height(), h);
    // The refresh puts new pictures into the content, and the button has to end up above them
    // again.
    EXPECT_EQ(icon->content->getChildIndex(icon->button().get()), icon->content->numChildren() - 1);
    icon->destroy();
    // A destroyed icon no longer listens.
    PotManager::boostersInPotClearedEvent->dispatch();
    // The counter stays null after the event, so the refresh did not build pictures into a
    // destroyed icon.
    EXPECT_EQ(icon->counter(), nullptr);
}

TEST_F(PotIconTest, ATapOpensThePotDialogOnceWhileItIsOpen) {
    open(12);
    potHolds(10);
    ASSERT_TRUE(map->dialogs.empty());
    auto icon = PotIcon::create();
    icon->content->setPosition(adapt(1000), adapt(700));
    // Hung under the open map, so that the tap reaches the button through the stage.
    map->content->addChild(icon->content);
    tap(icon->button());
    // Counts afresh at every call, since the list of dialogs changes between the checks.
    const auto pots = [&] {
        int n = 0;
        for (const auto& d : map->dialogs)
            n += dynamic_cast<project::specialEvents::pot::PotDialog*>(d.get()) != nullptr;
        return n;
    };
    EXPECT_EQ(pots(), 1);
    // A second tap in flight (the icon's action again before the first window has gone).
    PotManager::openPotDialog();
    EXPECT_EQ(pots(), 1);
    icon->destroy();
    map->destroy();  // with its window, which would otherwise outlive the test
}

TEST_F(PotIconTest, FreezingStopsTheMapsPulseOfTheIcon) {
    open(12);
    auto icon = PotIcon::create();
    map->content->addChild(icon->content);
    map->tweenLive(icon->content);
    // The map has pulsing objects of its own, so the checks compare with this number and not with
    // a fixed one.
    const auto pulses = map->liveDisplayObjects().size();
    icon->freeze();
    EXPECT_EQ(map->liveDisplayObjects().size(), pulses - 1);
    icon->unfreeze();
    EXPECT_EQ(map->liveDisplayObjects().size(), pulses);
    // Freezing does not end the icon's life; only destroy() does, and the freeze registry drops an
    // entry by this answer.
    EXPECT_TRUE(icon->isAlive());
    icon->destroy();
    EXPECT_FALSE(icon->isAlive());
}

TEST_F(PotIconTest, CrossPromoFitsIntoItsCorner) {
    struct Case {
        int w, h;
        double fittedW, fittedH;  // design units at factor 4
    };
    // The table's sizes are worked out for this factor, so with another one the test stops here
    // instead of failing case by case.
    ASSERT_EQ(factor, 4);
    // The longer side is limited to 380 and the shape is kept: 760x380 is halved to 380x190, and
    // 200x500 is scaled by 380/500 = 0.76 to 152x380. A picture that fits, such as 300x200, is not
    // enlarged.
    const Case cases[] = {{760, 380, 380, 190},
                          {200, 500, 152, 380},
                          {300, 200, 300, 200},
                          {380, 380, 380, 380},
                          {400, 400, 380, 380}};
    for (const auto& c : cases) {
        // Installed before create(), which looks for the picture while building. The null second
        // argument means there is no interstitial.
        support::game::installPromo(platform::display::Texture::fromColor(c.w, c.h, 0x336699),
                                    nullptr);
        auto promo = CrossPromo::create();
        ASSERT_TRUE(promo->hasImage());
        EXPECT_EQ(promo->liveDisplayObjects().size(), 1u);  // it pulses
        promo->freeze();                                    // measured at rest
        EXPECT_EQ(promo->liveDisplayObjects().size(), 0u);
        const auto& img = promo->image();
        EXPECT_NEAR(img->width(), adapt(c.fittedW), 1e-6) << c.w << "x" << c.h;
        EXPECT_NEAR(img->height(), adapt(c.fittedH), 1e-6) << c.w << "x" << c.h;
        const auto r = img->getBounds(promo->content.get());
        // The picture is held by its lower right corner, 16 units from the right edge and 32 from
        // the bottom, so a smaller picture leaves room on the left and above.
        EXPECT_NEAR(r.x + r.width, Main::stageWidth - adapt(16), 1e-6);
        EXPECT_NEAR(r.y + r.height, Main::stageHeight - adapt(32), 1e-6);
        // The invisible button must cover exactly the fitted picture, not the size it was loaded
        // with.
        const auto b = promo->button()->getBounds(promo->content.get());
        EXPECT_NEAR(b.x, r.x, 1e-6);
        EXPECT_NEAR(b.width, r.width, 1e-6);
        EXPECT_NEAR(b.height, r.height, 1e-6);
        EXPECT_DOUBLE_EQ(promo->button()->alpha(), 0);
        promo->destroy();
    }
}

TEST_F(PotIconTest, CrossPromoWithoutAPictureShowsNothing) {
    // With no picture installed create() still returns an object, so callers can freeze and
    // destroy it without asking first.
    auto promo = CrossPromo::create();
    EXPECT_FALSE(promo->hasImage());
    EXPECT_FALSE(promo->button());
    EXPECT_EQ(promo->content->numChildren(), 0);
    promo->freeze();  // nothing to stop
    promo->destroy();
}

TEST_F(PotIconTest, CrossPromoTapOpensTheInterstitialWhenThereIsOne) {
    for (bool interstitial : {true, false}) {
        open(3);
        // Reset in each round, so the second one does not start with the interstitial installed by
        // the first.
        platform::core::ServiceContext::reset<DIZeroroRezor>();
        support::game::installPromo(
            platform::display::Texture::fromColor(300, 200, 0x336699),
            interstitial ? platform::display::Texture::fromColor(600, 400, 0x993366) : nullptr);
        auto promo = CrossPromo::create();
        map->content->addChild(promo->content);
        tap(promo->button());
        // The dialog is expected only in the round with an interstitial; without one the tap must
        // leave the map's dialogs alone.
        EXPECT_EQ(map->isHaveDialogByClass<project::dialog::MoreGamesDialog>(), interstitial);
        promo->destroy();
    }
}

// Writes its calls into a log shared by several probes, so the order between them can be checked.
// It keeps a bare pointer, so the log has to outlive it.
struct Probe : IFreezable {
    explicit Probe(std::vector<std::string>* log, std::string name)
        : log(log), name(std::move(name)) {}
    bool isAlive() const override { return alive; }
    void freeze() override { log->push_back("freeze " + name); }
    void unfreeze() override { log->push_back("unfreeze " + name); }
    std::vector<std::string>* log;
    std::string name;
    bool alive = true;
};

TEST(CompetitionFreezeController, WalksFromTheLastRegisteredAndDropsTheDead) {
    // The registry is static and may still hold entries from earlier tests, which would spoil the
    // sizes below.
    CompetitionFreezeController::reset();
    std::vector<std::string> log;
    auto a = std::make_shared<Probe>(&log, "a");
    auto b = std::make_shared<Probe>(&log, "b");
    auto c = std::make_shared<Probe>(&log, "c");
    CompetitionFreezeController::add(a);
    CompetitionFreezeController::add(b);
    CompetitionFreezeController::add(a);  // once only
    CompetitionFreezeController::add(nullptr);
    CompetitionFreezeController::add(c);
    // Five calls leave three entries: the second add of a and the null are ignored. The repeated a
    // also keeps its first place, which is why it is frozen last.
    EXPECT_EQ(CompetitionFreezeController::size(), 3u);
    CompetitionFreezeController::freezeAll();
    EXPECT_EQ(log, (std::vector<std::string>{"freeze c", "freeze b", "freeze a"}));
    log.clear();
    // Two ways of being dead: b still exists but says it is not alive, while c is destroyed here,
    // since the registry does not keep its entries alive.
    b->alive = false;
    c.reset();  // gone without leaving
    CompetitionFreezeController::unfreezeAll();
    EXPECT_EQ(log, (std::vector<std::string>{"unfreeze a"}));
    // The walk itself removed both dead entries; nobody called remove() for them.
    EXPECT_EQ(CompetitionFreezeController::size(), 1u);
    CompetitionFreezeController::remove(a.get());
    CompetitionFreezeController::remove(nullptr);
    EXPECT_EQ(CompetitionFreezeController::size(), 0u);
    CompetitionFreezeController::add(a);
    // The probe a is still alive at this point, so its absence afterwards comes from the reset
    // alone.
    CompetitionFreezeController::reset();
    EXPECT_FALSE(CompetitionFreezeController::contains(a.get()));
}

}  // namespace
