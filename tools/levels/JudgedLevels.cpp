#include "levels/JudgedLevels.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tools::levels {

std::uint64_t JudgedLevels::gridHash(const Grid& grid) {
    std::uint64_t h = 0xCBF29CE484222325ULL;
    auto mix = [&h](std::uint64_t v) {
        for (int b = 0; b < 8; ++b) {
            h ^= (v >> (8 * b)) & 0xFF;
            h *= 0x100000001B3ULL;
        }
    };
    mix(grid.size());
    for (const auto& row : grid) {
        mix(row.size());
        for (const int c : row) mix(static_cast<std::uint64_t>(static_cast<std::int64_t>(c)));
    }
    return h;
}

std::map<int, Judged> JudgedLevels::parse(const std::string& text) {
    if (text.size() > MAX_BYTES) throw std::runtime_error("the verdicts file is larger than 4 MiB");
    std::map<int, Judged> out;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        auto fail = [&](const std::string& why) {
            throw std::runtime_error("verdicts line " + std::to_string(lineNo) + ": " + why);
        };
        char hex[17] = {};
        int num = 0, attempt = 0, time = 0, used = 0;
        if (std::sscanf(line.c_str(), "level %d attempt %d grid %16[0-9a-f] time %d%n", &num, &attempt,
                        hex, &time, &used) != 4 ||
            used != static_cast<int>(line.size()) || std::string(hex).size() != 16)
            fail("expected 'level <num> attempt <n> grid <16 hex digits> time <seconds>'");
        if (num < 1 || num > MAX_LEVELS) fail("level number out of range");
        if (attempt < 0 || attempt > 1000) fail("attempt out of range");
        if (time < 1 || time > 900) fail("three-star time out of range");
        if (out.count(num)) fail("level " + std::to_string(num) + " appears twice");
        out[num] = Judged{attempt, std::stoull(hex, nullptr, 16), time};
    }
    return out;
}

std::map<int, Judged> JudgedLevels::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream s;
    s << in.rdbuf();
    return parse(s.str());
}

std::string JudgedLevels::text(const std::map<int, Judged>& judged) {
    std::ostringstream out;
    out << "# Written by gf_levelgen --judge (the levels_judge target): the drawing the level bot\n"
           "# kept for each level, its grid's fingerprint and the three-star time set from the\n"
           "# bot's play. Do not edit; judge again after changing the generator or the rules.\n";
    for (const auto& [num, j] : judged) {
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(j.gridHash));
        out << "level " << num << " attempt " << j.attempt << " grid " << hex << " time "
            << j.treeStarTime << "\n";
    }
    return out.str();
}

void JudgedLevels::save(const std::string& path, const std::map<int, Judged>& judged) {
    const std::string tmp = path + ".new";
    {
        std::ofstream out(tmp, std::ios::binary);
        out << text(judged);
        if (!out) throw std::runtime_error("cannot write " + tmp);
    }
    std::filesystem::rename(tmp, path);
}

}  // namespace tools::levels
