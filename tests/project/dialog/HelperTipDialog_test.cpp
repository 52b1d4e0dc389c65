/*
 * Checks the helper tip from the low-time event that opens it to its removal by the OK button, and
 * where its panel comes to rest. The first two tests go through a real level screen, since the
 * event, the pause and the stored flag belong to the level and the application data. The placement
 * test creates the tip directly and varies the device, purchase and banner settings. Those
 * settings are shared statics and application state, so they have to be put back afterwards.
 */
#include "project/dialog/HelperTipDialog.h"

#include <gtest/gtest.h>

#include "DIZeroroRezor.h"
#include "Main.h"
#include "orrinFramework/device/DeviceInfo.h"
#include "orrinFramework/managers/AdManager.h"
#include "platform/display/Sprite.h"
#include "project/buttons/LargeButton.h"
#include "project/data/AppData.h"
#include "project/location/GameLocation.h"
#include "project/screen/LevelScreen.h"
#include "project/screen/ScreenFixture.h"
#include "support/store/MemoryStore.h"

namespace {

using project::dialog::Dialog;
using project::dialog::HelperTipDialog;
using project::location::GameLocation;
using project::screen::LevelScreen;
using project::screen::LevelScreenDialogs;

class HelperTipDialogTest : public screen_test::ScreenFixture {
protected:
    // The store is kept in the fixture so that a second AppData can read what the first one wrote.
    // levelNum is set after initialize(), so loading cannot replace it.
    void SetUp() override {
        ScreenFixture::SetUp();
        store = support::store::MemoryStore::create();
        app().data = std::make_shared<project::data::AppData>(store);
        app().data->initialize();
        app().data->levelNum = 9;
    }
    // Undoes the banner settings of the placement test while app() is still set up, before the
    // base teardown.
    void TearDown() override {
        DIZeroroRezor::BANNERAD_HEIGHT = 0;
        app().ads->isBottomAds = true;
        ScreenFixture::TearDown();
    }
    // A level screen whose level raised its low-time event.
    std::shared_ptr<HelperTipDialog> openOnLevel() {
        // The event is dispatched by hand once the screen has loaded, because it belongs to the
        // running GameLocation. Callers assert the result, which is empty if no tip opened.
        level = LevelScreen::create();
        screens().changeScreen(level, false);
        screens().onResourceLoaded();
        GameLocation::instance()->helperTipEvent->dispatch();
        return level->getDialogByClass<HelperTipDialog>();
    }
    void tap(const std::shared_ptr<platform::display::DisplayObject>& b) {
        ASSERT_TRUE(b);
        const auto p = b->localToGlobal({b->pivotX(), b->pivotY()});
        press(p.x, p.y);
        release(p.x, p.y);
    }
    std::shared_ptr<support::store::MemoryStore> store;
    std::shared_ptr<LevelScreen> level;
};

TEST_F(HelperTipDialogTest, TheLowTimeEventOpensItAndTheFlagIsStoredAsItOpens) {
    auto tip = openOnLevel();
    ASSERT_TRUE(tip);
    EXPECT_EQ(LevelScreenDialogs::current().kindOf(*tip), LevelScreenDialogs::Kind::HelperTip);
    EXPECT_FALSE(tip->isResponsive()) << "still sliding in";
    EXPECT_TRUE(app().data->wasHelperTip);
    // A restart reads it back: it never comes again.
    project::data::AppData again(store);
    // A separate object over the same store can see the flag only if it was really written, not
    // just set in memory.
    again.initialize();
    EXPECT_TRUE(again.wasHelperTip);
    EXPECT_TRUE(GameLocation::instance()->isPaused);
    ASSERT_TRUE(tip->okButton());
    EXPECT_EQ(tip->okButton()->text(), Dialog::getText("ok_txt"));
}

TEST_F(HelperTipDialogTest, OkClosesOnceAndOnlyAfterTheSlideIn) {
    auto tip = openOnLevel();
    ASSERT_TRUE(tip);
    int removed = 0;
    // Counting the event, and not only looking at the list, shows that the double tap below
    // removes the tip once.
    tip->removeEvent->addListener([&] { ++removed; });
    tap(tip->okButton());
    seconds(1.0);
    EXPECT_EQ(removed, 0) << "a tap during the slide-in is ignored";
    EXPECT_TRUE(tip->isResponsive());
    tap(tip->okButton());
    tap(tip->okButton());
    seconds(1.0);
    EXPECT_EQ(removed, 1);
    EXPECT_TRUE(level->dialogs.empty());
    EXPECT_FALSE(GameLocation::instance()->isPaused);
}

TEST_F(HelperTipDialogTest, ThePanelIsCentredAtItsScaledSize) {
    struct Case {
        bool phone;
        bool purchase;
        int banner;
        double scale;
    };
    // A purchase selects the no-ads scale on phones. The 200 banner keeps the with-ads scale and
    // only moves the panel: half of 200, so it sits 100 higher than without a banner.
    const Case cases[] = {
        {false, false, 0, 1.0},
        {true, false, 0, Dialog::IPHONE_SCALE_WITH_ADS},
        {true, true, 0, Dialog::IPHONE_SCALE_NO_ADS},
        {true, false, 200, Dialog::IPHONE_SCALE_WITH_ADS},
    };
    const double savedScaleY = Main::scaleY;
    // With a vertical scale of 1 the banner height can be subtracted as it is in the expected y.
    // The checks in the loop are EXPECTs, so a failed one still reaches the line that restores the
    // scale.
    Main::scaleY = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        orrinFramework::device::DeviceInfo::isPhone = c.phone;
        app().data->wasAnyPurchase = c.purchase;
        DIZeroroRezor::BANNERAD_HEIGHT = c.banner;
        app().ads->isBottomAds = c.banner > 0;
        auto tip = HelperTipDialog::create();
        // Waits for the slide-in to end; before that y would still be changing.
        seconds(0.6);
        EXPECT_DOUBLE_EQ(tip->panel()->scaleX(), c.scale);
        EXPECT_NEAR(tip->panel()->x(),
                    (Main::stageWidth - Dialog::adapt(HelperTipDialog::WIDTH) * c.scale) / 2, 1e-6);
        EXPECT_NEAR(
            tip->panel()->y(),
            (Main::stageHeight - Dialog::adapt(HelperTipDialog::HEIGHT) * c.scale - c.banner) / 2,
            1e-6);
        tip->destroy();
    }
    Main::scaleY = savedScaleY;
}

}  // namespace
