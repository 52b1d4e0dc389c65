/*
 * Works out what each tool makes of a cell, written {kind, layers, lock}, without touching the
 * grid; nullopt means the tool changes nothing. choicesFor() turns a source cell into one choice
 * per tool, and paste() runs the four tools in turn, each on the result of the one before.
 */
#include "project/editor/EditorTools.h"

#include <algorithm>

#include "project/location/TilesInfo.h"

namespace project::editor {

namespace {
using location::TilesInfo;
constexpr int NONE = -1;
constexpr int OTHER_KINDS[] = {TilesInfo::TILE_DROPDOWN1, TilesInfo::TILE_DROPDOWN2, 12, 13, 14};
}  // namespace

bool EditorTools::isColor(int kind) {
    return TilesInfo::isColor(kind);
}

// Choice 0 makes a hole, 1 to 3 an empty cell with choice - 1 layers (2 gives {-1, 1, 0}), and
// higher ones a tile with choice - 4 layers that keeps its kind and lock.
std::optional<EditorTools::Cell> EditorTools::element(const Cell& cell, int choice,
                                                      const RandomColor& randomColor) {
    if (choice <= 0)
        return Cell{NONE, NONE, 0};
    if (choice <= 3)
        return Cell{NONE, choice - 1, 0};
    if (choice >= ELEMENT_CHOICES)
        return std::nullopt;
    const int kind = cell.kind > 0 ? cell.kind : randomColor();
    return Cell{kind, choice - 4, cell.lock};
}

std::optional<EditorTools::Cell> EditorTools::lock(const Cell& cell, int choice) {
    if (choice == 0) {
        if (!isColor(cell.kind))
            return std::nullopt;
        return Cell{cell.kind, cell.layers, 0};
    }
    if (choice < 0 || choice >= LOCK_CHOICES)
        return std::nullopt;
    if (isColor(cell.kind) || cell.kind == TilesInfo::TILE_COLOR)
        return Cell{cell.kind, 2, choice};
    // A lock needs a tile to sit on, so a cell without one gets a red tile.
    if (cell.kind == NONE)
        return Cell{TilesInfo::TILE_RED_ONE, 2, choice};
    return std::nullopt;
}

std::optional<EditorTools::Cell> EditorTools::bonus(const Cell& cell, int choice,
                                                    const RandomColor& randomColor) {
    if (choice == 0) {
        if (cell.kind <= NONE)
            return std::nullopt;
        // A hole's -1 layers never get here with kind -1; max() lifts any other negative count to
        // 0.
        return Cell{randomColor(), std::max(cell.layers, 0), cell.lock};
    }
    if (choice < 0 || choice >= BONUS_CHOICES)
        return std::nullopt;
    return Cell{TilesInfo::TILE_BOMB + choice - 1, 0, 0};
}

std::optional<EditorTools::Cell> EditorTools::other(const Cell& cell, int choice, bool pasting) {
    if (choice == 0) {
        // In a paste, choice 0 means the source is none of OTHER_KINDS, so the layers set by the
        // earlier steps must survive; used directly, it clears them.
        if (pasting)
            return std::nullopt;
        return Cell{cell.kind, 0, cell.lock};
    }
    if (choice < 0 || choice >= OTHER_CHOICES)
        return std::nullopt;
    return Cell{OTHER_KINDS[choice - 1], 0, 0};
}

EditorTools::Choices EditorTools::choicesFor(const Cell& source) {
    Choices out;
    if (source.layers < 0)
        out.element = 0;
    else if (source.kind == NONE)
        out.element = 1 + std::min(source.layers, 2);
    else
        out.element = 4 + std::min(source.layers, 2);
    out.lock = std::clamp(source.lock, 0, LOCK_CHOICES - 1);
    out.bonus = TilesInfo::isBonus(source.kind) ? source.kind - TilesInfo::TILE_BOMB + 1 : 0;
    out.other = 0;
    // Kind 12 sits at index 2 and becomes choice 3, which other() maps back with choice - 1.
    for (int k = 0; k < OTHER_CHOICES - 1; ++k)
        if (OTHER_KINDS[k] == source.kind)
            out.other = k + 1;
    return out;
}

EditorTools::Cell EditorTools::paste(const Cell& cell, const Choices& choices,
                                     const RandomColor& randomColor) {
    Cell out = cell;
    if (auto c = element(out, choices.element, randomColor))
        out = *c;
    if (auto c = lock(out, choices.lock))
        out = *c;
    // Bonus and other come last because their nonzero choices overwrite kind, layers and lock.
    // Choice 0 here draws a tile's colour anew, so a paste does not carry over the source's
    // colour.
    if (auto c = bonus(out, choices.bonus, randomColor))
        out = *c;
    if (auto c = other(out, choices.other, true))
        out = *c;
    return out;
}

}  // namespace project::editor
