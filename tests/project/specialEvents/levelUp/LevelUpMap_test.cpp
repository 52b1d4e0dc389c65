// The level-up event on a headless level map with a device clock of the test's own: the chest
// and the key on their levels in every state, the icon-column button, the blocked input and the
// held queue while an icon hides, the state each animation leads to, the start-up dialog that
// follows, the map's start-up queue with the real dialogs and the 1.2 s between a dialog's exit
// and the next one, the lost key's return after its restore time, the key's countdown running
// out on the map, the pop-ups of the chest and the button, the icons' places on long phones,
// and the sounds of their moves.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "orrinFramework/device/DeviceInfo.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/core/Clock.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "project/app/GameBlocker.h"
#include "project/buttons/LargeButton.h"
#include "project/buttons/TouchButton.h"
#include "project/screen/levelPack/IconsPanel.h"
#include "project/screen/levelPack/LevelPackFixture.h"
#include "project/screen/levelPack/LevelPositions.h"
#include "project/screen/levelPack/StartUpDialogs.h"
#include "project/sound/SoundAssets.h"
#include "project/sound/SoundManager.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/specialEvents/general/TimerElement.h"
#include "project/specialEvents/levelUp/LevelUpChestElement.h"
#include "project/specialEvents/levelUp/LevelUpEventController.h"
#include "project/specialEvents/levelUp/LevelUpFindKeyDialog.h"
#include "project/specialEvents/levelUp/LevelUpKeyElement.h"
#include "project/specialEvents/levelUp/LevelUpManager.h"
#include "project/specialEvents/levelUp/LevelUpMapButton.h"
#include "project/specialEvents/levelUp/LevelUpMapElement.h"
#include "project/specialEvents/levelUp/LevelUpPopUp.h"
#include "project/specialEvents/levelUp/LevelUpSavableData.h"
#include "project/specialEvents/levelUp/LevelUpWelcomeDialog.h"
#include "support/audio/FakeAudioEngine.h"
#include "project/specialEvents/levelUp/LevelUpResources.h"
#include "platform/assets/AssetPaths.h"
#include "support/assets/AssetFixtures.h"
#include "support/game/LevelUpWorld.h"
#include "zentrope/display/Movie.h"

namespace {

using project::screen::levelPack::LevelPositions;
using project::screen::levelPack::StartUpDialogs;
using project::specialEvents::levelUp::LevelUpChestElement;
using project::specialEvents::levelUp::LevelUpData;
using project::specialEvents::levelUp::LevelUpManager;
using project::specialEvents::levelUp::LevelUpMapButton;
using project::specialEvents::levelUp::LevelUpMapElement;
using project::specialEvents::levelUp::LevelUpPopUp;
using support::game::LevelUpWorld;
using D = LevelUpData;
using Kind = StartUpDialogs::Kind;
namespace sound = project::sound::assets;

constexpr std::int64_t MINUTE = 60'000;
constexpr std::int64_t HOUR = 60 * MINUTE;
// The settings of LevelUpWorld: two hours to find the key, two to wait for a lost one.
constexpr std::int64_t KEY_TIME = 2 * HOUR;
constexpr std::int64_t RESTORE_TIME = 2 * HOUR;
constexpr int PLAYER_LEVEL = 30;
constexpr int CHEST_LEVEL = 32;  // levelStartNum 30 + levelsFoundChest 2
constexpr int KEY_LEVEL = 35;    // keyLevel 30 + levelsFoundKey 4 + 1

double adapt(double v) {
    return orrinFramework::util::DeviceAdapt::adaptSize(v);
}

class LevelUpMapTest : public levelpack_test::LevelPackFixture {
protected:
    void SetUp() override {
        LevelPackFixture::SetUp();
        clock = std::make_shared<platform::core::ManualClock>();
        platform::core::Clock::setDevice(clock);
        app().eventsManager = std::make_shared<project::specialEvents::SpecialEventsManager>();
        app().gameBlocker =
            std::make_shared<project::app::GameBlocker>(platform::display::Sprite::create());
    }
    void TearDown() override {
        LevelPackFixture::TearDown();
        if (app().gameBlocker)
            app().gameBlocker->destroy();
        LevelUpManager::ParseConfig = nullptr;
        orrinFramework::device::DeviceInfo::isPhoneLong = false;
        platform::core::Clock::setDevice(nullptr);
    }

    std::int64_t now() const { return clock->nowMs(); }

    // The event saved in that state with the chest on CHEST_LEVEL and the key on KEY_LEVEL, the
    // key sought for keyLeftMs more (lost, found or never sought when not given) and a lost key
    // back in restoreLeftMs; the welcome shown.
    void event(int state, std::optional<std::int64_t> keyLeftMs = std::nullopt,
               std::optional<std::int64_t> restoreLeftMs = std::nullopt,
               const std::function<void(D&)>& tweak = {}) {
        if (map && !map->isDisposed)
            map->destroy();
        const std::int64_t t = now();
        manager = LevelUpWorld::make(player, LevelUpWorld::record(state, [&](D& d) {
                                         d.welcomeShowed = true;
                                         d.levelStartNum = player;
                                         d.keyLevel = player;
                                         if (keyLeftMs) {
                                             d.keyShowTime = t - (KEY_TIME - *keyLeftMs);
                                             d.keyStartRestoreTime = d.keyShowTime + KEY_TIME;
                                         }
                                         if (restoreLeftMs) {
                                             d.keyStartRestoreTime =
                                                 t - RESTORE_TIME + *restoreLeftMs;
                                             d.keyShowTime = d.keyStartRestoreTime - KEY_TIME;
                                         }
                                         if (tweak)
                                             tweak(d);
                                     }));
        // The registry's refresh as the map shows, now that the event is ready.
        manager->refreshEventDataFromConfig();
    }

    // Frames for s seconds with the device clock moving along.
    void play(double s) {
        const int frames = static_cast<int>(std::ceil(s * 60));
        for (int i = 0; i < frames; ++i) {
            _elapsedMs += 1000.0 / 60;
            const auto whole = static_cast<std::int64_t>(_elapsedMs);
            clock->advanceMs(whole - _advancedMs);
            _advancedMs = whole;
            frame();
        }
    }

    int state() const { return manager->chestState(); }
    const std::shared_ptr<LevelUpMapElement>& layer() const { return map->levelUpElement(); }
    bool hasChest() const { return layer() && layer()->chest(); }
    bool hasKey() const { return layer() && layer()->key(); }
    bool hasButton() const { return map->iconsPanel() && map->iconsPanel()->levelUpButton(); }
    bool blocked() { return app().gameBlocker->isBlocking(); }
    // The start-up dialog open on the map, if one is.
    std::optional<Kind> openDialog() {
        const auto& kindOf = StartUpDialogs::current().kindOf;
        for (const auto& d : map->dialogs)
            if (d && !d->isDisposed && kindOf)
                if (auto kind = kindOf(*d))
                    return kind;
        return std::nullopt;
    }

    std::shared_ptr<platform::core::ManualClock> clock;
    std::shared_ptr<LevelUpManager> manager;
    // The player's highest completed level.
    int player = PLAYER_LEVEL;

private:
    double _elapsedMs = 0;
    std::int64_t _advancedMs = 0;
};

// ---- every state on a freshly shown map
// ----------------------------------------------------------

TEST_F(LevelUpMapTest, EachStateShowsItsIconsAndLeadsOnAsTheMapShows) {
    struct Row {
        int state;
        std::optional<std::int64_t> keyLeft;
        std::optional<std::int64_t> restoreLeft;
        bool chest, key, button, blocks;
        // A second later: the state, the icons and the start-up dialog that opened.
        int after;
        bool chestAfter, keyAfter;
        std::optional<Kind> dialog;
    };
    const auto none = std::nullopt;
    const Row rows[] = {
        {D::STATE_NORMAL, none, none, false, false, false, false, D::STATE_NORMAL, false, false,
         none},
        {D::STATE_ACTIVE, none, none, true, false, false, false, D::STATE_CHEST_ON_STAGE, true,
         false, none},
        {D::STATE_CHEST_ON_STAGE, none, none, true, false, false, false, D::STATE_CHEST_ON_STAGE,
         true, false, none},
        // The key's time runs, so the find-key dialog shows and waits for its button.
        {D::STATE_CHEST_READY_TO_HIDE, HOUR, none, true, false, false, true, D::STATE_CHEST_HIDED,
         false, false, Kind::LevelUpFindKey},
        {D::STATE_CHEST_HIDED, HOUR, none, false, false, true, false, D::STATE_CHEST_HIDED, false,
         false, Kind::LevelUpFindKey},
        {D::STATE_KEY_START_SHOW, HOUR, none, false, true, true, false, D::STATE_KEY_ON_STAGE,
         false, true, none},
        {D::STATE_KEY_ON_STAGE, HOUR, none, false, true, true, false, D::STATE_KEY_ON_STAGE, false,
         true, none},
        {D::STATE_KEY_FOUND, none, none, false, true, false, true, D::STATE_KEY_HIDED, false, false,
         Kind::LevelUpChestOpen},
        {D::STATE_KEY_HIDED, none, none, false, false, false, false, D::STATE_KEY_HIDED, false,
         false, Kind::LevelUpChestOpen},
        {D::STATE_CHEST_START_OPEN, none, none, false, false, false, false,
         D::STATE_CHEST_START_OPEN, false, false, Kind::LevelUpChestOpen},
        {D::STATE_KEY_LOST, none, HOUR, false, false, true, false, D::STATE_KEY_LOST, false, false,
         none},
        {D::STATE_WAIT_NEXT_CHEST, none, none, false, false, false, false, D::STATE_WAIT_NEXT_CHEST,
         false, false, none},
        // The key-gone dialog counts the player told as soon as it shows.
        {D::STATE_KEY_LOST_INFO, none, HOUR, false, false, true, false, D::STATE_KEY_LOST, false,
         false, Kind::LevelUpKeyGone},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.state);
        event(r.state, r.keyLeft, r.restoreLeft, [this](D& d) {
            // The chest delay just begun: state 16 holds.
            if (d.chestState == D::STATE_WAIT_NEXT_CHEST)
                d.chestOpenTime = now();
        });
        // The dialog the map opens builds at once with its art in memory (the last map released
        // it when it went).
        if (map && !map->isDisposed)
            map->destroy();
        platform::assets::AssetPaths::setApplicationDirectory(GF_BINARY_DIR);
        if (!project::specialEvents::levelUp::LevelUpResources::isLoading())
            project::specialEvents::levelUp::LevelUpResources::load([] {});
        ASSERT_TRUE(support::assets::pumpUntil(
            [] { return project::specialEvents::levelUp::LevelUpResources::isLoaded(); }));
        open(PLAYER_LEVEL);
        ASSERT_TRUE(layer());
        EXPECT_EQ(hasChest(), r.chest);
        EXPECT_EQ(hasKey(), r.key);
        EXPECT_EQ(hasButton(), r.button);
        EXPECT_EQ(blocked(), r.blocks);
        EXPECT_EQ(map->dialogsQueue().wasLaunched(), !r.blocks);
        play(1);
        EXPECT_EQ(state(), r.after);
        EXPECT_EQ(hasChest(), r.chestAfter);
        EXPECT_EQ(hasKey(), r.keyAfter);
        EXPECT_FALSE(blocked());
        EXPECT_EQ(openDialog(), r.dialog);
        // What the map shows is what was saved.
        EXPECT_EQ(app().data->levelUp->data->chestState, r.after);
    }
}

TEST_F(LevelUpMapTest, AnIconThatArrivesGrowsInAndOneAlreadyThereStandsAtFullSize) {
    struct Row {
        int state;
        std::optional<std::int64_t> keyLeft;
        bool grows;
    };
    for (const auto& r :
         {Row{D::STATE_ACTIVE, std::nullopt, true},
          Row{D::STATE_CHEST_ON_STAGE, std::nullopt, false},
          Row{D::STATE_KEY_START_SHOW, HOUR, true}, Row{D::STATE_KEY_ON_STAGE, HOUR, false}}) {
        SCOPED_TRACE(r.state);
        event(r.state, r.keyLeft);
        open(PLAYER_LEVEL);
        ASSERT_TRUE(layer());
        const auto icon = layer()->chest() ? layer()->chest()->content : layer()->key()->content;
        ASSERT_TRUE(icon);
        EXPECT_DOUBLE_EQ(icon->scaleX(), r.grows ? 0.0 : 1.0);
        play(0.3);
        if (r.grows) {
            EXPECT_GT(icon->scaleX(), 0.3);
            EXPECT_EQ(state(), r.state) << "the state moves only at the end";
        }
        play(0.4);
        EXPECT_DOUBLE_EQ(icon->scaleX(), 1.0);
    }
}

TEST_F(LevelUpMapTest, IconsStandOnTheirLevelsAboveTheLevelButtons) {
    event(D::STATE_CHEST_ON_STAGE);
    open(PLAYER_LEVEL);
    ASSERT_TRUE(hasChest());
    const auto chest = layer()->chest()->content;
    EXPECT_EQ(chest->parent(), layer()->scrollUIContainer().get());
    const auto at = LevelUpMapElement::iconPosition(CHEST_LEVEL);
    EXPECT_DOUBLE_EQ(chest->x(), at.x);
    EXPECT_DOUBLE_EQ(chest->y(), at.y);
    // Right of and below the top-left corner of the level's button.
    const auto button = LevelPositions::getRawPositionByLevel(CHEST_LEVEL);
    EXPECT_GT(at.x, adapt(button.x));
    EXPECT_GT(at.y, adapt(button.y));
    // The overlay draws above the buttons.
    const auto* holder = map->scrollSprite()->parent();
    EXPECT_GT(holder->getChildIndex(layer()->scrollUIContainer().get()),
              holder->getChildIndex(map->scrollSprite().get()));

    event(D::STATE_KEY_ON_STAGE, HOUR);
    open(PLAYER_LEVEL);
    ASSERT_TRUE(hasKey());
    EXPECT_DOUBLE_EQ(layer()->key()->content->x(), LevelUpMapElement::iconPosition(KEY_LEVEL).x);
}

TEST_F(LevelUpMapTest, ALevelBeyondTheLastShowsNoIconAndTheStateWaits) {
    const int last = app().data->maxLevelCount();
    struct Row {
        int state;
        std::optional<std::int64_t> keyLeft;
        // The chest's and the key's anchors, both past the last level with the settings here.
        int levelStartNum, keyLevel;
    };
    const Row rows[] = {
        {D::STATE_ACTIVE, std::nullopt, last, PLAYER_LEVEL},
        {D::STATE_CHEST_ON_STAGE, std::nullopt, last, PLAYER_LEVEL},
        {D::STATE_KEY_ON_STAGE, HOUR, PLAYER_LEVEL, last},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.state);
        event(r.state, r.keyLeft, std::nullopt, [&r](D& d) {
            d.levelStartNum = r.levelStartNum;
            d.keyLevel = r.keyLevel;
        });
        open(PLAYER_LEVEL);
        ASSERT_TRUE(layer());
        EXPECT_FALSE(hasChest());
        EXPECT_FALSE(hasKey());
        play(1);
        // Nothing to reach and nothing to hide: no blocker, and the state stays for a later
        // anchor rather than waiting for an icon that never plays.
        EXPECT_FALSE(blocked());
        EXPECT_EQ(state(), r.state);
        EXPECT_EQ(app().data->levelUp->data->chestState, r.state);
    }
}

// ---- the start-up queue with the real dialogs ---------------------------------------------

// The real map's queue: the state the map opens in, what it shows first, the level-up dialog
// that opens, and the next start-up dialog waiting behind it, which opens only 1.2 s after the
// level-up dialog's exit has reported.
TEST_F(LevelUpMapTest, TheQueueOpensTheLevelUpDialogAndTheNextOneWaitsItsRemoval) {
    using project::specialEvents::levelUp::LevelUpFindKeyDialog;
    using project::specialEvents::levelUp::LevelUpWelcomeDialog;
    struct Row {
        const char* name;
        int state;
        bool welcomeShown;
        std::optional<std::int64_t> keyLeft;
        // At the opening: the state, the blocker, the queue held.
        int opening;
        bool blocks;
        // Once the map's own animation is over: the state and the dialog that opened.
        int before;
        Kind dialog;
        // What its exit reports: the state.
        int reported;
    };
    const Row rows[] = {
        // The chest reached: it hides behind the blocker, then the player is sent for the key.
        {"chest reached", D::STATE_CHEST_READY_TO_HIDE, true, HOUR, D::STATE_CHEST_START_HIDE, true,
         D::STATE_CHEST_HIDED, Kind::LevelUpFindKey, D::STATE_KEY_START_SHOW},
        {"chest hidden before", D::STATE_CHEST_HIDED, true, HOUR, D::STATE_CHEST_HIDED, false,
         D::STATE_CHEST_HIDED, Kind::LevelUpFindKey, D::STATE_KEY_START_SHOW},
        {"the event begins", D::STATE_NORMAL, false, std::nullopt, D::STATE_NORMAL, false,
         D::STATE_NORMAL, Kind::LevelUpWelcome, D::STATE_ACTIVE},
    };
    // The frames until `done` holds, at most `limit` seconds; the seconds they took.
    const auto until = [this](const std::function<bool()>& done, double limit) {
        int frames = 0;
        while (!done() && frames < limit * 60) {
            play(1.0 / 60);
            ++frames;
        }
        return frames / 60.0;
    };
    const auto openNow = [this](Kind kind) {
        const auto& dialogs = StartUpDialogs::current();
        for (const auto& d : map->dialogs)
            if (d && !d->isDisposed && dialogs.kindOf && dialogs.kindOf(*d) == kind)
                return d;
        return std::shared_ptr<project::dialog::Dialog>{};
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        event(r.state, r.keyLeft, std::nullopt, [&r](D& d) {
            d.welcomeShowed = r.welcomeShown;
            if (!r.welcomeShown)
                d.levelStartNum = 0;
        });
        if (map && !map->isDisposed)
            map->destroy();
        platform::assets::AssetPaths::setApplicationDirectory(GF_BINARY_DIR);
        if (!project::specialEvents::levelUp::LevelUpResources::isLoading())
            project::specialEvents::levelUp::LevelUpResources::load([] {});
        ASSERT_TRUE(support::assets::pumpUntil(
            [] { return project::specialEvents::levelUp::LevelUpResources::isLoaded(); }));
        open(PLAYER_LEVEL);
        EXPECT_EQ(state(), r.opening);
        EXPECT_EQ(blocked(), r.blocks);
        EXPECT_EQ(map->dialogsQueue().wasLaunched(), !r.blocks);
        // Another start-up dialog waits behind the event's.
        map->addDialogQueueByHandler(
            [this] { map->addDialog(StartUpDialogs::current().make(Kind::Pot, nullptr)); },
            StartUpDialogs::current().classOf(Kind::Pot));
        if (r.blocks) {
            EXPECT_EQ(openDialog(), std::nullopt) << "nothing opens while the chest hides";
            EXPECT_TRUE(hasChest());
        }
        until([&] { return openDialog().has_value(); }, 3);
        EXPECT_EQ(state(), r.before);
        EXPECT_FALSE(blocked());
        EXPECT_FALSE(hasChest());
        ASSERT_EQ(openDialog(), r.dialog);
        const auto dialog = openNow(r.dialog);
        ASSERT_TRUE(dialog);
        // Its button once it takes taps.
        play(0.6);
        std::shared_ptr<platform::display::DisplayObject> button;
        if (auto w = std::dynamic_pointer_cast<LevelUpWelcomeDialog>(dialog))
            button = w->button();
        else if (auto f = std::dynamic_pointer_cast<LevelUpFindKeyDialog>(dialog))
            button = f->button();
        ASSERT_TRUE(button);
        const auto bounds = button->getBounds(nullptr);
        press(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
        play(1.0 / 60);
        release(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
        // The exit reports, and the next dialog waits its 1.2 s.
        const double exit = until([&] { return state() != r.before; }, 2);
        EXPECT_EQ(state(), r.reported);
        EXPECT_NEAR(exit, 0.4, 0.05) << "the exit's 0.4 s";
        const double gap = until([&] { return openDialog() != r.dialog; }, 3);
        EXPECT_NEAR(gap, LevelUpWelcomeDialog::REMOVAL_DELAY, 2.0 / 60);
        EXPECT_TRUE(dialog->isDisposed);
        EXPECT_EQ(openDialog(), Kind::Pot) << "the next one opens as the level-up dialog goes";
        EXPECT_EQ(app().data->levelUp->data->chestState, state());
    }
}

// ---- the key's countdown ---------------------------------------------------------------------

TEST_F(LevelUpMapTest, TheKeyCarriesItsCountdownOnlyWhileItsTimeRuns) {
    event(D::STATE_KEY_ON_STAGE, 90 * MINUTE);
    open(PLAYER_LEVEL);
    ASSERT_TRUE(hasKey());
    const auto& timer = layer()->key()->timer();
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->textField()->text(), "01:30:00");
    play(1.1);
    EXPECT_EQ(timer->textField()->text().rfind("01:29:5", 0), 0u) << timer->textField()->text();

    // Found: the search is over, the key stands without a countdown.
    event(D::STATE_KEY_FOUND);
    open(PLAYER_LEVEL);
    ASSERT_TRUE(hasKey());
    EXPECT_FALSE(layer()->key()->timer());
}

TEST_F(LevelUpMapTest, TheCountdownRunningOutOnTheMapLosesTheKeyAndOpensTheKeyGoneDialogFirst) {
    event(D::STATE_KEY_ON_STAGE, 2500);
    open(PLAYER_LEVEL);
    ASSERT_TRUE(hasKey());
    const auto key = layer()->key();
    ASSERT_TRUE(key->disappearMovie());
    EXPECT_FALSE(key->disappearMovie()->visible());
    // Another start-up dialog open and one waiting behind it.
    map->addDialogQueueByHandler(
        [this] { map->addDialog(StartUpDialogs::current().make(Kind::Pot, nullptr)); },
        StartUpDialogs::current().classOf(Kind::Pot));
    map->addDialogQueueByHandler(
        [this] { map->addDialog(StartUpDialogs::current().make(Kind::SantaEvent, nullptr)); },
        StartUpDialogs::current().classOf(Kind::SantaEvent));
    ASSERT_EQ(openDialog(), Kind::Pot);
    play(2.5);
    EXPECT_EQ(state(), D::STATE_KEY_ON_STAGE) << "no time below zero yet";
    play(0.6);
    EXPECT_EQ(state(), D::STATE_KEY_START_LOST);
    EXPECT_TRUE(key->isLeaving());
    EXPECT_TRUE(key->disappearMovie()->visible());
    EXPECT_TRUE(key->disappearMovie()->isPlaying());
    play(0.7);
    EXPECT_NEAR(key->content->scaleX(), 0.0, 1e-9);
    // The open dialog goes; the key-gone dialog takes its turn before the waiting one.
    ASSERT_TRUE(map->dialogsQueue().isDialogQueued(
        StartUpDialogs::current().classOf(Kind::LevelUpKeyGone)));
    map->dialogs.front()->onClose();
    play(1);
    EXPECT_EQ(openDialog(), Kind::LevelUpKeyGone);
}

TEST_F(LevelUpMapTest, AKeyWhoseTimeRanOutElsewhereIsToldLostOnlyWhenItsReturnIsFarOff) {
    struct Row {
        std::int64_t overFor;  // how long ago the search ended
        int after;
        std::optional<Kind> dialog;
    };
    for (const auto& r : {Row{MINUTE, D::STATE_KEY_LOST_INFO, Kind::LevelUpKeyGone},
                          Row{RESTORE_TIME - 5 * MINUTE, D::STATE_KEY_LOST, std::nullopt}}) {
        SCOPED_TRACE(r.overFor);
        event(D::STATE_KEY_ON_STAGE, -r.overFor);
        open(PLAYER_LEVEL);
        EXPECT_FALSE(hasKey());
        play(0.5);
        EXPECT_EQ(state(), r.after);
        EXPECT_EQ(openDialog(), r.dialog);
        EXPECT_TRUE(hasButton());
    }
}

// ---- the lost key's return ---------------------------------------------------------------------

TEST_F(LevelUpMapTest, ALostKeyComesBackHalfASecondAfterItsRestoreTime) {
    struct Row {
        int state;
        std::int64_t restoreLeft;
        double before, after;  // seconds from the map's opening
    };
    for (const auto& r :
         {Row{D::STATE_KEY_LOST, 2000, 2.4, 2.6}, Row{D::STATE_KEY_LOST_INFO, 2000, 2.4, 2.6},
          // A return due at once still waits the shortest delay and the half second.
          Row{D::STATE_KEY_LOST, 5, 0.5, 0.6}}) {
        SCOPED_TRACE(testing::Message() << r.state << " " << r.restoreLeft);
        event(r.state, std::nullopt, r.restoreLeft);
        open(PLAYER_LEVEL);
        ASSERT_TRUE(layer());
        EXPECT_TRUE(layer()->restoreCall());
        play(r.before);
        EXPECT_FALSE(hasKey());
        EXPECT_EQ(state(), D::STATE_KEY_LOST) << "told without a dialog, so close to the return";
        play(r.after - r.before);
        EXPECT_EQ(state(), D::STATE_KEY_START_SHOW);
        EXPECT_TRUE(hasKey());
        EXPECT_EQ(openDialog(), std::nullopt) << "no find-key dialog for a returning key";
        play(0.7);
        EXPECT_EQ(state(), D::STATE_KEY_ON_STAGE);
        ASSERT_TRUE(layer()->key()->timer()) << "a new search, with its full time";
    }
}

TEST_F(LevelUpMapTest, OnlyALayerMadeWhileTheKeyIsLostSetsTheReturn) {
    // Made with the key on the map; the key is lost afterwards.
    event(D::STATE_KEY_ON_STAGE, HOUR);
    open(PLAYER_LEVEL);
    manager->eventData()->keyStartRestoreTime = now() - RESTORE_TIME + 1000;
    manager->controller()->keyLostInfoShowed();
    EXPECT_FALSE(layer()->restoreCall());
    EXPECT_FALSE(hasKey());
    play(2);
    EXPECT_EQ(state(), D::STATE_KEY_LOST);

    // A map that goes before the return takes it along.
    event(D::STATE_KEY_LOST, std::nullopt, 1000);
    open(PLAYER_LEVEL);
    ASSERT_TRUE(layer()->restoreCall());
    map->destroy();
    play(2);
    EXPECT_EQ(state(), D::STATE_KEY_LOST);
}

// ---- pop-ups -----------------------------------------------------------------------------------

TEST_F(LevelUpMapTest, ATapOnTheChestShowsOnePopUpAtATime) {
    event(D::STATE_CHEST_ON_STAGE);
    open(PLAYER_LEVEL);
    ASSERT_TRUE(hasChest());
    const auto chest = layer()->chest();
    // A real touch on the chest, once the screen takes touches.
    play(0.2);
    const auto centre = chest->content->localToGlobal({0, 0});
    press(centre.x, centre.y);
    release(centre.x, centre.y);
    const auto first = chest->popUp();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->message(), LevelUpChestElement::getText(LevelUpChestElement::POP_UP_TEXT));
    EXPECT_EQ(first->content->parent(), layer()->scrollUIContainer().get());
    play(1);
    chest->onTouched();
    EXPECT_EQ(chest->popUp(), first) << "no second pop-up while the first is alive";
    play(3);
    EXPECT_TRUE(first->isDisposed);
    EXPECT_FALSE(first->content->parent());
    chest->onTouched();
    ASSERT_TRUE(chest->popUp());
    EXPECT_NE(chest->popUp(), first);
}

TEST_F(LevelUpMapTest, TheButtonsPopUpTellsWhetherTheKeyIsThere) {
    struct Row {
        int state;
        std::optional<std::int64_t> keyLeft, restoreLeft;
        const char* text;
    };
    for (const auto& r :
         {Row{D::STATE_CHEST_HIDED, std::nullopt, std::nullopt, LevelUpMapButton::KEY_IS_TEXT},
          Row{D::STATE_KEY_ON_STAGE, HOUR, std::nullopt, LevelUpMapButton::KEY_IS_TEXT},
          Row{D::STATE_KEY_LOST, std::nullopt, HOUR, LevelUpMapButton::KEY_IS_NOT_TEXT}}) {
        SCOPED_TRACE(r.state);
        event(r.state, r.keyLeft, r.restoreLeft);
        open(PLAYER_LEVEL);
        ASSERT_TRUE(hasButton());
        const auto button = map->iconsPanel()->levelUpView();
        button->onTouched();
        const auto popUp = button->popUp();
        ASSERT_TRUE(popUp);
        EXPECT_EQ(popUp->message(), LevelUpMapButton::getText(r.text));
        EXPECT_EQ(popUp->content->parent(), button->content.get());
        EXPECT_FALSE(popUp->isUpsideDown());
        button->onTouched();
        EXPECT_EQ(button->popUp(), popUp);
    }
    EXPECT_NE(LevelUpMapButton::getText(LevelUpMapButton::KEY_IS_TEXT),
              LevelUpMapButton::getText(LevelUpMapButton::KEY_IS_NOT_TEXT));
}

TEST_F(LevelUpMapTest, AChestInTheTopFifthOfTheScreenOpensItsPopUpBelowIt) {
    struct Row {
        double fraction;  // of the stage height, where the chest stands
        bool upsideDown;
    };
    for (const auto& r : {Row{0.1, true}, Row{0.19, true}, Row{0.21, false}, Row{0.6, false}}) {
        SCOPED_TRACE(r.fraction);
        auto overlay = platform::display::Sprite::create();
        root->addChild(overlay);
        auto chest = std::make_shared<LevelUpChestElement>(overlay);
        chest->create();
        chest->content->setPosition(adapt(1000), Main::stageHeight * r.fraction);
        overlay->addChild(chest->content);
        chest->onTouched();
        const auto popUp = chest->popUp();
        ASSERT_TRUE(popUp);
        EXPECT_EQ(popUp->isUpsideDown(), r.upsideDown);
        play(0.4);
        const auto bounds = popUp->content->getBounds(root.get());
        const double chestY = chest->content->localToGlobal({0, 0}).y;
        if (r.upsideDown)
            EXPECT_GT(bounds.y, chestY) << "below the chest";
        else
            EXPECT_LT(bounds.y + bounds.height, chestY) << "above the chest";
        chest->destroy();
        EXPECT_TRUE(popUp->isDisposed);
        overlay->removeFromParent();
    }
}

TEST(LevelUpPopUpAlone, RefusesToBuildWithoutAMessage) {
    LevelUpPopUp popUp;
    try {
        popUp.create();
        FAIL() << "built without a message";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), LevelUpPopUp::NO_MESSAGE_ERROR);
    }
}

TEST_F(LevelUpMapTest, APopUpUnfoldsStaysAndFoldsAwayByItself) {
    for (bool upsideDown : {false, true}) {
        SCOPED_TRACE(upsideDown);
        auto popUp = std::make_shared<LevelUpPopUp>();
        popUp->setMessage("A short line");
        if (upsideDown)
            popUp->switchUpsideDown();
        popUp->create();
        root->addChild(popUp->content);
        const auto& body = popUp->body();
        ASSERT_TRUE(body);
        // Its pivot is the edge it opens from: the bottom, or the top upside down.
        const auto bounds = body->getBounds(body.get());
        EXPECT_NEAR(body->pivotX(), bounds.x + bounds.width / 2, 1e-6);
        EXPECT_NEAR(body->pivotY(), upsideDown ? bounds.y : bounds.y + bounds.height, 1e-6);
        popUp->appearanceStart();
        EXPECT_LT(body->scaleX(), 0.5);
        EXPECT_LT(body->scaleY(), body->scaleX());
        play(0.35);
        EXPECT_DOUBLE_EQ(body->scaleX(), 1.0);
        EXPECT_DOUBLE_EQ(body->scaleY(), 1.0);
        play(2.9);
        EXPECT_FALSE(popUp->isDisposed) << "it stays";
        EXPECT_DOUBLE_EQ(body->scaleX(), 1.0);
        play(0.5);
        EXPECT_TRUE(popUp->isDisposed);
        EXPECT_FALSE(popUp->content->parent());
        popUp->destroy();  // a second time does nothing
        EXPECT_TRUE(popUp->isDisposed);
    }
}

// ---- long phones
// ---------------------------------------------------------------------------------

TEST_F(LevelUpMapTest, OnLongPhonesIconsAtTheEndsOfAPathGroupMoveInwards) {
    struct Row {
        int level;
        double shift;  // design units, against the same level on other screens
    };
    for (const auto& r : {Row{13, 40}, Row{19, -60}, Row{14, 0}, Row{25, 40}, Row{31, -60}}) {
        SCOPED_TRACE(r.level);
        orrinFramework::device::DeviceInfo::isPhoneLong = false;
        const auto usual = LevelUpMapElement::iconPosition(r.level);
        orrinFramework::device::DeviceInfo::isPhoneLong = true;
        const auto onLong = LevelUpMapElement::iconPosition(r.level);
        EXPECT_NEAR(onLong.x - usual.x, adapt(r.shift), 1e-9);
        EXPECT_DOUBLE_EQ(onLong.y, usual.y);
    }
    // The chest on level 13 of a long phone's map, a little larger there.
    orrinFramework::device::DeviceInfo::isPhoneLong = true;
    player = 11;
    event(D::STATE_CHEST_ON_STAGE);
    open(player);
    ASSERT_TRUE(hasChest());
    EXPECT_DOUBLE_EQ(layer()->chest()->content->x(), LevelUpMapElement::iconPosition(13).x);
    EXPECT_GT(layer()->chest()->content->scaleX(), 1.0);
}

// ---- sounds ------------------------------------------------------------------------------------

TEST_F(LevelUpMapTest, EachMoveOfTheIconsPlaysItsSound) {
    auto engine = support::audio::FakeAudioEngine::create();
    platform::audio::AudioEngine::setShared(engine);
    auto library = std::make_shared<platform::audio::SoundLibrary>(engine);
    for (const auto name : {sound::LUAppearS, sound::LUKeyS, sound::HammerS, sound::ClickS})
        library->add(engine->makeSound(std::string(name), 100));
    app().snd = std::make_shared<project::sound::SoundManager>(library);
    const auto played = [&engine](std::string_view name) {
        int n = 0;
        for (const auto& p : engine->plays())
            n += p.sound == name && p.granted;
        return n;
    };
    struct Row {
        int state;
        std::optional<std::int64_t> keyLeft;
        double seconds;
        std::string_view sound;
        int early;  // plays within the first 0.3 s
    };
    for (const auto& r : {Row{D::STATE_ACTIVE, std::nullopt, 1, sound::LUAppearS, 1},
                          Row{D::STATE_KEY_START_SHOW, HOUR, 1, sound::LUKeyS, 0},
                          Row{D::STATE_KEY_FOUND, std::nullopt, 1, sound::HammerS, 1},
                          Row{D::STATE_KEY_ON_STAGE, 1500, 2.5, sound::HammerS, 0}}) {
        SCOPED_TRACE(r.state);
        const int before = played(r.sound);
        event(r.state, r.keyLeft);
        open(PLAYER_LEVEL);
        play(0.3);
        EXPECT_EQ(played(r.sound) - before, r.early);
        play(r.seconds);
        EXPECT_EQ(played(r.sound) - before, 1);
    }
    // Taps click.
    event(D::STATE_CHEST_ON_STAGE);
    open(PLAYER_LEVEL);
    ASSERT_TRUE(hasChest());
    const int clicks = played(sound::ClickS);
    layer()->chest()->onTouched();
    layer()->chest()->onTouched();
    EXPECT_EQ(played(sound::ClickS) - clicks, 2) << "a tap clicks even while the pop-up shows";
    map->destroy();
    app().snd.reset();
}

}  // namespace
