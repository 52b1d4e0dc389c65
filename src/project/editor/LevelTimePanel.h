#pragma once
// The three-star time of the level being edited, in steps of 15 seconds, shown as minutes, a
// point and the seconds ("5.00", "5.15", "1.5"). Minus stops at 15 seconds or below, plus has no
// limit. Every change stores the time and the moves value (which has no control: it is kept
// as it came) and flushes the save store.
#include "project/editor/LevelValuePanel.h"

namespace project::editor {

class LevelTimePanel : public LevelValuePanel {
public:
    static constexpr int STEP_TIME = 15;
    explicit LevelTimePanel(platform::display::Point pos);

    int levelTime() const { return _levelTime; }
    void setLevelTime(int seconds);
    int levelMoves() const { return _levelMoves; }
    void setLevelMoves(int moves);

    static std::string formatTime(int seconds);

protected:
    void build() override;
    void makeCaption() override;
    void onMinus() override;
    void onPlus() override;
    std::string valueText() const override { return formatTime(_levelTime); }

private:
    void store();

    int _levelTime = 300;
    int _levelMoves = 20;
};

}  // namespace project::editor
