#pragma once
// The rule hub of the board, one per level, an element of the level's engine.
//
// One player action runs as: removal (match groups, blasts, lines, rays), the falling pass,
// and the settle step when every tile has landed; a cascade found by the settle step loops back
// to removal. The hub keeps the two counts that hold the fall: removals whose fade has not
// ended, and flying lines. Colour-bomb rays hold it too, through isRayProcess of the location,
// which stays set until the last ray of every colour bomb has ended.
//
// Sections: 1. making tiles  2. match groups  3. removing tiles  4. falling and settling
//           5. lines and rays
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "project/abstract/Controller.h"
#include "project/location/managers/TileCoo.h"

namespace project::location {
class Tile;
}
namespace project::location::effects {
class Ray;
}

namespace project::location::managers {

class MatchManager;
class FallManager;

class TileManager : public abstract::Controller {
public:
    // The colours of the first tiles that enter after the first counted turn of level 1.
    static constexpr std::array<int, 3> TILES_FOR_LEVEL1{1, 2, 3};

    // Makes the matcher and the falling pass and adds both to the engine, in that order.
    void init();
    void destroy() override;

    // 1. Making tiles ----------------------------------------------------------------------
    // 1 to 6, each equally likely, from the level's generator.
    int getRandomTileColor();
    // A tile of the class its number calls for, added to the engine; not put into the grid.
    std::shared_ptr<Tile> createTile(int i, int j, int itemNum);
    // The tile that enters the top row of column j, sliding in from above; the caller puts it
    // into row 0.
    std::shared_ptr<Tile> createTileForFalling(int j);
    // A bonus tile put into the grid at (i, j).
    void createBonus(int i, int j, int bonusNum);

    // 2. Match groups ----------------------------------------------------------------------
    // Finds and removes every group now on the board; true when there was one.
    bool searchMatch3();
    void playMatchSound();

    // 3. Removing tiles --------------------------------------------------------------------
    // A lock loses a level; any other tile leaves the grid, hits its cell's under-layer, sets
    // itself off when it is an undetonated bonus tile, and fades out.
    void removeTile(const std::shared_ptr<Tile>& tile, bool fastRemoving = false,
                    bool removingDots = true, bool isRayRemoving = false);
    // Removes the tiles of the listed cells in order (depth first: a bonus tile that is hit
    // goes off inside its own removal). Holes and empty cells are skipped.
    void explodeBonus(const std::vector<TileCoo>& cells, bool removingDots = true,
                      bool isRayRemoving = false);
    // Out of the grid at once, discarded at the next engine step: no animation, no hit.
    void forceRemoveTile(const std::shared_ptr<Tile>& tile);
    // As forceRemoveTile, then a conversion burst and a new tile of colorNum in the same cell.
    void forceChangeTile(const std::shared_ptr<Tile>& tile, int colorNum);
    int waitingForRemovingCount() const { return _waitingForRemovingCount; }

    // 4. Falling and settling --------------------------------------------------------------
    // The settle step: called by each tile that lands and by a falling pass that moved nothing.
    void checkOnAllTilesAreRightPlaces();
    void createNewAboveTile(int j);
    // Ends the removal phase and starts the falling pass, unless rays are flying.
    void startTilesFalling();
    // What the settle step asks of the countdown, the hints and the tips; the in-level menu,
    // the hint manager and the tip manager connect them (unset: no time-out, no hint, no tip).
    std::function<bool()> timeIsOut;
    std::function<bool()> isTimeRefilling;
    std::function<void()> startHintTimer;
    std::function<void(int tipNum)> showTipWithDelay;
    // The settle step's time-out branch: true when the countdown has run out, and then, unless
    // a refill is under way, the defeat or the offer (onPreDefeat). The end of a swap back and
    // of a reshuffle run it too, since no settle step follows them.
    bool checkTimeOut();

    // The tip of the settle step for a turn count: 2, 3, 5, 7 or 9, or 0 for none.
    static int tipAfterTurn(int levelNum, int matchTurnCount, bool wasTip1, bool wasTip4,
                            bool wasTip6, bool wasTip8);

    // 5. Lines and rays --------------------------------------------------------------------
    int leftMovingLines() const { return _leftMovingLines; }
    // A write that brings the count to 0 while no fall is under way starts the fall.
    void setLeftMovingLines(int value);
    // The live rays of one colour bomb. They outlive the colour bomb's tile: the hub holds
    // each list until its last ray has ended (and ends the rays still flying at teardown).
    using RayList = std::vector<std::shared_ptr<effects::Ray>>;
    // The location's ray flag stays set while any colour bomb has rays in the air.
    void rayGroupStarted(const std::shared_ptr<RayList>& rays);
    // A ray has ended: it is discarded, and when it was its list's last the list goes; when no
    // list is left the flag clears and, without flying lines, the fall starts.
    void onRayEnded(const std::shared_ptr<RayList>& rays, const effects::Ray* ray);
    int liveRayGroups() const { return static_cast<int>(_rayGroups.size()); }
    const std::vector<std::shared_ptr<RayList>>& rayGroups() const { return _rayGroups; }

    std::shared_ptr<MatchManager> matchManager;
    std::shared_ptr<FallManager> fallManager;

private:
    void onTileRemoved();
    // True while the level is being torn down or no level runs: nothing new may start.
    bool stopped() const;

    int _tilesForLevel1Index = 0;
    bool _isShownPreCompleteDialog = false;
    int _leftMovingLines = 0;
    int _waitingForRemovingCount = 0;
    std::vector<std::shared_ptr<RayList>> _rayGroups;
};

}  // namespace project::location::managers
