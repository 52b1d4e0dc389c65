/*
 * Plays the game board frame by frame under program control, on a manual clock. The constructor
 * installs the clock, the juggler and the shared application objects; a level must then be loaded
 * before the board can be played or queried, since location() throws without one. Taps, swipes and
 * boosters store a closure in _input, which frameStep runs just before the engine step. The
 * level's events leave their names in _events, and isIdle reads them to tell when a won level has
 * finished. All levels of one driver share the running frame counter.
 */
#include "project/location/driver/BoardDriver.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "Main.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/assets/AssetPaths.h"
#include "platform/core/Clock.h"
#include "platform/core/Random.h"
#include "platform/display/Stage.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "platform/tween/Juggler.h"
#include "platform/tween/PropertyTweener.h"
#include "project/app/Application.h"
#include "project/config/GamePlayConfig.h"
#include "project/data/AppData.h"
#include "project/location/BackMatrix.h"
#include "project/location/BackTile.h"
#include "project/location/Engine.h"
#include "project/location/GameLocation.h"
#include "project/location/LevelLayers.h"
#include "project/location/Tile.h"
#include "project/location/TileMatrix.h"
#include "project/location/TilesInfo.h"
#include "project/location/managers/HintManager.h"
#include "project/location/managers/MatchManager.h"
#include "project/location/managers/TileManager.h"
#include "project/location/managers/TouchManager.h"
#include "project/location/menu/BonusIcon.h"
#include "project/location/menu/StarProgress.h"
#include "zentrope/display/LibraryLoaderSeparetly.h"
#include "zentrope/display/LibraryZentrope.h"

namespace project::location::driver {

namespace {
constexpr double FRAME = 1.0 / 60.0;
// Stage units of the design at scale factor 4.
constexpr double STAGE_WIDTH = 2048;
constexpr double STAGE_HEIGHT = 1536;

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as empty, and boardArt treats both cases as missing art.
    if (!in) return {};
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The common atlas (its regions over a blank texture of the page's size: nothing is drawn) and
// the game animation library at scale factor 4, loaded once per process; none when the build
// has not generated them.
struct Art {
    std::shared_ptr<platform::display::TextureAtlas> atlas;
    std::shared_ptr<zentrope::display::LibraryZentrope> library;
};

const Art& boardArt() {
    // Evaluated on the first call and then kept, so an absent or broken set of files is not tried
    // again in this process.
    static const Art art = [] {
        Art a;
        const std::filesystem::path assets = GF_DRIVER_ASSETS;
        const auto xml = readFile(assets / "4x" / "common" / "common.xml");
        const auto png = readFile(assets / "4x" / "common" / "common.png");
        const auto lib = readFile(assets / "game" / "library.json");
        // A PNG holds its width and height in bytes 16 to 23, so fewer than 24 bytes cannot give
        // the page size.
        if (xml.empty() || png.size() < 24 || lib.empty()) return a;
        // Joins four bytes with the highest first: 0, 0, 8, 0 gives 2048. The unsigned cast keeps
        // a byte above 127 from spreading its sign into the higher bits.
        auto be = [&](std::size_t at) {
            return (static_cast<int>(static_cast<unsigned char>(png[at])) << 24) |
                   (static_cast<int>(static_cast<unsigned char>(png[at + 1])) << 16) |
                   (static_cast<int>(static_cast<unsigned char>(png[at + 2])) << 8) |
                   static_cast<int>(static_cast<unsigned char>(png[at + 3]));
        };
        try {
            auto texture = platform::display::Texture::fromColor(be(16), be(20), 0xFFFFFF);
            a.atlas = platform::display::TextureAtlas::create(texture, xml, "common.xml");
            auto doc = nlohmann::json::parse(lib);
            a.library =
                zentrope::display::LibraryLoaderSeparetly::loadLibrary(&doc, a.atlas, 1.0)
                    ->library();
        } catch (const std::exception&) {
            // Drops an atlas whose library failed to load, so that callers get both or neither.
            a = Art{};
        }
        return a;
    }();
    return art;
}

int tileNumOfChar(char c) {
    if (c >= '1' && c <= '6') return c - '0';
    if (c == 'B') return TilesInfo::TILE_BOMB;
    if (c == 'C') return TilesInfo::TILE_CROSS;
    if (c == 'K') return TilesInfo::TILE_COLOR;
    // Any other character, the '.' of describe included, means no tile.
    return 0;
}
}  // namespace

BoardDriver::BoardDriver() {
    // A scale factor chosen earlier in the process stays as it is.
    if (!orrinFramework::util::DeviceAdapt::isScaleFactorSet())
        orrinFramework::util::DeviceAdapt::setScaleFactor(4);
    Main::stageWidth = STAGE_WIDTH;
    Main::stageHeight = STAGE_HEIGHT;
    _clock = std::make_shared<platform::core::ManualClock>();
    // Clock and main juggler are process-wide, so a second driver alive at the same time would
    // take them over from the first. The destructor uninstalls both.
    platform::core::Clock::setDevice(_clock);
    _mainClock = std::make_shared<platform::tween::Juggler>();
    orrinFramework::motion::MainJuggler::install(_mainClock);
    _stage = std::make_shared<platform::display::Stage>(STAGE_WIDTH, STAGE_HEIGHT);
    // The level file of the build, when the program runs outside the application folder.
    const std::filesystem::path assets = GF_DRIVER_ASSETS;
    // The build's assets are used only when the application folder lacks the level file and the
    // build has it. The parent folder is set, because the lookup adds "assets" itself.
    if (!std::filesystem::exists(platform::assets::AssetPaths::applicationDirectory() / "assets" /
                                 "levels.xml") &&
        std::filesystem::exists(assets / "levels.xml"))
        platform::assets::AssetPaths::setApplicationDirectory(assets.parent_path());
    auto& app = app::Application::instance();
    // Here and below, only what is absent gets made. Objects left by an earlier driver stay in
    // use, together with the state they hold, such as the current level number.
    if (!app.commonAtlas) {
        app.commonAtlas = boardArt().atlas;
        app.gameLib = boardArt().library;
    }
    if (!app.gameConfig) {
        app.gameConfig = std::make_shared<config::GamePlayConfig>();
        app.gameConfig->init();
    }
    if (!app.data) {
        app.data = std::make_shared<data::AppData>();
        app.data->initialize();
    }
}

BoardDriver::~BoardDriver() {
    // The level goes first, while the clock and juggler it ran on are still installed.
    unload();
    orrinFramework::motion::MainJuggler::install(nullptr);
    platform::core::Clock::setDevice(nullptr);
}

std::shared_ptr<data::AppData> BoardDriver::appData() const {
    return app::Application::instance().data;
}

// 1. Loading -------------------------------------------------------------------------------------
void BoardDriver::start(std::uint64_t seed) {
    // Seeded before the level is created, so that random draws made while building the board
    // follow from the seed too.
    platform::core::Random::global().seed(seed);
    GameLocation::createInstance();
    auto* location = GameLocation::instance();
    // Root, codes and seed are handed over between createInstance and create, so that they are in
    // place when the level is built.
    location->root = _stage;
    location->givenCodes = _codes;
    location->givenSeed = levelSeed;
    location->create();
    // Without the countdown, WinDataCalculator counts no frames as left and reports 3 stars.
    if (!withCountdown && location->starProgress) {
        location->starProgress->destroy();
        location->starProgress->setShouldDestroy(true);
        location->starProgress.reset();
    }
    // A level that was not found shows as a missing or empty matrix. The half-made instance is
    // unloaded before the throw, so isLoaded is false afterwards.
    if (location->tileMatrix == nullptr || location->tileMatrix->rowCount == 0) {
        unload();
        throw std::runtime_error("BoardDriver: no level " + std::to_string(appData()->levelNum));
    }
    listenToEvents();
}

void BoardDriver::load(int levelNum, std::uint64_t seed) {
    unload();
    // Codes given to an earlier load would otherwise replace this level's own layout.
    _codes.clear();
    appData()->levelNum = levelNum;
    start(seed);
}

void BoardDriver::load(const std::vector<std::vector<int>>& codes, std::uint64_t seed,
                       int levelNum) {
    unload();
    _codes.clear();
    for (const auto& row : codes) {
        std::vector<std::string> r;
        // The level takes its codes as text, so a row of 12 and 0 becomes "12" and "0".
        for (const int c : row) r.push_back(std::to_string(c));
        _codes.push_back(std::move(r));
    }
    // Still needed with given codes: the number is what the saved records and the score row use
    // for the current level.
    appData()->levelNum = levelNum;
    start(seed);
}

void BoardDriver::setTiles(const std::vector<std::string>& rows) {
    auto& location = this->location();
    const auto& tiles = location.tileMatrix;
    const auto& hub = location.tileManager;
    // Text smaller than the board changes only the cells it covers; text beyond the board is
    // ignored.
    for (int i = 0; i < tiles->rowCount && i < static_cast<int>(rows.size()); ++i) {
        for (int j = 0; j < tiles->colCount && j < static_cast<int>(rows[i].size()); ++j) {
            // A position without a board cell is skipped, but its character still counts, so
            // columns stay aligned.
            if (!location.backMatrix->getValue(i, j)) continue;
            const int num = tileNumOfChar(rows[i][static_cast<std::size_t>(j)]);
            int lock = 0;
            if (auto old = tiles->getValue(i, j)) {
                // Read before the old tile goes, because the lock is carried over to its
                // replacement. A cell set to empty loses its lock together with the tile.
                lock = old->lockNum();
                old->forceRemove();
                tiles->setValue(i, j, nullptr);
            }
            if (num == 0) continue;
            auto tile = hub->createTile(i, j, num);
            if (lock > 0) {
                tile->setLockNum(lock);
                // Comes after setLockNum, so that it runs with the lock already in place.
                tile->init();
            }
            tiles->setValue(i, j, tile);
        }
    }
    // Let the engine drop the replaced tiles before play goes on.
    location.engine->step();
}

void BoardDriver::restartHints() {
    if (const auto& hints = location().hintManager) hints->restart();
}

void BoardDriver::unload() {
    // May be called with nothing loaded, which is why load and the destructor need no check of
    // their own.
    if (GameLocation::instance()) GameLocation::destroyInstance();
    // An old completedEvent left here would make isIdle take the next won level for finished too
    // early.
    _events.clear();
}

bool BoardDriver::isLoaded() const { return GameLocation::instance() != nullptr; }

GameLocation& BoardDriver::location() const {
    auto* location = GameLocation::instance();
    // Code that may run without a level asks GameLocation::instance() itself, as isIdle and
    // frameStep do.
    if (!location) throw std::logic_error("BoardDriver: no level loaded");
    return *location;
}

void BoardDriver::listenToEvents() {
    auto& l = location();
    auto add = [this](const GameLocation::EventPtr& event, std::string name) {
        // The listener keeps a pointer to this driver, so the level must not outlive it; the
        // destructor unloads for that reason. The name is copied, since add has returned by the
        // time the event fires.
        if (event) event->addListener([this, name] { _events.push_back(name); });
    };
    add(l.preCompletedEvent, "preCompletedEvent");
    add(l.completedEvent, "completedEvent");
    add(l.preDefeatedEvent, "preDefeatedEvent");
    add(l.defeatEvent, "defeatEvent");
    // The screen opens no pre-complete dialog here: the final blast follows at once, as it does
    // when the dialog goes.
    if (l.preCompletedEvent)
        l.preCompletedEvent->addListener([] {
            // The level is looked up when the event fires, so no pointer to it is stored in the
            // listener.
            if (auto* loc = GameLocation::instance(); loc && loc->allBombsExplodeEvent)
                loc->allBombsExplodeEvent->dispatch();
        });
}

// 2. Input and frames ----------------------------------------------------------------------------
platform::display::Point BoardDriver::cellOnStage(int i, int j) const {
    auto& l = location();
    const double b = l.blockSize;
    // The column gives x and the row gives y, each moved half a block to the centre. With blocks
    // of 100, row 2 and column 3 give x 350 and y 250 before the layer's own transform.
    const platform::display::Point local{(j + 0.5) * b, (i + 0.5) * b};
    return l.layers->tile->localToGlobal(local);
}

std::shared_ptr<platform::display::DisplayObject> BoardDriver::touchedAt(int i, int j) const {
    auto tile = location().tileMatrix->getValue(i, j);
    if (!tile || !tile->content) return nullptr;
    // The tile's picture when it has one (the board without art has none: its container).
    if (auto image = tile->tileImage()) return image;
    return tile->content;
}

void BoardDriver::tap(int i, int j) {
    const auto p = cellOnStage(i, j);
    const auto touched = touchedAt(i, j);
    // Position and target are fixed now, not when the frame runs. The closure shares ownership of
    // the picture, so the plain pointer given to touchBegan is still valid then.
    _input = [this, p, touched] {
        if (auto* l = GameLocation::instance(); l && l->touchManager)
            l->touchManager->touchBegan(p, touched.get());
    };
    // The first frame delivers the touch, the second gives the board one more step to respond.
    frameStep();
    frameStep();
}

bool BoardDriver::arm(Booster booster) {
    auto& l = location();
    const auto icon = booster == Booster::Hammer  ? l.hammerIcon
                      : booster == Booster::Bomb  ? l.bomb1Icon
                      : booster == Booster::CrossBomb ? l.bomb2Icon
                                                      : l.bomb3Icon;
    // A level without this booster's icon gives false, and no frame passes.
    if (!icon)
        return false;
    _input = [icon] {
        if (!icon->isDisposed)
            icon->onBtnClick();
    };
    frameStep();
    // The answer is read from the board after the frame, because a click on the icon may not lead
    // to a taken booster.
    const auto& now = location();
    switch (booster) {
        case Booster::Hammer:
            return now.isTakenHammer;
        case Booster::Bomb:
            return now.takenBombNum == 1;
        case Booster::CrossBomb:
            return now.takenBombNum == 2;
        case Booster::ColourBomb:
            return now.takenBombNum == 3;
    }
    return false;
}

void BoardDriver::swipe(int i, int j, Direction direction) {
    const auto p = cellOnStage(i, j);
    // A fixed distance in design units, independent of the level's block size.
    const double d = orrinFramework::util::DeviceAdapt::adaptSize(101);
    auto q = p;
    switch (direction) {
        // Stage y grows downwards, so moving up subtracts.
        case Direction::Up: q.y -= d; break;
        case Direction::Down: q.y += d; break;
        case Direction::Left: q.x -= d; break;
        case Direction::Right: q.x += d; break;
    }
    const auto touched = touchedAt(i, j);
    _input = [p, touched] {
        if (auto* l = GameLocation::instance(); l && l->touchManager)
            l->touchManager->touchBegan(p, touched.get());
    };
    // The touch must be delivered before the move is stored, since _input holds one closure and a
    // second would replace it.
    frameStep();
    _input = [q] {
        if (auto* l = GameLocation::instance(); l && l->touchManager)
            l->touchManager->touchMoved(q);
    };
    frameStep();
    frameStep();
}

void BoardDriver::frameStep() {
    ++_frame;
    // Input first, as the game's frame has it.
    _stage->processTouches();
    if (_input) {
        // Moved out and cleared before the call, so the closure runs once, and an input stored
        // during the call waits for the next frame instead of being wiped.
        auto input = std::move(_input);
        _input = nullptr;
        input();
    }
    // Looked up after the input, which may have changed or ended the level.
    if (auto* l = GameLocation::instance(); l && l->engine) {
        // The hook receives the step as a callable and has to call it, or the board stands still
        // for that frame while the clocks go on.
        if (aroundEngineStep)
            aroundEngineStep([l] { l->engine->step(); });
        else
            l->engine->step();
    }
    _mainClock->advanceTime(FRAME);
    // Whole milliseconds that add up to frame / 60 s.
    const auto ms = (_frame * 1000) / 60;
    // Frames 1, 2 and 3 stand at 16, 33 and 50 ms, so the clock advances by 16, 17 and 17.
    // Counting from the total keeps rounding errors from adding up: 60 frames make exactly 1000
    // ms.
    _clock->advanceMs(ms - _clockMs);
    _clockMs = ms;
    // Updated last, when the manual clock already shows this frame's time.
    platform::tween::PropertyTweener::shared().update();
}

void BoardDriver::advanceFrames(int frames) {
    for (int k = 0; k < frames; ++k) frameStep();
}

bool BoardDriver::isAtRest(const GameLocation& l) {
    if (l.isBoardBusy()) return false;
    // A hammer in its swing has its strike still to come.
    if (l.isHammerProcess) return false;
    // Tiles waiting for their removal will still change the board, even when nothing else moves.
    if (l.tileManager && l.tileManager->waitingForRemovingCount() > 0) return false;
    const auto& tiles = l.tileMatrix;
    if (!tiles) return true;
    // One falling tile anywhere is enough to keep the board from being at rest.
    for (int i = 0; i < tiles->rowCount; ++i)
        for (int j = 0; j < tiles->colCount; ++j)
            if (auto t = tiles->getValue(i, j); t && t->isFalling) return false;
    return true;
}

bool BoardDriver::isIdle() const {
    auto* l = GameLocation::instance();
    // With no level there is nothing to wait for, so runUntilIdle stops after a single frame.
    if (!l) return true;
    if (!isAtRest(*l)) return false;
    // A won level rests once the final blast has ended.
    if (l->isCompleted && !l->isDefeated) {
        // The board can look still between the win and the final blast, so only the recorded
        // completedEvent settles it.
        for (const auto& e : _events)
            if (e == "completedEvent") return true;
        return false;
    }
    return true;
}

int BoardDriver::runUntilIdle(int maxFrames) {
    int n = 0;
    // One frame at least, so that a move just made has started.
    do {
        // Runs before the limit is tested, so a limit of 0 still costs one frame.
        frameStep();
        ++n;
    } while (n < maxFrames && !isIdle());
    // A result equal to maxFrames can mean that the limit was hit or that the board came to rest
    // on that very frame; isIdle tells the two apart.
    return n;
}

// 3. Queries -------------------------------------------------------------------------------------
int BoardDriver::rowCount() const { return location().tileMatrix->rowCount; }
int BoardDriver::colCount() const { return location().tileMatrix->colCount; }

int BoardDriver::tileNum(int i, int j) const {
    auto& l = location();
    // A place outside the board's shape gives -1, while a cell that merely has no tile gives 0.
    if (!l.backMatrix->getValue(i, j)) return -1;
    auto t = l.tileMatrix->getValue(i, j);
    return t ? t->tileNum : 0;
}

std::vector<std::vector<int>> BoardDriver::tileGrid() const {
    std::vector<std::vector<int>> out(static_cast<std::size_t>(rowCount()));
    for (int i = 0; i < rowCount(); ++i)
        for (int j = 0; j < colCount(); ++j) out[static_cast<std::size_t>(i)].push_back(tileNum(i, j));
    return out;
}

int BoardDriver::lockAt(int i, int j) const {
    auto t = location().tileMatrix->getValue(i, j);
    // 0 stands both for a tile without a lock and for no tile.
    return t ? t->lockNum() : 0;
}

int BoardDriver::layersAt(int i, int j) const {
    auto c = location().backMatrix->getValue(i, j);
    return c ? c->matchNum : 0;
}

std::int64_t BoardDriver::score() const {
    auto& l = location();
    // The match and bomb parts of the win score without the time part: 30 matches and 2 bombs give
    // 50. The bomb count is widened before it is multiplied, so the product cannot overflow 32
    // bits.
    return static_cast<std::int64_t>(l.matchCount) + 10 * static_cast<std::int64_t>(l.bombCount);
}

std::optional<std::pair<managers::TileCoo, managers::TileCoo>> BoardDriver::findMove() const {
    auto& l = location();
    const auto& tiles = l.tileMatrix;
    const int rows = tiles->rowCount;
    const int cols = tiles->colCount;
    // Numbers and bonus flags of the board, with one pair exchanged.
    std::vector<std::shared_ptr<Tile>> grid(static_cast<std::size_t>(rows * cols));
    // Stored row after row: on a board 8 columns wide, row 2 and column 3 land at index 19.
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) grid[static_cast<std::size_t>(i * cols + j)] = tiles->getValue(i, j);
    // A locked tile cannot take part in a swap, though it still counts when groups are searched.
    auto movable = [](const std::shared_ptr<Tile>& t) { return t && t->lockNum() == 0; };
    auto matches = [&](managers::TileCoo a, managers::TileCoo b) {
        auto at = [&](int i, int j) -> std::optional<managers::MatchManager::Probe> {
            managers::TileCoo c{i, j};
            // The swap is only pretended: a question about one cell of the pair is answered with
            // the tile of the other, and the grid stays unchanged for the next pair.
            if (c == a) c = b;
            else if (c == b) c = a;
            const auto& t = grid[static_cast<std::size_t>(c.i * cols + c.j)];
            if (!t) return std::nullopt;
            return managers::MatchManager::Probe{t->tileNum, t->isBonus};
        };
        return !managers::MatchManager::findGroups(rows, cols, at).empty();
    };
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j) {
            const auto& t = grid[static_cast<std::size_t>(i * cols + j)];
            if (!movable(t)) continue;
            // The right and lower neighbours are enough, since the pairs to the left and above
            // were tried from the other cell.
            for (const managers::TileCoo n : {managers::TileCoo{i, j + 1}, managers::TileCoo{i + 1, j}}) {
                if (n.i >= rows || n.j >= cols) continue;
                const auto& u = grid[static_cast<std::size_t>(n.i * cols + n.j)];
                if (!movable(u)) continue;
                // A bonus tile on either side makes the swap count without a group, and testing
                // that first saves the search. The first pair in reading order is returned, not
                // the strongest one.
                if (t->isBonus || u->isBonus || matches({i, j}, n))
                    return std::make_pair(managers::TileCoo{i, j}, n);
            }
        }
    }
    return std::nullopt;
}

void BoardDriver::swapTiles(managers::TileCoo a, managers::TileCoo b) {
    // Two taps take four frames, and the swap may still be running on return; runUntilIdle waits
    // for its outcome.
    tap(a.i, a.j);
    tap(b.i, b.j);
}

std::string BoardDriver::describe() const {
    std::ostringstream out;
    for (int i = 0; i < rowCount(); ++i) {
        for (int j = 0; j < colCount(); ++j) {
            const int n = tileNum(i, j);
            // Kept for numbers without a sign of their own. Colours 1 to 6, bonus letters and
            // empty cells use characters that setTiles reads back, but a 7 or a '?' would be read
            // there as empty.
            char c = '?';
            if (n == -1) c = '#';
            else if (n == 0) c = '.';
            else if (n >= 1 && n <= 9 && n != 8 && n != 9) c = static_cast<char>('0' + n);
            else if (n == TilesInfo::TILE_BOMB) c = 'B';
            else if (n == TilesInfo::TILE_CROSS) c = 'C';
            else if (n == TilesInfo::TILE_COLOR) c = 'K';
            out << c;
        }
        out << '\n';
    }
    return out.str();
}

}  // namespace project::location::driver
