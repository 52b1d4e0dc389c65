#pragma once
// The other tool's panel: its main button shows the choice (selectedOtherNum, 0 to 5).
#include "project/editor/EditorPanel.h"

namespace project::editor {

class OtherPanel : public EditorPanel {
public:
    static constexpr int CHOICE_COUNT = 6;
    OtherPanel(platform::display::Point pos, std::string titleStr, bool isActive = false)
        : EditorPanel(pos, std::move(titleStr), CHOICE_COUNT, isActive) {}

    int selectedOtherNum() const { return choice(); }
    void setSelectedOtherNum(int value) { setChoice(value); }

protected:
    std::shared_ptr<buttons::TouchButton> makeButton() override;
};

}  // namespace project::editor
