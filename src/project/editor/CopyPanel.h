#pragma once
// The copy tool's panel (the side panel does not create it): a touch on its button asks for a
// source cell ("select a tile"); once the editor picked one, a half-size preview of the cell
// stands in the button's place until the tool stops being active. Its choice (selectedNum) is
// 1 while a source is awaited and 2 once one is copied; every other value pastes.
#include "project/editor/EditorPanel.h"
#include "project/location/CellCodes.h"

namespace platform::display {
class Sprite;
class TextField;
}  // namespace platform::display
namespace project::location {
class BackTile;
class Tile;
}  // namespace project::location

namespace project::editor {

class CopyPanel : public EditorPanel {
public:
    static constexpr int CHOICE_COUNT = 6;
    static constexpr const char* PROMPT = "select a tile";
    CopyPanel(platform::display::Point pos, std::string titleStr, bool isActive = false)
        : EditorPanel(pos, std::move(titleStr), CHOICE_COUNT, isActive) {
        _redrawsOnChoice = false;
    }

    int selectedNum() const { return choice(); }
    // The source cell was picked: the preview shows it.
    void onSelected(const location::CellContent& source);
    void setActivity(bool b) override;
    void destroy() override;

    const std::shared_ptr<platform::display::TextField>& prompt() const { return _prompt; }
    const std::shared_ptr<platform::display::Sprite>& preview() const { return _preview; }

protected:
    std::shared_ptr<buttons::TouchButton> makeButton() override;
    void onMainButton() override;

private:
    void removePrompt();
    void removePreview();

    std::shared_ptr<platform::display::TextField> _prompt;
    std::shared_ptr<platform::display::Sprite> _preview;
    std::shared_ptr<location::Tile> _previewTile;
    std::shared_ptr<location::BackTile> _previewCell;
};

}  // namespace project::editor
