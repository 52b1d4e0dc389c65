// The gift quest's event level icon and chest icons: the level icon's four states with their
// pictures and taps, its wait running out while it shows, the silent lock; the chest's price
// test, the purchase written in one store write, its opening, gifts and wait, and a process
// killed during a chest's flight paying the rest once at the next start.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "project/buttons/TwoDisplaysButton.h"
#include "project/data/AppData.h"
#include "project/dialog/InfoDialogWithoutTitle.h"
#include "project/dialog/bonusAnimator/PendingGrants.h"
#include "project/screen/LevelScreen.h"
#include "project/specialEvents/xmasGift/ChestIcon.h"
#include "project/specialEvents/xmasGift/EventLevelIcon.h"
#include "project/specialEvents/xmasGift/GiftQuestDialogs.h"
#include "project/specialEvents/xmasGift/GiftQuestViewFixture.h"
#include "project/specialEvents/xmasGift/SantaEventDialog.h"
#include "project/specialEvents/xmasGift/SantaQuestLevelNotAvailableDialog.h"
#include "zentrope/display/Movie.h"

namespace {

using project::dialog::InfoDialogWithoutTitle;
using project::dialog::bonusAnimator::PendingGrants;
using project::specialEvents::xmasGift::ChestIcon;
using project::specialEvents::xmasGift::EventLevelIcon;
using project::specialEvents::xmasGift::GiftQuestDialogs;
using project::specialEvents::xmasGift::SantaEventDialog;
using project::specialEvents::xmasGift::SantaQuestLevelNotAvailableDialog;
using project::specialEvents::xmasGift::data::IconStates;
namespace snd = project::sound::assets;

// Adds what the tests below vary: the saved slot behind a level icon, icons placed on the blank
// screen, and a count of the boosters held. An icon takes its state from the saved record when it
// is created, so a test writes the slot or the keys first and makes the icon afterwards.
class GiftQuestViewsTest : public giftquest_test::GiftQuestViewFixture {
protected:
    // The slot as a state wants it: plays, minutes since the last try (-1: never), won.
    void slot(int plays, int minutesAgo, bool won) {
        // A reference into the live record, so the next icon sees the change without a save. at()
        // throws if the record has no slot.
        auto& s = record().levelsData.at(0);
        s.playCount = plays;
        s.isCompleted = won;
        // The stamp is counted back from the manual clock, not from real time. With levels_delay
        // 0.5 (half an hour), 10 minutes ago leaves 20 minutes to wait, and 40 minutes ago leaves
        // none.
        s.lastPlayTime =
            minutesAgo < 0 ? ""
                           : platform::core::DateText::localIso(clock->nowMs() - minutesAgo * MIN);
    }
    // The lambda keeps the pointer, not the value, so a test can change the lock after creation;
    // the bool must outlive the icon's taps. Without a pointer the icon is unlocked.
    std::shared_ptr<EventLevelIcon> levelIcon(bool* locked = nullptr) {
        auto icon = EventLevelIcon::create(0, 101, [locked] { return locked && *locked; });
        screen->content->addChild(icon->content);
        return icon;
    }
    // The default is the other way round from levelIcon(): without a pointer the purchase is
    // allowed. With one, the bool is read whenever the icon asks.
    std::shared_ptr<ChestIcon> chest(int id, bool* canBuy = nullptr) {
        auto c = ChestIcon::create(id, [canBuy] { return !canBuy || *canBuy; });
        screen->content->addChild(c->content);
        return c;
    }
    // The sum over all five kinds, so a test can follow a payout without knowing which kind lands
    // first. It asks the application for its data at each call and so stays right after restart()
    // has replaced that object.
    std::int32_t stock() const {
        const auto& d = *project::app::Application::instance().data;
        return d.hammerCount() + d.bomb1Count() + d.bomb2Count() + d.bomb3Count() + d.timeCount();
    }
};

TEST_F(GiftQuestViewsTest, TheLevelIconShowsAndDoesWhatItsStateWants) {
    struct Case {
        const char* name;
        int plays, minutesAgo;
        bool won;
        int state;
        bool greyed, waitPlate;
        const char* text;  // the description's id
    };
    // level_repeats is 2, so two plays end the tries although the half-hour wait is over after 40
    // minutes. The won slot was played 5 minutes ago and would still be waiting, so its row also
    // shows that a win outranks the wait.
    const Case cases[] = {
        {"never played", 0, -1, false, IconStates::Active, false, false, "over_levelblock_txt1"},
        {"tries used up", 2, 40, false, IconStates::Disable, true, false, "over_levelblock_txt2"},
        {"won", 1, 5, true, IconStates::Done, false, false, "over_levelblock_txt3"},
        {"waiting", 1, 10, false, IconStates::DisableAndTimer, true, true, "over_levelblock_txt1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        slot(c.plays, c.minutesAgo, c.won);
        auto icon = levelIcon();
        EXPECT_EQ(icon->state(), c.state);
        ASSERT_TRUE(icon->picture());
        EXPECT_EQ(icon->picture()->filter() != nullptr, c.greyed);
        EXPECT_EQ(icon->waitPlate() != nullptr, c.waitPlate);
        EXPECT_EQ(icon->waitText() != nullptr, c.waitPlate);
        EXPECT_EQ(icon->getTextByButtonState(), project::localization::Language::getText(c.text));
        icon->destroy();
    }
    // The done picture is the movie of the passed level, a little up and left of the others.
    slot(1, 5, true);
    auto done = levelIcon();
    // Both icons read slot 0. No frame runs between the two creations, so the first one keeps the
    // done picture it was built with while the slot already says never played.
    slot(0, -1, false);
    auto active = levelIcon();
    EXPECT_LT(done->button()->x(), active->button()->x());
    EXPECT_LT(done->button()->y(), active->button()->y());
    EXPECT_FALSE(std::dynamic_pointer_cast<platform::display::Image>(done->picture()));
    done->destroy();
    active->destroy();
}

TEST_F(GiftQuestViewsTest, TheLevelIconsTapsOpenTheirWindows) {
    struct Case {
        const char* name;
        int plays, minutesAgo;
        bool won;
        std::string info;  // the info window's text, or "" for the not-available window
    };
    // The playable state is missing here because its tap starts the level instead of opening a
    // window; the next test covers it.
    const Case cases[] = {
        {"tries used up", 2, 40, false,
         project::localization::Language::getText("info_lose_event")},
        {"won", 1, 5, true, project::localization::Language::getText("info_win_event")},
        {"waiting", 1, 10, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        slot(c.plays, c.minutesAgo, c.won);
        auto icon = levelIcon();
        // Windows opened by earlier cases are not closed, so the dialogs and the clicks are
        // compared with their counts before this tap.
        const auto before = dialogs().size();
        const int clicks = played(snd::ClickS);
        icon->onTap();
        EXPECT_EQ(played(snd::ClickS), clicks + 1);
        ASSERT_EQ(dialogs().size(), before + 1);
        const auto opened = dialogs().back();
        // The waiting level opens the quest's own window. It is checked twice, by the kind the
        // dialog registry gives it and by its type, and its index shows that it was opened for
        // slot 0.
        if (c.info.empty()) {
            const auto kind = GiftQuestDialogs::current().kindOf(*opened);
            EXPECT_EQ(kind, GiftQuestDialogs::Kind::LevelNotAvailable);
            const auto notAvailable =
                std::dynamic_pointer_cast<SantaQuestLevelNotAvailableDialog>(opened);
            ASSERT_TRUE(notAvailable);
            EXPECT_EQ(notAvailable->eventLevelIndex(), 0);
        } else {
            const auto info = std::dynamic_pointer_cast<InfoDialogWithoutTitle>(opened);
            ASSERT_TRUE(info);
            EXPECT_EQ(info->description(), c.info);
        }
        icon->destroy();
    }
}

TEST_F(GiftQuestViewsTest, APlayableLevelStartsAsTheQuestsLevel) {
    slot(0, -1, false);
    // Values that differ from the expected 101 and true, so the checks after the tap can't pass on
    // what was there before.
    app().data->levelNum = 7;
    app().data->arePlayableLevel = false;
    auto icon = levelIcon();
    const int before = flushes();
    icon->onTap();
    const auto& r = record();
    EXPECT_EQ(app().data->levelNum, 101);
    EXPECT_TRUE(app().data->arePlayableLevel);
    EXPECT_FALSE(app().data->editingLevelData);
    EXPECT_EQ(r.levelsData[0].playCount, 1) << "a try is used";
    EXPECT_FALSE(r.levelsData[0].lastPlayTime.empty());
    EXPECT_TRUE(r.isSantaQuestLevelLaunched);
    EXPECT_EQ(r.lastPlayedEventLevelIndex, 0);
    EXPECT_EQ(r.lastIterationPlay, event()->CurrentIteration());
    // The test asks for at least one more write, not for an exact number, since one tap changes
    // several fields.
    EXPECT_GT(flushes(), before) << "the try is written";
    EXPECT_TRUE(std::dynamic_pointer_cast<project::screen::LevelScreen>(screens().incomeScreen()))
        << "a new level screen behind the gate";
    icon->destroy();
}

TEST_F(GiftQuestViewsTest, ATapUnderTheLockDoesNothingNotEvenASound) {
    // One row for each of the four states, so the lock is shown to come before the choice of
    // state. The first row names std::tuple, which fixes the element type for the bare braces
    // after it.
    for (const auto& [plays, minutes, won] :
         {std::tuple{0, -1, false}, {2, 40, false}, {1, 5, true}, {1, 10, false}}) {
        slot(plays, minutes, won);
        bool locked = true;
        auto icon = levelIcon(&locked);
        const int clicks = played(snd::ClickS);
        const auto before = dialogs().size();
        icon->onTap();
        EXPECT_EQ(played(snd::ClickS), clicks);
        EXPECT_EQ(dialogs().size(), before);
        // In the first row an unlocked tap would raise this count from 0 to 1.
        EXPECT_EQ(record().levelsData[0].playCount, plays);
        EXPECT_FALSE(screens().incomeScreen() && screens().gate);
        icon->destroy();
    }
}

TEST_F(GiftQuestViewsTest, AWaitThatEndsWhileShownMakesTheLevelPlayable) {
    slot(1, 29, false);  // a minute left of the half-hour wait
    auto icon = levelIcon();
    ASSERT_EQ(icon->state(), IconStates::DisableAndTimer);
    ASSERT_TRUE(icon->waitText());
    EXPECT_EQ(icon->waitText()->text(), "00:01:00");
    // The limit is scaled to the device before the comparison; the extra 0.5 leaves room for
    // rounding in the measured width.
    EXPECT_LE(
        icon->waitText()->width(),
        orrinFramework::util::DeviceAdapt::adaptSize(EventLevelIcon::WAIT_TEXT_MAX_WIDTH) + 0.5);
    int updates = 0;
    std::int32_t index = -1;
    // The listener writes to locals of this test, so the icon is destroyed before they go.
    // any_cast throws if the event carries another type than Updated.
    icon->onUpdated->addListener(
        [&](const orrinFramework::util::EventSender::Sender&, const std::any& arg) {
            ++updates;
            index = std::any_cast<EventLevelIcon::Updated>(arg).stateIndex;
        });
    run(30);
    EXPECT_EQ(icon->waitText()->text(), "00:00:30");
    // 30 and 31.5 seconds make 61.5, just past the minute that was left. The frames after the end
    // also show that the update is raised once and not again.
    run(31.5);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(icon->state(), IconStates::Active);
    EXPECT_FALSE(icon->waitPlate());
    EXPECT_FALSE(icon->picture()->filter());
    icon->destroy();
}

TEST_F(GiftQuestViewsTest, AnIconWithoutItsSlotFails) {
    try {
        EventLevelIcon::create(3, 101, [] { return false; });
        // FAIL() records the failure and returns from the test; it throws nothing by default, so
        // the catch below can't hide it.
        FAIL() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "No have EventLevelData with index: 3");
    }
    try {
        ChestIcon::create(7, [] { return true; });
        FAIL() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Can`t find chest data.");
    }
    // A slot the graphics table does not know.
    project::specialEvents::xmasGift::data::EventChestData extra;
    extra.chestIndx = 3;
    // Chest 3 is now found in the record, so creation gets past the first check and stops at the
    // graphics table, with a different message. It comes last because the record stays changed.
    record().chestsData.push_back(extra);
    try {
        ChestIcon::create(3, [] { return true; });
        FAIL() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "ALARM CHEST DATA == NULL");
    }
}

TEST_F(GiftQuestViewsTest, TheChestsPriceDecides) {
    struct Case {
        const char* name;
        int chestId;
        int keysOverPrice;  // keys held less the price
        bool opens;
    };
    // The prices are 1, 2 and 3 keys for ids 0, 1 and 2. Silver with three keys more therefore
    // starts at 5 and ends at 3, and silver one short holds a single key.
    const Case cases[] = {
        {"bronze, exactly the price", 0, 0, true},
        {"gold, exactly the price", 2, 0, true},
        {"silver, more than the price", 1, 3, true},
        {"silver, one short", 1, -1, false},
        {"bronze, none", 0, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Bronze and silver come up twice. Without this reset their second case would find the
        // chest still waiting after the first opening, and the tap would not reach the price test.
        record().chestsData[c.chestId].lastOpenTime = "";
        auto icon = chest(c.chestId);
        ASSERT_TRUE(icon->isAvailable());
        const int keys = icon->chestCost() + c.keysOverPrice;
        record().goldKeysCount = keys;
        // The icon of an earlier case was destroyed before its gifts could land, so its boosters
        // are still owed. They are cleared before the writes are counted, so both checks below see
        // this purchase alone.
        PendingGrants::clear(*app().data, ChestIcon::GRANT_SOURCE);
        const int writes = flushes();
        const auto before = dialogs().size();
        int bought = 0;
        icon->EventBuyChest->addListener([&bought] { ++bought; });
        icon->onTap();
        if (c.opens) {
            EXPECT_EQ(record().goldKeysCount, c.keysOverPrice);
            EXPECT_EQ(bought, 1);
            EXPECT_FALSE(record().chestsData[c.chestId].lastOpenTime.empty());
            EXPECT_FALSE(icon->isAvailable()) << "it waits now";
            EXPECT_EQ(PendingGrants::owed(*app().data, ChestIcon::GRANT_SOURCE).size(),
                      icon->BoostersGiftData().size());
            // Keys, opening and owed boosters in one write.
            EXPECT_EQ(flushes(), writes + 1);
            // Read from the store and not from memory, to show that the keys and the owed boosters
            // went out together.
            const auto saved = store->stored(project::data::AppData::RECORD_NAME);
            ASSERT_TRUE(saved);
            EXPECT_EQ((*saved)["xmasGiftEventData"]["goldKeysCount"], c.keysOverPrice);
            EXPECT_TRUE((*saved).contains("pendingGrants"));
            EXPECT_EQ(dialogs().size(), before);
        } else {
            EXPECT_EQ(record().goldKeysCount, keys) << "nothing taken";
            EXPECT_EQ(bought, 0);
            EXPECT_TRUE(record().chestsData[c.chestId].lastOpenTime.empty());
            EXPECT_TRUE(icon->isAvailable());
            EXPECT_EQ(flushes(), writes);
            ASSERT_EQ(dialogs().size(), before + 1);
            EXPECT_EQ(GiftQuestDialogs::current().kindOf(*dialogs().back()),
                      GiftQuestDialogs::Kind::NotEnoughKeys);
        }
        icon->destroy();
    }
}

TEST_F(GiftQuestViewsTest, AWaitingChestIgnoresTapsAndAClosedPurchaseNothing) {
    record().goldKeysCount = 10;
    record().chestsData[1].SetOpenTime();
    // Moves the clock a little past the stamp, so the chest is seen waiting with its opening in
    // the past.
    run(0.1);
    auto waiting = chest(1);
    EXPECT_FALSE(waiting->isAvailable());
    ASSERT_TRUE(waiting->waitText());
    const int clicks = played(snd::ClickS);
    waiting->onTap();
    EXPECT_EQ(played(snd::ClickS), clicks) << "not even a sound";
    EXPECT_EQ(record().goldKeysCount, 10);
    // Purchases not allowed by the dialog: a click, nothing else.
    bool canBuy = false;
    auto bronze = chest(0, &canBuy);
    bronze->onTap();
    // The count still starts from before the waiting chest's tap, so this one click belongs to the
    // bronze chest.
    EXPECT_EQ(played(snd::ClickS), clicks + 1);
    EXPECT_EQ(record().goldKeysCount, 10);
    EXPECT_TRUE(bronze->isAvailable());
    // The wait ends while shown: the chest can be opened again.
    clock->advanceMs(24 * HOUR);
    // The clock jumped the full 24 hours of chests_delay without a frame. The icon can notice that
    // the wait is over once frames run, and this gives it a little more than a second of them.
    run(1.1);
    EXPECT_TRUE(waiting->isAvailable());
    EXPECT_FALSE(waiting->waitText());
    waiting->destroy();
    bronze->destroy();
}

TEST_F(GiftQuestViewsTest, TheOpeningPlaysThenTheGiftsStartFromTheirOffsets) {
    record().goldKeysCount = 5;
    auto silver = chest(1);
    int prizes = 0;
    silver->EventChestStartPrize->addListener([&prizes] { ++prizes; });
    const int sounds = played(snd::Chest_openingS);
    silver->onTap();
    EXPECT_EQ(played(snd::Chest_openingS), sounds + 1);
    ASSERT_TRUE(silver->openingMovie());
    EXPECT_TRUE(silver->openingMovie()->visible());
    EXPECT_FALSE(silver->button()->visible()) << "the chest hides under its opening";
    run(0.7);
    EXPECT_EQ(prizes, 0);
    // 0.7 and 0.15 seconds make 0.85, so the gifts must start between those two moments of the
    // opening, and once.
    run(0.15);
    EXPECT_EQ(prizes, 1);
    // A reference to the icon's own list, so the icon has to live until the last check on it.
    const auto& gifts = silver->BoostersGiftData();
    ASSERT_EQ(gifts.size(), 2u);
    EXPECT_EQ(gifts[0].bonusName, "bomb2");
    EXPECT_EQ(gifts[1].bonusName, "hammer");
    EXPECT_EQ(std::pair(gifts[0].startPosX, gifts[0].startPosY), std::pair(0, -180));
    EXPECT_EQ(std::pair(gifts[1].startPosX, gifts[1].startPosY), std::pair(580, -380));
    EXPECT_FALSE(silver->button()->visible());
    // Brings the total to 1.55 seconds, just past the moment the chest returns.
    run(0.7);
    EXPECT_TRUE(silver->button()->visible()) << "back at 1.5 s";
    EXPECT_TRUE(silver->waitText() && silver->waitText()->visible());
    run(2);
    EXPECT_FALSE(silver->openingMovie()->visible()) << "hidden once played";
    silver->destroy();
}

TEST_F(GiftQuestViewsTest, AKillDuringAChestsFlightPaysTheRestOnceAtTheNextStart) {
    // Exactly the gold chest's price, so the count must be 0 after the purchase and still 0 after
    // the restart.
    record().goldKeysCount = 3;
    const std::int32_t before = stock();
    auto dialog = project::dialog::Dialog::create<SantaEventDialog>();
    screen->addDialog(dialog);
    run(1);
    ASSERT_EQ(dialog->chestIcons().size(), 3u);
    // Belongs to the dialog's icon list, and restart() destroys the screen with its dialogs. The
    // gift units are therefore added up now and the icon is not touched after the restart.
    const auto& gold = dialog->chestIcons()[2];
    const int giftUnits = [&] {
        int n = 0;
        for (const auto& g : gold->BoostersGiftData())
            n += g.count;
        return n;
    }();
    gold->onTap();
    // Until the first unit has landed.
    for (int i = 0; i < 600 && stock() == before; ++i)
        run(1.0 / 60);
    // The loop goes frame by frame, for at most 600 frames or 10 seconds, and stops at the first
    // change, so the flight is caught with one unit paid and the others still owed.
    ASSERT_EQ(stock(), before + 1) << "one unit landed";
    // The process ends here: what the store holds is what the next start reads.
    restart();
    // The landed unit was saved when it landed. Had it lived in memory alone, the restart would
    // have brought the stock back to its old value.
    EXPECT_EQ(stock(), before + 1);
    project::specialEvents::xmasGift::SantaQuestEventManager::payOwedChestGifts();
    // The total is the chest's content, not one more: the unit that landed was taken off the debt.
    EXPECT_EQ(stock(), before + giftUnits) << "the rest paid";
    EXPECT_FALSE(PendingGrants::has(*app().data, ChestIcon::GRANT_SOURCE));
    EXPECT_EQ(record().goldKeysCount, 0) << "the keys stay spent";
    // A second start pays nothing more.
    restart();
    project::specialEvents::xmasGift::SantaQuestEventManager::payOwedChestGifts();
    EXPECT_EQ(stock(), before + giftUnits);
}

TEST_F(GiftQuestViewsTest, AFlightThatLandsWhollyIsPaidOnceAndLeavesNothingOwed) {
    record().goldKeysCount = 3;
    const std::int32_t before = stock();
    auto dialog = project::dialog::Dialog::create<SantaEventDialog>();
    screen->addDialog(dialog);
    run(1);
    const auto& gold = dialog->chestIcons()[2];
    int units = 0;
    for (const auto& g : gold->BoostersGiftData())
        units += g.count;
    gold->onTap();
    EXPECT_TRUE(dialog->isPurchaseRunning());
    // Long enough for the opening and the whole flight to finish, after which the dialog must
    // report no purchase running.
    run(12);
    EXPECT_FALSE(dialog->isPurchaseRunning());
    EXPECT_EQ(stock(), before + units);
    EXPECT_FALSE(PendingGrants::has(*app().data, ChestIcon::GRANT_SOURCE));
    restart();
    // The same call that pays the rest after a kill finds nothing owed here and leaves the stock
    // alone.
    project::specialEvents::xmasGift::SantaQuestEventManager::payOwedChestGifts();
    EXPECT_EQ(stock(), before + units) << "nothing paid twice";
}

}  // namespace
