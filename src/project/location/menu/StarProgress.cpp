#include "project/location/menu/StarProgress.h"

#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "project/location/GameLocation.h"

namespace project::location::menu {

namespace {
constexpr int FIRST_LEVEL_WITH_HELPER_TIP = 8;
}

StarProgress::StarProgress() {
    const auto& data = app::Application::instance().data;
    if (data) {
        _treeStarScore = data->editingLevelData ? data->editingLevelData->treeStarTime
                                                : data->getTreeStarTimeByNum(data->levelNum);
    }
    _twoStarScore = static_cast<std::int32_t>(1.55 * _treeStarScore);
    _oneStarScore = static_cast<std::int32_t>(2.1 * _treeStarScore);
    index = _oneStarScore;
    _recastMaxValue = _oneStarScore;
    if (auto* level = GameLocation::instance(); level && level->preCompletedEvent)
        level->preCompletedEvent->addListener(this, &StarProgress::onPreCompleted);
}

StarProgress::~StarProgress() = default;

void StarProgress::destroy() {
    if (isDisposed)
        return;
    if (auto* level = GameLocation::instance(); level && level->preCompletedEvent)
        level->preCompletedEvent->removeListener(this, &StarProgress::onPreCompleted);
    onStarOff = nullptr;
    onStarOn = nullptr;
    View::destroy();
}

void StarProgress::onPreCompleted() { isActive = false; }

void StarProgress::step() {
    if (isDisposed || _withoutTime)
        return;
    if (_isRecastingProcess) {
        // The refill is driven by the overlay's events; the counting part waits for it.
        return;
    }
    if (index > 0) {
        countDown();
        return;
    }
    if (index == 0) {
        index = -1;
        timeIsOut = true;
        if (auto* level = GameLocation::instance())
            level->onPreDefeat();
    }
}

void StarProgress::countDown() {
    const auto& data = app::Application::instance().data;
    auto* level = GameLocation::instance();
    if (data && level && !data->wasHelperTip && data->levelNum >= FIRST_LEVEL_WITH_HELPER_TIP &&
        index < 0.2 * _oneStarScore && level->helperTipEvent)
        level->helperTipEvent->dispatch();
    if (isActive)
        --index;
    redraw();
    updateStars();
}

void StarProgress::updateStars() {
    const std::int32_t full = _oneStarScore;
    auto off = [this](int star) {
        --starCount;
        if (onStarOff)
            onStarOff(star);
    };
    auto on = [this](int star) {
        ++starCount;
        if (onStarOn)
            onStarOn(star);
    };
    if (index == 0 && starCount == 1)
        off(1);
    if (index < full - _twoStarScore && starCount == 2)
        off(2);
    if (index < full - _treeStarScore && starCount == 3)
        off(3);
    if (index > 0 && starCount == 0)
        on(1);
    if (index > full - _twoStarScore && starCount == 1)
        on(2);
    if (index > full - _treeStarScore && starCount == 2)
        on(3);
}

}  // namespace project::location::menu
