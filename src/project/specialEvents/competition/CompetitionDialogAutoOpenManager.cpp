/*
 * Decides from the competition's current state whether a dialog should open unasked, and ties the
 * map's dialog queue to the request for the main one. The manager is looked up at each call, and a
 * missing registry or manager means that nothing opens.
 */
#include "project/specialEvents/competition/CompetitionDialogAutoOpenManager.h"

#include <memory>

#include "project/app/Application.h"
#include "project/screen/levelPack/DialogsQueue.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/specialEvents/competition/config/CompetitionSettings.h"

namespace project::specialEvents::competition {

namespace {
std::shared_ptr<managers::CompetitionManager> manager() {
    const auto& events = app::Application::instance().eventsManager;
    return events ? events->competitions : nullptr;
}
}  // namespace

bool CompetitionDialogAutoOpenManager::shouldCompetitionWelcomeOpen() {
    const auto m = manager();
    return m && m->isRunningForPlayer() && !m->wasWelcomeDialogShown();
}

bool CompetitionDialogAutoOpenManager::shouldAnyOpen(bool afterCompetitionPrize) {
    const auto m = manager();
    if (!m || !m->IsEventReady() || !m->progressData())
        return false;
    const auto& progress = *m->progressData();
    // Tested before the rest, so an iteration being finalised opens its dialog even without server
    // time, a running competition or a score.
    if (progress.iterationInFinalizationProcess)
        return true;
    return config::CompetitionSettings::isServerTimeKnown() && m->isRunningForPlayer() &&
           m->wasWelcomeDialogShown() && progress.grabbedCount > 0 &&
           (m->needToShowLeadersBySession || m->needToShowLeadersByPlace ||
            progress.currentPlace == 0 || afterCompetitionPrize);
}

void CompetitionDialogAutoOpenManager::openOrSkipMainDialog(
    screen::levelPack::DialogsQueue& queue) {
    const auto m = manager();
    if (!m)
        return;
    // Pausing comes before the request: a reply that arrived during the call would otherwise
    // resume a queue not yet paused.
    queue.skipNext();
    // The map may have gone before the reply.
    auto resume = queue.lateResume();
    m->showMainDialogWithData(resume, resume);
}

}  // namespace project::specialEvents::competition
