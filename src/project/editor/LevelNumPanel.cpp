/*
 * Keeps the edited level's number in step with a text input and the two buttons. Typing, minus and
 * plus all end in setLevelNum, which caps the number, writes it back into the input and flushes
 * the app data. The input takes the place of the base panel's text field, so the base redraw() has
 * nothing to draw here and this class sets the text itself.
 */
#include "project/editor/LevelNumPanel.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "platform/app/TextInput.h"
#include "platform/display/Event.h"
#include "platform/display/TextField.h"
#include "project/data/AppData.h"
#include "project/data/EditingLevelData.h"
#include "project/util/TextUtil.h"

namespace project::editor {

namespace {
constexpr double INPUT_WIDTH = 130;
constexpr double INPUT_HEIGHT = 60;
constexpr double INPUT_FONT_SIZE = 40;
}  // namespace

LevelNumPanel::LevelNumPanel(platform::display::Point pos) : LevelValuePanel(pos, "level") {}

// Spaces and tabs are trimmed at both ends, then the whole rest must parse: " 12.9 " gives 12,
// "1e3" gives 1000, while "12a" and an empty text give 0.
int LevelNumPanel::numberOf(const std::string& text) {
    std::size_t from = text.find_first_not_of(" \t");
    std::size_t to = text.find_last_not_of(" \t");
    if (from == std::string::npos)
        return 0;
    const std::string trimmed = text.substr(from, to - from + 1);
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(trimmed.c_str(), &end);
    // strtod stops at the first character it can't use, so an end before the last character means
    // trailing text. Infinity and NaN are refused too.
    if (end != trimmed.c_str() + trimmed.size() || !std::isfinite(value))
        return 0;
    const double whole = std::trunc(value);
    // Casting a double outside the range of int is undefined, so both ends are clamped before the
    // cast.
    if (whole >= 2147483647.0)
        return 2147483647;
    if (whole <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(whole);
}

int LevelNumPanel::levelCount() const {
    const auto& data = appData();
    return data ? data->maxLevelCount() : 1;
}

void LevelNumPanel::build() {
    // The number is loaded first and the text set last, because the input exists only after the
    // base build() has called makeValue(). A level already open for editing takes precedence over
    // the stored number.
    if (const auto& data = appData())
        _levelNum = data->editingLevelData ? data->editingLevelData->num : data->editorLevelNum;
    LevelValuePanel::build();
    if (_input)
        _input->setText(valueText());
}

void LevelNumPanel::makeValue() {
    platform::display::TextFormat format(util::TextUtil::DEVICE_FONT, adaptSize(INPUT_FONT_SIZE),
                                         0x000000);
    _input =
        platform::app::TextInput::create(adaptSize(INPUT_WIDTH), adaptSize(INPUT_HEIGHT), format);
    _input->setMaxLength(MAX_LENGTH);
    _input->setX(adaptSize((WIDTH - INPUT_WIDTH) / 2));
    _input->setY(adaptSize(BUTTON_Y - INPUT_HEIGHT / 2));
    _input->addEventListener(platform::display::Event::CHANGE, this,
                             [this](platform::display::Event&) { onInputChange(); });
    content->addChild(_input);
}

std::string LevelNumPanel::shownText() const {
    return _input ? _input->text() : std::string{};
}

void LevelNumPanel::setLevelNum(int num) {
    // Above the level count the number would index past the per-level records.
    _levelNum = std::min(num, levelCount());
    if (_input)
        _input->setText(valueText());
    if (const auto& data = appData())
        data->write();
}

void LevelNumPanel::onInputChange() {
    if (isDisposed || !_input)
        return;
    setLevelNum(numberOf(_input->text()));
}

void LevelNumPanel::onMinus() {
    if (_levelNum > 1)
        setLevelNum(_levelNum - 1);
}

void LevelNumPanel::onPlus() {
    if (_levelNum < levelCount())
        setLevelNum(_levelNum + 1);
}

void LevelNumPanel::destroy() {
    if (isDisposed)
        return;
    if (_input) {
        // The listener holds a bare pointer to this panel, so it is taken off before the input
        // loses focus and is released.
        _input->removeEventListenersOf(this);
        _input->blur();
    }
    _input.reset();
    LevelValuePanel::destroy();
}

}  // namespace project::editor
