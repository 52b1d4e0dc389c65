#pragma once
// One match group: the colour its tiles share, its cells in the matcher's order, and the bonus
// tile it earns.
#include <vector>

#include "project/location/managers/TileCoo.h"

namespace project::location::managers {

class MatchData {
public:
    // With shouldDefineBonus the bonus follows the number of cells: 4 a bomb, 5 a cross bomb,
    // more a colour bomb, fewer none (-1). Without it bonusNum stays 0 (the matcher's raw
    // triples).
    MatchData(int colorNum, std::vector<TileCoo> coordinates, bool shouldDefineBonus = false);

    int colorNum = 0;
    int bonusNum = 0;
    std::vector<TileCoo> coordinates;
};

}  // namespace project::location::managers
