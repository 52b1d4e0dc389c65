/*
 * Builds the editor's controls and turns touches on them into calls on the current EditorLocation.
 * The tool panels are stored on the location, while this class keeps activePanel, which the
 * location compares with its own pointers to find the tool for a touched cell. Play packs the
 * grids and the settings into an editing level and hands it to TestPlay; Levels and Save go
 * through registered functions kept outside the panel. The size, Save and Levels handlers do
 * nothing when the editor, data or function they need is absent.
 */
#include "project/editor/EditorBigPanel.h"

#include <algorithm>

#include "Main.h"
#include "platform/core/ServiceContext.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "project/app/Application.h"
#include "project/buttons/TextButton.h"
#include "project/buttons/TouchButton.h"
#include "project/data/AppData.h"
#include "project/data/EditingLevelData.h"
#include "project/editor/BonusPanel.h"
#include "project/editor/ColorCountIndicatorPanel.h"
#include "project/editor/ColorCountPanel.h"
#include "project/editor/CopyPanel.h"
#include "project/editor/EditorLocation.h"
#include "project/editor/HexPanel.h"
#include "project/editor/LevelNumPanel.h"
#include "project/editor/LevelScorePanel.h"
#include "project/editor/LevelTimePanel.h"
#include "project/editor/LockPanel.h"
#include "project/editor/PrivateLevelPanel.h"
#include "project/editor/TestPlay.h"
#include "project/location/Engine.h"
#include "project/location/LevelLayers.h"
#include "project/screen/Screen.h"
#include "project/util/ButtonUtil.h"
#include "project/util/ImageUtil.h"

namespace project::editor {

namespace {
constexpr double PANEL_X = 8;
constexpr double TEXT_BUTTON_WIDTH = 200;
constexpr double TEXT_BUTTON_SCALE = 0.8;
constexpr double SIZE_BUTTON_SIZE = 70;

// Held by the current service context and not by a panel, so both functions can be registered
// before a panel exists and stay when one is destroyed.
struct Hooks {
    EditorBigPanel::ScreenMaker browser;
    EditorBigPanel::LevelSaver saver;
};
Hooks& hooks() {
    return platform::core::ServiceContext::current().get<Hooks>();
}
}  // namespace

// 1. Making --------------------------------------------------------------------------------------
std::shared_ptr<EditorBigPanel> EditorBigPanel::create() {
    // Building is a separate step because the button makers call shared_from_this(), which throws
    // until a shared_ptr owns the panel.
    auto panel = std::make_shared<EditorBigPanel>();
    panel->build();
    return panel;
}

// The order matters: the other steps add to the content, the strips go in before the buttons so
// that they lie beneath them, and createStrips() sets the rightStripX that createSettingsPanels()
// reads.
void EditorBigPanel::build() {
    auto l = layers();
    createContent(l ? l->gameMenu : nullptr);
    createStrips();
    createSizeButtons();
    createToolPanels();
    createTextButtons();
    createSettingsPanels();
}

void EditorBigPanel::createStrips() {
    // Dividing by adaptSize(1) turns stage pixels into design units: if one unit were 0.5 pixels,
    // a stage 1000 high would be 2000 units.
    const double height = Main::stageHeight / adaptSize(1);
    const double width = Main::stageWidth / adaptSize(1);
    rightStripX = width - RIGHT_STRIP_WIDTH;
    content->addChild(util::ImageUtil::createSquare("blackBack", 0, 0, LEFT_STRIP_WIDTH, height));
    content->addChild(
        util::ImageUtil::createSquare("blackBack", rightStripX, 0, RIGHT_STRIP_WIDTH, height));
}

std::shared_ptr<buttons::TouchButton> EditorBigPanel::sizeButton(const char* sign, double x,
                                                                 double y,
                                                                 void (EditorBigPanel::*action)()) {
    const std::weak_ptr<EditorBigPanel> weak =
        std::static_pointer_cast<EditorBigPanel>(shared_from_this());
    auto button = util::ButtonUtil::createButton("editor_btn", sign, std::nullopt, [weak, action] {
        // The panel may be gone, or destroyed but still referenced, when the touch arrives; both
        // cases are ignored.
        if (auto self = weak.lock(); self && !self->isDisposed)
            ((*self).*action)();
    });
    // Placed by its centre.
    button->alignPivot();
    button->setWidth(adaptSize(SIZE_BUTTON_SIZE));
    button->setHeight(adaptSize(SIZE_BUTTON_SIZE));
    button->setX(adaptSize(x));
    button->setY(adaptSize(y));
    content->addChild(button);
    return button;
}

void EditorBigPanel::createSizeButtons() {
    const double bottom = Main::stageHeight / adaptSize(1);
    const double middle = LEFT_STRIP_WIDTH / 2;
    // Gives 40, so the side buttons stand at x 40 and 140 in the 180 wide strip, covering 5 to 75
    // and 105 to 175. The rows are 80 apart, which leaves 10 units between buttons 70 high.
    const double side = SIZE_BUTTON_SIZE / 2 + 5;
    _rowPlus = sizeButton("editor_plus_sign", middle, bottom - 200, &EditorBigPanel::onRowPlus);
    _colMinus = sizeButton("editor_minus_sign", side, bottom - 120, &EditorBigPanel::onColMinus);
    _colPlus = sizeButton("editor_plus_sign", LEFT_STRIP_WIDTH - side, bottom - 120,
                          &EditorBigPanel::onColPlus);
    _rowMinus = sizeButton("editor_minus_sign", middle, bottom - 40, &EditorBigPanel::onRowMinus);
}

void EditorBigPanel::createToolPanels() {
    auto* location = editor();
    if (!location)
        return;
    // Kept on the location because applyTool() tells the tools apart by comparing these pointers
    // with activePanel.
    location->hexPanel =
        EditorPanel::create<HexPanel>(platform::display::Point{PANEL_X, 330}, "ele", true);
    location->lockPanel =
        EditorPanel::create<LockPanel>(platform::display::Point{PANEL_X, 530}, "lock");
    location->bonusPanel =
        EditorPanel::create<BonusPanel>(platform::display::Point{PANEL_X, 730}, "bon");
    location->hexPanel->setChoice(4);
    for (const std::shared_ptr<EditorPanel>& panel :
         {std::static_pointer_cast<EditorPanel>(location->hexPanel),
          std::static_pointer_cast<EditorPanel>(location->lockPanel),
          std::static_pointer_cast<EditorPanel>(location->bonusPanel)}) {
        addChild(panel);
        panel->activateEvent->addListener(this, &EditorBigPanel::onPanelActivate);
    }
    // Set directly, since the element panel was already created active; going through
    // onActivatePanel() would switch it on a second time.
    activePanel = location->hexPanel;
}

std::shared_ptr<CopyPanel> EditorBigPanel::createCopyPanel() {
    auto* location = editor();
    if (!location)
        return nullptr;
    // Starts inactive and joins the same switching as the other tools through the shared listener.
    location->copyPanel =
        EditorPanel::create<CopyPanel>(platform::display::Point{PANEL_X, 930}, "copy");
    addChild(location->copyPanel);
    location->copyPanel->activateEvent->addListener(this, &EditorBigPanel::onPanelActivate);
    return location->copyPanel;
}

void EditorBigPanel::createColorCountsIndicatorPanels() {
    auto* location = editor();
    if (!location)
        return;
    for (int colour = 1; colour <= 6; ++colour) {
        // The counters are 110 units apart from x 200 on, so colour 1 stands at 200 and colour 6
        // at 750.
        auto counter = ColorCountIndicatorPanel::create(
            platform::display::Point{LEFT_STRIP_WIDTH + 20 + (colour - 1) * 110.0, 20}, colour);
        addChild(counter);
        location->colorCountsIndicatorPanel.push_back(counter);
    }
}

std::shared_ptr<buttons::TextButton> EditorBigPanel::textButton(const char* caption, double y,
                                                                void (EditorBigPanel::*action)()) {
    const std::weak_ptr<EditorBigPanel> weak =
        std::static_pointer_cast<EditorBigPanel>(shared_from_this());
    // Centres the button by its scaled width: (180 - 200 * 0.8) / 2 = 10.
    const double x = (LEFT_STRIP_WIDTH - TEXT_BUTTON_WIDTH * TEXT_BUTTON_SCALE) / 2;
    auto button = util::ButtonUtil::createTextButton(
        static_cast<int>(TEXT_BUTTON_WIDTH), caption, platform::display::Point{x, y},
        [weak, action] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                ((*self).*action)();
        });
    // Multiplies the present scale instead of setting 0.8, so a scale the button already carries
    // is kept.
    button->setScale(button->scaleX() * TEXT_BUTTON_SCALE);
    content->addChild(button);
    return button;
}

void EditorBigPanel::createTextButtons() {
    _levels = textButton("Levels", 20, &EditorBigPanel::onLevels);
    _play = textButton("Play", 120, &EditorBigPanel::onPlay);
    _save = textButton("Save", 220, &EditorBigPanel::onSave);
}

void EditorBigPanel::createSettingsPanels() {
    levelNumPanel =
        LevelValuePanel::create<LevelNumPanel>(platform::display::Point{rightStripX, 400});
    colorCountPanel = std::make_shared<ColorCountPanel>(platform::display::Point{rightStripX, 200});
    levelTimePanel =
        LevelValuePanel::create<LevelTimePanel>(platform::display::Point{rightStripX, 600});
    levelScorePanel =
        LevelValuePanel::create<LevelScorePanel>(platform::display::Point{rightStripX, 800});
    // The same switch as the level browser's; the editor does not listen to it.
    privateLevelPanel = PrivateLevelPanel::create(platform::display::Point{rightStripX, 1000});
    addChild(levelNumPanel);
    addChild(levelTimePanel);
    addChild(levelScorePanel);
    addChild(privateLevelPanel);
    if (auto e = engine()) {
        e->addElement(levelNumPanel);
        e->addElement(levelTimePanel);
        e->addElement(levelScorePanel);
    }
}

// 2. Tools ---------------------------------------------------------------------------------------
void EditorBigPanel::onPanelActivate(const orrinFramework::util::EventSender::Sender& sender) {
    auto* panel = sender.as<EditorPanel>();
    if (!panel || panel->isDisposed)
        return;
    // The event carries a plain pointer, but activePanel shares ownership, so the shared pointer
    // is taken from the panel itself.
    onActivatePanel(std::static_pointer_cast<EditorPanel>(panel->shared_from_this()));
}

// Switches the old tool off before the new one on, so two are not active together. A touch on the
// tool that is already active stops at the first check; for the copy tool this matters, as
// setActivity(false) would remove the prompt just put up.
void EditorBigPanel::onActivatePanel(const std::shared_ptr<EditorPanel>& panel) {
    if (!panel || panel == activePanel)
        return;
    if (activePanel)
        activePanel->setActivity(false);
    panel->setActivity(true);
    activePanel = panel;
}

// 3. Text buttons --------------------------------------------------------------------------------
int EditorBigPanel::levelNumForLevel() const {
    const int num = levelNumPanel ? levelNumPanel->levelNum() : 1;
    const auto& data = appData();
    const int count = data ? data->maxLevelCount() : 1;
    // The upper bound is raised to at least 1 because std::clamp needs its bounds in order. With
    // 40 levels a number of 55 becomes 40; with a count of 0 every number becomes 1.
    return std::clamp(num, 1, std::max(count, 1));
}

// Each setting whose panel is absent falls back to 0. The grids are shared with the editor, so a
// later change to either grid shows on both sides.
std::shared_ptr<data::EditingLevelData> EditorBigPanel::createEditingLevelData() {
    auto level = std::make_shared<data::EditingLevelData>();
    const auto& data = appData();
    if (data)
        level->author = data->personId;
    level->num = levelNumForLevel();
    level->colorCount = colorCountPanel ? colorCountPanel->colorCount : 0;
    level->treeStarTime = levelTimePanel ? levelTimePanel->levelTime() : 0;
    level->levelScore = levelScorePanel ? levelScorePanel->levelScore() : 0;
    if (auto* location = editor()) {
        level->backMatrix = location->backMatrix;
        level->tileMatrix = location->tileMatrix;
    }
    return level;
}

void EditorBigPanel::onPlay() {
    auto level = createEditingLevelData();
    // Cleared before the test play starts, so that it already reads the new value.
    if (const auto& data = appData())
        data->arePlayableLevel = false;
    TestPlay::fromEditor(std::move(level));
}

void EditorBigPanel::setLevelBrowserMaker(ScreenMaker maker) {
    hooks().browser = std::move(maker);
}

void EditorBigPanel::setLevelSaver(LevelSaver saver) {
    hooks().saver = std::move(saver);
}

void EditorBigPanel::onSave() {
    // The flag is only tested here, not raised, so holding back a second save depends on it being
    // set elsewhere once the saver is running.
    const auto& data = appData();
    // One save at a time: the saved-level note clears the flag.
    if (!data || data->savingProcess || !hooks().saver)
        return;
    hooks().saver(levelNumForLevel(), data->levelServerID,
                  levelTimePanel ? levelTimePanel->levelTime() : 0);
}

void EditorBigPanel::onLevels() {
    // Works on a copy of the function, so registering another one during the call cannot destroy
    // the one that is running. A maker that returns null leaves the present screen in place.
    if (const auto make = hooks().browser)
        if (auto screen = make())
            app().changeScreen(std::move(screen));
}

// The size limits are kept by these four handlers alone: addRow(), removeRow(), addCol() and
// removeCol() do not check them, so another caller has to.
void EditorBigPanel::onRowPlus() {
    if (auto* l = editor(); l && l->rowCount() < EditorLocation::MAX_ROW_COUNT)
        l->addRow();
}

void EditorBigPanel::onRowMinus() {
    if (auto* l = editor(); l && l->rowCount() > EditorLocation::MIN_ROW_COUNT)
        l->removeRow();
}

void EditorBigPanel::onColPlus() {
    if (auto* l = editor(); l && l->colCount() < EditorLocation::MAX_COL_COUNT)
        l->addCol();
}

void EditorBigPanel::onColMinus() {
    if (auto* l = editor(); l && l->colCount() > EditorLocation::MIN_COL_COUNT)
        l->removeCol();
}

void EditorBigPanel::destroy() {
    if (isDisposed)
        return;
    // The list holds the addresses of the fields, because shared pointers in a braced list would
    // be copies and freeTouchButton() would not get the fields themselves.
    for (auto* button : {&_rowPlus, &_rowMinus, &_colPlus, &_colMinus})
        if (*button)
            freeTouchButton(*button);
    // A second loop because the text buttons have another type, and one braced list cannot mix the
    // two kinds of pointer.
    for (auto* button : {&_levels, &_play, &_save})
        if (*button)
            freeTouchButton(*button);
    // Only the reference is dropped: EditorLocation::destroy() destroys the tool panels itself,
    // before it calls this.
    activePanel.reset();
    if (privateLevelPanel)
        privateLevelPanel->destroy();
    privateLevelPanel.reset();
    View::destroy();
}

}  // namespace project::editor
