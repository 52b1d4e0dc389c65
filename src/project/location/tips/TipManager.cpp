#include "project/location/tips/TipManager.h"

#include "platform/core/Log.h"
#include "project/location/tips/Tip.h"
#include "project/location/tips/TipFactory.h"

namespace project::location::tips {

void TipManager::showTipWithDelay(int num) {
    if (isDisposed)
        return;
    const auto make = TipFactory::getTipClassByNum(num);
    if (!make) {
        platform::core::Log::warning("TipManager", "no tip " + std::to_string(num));
        return;
    }
    auto tip = make();
    currentTip = tip;
    tip->num = num;
    // Scripted runs read the order of the tips from the log.
    platform::core::Log::info("TipManager", "tip " + std::to_string(num));
    tip->show();
}

void TipManager::destroyCurrentTip() {
    if (!currentTip)
        return;
    auto tip = std::move(currentTip);
    currentTip.reset();
    tip->destroyTip();
}

void TipManager::destroy() {
    if (isDisposed)
        return;
    // The level ends: the tip goes with it at once, without its closing (no sound, no tweens
    // on a clock that is going away).
    if (auto tip = std::move(currentTip))
        tip->destroy();
    Controller::destroy();
}

}  // namespace project::location::tips
