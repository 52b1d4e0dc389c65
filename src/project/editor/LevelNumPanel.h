#pragma once
// The number of the level being edited: minus (down to 1), plus, and a single-line text input
// between them (at most 16 characters). Typed text is read as a number cut to a whole number
// (0 when it is none) and shown as that number. The number is kept within the level count
// (it indexes the per-level records); the panel stores nothing of its own.
#include "project/editor/LevelValuePanel.h"

namespace platform::app {
class TextInput;
}

namespace project::editor {

class LevelNumPanel : public LevelValuePanel {
public:
    static constexpr std::size_t MAX_LENGTH = 16;
    explicit LevelNumPanel(platform::display::Point pos);

    int levelNum() const { return _levelNum; }
    void setLevelNum(int num);
    // The number a typed text gives.
    static int numberOf(const std::string& text);

    const std::shared_ptr<platform::app::TextInput>& input() const { return _input; }
    std::string shownText() const override;
    void destroy() override;

protected:
    void build() override;
    void makeValue() override;
    void onMinus() override;
    void onPlus() override;
    std::string valueText() const override { return std::to_string(_levelNum); }

private:
    void onInputChange();
    int levelCount() const;

    int _levelNum = 1;
    std::shared_ptr<platform::app::TextInput> _input;
};

}  // namespace project::editor
