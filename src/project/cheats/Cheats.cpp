/*
 * Puts a developer panel over the game and carries out what its buttons and hotkeys ask, such as
 * opening levels, wiping the player's data, showing dialogs, shifting the online clock or filling
 * memory. start() makes the container and hooks up the keyboard and time listeners;
 * onCommonLoaded() later adds the invisible corner button that toggles the menu. Opening builds
 * the whole button tree anew for the current tab, so labels show the values of the last build.
 * Listeners that need the panel hold it weakly and test isDisposed first. Level cheats change the
 * application's shared AppData, then remake the screen and close or rebuild the menu. The speed
 * flags, cheated time and trash list are static and outlast a panel.
 */
#include "project/cheats/Cheats.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "DIZeroroRezor.h"
#include "Main.h"
#include "MemoryTracker.h"
#include "RandomUtil.h"
#include "orrinFramework/managers/AdManager.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "orrinFramework/util/EventSender.h"
#include "orrinFramework/util/LayoutHelper.h"
#include "platform/app/KeyboardEvent.h"
#include "platform/app/Runtime.h"
#include "platform/core/CivilDate.h"
#include "platform/core/Clock.h"
#include "platform/core/DateText.h"
#include "platform/core/Log.h"
#include "platform/core/TimeZone.h"
#include "platform/device/CrashReporter.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/tween/Transitions.h"
#include "project/app/AppLayers.h"
#include "project/app/Application.h"
#include "project/buttons/LanguageButton.h"
#include "project/buttons/TextButton.h"
#include "project/cheats/CompetitionCheats.h"
#include "project/cheats/EndlessLevelsCheatDialog.h"
#include "project/cheats/SantaQuestCheatDialog.h"
#include "project/cloud/CloudManager.h"
#include "project/cloud/ParseDB.h"
#include "project/common/accountDeletion/dialogs/AccountDeletionConfirmDialog.h"
#include "project/config/Config.h"
#include "project/data/AppData.h"
#include "project/dialog/AllLevelsDoneDialog.h"
#include "project/dialog/AwesomeDealDialog.h"
#include "project/dialog/BatchDialog.h"
#include "project/dialog/BeatenDialog.h"
#include "project/dialog/FacebookDialog.h"
#include "project/dialog/HelperTipDialog.h"
#include "project/dialog/InfoDialog.h"
#include "project/dialog/InfoDialogWithoutTitle.h"
#include "project/dialog/NoAdsDialog.h"
#include "project/dialog/NoInternetDialog.h"
#include "project/dialog/ShufflingDialog.h"
#include "project/dialog/pushSaleDialog/PushSaleDialog.h"
#include "project/dialog/rateUs/RateUsDialog.h"
#include "project/dialog/smartDailyBonus/SmartDailyBonusDialog.h"
#include "project/editor/EditorScreen.h"
#include "project/facebook/FbManager.h"
#include "project/location/GameLocation.h"
#include "project/location/managers/ShufflingManager.h"
#include "project/location/menu/StarProgress.h"
#include "project/managers/OnlineTimeManager.h"
#include "project/managers/rewardedAds/RewardedAdsManager.h"
#include "project/managers/statistic/StatisticManager.h"
#include "project/screen/LevelScreen.h"
#include "project/screen/ScreenManager.h"
#include "project/screen/levelPack/LevelPack.h"
#include "project/screen/levels/Levels.h"
#include "project/screen/mainMenu/MainMenu.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/specialEvents/levelUp/LevelUpChestOpenDialog.h"
#include "project/specialEvents/levelUp/LevelUpData.h"
#include "project/specialEvents/levelUp/LevelUpFindKeyDialog.h"
#include "project/specialEvents/levelUp/LevelUpKeyGoneDialog.h"
#include "project/specialEvents/levelUp/LevelUpManager.h"
#include "project/specialEvents/levelUp/LevelUpWelcomeDialog.h"
#include "project/specialEvents/pot/PotManager.h"
#include "project/specialEvents/xmasGift/data/SantaEventData.h"
#include "project/specialEvents/xmasGift/data/SantaQuestSavableData.h"
#include "project/util/AdUtils.h"
#include "project/util/ButtonUtil.h"
#include "project/util/Log.h"
#include "project/util/ServerDate.h"
#include "project/util/TextUtil.h"

namespace project::cheats {

using orrinFramework::motion::MainJuggler;
using orrinFramework::util::DeviceAdapt;
using platform::display::Point;
using platform::tween::Transitions;

namespace {

constexpr const char* TAG = "Cheats";

app::Application& theApp() {
    return app::Application::instance();
}

double adapt(double designUnits) {
    return DeviceAdapt::adaptSize(designUnits);
}

// A number as a label shows it: whole numbers without a decimal point.
std::string numberText(double value) {
    // The round trip through long long drops any fraction, so only a whole value compares equal:
    // 40.0 is printed as "40", while 12.5 comes back as 12 and falls through to the format below.
    if (value == static_cast<double>(static_cast<long long>(value)))
        return std::to_string(static_cast<long long>(value));
    // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 shows as "0.3". Sign, point,
    // digits and exponent stay well under 32 characters.
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

// The level screen's level, or nothing on any other screen.
location::GameLocation* levelScreenLocation() {
    // Casting a null current screen gives null as well, so a manager that has no screen yet is
    // handled by the same test. The result can be null even on the level screen, so callers test
    // it before use.
    const auto& screens = theApp().screenManager;
    if (!screens || !std::dynamic_pointer_cast<screen::LevelScreen>(screens->currentScreen))
        return nullptr;
    return location::GameLocation::instance();
}

// Null when another screen is shown, when there is no level or when the level has no countdown.
// The level keeps ownership, so the pointer is meant for immediate use and must not be stored.
location::menu::StarProgress* levelScreenCountdown() {
    auto* level = levelScreenLocation();
    return level ? level->starProgress.get() : nullptr;
}

void openOnCurrentScreen(const std::shared_ptr<dialog::Dialog>& dialog) {
    // Without a dialog or a current screen the request is dropped silently; nothing is queued for
    // a later screen.
    const auto& screens = theApp().screenManager;
    if (dialog && screens && screens->currentScreen)
        screens->currentScreen->addDialog(dialog);
}

// The score and star lists reach every playable level, so the rules can write any of them.
void fitLevelLists(data::AppData& data) {
    // The max keeps a negative count from turning into a huge size_t. The lists only grow here and
    // new entries are zero, so existing results stay. Call this before indexing either list by
    // level.
    const auto count = static_cast<std::size_t>(std::max(0, data.maxLevelCount()));
    if (data.scores.size() < count)
        data.scores.resize(count, 0);
    if (data.stars.size() < count)
        data.stars.resize(count, 0);
}

// The level screen, the main menu and the level map are made anew, without the gate; any
// other screen stays.
void refreshCurrentScreen() {
    auto& application = theApp();
    // A copy of the shared pointer, so the old screen stays alive until this function returns,
    // even though changeScreen() replaces it on the way.
    const auto current =
        application.screenManager ? application.screenManager->currentScreen : nullptr;
    if (std::dynamic_pointer_cast<screen::LevelScreen>(current))
        application.changeScreen(screen::LevelScreen::create(), false);
    else if (std::dynamic_pointer_cast<screen::mainMenu::MainMenu>(current))
        application.changeScreen(screen::mainMenu::MainMenu::create(), false);
    else if (std::dynamic_pointer_cast<screen::levelPack::LevelPack>(current))
        application.changeScreen(screen::levelPack::LevelPack::create(), false);
}

// The display framework's statistics display: toggled, or switched on.
void toggleStats(std::optional<bool> on = std::nullopt) {
    // Without an argument the current setting is flipped. With one it is set outright, so starting
    // the memory test twice leaves the display on instead of hiding it again.
    if (auto* runtime = platform::app::Runtime::current())
        runtime->setShowStats(on.value_or(!runtime->showStats()));
}

// The native frame rate and the main clock's time scale of the slow and fast display.
void applyDisplaySpeed(int frameRate, double timeScale) {
    if (auto* runtime = platform::app::Runtime::current())
        runtime->setFrameRate(frameRate);
    MainJuggler::get().setTimeScale(timeScale);
}

// The personal cheat (the "Pelk" button and the Q key).
void personalCheat() {
    // Only the stored flag changes; no login takes place. A later clearData() reads this flag and
    // then also asks the Facebook manager to log out.
    if (auto data = theApp().data) {
        data->isFacebookConnected = true;
        data->write();
    }
}

// "ResetQuestDate" dates the first gift-quest slot this long ago.
constexpr std::int64_t QUEST_DATE_SHIFT_MS = 36'000'000;

}  // namespace

// 3. Making -------------------------------------------------------------------------------------
std::shared_ptr<Cheats> Cheats::create() {
    // Construction and start() are separate because start() calls shared_from_this(), which throws
    // std::bad_weak_ptr until a shared_ptr owns the object. Make panels through this function, not
    // with a bare constructor call.
    auto cheats = std::make_shared<Cheats>();
    cheats->start();
    return cheats;
}

void Cheats::start() {
    auto& application = app();
    // The developer screens that reload or open the level browser make it through this.
    screen::levels::Levels::registerMakers();
    // The layout tool on the native stage; a second panel fails here with its
    // "LayoutHelper is Singleton", before anything else is made.
    auto* runtime = platform::app::Runtime::current();
    _layoutHelper =
        orrinFramework::util::LayoutHelper::create(runtime ? runtime->stage() : nullptr);
    _content = platform::display::Sprite::create();
    if (application.layers)
        application.layers->cheat->addChild(_content);

    // The runtime and the time manager keep these listeners. A strong pointer inside them would
    // keep the panel alive for as long as they stay registered, so each call locks the weak one
    // instead.
    const std::weak_ptr<Cheats> weak = std::static_pointer_cast<Cheats>(shared_from_this());
    if (runtime) {
        _keyListener = runtime->addKeyListener([weak](platform::app::KeyboardEvent& event) {
            // Releases are ignored; otherwise letting go of the menu key would at once undo the
            // toggle made by pressing it.
            if (!event.isKeyDown())
                return;
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->onKeyDown(event.keyCode());
        });
    }
    if (application.onlineTimeManager) {
        // No handle is kept for this listener, so after destroy() it is the isDisposed test that
        // makes it do nothing.
        application.onlineTimeManager->onTimeReceivedEvent->addListener([weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->refreshOnlineTime();
        });
    }
}

void Cheats::onCommonLoaded() {
    // A repeated call must not add a second corner button, and a call that arrives after destroy()
    // must not bring one back.
    if (_cornerButton || isDisposed)
        return;
    const std::weak_ptr<Cheats> weak = std::static_pointer_cast<Cheats>(shared_from_this());
    _cornerButton = util::ButtonUtil::createButton(
        "blackBack", "", std::nullopt,
        [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->switchCheatMenu();
        },
        app().commonAtlas);
    // With alpha 0 there is nothing to see: the button serves purely as a tap area, whose size
    // setCornerFull() switches between the corner and the whole stage.
    _cornerButton->setAlpha(0);
    setCornerFull(false);
    if (app().layers)
        app().layers->cheat->addChild(_cornerButton);
}

void Cheats::setEnabled(bool enabled) {
    // Only the corner button is hidden. The hotkeys and a menu that is already open go on working.
    if (_cornerButton)
        _cornerButton->setVisible(enabled);
}

void Cheats::onInstantCheat() {
    // The hook replaces the default cheat rather than running before it. The "Pelk" button calls
    // personalCheat() directly and so ignores the hook.
    if (onQCheat) {
        onQCheat();
        return;
    }
    personalCheat();
}

void Cheats::resetSharedState() {
    // Only the variables return to their defaults. The frame rate and the clock scale that
    // applyDisplaySpeed() has set are not touched here.
    state = STATE_DEFAULT;
    slowTime = false;
    fastTime = false;
    cheatedTime = 0;
    trash.clear();
    trashRate = 1;
    onQCheat = nullptr;
}

void Cheats::setCornerFull(bool full) {
    if (!_cornerButton)
        return;
    // While the menu is open the button covers the stage and a tap on it closes the menu; while it
    // is closed only a corner of CORNER_SIZE design units reacts, leaving the rest of the screen
    // to the game.
    _cornerButton->setWidth(full ? Main::stageWidth : adapt(CORNER_SIZE));
    _cornerButton->setHeight(full ? Main::stageHeight : adapt(CORNER_SIZE));
}

void Cheats::destroy() {
    if (isDisposed)
        return;
    // Zero stands for "no listener". The keyboard goes first, so no key press can reach the panel
    // while its parts are being taken down.
    if (_keyListener != 0) {
        if (auto* runtime = platform::app::Runtime::current())
            runtime->removeKeyListener(_keyListener);
        _keyListener = 0;
    }
    for (const auto& object :
         {std::static_pointer_cast<platform::display::DisplayObject>(_content),
          std::static_pointer_cast<platform::display::DisplayObject>(_cornerButton)}) {
        // The corner button is still null if the panel is destroyed before onCommonLoaded() has
        // run.
        if (!object)
            continue;
        // The tweens go before the object leaves the stage, so the juggler does not go on
        // animating something that has been detached.
        MainJuggler::get().removeTweens(object);
        object->removeFromParent();
    }
    // The box and the back button leave the stage with their parent _content, but their slide and
    // fade are tweens of their own and have to be removed separately.
    if (_buttonsBox)
        MainJuggler::get().removeTweens(_buttonsBox);
    if (_backButton)
        MainJuggler::get().removeTweens(_backButton);
    _buttons.clear();
    _actions.clear();
    if (_layoutHelper) {
        _layoutHelper->dispose();
        _layoutHelper.reset();
    }
    // The base class comes last, once this class has let go of its own listeners, tweens and
    // buttons.
    View::destroy();
}

// 4. The menu -----------------------------------------------------------------------------------
void Cheats::switchCheatMenu() {
    if (isDisposed)
        return;
    // The flag decides, not what is visible: it turns false as soon as the closing slide starts. A
    // toggle during that slide therefore builds a new menu right away, and showCheatMenu() takes
    // the old one off the stage.
    if (_menuOpen) {
        hideCheatMenu();
        setCornerFull(false);
    } else {
        showCheatMenu();
        // Under the menu, so a tap between the buttons reaches it.
        setCornerFull(true);
    }
}

void Cheats::changeState(int newState) {
    // The tab has to be set before the menu is built, because each button compares its own tab
    // with it at creation and is otherwise never made. Tapping the selected tab simply builds it
    // again.
    state = newState;
    if (_menuOpen)
        hideCheatMenu();
    showCheatMenu();
    setCornerFull(true);
}

void Cheats::showCheatMenu() {
    auto& application = app();
    // The row and column form the layout cursor for the buttons. Without this reset a rebuilt menu
    // would carry on from the column where the last build stopped, since hideCheatMenu() resets
    // the row alone.
    _row = 0;
    _col = 0;
    if (_content) {
        // The old objects must be cleaned up while the members still point to them; once the new
        // sprites are assigned below, their tweens could no longer be reached from here.
        MainJuggler::get().removeTweens(_content);
        _content->removeFromParent();
    }
    if (_buttonsBox)
        MainJuggler::get().removeTweens(_buttonsBox);
    if (_backButton)
        MainJuggler::get().removeTweens(_backButton);
    _buttons.clear();
    _actions.clear();
    // Only the QA tab makes a language button, so the pointer is dropped here; otherwise it would
    // keep the old button alive on the other tabs.
    _languageButton.reset();
    _content = platform::display::Sprite::create();
    _buttonsBox = platform::display::Sprite::create();
    _content->addChild(_buttonsBox);
    // Above the corner button, which lies under the menu while it is open.
    if (application.layers)
        application.layers->cheat->addChild(_content);

    addButtons();

    // This has to come before refreshOnlineTime(), which adds no label while the menu counts as
    // closed.
    _menuOpen = true;
    refreshOnlineTime();
    _buildDate.reset();
    if (application.buildDate) {
        _buildDate = util::TextUtil::createTxt(0, 0, dateTimeText(*application.buildDate),
                                               util::TextUtil::ZA_DOD_MAIN, 60);
        // The label's height is known only once the text exists. On a stage 1920 high, a label 70
        // high gets y 1850 and so ends at the bottom edge.
        _buildDate->setPosition(0, Main::stageHeight - _buildDate->height());
        _content->addChild(_buildDate);
    }

    // Measured after addButtons(), when the box has its full height. A box 1500 high starts at y
    // -1500, just above the stage, and slides down to 0.
    const double boxHeight = _buttonsBox->height();
    _buttonsBox->setY(-boxHeight);
    MainJuggler::get().tween(_buttonsBox, SLIDE_TIME, {{"y", 0}},
                             {.transition = std::string(Transitions::EASE_OUT)});

    const std::weak_ptr<Cheats> weak = std::static_pointer_cast<Cheats>(shared_from_this());
    // A full-stage backdrop that fades in behind the buttons. It belongs to _content, not to the
    // box, so it neither slides nor adds to the box height measured above.
    _backButton = util::ButtonUtil::createButton(
        "blackBack", "", std::nullopt,
        [weak] {
            // The backdrop can still be tapped while it fades out. Without the _menuOpen test such
            // a tap would toggle the closed menu open again.
            if (auto self = weak.lock(); self && !self->isDisposed && self->_menuOpen)
                self->switchCheatMenu();
        },
        application.commonAtlas);
    _backButton->setWidth(Main::stageWidth);
    _backButton->setHeight(Main::stageHeight);
    _backButton->setAlpha(0);
    // Index 0 puts the backdrop under the button box, which was added earlier; on top it would
    // cover the buttons.
    _content->addChildAt(_backButton, 0);
    MainJuggler::get().tween(_backButton, SLIDE_TIME, {{"alpha", 1}});
}

void Cheats::hideCheatMenu() {
    _row = 0;
    _menuOpen = false;
    // This only lets go of the pointer. The text itself stays a child of _content and disappears
    // with it when the slide ends.
    _onlineTime.reset();
    // No menu has been built yet, so there is nothing to slide away.
    if (!_buttonsBox)
        return;
    MainJuggler::get().removeTweens(_buttonsBox);
    if (_backButton)
        MainJuggler::get().removeTweens(_backButton);
    // The closure keeps this menu's container, not the member: when the slide ends, _content may
    // already be a newer menu, which would be removed by mistake. If a rebuild cancels the slide,
    // showCheatMenu() has detached the old container itself.
    const std::weak_ptr<platform::display::Sprite> closing = _content;
    MainJuggler::get().tween(
        _buttonsBox, SLIDE_TIME, {{"y", -_buttonsBox->height()}},
        {.transition = std::string(Transitions::EASE_IN), .onComplete = [closing] {
             if (auto content = closing.lock())
                 content->removeFromParent();
         }});
    if (_backButton)
        MainJuggler::get().tween(_backButton, SLIDE_TIME, {{"alpha", 0}});
}

std::shared_ptr<buttons::TextButton> Cheats::placeButton(const std::string& txt,
                                                         std::function<void()> listener, double x,
                                                         double y, int width, std::uint32_t color) {
    // The list gets its copy before the listener is moved into the button below; in the other
    // order it would store an emptied function. runAction() later finds the copy by its label.
    _actions.emplace_back(txt, listener);
    auto button = util::ButtonUtil::createTextButton(width, txt, Point{x, y},
                                                     [listener = std::move(listener)] {
                                                         // Buttons may be made without a listener, and
                                                         // calling an empty std::function would throw
                                                         // std::bad_function_call.
                                                         if (listener)
                                                             listener();
                                                     });
    if (button->txt)
        button->txt->setColor(color);
    // The box must exist at this point; both createNewButton() and addHalfButtons() check that
    // before they call here.
    _buttonsBox->addChild(button);
    _buttons.push_back(button);
    return button;
}

std::shared_ptr<buttons::TextButton> Cheats::createNewButton(const std::string& txt,
                                                             std::function<void()> listener,
                                                             int stateToShowAt,
                                                             std::uint32_t aColor) {
    // A tab of -1 means every tab. A skipped button returns before the row advances, so it leaves
    // no gap in the column, and the caller gets null for it.
    if (stateToShowAt != -1 && stateToShowAt != state)
        return nullptr;
    // Buttons tied to one tab get their own text colour, but just in place of the default one: an
    // explicit choice such as COLOR_DANGER is kept.
    if (stateToShowAt != -1 && aColor == COLOR_TEXT_DEFAULT)
        aColor = COLOR_TEXT_STATES;
    if (!_buttonsBox)
        return nullptr;
    // The cursor counts cells and the pitch turns them into design units. In column 2, row 3 the
    // button stands at x = MARGIN + 2 * (MARGIN_2 + MARGIN) and y = MARGIN + 3 * (MARGIN_1 +
    // MARGIN).
    auto button = placeButton(txt, std::move(listener), MARGIN + _col * (MARGIN_2 + MARGIN),
                              MARGIN + _row * (MARGIN_1 + MARGIN), BUTTON_WIDTH, aColor);
    ++_row;
    return button;
}

void Cheats::addHalfButtons(const std::string& left, std::function<void()> leftListener,
                            const std::string& right, std::function<void()> rightListener,
                            int stateToShowAt) {
    // Unlike createNewButton(), this has no "every tab" value: -1 would match no tab and the pair
    // would not appear.
    if (stateToShowAt != state || !_buttonsBox)
        return;
    // Two buttons of half the width share one row.
    const int half = BUTTON_WIDTH / 2;
    const double x = MARGIN + _col * (MARGIN_2 + MARGIN);
    const double y = MARGIN + _row * (MARGIN_1 + MARGIN);
    placeButton(left, std::move(leftListener), x, y, half, COLOR_TEXT_STATES);
    placeButton(right, std::move(rightListener), x + half, y, half, COLOR_TEXT_STATES);
    ++_row;
}

// The buttons of every tab in their one creation order; those of other tabs are skipped. Each
// listener runs its action (Cheats actions below) and then does to the menu what the action
// asks: close it, leave it as built, or rebuild it.
void Cheats::addButtons() {
    const std::weak_ptr<Cheats> weak = std::static_pointer_cast<Cheats>(shared_from_this());
    // The action on a live panel.
    auto on = [weak](std::function<void(Cheats&)> action) -> std::function<void()> {
        // The locked pointer lives until the action returns, so the panel cannot be freed halfway
        // through, even if the action drops its last other owner.
        return [weak, action = std::move(action)] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                action(*self);
        };
    };
    // These helpers refer to one another by reference and so work only while addButtons() runs.
    // The listeners they return hold copies of what they need and can be called long afterwards.
    auto act = [&on](void (Cheats::*method)()) {
        return on([method](Cheats& self) { (self.*method)(); });
    };
    // Menu effects after an action.
    auto closes = [&on](std::function<void()> action) {
        // The action runs while the menu is still open. Closing goes through closeMenu(), which
        // does nothing if the action has already closed it.
        return on([action = std::move(action)](Cheats& self) {
            if (action)
                action();
            self.closeMenu();
        });
    };
    auto stays = [&on](std::function<void()> action) {
        return on([action = std::move(action)](Cheats&) {
            if (action)
                action();
        });
    };
    auto rebuilt = [&on](std::function<void()> action) {
        // Meant for buttons whose label shows a value that the action changes, such as the counter
        // in "Pot add": the label text is fixed when the button is made, so the menu has to be
        // built again.
        return on([action = std::move(action)](Cheats& self) {
            if (action)
                action();
            self.rebuildCheatMenu();
        });
    };
    // A dialog made on tap and opened on the then current screen.
    auto opens = [](std::function<std::shared_ptr<dialog::Dialog>()> make) {
        // The dialog is made at the tap, not while the menu is being built, so each tap gets a new
        // one and dialogs nobody asks for are never created.
        return [make = std::move(make)] { openOnCurrentScreen(make()); };
    };
    auto button = [this](const std::string& txt, std::function<void()> listener = nullptr,
                         int tab = -1, std::uint32_t color = COLOR_TEXT_DEFAULT) {
        createNewButton(txt, std::move(listener), tab, color);
    };
    using dialog::Dialog;

    // First column, on every tab.
    createNewButton("...", act(&Cheats::switchCheatMenu), -1, COLOR_CLOSE);
    // The loop index becomes the tab value in changeState() and is compared with the STATE_
    // constants everywhere else, so the order of STATE_NAMES has to match those constants.
    for (int tab = 0; tab < static_cast<int>(STATE_NAMES.size()); ++tab) {
        createNewButton(STATE_NAMES[tab], on([tab](Cheats& self) { self.changeState(tab); }), -1,
                        tab == state ? COLOR_TEXT_STATE_SELECTED : COLOR_TEXT_STATE);
    }
    button("show fps", closes([] { toggleStats(); }), STATE_DEV);
    button("clear data", act(&Cheats::clearData), -1, COLOR_DANGER);
    // Moves the countdown to half the one-star score plus 4: a score of 120 puts the index at 64.
    // Off the level screen nothing happens.
    button("remove half time", stays([] {
               if (auto* bar = levelScreenCountdown())
                   bar->index = bar->oneStarScore() / 2 + 4;
           }),
           STATE_QA);
    button("RewADs", on([](Cheats& self) { self.onRewardedAds(); }), STATE_DEFAULT);
    incCol();

    // Second column.
    if (state == STATE_QA) {
        // The language button is placed by hand from the current column, outside the button grid.
        // It is not entered in _actions, so runAction() cannot find it, and the row is moved on
        // twice below to make room for it.
        const double x = MARGIN + _col * (MARGIN_2 + MARGIN) + LANGUAGE_BUTTON_DX;
        _languageButton = buttons::LanguageButton::create(
            util::ButtonUtil::adaptPoint(Point{x, LANGUAGE_BUTTON_Y}));
        _buttonsBox->addChild(_languageButton);
        incRow();
        incRow();
    }
    button("LevelPack", stays([] { app().changeScreen(screen::levelPack::LevelPack::create()); }),
           STATE_QA);
    button(".level editor", closes([] { editor::EditorScreen::open(true); }), STATE_QA);
    button(".edit level", closes([] { editor::EditorScreen::open(false); }), STATE_QA);
    button(".levels", closes([] { app().changeScreen(screen::levels::Levels::create()); }),
           STATE_QA);
    button("restart", on([](Cheats& self) { self.updateScreen(); }), -1, COLOR_DANGER);
    button("open all", act(&Cheats::openAll), STATE_QA_2);
    button("open 20", on([](Cheats& self) { self.openLevels(20); }), STATE_QA_2);
    button("open 72", on([](Cheats& self) { self.openLevels(72); }));
    // These two openers are passed as plain functions without a menu helper around them, so the
    // panel itself does nothing to the menu after the call.
    button("endlessLevels", &EndlessLevelsCheatDialog::open, STATE_QA);
    button("santaDaily", &SantaQuestCheatDialog::open, STATE_QA);
    // The list is left empty instead of being filled with zeros, one reason why code that writes
    // stars by level calls fitLevelLists() first. Scores and the highest level stay.
    button("Clear Stars", stays([] {
               if (auto data = app().data) {
                   data->stars.clear();
                   data->write();
               }
           }),
           STATE_QA);
    button("Win 1 star", on([](Cheats& self) { self.winLevel(1); }), STATE_QA);
    button("Win 2 star", on([](Cheats& self) { self.winLevel(2); }), STATE_QA);
    button("open 250", on([](Cheats& self) { self.openLevels(250); }), STATE_QA_2);
    button("Reusable dialogs", stays([] {
               openOnCurrentScreen(
                   Dialog::create<dialog::InfoDialogWithoutTitle>("InfoDialogWithoutTitle", false));
               openOnCurrentScreen(
                   Dialog::create<dialog::InfoDialog>("InfoDialog", "InfoDialog", false));
           }),
           STATE_QA_2);
    button("Dummy Error", act(&Cheats::dummyError), STATE_QA_2, COLOR_DANGER);
    button("Crashlytics Crash", stays([] { platform::device::CrashReporter::forceCrash(); }),
           STATE_QA_2, COLOR_CRASH);
    addHalfButtons("T R A S H", closes([] {
                       toggleStats(true);
                       addTrash();
                   }),
                   "S T O P", stays([] { trashRate = std::max(1, trashRate / 2); }), STATE_QA_2);
    button("Boosters +5", stays([] {
               // The change events fire; the store is left for the next write.
               if (auto data = app().data) {
                   data->setHammerCount(data->hammerCount() + 5);
                   data->setBomb1Count(data->bomb1Count() + 5);
                   data->setBomb2Count(data->bomb2Count() + 5);
                   data->setBomb3Count(data->bomb3Count() + 5);
                   data->setTimeCount(data->timeCount() + 5);
               }
           }),
           STATE_DEV);
    button(slowTime ? "Normal Time" : "Slow Time", stays([] { switchSlowTime(); }), STATE_DEV);
    button(fastTime ? "Normal Time" : "Fast Time", stays([] { switchFastTime(); }), STATE_DEV);
    button(fastTime ? "Normal Time" : "Quad Time", stays([] { switchFastTime(); }), STATE_DEV);
    // The three buttons share one value, and any of them clears it when it is set. With 10 active,
    // tapping "switch Time 30" gives 0, and a second tap gives 30.
    for (int seconds : {5, 10, 30})
        button("switch Time " + std::to_string(seconds),
               stays([seconds] { cheatedTime = cheatedTime == 0 ? seconds : 0; }), STATE_DEV);
    button("switch left-right", stays([] {
               if (auto data = app().data)
                   data->isTimeRight = !data->isTimeRight;
           }),
           STATE_DEV);
    button(
        "Pot add (" + std::to_string(specialEvents::pot::PotManager::totalBoostersWonCount()) + ")",
        rebuilt([] { specialEvents::pot::PotManager::winNextBooster(); }), STATE_EVENTS);
    button("Pot +5", rebuilt([] {
               for (int i = 0; i < 5; ++i)
                   specialEvents::pot::PotManager::winNextBooster();
           }),
           STATE_EVENTS);
    button("Pot clear", rebuilt([] { specialEvents::pot::PotManager::clearData(); }), STATE_EVENTS);
    button("Pot Log", stays([] {
               using specialEvents::pot::PotManager;
               std::string text;
               for (int kind = 1; kind <= 5; ++kind)
                   text += std::to_string(kind) + ": " +
                           std::to_string(PotManager::getBoostersWonCount(kind)) + "\n";
               util::Log::showDevDialog(
                   text + "total: " + std::to_string(PotManager::totalBoostersWonCount()));
           }),
           STATE_EVENTS);
    // The competition's own buttons, with their own column breaks.
    if (state == STATE_COMPETITION)
        CompetitionCheats::createButtons(
            [this](const std::string& txt, std::function<void()> listener, int stateToShowAt,
                   std::uint32_t aColor) {
                // The competition's buttons go through the same maker, so they share this menu's
                // layout cursor, tab filter and action list.
                return createNewButton(txt, std::move(listener), stateToShowAt, aColor);
            },
            [this] { incRow(); }, [this] { incCol(); },
            [weak](bool changeCheatMenu) {
                if (auto self = weak.lock(); self && !self->isDisposed)
                    self->updateScreen(changeCheatMenu);
            },
            act(&Cheats::switchCheatMenu));
    // The position of each label is the number handed to openLevelUpDialog(), so this order has to
    // match the cases of its switch; "Open Dialog", number 3, lands in the default case.
    const char* levelUpDialogs[] = {"Welcome Dialog", "Find Key Dialog", "Key Gone Dialog",
                                    "Open Dialog"};
    for (int which = 0; which < 4; ++which)
        button(levelUpDialogs[which], on([which](Cheats& self) { self.openLevelUpDialog(which); }),
               STATE_LEVEL_UP);
    button("MaxDone - 10", closes([] {
               auto data = app().data;
               if (!data)
                   return;
               // With 250 playable levels the highest done level becomes 240 and indexes 0 to 239
               // get three stars. The last ten keep the stars they had, and no score is changed.
               const std::int32_t last = data->maxLevelCount() - 10;
               data->setMaxDoneLevel(last);
               fitLevelLists(*data);
               for (std::int32_t i = 0; i < last; ++i)
                   data->stars[static_cast<std::size_t>(i)] = 3;
               data->write();
               refreshCurrentScreen();
           }),
           STATE_LEVEL_UP);
    for (int step : {-1, 1})
        button(step < 0 ? "ChestLevel-" : "ChestLevel+", stays([step] {
                   const auto& events = app().eventsManager;
                   const auto manager = events ? events->levelUp : nullptr;
                   if (!manager || !manager->eventData())
                       return;
                   // The number is changed directly in the event data, so saveData() has to follow
                   // for the step to be stored.
                   manager->eventData()->levelStartNum += step;
                   manager->saveData();
               }),
               STATE_LEVEL_UP);
    if (state == STATE_LEVEL_UP)
        incCol();
    button("open 6 with stats", on([](Cheats& self) { self.openWithStats(6); }), STATE_LEVEL_UP);
    button("open 2 with stats", on([](Cheats& self) { self.openWithStats(2); }), STATE_LEVEL_UP);
    // The competition and time tabs ask for their own column breaks, so they are left out of this
    // one.
    if (state != STATE_COMPETITION && state != STATE_TIME)
        incCol();

    // The buttons shared by every tab.
    button("Win Level", on([](Cheats& self) { self.winLevel(3); }));
    button("PreComplete", closes([] {
               if (auto* level = levelScreenLocation()) {
                   // The flag is set before the event, so listeners already find the level
                   // completed when they look at it.
                   level->isCompleted = true;
                   level->preCompletedEvent->dispatch();
               }
           }));
    button("PreDefeat Level", closes([] {
               // The countdown reaches zero five steps later; the pre-defeat flow follows.
               if (auto* bar = levelScreenCountdown())
                   bar->index = 5;
           }));
    button("Defeat Level", closes([] {
               if (auto* level = levelScreenLocation())
                   level->defeatEvent->dispatch();
           }));
    button("Next Level", act(&Cheats::nextLevel));
    button("ShowBanner",
           stays([] { DIZeroroRezor::showNativeBannerAd(DIZeroroRezor::BANNERAD_BOTTOM_RECT); }));
    button("ShowFS", stays([] { util::AdUtils::showFullscreenAd(); }));
    button(
        "DelAcc", stays(opens([] {
            return Dialog::create<common::accountDeletion::dialogs::AccountDeletionConfirmDialog>();
        })));
    button("Help Dialog", closes(opens([] { return Dialog::create<dialog::HelperTipDialog>(); })),
           STATE_QA);
    button("Awesome Deal", closes(opens([] {
               return Dialog::create<dialog::AwesomeDealDialog>(
                   nlohmann::json{{"product", "gfl_hammer1"},
                                  {"text", "Only today! Get it now!\nSuper price for diamonds!"}});
           })),
           STATE_QA);
    button("Facebook", closes(opens([] { return Dialog::create<dialog::FacebookDialog>(); })),
           STATE_QA);
    button("Shuffling", closes(opens([] { return Dialog::create<dialog::ShufflingDialog>(); })),
           STATE_QA);
    button("No Internet", closes(opens([] { return Dialog::create<dialog::NoInternetDialog>(); })),
           STATE_QA);
    button("Logout Dialog", closes(opens([] {
               return Dialog::create<dialog::InfoDialog>("facebook_logout", "facebook_logout_desc");
           })),
           STATE_QA);
    if (state == STATE_DEFAULT || state == STATE_QA || state == STATE_QA_2)
        incCol();
    // The label is the player's id, or empty without data; a tap opens the developer log dialog.
    button(app().data ? app().data->playerId() : std::string(),
           closes([] { util::Log::showDevDialog(); }), -1, COLOR_PLAYER_ID);

    auto batch = [&opens](std::string item, std::int32_t count, std::string message) {
        return opens([item, count, message] {
            return Dialog::create<dialog::BatchDialog>(item, count, message);
        });
    };
    button("Facebook Reward", closes(batch("CONTINUES", 2, "free_bonus_desc_2")), STATE_QA);
    button("Smart D Bonus", closes(opens([] {
               return Dialog::create<dialog::smartDailyBonus::SmartDailyBonusDialog>();
           })),
           STATE_QA);
    button("Beaten Dialog",
           closes(opens([] { return Dialog::create<dialog::BeatenDialog>(true); })), STATE_QA);
    button("No Ads", closes(opens([] { return Dialog::create<dialog::NoAdsDialog>(); })), STATE_QA);
    button("All Levels Done",
           closes(opens([] { return Dialog::create<dialog::AllLevelsDoneDialog>(); })), STATE_QA);
    // The text is copied into desc and from there into the listener, because the tap comes long
    // after this loop and its variables are gone.
    for (const auto& [label, text] : {std::pair{"Purchase failed", "purchase_failed_desc1"},
                                      std::pair{"Purchase canceled", "purchase_failed_desc2"}}) {
        const std::string desc = text;
        button(label, closes(opens([desc] {
                   return Dialog::create<dialog::InfoDialog>("purchase_failed", desc);
               })),
               STATE_QA);
    }
    for (const auto& [label, product, discount] :
         {std::tuple{"starter pack", "gfl_starter", 40},
          std::tuple{"awesome pack", "gfl_awesome", 70},
          std::tuple{"ultimate pack", "gfl_ultimate", 90}}) {
        // The JSON library turns a list of pairs with string keys into an object, so the first
        // pass gives {"product": "gfl_starter", "discount": 40}. The listener keeps its own copy
        // of it.
        const nlohmann::json offer = {{"product", product}, {"discount", discount}};
        button(label, closes(opens([offer] {
                   return Dialog::create<dialog::pushSaleDialog::PushSaleDialog>(offer);
               })),
               STATE_QA);
    }
    button("Rate it !", stays(opens([] { return Dialog::create<dialog::rateUs::RateUsDialog>(); })),
           STATE_QA);
    button("Batch1 Reward", closes(batch("BOMBS", 1, "free_bonus_desc")), STATE_QA_2);
    button("Batch2 Reward", closes(batch("HAMMER", 1, "free_bonus_desc")), STATE_QA_2);
    button("Batch3 Reward", closes(batch("CROSS_BOMBS", 1, "free_bonus_desc")), STATE_QA_2);
    button("Batch4 Reward", closes(batch("COLOR_BOMBS", 1, "free_bonus_desc")), STATE_QA_2);
    button("Batch5 Reward", closes(batch("CONTINUES", 1, "free_bonus_desc")), STATE_QA_2);
    for (const auto& [label, share] :
         {std::pair{"Refill 0", 0.1}, std::pair{"Refill 0.5", 0.5}, std::pair{"Refill 1", 1.0}}) {
        const double value = share;
        button(label, stays([value] {
                   // This asks for the level directly instead of through levelScreenLocation(), so
                   // it depends on a level being there and not on which screen is current.
                   if (auto* level = location::GameLocation::instance();
                       level && level->starProgress)
                       level->starProgress->recastTimePercent(value);
               }),
               STATE_DEV);
    }
    button("back++ " + numberText(Main::bottomBackgroundBorderIOS), rebuilt([] {
               Main::bottomBackgroundBorderIOS += 20;
               // 200 is the last value kept: a tap at 180 gives 200, and the next one gives 220,
               // which wraps to 0.
               if (Main::bottomBackgroundBorderIOS > 200)
                   Main::bottomBackgroundBorderIOS = 0;
               // The offset is worked out before the screen is remade, so that the new screen is
               // laid out with the new value.
               Main::recalculateIPhoneXBottomOffset();
               refreshCurrentScreen();
           }),
           STATE_DEV);
    button("ResetQuestDate", stays([] {
               using specialEvents::xmasGift::data::SantaEventData;
               // The shift of 36,000,000 ms is ten hours: at 15:00 the first slot is dated 05:00
               // on the same day. Without such a slot nothing changes.
               if (auto* slot = SantaEventData::GetEventLevelDataByIndex(0))
                   slot->lastPlayTime = platform::core::DateText::localIso(
                       platform::core::Clock::device().nowMs() - QUEST_DATE_SHIFT_MS);
           }),
           STATE_DEV);
    button("CatchBug", stays([] {
               const auto* level = location::GameLocation::instance();
               if (!level)
                   return;
               for (const auto& [name, value] :
                    {std::pair{"isPaused", level->isPaused},
                     std::pair{"isChangingProcess", level->isChangingProcess},
                     std::pair{"isFallingProcess", level->isFallingProcess},
                     std::pair{"isRemovingProcess", level->isRemovingProcess},
                     std::pair{"isHammerProcess", level->isHammerProcess},
                     std::pair{"isRayProcess", level->isRayProcess},
                     std::pair{"isCompleted", level->isCompleted}})
                   util::Log::dev(std::string(name) + ": " + (value ? "true" : "false"));
           }),
           STATE_DEV);
    button("track mem", closes([] { MemoryTracker::gcAndCheck(); }), STATE_DEV);
    button("Pelk", stays([] { personalCheat(); }), STATE_DEV);

    if (state == STATE_TIME) {
        using managers::OnlineTimeManager;
        // Turns a time manager method and a signed count into a listener; a negative count moves
        // the clock back. The manager is looked up at each tap, so the buttons do nothing while
        // there is none.
        auto shift = [&stays](void (OnlineTimeManager::*call)(int), int count) {
            return stays([call, count] {
                if (const auto& time = app().onlineTimeManager)
                    ((*time).*call)(count);
            });
        };
        incCol();
        button("Add 1 Day", shift(&OnlineTimeManager::cheatsAddDay, 1), STATE_TIME);
        button("Remove 1 Day", shift(&OnlineTimeManager::cheatsAddDay, -1), STATE_TIME);
        incRow();
        button("Add 1 Hour", shift(&OnlineTimeManager::cheatsAddHour, 1), STATE_TIME);
        button("Remove 1 Hour", shift(&OnlineTimeManager::cheatsAddHour, -1), STATE_TIME);
        button("Add 5 Hour", shift(&OnlineTimeManager::cheatsAddHour, 5), STATE_TIME);
        button("Remove 5 Hour", shift(&OnlineTimeManager::cheatsAddHour, -5), STATE_TIME);
        incCol();
        button("Add 1 Minute", shift(&OnlineTimeManager::cheatsAddMinute, 1), STATE_TIME);
        button("Remove 1 Minute", shift(&OnlineTimeManager::cheatsAddMinute, -1), STATE_TIME);
        button("Add 10 Minute", shift(&OnlineTimeManager::cheatsAddMinute, 10), STATE_TIME);
        button("Remove 10 Minute", shift(&OnlineTimeManager::cheatsAddMinute, -10), STATE_TIME);
        incRow();
        button("Reset Cheats", stays([] {
                   if (const auto& time = app().onlineTimeManager)
                       time->cheatsReset();
               }),
               STATE_TIME);
    }
}

void Cheats::updateScreen(bool changeCheatMenu) {
    refreshCurrentScreen();
    // This toggles the menu: an open one closes and a closed one opens. Actions that close or
    // rebuild the menu themselves pass false, so that the two steps do not work against each
    // other.
    if (changeCheatMenu)
        switchCheatMenu();
}

void Cheats::refreshOnlineTime() {
    // The old label goes first, even if no new one follows. The text shows the time of this call
    // and does not tick; it is renewed when the menu is built and when the time manager reports a
    // new time.
    if (_onlineTime) {
        _onlineTime->removeFromParent();
        _onlineTime.reset();
    }
    if (!_menuOpen || !_content)
        return;
    const auto now = static_cast<std::int64_t>(util::ServerDate().date());
    _onlineTime = util::TextUtil::createTxt(0, 0, "Online time: " + dateTimeText(now),
                                            util::TextUtil::ZA_DOD_MAIN, 40, "right", 0xFFFF00);
    _onlineTime->setPosition(Main::stageWidth - adapt(MARGIN),
                             Main::stageHeight - _onlineTime->height());
    _content->addChild(_onlineTime);
}

bool Cheats::runAction(const std::string& label) {
    // The list still holds the last menu's actions after closing, since it is cleared only when a
    // new menu is built, so the open flag has to be tested here.
    if (!_menuOpen)
        return false;
    for (const auto& [text, listener] : _actions) {
        // The first matching label wins, and labels can repeat: with fastTime set, two buttons
        // read "Normal Time". A button without a listener still counts as found and gives true.
        if (text != label)
            continue;
        // A copy: the action may rebuild the menu, and with it this list.
        const auto action = listener;
        if (action)
            action();
        return true;
    }
    return false;
}

std::string Cheats::dateTimeText(std::int64_t ms) {
    // The offset is looked up for the given moment, so daylight saving follows the date shown and
    // not today's. At UTC+2 it is -120 minutes, which adds 7,200,000 ms: 1,700,000,000,000 is
    // 22:13:20 UTC on 2023-11-14 and prints as "2023-11-15 00:13:20".
    const std::int64_t local =
        ms - static_cast<std::int64_t>(platform::core::TimeZone::minutesBehindUtc(ms)) * 60000;
    const auto split = platform::core::CivilDate::splitMs(local);
    const auto date = platform::core::CivilDate::civilFromDays(split.days);
    // Milliseconds are cut off, not rounded. For 800 seconds into the day, the divisions below
    // give hour 0, minute 13 and second 20.
    const std::int64_t seconds = split.msOfDay / 1000;
    char text[64];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02u %02lld:%02lld:%02lld",
                  static_cast<long long>(date.year), date.month, date.day,
                  static_cast<long long>(seconds / 3600), static_cast<long long>(seconds / 60 % 60),
                  static_cast<long long>(seconds % 60));
    return text;
}

// 7. The actions ---------------------------------------------------------------------------------
void Cheats::closeMenu() {
    // switchCheatMenu() is a toggle, so without this test closing a closed menu would open it.
    if (_menuOpen)
        switchCheatMenu();
}

void Cheats::rebuildCheatMenu() {
    if (isDisposed)
        return;
    // The closing slide that starts here does not get to play: showCheatMenu() cancels it and
    // swaps the content at once. A menu that was closed ends up open.
    if (_menuOpen)
        hideCheatMenu();
    showCheatMenu();
    setCornerFull(true);
}

void Cheats::openLevels(int qtt) {
    auto data = app().data;
    if (!data || qtt <= 0)
        return;
    const std::int32_t last = data->maxLevelCount();
    const std::int32_t done = data->maxDoneLevel();
    // Below qtt done levels the result is qtt itself; from there on qtt more are added, up to the
    // last level. For qtt 20 and 250 levels, 5 done gives 20, 20 done gives 40 and 245 done gives
    // 250.
    const std::int32_t opened = done < qtt ? qtt : std::min(done + qtt, last);
    fitLevelLists(*data);
    // The last qtt levels up to the new mark get results, whether or not they were done before:
    // going from 20 to 40 fills indexes 20 to 39, while going from 245 to 250 also overwrites 230
    // to 244.
    for (std::int32_t i = std::max(0, opened - qtt); i < opened; ++i) {
        if (static_cast<std::size_t>(i) >= data->scores.size())
            break;
        data->scores[static_cast<std::size_t>(i)] = CHEAT_SCORE;
        data->stars[static_cast<std::size_t>(i)] = RandomUtil::generateRandom(1, 4);
    }
    data->setMaxDoneLevel(opened);
    data->write();
    // The data is written before the screen is remade, so the new screen is built on the new
    // progress. The menu is rebuilt last and stays open for another tap.
    updateScreen(false);
    rebuildCheatMenu();
}

void Cheats::openAll() {
    auto data = app().data;
    if (!data)
        return;
    const std::int32_t last = data->maxLevelCount();
    fitLevelLists(*data);
    // No bounds test is needed in the loop, because fitLevelLists() has just made both lists at
    // least this long. A count of zero skips the loop.
    for (std::int32_t i = 0; i < last; ++i) {
        data->scores[static_cast<std::size_t>(i)] = CHEAT_SCORE;
        data->stars[static_cast<std::size_t>(i)] = RandomUtil::generateRandom(1, 4);
    }
    data->setMaxDoneLevel(last);
    data->write();
    updateScreen(false);
    rebuildCheatMenu();
}

void Cheats::winLevel(int stars) {
    auto& application = app();
    // With a level in play the win goes through the level's own completion event and nothing is
    // written to the store here. On other screens the next undone level is marked as won directly
    // in the data.
    if (auto* level = levelScreenLocation()) {
        // Only one or two stars are forced, and before the event, so that its listeners see them.
        // With 3 the level keeps the star count it has at that moment.
        if (stars < 3 && level->starProgress)
            level->starProgress->starCount = stars;
        level->isCompleted = true;
        level->completedEvent->dispatch();
        closeMenu();
        return;
    }
    auto data = application.data;
    if (!data)
        return;
    const std::int32_t done = data->maxDoneLevel();
    // The count of done levels is also the index of the next one: with 12 done, index 12 is the
    // thirteenth level. At the maximum there is no next level, and the index would lie past the
    // playable ones.
    if (done >= data->maxLevelCount())
        return;
    fitLevelLists(*data);
    // Score and stars have to be in place before the new highest level is set, since that call
    // does the writing and no other write follows.
    data->scores[static_cast<std::size_t>(done)] = CHEAT_SCORE;
    data->stars[static_cast<std::size_t>(done)] = stars;
    // The new highest level writes the store.
    data->setMaxDoneLevel(done + 1);
    const auto& screens = application.screenManager;
    // Only the level map is redrawn and the menu closed. On other screens the menu stays open, so
    // several levels can be won in a row.
    if (screens &&
        std::dynamic_pointer_cast<screen::levelPack::LevelPack>(screens->currentScreen)) {
        updateScreen(false);
        closeMenu();
    }
}

void Cheats::nextLevel() {
    auto& application = app();
    auto data = application.data;
    if (!data || data->isLevelLaunchedFromEditor)
        return;
    // With a level present the game simply moves on: the number goes up and a new level screen is
    // made, while the skipped level is not marked as done.
    if (location::GameLocation::instance()) {
        ++data->levelNum;
        application.changeScreen(screen::LevelScreen::create());
        return;
    }
    const std::int32_t done = data->maxDoneLevel();
    if (done >= data->maxLevelCount())
        return;
    fitLevelLists(*data);
    // Without a level in play the next undone level counts as done with two stars. As in
    // winLevel(), they are set before the highest level, which writes the store.
    data->stars[static_cast<std::size_t>(done)] = 2;
    data->setMaxDoneLevel(done + 1);
    updateScreen(false);
    rebuildCheatMenu();
}

void Cheats::openWithStats(int n) {
    auto& application = app();
    auto data = application.data;
    if (!data)
        return;
    // Read before the highest level changes, because the loop uses the old value as the index of
    // the first newly opened level.
    const std::int32_t old = data->maxDoneLevel();
    const std::int32_t last = data->maxLevelCount();
    data->setMaxDoneLevel(std::min(old + n, last));
    fitLevelLists(*data);
    for (std::int32_t i = 0; i < n; ++i) {
        // The loop runs n times even near the end, so the statistics count n wins in any case,
        // while stars stop at the last level. With 248 of 250 done and n 6, indexes 248 and 249
        // get stars and six wins are counted.
        const std::int32_t index = old + i;
        if (index >= 0 && index < last)
            data->stars[static_cast<std::size_t>(index)] = 3;
        if (application.statisticManager)
            application.statisticManager->onCommonLevelWon();
    }
    // The stars were set after setMaxDoneLevel() had done its own write, so they need this one to
    // be stored.
    data->write();
    updateScreen(false);
    closeMenu();
}

void Cheats::openLevelUpDialog(int which) {
    // The menu starts to close first and the dialog follows after DIALOG_DELAY. The delayed call
    // keeps only the number, so it does not need the panel to be alive by then.
    closeMenu();
    // On whatever screen is current when the delay ends.
    MainJuggler::get().delayCall(
        [which] {
            using namespace specialEvents::levelUp;
            using dialog::Dialog;
            std::shared_ptr<Dialog> made;
            switch (which) {
                case 0:
                    made = Dialog::create<LevelUpWelcomeDialog>();
                    break;
                case 1:
                    made = Dialog::create<LevelUpFindKeyDialog>();
                    break;
                case 2:
                    made = Dialog::create<LevelUpKeyGoneDialog>();
                    break;
                default:
                    made = Dialog::create<LevelUpChestOpenDialog>();
                    break;
            }
            openOnCurrentScreen(made);
        },
        DIALOG_DELAY);
}

void Cheats::onRewardedAds() {
    const auto& manager = app().rewardedAdsManager;
    if (!manager)
        return;
    // Nothing is granted: the answer only spends the listeners (once-listeners cannot be
    // taken away one by one, so the other one goes with its own event's next answer).
    manager->adsWatchedEvent->listenOnce([] {});
    manager->adsWatchFailedEvent->listenOnce([] {});
    // The ad is asked for last, so both listeners are in place even if an answer comes during this
    // call.
    manager->tryToShowRewardedAd("cheats");
}

void Cheats::dummyError() {
    // Three messages have the indexes 0 to 2, so the random call below must leave out its upper
    // bound of 3. When adding a message, raise that bound as well.
    static constexpr const char* MESSAGES[] = {"FAKE: Dummy Error 1 ONE", "FAKE: Dummy Error 2 TWO",
                                               "FAKE: Dummy Error 3 THREE"};
    // Leaves the action to the shell's error capture, as any uncaught error.
    throw std::runtime_error(MESSAGES[RandomUtil::generateRandom(0, 3)]);
}

void Cheats::clearData() {
    auto& application = app();
    auto data = application.data;
    if (!data)
        return;
    // 1. The cloud, with the ids from before the reset; the answers are not awaited.
    const std::string playerId = data->playerId();
    const std::string deviceId = data->deviceId;
    cloud::ParseDB::instance().updatePlayer(
        nlohmann::json{{"maxDoneLevel", 0}, {"isPaid", false}, {"IAPs", 0}});
    // An empty id names no player, so the removals are skipped for it; the same goes for the
    // device id further down.
    if (application.cloudManager && !playerId.empty())
        application.cloudManager->removeLevelData(playerId, true);
    if (!playerId.empty())
        cloud::ParseDB::removePlayer(playerId, true);
    if (!deviceId.empty())
        cloud::ParseDB::instance().removeDevice(deviceId);
    // 2. Ads as for a player who never paid.
    config::Config::CONFIG()["paid"] = false;
    if (application.ads)
        application.ads->isBottomAds = true;
    data->wasAnyPurchase = false;
    // 3. The store back to first-launch values.
    const bool wasFacebookConnected = data->isFacebookConnected;
    // The Facebook flag was copied just before this, because step 4 depends on it and the store
    // may no longer hold it after clear().
    data->setMaxDoneLevel(0);
    data->clear();
    data->write();
    // 4. The social account goes too.
    if (application.fbManager && wasFacebookConnected) {
        // The logout may answer much later. The callback therefore holds the store weakly, looks
        // the application up again and does nothing if the store is gone by then.
        const std::weak_ptr<data::AppData> weakData = data;
        application.fbManager->logOut([weakData] {
            auto& current = app();
            auto store = weakData.lock();
            if (!store)
                return;
            store->isFacebookConnected = false;
            store->wasFBConnected = false;
            store->profilePictureBitmap.reset();
            // The store is cleared a second time, so anything saved between the request and the
            // answer is wiped too. The logout event comes after the write, and its listeners find
            // the cleared store.
            store->clear();
            store->write();
            if (current.fbManager)
                current.fbManager->facebookLogoutEvent->dispatch();
            if (current.cloudManager) {
                current.cloudManager->disconnectFb();
                current.cloudManager->fbFriendsData.clear();
            }
        });
    }
    // 5. The level-up event's progress.
    if (application.eventsManager && application.eventsManager->levelUp)
        application.eventsManager->levelUp->clearProgress();
    // 6. The publisher utility's own data, and the last remote configuration again.
    DIZeroroRezor::clearSavedData();
    DIZeroroRezor::setRemoteConfig(Main::REMOTE_CONFIG);
    // 7.
    updateScreen(false);
    rebuildCheatMenu();
}

void Cheats::switchSlowTime() {
    // Slow and fast exclude each other. Turning slow on while fast is active goes straight to the
    // slow values, and turning it off returns to the normal frame rate and a scale of 1, whatever
    // was set before.
    slowTime = !slowTime;
    fastTime = false;
    applyDisplaySpeed(slowTime ? SLOW_FRAME_RATE : NORMAL_FRAME_RATE,
                      slowTime ? SLOW_TIME_SCALE : 1.0);
}

void Cheats::switchFastTime() {
    fastTime = !fastTime;
    slowTime = false;
    applyDisplaySpeed(fastTime ? FAST_FRAME_RATE : NORMAL_FRAME_RATE,
                      fastTime ? FAST_TIME_SCALE : 1.0);
}

void Cheats::addTrash() {
    // A rate of zero or less ends the chain of delayed calls, because the next one is scheduled
    // only at the bottom.
    if (trashRate <= 0)
        return;
    for (int i = 0; i < trashRate; ++i) {
        // The memory held is worked out from the number of bitmaps at four bytes a pixel. The cast
        // comes first so that the product is computed in 64 bits; with a side of 1024 each bitmap
        // would count as 4 MiB.
        const std::uint64_t held =
            static_cast<std::uint64_t>(trash.size()) * TRASH_SIZE * TRASH_SIZE * 4;
        // The next bitmap is counted in before it is made, so the total computed here does not go
        // over the limit. Returning also skips the next delayed call, while the bitmaps made so
        // far stay in the list.
        if (held + std::uint64_t{TRASH_SIZE} * TRASH_SIZE * 4 > TRASH_LIMIT_BYTES) {
            platform::core::Log::warning(
                TAG, "memory stress test stops at " + std::to_string(held >> 20) + " MiB held");
            return;
        }
        auto bitmap = platform::display::BitmapData::create(TRASH_SIZE, TRASH_SIZE, true, 0);
        if (!bitmap) {
            platform::core::Log::warning(TAG, "memory stress test stops: an allocation failed at " +
                                                  std::to_string(held >> 20) + " MiB held");
            return;
        }
        bitmap->drawRect({0, 0, TRASH_SIZE, TRASH_SIZE}, 0xFF0000, 0.7);
        trash.push_back(std::move(bitmap));
    }
    // Each step schedules the next one and needs no panel, so the test goes on after the menu has
    // closed, until one of the returns above is reached.
    MainJuggler::get().delayCall([] { addTrash(); }, TRASH_STEP_SECONDS);
}

// 5. Keys ---------------------------------------------------------------------------------------
void Cheats::onKeyDown(int keyCode) {
    if (isDisposed)
        return;
    // The keys act whether the menu is open or not, and on all screens. S starts a shuffle
    // directly, without passing through a button or the action list.
    switch (keyCode) {
        case KEY_S:
            // Nothing without a level in play.
            location::managers::ShufflingManager::start();
            break;
        case KEY_R:
            updateScreen();
            break;
        case KEY_CTRL:
            switchCheatMenu();
            break;
        case KEY_Q:
            onInstantCheat();
            break;
        default:
            break;
    }
}

}  // namespace project::cheats
