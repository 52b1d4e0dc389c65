#pragma once
// The note shown on every screen when the development level server answers a save: "The level
// was saved" for a success, else the server's own result text (a refused save must not read as
// saved). A dark strip without backdrop; after a second on the animation clock it raises its
// removeEvent (only that: it is a note, not a dialog the others wait for). Destroying it clears
// the save store's savingProcess, which lets the editor save again.
#include <memory>
#include <string>

#include "project/dialog/Dialog.h"

namespace project::abstract {
class DCObject;
}

namespace project::editor {

class SavedLevelDialog : public dialog::Dialog {
public:
    static constexpr const char* TEXT = "The level was saved";
    // What a successful save's result text starts with.
    static constexpr const char* SUCCESS = "success: ";
    static constexpr double SHOW_TIME = 1.0;
    static constexpr int PANEL_WIDTH = 480;
    static constexpr int PANEL_HEIGHT = 112;
    static constexpr std::uint32_t TEXT_COLOR = 0xFFFF99;

    // `result`: the result text the save raised ("" when it carried none).
    explicit SavedLevelDialog(std::string result = "");

    // The text the note shows for a result.
    static std::string noteFor(const std::string& result);
    const std::shared_ptr<platform::display::TextField>& text() const { return _text; }
    void destroy() override;

protected:
    void build() override;

private:
    void onShown();

    std::string _result;
    std::shared_ptr<platform::display::TextField> _text;
    std::shared_ptr<abstract::DCObject> _pendingRemoval;
};

}  // namespace project::editor
