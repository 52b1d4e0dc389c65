/*
 * Flies a line across the board and removes the tiles it passes. build() sets the velocity, raises
 * the hub's leftMovingLines, creates the content and picture, and collects the targets. step()
 * then moves the content, and the content's position is the line's only record of where it is.
 * Leaving the tile layer flags the line for destruction, and destroy() lowers the count again.
 */
#include "project/location/effects/MovingLine.h"

#include <cmath>
#include <numbers>

#include "project/location/Engine.h"
#include "project/location/GameLocation.h"
#include "project/location/LevelLayers.h"
#include "project/location/Tile.h"
#include "project/location/TileMatrix.h"
#include "project/location/effects/BoardArt.h"
#include "project/location/managers/TileManager.h"

namespace project::location::effects {

// The point is unused here because build() places the content; until then position() gives the
// default point.
MovingLine::MovingLine(DirectionNames direction, platform::display::Point, int i, int j,
                       bool isActive)
    : _flying(isActive), _direction(direction), _i(i), _j(j) {}

std::shared_ptr<MovingLine> MovingLine::start(DirectionNames direction,
                                              platform::display::Point pos, int i, int j,
                                              bool isActive) {
    auto line = std::make_shared<MovingLine>(direction, pos, i, j, isActive);
    line->build(pos);
    if (auto e = line->engine()) e->addElement(line);
    return line;
}

void MovingLine::build(platform::display::Point pos) {
    auto* location = loc();
    if (!location) return;
    // The cast drops the fraction, so the line moves a whole number of units a step: a product of
    // 22.5 gives 22.
    _speed = static_cast<int>(adaptSize(30) * blockScale());
    switch (_direction) {
        case DirectionNames::UP: _velocity = {0, static_cast<double>(-_speed)}; break;
        case DirectionNames::RIGHT: _velocity = {static_cast<double>(_speed), 0}; break;
        case DirectionNames::DOWN: _velocity = {0, static_cast<double>(_speed)}; break;
        case DirectionNames::LEFT: _velocity = {static_cast<double>(-_speed), 0}; break;
    }
    if (location->tileManager) {
        location->tileManager->setLeftMovingLines(location->tileManager->leftMovingLines() + 1);
        // Remembers that the count was raised, so that destroy() lowers it only for a line that
        // raised it.
        _counted = true;
    }
    createContent(location->layers ? location->layers->effect : nullptr, pos);
    if (auto picture = BoardArt::centredImage("bombLine")) {
        picture->setScale(blockScale());
        static constexpr double DEG = std::numbers::pi / 180.0;
        switch (_direction) {
            // No turn for UP: the picture is drawn pointing up, and the other angles are measured
            // from there, clockwise.
            case DirectionNames::UP: break;
            case DirectionNames::RIGHT: picture->setRotation(90 * DEG); break;
            case DirectionNames::DOWN: picture->setRotation(180 * DEG); break;
            case DirectionNames::LEFT: picture->setRotation(-90 * DEG); break;
        }
        content->addChild(picture);
    }
    const auto& tiles = location->tileMatrix;
    // The walk starts at the line's own cell and goes outward. From row 2, UP takes rows 2, 1, 0;
    // from column 4 of 9, RIGHT takes columns 4 to 8. Cells without a tile add empty entries.
    switch (_direction) {
        case DirectionNames::UP:
            for (int r = _i; r >= 0; --r) _targets.push_back(tiles->getValue(r, _j));
            break;
        case DirectionNames::DOWN:
            for (int r = _i; r < tiles->rowCount; ++r) _targets.push_back(tiles->getValue(r, _j));
            break;
        case DirectionNames::LEFT:
            for (int c = _j; c >= 0; --c) _targets.push_back(tiles->getValue(_i, c));
            break;
        case DirectionNames::RIGHT:
            for (int c = _j; c < tiles->colCount; ++c) _targets.push_back(tiles->getValue(_i, c));
            break;
    }
}

platform::display::Point MovingLine::position() const {
    return content ? platform::display::Point{content->x(), content->y()}
                   : platform::display::Point{};
}

// The comparison is strict, so a line exactly on the centre has not passed yet. At speed 22 going
// right from x 78, a tile at x 100 is missed at 100 and hit at 122.
bool MovingLine::hasPassed(const Tile& tile) const {
    const auto p = position();
    switch (_direction) {
        case DirectionNames::UP: return p.y < tile.pos.y;
        case DirectionNames::DOWN: return p.y > tile.pos.y;
        case DirectionNames::RIGHT: return p.x > tile.pos.x;
        case DirectionNames::LEFT: return p.x < tile.pos.x;
    }
    return false;
}

void MovingLine::step() {
    auto* location = loc();
    if (!_flying || isDisposed || !content || !location) return;
    content->setX(content->x() + _velocity.x);
    content->setY(content->y() + _velocity.y);
    const auto p = position();
    // This only sets the flag. The loop below still runs, so tiles passed by this last move are
    // hit too.
    if (p.x < 0 || p.y < 0 || p.x > location->tileLayerWidth || p.y > location->tileLayerHeight)
        setShouldDestroy(true);
    const auto hub = location->tileManager;
    for (auto it = _targets.begin(); it != _targets.end();) {
        const auto tile = *it;
        // Empty entries and tiles already being removed are stepped over but stay in the list, so
        // they still count in its size.
        if (!tile || tile->isRemoving || !hasPassed(*tile)) {
            ++it;
            continue;
        }
        // The size is read before the erase, so about one hit in three sounds: nine targets all
        // hit in turn play at sizes 9, 6 and 3, the first, fourth and seventh hit.
        if (_targets.size() % 3 == 0 && hub) hub->playMatchSound();
        location->gather(tile);
        if (hub) hub->removeTile(tile, true);
        // The loop goes on from the next entry, so one step can hit several tiles. The local
        // pointer keeps this tile alive until here.
        it = _targets.erase(it);
    }
}

void MovingLine::destroy() {
    if (isDisposed) return;
    _targets.clear();
    // Tweens on the content must go while the content still exists; the slide of PreMovingLine is
    // one of them.
    if (auto* location = loc(); location && location->levelClock && content)
        location->levelClock->removeTweens(content.get());
    View::destroy();
    if (_counted) {
        // Cleared before the count is lowered, so one line cannot lower it twice.
        _counted = false;
        if (auto* location = loc(); location && location->tileManager) {
            const auto& hub = location->tileManager;
            hub->setLeftMovingLines(hub->leftMovingLines() - 1);
        }
    }
}

}  // namespace project::location::effects
