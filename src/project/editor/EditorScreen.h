#pragma once
// The level editor's screen ("levelEditor"): while it runs the cheat panel's opening button is
// hidden, the editor model exists and its engine is stepped ahead of the screen's dialogs.
// isExistEditLevel opens the level browser's chosen level (levelServerID) instead of the
// editing level or a new grid.
#include <memory>

#include "project/screen/Screen.h"

namespace project::editor {

class EditorScreen : public screen::Screen {
public:
    static std::shared_ptr<EditorScreen> create(bool isExistEditLevel = false) {
        return std::make_shared<EditorScreen>(isExistEditLevel);
    }
    explicit EditorScreen(bool isExistEditLevel = false);
    // The developer panel's ways in, behind the gate: a new level (the editing level and the
    // server id cleared) or the level being edited.
    static void open(bool newLevel);

    void add() override;
    void step() override;
    void destroy() override;

    bool isExistEditLevel() const { return _isExistEditLevel; }

private:
    bool _isExistEditLevel = false;
};

}  // namespace project::editor
