/*
 * Reads the text of the level sources into a seed and a map of levels, line by line. The parser is
 * in one of two states: outside a level it takes seed and level entries, inside one it takes rows
 * of codes until end. The first bad line ends the reading with an exception that carries its
 * number.
 */
#include "levels/GeneratorSettings.h"

#include <fstream>
#include <sstream>

namespace tools::levels {

GeneratorSettings GeneratorSettings::parse(const std::string& text) {
    GeneratorSettings s;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    // The level being filled, null between levels. It points into handMade, whose nodes stay put
    // when others are added.
    LevelRecord* open = nullptr;
    auto fail = [&](const std::string& why) {
        throw std::runtime_error("level sources, line " + std::to_string(lineNo) + ": " + why);
    };
    while (std::getline(in, line)) {
        ++lineNo;
        // A comment may follow an entry: 'seed 7 # x' is read as 'seed 7 '.
        if (const auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::string first;
        if (!(words >> first))
            continue;
        if (open == nullptr) {
            if (first == "seed") {
                if (!(words >> s.seed))
                    fail("seed needs a whole number");
            } else if (first == "level") {
                LevelRecord r;
                std::string timeWord;
                if (!(words >> r.num >> timeWord >> r.treeStarTime) || timeWord != "time")
                    fail("expected: level <num> time <seconds>");
                if (s.handMade.count(r.num))
                    fail("level " + std::to_string(r.num) + " twice");
                open = &s.handMade[r.num];
                *open = r;
            } else {
                fail("unknown entry '" + first + "'");
            }
            continue;
        }
        if (first == "end") {
            if (open->matrix.empty())
                fail("level without rows");
            open = nullptr;
            continue;
        }
        std::vector<int> row;
        std::istringstream codesIn(line);
        std::string piece;
        while (codesIn >> piece) {
            try {
                std::size_t used = 0;
                // stoi stops at the first character that is no digit, so '3x' gives 3 with one
                // character used; comparing with the length refuses it.
                row.push_back(std::stoi(piece, &used));
                if (used != piece.size())
                    fail("'" + piece + "' is no cell code");
            } catch (const std::logic_error&) {
                // stoi's own exceptions, for no number and for one out of range, land here; fail
                // throws a runtime_error, which this catch lets through.
                fail("'" + piece + "' is no cell code");
            }
        }
        open->matrix.push_back(std::move(row));
    }
    if (open != nullptr)
        fail("level " + std::to_string(open->num) + " has no 'end'");
    return s;
}

GeneratorSettings GeneratorSettings::load(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot open level sources " + path);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return parse(buffer.str());
}

}  // namespace tools::levels
