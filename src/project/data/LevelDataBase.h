#pragma once
// The fields of a level record. treeStarTime is in 1/60-second ticks in records decoded from the
// packed or the newer level file (the file holds seconds), in seconds in records of the
// development server and of the editor.
#include <cstdint>
#include <string>

namespace project::data {

class LevelDataBase {
public:
    std::int32_t num = 0;
    std::int32_t version = 0;
    std::int32_t treeStarTime = 0;
    std::int32_t xmlPosition = 0;
    std::int32_t serverID = 0;
    std::string author;
    std::int32_t colorCount = 0;
    std::int32_t score = 0;
    std::int32_t moves = 0;
};

}  // namespace project::data
