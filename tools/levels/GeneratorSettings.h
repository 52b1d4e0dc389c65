#pragma once
// The level sources in assets-src/levels: the generator's seed and the hand-made tutorial
// levels.
//
//   # comment
//   seed <whole number>
//   level <num> time <seconds>
//   <codes of row 0, separated by spaces>
//   ...
//   end
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>

#include "levels/LevelRecord.h"

namespace tools::levels {

class GeneratorSettings {
public:
    std::uint64_t seed = 1;
    std::map<int, LevelRecord> handMade;  // by level number

    // Throws std::runtime_error naming the line of a malformed source.
    static GeneratorSettings parse(const std::string& text);
    static GeneratorSettings load(const std::string& path);
};

}  // namespace tools::levels
