#pragma once
// The level editor's control surface, over the grid on the game-menu layer: a dark strip on the
// left with the text buttons "Levels", "Play" and "Save", the element, lock and bonus tool
// panels and the cross of size buttons; a dark strip on the right with the level settings
// panels. It keeps which tool is active.
//
// Sections: 1. making  2. tools  3. the text buttons
#include <functional>
#include <memory>

#include "project/abstract/View.h"

namespace project::data {
class EditingLevelData;
}
namespace project::screen {
class Screen;
}
namespace project::buttons {
class TouchButton;
class TextButton;
}  // namespace project::buttons

namespace project::editor {

class ColorCountPanel;
class CopyPanel;
class EditorPanel;
class LevelNumPanel;
class LevelScorePanel;
class LevelTimePanel;
class PrivateLevelPanel;

class EditorBigPanel : public abstract::View {
public:
    // Design units.
    static constexpr double LEFT_STRIP_WIDTH = 180;
    static constexpr double RIGHT_STRIP_WIDTH = 274;

    // 1. Making --------------------------------------------------------------------------------
    // Builds everything; the element tool starts active.
    static std::shared_ptr<EditorBigPanel> create();
    EditorBigPanel() = default;

    std::shared_ptr<EditorPanel> activePanel;
    std::shared_ptr<LevelNumPanel> levelNumPanel;
    std::shared_ptr<ColorCountPanel> colorCountPanel;
    std::shared_ptr<LevelTimePanel> levelTimePanel;
    std::shared_ptr<LevelScorePanel> levelScorePanel;
    std::shared_ptr<PrivateLevelPanel> privateLevelPanel;
    // The right strip's left edge, design units.
    double rightStripX = 0;

    // 2. Tools ---------------------------------------------------------------------------------
    // The panel becomes the active tool unless it is already.
    void onActivatePanel(const std::shared_ptr<EditorPanel>& panel);
    // The copy tool's panel (nothing calls it: the tool is never offered).
    std::shared_ptr<CopyPanel> createCopyPanel();
    // The six colour counters in a row (nothing calls it either).
    void createColorCountsIndicatorPanels();

    // 3. Text buttons --------------------------------------------------------------------------
    // What "Levels" opens and what "Save" calls: the level browser and the development level
    // client register them; without one the button does nothing.
    using ScreenMaker = std::function<std::shared_ptr<screen::Screen>()>;
    static void setLevelBrowserMaker(ScreenMaker maker);
    // Called with the level number, the server id (-1 for a new level) and the time in seconds.
    using LevelSaver = std::function<void(int levelNum, int levelServerId, int seconds)>;
    static void setLevelSaver(LevelSaver saver);

    // The editing level of a play test: the editor's grids (not copies) and the panels' values.
    std::shared_ptr<data::EditingLevelData> createEditingLevelData();
    void onPlay();
    void onSave();
    void onLevels();
    // The size cross.
    void onRowPlus();
    void onRowMinus();
    void onColPlus();
    void onColMinus();

    const std::shared_ptr<buttons::TextButton>& levelsButton() const { return _levels; }
    const std::shared_ptr<buttons::TextButton>& playButton() const { return _play; }
    const std::shared_ptr<buttons::TextButton>& saveButton() const { return _save; }
    const std::shared_ptr<buttons::TouchButton>& rowPlusButton() const { return _rowPlus; }
    const std::shared_ptr<buttons::TouchButton>& rowMinusButton() const { return _rowMinus; }
    const std::shared_ptr<buttons::TouchButton>& colPlusButton() const { return _colPlus; }
    const std::shared_ptr<buttons::TouchButton>& colMinusButton() const { return _colMinus; }

    // The level number a play test and a save take: the panel's, within 1 to the level count.
    int levelNumForLevel() const;

    void destroy() override;

private:
    void build();
    void createStrips();
    void createSizeButtons();
    void createToolPanels();
    void createTextButtons();
    void createSettingsPanels();
    void onPanelActivate(const orrinFramework::util::EventSender::Sender& sender);
    std::shared_ptr<buttons::TouchButton> sizeButton(const char* sign, double x, double y,
                                                     void (EditorBigPanel::*action)());
    std::shared_ptr<buttons::TextButton> textButton(const char* caption, double y,
                                                    void (EditorBigPanel::*action)());

    std::shared_ptr<buttons::TextButton> _levels;
    std::shared_ptr<buttons::TextButton> _play;
    std::shared_ptr<buttons::TextButton> _save;
    std::shared_ptr<buttons::TouchButton> _rowPlus;
    std::shared_ptr<buttons::TouchButton> _rowMinus;
    std::shared_ptr<buttons::TouchButton> _colPlus;
    std::shared_ptr<buttons::TouchButton> _colMinus;
};

}  // namespace project::editor
