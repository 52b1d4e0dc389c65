#pragma once
// A decoded level: number, version, the three-star time in 1/60-second ticks and the tile matrix
// (rows of cell codes).
#include <cstdint>
#include <string>
#include <vector>

namespace project::data {

struct LevelData {
    std::int32_t num = 0;
    std::int32_t version = 0;
    // The file's seconds times 60.
    std::int32_t treeStarTime = 0;
    std::vector<std::vector<std::string>> tileMatrix;
};

}  // namespace project::data
