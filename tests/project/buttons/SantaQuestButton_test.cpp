// The gift quest's map picture: its name plate, and the availability sign made on first use,
// shown and hidden; the press tints the base and the sign, not the plate.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/display/Mesh.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "project/buttons/SantaQuestButton.h"
#include "project/localization/Language.h"
#include "project/screen/levelPack/LevelPackFixture.h"

namespace {

using project::buttons::SantaQuestButton;

class SantaQuestButtonTest : public levelpack_test::LevelPackFixture {};

bool tinted(const SantaQuestButton& b, const platform::display::DisplayObject* part) {
    const auto& parts = b.tintedParts();
    return std::any_of(parts.begin(), parts.end(),
                       [part](const auto& p) { return p.get() == part; });
}

TEST_F(SantaQuestButtonTest, NamePlateAndTheSignMadeOnFirstUse) {
    auto button = SantaQuestButton::create([] {});
    ASSERT_TRUE(button->base());
    EXPECT_TRUE(tinted(*button, button->base().get()));
    ASSERT_TRUE(button->namePlate());
    EXPECT_FALSE(tinted(*button, button->namePlate().get()));
    EXPECT_EQ(button->name()->text(), project::localization::Language::getText("name_santa_quest"));
    EXPECT_FALSE(button->availableSign());
    button->hideAvailableSign();  // nothing to hide yet
    EXPECT_FALSE(button->availableSign());
    button->showAvailableSign();
    const auto sign = button->availableSign();
    ASSERT_TRUE(sign);
    EXPECT_TRUE(sign->visible());
    EXPECT_TRUE(tinted(*button, sign.get()));
    button->hideAvailableSign();
    EXPECT_FALSE(sign->visible());
    button->showAvailableSign();
    EXPECT_EQ(button->availableSign(), sign);  // made once
    EXPECT_TRUE(sign->visible());
    button->destroy();
}

}  // namespace
