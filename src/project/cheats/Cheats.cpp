#include "project/cheats/Cheats.h"

#include <cstdio>

#include "Main.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "orrinFramework/util/EventSender.h"
#include "orrinFramework/util/LayoutHelper.h"
#include "platform/app/KeyboardEvent.h"
#include "platform/app/Runtime.h"
#include "platform/core/CivilDate.h"
#include "platform/core/TimeZone.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/tween/Transitions.h"
#include "project/app/AppLayers.h"
#include "project/app/Application.h"
#include "project/buttons/LanguageButton.h"
#include "project/buttons/TextButton.h"
#include "project/data/AppData.h"
#include "project/location/managers/ShufflingManager.h"
#include "project/managers/OnlineTimeManager.h"
#include "project/screen/LevelScreen.h"
#include "project/screen/ScreenManager.h"
#include "project/screen/levelPack/LevelPack.h"
#include "project/screen/mainMenu/MainMenu.h"
#include "project/specialEvents/pot/PotManager.h"
#include "project/util/ButtonUtil.h"
#include "project/util/ServerDate.h"
#include "project/util/TextUtil.h"

namespace project::cheats {

using orrinFramework::motion::MainJuggler;
using orrinFramework::util::DeviceAdapt;
using platform::display::Point;
using platform::tween::Transitions;

namespace {

double adapt(double designUnits) {
    return DeviceAdapt::adaptSize(designUnits);
}

// A number as a label shows it: whole numbers without a decimal point.
std::string numberText(double value) {
    if (value == static_cast<double>(static_cast<long long>(value)))
        return std::to_string(static_cast<long long>(value));
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

}  // namespace

// 3. Making -------------------------------------------------------------------------------------
std::shared_ptr<Cheats> Cheats::create() {
    auto cheats = std::make_shared<Cheats>();
    cheats->start();
    return cheats;
}

void Cheats::start() {
    auto& application = app();
    // The layout tool on the native stage; a second panel fails here with its
    // "LayoutHelper is Singleton", before anything else is made.
    auto* runtime = platform::app::Runtime::current();
    _layoutHelper =
        orrinFramework::util::LayoutHelper::create(runtime ? runtime->stage() : nullptr);
    _content = platform::display::Sprite::create();
    if (application.layers)
        application.layers->cheat->addChild(_content);

    const std::weak_ptr<Cheats> weak = std::static_pointer_cast<Cheats>(shared_from_this());
    if (runtime) {
        _keyListener = runtime->addKeyListener([weak](platform::app::KeyboardEvent& event) {
            if (!event.isKeyDown())
                return;
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->onKeyDown(event.keyCode());
        });
    }
    if (application.onlineTimeManager) {
        application.onlineTimeManager->onTimeReceivedEvent->addListener([weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->refreshOnlineTime();
        });
    }
}

void Cheats::onCommonLoaded() {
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
    _cornerButton->setAlpha(0);
    setCornerFull(false);
    if (app().layers)
        app().layers->cheat->addChild(_cornerButton);
}

void Cheats::setEnabled(bool enabled) {
    if (_cornerButton)
        _cornerButton->setVisible(enabled);
}

void Cheats::onInstantCheat() {
    if (onQCheat) {
        onQCheat();
        return;
    }
    // The personal cheat of the "Pelk" button comes with the buttons' actions.
}

void Cheats::resetSharedState() {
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
    _cornerButton->setWidth(full ? Main::stageWidth : adapt(CORNER_SIZE));
    _cornerButton->setHeight(full ? Main::stageHeight : adapt(CORNER_SIZE));
}

void Cheats::destroy() {
    if (isDisposed)
        return;
    if (_keyListener != 0) {
        if (auto* runtime = platform::app::Runtime::current())
            runtime->removeKeyListener(_keyListener);
        _keyListener = 0;
    }
    for (const auto& object :
         {std::static_pointer_cast<platform::display::DisplayObject>(_content),
          std::static_pointer_cast<platform::display::DisplayObject>(_cornerButton)}) {
        if (!object)
            continue;
        MainJuggler::get().removeTweens(object);
        object->removeFromParent();
    }
    if (_buttonsBox)
        MainJuggler::get().removeTweens(_buttonsBox);
    if (_backButton)
        MainJuggler::get().removeTweens(_backButton);
    _buttons.clear();
    if (_layoutHelper) {
        _layoutHelper->dispose();
        _layoutHelper.reset();
    }
    View::destroy();
}

// 4. The menu -----------------------------------------------------------------------------------
void Cheats::switchCheatMenu() {
    if (isDisposed)
        return;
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
    state = newState;
    if (_menuOpen)
        hideCheatMenu();
    showCheatMenu();
    setCornerFull(true);
}

void Cheats::showCheatMenu() {
    auto& application = app();
    _row = 0;
    _col = 0;
    if (_content) {
        MainJuggler::get().removeTweens(_content);
        _content->removeFromParent();
    }
    if (_buttonsBox)
        MainJuggler::get().removeTweens(_buttonsBox);
    if (_backButton)
        MainJuggler::get().removeTweens(_backButton);
    _buttons.clear();
    _languageButton.reset();
    _content = platform::display::Sprite::create();
    _buttonsBox = platform::display::Sprite::create();
    _content->addChild(_buttonsBox);
    // Above the corner button, which lies under the menu while it is open.
    if (application.layers)
        application.layers->cheat->addChild(_content);

    addButtons();

    _menuOpen = true;
    refreshOnlineTime();
    _buildDate.reset();
    if (application.buildDate) {
        _buildDate = util::TextUtil::createTxt(0, 0, dateTimeText(*application.buildDate),
                                               util::TextUtil::ZA_DOD_MAIN, 60);
        _buildDate->setPosition(0, Main::stageHeight - _buildDate->height());
        _content->addChild(_buildDate);
    }

    const double boxHeight = _buttonsBox->height();
    _buttonsBox->setY(-boxHeight);
    MainJuggler::get().tween(_buttonsBox, SLIDE_TIME, {{"y", 0}},
                             {.transition = std::string(Transitions::EASE_OUT)});

    const std::weak_ptr<Cheats> weak = std::static_pointer_cast<Cheats>(shared_from_this());
    _backButton = util::ButtonUtil::createButton(
        "blackBack", "", std::nullopt,
        [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed && self->_menuOpen)
                self->switchCheatMenu();
        },
        application.commonAtlas);
    _backButton->setWidth(Main::stageWidth);
    _backButton->setHeight(Main::stageHeight);
    _backButton->setAlpha(0);
    _content->addChildAt(_backButton, 0);
    MainJuggler::get().tween(_backButton, SLIDE_TIME, {{"alpha", 1}});
}

void Cheats::hideCheatMenu() {
    _row = 0;
    _menuOpen = false;
    _onlineTime.reset();
    if (!_buttonsBox)
        return;
    MainJuggler::get().removeTweens(_buttonsBox);
    if (_backButton)
        MainJuggler::get().removeTweens(_backButton);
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
    auto button = util::ButtonUtil::createTextButton(width, txt, Point{x, y},
                                                     [listener = std::move(listener)] {
                                                         if (listener)
                                                             listener();
                                                     });
    if (button->txt)
        button->txt->setColor(color);
    _buttonsBox->addChild(button);
    _buttons.push_back(button);
    return button;
}

std::shared_ptr<buttons::TextButton> Cheats::createNewButton(const std::string& txt,
                                                             std::function<void()> listener,
                                                             int stateToShowAt,
                                                             std::uint32_t aColor) {
    if (stateToShowAt != -1 && stateToShowAt != state)
        return nullptr;
    if (stateToShowAt != -1 && aColor == COLOR_TEXT_DEFAULT)
        aColor = COLOR_TEXT_STATES;
    if (!_buttonsBox)
        return nullptr;
    auto button = placeButton(txt, std::move(listener), MARGIN + _col * (MARGIN_2 + MARGIN),
                              MARGIN + _row * (MARGIN_1 + MARGIN), BUTTON_WIDTH, aColor);
    ++_row;
    return button;
}

void Cheats::addHalfButtons(const std::string& left, const std::string& right, int stateToShowAt) {
    if (stateToShowAt != state || !_buttonsBox)
        return;
    // Two buttons of half the width share one row.
    const int half = BUTTON_WIDTH / 2;
    const double x = MARGIN + _col * (MARGIN_2 + MARGIN);
    const double y = MARGIN + _row * (MARGIN_1 + MARGIN);
    placeButton(left, nullptr, x, y, half, COLOR_TEXT_STATES);
    placeButton(right, nullptr, x + half, y, half, COLOR_TEXT_STATES);
    ++_row;
}

// The buttons of every tab in their one creation order; those of other tabs are skipped. Until
// the actions are built only "...", the tab selectors and the keys act: the other buttons stand
// in their places.
void Cheats::addButtons() {
    const std::weak_ptr<Cheats> weak = std::static_pointer_cast<Cheats>(shared_from_this());
    auto act = [weak](void (Cheats::*method)()) {
        return [weak, method] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                ((*self).*method)();
        };
    };
    auto button = [this](const std::string& txt, int tab = -1,
                         std::uint32_t color = COLOR_TEXT_DEFAULT) {
        createNewButton(txt, nullptr, tab, color);
    };
    auto buttons = [&](std::initializer_list<const char*> labels, int tab) {
        for (const char* label : labels)
            button(label, tab);
    };

    // First column, on every tab.
    createNewButton("...", act(&Cheats::switchCheatMenu), -1, COLOR_CLOSE);
    for (int tab = 0; tab < static_cast<int>(STATE_NAMES.size()); ++tab) {
        createNewButton(
            STATE_NAMES[tab],
            [weak, tab] {
                if (auto self = weak.lock(); self && !self->isDisposed)
                    self->changeState(tab);
            },
            -1, tab == state ? COLOR_TEXT_STATE_SELECTED : COLOR_TEXT_STATE);
    }
    button("show fps", STATE_DEV);
    button("clear data", -1, COLOR_DANGER);
    button("remove half time", STATE_QA);
    button("RewADs", STATE_DEFAULT);
    incCol();

    // Second column.
    if (state == STATE_QA) {
        const double x = MARGIN + _col * (MARGIN_2 + MARGIN) + LANGUAGE_BUTTON_DX;
        _languageButton = buttons::LanguageButton::create(
            util::ButtonUtil::adaptPoint(Point{x, LANGUAGE_BUTTON_Y}));
        _buttonsBox->addChild(_languageButton);
        incRow();
        incRow();
    }
    buttons({"LevelPack", ".level editor", ".edit level", ".levels"}, STATE_QA);
    button("restart", -1, COLOR_DANGER);
    buttons({"open all", "open 20"}, STATE_QA_2);
    button("open 72");
    buttons({"endlessLevels", "santaDaily", "Clear Stars", "Win 1 star", "Win 2 star"}, STATE_QA);
    buttons({"open 250", "Reusable dialogs"}, STATE_QA_2);
    button("Dummy Error", STATE_QA_2, COLOR_DANGER);
    button("Crashlytics Crash", STATE_QA_2, COLOR_CRASH);
    addHalfButtons("T R A S H", "S T O P", STATE_QA_2);
    buttons({"Boosters +5", slowTime ? "Normal Time" : "Slow Time",
             fastTime ? "Normal Time" : "Fast Time", "Quad Time", "switch Time 5", "switch Time 10",
             "switch Time 30", "switch left-right"},
            STATE_DEV);
    button(
        "Pot add (" + std::to_string(specialEvents::pot::PotManager::totalBoostersWonCount()) + ")",
        STATE_EVENTS);
    buttons({"Pot +5", "Pot clear", "Pot Log"}, STATE_EVENTS);
    // The competition's own buttons (with their own column breaks) come in with the
    // competition cheats, through createNewButton, incRow and incCol.
    buttons({"Welcome Dialog", "Find Key Dialog", "Key Gone Dialog", "Open Dialog", "MaxDone - 10",
             "ChestLevel-", "ChestLevel+"},
            STATE_LEVEL_UP);
    if (state == STATE_LEVEL_UP)
        incCol();
    buttons({"open 6 with stats", "open 2 with stats"}, STATE_LEVEL_UP);
    if (state != STATE_COMPETITION && state != STATE_TIME)
        incCol();

    // The buttons shared by every tab.
    buttons({"Win Level", "PreComplete", "PreDefeat Level", "Defeat Level", "Next Level",
             "ShowBanner", "ShowFS", "DelAcc"},
            -1);
    buttons(
        {"Help Dialog", "Awesome Deal", "Facebook", "Shuffling", "No Internet", "Logout Dialog"},
        STATE_QA);
    if (state == STATE_DEFAULT || state == STATE_QA || state == STATE_QA_2)
        incCol();
    button(app().data ? app().data->playerId() : std::string(), -1, COLOR_PLAYER_ID);

    buttons({"Facebook Reward", "Smart D Bonus", "Beaten Dialog", "No Ads", "All Levels Done",
             "Purchase failed", "Purchase canceled", "starter pack", "awesome pack",
             "ultimate pack", "Rate it !"},
            STATE_QA);
    buttons({"Batch1 Reward", "Batch2 Reward", "Batch3 Reward", "Batch4 Reward", "Batch5 Reward"},
            STATE_QA_2);
    buttons({"Refill 0", "Refill 0.5", "Refill 1"}, STATE_DEV);
    button("back++ " + numberText(Main::bottomBackgroundBorderIOS), STATE_DEV);
    buttons({"ResetQuestDate", "CatchBug", "track mem", "Pelk"}, STATE_DEV);

    if (state == STATE_TIME) {
        incCol();
        buttons({"Add 1 Day", "Remove 1 Day"}, STATE_TIME);
        incRow();
        buttons({"Add 1 Hour", "Remove 1 Hour", "Add 5 Hour", "Remove 5 Hour"}, STATE_TIME);
        incCol();
        buttons({"Add 1 Minute", "Remove 1 Minute", "Add 10 Minute", "Remove 10 Minute"},
                STATE_TIME);
        incRow();
        button("Reset Cheats", STATE_TIME);
    }
}

void Cheats::updateScreen(bool changeCheatMenu) {
    auto& application = app();
    const auto current =
        application.screenManager ? application.screenManager->currentScreen : nullptr;
    if (std::dynamic_pointer_cast<screen::LevelScreen>(current))
        application.changeScreen(screen::LevelScreen::create(), false);
    else if (std::dynamic_pointer_cast<screen::mainMenu::MainMenu>(current))
        application.changeScreen(screen::mainMenu::MainMenu::create(), false);
    else if (std::dynamic_pointer_cast<screen::levelPack::LevelPack>(current))
        application.changeScreen(screen::levelPack::LevelPack::create(), false);
    if (changeCheatMenu)
        switchCheatMenu();
}

void Cheats::refreshOnlineTime() {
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

std::string Cheats::dateTimeText(std::int64_t ms) {
    const std::int64_t local =
        ms - static_cast<std::int64_t>(platform::core::TimeZone::minutesBehindUtc(ms)) * 60000;
    const auto split = platform::core::CivilDate::splitMs(local);
    const auto date = platform::core::CivilDate::civilFromDays(split.days);
    const std::int64_t seconds = split.msOfDay / 1000;
    char text[64];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02u %02lld:%02lld:%02lld",
                  static_cast<long long>(date.year), date.month, date.day,
                  static_cast<long long>(seconds / 3600), static_cast<long long>(seconds / 60 % 60),
                  static_cast<long long>(seconds % 60));
    return text;
}

// 5. Keys ---------------------------------------------------------------------------------------
void Cheats::onKeyDown(int keyCode) {
    if (isDisposed)
        return;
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
