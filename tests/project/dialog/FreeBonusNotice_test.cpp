// The free-bonus notice: what each item code shows, the availability line against the
// highest completed level, the half-second wait (cancelled by an early close), the phone scale,
// and the two ways the application opens notices (the first Facebook connection, a server grant).
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "orrinFramework/device/DeviceInfo.h"
#include "platform/display/Image.h"
#include "project/app/Application.h"
#include "project/buttons/LargeButton.h"
#include "project/cloud/CloudManager.h"
#include "project/data/AppData.h"
#include "project/dialog/BatchDialog.h"
#include "project/screen/ScreenFixture.h"

namespace {

using project::dialog::BatchDialog;
using project::dialog::Dialog;

// The notices are read back from the current screen, so each test gets its own AppData and one
// loaded screen before it opens anything.
class FreeBonusNotice : public screen_test::ScreenFixture {
protected:
    // changeScreen() is followed by onResourceLoaded() here, the same pair the last-but-one test
    // uses for a replacement screen, whose waiting notice is looked for only after both calls.
    void SetUp() override {
        ScreenFixture::SetUp();
        app().data = std::make_shared<project::data::AppData>();
        screen = std::make_shared<project::screen::Screen>("mainMenu");
        screens().changeScreen(screen, false);
        screens().onResourceLoaded();
    }
    void TearDown() override {
        app().data.reset();
        app().cloudManager.reset();
        ScreenFixture::TearDown();
    }
    // Returns the dialog before its half-second wait has run, so a caller must move time on with
    // seconds() before it reads texts, picture or buttons.
    std::shared_ptr<BatchDialog> open(const std::string& code, int count,
                                      const std::string& message = "free_bonus_desc") {
        auto d = Dialog::create<BatchDialog>(code, count, message);
        screen->addDialog(d);
        return d;
    }
    // Keeps the order of the screen's dialog list: a later index is a notice lying higher, and the
    // last one is on top. Dialogs of another class are skipped by the failed cast.
    std::vector<std::shared_ptr<BatchDialog>> notices() const {
        std::vector<std::shared_ptr<BatchDialog>> out;
        for (const auto& d : screen->dialogs)
            if (auto b = std::dynamic_pointer_cast<BatchDialog>(d))
                out.push_back(b);
        return out;
    }
    // The pivot is converted from the button's own space to global coordinates, so the touch lands
    // on the button however its parents are placed or scaled. A failed ASSERT_TRUE leaves only
    // this helper; the calling test goes on.
    void tap(const std::shared_ptr<platform::display::DisplayObject>& b) {
        ASSERT_TRUE(b);
        const auto p = b->localToGlobal({b->pivotX(), b->pivotY()});
        press(p.x, p.y);
        release(p.x, p.y);
    }
    std::shared_ptr<project::screen::Screen> screen;
};

TEST_F(FreeBonusNotice, EachItemCodeShowsItsBoosterAndTheLineBelowItsFirstLevel) {
    struct Case {
        const char* code;
        int maxDone;
        const char* name;
        const char* picture;
        int availableFrom;  // 0: no line
    };
    // The line shows while the highest completed level is below the item's first level: HAMMER at
    // 4 names level 5, and at 5 the line is gone. An unknown code falls back to the name and
    // picture of CONTINUES but gets no line, even at level 0.
    const Case cases[] = {
        {"HAMMER", 4, "mitten", "hammerStrike", 5},
        {"HAMMER", 5, "mitten", "hammerStrike", 0},
        {"BOMBS", 5, "bomb", "bomb1", 6},
        {"CROSS_BOMBS", 6, "cross_bomb", "bomb2", 0},
        {"COLOR_BOMBS", 0, "color_bomb", "bomb3", 6},
        {"CONTINUES", 6, "extra_time", "shop_time_icon", 7},
        {"CONTINUES", 7, "extra_time", "shop_time_icon", 0},
        {"SOMETHING_NEW", 0, "extra_time", "shop_time_icon", 0},
    };
    for (const auto& c : cases) {
        app().data->setMaxDoneLevel(c.maxDone);
        // itemOf() answers from the code alone, with no dialog open. Both sides are C strings, so
        // EXPECT_STREQ compares their characters and not their addresses.
        EXPECT_STREQ(BatchDialog::itemOf(c.code).picture, c.picture) << c.code;
        auto d = open(c.code, 3);
        EXPECT_FALSE(d->isBuilt());
        // Just past the half second; the check before it proves that opening alone builds nothing.
        seconds(0.55);
        ASSERT_TRUE(d->isBuilt()) << c.code;
        EXPECT_EQ(d->countText(), "+3");
        EXPECT_EQ(d->nameText(), Dialog::getText(c.name)) << c.code;
        EXPECT_EQ(d->messageText(), Dialog::getText("free_bonus_desc"));
        ASSERT_TRUE(d->picture()) << c.code;
        // The same width is expected for each item, so pictures of different sizes must be fitted
        // to 170 adapted units, with one unit of tolerance.
        EXPECT_NEAR(d->picture()->width(), Dialog::adapt(170), 1) << c.code;
        if (c.availableFrom)
            EXPECT_EQ(d->availabilityText(),
                      Dialog::getText("connect_description_5", std::to_string(c.availableFrom)))
                << c.code << " at " << c.maxDone;
        else
            EXPECT_EQ(d->availabilityText(), "") << c.code << " at " << c.maxDone;
        // Without emptying the list as well, this case's notice would still be on the screen when
        // the next one opens.
        d->destroy();
        screen->dialogs.clear();
    }
}

TEST_F(FreeBonusNotice, ShowsHalfASecondLaterAndAnEarlyCloseCancelsIt) {
    auto d = open("BOMBS", 1);
    // The two steps bracket the wait: nothing at 0.45 s, built at 0.55 s.
    seconds(0.45);
    EXPECT_FALSE(d->isBuilt());
    EXPECT_FALSE(d->panel()) << "nothing shows yet";
    seconds(0.1);
    EXPECT_TRUE(d->isBuilt());
    ASSERT_TRUE(d->thanksButton());
    EXPECT_EQ(d->thanksButton()->text(), Dialog::getText("thanks_btn"));
    // Being built is not enough for a tap to count; the notice must also have become responsive,
    // which is asserted before the button is used.
    seconds(0.6);
    ASSERT_TRUE(d->isResponsive());
    tap(d->thanksButton());
    EXPECT_FALSE(d->isResponsive()) << "closing";
    tap(d->thanksButton());  // a second tap changes nothing
    seconds(1);
    EXPECT_TRUE(screen->dialogs.empty());

    auto early = open("HAMMER", 1);
    // Closed at 0.2 s and checked at 0.7 s, well after the moment the build was due.
    seconds(0.2);
    early->destroy();
    screen->dialogs.clear();
    seconds(0.5);
    EXPECT_FALSE(early->isBuilt()) << "the pending build went with it";
}

TEST_F(FreeBonusNotice, OnPhonesThePanelGrowsOnlyAfterAPurchase) {
    orrinFramework::device::DeviceInfo::isPhone = true;
    for (const bool bought : {false, true}) {
        // Set before the notice is created, because the scale is read straight after opening with
        // no time passing.
        app().data->wasAnyPurchase = bought;
        auto d = open("BOMBS", 1);
        EXPECT_DOUBLE_EQ(d->iphoneScale, bought ? 1.1 : 1.0);
        d->destroy();
        screen->dialogs.clear();
    }
}

TEST_F(FreeBonusNotice, AServerGrantOpensOneNoticePerKindInBoosterOrder) {
    // The counts are positional: bombs, cross bombs, color bombs, hammers, extra times. Here that
    // means two bombs and one hammer, and a zero opens no notice.
    app().rewardUserWithBonus({2, 0, 0, 1, 0});
    auto opened = notices();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0]->item(), "BOMBS");
    EXPECT_EQ(opened[0]->count(), 2);
    EXPECT_EQ(opened[1]->item(), "HAMMER") << "the hammer notice above the bomb's";
    EXPECT_EQ(opened[1]->count(), 1);
    // Long enough for the wait and the slide-in, so that onClose() meets a notice that is ready to
    // close.
    seconds(1.2);
    opened[1]->onClose();
    seconds(1);
    opened = notices();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]->item(), "BOMBS") << "closing the top one reveals the other";

    app().rewardUserWithBonus({1, 1, 1, 1, 1});
    std::vector<std::string> order;
    for (const auto& n : notices())
        order.push_back(n->item());
    // The first BOMBS is the notice left over from the earlier grant. The five new ones are added
    // after it and so lie above it.
    EXPECT_EQ(order, (std::vector<std::string>{"BOMBS", "BOMBS", "CROSS_BOMBS", "COLOR_BOMBS",
                                               "HAMMER", "CONTINUES"}));
}

TEST_F(FreeBonusNotice, WithoutAScreenTheGrantWaitsForTheFirstOne) {
    // With the current screen gone, the grant has nowhere to put its notice and must keep it until
    // another screen has loaded.
    screen->destroy();
    screens().currentScreen.reset();
    app().rewardUserWithBonus({0, 0, 3, 0, 0});
    auto next = std::make_shared<project::screen::Screen>("mainMenu");
    screens().changeScreen(next, false);
    screens().onResourceLoaded();
    ASSERT_EQ(next->dialogs.size(), 1u);
    auto notice = std::dynamic_pointer_cast<BatchDialog>(next->dialogs[0]);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->item(), "COLOR_BOMBS");
    EXPECT_EQ(notice->count(), 3);
}

TEST_F(FreeBonusNotice, TheFirstFacebookConnectionGivesTwoExtraTimesAndItsNotice) {
    // Level 3 is below 7, the first level of the extra time, so the availability line checked at
    // the end has to appear.
    app().data->setMaxDoneLevel(3);
    // The gain is measured against the starting amount, so the test doesn't depend on how many
    // extra times a new AppData holds.
    const int before = app().data->timeCount();
    app().rewardUserForFacebook();
    EXPECT_EQ(app().data->timeCount(), before + 2);
    EXPECT_TRUE(app().data->wasFBConnected);
    auto opened = notices();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]->item(), "CONTINUES");
    seconds(0.55);
    EXPECT_EQ(opened[0]->countText(), "+2");
    EXPECT_EQ(opened[0]->messageText(), Dialog::getText("free_bonus_desc_2"));
    EXPECT_EQ(opened[0]->availabilityText(), Dialog::getText("connect_description_5", "7"));
}

}  // namespace
