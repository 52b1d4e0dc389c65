/*
 * Chooses the competition iteration that counts now, from memory, the save or the cloud, and
 * writes the choice to the save. fetch() stores the two callbacks and first tries what is already
 * held; if server time is known and that is absent, offline or empty, load() asks the cloud and
 * takeLoadedRows() picks by time. The path ends in succeed() or fail(), but success can come with
 * no iteration running, so _config may be null afterwards. nexConfig() and setPreviousConfig()
 * search the list that a load leaves in _loaded.
 */
#include "project/specialEvents/competition/config/CompConfigManager.h"

#include <algorithm>

#include "orrinFramework/util/DynamicValue.h"
#include "platform/core/ServiceContext.h"
#include "project/cloud/Parse.h"
#include "project/data/AppData.h"
#include "project/specialEvents/competition/config/CompetitionConfigValidator.h"
#include "project/specialEvents/competition/config/CompetitionSettings.h"
#include "project/specialEvents/competition/data/CompetitionSaveData.h"

namespace project::specialEvents::competition::config {

using orrinFramework::util::DynamicValue;

namespace {
// Only the initialisation matters: it registers a hook that puts these static values back at a
// context reset.
[[maybe_unused]] const bool registered = platform::core::ServiceContext::atReset([] {
    CompConfigManager::ExternalSettings = nullptr;
    CompetitionSettings::PresetTime = -1;
});
}  // namespace

std::shared_ptr<data::CompetitionProgressData> CompConfigManager::progress() const {
    const auto d = appData();
    return d && d->competitionData ? d->competitionData->progressData : nullptr;
}

bool CompConfigManager::expiredByTime(const Iteration& config) const {
    return !config || config->isEmpty || !config->runsAt(CompetitionSettings::getNowTime());
}

bool CompConfigManager::isConfigValidByIteration(const Iteration& config) const {
    const auto p = progress();
    if (!p || !config)
        return false;
    // A negative id means that no iteration is joined yet, so any iteration fits.
    if (p->currentIterationId < 0)
        return true;
    return p->currentIterationId == config->eventId;
}

void CompConfigManager::fetch(std::function<void()> success,
                              std::function<void(const std::string&)> error) {
    // A later fetch() replaces the callbacks, so an answer still on its way calls the newer pair.
    _success = std::move(success);
    _error = std::move(error);
    const auto d = appData();
    if (!_settings && d && d->competitionData)
        _settings = std::make_shared<CompetitionEventConfig>(d->competitionData->eventConfig);
    // External settings override the held and the saved ones on each fetch.
    if (!ExternalSettings.is_null() && !ExternalSettings.is_discarded()) {
        _settings = std::make_shared<CompetitionEventConfig>(
            CompetitionEventConfig::fromObject(ExternalSettings));
        saveData();
    }
    const bool serverTime = CompetitionSettings::isServerTimeKnown();
    if (!_config && d && d->competitionData) {
        auto saved =
            std::make_shared<CompetitionIterationConfig>(d->competitionData->iterationConfig);
        if (isConfigValidByIteration(saved)) {
            const auto p = progress();
            // With server time the clock decides. Without it expiry cannot be judged, so the saved
            // iteration stays only if the progress says it was activated.
            const bool keep = serverTime ? !expiredByTime(saved) : (p && p->iterationActivated);
            if (keep) {
                // Marked as offline so that the check below still asks the cloud for a fresh copy
                // once server time is known.
                saved->isOffline = true;
                _config = saved;
                saveData();
            }
        }
    }
    if (serverTime && (!_config || _config->isOffline || _config->isEmpty)) {
        load();
        return;
    }
    checkToEventEnd();
    succeed();
}

void CompConfigManager::load() {
    // Until an answer replaces it, the held iteration counts as offline, so a fetch() after a
    // failure loads again.
    if (_config)
        _config->isOffline = true;
    auto weak = std::weak_ptr<Controller>(shared_from_this());
    auto alive = [weak]() -> std::shared_ptr<CompConfigManager> {
        auto self = std::static_pointer_cast<CompConfigManager>(weak.lock());
        return self && !self->isDisposed ? self : nullptr;
    };
    cloud::Parse::Get(
        CLASS_NAME, nullptr, nullptr,
        [alive](const nlohmann::json& reply) {
            if (auto self = alive())
                self->takeLoadedRows(reply);
        },
        [alive](const std::optional<cloud::ParseFailure>&) {
            if (auto self = alive())
                self->onLoadFailed(ERROR_NETWORK);
        });
}

void CompConfigManager::takeLoadedRows(const nlohmann::json& reply) {
    if (!reply.is_object() || !DynamicValue::has(reply, "results"))
        return onLoadFailed(ERROR_NO_RESULT);
    const auto valid =
        CompetitionConfigValidator::getValidConfigList(DynamicValue::get(reply, "results"));
    if (!valid || valid->empty())
        return onLoadFailed(ERROR_NO_RESULT);
    std::vector<Iteration> sorted;
    for (const auto& row : *valid)
        sorted.push_back(std::make_shared<CompetitionIterationConfig>(row));
    // Instants that did not parse go last; they are never current anyway.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Iteration& a, const Iteration& b) {
        if (!a->startAt || !b->startAt)
            return a->startAt.has_value() && !b->startAt.has_value();
        return *a->startAt < *b->startAt;
    });
    _loaded = sorted;
    _config = nullptr;
    const std::int64_t now = CompetitionSettings::getNowTime();
    // There is no early exit: if iterations overlap, the later start wins. With starts at 100 and
    // 200 and both running at 250, the second is taken.
    for (const auto& row : sorted)
        if (row->runsAt(now))
            _config = row;
    // With none running, the saved iteration is left untouched and the fetch still succeeds.
    if (_config) {
        _config->isEmpty = false;
        _config->isOffline = false;
        saveData();
    }
    succeed();
}

void CompConfigManager::onLoadFailed(const std::string& state) {
    if (_config) {
        _config->isOffline = true;
        // An activated iteration can go on without the cloud, so the caller sees success.
        if (isOfflineButExist())
            return succeed();
    }
    fail(state);
}

void CompConfigManager::succeed() {
    // Calls a copy, because the callback may start another fetch(), which would replace _success
    // while it runs.
    if (auto success = _success)
        success();
}

void CompConfigManager::fail(const std::string& state) {
    if (auto error = _error)
        error(state);
}

void CompConfigManager::checkToEventEnd() {
    // Without server time nothing is dropped, so an iteration kept from the save stays in use.
    if (!CompetitionSettings::isServerTimeKnown() || !_config)
        return;
    if (expiredByTime(_config) || !isConfigValidByIteration(_config))
        _config = nullptr;
}

void CompConfigManager::setPreviousConfig() {
    _prevConfig = nullptr;
    const auto p = progress();
    if (!p || !p->iterationActivated || !_loaded)
        return;
    const std::int64_t now = CompetitionSettings::getNowTime();
    std::vector<Iteration> found;
    for (const auto& row : *_loaded)
        if (row->endAt && *row->endAt < now && row->eventId == p->currentIterationId)
            found.push_back(row);
    // Set only for exactly one match; with two ended rows of the joined id it stays null.
    if (found.size() == 1)
        _prevConfig = found.front();
}

CompConfigManager::Iteration CompConfigManager::nexConfig() {
    if (_loaded) {
        const std::int64_t now = CompetitionSettings::getNowTime();
        // The rows are sorted by start, so the first future one is the nearest. If there is none,
        // the result of an earlier call is returned.
        for (const auto& row : *_loaded)
            if (row->startAt && *row->startAt > now) {
                _nexConfig = row;
                break;
            }
    }
    return _nexConfig;
}

const CompetitionLeagueConfig* CompConfigManager::getCurrentLeagueSettings() const {
    const auto p = progress();
    if (!_settings)
        return nullptr;
    return _settings->leagueRow(p ? p->currentLeague : 1);
}

bool CompConfigManager::isAvailableBySettingsAndLevel() const {
    const auto d = appData();
    // The level in the settings is the one that must be done: 10 there and 9 done gives false, 10
    // done gives true.
    return _settings && _settings->enabled && d && _settings->maxDoneLevel <= d->maxDoneLevel();
}

std::int32_t CompConfigManager::levelWhenStarts() const {
    return _settings ? _settings->maxDoneLevel : -1;
}

bool CompConfigManager::isOfflineButExist() const {
    const auto p = progress();
    return p && p->iterationActivated;
}

void CompConfigManager::saveData() {
    const auto d = appData();
    if (!d || !d->competitionData)
        return;
    // A null _config does not erase the saved iteration; the save keeps its last copy.
    if (_config)
        d->competitionData->iterationConfig = *_config;
    if (_settings)
        d->competitionData->eventConfig = *_settings;
    d->write();
}

}  // namespace project::specialEvents::competition::config
