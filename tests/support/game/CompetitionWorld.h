#pragma once
// A competition as the game would hold it, for tests of the screens and dialogs that read one:
// settings, a cloud-confirmed iteration around the device clock's now and the player's progress
// go into the save store and the real competition manager takes them by its own paths (the
// saved record, the cloud's rows as the back end answers them). Also: a measured server time,
// and the cloud's answers to the competition's two functions.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Clock.h"
#include "project/app/Application.h"
#include "project/cloud/Parse.h"
#include "project/managers/OnlineTimeManager.h"
#include "project/specialEvents/competition/managers/CompetitionManager.h"
#include "support/net/FakeHttpClient.h"

namespace support::game {

struct CompetitionOptions {
    std::int32_t startLevel = 5;  // the settings' maxDoneLevel
    bool enabled = true;
    std::int32_t eventId = 7;
    std::int32_t elementType = 3;
    std::int64_t startedAgoMs = 3600000;
    std::int64_t endsInMs = 86400000;
    bool joined = false;
    bool welcomeShown = false;
    bool multiplierShown = false;
    bool leaguesShown = false;
    bool finalizing = false;
    std::int32_t grabbed = 0;
    std::int32_t league = 1;
    std::int32_t place = -1;
    // The cloud confirms the iteration (else only the saved copy stands: offline).
    bool confirmed = true;
};

class CompetitionWorld {
public:
    using Manager = project::specialEvents::competition::managers::CompetitionManager;

    // "competition_config" with one league row per league given (league, groupMaxCount,
    // downgradePlace, upgradePlace).
    static nlohmann::json settings(std::int32_t startLevel, bool enabled = true,
                                   const std::vector<std::vector<std::int32_t>>& leagues = {
                                       {1, 50, 20, 3}});
    // A "CompetitionConfig" row as the back end answers it.
    static nlohmann::json row(std::int32_t eventId, std::int64_t startMs, std::int64_t endMs,
                              std::int32_t elementType = 3, nlohmann::json reward = nullptr);
    // The prizes of one league: a gift object per place band.
    static nlohmann::json reward(std::int32_t leagueId, std::int32_t bands = 4);

    // Writes the options into the save store, makes the manager, registers it with the
    // application's registry (when there is one) and refreshes it.
    static std::shared_ptr<Manager> make(const CompetitionOptions& options = {});

    // The application's server time, measured at deviceNow + aheadMs through the scripted
    // client (which must be the HTTP device). Inline: the game's support library does not
    // link the scripted client.
    static void measureServerTime(net::FakeHttpClient& http, std::int64_t aheadMs = 0) {
        auto& application = project::app::Application::instance();
        const std::int64_t server = platform::core::Clock::device().nowMs() + aheadMs;
        http.respondFirst(
            platform::net::Method::Post, project::cloud::Parse::baseUrl() + "functions/timestamp",
            net::FakeHttpClient::ok("{\"result\":" + std::to_string(server) + "}"), true);
        if (!application.onlineTimeManager)
            application.onlineTimeManager = std::make_shared<project::managers::OnlineTimeManager>(
                *application.onActivatedEvent, *application.onDeActivatedEvent);
        else
            application.onActivatedEvent->dispatch();
        http.poll();
    }
};

}  // namespace support::game
