#include "project/cloud/CloudManager.h"

#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "project/error/ErrorHandler.h"

namespace project::cloud {

CloudManager::CloudManager()
    : onUserIDsGathered(orrinFramework::util::EventSender::create(this)),
      friendsAvatarsLoadedEvent(orrinFramework::util::EventSender::create(this)) {}

void CloudManager::sync(bool countSession) {
    ++_syncs;
    const auto& data = app::Application::instance().data;
    if (countSession && data) {
        data->offlineSessionsCount += 1;
        data->write();
    }
}

void CloudManager::sendLocalErrorsToParseServer() {
    error::ErrorHandler::resendQueued();
}

void CloudManager::logFbConnect(const std::string&) {}

}  // namespace project::cloud
