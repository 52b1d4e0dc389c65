// gf_levelgen: writes the packed level file from the level sources.
//   gf_levelgen <levels.txt> <out levels.xml> [--count N]
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "levels/GeneratorSettings.h"
#include "levels/LevelFileWriter.h"
#include "levels/LevelGenerator.h"

int main(int argc, char** argv) {
    using namespace tools::levels;
    if (argc < 3) {
        std::cerr << "usage: gf_levelgen <levels.txt> <levels.xml> [--count N]\n";
        return 2;
    }
    int count = LevelGenerator::LEVEL_COUNT;
    for (int a = 3; a + 1 < argc; ++a)
        if (std::strcmp(argv[a], "--count") == 0)
            count = std::atoi(argv[a + 1]);
    try {
        const LevelGenerator generator(GeneratorSettings::load(argv[1]));
        LevelFileWriter::writeFile(argv[2], generator.levels(count));
    } catch (const std::exception& e) {
        std::cerr << "gf_levelgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
