// gf_levelcheck: checks a packed level file against every level rule; exits 1 and names each
// broken level and rule when one fails.
//   gf_levelcheck <levels.xml> [--count N]
// With --bot the level bot also plays every level (or the chosen ones) with several seeds within
// its full time, on all cores, writes the verdict file and the plot of difficulty along the map,
// and fails when a level is not won with each seed or is far harder than its neighbours:
//   gf_levelcheck <levels.xml> --bot [--levels all|sample|A-B,C,...] [--seeds N] [--jobs N]
//                 [--think SECONDS] [--verdict FILE] [--plot FILE.png] [--sources levels.txt]
// With --sources the games are the generator's (its seed from the level sources): they replay the
// games that judged the file. Without, the check's own seeds measure the bot's luck.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "levels/BotCheck.h"
#include "levels/DifficultyPlot.h"
#include "levels/ForkPool.h"
#include "levels/GeneratorSettings.h"
#include "levels/LevelGenerator.h"
#include "levels/LevelFileReader.h"
#include "levels/LevelValidator.h"
#include "levels/VerdictFile.h"

namespace {

// "all", "sample" or a list of numbers and ranges.
std::vector<int> chosenLevels(const std::string& choice, int levelCount) {
    using tools::levels::BotCheck;
    if (choice == "all") return {};
    if (choice == "sample") return BotCheck::sample(levelCount, 40);
    std::vector<int> out;
    std::istringstream in(choice);
    std::string part;
    while (std::getline(in, part, ',')) {
        const auto dash = part.find('-');
        const int a = std::atoi(part.substr(0, dash).c_str());
        const int b = dash == std::string::npos ? a : std::atoi(part.substr(dash + 1).c_str());
        for (int n = a; n <= b; ++n) out.push_back(n);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tools::levels;
    if (argc < 2) {
        std::cerr << "usage: gf_levelcheck <levels.xml> [--count N] [--bot ...]\n";
        return 2;
    }
    ValidatorOptions options;
    bool bot = false;
    std::string levelsChoice = "all", verdictPath, plotPath;
    BotCheckOptions botOptions;
    botOptions.workers = ForkPool::defaultWorkers();
    for (int a = 2; a < argc; ++a) {
        const bool more = a + 1 < argc;
        if (std::strcmp(argv[a], "--count") == 0 && more) options.levelCount = std::atoi(argv[++a]);
        else if (std::strcmp(argv[a], "--bot") == 0) bot = true;
        else if (std::strcmp(argv[a], "--levels") == 0 && more) levelsChoice = argv[++a];
        else if (std::strcmp(argv[a], "--seeds") == 0 && more) botOptions.seeds = std::max(1, std::atoi(argv[++a]));
        else if (std::strcmp(argv[a], "--jobs") == 0 && more) botOptions.workers = std::max(1, std::atoi(argv[++a]));
        else if (std::strcmp(argv[a], "--think") == 0 && more) botOptions.bot.thinkSeconds = std::atof(argv[++a]);
        else if (std::strcmp(argv[a], "--verdict") == 0 && more) verdictPath = argv[++a];
        else if (std::strcmp(argv[a], "--plot") == 0 && more) plotPath = argv[++a];
        else if (std::strcmp(argv[a], "--sources") == 0 && more) {
            try {
                const std::uint64_t seed = GeneratorSettings::load(argv[++a]).seed;
                botOptions.seedOf = [seed](int num, int run) { return LevelGenerator::botSeed(seed, num, run); };
            } catch (const std::exception& e) {
                std::cerr << "gf_levelcheck: " << e.what() << "\n";
                return 2;
            }
        }
        else {
            std::cerr << "gf_levelcheck: unknown argument " << argv[a] << "\n";
            return 2;
        }
    }
    const auto problems = LevelValidator::checkFile(argv[1], options);
    constexpr std::size_t SHOWN = 50;
    for (std::size_t n = 0; n < problems.size() && n < SHOWN; ++n)
        std::cerr << "gf_levelcheck: " << LevelValidator::describe(problems[n]) << "\n";
    if (problems.size() > SHOWN)
        std::cerr << "gf_levelcheck: ... and " << problems.size() - SHOWN << " more\n";
    if (!problems.empty() || !bot) return problems.empty() ? 0 : 1;
    try {
        std::ifstream in(argv[1], std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        const auto levels = LevelFileReader::parse(bytes.str());
        const Verdict verdict = BotCheck::run(levels, chosenLevels(levelsChoice, static_cast<int>(levels.size())),
                                              VerdictFile::fingerprint(bytes.str()), botOptions);
        if (!verdictPath.empty()) VerdictFile::save(verdictPath, verdict);
        if (!plotPath.empty()) DifficultyPlot::write(verdict, plotPath);
        const auto botProblems = BotCheck::problems(verdict);
        for (std::size_t n = 0; n < botProblems.size() && n < SHOWN; ++n)
            std::cerr << "gf_levelcheck: " << botProblems[n] << "\n";
        std::cerr << "gf_levelcheck: the level bot played " << verdict.levels.size() << " level(s) x "
                  << verdict.seeds << " seed(s): " << botProblems.size() << " problem(s)\n";
        return botProblems.empty() ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "gf_levelcheck: " << e.what() << "\n";
        return 1;
    }
}
