/*
 * Answers the privacy framework from two sources: the save store, looked up afresh on each access,
 * and the links filled in by the application. Getters fall back to a harmless value while the
 * source is absent, and setters then do nothing. Nothing is cached here, so an answer follows the
 * store's current content.
 */
#include "project/managers/ProjectAPIConnector.h"

#include "project/app/Application.h"
#include "project/config/GamePlayConfig.h"
#include "project/data/AppData.h"

namespace project::managers {

namespace {
// A borrowed pointer, null while the application has no store. Use it within the call and don't
// keep it, as the application owns the object.
data::AppData* store() {
    return app::Application::instance().data.get();
}
}  // namespace

ProjectAPIConnector::ProjectAPIConnector(Links links)
    : Singleton(QUALIFIED_NAME), _links(std::move(links)) {}

bool ProjectAPIConnector::isAppResponsive() const {
    return _links.isAppResponsive && _links.isAppResponsive();
}

std::string ProjectAPIConnector::serverURL() const {
    return config::GamePlayConfig::API_STATIC_URL();
}

std::string ProjectAPIConnector::playerId() const {
    auto* d = store();
    return d ? d->playerId() : std::string();
}

void ProjectAPIConnector::updatePlayer() {
    if (_links.updatePlayer)
        _links.updatePlayer();
}

void ProjectAPIConnector::updateDevice() {
    if (_links.updateDevice)
        _links.updateDevice();
}

void ProjectAPIConnector::saveData() {
    if (auto* d = store())
        d->write();
}

bool ProjectAPIConnector::checkedForGDPR() const {
    auto* d = store();
    return d && d->PRIVACY_wasCheckedForGDPRRegion;
}

// Written out at once, unlike setIsATTAsked(), which leaves saving to a later saveData().
void ProjectAPIConnector::setCheckedForGDPR(bool value) {
    if (auto* d = store()) {
        d->PRIVACY_wasCheckedForGDPRRegion = value;
        d->write();
    }
}

bool ProjectAPIConnector::isATTAsked() const {
    auto* d = store();
    return d && d->PRIVACY_ATT_Asked;
}

void ProjectAPIConnector::setIsATTAsked(bool value) {
    // Stored by the privacy manager's following saveData().
    if (auto* d = store())
        d->PRIVACY_ATT_Asked = value;
}

bool ProjectAPIConnector::isInsideGDPR() const {
    auto* d = store();
    return d && d->PRIVACY_isUserInsideGDPRRegion;
}

void ProjectAPIConnector::setIsInsideGDPR(bool value) {
    if (auto* d = store()) {
        d->PRIVACY_isUserInsideGDPRRegion = value;
        d->write();
    }
}

// Both ids must be present: a player id with an empty device id still counts as unregistered.
bool ProjectAPIConnector::isPlayerRegistered() const {
    auto* d = store();
    return d && !d->playerId().empty() && !d->deviceId.empty();
}

std::shared_ptr<orrinFramework::interfaces::IPrivacyManager> ProjectAPIConnector::privacyManager()
    const {
    return _links.privacyManager ? _links.privacyManager() : nullptr;
}

// Falls back when the link is unset and also when it yields null, so the reference is valid either
// way. A listener added to the fallback stays there and is not carried over once the link is
// filled.
orrinFramework::util::EventSender& ProjectAPIConnector::onUserIDsGathered() {
    if (_links.onUserIDsGathered)
        if (auto* e = _links.onUserIDsGathered())
            return *e;
    return _noUserIDsGathered;
}

void ProjectAPIConnector::handleAndroidBackButton(std::function<void()> handler) {
    (void)handler;  // the back key stays with the application
}

orrinFramework::util::EventSender& ProjectAPIConnector::screenChangedEvent() {
    if (_links.screenChangedEvent)
        if (auto* e = _links.screenChangedEvent())
            return *e;
    return _noScreenChanges;
}

}  // namespace project::managers
