#pragma once
// The three-star score of the level being edited, in steps of 200: minus stops at 200 or below,
// plus has no limit. Every change stores the score and flushes the save store.
#include "project/editor/LevelValuePanel.h"

namespace project::editor {

class LevelScorePanel : public LevelValuePanel {
public:
    static constexpr int STEP = 200;
    explicit LevelScorePanel(platform::display::Point pos);

    int levelScore() const { return _levelScore; }
    void setLevelScore(int score);

protected:
    void build() override;
    void onMinus() override;
    void onPlus() override;
    std::string valueText() const override { return std::to_string(_levelScore); }

private:
    void store();

    int _levelScore = 5000;
};

}  // namespace project::editor
