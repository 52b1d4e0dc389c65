#pragma once
// The developer's cheat panel on the topmost layer (`cheat` of AppLayers): an invisible corner
// button opens a full-stage menu of text buttons sorted into eight tabs; S, R, Ctrl and Q act as
// shortcuts. Only a developer build holds it, and only --dev-tools makes it (Application).
//
// Sections: 1. tabs, layout and colours  2. shared test state  3. making  4. the menu and its
//           grid  5. keys  6. what tests read  7. the actions (Cheats.cpp, Cheats actions)
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "project/abstract/View.h"

namespace platform::display {
class BitmapData;
class Sprite;
class TextField;
}  // namespace platform::display
namespace orrinFramework::util {
class LayoutHelper;
}
namespace project::buttons {
class TouchButton;
class TextButton;
}  // namespace project::buttons

namespace project::cheats {

class Cheats : public abstract::View {
public:
    // 1. Tabs, layout and colours ----------------------------------------------------------------
    static constexpr int STATE_DEFAULT = 0;
    static constexpr int STATE_QA = 1;
    static constexpr int STATE_QA_2 = 2;
    static constexpr int STATE_DEV = 3;
    static constexpr int STATE_EVENTS = 4;
    static constexpr int STATE_COMPETITION = 5;
    static constexpr int STATE_LEVEL_UP = 6;
    static constexpr int STATE_TIME = 7;
    static constexpr std::array<const char*, 8> STATE_NAMES = {
        "DEFAULT", "QA", "QA 2", "DEV", "EVENTS", "COMPETITION", "LEVEL UP", "TIME"};

    // Design units: the margin, the row height and the column width.
    static constexpr int MARGIN = 10;
    static constexpr int MARGIN_1 = 100;
    static constexpr int MARGIN_2 = 480;
    static constexpr int BUTTON_WIDTH = 460;
    static constexpr int CORNER_SIZE = 140;
    // The language button's place on the QA tab, from its column's left edge and the stage's top.
    static constexpr int LANGUAGE_BUTTON_DX = 140;
    static constexpr int LANGUAGE_BUTTON_Y = 10;
    static constexpr double SLIDE_TIME = 0.3;

    static constexpr std::uint32_t COLOR_TEXT_DEFAULT = 0x0066AA;         // on every tab
    static constexpr std::uint32_t COLOR_TEXT_STATES = 0x223344;          // on one tab
    static constexpr std::uint32_t COLOR_TEXT_STATE = 0x331133;           // a tab selector
    static constexpr std::uint32_t COLOR_TEXT_STATE_SELECTED = 0x881188;  // the selected one
    static constexpr std::uint32_t COLOR_CLOSE = 0x5599CC;                // "..."
    static constexpr std::uint32_t COLOR_DANGER = 0x770000;  // "clear data", "restart", ...
    static constexpr std::uint32_t COLOR_CRASH = 0xFF0000;
    static constexpr std::uint32_t COLOR_PLAYER_ID = 0x111111;

    static constexpr int KEY_S = 83;
    static constexpr int KEY_R = 82;
    static constexpr int KEY_CTRL = 17;
    static constexpr int KEY_Q = 81;

    // 2. Shared test state (one per process, never saved) -----------------------------------
    static inline int state = STATE_DEFAULT;  // the selected tab, kept across openings
    static inline bool slowTime = false;
    static inline bool fastTime = false;
    // The DEV tab's test time (0, 5, 10 or 30); the level countdown clears it near its end.
    static inline int cheatedTime = 0;
    // Memory held by the stress test, and the bitmaps it adds a second.
    static inline std::vector<std::shared_ptr<platform::display::BitmapData>> trash;
    static inline int trashRate = 1;
    // The stress test's bitmaps (pixels a side), and the most it holds: past it, or at a failed
    // allocation, it stops adding and says so in the log rather than end the process.
    static constexpr int TRASH_SIZE = 1000;
    static constexpr std::uint64_t TRASH_LIMIT_BYTES = std::uint64_t{2} << 30;
    static constexpr double TRASH_STEP_SECONDS = 1;
    // Slow and fast display: the native frame rate and the main clock's time scale.
    static constexpr int SLOW_FRAME_RATE = 6;
    static constexpr int NORMAL_FRAME_RATE = 60;
    static constexpr int FAST_FRAME_RATE = 240;
    static constexpr double SLOW_TIME_SCALE = 0.1;
    static constexpr double FAST_TIME_SCALE = 4;
    // The level dialogs of the LEVEL UP tab open this long after the tap (main clock seconds).
    static constexpr double DIALOG_DELAY = 0.5;
    // What the level-opening rules give each level they open.
    static constexpr std::int32_t CHEAT_SCORE = 500;
    // Run by the Q key instead of the personal cheat, when set.
    static inline std::function<void()> onQCheat;

    // 3. Making ----------------------------------------------------------------------------------
    // The layout tool (LayoutHelper) on the native stage, the panel's content container on the
    // cheat layer, the key listener on the native stage and the online-time refresh. Once the
    // managers exist; a second panel fails with "LayoutHelper is Singleton".
    static std::shared_ptr<Cheats> create();
    Cheats() = default;
    // The corner button, once the common atlas is there.
    void onCommonLoaded();
    // Shows or hides the corner button (the level editor hides it while it runs).
    void setEnabled(bool enabled);
    // The Q key: onQCheat when set, else the personal cheat.
    static void onInstantCheat();
    // Back to the start values of the shared state (tests).
    static void resetSharedState();

    // 4. The menu and its grid (the competition tab's buttons are made with these too) ---------
    // One grid button at the cursor, or nothing when it belongs to another tab than the
    // selected one. A one-tab button left at the default colour takes COLOR_TEXT_STATES.
    std::shared_ptr<buttons::TextButton> createNewButton(const std::string& txt,
                                                         std::function<void()> listener,
                                                         int stateToShowAt = -1,
                                                         std::uint32_t aColor = COLOR_TEXT_DEFAULT);
    void incRow() { ++_row; }
    void incCol() {
        _row = 0;
        ++_col;
    }
    // Replaces the level screen, the main menu or the level map by a new one (no gate); then,
    // with changeCheatMenu, toggles the menu.
    void updateScreen(bool changeCheatMenu = true);
    void switchCheatMenu();
    // Selects a tab: the menu closes and is built again at once, the new tab sliding in.
    void changeState(int newState);
    bool isMenuOpen() const { return _menuOpen; }

    // 5. Keys ------------------------------------------------------------------------------------
    // A key-down on the native stage, whether the menu is open or not.
    void onKeyDown(int keyCode);

    // 6. What tests read -----------------------------------------------------------------------
    const std::shared_ptr<buttons::TouchButton>& cornerButton() const { return _cornerButton; }
    // The menu's buttons in creation order (empty while closed).
    const std::vector<std::shared_ptr<buttons::TextButton>>& menuButtons() const {
        return _buttons;
    }
    const std::shared_ptr<platform::display::Sprite>& buttonContainer() const {
        return _buttonsBox;
    }
    const std::shared_ptr<buttons::TouchButton>& backButton() const { return _backButton; }
    const std::shared_ptr<buttons::TouchButton>& languageButton() const { return _languageButton; }
    const std::shared_ptr<platform::display::TextField>& onlineTimeText() const {
        return _onlineTime;
    }
    const std::shared_ptr<platform::display::TextField>& buildDateText() const {
        return _buildDate;
    }
    // Runs the action of the shown button with that label, as a tap does; false when the menu
    // shows none (closed, or on another tab).
    bool runAction(const std::string& label);
    // "YYYY-MM-DD HH:MM:SS" of an instant (ms since 1970) in the device's local time.
    static std::string dateTimeText(std::int64_t ms);

    void destroy() override;

    // 7. The actions ----------------------------------------------------------------------------
    // The level-opening rule: maxDoneLevel to qtt (below it) or qtt further (at most the last
    // level); the qtt levels ending there get CHEAT_SCORE and 1 to 3 stars; write; refresh;
    // the menu is rebuilt.
    void openLevels(int qtt);
    // "open all": every level opened with CHEAT_SCORE and 1 to 3 stars.
    void openAll();
    // The progress reset of "clear data", in its seven steps.
    void clearData();
    // The slow and fast display toggles; each clears the other mode.
    static void switchSlowTime();
    static void switchFastTime();
    // One step of the memory stress test: trashRate bitmaps, then the next step a second later.
    static void addTrash();
    // The menu closes and is built again at once, with fresh labels.
    void rebuildCheatMenu();

private:
    void start();
    void closeMenu();
    void winLevel(int stars);
    void nextLevel();
    void openWithStats(int n);
    void openLevelUpDialog(int which);
    void onRewardedAds();
    void dummyError();
    void showCheatMenu();
    void hideCheatMenu();
    void addButtons();
    void addHalfButtons(const std::string& left, std::function<void()> leftListener,
                        const std::string& right, std::function<void()> rightListener,
                        int stateToShowAt);
    void refreshOnlineTime();
    void setCornerFull(bool full);
    std::shared_ptr<buttons::TextButton> placeButton(const std::string& txt,
                                                     std::function<void()> listener, double x,
                                                     double y, int width, std::uint32_t color);

    bool _menuOpen = false;
    int _row = 0;
    int _col = 0;
    std::shared_ptr<buttons::TouchButton> _cornerButton;
    std::shared_ptr<platform::display::Sprite> _content;
    std::shared_ptr<platform::display::Sprite> _buttonsBox;
    std::shared_ptr<buttons::TouchButton> _backButton;
    std::shared_ptr<buttons::TouchButton> _languageButton;
    std::shared_ptr<platform::display::TextField> _onlineTime;
    std::shared_ptr<platform::display::TextField> _buildDate;
    std::vector<std::shared_ptr<buttons::TextButton>> _buttons;
    // The listener of each shown button, in creation order.
    std::vector<std::pair<std::string, std::function<void()>>> _actions;
    std::uint64_t _keyListener = 0;
    std::shared_ptr<orrinFramework::util::LayoutHelper> _layoutHelper;
};

}  // namespace project::cheats
