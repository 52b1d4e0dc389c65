/*
 * Assembles one tower floor from a fixed table: the floor number is folded into a row index, the
 * side picks the half, and the row names the block picture and, on some floors, a looping figure.
 * create constructs first and builds second, so children are added only once a shared_ptr owns the
 * floor. A figure is also registered with the main juggler, which is why both destroy and the
 * destructor have to take it off there.
 */
#include "project/screen/levelPack/LevelPackFloor.h"

#include "orrinFramework/motion/MainJuggler.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/tween/Juggler.h"
#include "project/app/Application.h"
#include "project/preloader/ResourceManager.h"
#include "project/util/ImageUtil.h"
#include "project/util/MovieUtils.h"
#include "zentrope/display/LibraryZentrope.h"
#include "zentrope/display/Movie.h"
#include "zentrope/display/StaticMovie.h"

namespace project::screen::levelPack {

namespace {
// Filled on first use and not reset afterwards, so the reference that elements() hands out stays
// valid.
std::optional<LevelPackFloor::Table> gElements;
}

void LevelPackFloor::init() {
    if (gElements)
        return;
    using F = Figure;
    gElements = Table{{
        {{
            {"house_basement_r", true, std::nullopt},
            {"block_1_l", false, F{"santa1", -202, -194}},
            {"block_2_l", false, std::nullopt},
            {"block_3_l", false, std::nullopt},
            {"block_4_l", false, F{"dear1", -194, -166}},
            {"block_5_l", false, std::nullopt},
            {"block_6_l", false, F{"snowman", -186, -206}},
            {"block_7_l", false, std::nullopt},
            {"block_8_l", false, std::nullopt},
        }},
        {{
            {"house_basement_l", false, std::nullopt},
            {"block_1_r", false, F{"dear4", 216, -178}},
            {"block_2_r", false, std::nullopt},
            {"block_3_r", false, std::nullopt},
            {"block_4_r", false, F{"santa3", 190, -198}},
            {"block_5_r", false, std::nullopt},
            {"block_6_r", false, F{"dear5", 204, -204}},
            {"block_7_r", false, std::nullopt},
            {"block_8_r", false, F{"snowman3", 212, -170}},
        }},
    }};
}

const LevelPackFloor::Table& LevelPackFloor::elements() {
    init();
    return *gElements;
}

// Row 0 is kept for the basement, so the number is shifted down before the modulo and up again
// after it: 8 gives 7 % 8 + 1 = 8, 9 gives 8 % 8 + 1 = 1. The result stays within the table's nine
// rows.
std::int32_t LevelPackFloor::groupOf(std::int32_t floorNum) {
    return floorNum <= 0 ? 0 : ((floorNum - 1) % UNIQUE_FLOORS) + 1;
}

std::shared_ptr<LevelPackFloor> LevelPackFloor::create(std::int32_t floorNum, bool isRight) {
    auto f = std::make_shared<LevelPackFloor>(floorNum, isRight);
    f->build();
    return f;
}

LevelPackFloor::LevelPackFloor(std::int32_t floorNum, bool isRight)
    : floor(floorNum), _isRight(isRight) {
    setTouchable(false);
}

LevelPackFloor::~LevelPackFloor() {
    // A floor dropped without destroy() must not leave its figure ticking on the main clock.
    if (_figure && !_destroyed)
        orrinFramework::motion::MainJuggler::get().remove(_figure.get());
}

void LevelPackFloor::build() {
    const auto& row = elements()[_isRight ? 1 : 0][static_cast<std::size_t>(groupOf(floor))];
    _blockName = row.block;
    const auto& rm = app::Application::instance().resourceManager;
    const auto lib = rm ? rm->levelMapAnimationLib : nullptr;
    if (!lib)
        return;
    if (lib->containsStaticMovie(row.block)) {
        _block = util::MovieUtils::createStaticMovie(row.block, lib);
        addChild(_block);
    }
    // Flips the whole sprite, children included. Only the left basement asks for it, and that row
    // has no figure to be turned along.
    if (row.mirrorFloor)
        setScaleX(-1);
    if (row.figure && lib->containsAnimation(row.figure->movie)) {
        _figureName = row.figure->movie;
        _figure = util::ImageUtil::createLoopPlayMovie(row.figure->movie, lib);
        _figure->setPosition(orrinFramework::util::DeviceAdapt::adaptSize(row.figure->x),
                             orrinFramework::util::DeviceAdapt::adaptSize(row.figure->y));
        // Negating keeps the size the movie came with and changes only its facing; the table's x
        // values already carry the sign of their side.
        if (!_isRight)
            _figure->setScaleX(-_figure->scaleX());
        _figure->setTouchable(false);
        addChild(_figure);
        orrinFramework::motion::MainJuggler::get().add(_figure);
    }
}

void LevelPackFloor::destroy() {
    if (_destroyed)
        return;
    _destroyed = true;
    if (_block) {
        _block->removeFromParent();
        _block->dispose();
        _block.reset();
    }
    if (_figure) {
        // The juggler lets go first, so it cannot advance a movie that has been disposed.
        orrinFramework::motion::MainJuggler::get().remove(_figure.get());
        _figure->removeFromParent();
        _figure->dispose();
        _figure.reset();
    }
    // The block and figure are gone by now, so this meets only children added from elsewhere.
    while (numChildren() > 0) {
        auto child = getChildAt(0);
        removeChildAt(0);
        child->dispose();
    }
    removeFromParent();
    dispose();
}

}  // namespace project::screen::levelPack
