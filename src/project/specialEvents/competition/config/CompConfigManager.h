#pragma once
// The competition's configuration: the settings from the remote configuration
// ("competition_config") and the iterations the cloud announces ("CompetitionConfig" rows),
// from which it picks the current, the previous and the next iteration. Both are kept in the
// save store, so that a joined iteration outlives a restart without the network.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "project/abstract/Controller.h"
#include "project/specialEvents/competition/config/CompetitionEventConfig.h"
#include "project/specialEvents/competition/config/CompetitionIterationConfig.h"

namespace project::specialEvents::competition::data {
class CompetitionProgressData;
}

namespace project::specialEvents::competition::config {

class CompConfigManager : public project::abstract::Controller {
public:
    using Iteration = std::shared_ptr<CompetitionIterationConfig>;
    static constexpr const char* CLASS_NAME = "CompetitionConfig";
    static constexpr const char* ERROR_NO_RESULT = "Error:result==null";
    static constexpr const char* ERROR_NETWORK = "Error:Inet;Parse";

    // The raw remote settings object of the last configuration that held the key, or null; read
    // at the next fetch.
    static inline nlohmann::json ExternalSettings = nullptr;

    // Brings the settings and the current iteration up to date; exactly one of the two
    // callbacks is called, at once or when the cloud answers. A later fetch replaces them.
    void fetch(std::function<void()> success, std::function<void(const std::string&)> error);
    // Drops an ended or foreign current iteration (only once server time is known).
    void checkToEventEnd();
    // No progress or no config: false; nothing joined: true; else only the joined iteration.
    bool isConfigValidByIteration(const Iteration& config) const;

    // The current iteration (maybe an offline copy), or none.
    const Iteration& config() const { return _config; }
    // The settings, or none.
    const std::shared_ptr<CompetitionEventConfig>& settings() const { return _settings; }
    const Iteration& prevConfig() const { return _prevConfig; }
    void setPreviousConfig();
    // The first loaded iteration that starts after now; the last one found when none does.
    Iteration nexConfig();
    // The settings' row of the player's league, or none.
    const CompetitionLeagueConfig* getCurrentLeagueSettings() const;
    bool isAvailableBySettingsAndLevel() const;
    // The settings' maxDoneLevel, or -1 without settings.
    std::int32_t levelWhenStarts() const;
    // The player has joined an iteration.
    bool isOfflineButExist() const;
    void saveData();

    // The cloud's answer to the rows request: picks the current iteration and ends the fetch.
    // Public for the developer tools, which hand in rows of their own.
    void takeLoadedRows(const nlohmann::json& reply);

    // The iterations of the last load, earliest start first; none before the first load.
    const std::optional<std::vector<Iteration>>& loadedConfigs() const { return _loaded; }

private:
    std::shared_ptr<data::CompetitionProgressData> progress() const;
    bool expiredByTime(const Iteration& config) const;
    void load();
    void onLoadFailed(const std::string& state);
    void succeed();
    void fail(const std::string& state);

    std::shared_ptr<CompetitionEventConfig> _settings;
    Iteration _config;
    Iteration _prevConfig;
    Iteration _nexConfig;
    std::optional<std::vector<Iteration>> _loaded;
    std::function<void()> _success;
    std::function<void(const std::string&)> _error;
};

}  // namespace project::specialEvents::competition::config
