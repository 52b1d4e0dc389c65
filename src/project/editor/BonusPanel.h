#pragma once
// The bonus tool's panel: its main button shows the choice (selectedBonusNum, 0 to 3).
#include "project/editor/EditorPanel.h"

namespace project::editor {

class BonusPanel : public EditorPanel {
public:
    static constexpr int CHOICE_COUNT = 4;
    BonusPanel(platform::display::Point pos, std::string titleStr, bool isActive = false)
        : EditorPanel(pos, std::move(titleStr), CHOICE_COUNT, isActive) {}

    int selectedBonusNum() const { return choice(); }
    void setSelectedBonusNum(int value) { setChoice(value); }

protected:
    std::shared_ptr<buttons::TouchButton> makeButton() override;
};

}  // namespace project::editor
