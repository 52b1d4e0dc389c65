/*
 * Keeps a list of flakes on one layer, adds to it at a fixed period and steps every flake in it. A
 * flake that leaves the stage is only marked during the walk and is destroyed and erased after it.
 * The scroll position works on a static multiplier, so it affects the flakes of all managers.
 */
#include "project/snow/SnowManager.h"

#include <algorithm>

#include "platform/display/DisplayObjectContainer.h"
#include "project/snow/SnowFlake.h"

namespace project::snow {

std::shared_ptr<SnowManager> SnowManager::create(
    const std::shared_ptr<platform::display::DisplayObjectContainer>& layer, int flakesQuantity,
    int count) {
    auto manager = std::make_shared<SnowManager>(layer, count);
    for (int i = 0; i < flakesQuantity; ++i)
        manager->addFlake(false);
    return manager;
}

SnowManager::SnowManager(std::shared_ptr<platform::display::DisplayObjectContainer> layer,
                         int count)
    : snowflakeCreatingCount(count), _layer(std::move(layer)) {}

SnowManager::~SnowManager() = default;

void SnowManager::addFlake(bool onTop) {
    auto flake = SnowFlake::create(_layer, onTop);
    flake->removeEvent->addListener(this, &SnowManager::onFlakeRemoved);
    snowflakes.push_back(std::move(flake));
}

void SnowManager::onFlakeRemoved(const orrinFramework::util::EventSender::Sender& sender) {
    auto* flake = sender.as<SnowFlake>();
    if (!flake)
        return;
    // The listener goes first, so a flake reports its exit to the manager once.
    flake->removeEvent->removeListener(this, &SnowManager::onFlakeRemoved);
    flake->setShouldDestroy(true);
    flake->removeSnowFlake();
    // Dropped from the list after the step that raised it (the list is being walked).
}

void SnowManager::step() {
    if (isDisposed)
        return;
    // With a period of 8, the eighth step adds a flake and the count starts again from 0.
    if (++_snowflakeCreatingIndex == snowflakeCreatingCount) {
        addFlake(true);
        _snowflakeCreatingIndex = 0;
    }
    // Walks a copy, so that changes to the list by a listener can't invalidate the loop.
    const auto flakes = snowflakes;
    for (const auto& flake : flakes)
        flake->step();
    std::erase_if(snowflakes, [](const std::shared_ptr<SnowFlake>& flake) {
        if (!flake->shouldDestroy())
            return false;
        flake->destroy();
        return true;
    });
}

void SnowManager::destroy() {
    if (isDisposed)
        return;
    for (const auto& flake : snowflakes)
        flake->destroy();
    snowflakes.clear();
    Controller::destroy();
}

void SnowManager::setScrollPosition(double posY) {
    if (!_posYPrevious) {
        SnowFlake::verticalSpeedMultiplier = 1;
        _posYPrevious = posY;
    } else if (posY == *_posYPrevious) {
        SnowFlake::verticalSpeedMultiplier = 1;
    } else {
        // Scrolling from 100 to 102 gives 1.4; to 110 would give 3 and is cut to 2; back to 95
        // would give 0 and is raised to 0.7. An unchanged or first position gives 1.
        SnowFlake::verticalSpeedMultiplier = std::clamp(1 + (posY - *_posYPrevious) / 5, 0.7, 2.0);
        _posYPrevious = posY;
    }
}

void SnowManager::resetScrollPosition() {
    _posYPrevious.reset();
    SnowFlake::verticalSpeedMultiplier = 1;
}

}  // namespace project::snow
