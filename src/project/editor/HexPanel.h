#pragma once
// The element tool's panel: its main button shows the choice (selectedHexNum, 0 to 6).
#include "project/editor/EditorPanel.h"

namespace project::editor {

class HexPanel : public EditorPanel {
public:
    static constexpr int CHOICE_COUNT = 7;
    HexPanel(platform::display::Point pos, std::string titleStr, bool isActive = false)
        : EditorPanel(pos, std::move(titleStr), CHOICE_COUNT, isActive) {}

    int selectedHexNum() const { return choice(); }
    void setSelectedHexNum(int value) { setChoice(value); }

protected:
    std::shared_ptr<buttons::TouchButton> makeButton() override;
};

}  // namespace project::editor
