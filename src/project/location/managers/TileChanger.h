#pragma once
// Turns the tiles the player chooses into moves: keeps the first and second selection, holds
// the tutorial levels 2 to 5 to their cells, swaps two neighbours, asks the rule hub for groups
// when the swap ends, applies the combination of the two tiles, and swaps back a move that
// brought nothing. A second tap on a selected bonus tile sets it off.
//
// Sections: 1. selection  2. the swap  3. combinations  4. tutorial cells
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "orrinFramework/util/EventSender.h"
#include "project/abstract/Controller.h"
#include "project/location/managers/TileCoo.h"

namespace project::location {
class Tile;
}

namespace project::location::managers {

class TileChanger : public abstract::Controller {
public:
    static constexpr std::array<TileCoo, 2> TILES_FOR_LEVEL_2{{{3, 5}, {2, 5}}};
    static constexpr std::array<TileCoo, 2> TILES_FOR_LEVEL_3{{{2, 6}, {1, 6}}};
    static constexpr std::array<TileCoo, 2> TILES_FOR_LEVEL_4{{{2, 3}, {2, 4}}};
    static constexpr std::array<TileCoo, 2> TILES_FOR_LEVEL_4_2{{{4, 4}, {3, 4}}};
    static constexpr std::array<TileCoo, 2> TILES_FOR_LEVEL_5{{{3, 5}, {3, 6}}};

    // 1. Selection -------------------------------------------------------------------------
    // The selection rule for a tile chosen by the touch input.
    void onNewSelectedTile(const std::shared_ptr<Tile>& tile);
    std::optional<TileCoo> getFirstSelectedTileCoo() const;
    std::optional<TileCoo> getSecondSelectedTileCoo() const;
    void nullSelectedTiles();
    const std::shared_ptr<Tile>& firstSelectedTile() const { return _firstSelectedTile; }
    const std::shared_ptr<Tile>& secondSelectedTile() const { return _secondSelectedTile; }

    // 3. Combinations ----------------------------------------------------------------------
    enum class Combination {
        None,           // two plain tiles
        BonusAndPlain,  // the bonus tile goes off with the plain tile's colour
        BombBomb,
        CrossCross,
        BombCross,
        ColorColor,
        BombColor,
        CrossColor,
    };
    static Combination combinationOf(int firstTileNum, int secondTileNum);

    // 4. Tutorial cells --------------------------------------------------------------------
    // The two cells a tutorial turn is held to, or none when every cell is allowed.
    static std::optional<std::array<TileCoo, 2>> tutorialCells(int levelNum, int matchTurnCount,
                                                               bool wasTip4, bool wasTip6,
                                                               bool wasTip8, bool wasTip10);
    // Whether a second tap on a selected bonus tile is refused (level 4 turn 1, level 5 turn 0).
    static bool isDetonationHeld(int levelNum, int matchTurnCount);

    // What a counted turn asks of the tips and the hints; the tip manager and the hint manager
    // connect them.
    std::function<void()> closeTip;
    std::function<void()> onPlayerTurn;

    void destroy() override;

private:
    void startSwap();
    void onSwapEnded();
    void onSwapBackEnded();
    void exchangeSelected();
    void applyCombination(const std::shared_ptr<Tile>& first, const std::shared_ptr<Tile>& second);
    void detonateSelected();
    void countTurn();
    int levelNum() const;

    void stopListeningToTheMove();

    std::shared_ptr<Tile> _firstSelectedTile;
    std::weak_ptr<Tile> _movingTile;
    std::optional<orrinFramework::util::EventSender::Listener> _moveListener;
    bool _swapBack = false;
    std::shared_ptr<Tile> _secondSelectedTile;
};

}  // namespace project::location::managers
