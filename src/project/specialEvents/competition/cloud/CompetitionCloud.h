#pragma once
// The competition's two cloud functions: "competitionUpdate" sends the score of the joined
// iteration and answers with the player's leaderboard group; "competitionFindPlayerProgress"
// asks what the cloud holds for the player. Keeps the last leaderboard in memory and throttles
// the requests the interface makes to one per 30 s of server time.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "project/abstract/Controller.h"
#include "project/specialEvents/competition/data/CompetitionPlayerData.h"

namespace project::specialEvents::competition::data {
class CompetitionProgressData;
}
namespace project::specialEvents::competition::managers {
class CompetitionManager;
}

namespace project::specialEvents::competition::cloud {

class CompetitionCloud : public project::abstract::Controller {
public:
    using Rows = data::CompetitionPlayerData::Rows;
    using Row = std::shared_ptr<data::CompetitionPlayerData>;
    // Rows (none on failure) and the player's own row (none when missing).
    using Response = std::function<void(const std::optional<Rows>&, const Row&)>;
    static constexpr std::size_t MAX_ROWS = 1000;
    static constexpr std::int32_t DEFAULT_LIMIT = 1000;

    explicit CompetitionCloud(std::weak_ptr<managers::CompetitionManager> manager = {});

    // The interface's leaderboard request: a fresh update when the progress is sendable, server
    // time is known and more than 30 s passed since the last answer; else the held leaderboard.
    void updateFromIcon(std::function<void(const Rows&, const Row&)> onSuccess,
                        std::function<void()> onFail);
    // A progress is bound, has a score above 0 and a joined iteration id of 0 or more.
    bool isDataValidToSendToServer() const;
    // Sends the score; callback gets the answer, or no rows on failure.
    void getCloudData(Response callback);
    // Asks the cloud's progress; callback gets the raw answer, or null when it cannot be asked
    // or the request fails.
    void getCloudProgress(std::function<void(const nlohmann::json&)> callback);
    // The request body of a score update (reading it fixes the level of the first update).
    nlohmann::json updateBody();

    void setManager(std::weak_ptr<managers::CompetitionManager> manager) {
        _manager = std::move(manager);
    }
    const std::optional<Rows>& leaders() const { return _leaders; }
    void setLeaders(std::optional<Rows> rows) { _leaders = std::move(rows); }
    const Row& ownRow() const { return _ownRow; }
    void setProgress(std::shared_ptr<data::CompetitionProgressData> progress) {
        _progress = std::move(progress);
    }
    const std::shared_ptr<data::CompetitionProgressData>& progress() const { return _progress; }
    bool needToShowMainDialog = false;
    // Server time of the last answered update; 0 at start.
    std::int64_t lastCallTime() const { return _lastCallTime; }

private:
    void successHandler(const nlohmann::json& reply, const Response& response);
    void errorHandler(const Response& response);

    std::weak_ptr<managers::CompetitionManager> _manager;
    std::optional<Rows> _leaders;
    Row _ownRow;
    std::int64_t _lastCallTime = 0;
    std::shared_ptr<data::CompetitionProgressData> _progress;
};

}  // namespace project::specialEvents::competition::cloud
