// The no-ads reminder: its shop button opens the shop on its first tab over it, long phones get
// a smaller panel moved right and down, and its icon leaves the clock when it goes.
#include "project/dialog/NoAdsDialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "orrinFramework/device/DeviceInfo.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "platform/core/ServiceContext.h"
#include "platform/tween/Animatable.h"
#include "project/buttons/LargeButton.h"
#include "project/data/AppData.h"
#include "project/screen/LevelScreenDialogs.h"
#include "project/screen/ScreenFixture.h"
#include "support/store/MemoryStore.h"

namespace {

using project::dialog::Dialog;
using project::dialog::NoAdsDialog;
using project::screen::LevelScreenDialogs;

// The reminder sits on a plain Screen named levelScreen, not on a running level, so only the
// dialog list and the injected dialog factory take part.
class NoAdsDialogTest : public screen_test::ScreenFixture {
protected:
    void SetUp() override {
        // The shared services are reset both before the base setup and in teardown, so a service
        // replaced by one test doesn't reach another.
        platform::core::ServiceContext::resetForTests();
        ScreenFixture::SetUp();
        app().data = std::make_shared<project::data::AppData>(support::store::MemoryStore::create());
        screen = std::make_shared<project::screen::Screen>("levelScreen");
        screens().changeScreen(screen, false);
        screens().onResourceLoaded();
    }
    void TearDown() override {
        // The placement test ends with the long-phone flag on, and the flag is static, so it must
        // be cleared here.
        orrinFramework::device::DeviceInfo::isPhoneLong = false;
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
    std::shared_ptr<project::screen::Screen> screen;
};

TEST_F(NoAdsDialogTest, TheShopButtonOpensTheShopsFirstTabOverTheReminder) {
    std::vector<std::pair<LevelScreenDialogs::Kind, int>> made;
    auto& kinds = LevelScreenDialogs::current();
    const auto standIn = kinds.make;
    // Wraps the current factory: the request is noted, then passed on, so a dialog is still made
    // and lands on the screen. The wrapper refers to local variables, which is why the saved
    // function is put back at the end.
    kinds.make = [&](LevelScreenDialogs::Kind kind, int tab) {
        made.emplace_back(kind, tab);
        return standIn(kind, tab);
    };
    auto reminder = Dialog::create<NoAdsDialog>();
    screen->addDialog(reminder);
    seconds(0.7);
    tap(reminder->shopButton());
    ASSERT_EQ(made.size(), 1u);
    // The shop's tabs count from 1 here, so 1 is the first tab.
    EXPECT_EQ(made[0], std::make_pair(LevelScreenDialogs::Kind::Shop, 1));
    ASSERT_EQ(screen->dialogs.size(), 2u);
    EXPECT_EQ(screen->dialogs.front(), reminder) << "the reminder stays open under the shop";
    kinds.make = standIn;
}

TEST_F(NoAdsDialogTest, OnLongPhonesThePanelIsSmallerAndMovedRightAndDown) {
    // Plain numbers are copied out because each reminder is removed before the two placements are
    // compared.
    struct Placed {
        double x, y, scale, w, h;
    };
    const auto place = [&](bool longPhone) {
        // The flag goes in before the dialog is created, and the panel is measured only after the
        // slide-in has finished.
        orrinFramework::device::DeviceInfo::isPhoneLong = longPhone;
        auto reminder = Dialog::create<NoAdsDialog>();
        screen->addDialog(reminder);
        seconds(0.7);
        const auto& p = *reminder->panel();
        Placed placed{p.x(), p.y(), p.scaleX(), double(reminder->dialogWidth()),
                      double(reminder->dialogHeight())};
        screen->removeDialogByClass<NoAdsDialog>();
        return placed;
    };
    const Placed normal = place(false);
    const Placed small = place(true);
    const double k = NoAdsDialog::SCALE_ON_LONG_PHONES;
    EXPECT_NEAR(small.scale, normal.scale * k, 1e-9);
    // Shrinking by k frees w * scale * (1 - k) of width, and half of it recentres the panel. With
    // a width of 400, a scale of 1 and a k of 0.9, that is 400 * 0.1 / 2 = 20. The adapted 20 is
    // an extra shift to the right.
    EXPECT_NEAR(small.x, normal.x + normal.w * normal.scale * (1 - k) / 2 + Dialog::adapt(20), 1e-6);
    // Recentring alone moves the panel down; there is no extra offset on this axis.
    EXPECT_NEAR(small.y, normal.y + normal.h * normal.scale * (1 - k) / 2, 1e-6);
}

TEST_F(NoAdsDialogTest, TheIconLeavesThePanelAndTheClockWhenTheReminderGoes) {
    auto reminder = Dialog::create<NoAdsDialog>();
    screen->addDialog(reminder);
    // This shared pointer keeps the icon alive after the dialog has gone, so its parent and its
    // place on the clock can still be asked for.
    const auto icon = reminder->icon();
    ASSERT_TRUE(icon);
    EXPECT_FALSE(icon->touchable());
    // The juggler is asked by Animatable pointer, so the icon has to be seen through that
    // interface first. The raw pointer stays valid because this cast shares ownership.
    const auto animatable = std::dynamic_pointer_cast<platform::tween::Animatable>(icon);
    ASSERT_TRUE(animatable);
    EXPECT_TRUE(orrinFramework::motion::MainJuggler::get().contains(animatable.get()));
    seconds(0.7);
    tap(reminder->closeButton());
    seconds(1);
    EXPECT_TRUE(screen->dialogs.empty());
    EXPECT_FALSE(icon->parent());
    // Losing its parent would not be enough: an icon still on the juggler would go on being
    // advanced after the reminder closed.
    EXPECT_FALSE(orrinFramework::motion::MainJuggler::get().contains(animatable.get()));
}

}  // namespace
