// gf_levelcheck: checks a packed level file against every level rule; exits 1 and names each
// broken level and rule when one fails. --report prints one line of figures per level.
//   gf_levelcheck <levels.xml> [--count N] [--no-sim] [--report]
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "levels/Board.h"
#include "levels/LevelFileReader.h"
#include "levels/LevelValidator.h"
#include "levels/MatchSimulator.h"
#include "levels/TutorialLevels.h"

namespace {

void report(const std::string& path) {
    using namespace tools::levels;
    std::cout << "num rows cols cells layered double locked empty bonus starTime simTurns simAnim "
                 "simReshuffles\n";
    for (const LevelRecord& r : LevelFileReader::readFile(path)) {
        const Board b = Board::fromCodes(r.matrix);
        int doubles = 0, empty = 0;
        for (int i = 0; i < b.rows(); ++i)
            for (int j = 0; j < b.cols(); ++j) {
                doubles += b.at(i, j).layers == 2 ? 1 : 0;
                empty += b.at(i, j).startsEmpty ? 1 : 0;
            }
        std::cout << r.num << ' ' << b.rows() << ' ' << b.cols() << ' ' << b.playableCount() << ' '
                  << b.layeredCount() << ' ' << doubles << ' ' << b.lockedCount() << ' ' << empty
                  << ' ' << b.bonusCount() << ' ' << r.treeStarTime;
        MatchSimulator sim(b,
                           Rng::mix(ValidatorOptions().simSeed, static_cast<std::uint64_t>(r.num)));
        if (const Grid& colours = TutorialLevels::presetColours(r.num); !colours.empty())
            sim.presetColours(colours);
        const SimResult s = sim.play(200 + 4 * b.playableCount());
        std::cout << ' ' << (s.won ? s.moves : -1) << ' ' << static_cast<int>(s.animSeconds) << ' '
                  << s.reshuffles << '\n';
    }
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tools::levels;
    if (argc < 2) {
        std::cerr << "usage: gf_levelcheck <levels.xml> [--count N] [--no-sim]\n";
        return 2;
    }
    ValidatorOptions options;
    for (int a = 2; a < argc; ++a) {
        if (std::strcmp(argv[a], "--no-sim") == 0)
            options.simulate = false;
        if (std::strcmp(argv[a], "--report") == 0) {
            try {
                report(argv[1]);
            } catch (const std::exception& e) {
                std::cerr << "gf_levelcheck: " << e.what() << "\n";
                return 1;
            }
        }
        if (std::strcmp(argv[a], "--count") == 0 && a + 1 < argc)
            options.levelCount = std::atoi(argv[++a]);
    }
    const auto problems = LevelValidator::checkFile(argv[1], options);
    constexpr std::size_t SHOWN = 50;
    for (std::size_t n = 0; n < problems.size() && n < SHOWN; ++n)
        std::cerr << "gf_levelcheck: " << LevelValidator::describe(problems[n]) << "\n";
    if (problems.size() > SHOWN)
        std::cerr << "gf_levelcheck: ... and " << problems.size() - SHOWN << " more\n";
    return problems.empty() ? 0 : 1;
}
