#pragma once
// The lock tool's panel: its main button shows the choice (selectedChainNum, 0 to 2).
#include "project/editor/EditorPanel.h"

namespace project::editor {

class LockPanel : public EditorPanel {
public:
    static constexpr int CHOICE_COUNT = 3;
    LockPanel(platform::display::Point pos, std::string titleStr, bool isActive = false)
        : EditorPanel(pos, std::move(titleStr), CHOICE_COUNT, isActive) {}

    int selectedChainNum() const { return choice(); }
    void setSelectedChainNum(int value) { setChoice(value); }

protected:
    std::shared_ptr<buttons::TouchButton> makeButton() override;
};

}  // namespace project::editor
