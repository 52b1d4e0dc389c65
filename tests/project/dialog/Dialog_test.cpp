#include "project/dialog/Dialog.h"

#include <gtest/gtest.h>

#include "orrinFramework/device/DeviceInfo.h"
#include "platform/display/Sprite.h"
#include "project/abstract/viewControllers/BaseViewController.h"
#include "project/buttons/TouchButton.h"
#include "project/data/AppData.h"
#include "project/dialog/InfoDialog.h"
#include "project/dialog/InfoWithIconDialog.h"
#include "project/dialog/NoInternetDialogController.h"
#include "project/screen/ScreenFixture.h"

namespace {

using orrinFramework::util::EventSender;
using project::dialog::Dialog;
using project::dialog::InfoDialog;

class FramedDialog : public Dialog {
protected:
    void build() override {
        _dWidth = static_cast<int>(adapt(1000));
        _dHeight = static_cast<int>(adapt(800));
        createBlackBack();
        createPanel();
        createDialogNew();
        createTitle("title");
        createCloseButton();
    }
};

class DialogTest : public screen_test::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        screen = std::make_shared<project::screen::Screen>("levels");
        screens().changeScreen(screen, false);
        screens().onResourceLoaded();
    }
    std::shared_ptr<project::screen::Screen> screen;
};

TEST_F(DialogTest, CloseIsIgnoredDuringSlideInAndTakes0_6SecondsAfterIt) {
    auto dialog = Dialog::create<FramedDialog>();
    screen->addDialog(dialog);
    int removed = 0, anyRemoved = 0;
    std::shared_ptr<Dialog> anyArgument;
    dialog->removeEvent->addListener([&] { ++removed; });
    const auto any = Dialog::onAnyDialogRemovedEvent->addListener(
        [&](const EventSender::Sender&, const EventSender::Argument& a) {
            ++anyRemoved;
            EXPECT_EQ(removed, 1);  // right after removeEvent
            anyArgument = std::any_cast<std::shared_ptr<Dialog>>(a);
        });
    // Centred in the stage height; the slide starts a panel's height above the stage.
    const double target = (Main::stageHeight - dialog->dialogHeight()) / 2;
    EXPECT_LT(dialog->panel()->y() + dialog->dialogHeight(), 0);
    frame();
    EXPECT_LT(dialog->panel()->y(), target);

    seconds(0.45);
    dialog->onClose();  // during the slide-in: ignored
    EXPECT_FALSE(dialog->isResponsive());
    seconds(0.1);
    ASSERT_TRUE(dialog->isResponsive());
    EXPECT_NEAR(dialog->panel()->y(), target, 1e-6);
    int late = 0;
    dialog->onDialogReady->addListener([&] { ++late; });  // after the slide-in: never called

    dialog->onClose();
    EXPECT_FALSE(dialog->isResponsive());
    dialog->onClose();  // a second tap changes nothing
    seconds(0.58);
    EXPECT_EQ(removed, 0);
    seconds(0.04);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(anyRemoved, 1);
    EXPECT_EQ(anyArgument, dialog);
    EXPECT_TRUE(dialog->isDisposed);  // the screen destroyed it
    EXPECT_TRUE(screen->dialogs.empty());
    EXPECT_EQ(late, 0);
    Dialog::onAnyDialogRemovedEvent->removeListener(any);
}

TEST_F(DialogTest, PanelScaleFollowsDeviceAndPurchases) {
    struct Case {
        bool phone;
        bool purchase;
        double scale;
    };
    app().data = std::make_shared<project::data::AppData>();
    for (const Case c : {Case{false, false, 1}, Case{true, false, 1.1}, Case{true, true, 1.2}}) {
        orrinFramework::device::DeviceInfo::isPhone = c.phone;
        app().data->wasAnyPurchase = c.purchase;
        auto dialog = Dialog::create<FramedDialog>();
        EXPECT_DOUBLE_EQ(dialog->iphoneScale, c.scale);
        EXPECT_DOUBLE_EQ(dialog->panel()->scaleX(), c.scale);
        dialog->destroy();
    }
    app().data.reset();
}

TEST_F(DialogTest, InfoDialogBuildsAfterHalfASecondAndNotOnADestroyedScreen) {
    auto info = Dialog::create<InfoDialog>("a", "b", false);
    screen->addDialog(info);
    seconds(0.45);
    EXPECT_FALSE(info->isBuilt());
    seconds(0.1);
    ASSERT_TRUE(info->isBuilt());
    EXPECT_EQ(info->titleText()->text(), "a");
    EXPECT_EQ(info->descriptionText()->text(), "b");

    auto early = Dialog::create<InfoDialog>("c", "d", false);
    screen->addDialog(early);
    seconds(0.2);
    screens().changeScreen(std::make_shared<project::screen::Screen>("levels"), false);
    seconds(1);
    EXPECT_TRUE(early->isDisposed);
    EXPECT_FALSE(early->isBuilt());
}

TEST_F(DialogTest, InfoWithIconOkWaitsForTheSlideIn) {
    auto dialog = Dialog::create<project::dialog::InfoWithIconDialog>("verbatim text");
    screen->addDialog(dialog);
    int removed = 0;
    dialog->removeEvent->addListener([&] { ++removed; });
    seconds(0.2);
    dialog->onClose();  // OK during the slide-in: nothing
    EXPECT_TRUE(dialog->okButton()->isListening());
    seconds(0.4);
    ASSERT_TRUE(dialog->isResponsive());
    dialog->onClose();
    EXPECT_FALSE(dialog->okButton()->isListening());
    seconds(0.7);
    EXPECT_EQ(removed, 1);
}

TEST_F(DialogTest, NoInternetStepCompletesOnceWhenItsDialogHasGone) {
    auto step = std::make_shared<project::dialog::NoInternetDialogController>();
    int completed = 0;
    step->completed()->addListener([&] { ++completed; });
    step->start();
    ASSERT_EQ(screen->dialogs.size(), 1u);
    auto dialog = std::dynamic_pointer_cast<InfoDialog>(screen->dialogs[0]);
    ASSERT_TRUE(dialog);
    seconds(1.1);
    dialog->onClose();
    seconds(0.7);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(screen->dialogs.empty());
    seconds(1);
    EXPECT_EQ(completed, 1);
}

TEST_F(DialogTest, ParentStepDisposesChildrenNewestFirstWithoutCompleting) {
    using project::abstract::viewControllers::BaseViewController;
    std::vector<int> order;
    struct Child : BaseViewController {
        Child(std::vector<int>& o, int id) : order(o), id(id) {}
        void dispose() override {
            order.push_back(id);
            BaseViewController::dispose();
        }
        std::vector<int>& order;
        int id;
    };
    auto parent = std::make_shared<BaseViewController>();
    int parentCompleted = 0;
    parent->completed()->addListener([&] { ++parentCompleted; });
    EXPECT_FALSE(parent->addController(nullptr));
    EXPECT_TRUE(parent->addController(std::make_shared<Child>(order, 1)));
    EXPECT_TRUE(parent->addController(std::make_shared<Child>(order, 2)));
    parent->dispose();
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
    EXPECT_EQ(parentCompleted, 0);
    EXPECT_TRUE(parent->isDisposed());
}

}  // namespace
