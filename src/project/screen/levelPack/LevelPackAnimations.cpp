/*
 * Dresses the scrolled level map with backgrounds, building floors, ropes, lamps and lanterns,
 * using a constant number of pieces that leapfrog along the map as it scrolls. create stores the
 * atlas and the screen space and then builds the pieces; afterwards update takes the scroll
 * position, compares it with the previous one, and passes the sign of the difference to the
 * updater of each kind of piece. A negative difference moves pieces from below the screen to the
 * top of their column, a positive one moves them back down. The lists run from the lowest piece
 * (front) to the highest (back), and the moving code relies on that order. Screen tests use
 * measured positions, while most spacing is calculated in design units and converted when a piece
 * is placed.
 */
#include "project/screen/levelPack/LevelPackAnimations.h"

#include <algorithm>
#include <cmath>

#include "Main.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextureAtlas.h"
#include "platform/tween/Juggler.h"
#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "project/preloader/ResourceManager.h"
#include "project/screen/levelPack/LevelPackFloor.h"
#include "project/screen/levelPack/LevelPositions.h"
#include "project/util/ImageUtil.h"
#include "project/util/MovieUtils.h"
#include "zentrope/display/LibraryZentrope.h"
#include "zentrope/display/Movie.h"
#include "zentrope/display/StaticMovie.h"

namespace project::screen::levelPack {

using platform::display::DisplayObject;

namespace {
// A screen taller than any map could make the moving loops spin forever; they stop well after
// any real need.
constexpr int MAX_MOVES = 10000;
// The three spacings share one base, so the garlands keep their rhythm wherever they are moved: a
// rope at each level group, a lamp at every second one, and a lantern at every third one on each
// side.
constexpr double ROPE_STEP = LevelPackAnimations::distanceBetweenLevelGroups;
constexpr double LAMP_STEP = 2 * LevelPackAnimations::distanceBetweenLevelGroups;
constexpr double LANTERN_STEP = 3 * LevelPackAnimations::distanceBetweenLevelGroups;

// The offset comes in stage units, so it is converted before being subtracted from the design-unit
// defaults below.
double bottomStripInDesignUnits() {
    return orrinFramework::util::DeviceAdapt::deAdaptsize(Main::iOSBottomOffset());
}
}  // namespace

// 2. Life cycle
// ------------------------------------------------------------------------------------
std::shared_ptr<LevelPackAnimations> LevelPackAnimations::create(
    std::shared_ptr<platform::display::TextureAtlas> atlas,
    std::shared_ptr<platform::display::DisplayObject> screenSpace) {
    // The atlas and the screen space must be set before build runs, since build takes the
    // background texture from the atlas. The screen space is held weakly, so the scenery does not
    // keep it alive.
    auto a = std::make_shared<LevelPackAnimations>();
    a->_atlas = std::move(atlas);
    a->_screenSpace = screenSpace;
    a->build();
    return a;
}

// The lowest place a rope may rest, raised by the bottom strip of the device. updateRopes uses it
// as a hard limit.
double LevelPackAnimations::defaultRopeY() {
    return DEFAULT_ROPE_Y - bottomStripInDesignUnits();
}
double LevelPackAnimations::defaultLampY() {
    return DEFAULT_LAMP_Y - bottomStripInDesignUnits();
}
double LevelPackAnimations::defaultLanternY() {
    return DEFAULT_LANTERN_Y - bottomStripInDesignUnits();
}

// The order of addChild calls is the drawing order: backgrounds, snow ground, floors, then
// garlands in front. Each group is skipped when its texture or library is absent, and the updaters
// therefore check for empty lists and null pictures.
void LevelPackAnimations::build() {
    createContent();
    if (_atlas)
        if (auto texture = _atlas->getTexture("bg_gradient")) {
            // Both backgrounds use the same texture and the same size, so either can stand in for
            // the other and a shift by one height leaves no visible change.
            for (auto* back : {&_lowerBack, &_upperBack}) {
                *back = platform::display::Image::create(texture);
                (*back)->setWidth(Main::stageWidth);
                (*back)->setHeight(adaptSize(BACK_HEIGHT));
                (*back)->setTouchable(false);
                content->addChild(*back);
            }
            // The pair starts far below the base; updateBack brings it to the screen in whole
            // heights. The upper picture is placed from the lower one, so the two always meet edge
            // to edge.
            _lowerBack->setY(adaptSize(BASE_Y + 10000));
            _upperBack->setY(_lowerBack->y() - _lowerBack->height());
        }
    const auto& rm = app().resourceManager;
    const auto lib = rm ? rm->levelMapAnimationLib : nullptr;
    if (lib && lib->containsStaticMovie("snow_ground")) {
        auto ground = util::MovieUtils::createStaticMovie("snow_ground", lib, 0, BASE_Y + 106);
        ground->setWidth(Main::stageWidth);
        ground->setTouchable(false);
        content->addChild(ground);
        _ground = ground;
    }
    buildFloors();
    buildGarlands();
}

// Builds both sides with the same numbers and heights. That pairing must hold, because the later
// recycling tests only the left side and moves both.
void LevelPackAnimations::buildFloors() {
    LevelPackFloor::init();
    _floorsContainer = platform::display::Sprite::create();
    _floorsContainer->setTouchable(false);
    content->addChild(_floorsContainer);
    for (std::int32_t k = 0; k < FLOORS_PER_SCREEN; ++k) {
        const double y = BASE_Y - FLOOR_HEIGHT * k;
        // Lower floors stand in front of higher ones.
        _leftFloors.push_back(makeFloor(k, false, y, true));
        _rightFloors.push_back(makeFloor(k, true, y, true));
    }
}

// Makes one floor at a design-unit height. With behind set it goes under all present floors, which
// suits a floor added at the top; otherwise it goes over them, which suits one added at the
// bottom.
std::shared_ptr<LevelPackFloor> LevelPackAnimations::makeFloor(std::int32_t num, bool right,
                                                               double y, bool behind) {
    auto floor = LevelPackFloor::create(num, right);
    floor->setX(right ? Main::stageWidth - adaptSize(FLOORS_OFFSET_X) : adaptSize(FLOORS_OFFSET_X));
    setDesignY(*floor, y);
    if (behind)
        _floorsContainer->addChildAt(floor, 0);
    else
        _floorsContainer->addChild(floor);
    return floor;
}

// Places the garlands below their resting heights at first; the updaters move them to where the
// scroll position needs them. Without the animation library the lists stay empty.
void LevelPackAnimations::buildGarlands() {
    const auto& rm = app().resourceManager;
    const auto lib = rm ? rm->levelMapAnimationLib : nullptr;
    if (!lib)
        return;
    const auto buttonX = [this](std::int32_t n) {
        return adaptSize(LevelPositions::getRawPositionByLevel(n).x);
    };
    if (lib->containsStaticMovie("level_ropes")) {
        const double span = buttonX(7) - buttonX(1);
        for (std::int32_t i = 0; i < ROPES_PER_SCREEN; ++i) {
            Piece rope = util::MovieUtils::createStaticMovie("level_ropes", lib);
            rope->setTouchable(false);
            // The rope must reach past the buttons of levels 1 and 7. With a span of 500 and a
            // margin of 20, a rope 600 wide becomes 570, while one 500 wide would shrink to 475
            // and is widened to 520 instead.
            const double width = std::max(0.95 * rope->width(), span + adaptSize(20));
            rope->setWidth(width);
            // Half the width is added because x places the middle of the rope, not its left end.
            rope->setX(buttonX(1) + width / 2 + adaptSize(40));
            setDesignY(*rope, defaultRopeY() + 6 * ROPE_STEP - i * ROPE_STEP);
            content->addChild(rope);
            _ropes.push_back(rope);
        }
    }
    if (lib->containsAnimation("lamps_and_flags")) {
        for (std::int32_t i = 0; i < LAMPS_PER_SCREEN; ++i) {
            auto lamp = util::ImageUtil::createLoopPlayMovie("lamps_and_flags", lib);
            lamp->setTouchable(false);
            lamp->setWidth(std::max(lamp->width(), Main::stageWidth - 2 * adaptSize(OFFSET_X)));
            lamp->setX(Main::stageWidth / 2);
            // Six rope steps equal three lamp steps, so the lamps start a whole number of their
            // own steps from defaultLampY, and moving them by LAMP_STEP can bring the lowest one
            // back to that height.
            setDesignY(*lamp, defaultLampY() + 6 * ROPE_STEP - i * LAMP_STEP);
            content->addChild(lamp);
            // The juggler advances the movie's frames. destroy has to take the lamp out again, or
            // the juggler would go on holding a disposed movie.
            orrinFramework::motion::MainJuggler::get().add(lamp);
            _lamps.push_back(lamp);
        }
    }
    if (lib->containsStaticMovie("lamp_big")) {
        // Lanterns alternate sides every 1.5 rope steps, starting on the right: right at +5, left
        // at +3.5, right at +2, left at +0.5. Neighbours on the same side are thus 3 rope steps
        // apart, which is exactly LANTERN_STEP.
        double y = defaultLanternY() + 5 * ROPE_STEP;
        for (std::int32_t i = 0; i < LANTERNS_PER_SCREEN; ++i) {
            const bool right = i % 2 == 0;
            Piece lantern = util::MovieUtils::createStaticMovie("lamp_big", lib);
            lantern->setTouchable(false);
            if (right) {
                lantern->setX(Main::stageWidth -
                              adaptSize(FLOORS_OFFSET_X + LANTERN_BUILDING_OFFSET));
            } else {
                lantern->setX(adaptSize(FLOORS_OFFSET_X + LANTERN_BUILDING_OFFSET));
                // Mirrors the picture so that the left lantern faces the other way from its
                // right-hand counterpart.
                lantern->setScaleX(-1);
            }
            setDesignY(*lantern, y);
            y -= 1.5 * ROPE_STEP;
            content->addChild(lantern);
            _lanterns.push_back(lantern);
            (right ? _rightLanterns : _leftLanterns).push_back(lantern);
        }
    }
}

// The guard makes a second call do nothing. The pieces go first and View::destroy comes last,
// after the lists that refer to them have been emptied.
void LevelPackAnimations::destroy() {
    if (isDisposed)
        return;
    for (auto* piece : {&_lowerBack, &_upperBack}) {
        if (*piece) {
            (*piece)->removeFromParent();
            (*piece)->dispose();
        }
        piece->reset();
    }
    for (auto* piece : {&_ground}) {
        if (*piece) {
            (*piece)->removeFromParent();
            (*piece)->dispose();
        }
        piece->reset();
    }
    for (auto* side : {&_leftFloors, &_rightFloors}) {
        for (auto& floor : *side)
            floor->destroy();
        side->clear();
    }
    for (auto& rope : _ropes) {
        rope->removeFromParent();
        rope->dispose();
    }
    _ropes.clear();
    for (auto& lamp : _lamps) {
        // The list holds lamps as display objects, so the juggler's interface has to be obtained
        // by a cast before removal.
        if (auto* clockObject = dynamic_cast<platform::tween::Animatable*>(lamp.get()))
            orrinFramework::motion::MainJuggler::get().remove(clockObject);
        lamp->removeFromParent();
        lamp->dispose();
    }
    _lamps.clear();
    // Each lantern is also in one of the side lists. It is freed only through this list, and the
    // side lists are just cleared, so none is freed twice.
    for (auto& lantern : _lanterns)
        freeImgOC(lantern);
    _lanterns.clear();
    _leftLanterns.clear();
    _rightLanterns.clear();
    if (_floorsContainer) {
        _floorsContainer->removeFromParent();
        _floorsContainer->dispose();
        _floorsContainer.reset();
    }
    View::destroy();
}

// 3. Per frame
// --------------------------------------------------------------------------------------
double LevelPackAnimations::designY(const DisplayObject& piece) {
    return orrinFramework::util::DeviceAdapt::deAdaptsize(piece.y());
}

void LevelPackAnimations::setDesignY(DisplayObject& piece, double y) {
    piece.setY(orrinFramework::util::DeviceAdapt::adaptSize(y));
}

// Returns the screen position of the piece's own origin, not the top of its bounds, together with
// its height cut to a whole number. Callers must therefore say through Align where the origin lies
// within the picture. A measuring function, when set, replaces the real geometry.
LevelPackAnimations::ScreenBox LevelPackAnimations::measure(const DisplayObject& piece) const {
    if (_measure)
        return _measure(piece);
    const auto space = _screenSpace.lock();
    const auto origin = piece.getTransformationMatrix(space.get()).transformPoint(0, 0);
    return {origin.y, std::trunc(piece.getBounds(space.get()).height)};
}

// A negative stored height means that none was set, and the stage height applies.
double LevelPackAnimations::screenHeight() const {
    return _screenHeight >= 0 ? _screenHeight : Main::stageHeight;
}

// Turns origin and height into a top and a bottom edge. On a screen 1000 high, a piece 200 high
// with its origin at 1050 covers 950 to 1150 when centred and 850 to 1050 when bottom-aligned,
// both visible, but 1050 to 1250 when top-aligned, which is off. Merely touching an edge counts as
// off screen.
bool LevelPackAnimations::isOnScreen(const DisplayObject& piece, Align align) const {
    const auto box = measure(piece);
    double top = box.y;
    double bottom = box.y + box.height;
    if (align == Align::Bottom) {
        top = box.y - box.height;
        bottom = box.y;
    } else if (align == Align::Center) {
        top = box.y - box.height / 2;
        bottom = box.y + box.height / 2;
    }
    return bottom > 0 && top < screenHeight();
}

// An off-screen test alone does not tell which side a piece left by; this and isAboveMiddle supply
// the direction. A piece exactly at the middle satisfies neither.
bool LevelPackAnimations::isBelowMiddle(const DisplayObject& piece) const {
    return measure(piece).y > screenHeight() / 2;
}

bool LevelPackAnimations::isAboveMiddle(const DisplayObject& piece) const {
    return measure(piece).y < screenHeight() / 2;
}

bool LevelPackAnimations::isWhollyBelow(const DisplayObject& floor) const {
    return !isOnScreen(floor, Align::Bottom) && measure(floor).y > screenHeight();
}

// Keeps the lowest piece in place and stacks the others above it. Each height is read from the
// piece just placed, so the loop must run from front to back.
void LevelPackAnimations::restackUp(Chain& chain, double step) {
    for (std::size_t i = 1; i < chain.size(); ++i)
        setDesignY(*chain[i], designY(*chain[i - 1]) - step);
}

// The mirror of restackUp: keeps the highest piece and stacks the others below it. The chain must
// not be empty, because size() - 1 would wrap around; the updaters return early in that case.
void LevelPackAnimations::restackDown(Chain& chain, double step) {
    for (std::size_t i = chain.size() - 1; i-- > 0;)
        setDesignY(*chain[i], designY(*chain[i + 1]) + step);
}

// The position is cut to a whole number before comparison, so going from 120.2 to 120.9 gives
// direction 0. Backgrounds and floors then stay put, while ropes, lamps and lanterns are checked
// in both directions.
void LevelPackAnimations::update(double scrollPosition) {
    if (isDisposed)
        return;
    const auto position = static_cast<std::int32_t>(scrollPosition);
    const std::int32_t direction = position - _yPosPrevious;
    updateBack(direction);
    updateFloors(direction);
    updateEffects(direction);
    _yPosPrevious = position;
}

// Moves the pair by whole heights until a background covers the screen again. Forcing matters only
// with direction 0, when both ways are tried, for use without a preceding scroll.
void LevelPackAnimations::updateBack(std::int32_t direction, bool forceUpdate) {
    if (!_lowerBack || !_upperBack || isDisposed)
        return;
    const bool both = forceUpdate && direction == 0;
    const double middle = screenHeight() / 2;
    const double h = _lowerBack->height();
    const auto backMiddle = [this](const DisplayObject& back) {
        const auto box = measure(back);
        return box.y + box.height / 2;
    };
    const auto restack = [this, h] { _upperBack->setY(_lowerBack->y() - h); };
    // With a height of 3000, a screen of 1000 and the lower picture at 10000, it moves to 7000,
    // 4000, 1000 and then -2000. At 1000 its top edge only touches the screen, so one more move is
    // needed. The position is measured anew on every pass.
    if (direction < 0 || both)
        for (int i = 0; i < MAX_MOVES && !isOnScreen(*_lowerBack, Align::Top) &&
                        backMiddle(*_lowerBack) > middle;
             ++i) {
            _lowerBack->setY(_lowerBack->y() - h);
            restack();
        }
    if (direction > 0 || both)
        for (int i = 0; i < MAX_MOVES && !isOnScreen(*_upperBack, Align::Top) &&
                        backMiddle(*_upperBack) < middle;
             ++i) {
            _lowerBack->setY(_lowerBack->y() + h);
            restack();
        }
}

// Replaces floors that have left the screen by new ones at the other end of the column, since a
// floor's look is made from its number. Numbers within a side stay consecutive.
void LevelPackAnimations::updateFloors(std::int32_t direction) {
    if (_leftFloors.empty() || _rightFloors.empty())
        return;
    constexpr double SPAN = FLOOR_HEIGHT * FLOORS_PER_SCREEN;
    if (direction < 0) {
        // The lowest floor gives way to one a full column higher. With n floors per side, floor 0
        // is replaced by floor n, placed behind the rest because lower floors stand in front.
        for (int i = 0; i < MAX_MOVES && isWhollyBelow(*_leftFloors.front()); ++i)
            for (auto* side : {&_leftFloors, &_rightFloors}) {
                auto old = side->front();
                side->erase(side->begin());
                side->push_back(makeFloor(old->floor + FLOORS_PER_SCREEN, old->isRight(),
                                          designY(*old) - SPAN, true));
                old->destroy();
            }
    } else if (direction > 0) {
        const auto whollyAbove = [this](const LevelPackFloor& f) {
            const auto box = measure(f);
            return !isOnScreen(f, Align::Bottom) && box.y - box.height < 0;
        };
        // Stops once floor 0 is at the front, so no floor below the ground is made. If the lowest
        // is floor 3 of n, the highest is n + 2, and its replacement gets number 2.
        for (int i = 0; i < MAX_MOVES && whollyAbove(*_leftFloors.back()) &&
                        _leftFloors.front()->floor != 0 && _rightFloors.front()->floor != 0;
             ++i)
            for (auto* side : {&_leftFloors, &_rightFloors}) {
                auto old = side->back();
                side->pop_back();
                side->insert(side->begin(), makeFloor(old->floor - FLOORS_PER_SCREEN,
                                                      old->isRight(), designY(*old) + SPAN, false));
                old->destroy();
            }
    }
}

// Fits the floors to the screen by lifting both columns one floor at a time and raising every
// number by one. Unlike updateFloors, it keeps the existing floor objects.
void LevelPackAnimations::firstUpdateBuildings() {
    if (isDisposed || _leftFloors.empty() || _rightFloors.empty())
        return;
    for (int i = 0; i < MAX_MOVES && isWhollyBelow(*_leftFloors.front()); ++i)
        for (auto* side : {&_leftFloors, &_rightFloors}) {
            setDesignY(*side->front(), designY(*side->front()) - FLOOR_HEIGHT);
            for (auto& floor : *side)
                floor->floor += 1;
            for (std::size_t k = 1; k < side->size(); ++k)
                setDesignY(*(*side)[k], designY(*(*side)[k - 1]) - FLOOR_HEIGHT);
        }
}

// The height of the last level's place on the path, which limits how far up the ropes go. The
// default level count serves until app data exists.
double LevelPackAnimations::lastLevelPathY() const {
    const auto& data = appData();
    const std::int32_t count = data ? data->maxLevelCount() : data::AppData::DefaultMaxLevelsCount;
    return LevelPositions::getInternalPositionByLevelNum(count).y;
}

void LevelPackAnimations::updateEffects(std::int32_t direction) {
    if (isDisposed)
        return;
    updateRopes(direction);
    updateLamps(direction);
    // The left side's lower limit is one lantern height further up than the right side's. The
    // empty check comes first because the height is read from the first lantern.
    updateLanterns(_leftLanterns,
                   _leftLanterns.empty()
                       ? defaultLanternY()
                       : defaultLanternY() - orrinFramework::util::DeviceAdapt::deAdaptsize(
                                                 _leftLanterns.front()->height()),
                   direction);
    updateLanterns(_rightLanterns, defaultLanternY(), direction);
}

// Ropes are the only garlands limited at both ends: by their resting height below and by the last
// level above. The checks run in sequence, each correcting what the previous one may have
// overshot.
void LevelPackAnimations::updateRopes(std::int32_t direction) {
    if (_ropes.empty())
        return;
    bool moved = false;
    const double floorY = defaultRopeY();
    const double topY = lastLevelPathY();
    // The first rope is built six steps too low, so this is what puts it in place on the first
    // update. Setting moved makes the others follow.
    if (designY(*_ropes.front()) > floorY) {
        setDesignY(*_ropes.front(), floorY);
        moved = true;
    }
    if (direction <= 0) {
        auto& lowest = *_ropes.front();
        // Only the lowest rope moves inside the loop and the rest are restacked afterwards. With
        // several ropes, the top limit is thus tested against the highest rope's old height, and a
        // long jump can pass it.
        for (int i = 0; i < MAX_MOVES && !isOnScreen(lowest, Align::Center) &&
                        isBelowMiddle(lowest) && designY(*_ropes.back()) > topY;
             ++i) {
            setDesignY(lowest, designY(lowest) - ROPE_STEP);
            moved = true;
        }
        if (moved)
            restackUp(_ropes, ROPE_STEP);
    }
    // Also runs after an upward move, so that ropes lifted too far past the last level come back
    // in the same update.
    if (direction >= 0 || moved) {
        auto& highest = *_ropes.back();
        for (int i = 0; i < MAX_MOVES && !isOnScreen(highest, Align::Center) &&
                        isAboveMiddle(highest) && designY(*_ropes.front()) < floorY;
             ++i) {
            setDesignY(highest, designY(highest) + ROPE_STEP);
            moved = true;
        }
        // Allows 1000 design units above the last level: a highest rope 900 above stays, one 1001
        // above comes down a step.
        for (int i = 0; i < MAX_MOVES && designY(highest) < topY - 1000; ++i) {
            setDesignY(highest, designY(highest) + ROPE_STEP);
            moved = true;
        }
        if (moved)
            restackDown(_ropes, ROPE_STEP);
    }
    // Stacking down from the highest rope can push the lowest under its resting height, so this
    // limit is applied last and the chain is rebuilt from it.
    if (designY(*_ropes.front()) > floorY) {
        setDesignY(*_ropes.front(), floorY);
        restackUp(_ropes, ROPE_STEP);
    }
}

void LevelPackAnimations::updateLamps(std::int32_t direction) {
    if (_lamps.empty())
        return;
    if (direction <= 0) {
        bool moved = false;
        auto& lowest = *_lamps.front();
        for (int i = 0;
             i < MAX_MOVES && !isOnScreen(lowest, Align::Center) && isBelowMiddle(lowest); ++i) {
            setDesignY(lowest, designY(lowest) - LAMP_STEP);
            moved = true;
        }
        if (moved)
            restackUp(_lamps, LAMP_STEP);
    }
    if (direction >= 0) {
        auto& highest = *_lamps.back();
        // The chain is restacked within the loop, unlike in the upward case, so the test on the
        // lowest lamp sees its new height after every move and stops once it is back at
        // defaultLampY.
        for (int i = 0; i < MAX_MOVES && !isOnScreen(highest, Align::Center) &&
                        isAboveMiddle(highest) && designY(*_lamps.front()) < defaultLampY();
             ++i) {
            setDesignY(highest, designY(highest) + LAMP_STEP);
            restackDown(_lamps, LAMP_STEP);
        }
    }
}

// Handles one side at a time, since each side is a chain of its own with spacing LANTERN_STEP.
// lowerBound applies only to moves down; upward moves have no limit here.
void LevelPackAnimations::updateLanterns(Chain& chain, double lowerBound, std::int32_t direction) {
    if (chain.empty())
        return;
    if (direction <= 0) {
        bool moved = false;
        auto& lowest = *chain.front();
        for (int i = 0;
             i < MAX_MOVES && !isOnScreen(lowest, Align::Center) && isBelowMiddle(lowest); ++i) {
            setDesignY(lowest, designY(lowest) - LANTERN_STEP);
            moved = true;
        }
        if (moved)
            restackUp(chain, LANTERN_STEP);
    }
    if (direction >= 0) {
        bool moved = false;
        auto& highest = *chain.back();
        for (int i = 0; i < MAX_MOVES && !isOnScreen(highest, Align::Center) &&
                        isAboveMiddle(highest) && designY(*chain.front()) < lowerBound;
             ++i) {
            setDesignY(highest, designY(highest) + LANTERN_STEP);
            moved = true;
        }
        if (moved)
            restackDown(chain, LANTERN_STEP);
    }
}

// 4. For tests and measurements
// ------------------------------------------------------------------------
std::int32_t LevelPackAnimations::pieceCount() const {
    std::int32_t n = 0;
    n += _lowerBack ? 1 : 0;
    n += _upperBack ? 1 : 0;
    n += _ground ? 1 : 0;
    n += static_cast<std::int32_t>(_leftFloors.size() + _rightFloors.size() + _ropes.size() +
                                   _lamps.size() + _lanterns.size());
    return n;
}

}  // namespace project::screen::levelPack
