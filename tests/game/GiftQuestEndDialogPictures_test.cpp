// Pictures of the gift quest's own dialogs over the main menu, drawn with GL by the real classes
// on the generated art: the welcome, not enough keys, the level waiting with its countdown, the
// two exit questions, the complete dialog before the tap and with its key in the air, and the
// try banner. Each is checked by properties that survive rasteriser differences.
// GF_UPDATE_SCREENS=<folder> writes the pictures there.
#include <gtest/gtest.h>

#include "Main.h"
#include "RandomUtil.h"
#include "platform/core/Clock.h"
#include "platform/core/DateText.h"
#include "project/app/AppLayers.h"
#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "project/specialEvents/xmasGift/NotEnoughKeysDialog.h"
#include "project/specialEvents/xmasGift/SantaQuestEventManager.h"
#include "project/specialEvents/xmasGift/SantaQuestLevelNotAvailableDialog.h"
#include "project/specialEvents/xmasGift/SantaQuestPauseExitDialog.h"
#include "project/specialEvents/xmasGift/SantaQuestPreDefeatExitDialog.h"
#include "project/specialEvents/xmasGift/SantaQuestWelcomeDialog.h"
#include "project/specialEvents/xmasGift/XmasGiftVaseTipDialog.h"
#include "project/specialEvents/xmasGift/complete/EventCompleteDialog.h"
#include "project/specialEvents/xmasGift/complete/FlyingElement.h"
#include "project/specialEvents/xmasGift/data/SantaQuestSavableData.h"
#include "support/game/PictureFixture.h"

namespace {

using project::app::Application;
using project::dialog::Dialog;
using namespace project::specialEvents::xmasGift;
using support::game::meanOf;

class GiftQuestEndDialogPictures : public support::game::MenuDialogPictureFixture {
protected:
    GiftQuestEndDialogPictures() { menuMaxDoneLevel = 14; }
    // A running gift quest whose only slot was tried once an hour ago, the quest level in play.
    void beforeMenu() override {
        auto& app = Application::instance();
        kept = Main::SantaEventConfig;
        const auto now = platform::core::Clock::device().nowMs();
        Main::SantaEventConfig = {{"name", "quest"},
                                  {"startTime", platform::core::DateText::localIso(now - 3600000)},
                                  {"duration", 12},
                                  {"delay", 12},
                                  {"availableFromLevel", 10},
                                  {"levelsId", {101}},
                                  {"freeGift", {{{"name", "hammer"}, {"count", 1}}}},
                                  {"levels_delay", 2},
                                  {"level_repeats", 3},
                                  {"chests_delay", 24}};
        app.santaEventManager = std::make_shared<SantaQuestEventManager>();
        app.santaEventManager->refreshEventDataFromConfig();
        app.data->santaQuestEventData = std::make_shared<data::SantaQuestSavableData>();
        app.santaEventManager->CurrentEvent()->CheckIteration();
        auto& r = *app.data->santaQuestEventData;
        r.levelsData.at(0).playCount = 2;
        r.levelsData.at(0).lastPlayTime = platform::core::DateText::localIso(now - 3600000);
        r.lastPlayedEventLevelIndex = r.levelsData.at(0).levelIndx;
        r.goldKeysCount = 2;
        r.isSantaQuestLevelLaunched = true;
    }
    void TearDown() override {
        MenuDialogPictureFixture::TearDown();
        Main::SantaEventConfig = kept;
    }
    nlohmann::json kept;
};

TEST_F(GiftQuestEndDialogPictures, TheSmallDialogs) {
    show("gift-quest-welcome", Dialog::create<SantaQuestWelcomeDialog>(), 1.0);
    closeAll();
    show("gift-quest-not-enough-keys", Dialog::create<NotEnoughKeysDialog>(), 1.0);
    closeAll();
    auto waiting =
        show("gift-quest-level-waiting", Dialog::create<SantaQuestLevelNotAvailableDialog>(0), 1.0);
    EXPECT_TRUE(waiting->timer()) << "the slot waits an hour more";
    closeAll();
    show("gift-quest-pause-exit", Dialog::create<SantaQuestPauseExitDialog>(), 1.0);
    closeAll();
    show("gift-quest-predefeat-exit", Dialog::create<SantaQuestPreDefeatExitDialog>(), 0.2);
}

TEST_F(GiftQuestEndDialogPictures, TheCompleteDialogAndItsKeyInTheAir) {
    RandomUtil::setSource([] { return 0.9; });
    auto d = Dialog::create<complete::EventCompleteDialog>();
    menu->addDialog(d);
    (*runtime)->stepFrames(60);
    ASSERT_TRUE(d->recorded());
    const auto before = grab("gift-quest-complete");
    d->onTapped();
    (*runtime)->stepFrames(9 + 20);  // take-off after 0.15 s, then a third of a second of flight
    ASSERT_TRUE(d->flyingKey());
    const auto flying = grab("gift-quest-key-flight");
    // The key is drawn away from the panel, on its way to the top left corner.
    const auto b = d->flyingKey()->content->getBounds(root.get());
    const double cx = (b.x + b.width / 2) / Main::stageWidth;
    const double cy = (b.y + b.height / 2) / Main::stageHeight;
    EXPECT_LT(cx, 0.5);
    EXPECT_LT(cy, 0.5);
    const auto there = meanOf(flying, cx - 0.02, cy - 0.02, cx + 0.02, cy + 0.02);
    const auto empty = meanOf(before, cx - 0.02, cy - 0.02, cx + 0.02, cy + 0.02);
    EXPECT_GT(std::abs(there.sum() - empty.sum()), 20) << "the key is drawn there";
    RandomUtil::setSource(nullptr);
}

TEST_F(GiftQuestEndDialogPictures, TheTryBanner) {
    XmasGiftVaseTipDialog::show();  // no level: it is put over the dialogs by hand below
    auto tip = XmasGiftVaseTipDialog::current();
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->textId(), "event_level_attempt2");
    Application::instance().layers->dialog->addChild(tip->content);
    (*runtime)->stepFrames(60 + 40);
    const auto picture = grab("gift-quest-tip");
    const auto b = tip->content->getBounds(root.get());
    const double cy = (b.y + b.height / 2) / Main::stageHeight;
    EXPECT_GT(cy, 0.05);
    EXPECT_LT(cy, 0.4);
    const auto band = meanOf(picture, 0.45, cy - 0.02, 0.55, cy + 0.02);
    const auto plain = meanOf(bare, 0.45, cy - 0.02, 0.55, cy + 0.02);
    EXPECT_GT(std::abs(band.sum() - plain.sum()), 20) << "the banner is drawn";
}

}  // namespace
