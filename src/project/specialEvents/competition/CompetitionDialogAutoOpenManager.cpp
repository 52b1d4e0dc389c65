#include "project/specialEvents/competition/CompetitionDialogAutoOpenManager.h"

#include <memory>

#include "project/app/Application.h"
#include "project/screen/levelPack/DialogsQueue.h"
#include "project/specialEvents/SpecialEventsManager.h"

namespace project::specialEvents::competition {

namespace {
std::shared_ptr<CompetitionManager> manager() {
    const auto& events = app::Application::instance().eventsManager;
    return events ? events->competitions : nullptr;
}
bool isOn(const CompetitionManager& m) {
    return m.isEventAvailable() || m.isOfflineConfigAndEventExist();
}
}  // namespace

bool CompetitionDialogAutoOpenManager::shouldCompetitionWelcomeOpen() {
    const auto m = manager();
    return m && isOn(*m) && !m->wasWelcomeDialogShown;
}

bool CompetitionDialogAutoOpenManager::shouldAnyOpen(bool afterCompetitionPrize) {
    const auto m = manager();
    if (!m)
        return false;
    if (m->progressData.iterationInFinalizationProcess)
        return true;
    return isOn(*m) && m->wasWelcomeDialogShown && m->collectedCount > 0 &&
           (m->leadersDue || afterCompetitionPrize);
}

void CompetitionDialogAutoOpenManager::openOrSkipMainDialog(
    screen::levelPack::DialogsQueue& queue) {
    const auto m = manager();
    if (!m)
        return;
    queue.skipNext();
    // The map may have gone before the reply.
    auto resume = queue.lateResume();
    m->showMainDialogWithData(resume, resume);
}

}  // namespace project::specialEvents::competition
