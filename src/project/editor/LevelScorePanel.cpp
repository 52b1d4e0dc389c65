/*
 * Loads the three-star score, changes it in steps and copies it to the app data, from the level
 * being edited if there is one.
 */
#include "project/editor/LevelScorePanel.h"

#include <limits>

#include "project/data/AppData.h"
#include "project/data/EditingLevelData.h"

namespace project::editor {

LevelScorePanel::LevelScorePanel(platform::display::Point pos)
    : LevelValuePanel(pos, "3 stars score") {}

void LevelScorePanel::build() {
    if (const auto& data = appData())
        _levelScore =
            data->editingLevelData ? data->editingLevelData->levelScore : data->editorLevelScore;
    LevelValuePanel::build();
    // Stored at once, so a score taken from editingLevelData reaches editorLevelScore even if no
    // button is pressed.
    store();
}

void LevelScorePanel::setLevelScore(int score) {
    _levelScore = score;
    redraw();
    store();
}

void LevelScorePanel::onMinus() {
    // 400 goes to 200 and stays there; 350 goes to 150.
    if (_levelScore > STEP)
        setLevelScore(_levelScore - STEP);
}

void LevelScorePanel::onPlus() {
    // Compares before adding, so the sum can't overflow an int.
    if (_levelScore <= std::numeric_limits<int>::max() - STEP)
        setLevelScore(_levelScore + STEP);
}

void LevelScorePanel::store() {
    if (const auto& data = appData()) {
        data->editorLevelScore = _levelScore;
        data->write();
    }
}

}  // namespace project::editor
