#pragma once
// A picture of difficulty along the map from the level bot's verdict (PNG, drawn with cairo):
// above, per level the bot's median time (and its running median over 51 levels: the curve), the
// three-star time and the countdown's full time;
// below, the share of the full time the bot's slowest game used, with the line of 1 that no
// level may cross.
#include <string>

#include "levels/VerdictFile.h"

namespace tools::levels {

class DifficultyPlot {
public:
    static constexpr int WIDTH = 1600;
    static constexpr int HEIGHT = 800;

    // Throws std::runtime_error when the picture cannot be written.
    static void write(const Verdict& verdict, const std::string& pngPath);
};

}  // namespace tools::levels
