/*
 * Creates, places and removes a single CompetitionIcon held in shared state. initIcon has to come
 * before createIcon, because without a live container no icon is made. When the manager is not
 * ready, createIcon registers onConfigReady, which calls it again later. An expired countdown
 * comes in through removeCompetitionFromLevelPack, which takes the icon away and then tells the
 * map.
 */
#include "project/specialEvents/competition/CompetitionIconManager.h"

#include <stdexcept>

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/core/ServiceContext.h"
#include "platform/display/DisplayObjectContainer.h"
#include "project/app/Application.h"
#include "project/screen/ScreenManager.h"
#include "project/screen/levelPack/LevelPack.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/specialEvents/competition/CompetitionIcon.h"
#include "project/specialEvents/competition/managers/CompetitionManager.h"

namespace project::specialEvents::competition {

namespace {
struct State {
    std::shared_ptr<CompetitionIcon> icon;
    // Weak, so this state does not keep the map's container alive after the map has gone.
    std::weak_ptr<platform::display::DisplayObjectContainer> parent;
    double x = 0;
    double y = 0;
    // The manager whose configuration the holder waits for.
    std::weak_ptr<managers::CompetitionManager> waitingOn;
};
// The state belongs to the current service context, so separate contexts do not share an icon.
State& state() {
    return platform::core::ServiceContext::current().get<State>();
}
std::shared_ptr<managers::CompetitionManager> competition() {
    const auto& events = app::Application::instance().eventsManager;
    return events ? events->competitions : nullptr;
}
// A plain function keeps its identity as a listener, so it is added and removed as one.
void onConfigReady() {
    CompetitionIconManager::createIcon();
}
void stopWaiting() {
    auto& s = state();
    // If the manager has gone, its event went out of reach with it and only the pointer needs
    // clearing.
    if (const auto m = s.waitingOn.lock(); m && m->configReadyEvent)
        m->configReadyEvent->removeListener(&onConfigReady);
    s.waitingOn.reset();
}
}  // namespace

CompetitionIconManager::CompetitionIconManager() {
    throw std::logic_error("Static class");
}

void CompetitionIconManager::initIcon(
    const std::shared_ptr<platform::display::DisplayObjectContainer>& parent, double xRaw,
    double yRaw) {
    auto& s = state();
    s.parent = parent;
    s.x = xRaw;
    s.y = yRaw;
    updateIconPos();
}

void CompetitionIconManager::createIcon() {
    auto& s = state();
    const auto manager = competition();
    if (s.icon || !manager)
        return;
    // Ends an earlier wait first, so repeated calls do not stack listeners and a replaced manager
    // is no longer listened to.
    stopWaiting();
    if (!manager->IsEventReady()) {
        manager->configReadyEvent->addListener(&onConfigReady);
        s.waitingOn = manager;
        return;
    }
    const auto parent = s.parent.lock();
    // Nothing is scheduled when one of these fails; the icon then needs another call of
    // createIcon.
    if (!(manager->isEventAvailable() || manager->isOfflineConfigAndEventExist()) ||
        !manager->wasWelcomeDialogShown() || !parent)
        return;
    removeIcon();
    auto icon = CompetitionIcon::create();
    // Stored before updateIconPos, which places whatever icon the state holds.
    s.icon = icon;
    updateIconPos();
    parent->addChild(icon->content);
    icon->setTimerExpiredCallback(&CompetitionIconManager::removeCompetitionFromLevelPack);
}

void CompetitionIconManager::updateIconPos() {
    const auto& s = state();
    // The place is kept in design units and adapted here each time, so it is never scaled twice.
    if (s.icon && s.icon->content)
        s.icon->content->setPosition(orrinFramework::util::DeviceAdapt::adaptSize(s.x),
                                     orrinFramework::util::DeviceAdapt::adaptSize(s.y));
}

void CompetitionIconManager::removeCompetitionFromLevelPack() {
    // The icon goes first, so the map finds none when it is told; on another kind of screen
    // nothing more happens.
    removeIcon();
    const auto& screens = app::Application::instance().screenManager;
    if (const auto map = std::dynamic_pointer_cast<screen::levelPack::LevelPack>(
            screens ? screens->currentScreen : nullptr);
        map && !map->isDisposed)
        map->whenCompetitionEnded();
}

void CompetitionIconManager::removeIcon() {
    stopWaiting();
    auto& s = state();
    // The state is emptied before destroy, so code running during it already sees no icon.
    auto icon = std::move(s.icon);
    s.icon.reset();
    if (!icon)
        return;
    if (icon->content)
        icon->content->removeFromParent();
    icon->destroy();
}

std::shared_ptr<CompetitionIcon> CompetitionIconManager::icon() {
    return state().icon;
}

bool CompetitionIconManager::isWaitingForConfig() {
    // Also false once the awaited manager has been destroyed.
    return !state().waitingOn.expired();
}

}  // namespace project::specialEvents::competition
