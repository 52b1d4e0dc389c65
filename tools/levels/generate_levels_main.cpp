// gf_levelgen: writes the packed level file from the level sources; every level is judged by the
// level bot, or taken from the verdicts of an earlier run where its grid is unchanged.
//   gf_levelgen <levels.txt> <out levels.xml> [--count N] [--judged FILE] [--judge]
//               [--update] [--jobs N] [--seeds N] [--think SECONDS]
// --judged names the verdicts file to read; with --judge every level is played again and the
// new verdicts are written to that file; with --update the verdicts are used, every level is
// held to the smoothness rule, and the file is rewritten; --replay is --update with every
// verdict's drawing played again (after a change of the rules), later drawings where it fails.
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "levels/ForkPool.h"
#include "levels/GeneratorSettings.h"
#include "levels/JudgedLevels.h"
#include "levels/LevelFileWriter.h"
#include "levels/LevelGenerator.h"

int main(int argc, char** argv) {
    using namespace tools::levels;
    if (argc < 3) {
        std::cerr << "usage: gf_levelgen <levels.txt> <levels.xml> [--count N] [--judged FILE] "
                     "[--judge|--update] [--jobs N] [--seeds N] [--think SECONDS]\n";
        return 2;
    }
    int count = LevelGenerator::LEVEL_COUNT;
    std::string judgedPath;
    bool judgeAll = false;
    bool update = false;
    GeneratorOptions options;
    options.workers = ForkPool::defaultWorkers();
    for (int a = 3; a < argc; ++a) {
        const bool more = a + 1 < argc;
        if (std::strcmp(argv[a], "--count") == 0 && more) count = std::atoi(argv[++a]);
        else if (std::strcmp(argv[a], "--judged") == 0 && more) judgedPath = argv[++a];
        else if (std::strcmp(argv[a], "--judge") == 0) judgeAll = true;
        else if (std::strcmp(argv[a], "--update") == 0) update = options.smoothVerdicts = true;
        else if (std::strcmp(argv[a], "--replay") == 0) update = options.smoothVerdicts = options.replayVerdicts = true;
        else if (std::strcmp(argv[a], "--jobs") == 0 && more) options.workers = std::max(1, std::atoi(argv[++a]));
        else if (std::strcmp(argv[a], "--seeds") == 0 && more) options.seeds = std::max(1, std::atoi(argv[++a]));
        else if (std::strcmp(argv[a], "--think") == 0 && more) options.bot.thinkSeconds = std::atof(argv[++a]);
        else {
            std::cerr << "gf_levelgen: unknown argument " << argv[a] << "\n";
            return 2;
        }
    }
    if (count < 1 || count > LevelGenerator::LEVEL_COUNT) {
        std::cerr << "gf_levelgen: --count must be 1 to " << LevelGenerator::LEVEL_COUNT << "\n";
        return 2;
    }
    try {
        if (!judgedPath.empty() && !judgeAll) options.judged = JudgedLevels::load(judgedPath);
        const LevelGenerator generator(GeneratorSettings::load(argv[1]), options);
        const auto made = generator.levels(count);
        std::vector<LevelRecord> records;
        std::map<int, Judged> verdicts;
        int played = 0;
        for (const GeneratedLevel& g : made) {
            records.push_back(g.record);
            verdicts[g.record.num] = g.judged;
            played += g.reused ? 0 : 1;
        }
        LevelFileWriter::writeFile(argv[2], records);
        if (played > 0)
            std::cerr << "gf_levelgen: the level bot judged " << played << " level(s) afresh\n";
        if ((judgeAll || update) && !judgedPath.empty()) JudgedLevels::save(judgedPath, verdicts);
    } catch (const std::exception& e) {
        std::cerr << "gf_levelgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
