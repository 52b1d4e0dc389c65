/*
 * Holds the one running level and ties its parts together from start to end. create() settles the
 * board's shape, sizes the cells, makes the engine, clock and layers, seeds the random draws and
 * lets a level creator fill in the board; destroy() takes the parts down again in a fixed order.
 * In between, calls from the board and the boosters are passed on to the tile manager, the
 * competition controller, the bomb exploder or an event, many of them only when the shared state
 * flags allow it. The level creators are handed no location, so this one must already be the
 * instance when create() runs.
 */
#include "project/location/GameLocation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "DIZeroroRezor.h"
#include "Main.h"
#include "orrinFramework/device/DeviceInfo.h"
#include "orrinFramework/managers/AdManager.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "project/app/AppLayers.h"
#include "project/app/Application.h"
#include "project/app/GameMode.h"
#include "project/config/GamePlayConfig.h"
#include "project/data/AppData.h"
#include "project/location/BackMatrix.h"
#include "project/location/EditingLevelCreator.h"
#include "project/location/Engine.h"
#include "project/location/LevelCreator.h"
#include "project/location/LevelLayers.h"
#include "project/location/Tile.h"
#include "project/location/TileMatrix.h"
#include "project/location/menu/BonusIcon.h"
#include "project/location/menu/GameMenu.h"
#include "project/location/menu/StarProgress.h"
#include "project/location/tips/TipManager.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/specialEvents/competition/CompetitionGameplayController.h"
#include "project/specialEvents/xmasGift/XmasGiftVaseTipDialog.h"
#include "project/specialEvents/xmasGift/data/SantaQuestSavableData.h"
#include "project/dialog/ShufflingDialog.h"
#include "project/location/managers/BombExploder.h"
#include "project/location/managers/HintManager.h"
#include "project/location/managers/TileManager.h"

namespace project::location {

namespace {
constexpr const char* TAG = "GameLocation";
// Below this level number the time-out ends the level at once, without the offer.
constexpr int FIRST_LEVEL_WITH_OFFER = 8;
constexpr double BADGE_HIDE_DELAY = 2.0;
// Added inside the halving in alignLayers(), so a phone's board stands 16 units lower, not 32.
constexpr double PHONE_BOARD_DROP = 32;
}  // namespace

std::shared_ptr<GameLocation> GameLocation::_instance;

using orrinFramework::util::DeviceAdapt;
using orrinFramework::util::EventSender;

// The senders take the raw pointer because weak_from_this() is still empty while the constructor
// runs.
GameLocation::GameLocation()
    : preCompletedEvent(EventSender::create(this)),
      allBombsExplodeEvent(EventSender::create(this)),
      completedEvent(EventSender::create(this)),
      preDefeatedEvent(EventSender::create(this)),
      defeatEvent(EventSender::create(this)),
      pauseEvent(EventSender::create(this)),
      helperTipEvent(EventSender::create(this)),
      shopEvent(EventSender::create(this)),
      buyEvent(EventSender::create(this)) {}

GameLocation::~GameLocation() {
    // Covers a location dropped without destroyInstance(); after an earlier destroy() this returns
    // at once.
    destroy();
}

void GameLocation::createInstance() {
    // The level in place ends first, while it is still the instance its parts reach (its menu
    // takes the booster icons off the store's count events through it).
    destroyInstance();
    // Still without a board: givenCodes, givenSeed and root have to be set between this call and
    // create(), which reads them once.
    _instance = std::make_shared<GameLocation>();
}

void GameLocation::destroyInstance() {
    // The instance stays readable during the teardown: dying elements still ask for the level.
    if (_instance)
        _instance->destroy();
    _instance.reset();
}

// 1. Life cycle ----------------------------------------------------------------------------------
void GameLocation::create() {
    auto& app = app::Application::instance();
    const auto& data = app.data;
    const int levelNum = data ? data->levelNumAtArray() : 1;
    // Given codes win over the level record and also rule out a test play below. Without app data
    // the grid stays empty.
    const auto codes = !givenCodes.empty() ? givenCodes
                       : data           ? data->getTileMatrixByNum(levelNum)
                                        : std::vector<std::vector<std::string>>{};
    // A test play from the developer tools takes its shape from the editor's grids or the
    // development server's level.
    const bool testPlay = data && data->editingLevelData && givenCodes.empty();
    // The first row sets the column count for the whole grid.
    EditingLevelCreator::Shape shape{static_cast<int>(codes.size()),
                                     codes.empty() ? 0 : static_cast<int>(codes.front().size())};
    // The server level is looked up only when the editor has no cell grid of its own, since
    // shapeOf() prefers the editor's.
    if (testPlay)
        shape = EditingLevelCreator::shapeOf(
            *data->editingLevelData,
            data->editingLevelData->backMatrix ? nullptr : data->getCurrentLevelDataByServerID());
    // Without a decoder (tools) an empty board is built; with one, no record is a missing level.
    levelMissing = testPlay ? shape.rows == 0
                            : codes.empty() && app.gameConfig && app.gameConfig->levels;

    // 1. Block size first: the builder places everything by it.
    const int columns = shape.columns;
    const int rows = shape.rows;
    // With no rows or no columns the cell side is 0, and create() still goes on to build the
    // engine, layers and clock.
    blockSize = computeBlockSize(currentScreen(), columns, rows);
    blockScale = blockSize / DeviceAdapt::adaptSize(160);

    // 2. to 4.
    engine = std::make_shared<Engine>();
    engine->start();
    // A clock of the level's own, hung under the main one, lets destroy() halt all its animations
    // with a single removal.
    levelClock = std::make_shared<platform::tween::Juggler>();
    orrinFramework::motion::MainJuggler::get().add(levelClock);
    if (!root && app.layers)
        root = app.layers->screen;
    layers = std::make_shared<LevelLayers>(root);

    // A given seed takes no draw from the process generator. Reseeding comes before the board is
    // built, so that draws made while building can be replayed from the logged number.
    const auto seed = givenSeed ? *givenSeed : platform::core::Random::global().engine()();
    random.reseed(seed);
    platform::core::Log::info(TAG, "level " + std::to_string(levelNum) + " seed " +
                                       std::to_string(seed));

    // 5. The board.
    if (testPlay) {
        // The constructor does the whole build; the creator itself is dropped at the end of this
        // block.
        EditingLevelCreator creator;
    } else {
        LevelCreator creator(codes);
    }

    // Where the board stands in the window (the top-left corner and one cell's side, in the
    // stage's units): scripted runs place their taps by it.
    if (layers && layers->tile) {
        const auto origin = layers->tile->localToGlobal({0, 0});
        // A second point one cell further along the diagonal: the difference in x is the cell's
        // side with every scale between the tile layer and the stage included.
        const auto next = layers->tile->localToGlobal({double(blockSize), double(blockSize)});
        char text[96];
        std::snprintf(text, sizeof text, " board %.2f %.2f cell %.3f", origin.x, origin.y,
                      next.x - origin.x);
        platform::core::Log::info(TAG, "level " + std::to_string(levelNum) + text);
    }

    // 6.
    allBombsExplodeEvent->addListener(this, &GameLocation::onAllBombsExplode);

    // 7. The competition's try multiplier counts the starts of the next unbeaten level.
    if (data && app::GameMode::isNormal() && data->levelNum == data->maxDoneLevel() + 1) {
        // With level 11 the highest one beaten, a start of level 12 counts, while a replay of
        // level 5 or an event level does not. It is counted at the start, so a try that is given
        // up counts too.
        data->maxDonePlayCount += 1;
        data->write();
    }

    // 8. to 10.
    const auto& events = app.eventsManager;
    // Kept as a snapshot, so a key that changes state during play does not alter what the level
    // started with.
    isLevelUpKeyActiveAtLevelStart =
        events && events->levelUp && events->levelUp->isKeyActive(false);
    if (data && data->santaQuestEventData && data->santaQuestEventData->isSantaQuestLevelLaunched)
        specialEvents::xmasGift::XmasGiftVaseTipDialog::show();
    // Outside a running competition the controller stays null, which is why the calls further down
    // test for it.
    if (events && events->competitions &&
        (events->competitions->isEventAvailable() ||
         events->competitions->isOfflineConfigAndEventExist()) &&
        events->competitions->progressData() &&
        events->competitions->progressData()->iterationActivated)
        competitionController =
            std::make_shared<specialEvents::competition::CompetitionGameplayController>();
}

void GameLocation::destroy() {
    if (isDisposed)
        return;
    // Set before any part is taken down, so a part that calls destroy() again from its own
    // teardown returns at once.
    isDisposed = true;
    isDestroying = true;
    completedEvent = abstract::Controller::freeEventSender(completedEvent);
    preCompletedEvent = abstract::Controller::freeEventSender(preCompletedEvent);
    // Detached first and purged last: the level's animations stand still while the parts go down,
    // and the clock's leftovers are cleared once the parts are gone.
    if (levelClock)
        orrinFramework::motion::MainJuggler::get().remove(levelClock.get());
    // Each of these parts is destroyed before its pointer is cleared, so it can still be reached
    // through the location during its own teardown.
    if (competitionController) {
        competitionController->destroy();
        competitionController.reset();
    }
    if (tipManager) {
        tipManager->destroy();
        tipManager.reset();
    }
    if (gameMenu) {
        gameMenu->destroy();
        gameMenu.reset();
    }
    if (layers)
        layers->destroy();
    // Destroys the elements that are not disposed yet, the bomb exploder and the reshuffle banner
    // among them. The engine and layers pointers are kept, so late callers find a destroyed object
    // rather than null.
    if (engine)
        engine->destroy();
    shufflingDialog.reset();
    if (starProgress) {
        starProgress->destroy();
        starProgress.reset();
    }
    if (levelClock)
        levelClock->purge();
}

// 3. Geometry ------------------------------------------------------------------------------------
GameLocation::Screen GameLocation::currentScreen() {
    Screen screen;
    screen.stageWidth = Main::stageWidth;
    screen.stageHeight = Main::stageHeight;
    screen.isPhone = orrinFramework::device::DeviceInfo::isPhone;
    const auto& ads = app::Application::instance().ads;
    // Dividing by the stage scale turns the banner's height into stage units: at a scale of 0.5, a
    // height of 100 takes 200 units. The test for a positive scale keeps the division valid.
    if (ads && ads->isBottomAds && Main::scaleY > 0)
        screen.bannerHeight = DIZeroroRezor::BANNERAD_HEIGHT / Main::scaleY;
    screen.bottomInset = Main::iOSBottomOffset();
    screen.unit = DeviceAdapt::adaptSize(1);
    return screen;
}

std::int32_t GameLocation::computeBlockSize(const Screen& screen, int columns, int rows) {
    // An empty grid would divide by zero below.
    if (columns <= 0 || rows <= 0)
        return 0;
    // The side margin is taken off twice, the vertical one once for top and bottom together.
    const double across = (screen.isPhone ? 230 : 180) * screen.unit;
    const double down = (screen.isPhone ? 130 : 56) * screen.unit;
    const double cap = std::trunc((screen.isPhone ? 252 : 220) * screen.unit);
    const double banner = std::trunc(screen.bannerHeight);
    // Example: a phone stage of 2048 x 1536, unit 1, no banner or inset, 9 columns and 7 rows.
    // Width gives (2048 - 460) / 9 = 176, height gives (1536 - 130) / 7 = 200, the cap is 252, so
    // the side is 176. Cutting to whole units keeps the grid from outgrowing its space.
    const double width = std::trunc((screen.stageWidth - 2 * across) / columns);
    const double height =
        std::trunc((screen.stageHeight - banner - screen.bottomInset - down) / rows);
    return static_cast<std::int32_t>(std::min({width, height, cap}));
}

void GameLocation::alignLayers() {
    const auto& data = app::Application::instance().data;
    // Without app data the board goes to the 0.6 side.
    alignLayers(currentScreen(), data ? data->isTimeRight : true);
}

void GameLocation::alignLayers(const Screen& screen, bool isTimeRight) {
    if (!layers)
        return;
    // Measured from what the tile layer holds at this moment, so the tiles must be in place before
    // the call.
    const auto bounds = layers->tile->bounds();
    tileLayerWidth = static_cast<std::int32_t>(std::lround(bounds.width));
    tileLayerHeight = static_cast<std::int32_t>(std::lround(bounds.height));
    const double share = isTimeRight ? 0.6 : 0.4;
    // On a stage 2048 wide, a board of 1584 leaves 464 free: x is 278.4 with a share of 0.6 and
    // 185.6 with 0.4.
    const double x = share * (screen.stageWidth - tileLayerWidth);
    const double drop = screen.isPhone ? PHONE_BOARD_DROP : 0;
    const double y =
        0.5 * (screen.stageHeight - tileLayerHeight - screen.bannerHeight - screen.bottomInset +
               drop);
    // The three layers get the same origin, so a position on the board means the same point in
    // each. The casts give the list a single element type.
    for (const auto& layer : {std::static_pointer_cast<platform::display::DisplayObject>(layers->tile),
                              std::static_pointer_cast<platform::display::DisplayObject>(layers->boardFrame),
                              std::static_pointer_cast<platform::display::DisplayObject>(layers->effect)}) {
        layer->setX(x);
        layer->setY(y);
    }
}

// 4. Flags and counters --------------------------------------------------------------------------
void GameLocation::setBlockCount(int value) {
    _blockCount = value;
    // One way only: a later count above 0 does not clear isCompleted.
    if (value == 0)
        isCompleted = true;
}

bool GameLocation::isBoardBusy() const {
    return isChangingProcess || isRemovingProcess || isFallingProcess || isRayProcess ||
           isShufflingProcess || (tileManager && tileManager->leftMovingLines() > 0);
}

// 6. Board calls ---------------------------------------------------------------------------------
void GameLocation::onPreDefeat() {
    const auto& data = app::Application::instance().data;
    const int levelNum = data ? data->levelNum : 1;
    // Early levels do not wait for the board to rest: defeat comes even while tiles fall. Without
    // app data the level counts as 1 and takes this path.
    if (levelNum < FIRST_LEVEL_WITH_OFFER) {
        if (isCompleted || isDefeated)
            return;
        // Set before the dispatch, so a listener that leads back here cannot raise the defeat
        // twice.
        isDefeated = true;
        if (defeatEvent)
            defeatEvent->dispatch();
        return;
    }
    // A call on a busy board is dropped, not stored; the offer comes only when the caller asks
    // again after the board has come to rest.
    if (isBoardBusy() || isCompleted || isDefeated || isPreDefeated)
        return;
    if (preDefeatedEvent)
        preDefeatedEvent->dispatch();
    if (hintManager)
        hintManager->onPlayerTurn();
    isPreDefeated = true;
}

void GameLocation::gather(const std::shared_ptr<Tile>& tile) {
    // A tile already being removed is not counted again, so callers must gather it before they set
    // isRemoving.
    if (!tile || tile->isRemoving || tile->isDisposed)
        return;
    // The event can end during the level; the controller then stays, but collects nothing more.
    if (competitionController && competitionController->isSameEventStillHappening())
        competitionController->gather(tile);
}

void GameLocation::onTurnFinished() {
    if (competitionController)
        competitionController->hideBadge();
}

void GameLocation::onTileSwappedWithoutTurnChange() {
    if (!competitionController)
        return;
    // The delayed call sits on the main clock, which destroy() does not clear of it, so it can
    // fire after the level has ended. The weak pointer keeps it from holding the location alive.
    std::weak_ptr<GameLocation> self = weak_from_this();
    orrinFramework::motion::MainJuggler::get().delayCall(
        [self] {
            auto location = self.lock();
            // Another owner may still hold a location that is already destroyed, so a successful
            // lock alone is not enough.
            if (!location || location->isDisposed || !location->competitionController)
                return;
            location->competitionController->hideBadge();
        },
        BADGE_HIDE_DELAY);
}

void GameLocation::createNewAboveTile(int j) {
    if (tileManager && !isDestroying)
        tileManager->createNewAboveTile(j);
}

void GameLocation::checkOnAllTilesAreRightPlaces() {
    if (tileManager && !isDestroying)
        tileManager->checkOnAllTilesAreRightPlaces();
}

void GameLocation::onAllBombsExplode() {
    // The pointer is not reset in this class once set, so one location gets a single exploder and
    // repeated events change nothing.
    if (isDestroying || bombExploder)
        return;
    bombExploder = managers::BombExploder::create();
    if (engine)
        engine->addElement(bombExploder);
}

// 7. Effects -------------------------------------------------------------------------------------
void GameLocation::startTileEffect(const TileEffect& effect) {
    // A request that arrives during teardown or without a maker is dropped, not queued.
    if (isDestroying || !tileEffectMaker)
        return;
    tileEffectMaker(effect);
}

}  // namespace project::location
