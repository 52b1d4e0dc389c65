#pragma once
// Booster name (as gifts and rewards name them) to the common-atlas picture that shows it.
#include <string>
#include <string_view>

namespace project::dialog::bonusAnimator {

class BoosterImageMap {
public:
    BoosterImageMap() = delete;

    // "hammer", "bomb1", "bomb2", "bomb3", "time"; any other name shows the bomb.
    static std::string getImage(std::string_view name);
};

}  // namespace project::dialog::bonusAnimator
