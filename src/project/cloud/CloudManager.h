#pragma once
// Save synchronisation with the cloud back end. What stands here is the session count of sync(),
// the re-send of queued error reports and the logging entry points of the analytics rows; the
// merge with the player's cloud rows, friends' data and the sign-in switches arrive with the
// save-synchronisation work.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "orrinFramework/util/EventSender.h"
#include "project/cloud/FriendData.h"

namespace project::cloud {

class CloudManager {
public:
    CloudManager();

    // With countSession, one more session not yet reported is counted and the store written.
    void sync(bool countSession = false);
    // The install has a cloud player (a player id).
    bool isCloudCreated() const;
    void sendLocalErrorsToParseServer();

    // ---- analytics rows (fields: the cloud writer) --------------------------------------
    void logVictory(const nlohmann::json& data);
    void logFailure(const nlohmann::json& data);
    // The "IAPs" row, then the player's purchase counter incremented by 1.
    void logIAP(const nlohmann::json& data);
    void logGameEconomy(const nlohmann::json& data);
    void logFbConnect(const std::string& location);
    void logResetProgress();
    // Posts the level map's "FreeBonus" row unchanged; the outcome is ignored.
    void logFreeBonus(const nlohmann::json& data);

    // Raised once the player's and the device's cloud ids are known.
    const std::shared_ptr<orrinFramework::util::EventSender> onUserIDsGathered;
    const std::shared_ptr<orrinFramework::util::EventSender> friendsAvatarsLoadedEvent;
    const std::shared_ptr<orrinFramework::util::EventSender> ePlayerDataReceivedEvent;
    const std::shared_ptr<orrinFramework::util::EventSender> maxDoneLevelUpdatedEvent;
    const std::shared_ptr<orrinFramework::util::EventSender> starsUpdatedEvent;

    // Friends known to the cloud (never none; empty until Facebook sign-in exists).
    std::vector<FriendData> fbFriendsData;
    // Facebook ids of friends that passed the player since the last friends refresh.
    std::vector<std::string> friendsBeatenYouIds;
    std::optional<FriendData> getFriendDataById(const std::string& socialId) const;
    bool wasPlayerDataReceivedAtLeastOnce = false;
    int syncCount() const { return _syncs; }

private:
    int _syncs = 0;
};

}  // namespace project::cloud
