#pragma once
// The falling pass that sets the board in motion after a removal, and the rule of where a new
// tile enters. Each tile then carries on by itself, one cell at a time (its fall decision).
#include "project/abstract/Controller.h"

namespace project::location::managers {

class FallManager : public abstract::Controller {
public:
    // Sets isFallingProcess and runs one pass: rows from the second lowest up to the top, each
    // from the left, start the tiles that can move; empty top cells ask for new tiles. A pass
    // that moved nothing runs the settle step at once.
    void startFalling();
    // A new tile enters the top row at column j, else j + 1, else j - 1: the first playable
    // top cell without a tile. None qualifies: no tile enters.
    void createNewTileAbove(int j);
};

}  // namespace project::location::managers
