#include "project/managers/LevelsDecodingManager.h"

namespace project::managers {

void LevelsDecodingManager::createLevelDataFromXML() {
    if (_loaded)
        return;
    // The level file arrives with the board subsystem; no levels are read here yet.
    _loaded = true;
}

std::shared_ptr<data::LevelData> LevelsDecodingManager::decodeSingleLevelFromXML(
    std::int32_t levelNum) {
    auto it = _decoded.find(levelNum);
    return it == _decoded.end() ? nullptr : it->second;
}

}  // namespace project::managers
