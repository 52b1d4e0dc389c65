#pragma once
// Grows the number of playable levels past the authored ones. start() has the endless-levels
// model take its remote configuration; growing the level count as the player advances arrives
// with the level data subsystem.
#include "project/managers/endlessLevels/EndlessLevelsModel.h"

namespace project::managers::endlessLevels {

class EndlessLevelsController {
public:
    void start() { EndlessLevelsModel::getInstance().updateConfig(); }
};

}  // namespace project::managers::endlessLevels
