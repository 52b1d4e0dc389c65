#pragma once
// What each tool of the level editor does to the content of one cell. Each returns the new
// content, or nothing when the tool leaves the cell as it is (its tile object then stays).
// A colour tile in the editor has a colour of the picture only; where a tool has to invent one
// it asks `randomColor` (1 to 6).
//
// Sections: 1. the four painting tools  2. the copy tool
#include <functional>
#include <optional>

#include "project/location/CellCodes.h"

namespace project::editor {

class EditorTools {
public:
    EditorTools() = delete;
    using Cell = location::CellContent;
    using RandomColor = std::function<int()>;

    static constexpr int ELEMENT_CHOICES = 7;
    static constexpr int LOCK_CHOICES = 3;
    static constexpr int BONUS_CHOICES = 4;
    static constexpr int OTHER_CHOICES = 6;

    // 1. Painting ------------------------------------------------------------------------------
    // 0 a hole, 1 to 3 an empty cell over 0 to 2 layers, 4 to 6 a tile over 0 to 2 layers
    // (its kind and lock kept; an empty cell or hole becomes a colour tile).
    static std::optional<Cell> element(const Cell& cell, int choice,
                                       const RandomColor& randomColor);
    // 0 unlocks a colour tile; 1 or 2 lock a colour tile or colour bomb over two layers (an empty
    // cell or hole becomes a colour-1 tile); other kinds stay.
    static std::optional<Cell> lock(const Cell& cell, int choice);
    // 0 gives a tile a new colour; 1 to 3 put a bomb, cross bomb or colour bomb on a plain cell.
    static std::optional<Cell> bonus(const Cell& cell, int choice, const RandomColor& randomColor);
    // 0 takes a tile's layers away; 1 to 5 put a drop-down (15, 16) or a rock (12 to 14) on a
    // plain cell. `pasting`: choice 0 changes nothing.
    static std::optional<Cell> other(const Cell& cell, int choice, bool pasting = false);

    // 2. Copying -------------------------------------------------------------------------------
    struct Choices {
        int element = 4;
        int lock = 0;
        int bonus = 0;
        int other = 0;
        bool operator==(const Choices&) const = default;
    };
    // The choices that reproduce a copied cell.
    static Choices choicesFor(const Cell& source);
    // The four painting tools with those choices, one after another (a paste).
    static Cell paste(const Cell& cell, const Choices& choices, const RandomColor& randomColor);

    static bool isColor(int kind);
};

}  // namespace project::editor
