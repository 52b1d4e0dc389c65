#include "project/cloud/CloudManager.h"

#include "project/app/Application.h"
#include "project/cloud/Parse.h"
#include "project/cloud/ParseDB.h"
#include "project/data/AppData.h"
#include "project/error/ErrorHandler.h"

namespace project::cloud {

CloudManager::CloudManager()
    : onUserIDsGathered(orrinFramework::util::EventSender::create(this)),
      friendsAvatarsLoadedEvent(orrinFramework::util::EventSender::create(this)),
      ePlayerDataReceivedEvent(orrinFramework::util::EventSender::create(this)),
      maxDoneLevelUpdatedEvent(orrinFramework::util::EventSender::create(this)),
      starsUpdatedEvent(orrinFramework::util::EventSender::create(this)) {}

void CloudManager::sync(bool countSession) {
    ++_syncs;
    const auto& data = app::Application::instance().data;
    if (countSession && data) {
        data->offlineSessionsCount += 1;
        data->write();
    }
}

bool CloudManager::isCloudCreated() const {
    const auto& data = app::Application::instance().data;
    return data && !data->playerId().empty();
}

void CloudManager::sendLocalErrorsToParseServer() {
    error::ErrorHandler::resendQueued();
}

void CloudManager::logVictory(const nlohmann::json& data) {
    ParseDB::instance().saveVictoryData(data);
}

void CloudManager::logFailure(const nlohmann::json& data) {
    ParseDB::instance().saveFailureData(data);
}

void CloudManager::logIAP(const nlohmann::json& data) {
    ParseDB::instance().saveIAPData(data);
    ParseDB::instance().updatePlayer({{"IAPs", ParseDB::increment(1)}});
}

void CloudManager::logGameEconomy(const nlohmann::json& data) {
    ParseDB::instance().saveGameEconomyData(data);
}

void CloudManager::logFbConnect(const std::string& location) {
    ParseDB::instance().saveFbConnectData(location);
}

void CloudManager::logResetProgress() {
    ParseDB::instance().saveResetProgressData();
}

void CloudManager::logFreeBonus(const nlohmann::json& data) {
    Parse::Post("FreeBonus", data);
}

std::optional<FriendData> CloudManager::getFriendDataById(const std::string& socialId) const {
    for (const auto& f : fbFriendsData) {
        if (f.id == socialId)
            return f;
    }
    return std::nullopt;
}

}  // namespace project::cloud
