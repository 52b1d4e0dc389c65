#pragma once
// The one running level, reached as GameLocation::instance() (null outside a level).
//
// Sections:
//   1. instance and life cycle (create, destroy in their fixed orders)
//   2. parts of the level (engine, clock, layers, grids, managers, sounds, competition)
//   3. geometry (block size and scale, alignLayers)
//   4. state flags and counters
//   5. the nine events
//   6. calls of the board and the boosters (onPreDefeat, gather, turn ends)
//   7. the level's random draws and the board's effect maker
//
// The location builds nothing itself: create() hands the board to the level builder, and the
// board rules read and write its fields. Teardown starts no new board work: isDestroying is set
// first in destroy(), and the falls, lines and rays check it before they start anything.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "orrinFramework/util/EventSender.h"
#include "platform/tween/Juggler.h"
#include "project/location/LevelRandom.h"
#include "project/location/TileEffect.h"

namespace platform::display {
class DisplayObjectContainer;
}
namespace project::specialEvents::competition {
class CompetitionGameplayController;
}
namespace project::dialog {
class ShufflingDialog;
}

namespace project::location {

class Engine;
class LevelLayers;
class Tile;
class TileMatrix;
class BackMatrix;
class TileOnPlaceSound;
class RockBreakingSound;
namespace managers {
class TileManager;
class TouchManager;
class TileChanger;
class HintManager;
class BombExploder;
}  // namespace managers
namespace tips {
class TipManager;
}
namespace menu {
class StarProgress;
class GameMenu;
class BonusIcon;
}  // namespace menu

class GameLocation : public std::enable_shared_from_this<GameLocation> {
public:
    using EventPtr = std::shared_ptr<orrinFramework::util::EventSender>;

    GameLocation();
    ~GameLocation();
    GameLocation(const GameLocation&) = delete;
    GameLocation& operator=(const GameLocation&) = delete;

    // 1. Instance and life cycle ---------------------------------------------------------------
    static GameLocation* instance() { return _instance.get(); }
    static std::shared_ptr<GameLocation> sharedInstance() { return _instance; }
    // Makes a new location the instance (an earlier one is simply replaced).
    static void createInstance();
    // Destroys the instance and clears it.
    static void destroyInstance();

    // Block size, engine, clock, layers, the board through the level builder, then the start
    // bookkeeping (play count, level-up key, gift-quest banner, competition controller).
    void create();
    // Harmless a second time.
    void destroy();
    bool isDisposed = false;
    // Set first in destroy(): nothing new may start on the board from then on.
    bool isDestroying = false;
    // Cell codes to build instead of the level record's (the headless board driver's).
    std::vector<std::vector<std::string>> givenCodes;
    // The level's seed instead of a draw of the process generator (the board driver's, to
    // replay a board a run logged).
    std::optional<std::uint64_t> givenSeed;
    // The screen layer the level's layers go on; the application's when not set.
    std::shared_ptr<platform::display::DisplayObjectContainer> root;

    // 2. Parts of the level ------------------------------------------------------------------
    std::shared_ptr<Engine> engine;
    // Advances only while attached to the main animation clock.
    std::shared_ptr<platform::tween::Juggler> levelClock;
    std::shared_ptr<LevelLayers> layers;
    std::shared_ptr<TileMatrix> tileMatrix;
    std::shared_ptr<BackMatrix> backMatrix;
    std::shared_ptr<managers::TileManager> tileManager;
    std::shared_ptr<managers::TouchManager> touchManager;
    std::shared_ptr<managers::TileChanger> tileChanger;
    std::shared_ptr<managers::HintManager> hintManager;
    std::shared_ptr<managers::BombExploder> bombExploder;
    std::shared_ptr<TileOnPlaceSound> tileOnPlaceSound;
    std::shared_ptr<RockBreakingSound> rockBreakingSound;
    std::shared_ptr<specialEvents::competition::CompetitionGameplayController>
        competitionController;
    // The tutorial tip on show; only on levels that started with a tip or showed the time tip.
    std::shared_ptr<tips::TipManager> tipManager;
    // The in-level menu, made by the level builder.
    std::shared_ptr<menu::GameMenu> gameMenu;
    // The countdown, made by the in-level menu and stepped by the engine.
    std::shared_ptr<menu::StarProgress> starProgress;
    // The booster icons, made by the in-level menu.
    std::shared_ptr<menu::BonusIcon> hammerIcon;
    std::shared_ptr<menu::BonusIcon> bomb1Icon;
    std::shared_ptr<menu::BonusIcon> bomb2Icon;
    std::shared_ptr<menu::BonusIcon> bomb3Icon;
    std::shared_ptr<menu::BonusIcon> timeIcon;
    // The reshuffle's banner while it shows (an engine element on the game-menu layer).
    std::shared_ptr<dialog::ShufflingDialog> shufflingDialog;

    // 3. Geometry ----------------------------------------------------------------------------
    // Screen units; 0 until create() has run.
    std::int32_t blockSize = 0;
    double blockScale = 1;
    std::int32_t tileLayerWidth = 0;
    std::int32_t tileLayerHeight = 0;

    struct Screen {
        double stageWidth = 0;
        double stageHeight = 0;
        bool isPhone = true;
        // Bottom banner and bottom inset, screen units (banner not yet cut to whole units).
        double bannerHeight = 0;
        double bottomInset = 0;
        // Design units to screen units.
        double unit = 1;
    };
    // The stage as the layout sees it now.
    static Screen currentScreen();
    // The cell side for a grid of that many columns and rows.
    static std::int32_t computeBlockSize(const Screen& screen, int columns, int rows);
    // Places the tile, frame and effect layers on the stage (countdown side from the store).
    void alignLayers();
    // The same with everything given; `isTimeRight` puts the board at 0.6 of the free width.
    void alignLayers(const Screen& screen, bool isTimeRight);

    // 4. State flags and counters ------------------------------------------------------------
    bool isChangingProcess = false;
    bool isRemovingProcess = false;
    bool isFallingProcess = false;
    bool isRayProcess = false;
    bool isShufflingProcess = false;
    bool isCompleted = false;
    bool isDefeated = false;
    bool isPreDefeated = false;
    bool isPaused = false;
    bool potStartedShowing = false;
    bool isTip13Displaying = false;
    bool isTakenHammer = false;
    bool isHammerProcess = false;
    int takenBombNum = -1;
    bool isLevelUpKeyActiveAtLevelStart = false;
    // The level decoder gave no record for the level: nothing was built.
    bool levelMissing = false;

    int blockCount() const { return _blockCount; }
    // 0 sets isCompleted.
    void setBlockCount(int value);
    int matchTurnCount = 0;
    int matchCount = 0;
    int bombCount = 0;
    int bomb1Used = 0;
    int bomb2Used = 0;
    int bomb3Used = 0;
    int mittenUsed = 0;
    int continuesUsed = 0;
    int continuesSecondUsed = 0;

    // A swap, removal, fall, rays or reshuffle under way, or flying lines in the air.
    bool isBoardBusy() const;

    // 5. Events (each made with the location as sender) --------------------------------------
    EventPtr preCompletedEvent;
    EventPtr allBombsExplodeEvent;
    EventPtr completedEvent;
    EventPtr preDefeatedEvent;
    EventPtr defeatEvent;
    EventPtr pauseEvent;
    EventPtr helperTipEvent;
    // Raised with the shop tab (int): 1 bomb, 2 cross bomb, 3 colour bomb, 4 hammer, 5 time.
    EventPtr shopEvent;
    EventPtr buyEvent;

    // 6. Calls of the board and the boosters -------------------------------------------------
    // The time has run out: defeat at once below level 8, else the offer once the board rests.
    void onPreDefeat();
    // A tile about to be removed or converted, for the competition's collect counter.
    void gather(const std::shared_ptr<Tile>& tile);
    void onTurnFinished();
    // A bomb booster converted a tile without a turn: the badge hides 2 s later (main clock).
    void onTileSwappedWithoutTurnChange();
    // A tile has left the top row for column j: the rules hub puts a new tile above it.
    void createNewAboveTile(int j);
    // A tile has landed: the rules hub checks whether the whole board rests.
    void checkOnAllTilesAreRightPlaces();

    // 7. Random draws and effects ------------------------------------------------------------
    // Seeded at each create() from the process generator (so --seed fixes a run), and logged.
    LevelRandom random;
    double generateRandom() { return random.generateRandom(); }
    int getRandomInt(int from, int to) { return random.getRandomInt(from, to); }
    int getRandomTileColor() { return random.getRandomInt(1, 6); }

    // Builds and runs the effects that tiles and cells ask for; none while it is empty.
    std::function<void(const TileEffect&)> tileEffectMaker;
    void startTileEffect(const TileEffect& effect);

private:
    void onAllBombsExplode();

    static std::shared_ptr<GameLocation> _instance;
    int _blockCount = 0;
};

}  // namespace project::location
