#pragma once
// The coloured burst (a static movie of the game library) of a removed tile, by tile number.
#include <string>

namespace project::location::effects {

class TileDisappearingMap {
public:
    TileDisappearingMap() = delete;
    // "disappearing1" to "disappearing6" for the colours 1 to 6; empty for any other number.
    static std::string getDisappearingStrByNum(int num);
};

}  // namespace project::location::effects
