/*
 * Checks that a disposal controller, when destroyed, ends whatever was handed to it: a button goes
 * through its own destroy as well as disposal, a plain sprite is just disposed, and both leave
 * their parent.
 */
#include "project/abstract/DisposableController.h"

#include <gtest/gtest.h>

#include "platform/display/Sprite.h"
#include "project/buttons/ButtonFixture.h"
#include "project/util/ButtonUtil.h"

namespace {

// Re-exports addForDisposal publicly so that a test can hand objects over from outside the class.
class Tip : public project::abstract::DisposableController {
public:
    using DisposableController::addForDisposal;
};

class DisposableControllerTest : public buttons_test::ButtonFixture {};

TEST_F(DisposableControllerTest, ButtonsGetTheirOwnEndBeforeTheyAreFreed) {
    auto parent = platform::display::Sprite::create();
    auto button = project::util::ButtonUtil::createButton("circleBtn", "", std::nullopt, [] {});
    auto plain = platform::display::Sprite::create();
    parent->addChild(button);
    parent->addChild(plain);
    auto tip = std::make_shared<Tip>();
    tip->addForDisposal(std::shared_ptr<platform::display::DisplayObject>(button));
    tip->addForDisposal(std::shared_ptr<platform::display::DisplayObject>(plain));
    tip->addForDisposal(std::shared_ptr<platform::display::DisplayObject>());  // ignored
    tip->destroy();
    // Destroyed and disposed are two separate states on a button, so checking disposal alone would
    // not show that its own ending ran.
    EXPECT_TRUE(button->isDestroyed());
    EXPECT_TRUE(button->isDisposed());
    EXPECT_TRUE(plain->isDisposed());
    EXPECT_EQ(parent->numChildren(), 0);
    EXPECT_TRUE(tip->isDisposed);
    tip->destroy();  // harmless
}

}  // namespace
