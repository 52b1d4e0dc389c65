/*
 * Asks the player once for consent to error reports and records the reply. ask() passes its
 * checks, shows the native alert and hands the chosen button to answer(), which stores the
 * decision before announcing it. The alert service and the event live in the current
 * ServiceContext, not in this class.
 */
#include "project/error/ErrorCollectionQuestion.h"

#include <string>

#include "platform/core/ServiceContext.h"
#include "platform/device/AlertService.h"
#include "project/app/Application.h"
#include "project/cloud/ParseDB.h"
#include "project/data/AppData.h"
#include "project/localization/Language.h"

namespace project::error {

using localization::Language;

namespace {

// Slot is local to the function, so it is a different type from the Slot in onPlayerDecided() and
// the two get separate entries in the context.
std::shared_ptr<platform::device::AlertService>& alertService() {
    struct Slot {
        std::shared_ptr<platform::device::AlertService> alerts;
    };
    return platform::core::ServiceContext::current().get<Slot>().alerts;
}

}  // namespace

void ErrorCollectionQuestion::setAlertService(
    std::shared_ptr<platform::device::AlertService> alerts) {
    alertService() = std::move(alerts);
}

const std::shared_ptr<orrinFramework::util::EventSender>&
ErrorCollectionQuestion::onPlayerDecided() {
    struct Slot {
        std::shared_ptr<orrinFramework::util::EventSender> event =
            orrinFramework::util::EventSender::create();
    };
    return platform::core::ServiceContext::current().get<Slot>().event;
}

void ErrorCollectionQuestion::ask() {
    auto appData = app::Application::instance().data;
    if (!appData || appData->hasPlayerDecidedConcerningErrorDataCollecting ||
        appData->wasDecisionDialogShown)
        return;
    // Marked before the service is checked, so a call that finds no supported alert also uses up
    // this run's question.
    appData->wasDecisionDialogShown = true;
    auto alerts = alertService();
    if (!alerts || !alerts->isSupported())
        return;
    const std::string allowLabel = Language::getText(Language::MSG_LOG_ERRORS_ALLOW);
    const std::string denyLabel = Language::getText(Language::MSG_LOG_ERRORS_DENY);
    platform::device::AlertRequest request;
    request.title = Language::getText(Language::MSG_LOG_ERRORS_TITLE);
    request.message = Language::getText(Language::MSG_LOG_ERRORS_MESSAGE);
    // The buttons in a known order, so that the answer's index names the button the player
    // read: the one labelled "allow" allows, the one labelled "deny" denies.
    constexpr int ALLOW_BUTTON = 0;
    request.buttons = {allowLabel, denyLabel};
    // Index 0 means allow; any other index is stored as a refusal.
    alerts->show(request, [](int index) { answer(index == ALLOW_BUTTON); });
}

void ErrorCollectionQuestion::answer(bool allowed) {
    auto appData = app::Application::instance().data;
    if (!appData)
        return;
    appData->isPlayerAllowingErrorDataCollecting = allowed;
    // From here on ask() returns early, whichever way the player answered.
    appData->hasPlayerDecidedConcerningErrorDataCollecting = true;
    appData->write();
    cloud::ParseDB::instance().updatePlayer({{"allowedErrorsCollecting", allowed}});
    const auto& event = onPlayerDecided();
    event->dispatch();
    // Listeners go only after the dispatch, so each hears this answer and none hears a later one.
    event->removeAllListeners();
}

}  // namespace project::error
