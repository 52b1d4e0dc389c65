/*
 * Adds a slide before the flight of a MovingLine. With isActive false, step() returns at once
 * while a levelClock tween carries the content from pos to startPos; the tween's completion sets
 * _flying, and the inherited step() takes over. build() runs first, so the line is already counted
 * in leftMovingLines during the slide.
 */
#include "project/location/effects/PreMovingLine.h"

#include "project/location/Engine.h"
#include "project/location/GameLocation.h"

namespace project::location::effects {

PreMovingLine::PreMovingLine(DirectionNames direction, platform::display::Point pos,
                             platform::display::Point startPos, int i, int j, bool isActive)
    : MovingLine(direction, pos, i, j, isActive), _startPos(startPos) {}

std::shared_ptr<PreMovingLine> PreMovingLine::start(DirectionNames direction,
                                                    platform::display::Point pos,
                                                    platform::display::Point startPos, int i,
                                                    int j, bool isActive) {
    auto line = std::make_shared<PreMovingLine>(direction, pos, startPos, i, j, isActive);
    line->build(pos);
    if (auto* location = line->loc(); location && line->content) {
        // Lets the line be freed while the tween is pending; the completion then does nothing, as
        // it does for a disposed line.
        std::weak_ptr<PreMovingLine> weak = line;
        location->levelClock->tween(line->content, SLIDE_TIME,
                                    {{"x", startPos.x}, {"y", startPos.y}},
                                    {.onComplete = [weak] {
                                        if (auto me = weak.lock(); me && !me->isDisposed)
                                            me->_flying = true;
                                    }});
    }
    if (auto e = line->engine()) e->addElement(line);
    return line;
}

}  // namespace project::location::effects
