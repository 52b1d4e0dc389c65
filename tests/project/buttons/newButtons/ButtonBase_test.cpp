// The container button: the springy press, the tint of its images, the screen's touch lock and
// the tween helper.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/display/Image.h"
#include "project/buttons/ButtonFixture.h"
#include "project/buttons/newButtons/ButtonBase.h"
#include "project/screen/Screen.h"
#include "project/screen/ScreenManager.h"
#include "project/util/ImageUtil.h"

using project::buttons::newButtons::ButtonBase;

namespace {

// A button with one tinted back image, as the competition's buttons build theirs.
class ImageButton : public ButtonBase {
public:
    using ButtonBase::ButtonBase;
    std::shared_ptr<platform::display::Image> back;

protected:
    void createBack() override {
        // The base call comes first because it provides backSprite, to which the picture is added.
        ButtonBase::createBack();
        back = project::util::ImageUtil::createImage(_atlas, "shopPart1", 0, 0, 1, 1, 0, true);
        backSprite->addChild(back);
        // Entry in _images is what makes the picture take part in the tint; a child of backSprite
        // that is not listed there would keep its colour.
        _images.push_back(back);
    }
};

class ButtonBaseTest : public buttons_test::ButtonFixture {
protected:
    std::shared_ptr<ImageButton> add(int& runs) {
        // The action holds a reference to the caller's counter, so the counter must outlive the
        // button's last touch.
        auto b = ButtonBase::make<ImageButton>(100, 100, [&runs] { ++runs; });
        stage->addChild(b);
        return b;
    }
    void tap(ButtonBase& b) {
        const auto r = b.getBounds(stage.get());
        press(r.x + r.width / 2, r.y + r.height / 2);
        release(r.x + r.width / 2, r.y + r.height / 2);
    }
};

}  // namespace

TEST_F(ButtonBaseTest, APressShrinksTheButtonAndTintsItsImages) {
    int runs = 0;
    auto b = add(runs);
    // The position is given in design units and adapted by the button itself, so callers must not
    // pass it through adaptSize first.
    EXPECT_DOUBLE_EQ(b->x(), orrinFramework::util::DeviceAdapt::adaptSize(100));
    const auto r = b->getBounds(stage.get());
    press(r.x + r.width / 2, r.y + r.height / 2);
    frame(12);  // 0.2 s
    // The shrink is applied to the inner container and not to the button, whose own scale stays
    // free for layout. The release then needs its own frames to spring back to 1.
    EXPECT_NEAR(b->container()->scaleX(), ButtonBase::ANIM_SCALE, 1e-6);
    EXPECT_EQ(b->back->color(), ButtonBase::TINT_COLOR);
    release(r.x + r.width / 2, r.y + r.height / 2);
    frame(25);
    EXPECT_NEAR(b->container()->scaleX(), 1, 1e-6);
    EXPECT_EQ(b->back->color(), 0xFFFFFFu);
    EXPECT_EQ(runs, 1);
}

TEST_F(ButtonBaseTest, TwoTapsWithinSixFramesOnOneScreenActOnce) {
    auto& app = project::app::Application::instance();
    app.screenManager = std::make_shared<project::screen::ScreenManager>();
    auto screen = std::make_shared<project::screen::Screen>("test");
    app.screenManager->currentScreen = screen;
    int runs = 0;
    auto b = add(runs);
    // The second tap comes with no screen step in between, so the current screen's lock swallows
    // it. Six steps of the screen release the lock; stepping the button would not help, as the
    // lock belongs to the screen and is shared by its buttons.
    tap(*b);
    tap(*b);
    EXPECT_EQ(runs, 1);
    for (int i = 0; i < 6; ++i)
        screen->step();
    tap(*b);
    EXPECT_EQ(runs, 2);
    // The application is shared through instance(), so the screen is taken out again to keep its
    // lock away from code that runs later.
    app.screenManager->currentScreen.reset();
}

TEST_F(ButtonBaseTest, TheTweenHelperTurnsInDegreesOrKeepsTheRotation) {
    auto img = project::util::ImageUtil::createImage(nullptr, "circleBtn");
    img->setRotation(0.5);
    ButtonBase::tweenDisplayObject(img, 0.5, 1, 1, -1, -1, 30);
    frame(11);  // past 0.17 s
    // The 30 is given in degrees and arrives as about 0.5236 radians, close to the starting 0.5,
    // hence the tight tolerance. Without that argument the second image keeps its 0.5.
    EXPECT_NEAR(img->rotation(), 30 * std::numbers::pi / 180, 1e-9);
    auto kept = project::util::ImageUtil::createImage(nullptr, "circleBtn");
    kept->setRotation(0.5);
    // The fractions are there to show the cut: 13.7 ends at 13, where rounding would give 14.
    kept->setPosition(13.7, 9.2);
    ButtonBase::tweenDisplayObject(kept, 0.5, 2, 2);
    frame(11);
    EXPECT_NEAR(kept->rotation(), 0.5, 1e-9);
    EXPECT_NEAR(kept->scaleX(), 2, 1e-9);
    EXPECT_NEAR(kept->x(), 13, 1e-9) << "cut to whole units";
}

TEST_F(ButtonBaseTest, DestroyDropsEverything) {
    int runs = 0;
    auto b = add(runs);
    // The image is held separately so that its disposal can be checked after destroy().
    auto back = b->back;
    b->destroy();
    EXPECT_TRUE(back->isDisposed());
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_NO_THROW(b->destroy());
}
