// The update notice (when it is due, forced against optional, what closing remembers), the
// all-levels-done congratulation (its trophy leaves as closing starts) and the cross-promotion
// window (its fit on phones and tablets around a bottom banner, the picture's store link).
#include <gtest/gtest.h>

#include <memory>

#include "DIZeroroRezor.h"
#include "project/config/BackendSettings.h"
#include "Main.h"
#include "orrinFramework/device/DeviceInfo.h"
#include "orrinFramework/managers/AdManager.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "platform/core/ServiceContext.h"
#include "platform/display/Image.h"
#include "platform/display/Texture.h"
#include "project/buttons/LargeButton.h"
#include "project/data/AppData.h"
#include "project/dialog/AllLevelsDoneDialog.h"
#include "project/dialog/MoreGamesDialog.h"
#include "project/dialog/UpdatesDialog.h"
#include "project/screen/ScreenFixture.h"
#include "project/util/MobileUtilsHelper.h"
#include "support/device/FakePhoneServices.h"
#include "support/store/MemoryStore.h"

namespace {

using project::dialog::AllLevelsDoneDialog;
using project::dialog::Dialog;
using project::dialog::MoreGamesDialog;
using project::dialog::UpdatesDialog;
using project::util::MobileUtilsHelper;

// Puts a recording URL opener and an in-memory store under the app, so the tests can see which
// links were opened and what was really saved, not just what AppData holds in memory.
class UpdateAndPromotionDialogs : public screen_test::ScreenFixture {
protected:
    void SetUp() override {
        // The service context is emptied first; the URL opener and the store are installed on the
        // fresh one below.
        platform::core::ServiceContext::resetForTests();
        ScreenFixture::SetUp();
        platform::device::PhoneServices::setUrls(urls);
        store = support::store::MemoryStore::create();
        app().data = std::make_shared<project::data::AppData>(store);
        screen = std::make_shared<project::screen::Screen>("mainMenu");
        screens().changeScreen(screen, false);
        screens().onResourceLoaded();
    }
    void TearDown() override {
        // The announced version, the forced flag and the banner height are statics that outlive a
        // test, so they are put back here; otherwise a later test would start with an update
        // already announced.
        MobileUtilsHelper::newVersionNum = 0;
        MobileUtilsHelper::isUpdateForced = false;
        DIZeroroRezor::BANNERAD_HEIGHT = 0;
        // Has to happen before the base TearDown, while the app can still be reached.
        app().ads->isBottomAds = true;
        platform::core::ServiceContext::resetForTests();
        app().data.reset();
        ScreenFixture::TearDown();
    }
    void tap(const std::shared_ptr<platform::display::DisplayObject>& b) {
        ASSERT_TRUE(b);
        const auto p = b->localToGlobal({b->pivotX(), b->pivotY()});
        press(p.x, p.y);
        release(p.x, p.y);
    }
    // Sets the announcement as a whole: shouldBeShown weighs the version and the forced flag
    // together against what the player skipped before.
    void announce(int version, bool forced) {
        MobileUtilsHelper::newVersionNum = version;
        MobileUtilsHelper::isUpdateForced = forced;
    }
    std::shared_ptr<UpdatesDialog> openUpdate() {
        auto d = Dialog::create<UpdatesDialog>();
        screen->addDialog(d);
        return d;
    }

    // Created with the fixture object, so it already exists when SetUp hands it over.
    std::shared_ptr<support::device::FakeUrlOpener> urls =
        std::make_shared<support::device::FakeUrlOpener>();
    std::shared_ptr<support::store::MemoryStore> store;
    std::shared_ptr<project::screen::Screen> screen;
};

// ---- the update notice ------------------------------------------------------------------
TEST_F(UpdateAndPromotionDialogs, WhenTheUpdateNoticeIsDue) {
    struct Case {
        const char* name;
        int version;
        bool forced;
        int skipped;
        bool forcedSkipped;
        bool due;
    };
    // A version newer than the skipped one is due either way: 381 after 380 shows, 380 or 379 does
    // not. A forced update is also due at the same number if the skipped one was optional, and
    // stops being due only when a forced one was skipped and nothing newer came. With nothing
    // announced, version 0 is never due.
    const Case cases[] = {
        {"nothing announced", 0, false, 0, false, false},
        {"optional 380, nothing skipped", 380, false, 0, false, true},
        {"optional 380 after skipping 380", 380, false, 380, false, false},
        {"optional 381 after skipping 380", 381, false, 380, false, true},
        {"optional 379 after skipping 380", 379, false, 380, false, false},
        {"forced 380 after skipping 380", 380, true, 380, false, true},
        {"forced, a forced one skipped, nothing newer", 380, true, 380, true, false},
        {"forced, a forced one skipped, a newer one", 381, true, 380, true, true},
    };
    for (const auto& c : cases) {
        // All four inputs are set for each case, so no row depends on what the row before it left
        // behind.
        announce(c.version, c.forced);
        app().data->setLastUpdateVersionSkipped(c.skipped);
        app().data->setWasLastUpdatedForced(c.forcedSkipped);
        EXPECT_EQ(UpdatesDialog::shouldBeShown(), c.due) << c.name;
    }
}

TEST_F(UpdateAndPromotionDialogs, OptionalUpdateClosedRemembersTheVersionWithoutWaiting) {
    announce(380, false);
    ASSERT_TRUE(UpdatesDialog::shouldBeShown());
    auto d = openUpdate();
    ASSERT_TRUE(d->closeButton());
    // Taken before closing, so the rise below can be laid to the close alone and not to earlier
    // writes.
    const int flushes = store->flushCount(project::data::AppData::RECORD_NAME);
    frame(3);  // still sliding in: the close is taken all the same
    EXPECT_FALSE(d->isResponsive());
    // Called directly and twice: closing does not wait for the dialog to become responsive, and a
    // second call must not upset what the first recorded.
    d->onClose();
    d->onClose();
    EXPECT_EQ(app().data->lastUpdateVersionSkipped(), 380);
    EXPECT_FALSE(app().data->wasLastUpdatedForced());
    const auto saved = store->stored(project::data::AppData::RECORD_NAME);
    ASSERT_TRUE(saved);
    // The default of 0 makes a missing field fail the check. Reading the store and not AppData
    // shows that the version would survive the app being ended during the slide-out.
    EXPECT_EQ(saved->value("lastUpdateVersionSkipped", 0), 380) << "flushed at once";
    EXPECT_GT(store->flushCount(project::data::AppData::RECORD_NAME), flushes);
    // The update button no longer reacts once closing started.
    tap(d->updateButton());
    EXPECT_TRUE(urls->opened.empty());
    // Long enough for the slide-out to finish and the screen to drop the dialog.
    seconds(1.2);
    EXPECT_TRUE(screen->dialogs.empty());
    EXPECT_FALSE(UpdatesDialog::shouldBeShown()) << "not again for 380";
    announce(381, false);
    EXPECT_TRUE(UpdatesDialog::shouldBeShown()) << "again for a newer version";
}

TEST_F(UpdateAndPromotionDialogs, ForcedUpdateCannotBeClosedAndOpensTheStore) {
    announce(380, true);
    auto d = openUpdate();
    EXPECT_FALSE(d->closeButton());
    seconds(0.6);
    // Waiting until the dialog is responsive rules out the slide-in as the reason why onClose has
    // no effect; what refuses it is the forced flag.
    ASSERT_TRUE(d->isResponsive());
    d->onClose();
    // An accepted close would have emptied the list within this second.
    seconds(1);
    ASSERT_EQ(screen->dialogs.size(), 1u) << "a forced update stays";
    tap(d->updateButton());
    tap(d->updateButton());
    // Each tap opens the store again. Unlike a button that closes its dialog, this one has to keep
    // working, since the player may come back without having updated.
    ASSERT_EQ(urls->opened.size(), 2u);
    // rfind with a start position of 0 can match only at the beginning, so this is a prefix test;
    // the id after it is left open.
    EXPECT_EQ(urls->opened[0].rfind("market://details?id=", 0), 0u);
    EXPECT_EQ(screen->dialogs.size(), 1u) << "the store opens, the notice stays";
    EXPECT_EQ(app().data->lastUpdateVersionSkipped(), 0);
    // Nothing was recorded as skipped, so a forced 380 is still due against a skipped version of
    // 0.
    EXPECT_TRUE(UpdatesDialog::shouldBeShown()) << "offered on every visit";
}

// ---- the congratulation -------------------------------------------------------------------
TEST_F(UpdateAndPromotionDialogs, AllLevelsDoneFreesItsTrophyAsClosingStarts) {
    auto d = Dialog::create<AllLevelsDoneDialog>();
    screen->addDialog(d);
    ASSERT_TRUE(d->icon());
    // The test keeps its own pointer, because the dialog lets go of the trophy and the parent has
    // to be looked at afterwards.
    const auto icon = d->icon();
    EXPECT_TRUE(icon->parent()) << "on the panel";
    EXPECT_FALSE(icon->touchable());
    seconds(0.6);
    tap(d->okButton());
    // No frame has passed since the tap, so the trophy is taken off by the closing call itself and
    // does not slide out with the panel.
    EXPECT_FALSE(d->icon());
    EXPECT_FALSE(icon->parent()) << "off the panel before the slide-out";
    seconds(1);
    EXPECT_TRUE(screen->dialogs.empty());
}

// ---- the cross-promotion window -----------------------------------------------------------
TEST_F(UpdateAndPromotionDialogs, MoreGamesFitsTheScreenAboveTheBanner) {
    // The stage is 1536 design units high.
    ASSERT_NEAR(Main::stageHeight, Dialog::adapt(1536), 1e-9);
    struct Case {
        bool phone;
        int banner;  // design units; 0: no bottom banner
        double scale;
        double centreY;  // of the panel, design units
    };
    // A phone panel is 1320 high and keeps 100 free: with a banner of 150 it shrinks to 1286 /
    // 1320, about 0.974, centred at 693. A banner of 116 leaves exactly 1320, so the scale is 1,
    // and without a banner it is capped at 1. A tablet does not compute: a banner means 0.9 and 80
    // units up.
    const Case cases[] = {
        {true, 150, (1536.0 - 100 - 150) / 1320, (1536.0 - 150) / 2},
        {true, 116, 1, (1536.0 - 116) / 2},
        {true, 0, 1, 1536.0 / 2},
        {false, 150, 0.9, 1536.0 / 2 - 80},
        {false, 0, 1, 1536.0 / 2},
    };
    for (const auto& c : cases) {
        // The device kind and the banner are set before the dialog is created, because its size
        // and place are worked out from them.
        orrinFramework::device::DeviceInfo::isPhone = c.phone;
        app().ads->isBottomAds = c.banner > 0;
        // The height is a whole number in units scaled by Main::scaleY, so the conversion cuts off
        // a fraction. That is why the checks below allow a small tolerance.
        DIZeroroRezor::BANNERAD_HEIGHT = static_cast<int>(Dialog::adapt(c.banner) * Main::scaleY);
        auto d = Dialog::create<MoreGamesDialog>(nullptr);
        screen->addDialog(d);
        seconds(0.6);
        const double h = c.phone ? 1320 : 1438, w = c.phone ? 1912 : 1634;
        EXPECT_NEAR(d->panel()->scaleX(), c.scale, 1e-3) << c.phone << " " << c.banner;
        // The panel's y is its top edge, so half the scaled height is added to reach the centre
        // named in the table.
        EXPECT_NEAR(d->panel()->y() + Dialog::adapt(h) * c.scale / 2, Dialog::adapt(c.centreY),
                    Dialog::adapt(1))
            << c.phone << " " << c.banner;
        EXPECT_NEAR(d->panel()->x() + Dialog::adapt(w) * c.scale / 2, Main::stageWidth / 2, 1);
        EXPECT_FALSE(d->picture()) << "no picture given";
        d->destroy();
        screen->dialogs.clear();
    }
}

TEST_F(UpdateAndPromotionDialogs, ThePictureOpensTheCurrentGamesClickLink) {
    orrinFramework::device::DeviceInfo::isPhone = true;
    // Four by four pixels of four bytes make the 64 bytes.
    auto texture = platform::display::Texture::fromPixels(4, 4, std::vector<std::uint8_t>(64, 200));
    struct Case {
        const char* name;
        const char* storeId;  // nullptr: no game made current
        const char* link;     // what is opened after the attribution host, nullptr: nothing
    };
    // The id becomes one step of the link's path, so a slash inside it is escaped as %2F and
    // cannot start another step. Without a current game, or with an empty id, there is no link and
    // a tap opens nothing.
    const Case cases[] = {
        {"a store id", "com.example.other", "/com.example.other?pid=af_cross_promotion"},
        {"an id with a slash is one path step", "com.example/x", "/com.example%2Fx?pid="},
        {"no game current", nullptr, nullptr},
        {"no store id", "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        urls->opened.clear();
        // Forgets the game made current by the case before; without it the row with no current
        // game would still open the previous link.
        platform::core::ServiceContext::reset<DIZeroroRezor>();
        if (c.storeId) {
            DIZeroroRezor::setPromoListForTests({"other"}, {c.storeId});
            DIZeroroRezor::getPromoImage();  // the spot shown makes it current
        }
        auto d = Dialog::create<MoreGamesDialog>(texture);
        screen->addDialog(d);
        seconds(0.6);
        ASSERT_TRUE(d->picture());
        // The picture is stretched to the fixed phone width, whatever the size of the texture,
        // which is only four pixels wide here.
        EXPECT_NEAR(d->picture()->width(), Dialog::adapt(MoreGamesDialog::PHONE_PICTURE_WIDTH), 1);
        // Children with a higher index are drawn later and get touches first, so the close button
        // must stay above the picture to remain reachable.
        EXPECT_LT(d->panel()->getChildIndex(d->picture().get()),
                  d->panel()->getChildIndex(d->closeButton().get()))
            << "beneath the close button";
        tap(d->pictureButton());
        if (c.link) {
            ASSERT_EQ(urls->opened.size(), 1u);
            // A prefix test again: the host, the escaped id and the start of the query are fixed,
            // while further parameters may follow.
            EXPECT_EQ(urls->opened[0].rfind(project::config::BackendSettings::attributionHost() +
                                                c.link,
                                            0),
                      0u)
                << urls->opened[0];
        } else {
            EXPECT_TRUE(urls->opened.empty());
        }
        EXPECT_EQ(screen->dialogs.size(), 1u) << "the window stays open";
        d->destroy();
        screen->dialogs.clear();
    }
}

}  // namespace
