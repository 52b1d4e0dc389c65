/*
 * Edits the three-star time and carries a moves value along with it. build() loads both from the
 * level being edited, or else from the stored editor values, and the base panel then shows the
 * time through valueText(). Both setters end in store(), which writes the two values together, so
 * changing one also saves the other as it stands.
 */
#include "project/editor/LevelTimePanel.h"

#include <limits>

#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "project/buttons/TextButton.h"
#include "project/data/AppData.h"
#include "project/data/EditingLevelData.h"
#include "project/util/ButtonUtil.h"
#include "project/util/TextUtil.h"

namespace project::editor {

namespace {
constexpr int CAPTION_WIDTH = 200;
constexpr double CAPTION_SCALE = 0.6;
}  // namespace

LevelTimePanel::LevelTimePanel(platform::display::Point pos) : LevelValuePanel(pos, "time") {}

// Minutes are the whole part and the seconds follow the point: 300 gives "5.00", 75 gives "1.15".
// Only a rest of 0 is written with two digits, so 65 gives "1.5"; the text is not a decimal
// fraction of minutes.
std::string LevelTimePanel::formatTime(int seconds) {
    const int rest = seconds % 60;
    return std::to_string(seconds / 60) + "." + (rest == 0 ? "00" : std::to_string(rest));
}

void LevelTimePanel::build() {
    if (const auto& data = appData()) {
        if (const auto& editing = data->editingLevelData) {
            _levelTime = editing->treeStarTime;
            _levelMoves = editing->moves;
        } else {
            _levelTime = data->editorLevelTime;
            _levelMoves = data->editorLevelMoves;
        }
    }
    // The base build() already draws the time, so the values must be loaded before it.
    LevelValuePanel::build();
    // The moves value has no control: a transparent text and a transparent "moves" button.
    auto moves =
        util::TextUtil::createTxt(0, static_cast<int>(BUTTON_Y + 60), std::to_string(_levelMoves),
                                  util::TextUtil::ZA_DOD_MAIN, 40);
    moves->setAlpha(0);
    content->addChild(moves);
    auto movesButton = util::ButtonUtil::createTextButton(
        CAPTION_WIDTH, "moves", platform::display::Point{0, BUTTON_Y + 60}, [] {});
    movesButton->setAlpha(0);
    content->addChild(movesButton);
    store();
}

// Called from the base build() in place of the plain text caption. The button's left edge is given
// as (274 - 200) / 2 = 37, which centres it on the strip.
void LevelTimePanel::makeCaption() {
    // A text button that does nothing.
    auto caption = util::ButtonUtil::createTextButton(
        CAPTION_WIDTH, _caption, platform::display::Point{(WIDTH - CAPTION_WIDTH) / 2, -30}, [] {});
    // Scaled about its centre, which stays on the panel's middle.
    caption->setScale(caption->scaleX() * CAPTION_SCALE);
    content->addChild(caption);
}

void LevelTimePanel::setLevelTime(int seconds) {
    _levelTime = seconds;
    redraw();
    store();
}

// No redraw() here, since the value shown between the buttons is the time alone.
void LevelTimePanel::setLevelMoves(int moves) {
    _levelMoves = moves;
    store();
}

void LevelTimePanel::onMinus() {
    // 30 goes to 15 and stays there, so the buttons can't bring a positive time down to zero.
    if (_levelTime > STEP_TIME)
        setLevelTime(_levelTime - STEP_TIME);
}

void LevelTimePanel::onPlus() {
    if (_levelTime <= std::numeric_limits<int>::max() - STEP_TIME)
        setLevelTime(_levelTime + STEP_TIME);
}

void LevelTimePanel::store() {
    if (const auto& data = appData()) {
        data->editorLevelTime = _levelTime;
        data->editorLevelMoves = _levelMoves;
        data->write();
    }
}

}  // namespace project::editor
