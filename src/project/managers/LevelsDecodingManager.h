#pragma once
// The level decoder: reads the level file and decodes single levels on demand.
//
// Until the board subsystem brings the level file format, this decoder holds no levels:
// createLevelDataFromXML() loads nothing and decodeSingleLevelFromXML() gives null.
#include <cstdint>
#include <map>
#include <memory>

#include "project/data/LevelData.h"

namespace project::managers {

class LevelsDecodingManager {
public:
    LevelsDecodingManager() = default;
    // Loads the level data (the newer cached file when it holds the last level, else the packed
    // one); nothing when already loaded and no newer file waits.
    void createLevelDataFromXML();
    // The decoded authored level of that number; the same object on every ask. Null when the
    // level is not known.
    std::shared_ptr<data::LevelData> decodeSingleLevelFromXML(std::int32_t levelNum);
    bool isLoaded() const { return _loaded; }

private:
    bool _loaded = false;
    std::map<std::int32_t, std::shared_ptr<data::LevelData>> _decoded;
};

}  // namespace project::managers
