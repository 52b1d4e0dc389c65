/*
 * Finds match groups in three stages: collect every triple, merge triples that share a cell, then
 * drop repeated cells and let MatchData choose the bonus. The grid is seen only through the
 * reader, so the search keeps no state between calls and can run on any grid. The stages must stay
 * in this order, because the bonus depends on the number of distinct cells left at the end.
 */
#include "project/location/managers/MatchManager.h"

#include <algorithm>
#include <utility>

namespace project::location::managers {

MatchManager::MatchManager(int rowCount, int colCount, Reader reader)
    : _rowCount(rowCount), _colCount(colCount), _reader(std::move(reader)) {}

std::vector<MatchData> MatchManager::searchMatch3() {
    return findGroups(_rowCount, _colCount, _reader);
}

std::vector<MatchData> MatchManager::findGroups(int rowCount, int colCount,
                                                const Reader& reader) {
    // The bounds test comes before the reader, which therefore never receives a cell outside the
    // grid, even from triples that run over an edge.
    auto read = [&](int i, int j) -> std::optional<Probe> {
        if (i < 0 || j < 0 || i >= rowCount || j >= colCount) return std::nullopt;
        return reader(i, j);
    };

    std::vector<MatchData> entries;
    for (int i = 0; i < rowCount; ++i) {
        for (int j = 0; j < colCount; ++j) {
            const auto t = read(i, j);
            if (!t || t->isBonus) continue;
            const TileCoo steps[3][3] = {{{i, j}, {i + 1, j}, {i + 2, j}},
                                         {{i, j}, {i, j + 1}, {i, j + 2}},
                                         {{i, j}, {i, j - 1}, {i, j - 2}}};
            for (const auto& triple : steps) {
                const auto b = read(triple[1].i, triple[1].j);
                const auto c = read(triple[2].i, triple[2].j);
                if (b && c && b->tileNum == t->tileNum && c->tileNum == t->tileNum) {
                    entries.emplace_back(t->tileNum,
                                         std::vector<TileCoo>{triple[0], triple[1], triple[2]});
                }
            }
        }
    }

    // One pass: a pair compared once is not compared again after a later merge.
    std::vector<bool> present(entries.size(), true);
    // Tiles of different numbers cannot share a cell, so a shared cell also means the same colour.
    auto share = [](const std::vector<TileCoo>& a, const std::vector<TileCoo>& b) {
        for (const auto& x : a) {
            if (std::find(b.begin(), b.end(), x) != b.end()) return true;
        }
        return false;
    };
    for (std::size_t a = 0; a < entries.size(); ++a) {
        for (std::size_t b = 0; b < entries.size(); ++b) {
            if (a == b || !present[a] || !present[b]) continue;
            auto& la = entries[a].coordinates;
            const auto& lb = entries[b].coordinates;
            // The list of a grows during the pass, so later entries are compared with the widened
            // group. A row of four in columns 0 to 3 gives the triples 012, 123, 210 and 321; the
            // first absorbs the other three, and after repeats are dropped the cells 0, 1, 2, 3
            // remain, which earn TILE_BOMB.
            if (share(la, lb)) {
                la.insert(la.end(), lb.begin(), lb.end());
                present[b] = false;
            }
        }
    }

    std::vector<MatchData> groups;
    for (std::size_t a = 0; a < entries.size(); ++a) {
        if (!present[a]) continue;
        std::vector<TileCoo> cells;
        for (const auto& c : entries[a].coordinates) {
            if (std::find(cells.begin(), cells.end(), c) == cells.end()) cells.push_back(c);
        }
        groups.emplace_back(entries[a].colorNum, std::move(cells), true);
    }
    return groups;
}

}  // namespace project::location::managers
