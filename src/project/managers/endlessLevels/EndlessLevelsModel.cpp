/*
 * Grows the list of levels beyond the authored ones and keeps it in the save store. updateConfig()
 * brings in remote settings, update() adds a batch when the player nears the end, and
 * syncExternal() catches up with progress from the cloud. Both growth paths use appendSlots() and
 * then raise the level count themselves, so slots and count must be changed together. init(),
 * read(), write() and clear() move the record between memory and the shared object.
 */
#include "project/managers/endlessLevels/EndlessLevelsModel.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/ServiceContext.h"
#include "platform/store/Record.h"
#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "project/managers/endlessLevels/EndlessLevelsLocalData.h"
#include "project/util/objectMapper/ObjectMapper.h"

namespace project::managers::endlessLevels {

using util::objectMapper::ObjectMapper;

EndlessLevelsModel::EndlessLevelsModel()
    : Singleton("project.managers.endlessLevels.EndlessLevelsModel") {}

EndlessLevelsModel& EndlessLevelsModel::getInstance() {
    struct Slot {
        std::unique_ptr<EndlessLevelsModel> model;
    };
    // The instance belongs to the current service context, so another context gets a model of its
    // own.
    auto& slot = platform::core::ServiceContext::current().get<Slot>();
    if (!slot.model)
        slot.model.reset(new EndlessLevelsModel());  // private constructor: made only here
    return *slot.model;
}

void EndlessLevelsModel::updateConfig() {
    auto appData = app::Application::instance().data;
    if (ExternalConfig.is_null() || !appData || !appData->endlessLevelsLocalData)
        return;
    // Builds a fresh config, so keys absent from the remote object return to the defaults, not to
    // the previously saved values. Slots already drawn stay as they are.
    auto config = ObjectMapper::map<EndlessLevelsConfig>(ExternalConfig);
    if (!config)
        config = std::make_shared<EndlessLevelsConfig>();
    boundConfig(*config);
    appData->endlessLevelsLocalData->setConfig(config);
    appData->write();
}

// Forces settings from outside into usable ranges, changing the config in place. The level limits
// are clamped to 1..4297 first and compared afterwards: 5000 and 6000 both become 4297, a valid
// range of one level.
void EndlessLevelsModel::boundConfig(EndlessLevelsConfig& config) {
    const EndlessLevelsConfig defaults;
    config.setCountToAdd(std::clamp(config.countToAdd(), 0, MAX_BATCH));
    config.setLevelsGap(std::clamp(config.levelsGap(), 0, MAX_BATCH));
    const auto authored = [](std::int32_t v) {
        return std::clamp(v, 1, EndlessLevelsLocalData::AUTHORED_LEVELS);
    };
    const std::int32_t minLow = authored(config.minLowLevel());
    const std::int32_t maxLow = authored(config.maxLowLevel());
    const std::int32_t minUp = authored(config.minUpLevel());
    const std::int32_t maxUp = authored(config.maxUpLevel());
    // A crossed pair is replaced as a whole, since mixing one given limit with one default could
    // cross again. A low range of 1200 to 800 becomes 500 to 1000.
    const bool lowCrossed = minLow > maxLow, upCrossed = minUp > maxUp;
    config.setMinLowLevel(lowCrossed ? defaults.minLowLevel() : minLow);
    config.setMaxLowLevel(lowCrossed ? defaults.maxLowLevel() : maxLow);
    config.setMinUpLevel(upCrossed ? defaults.minUpLevel() : minUp);
    config.setMaxUpLevel(upCrossed ? defaults.maxUpLevel() : maxUp);
}

// Picks a whole number from lower to upper, both included, in whichever order they come. Equal
// limits return at once and use up no random number.
std::int32_t EndlessLevelsModel::draw(std::int32_t lower, std::int32_t upper) {
    if (lower == upper)
        return lower;
    if (lower > upper)
        std::swap(lower, upper);
    auto& random = _random ? *_random : platform::core::Random::global();
    const double r = random.next();
    // The +1 makes upper reachable: for 500 to 1000 and r = 0.5, 501 * 0.5 = 250.5 is floored to
    // 250, giving 750.
    return lower +
           static_cast<std::int32_t>(std::floor(static_cast<double>(upper + 1 - lower) * r));
}

// Adds slots without touching maxLevelCount, which the caller must raise by the same amount. A
// record with no config gets the default one, since the draws need its ranges.
void EndlessLevelsModel::appendSlots(EndlessLevelsLocalData& record, std::int32_t count) {
    auto config = record.config();
    if (!config) {
        config = std::make_shared<EndlessLevelsConfig>();
        record.setConfig(config);
    }
    for (std::int32_t k = 0; k < count; ++k) {
        const std::int32_t low = draw(config->minLowLevel(), config->maxLowLevel());
        const std::int32_t up = draw(config->minUpLevel(), config->maxUpLevel());
        // Draws of 700 and 3500 let the slot replay an authored level from 700 to 3500. Levels in
        // the middle therefore come up more often than those near the outer limits.
        record.appendExtraLevel(draw(low, up));
    }
}

// Adds at most one batch per call, however far the player has come.
void EndlessLevelsModel::update() {
    auto appData = app::Application::instance().data;
    if (!appData || !appData->endlessLevelsLocalData)
        return;
    auto& record = *appData->endlessLevelsLocalData;
    const auto config = record.config();
    const std::int32_t gap = config ? config->levelsGap() : 0;
    // With 4297 levels and a gap of 50, nothing happens below 4247. After a batch of 500 the next
    // threshold is 4747.
    if (appData->maxDoneLevel() < record.maxLevelCount() - gap)
        return;
    // The last batch is cut to fit the cap: at 99797 levels, 203 are added instead of 500. A
    // missing config gives 0, so nothing grows.
    const std::int32_t batch =
        std::min(config ? config->countToAdd() : 0,
                 EndlessLevelsLocalData::MAX_LEVEL_COUNT - record.maxLevelCount());
    if (batch <= 0)
        return;
    appendSlots(record, batch);
    record.setMaxLevelCount(record.maxLevelCount() + batch);
    platform::core::Log::info("endless", std::to_string(batch) + " levels added, " +
                                             std::to_string(record.maxLevelCount()) + " in all");
    appData->write();
}

// Extends the list just far enough to cover maxDone, ignoring gap and batch size: 5000 against
// 4297 levels adds 703 slots. Progress above the cap is cut to it before the slots are sized.
void EndlessLevelsModel::syncExternal(std::int32_t maxDone) {
    auto appData = app::Application::instance().data;
    if (!appData || !appData->endlessLevelsLocalData)
        return;
    auto& record = *appData->endlessLevelsLocalData;
    const std::int32_t target = std::min(maxDone, EndlessLevelsLocalData::MAX_LEVEL_COUNT);
    if (record.maxLevelCount() >= target)
        return;
    appendSlots(record, target - record.maxLevelCount());
    record.setMaxLevelCount(target);
    appData->write();
}

std::int32_t EndlessLevelsModel::levelsGap() const {
    auto appData = app::Application::instance().data;
    const auto record = appData ? appData->endlessLevelsLocalData : nullptr;
    const auto config = record ? record->config() : nullptr;
    return config ? config->levelsGap() : 0;
}

// Leaves an existing record alone for read() to load. A missing or null one is replaced by
// defaults, in memory and in the shared object alike.
void EndlessLevelsModel::init(data::AppData& appData) {
    const auto* stored = appData.sharedObject->find(KEY);
    if (stored && !stored->is_null())
        return;
    appData.endlessLevelsLocalData = std::make_shared<EndlessLevelsLocalData>();
    appData.sharedObject->set(KEY, appData.endlessLevelsLocalData->toObject());
}

// Puts the record into the shared object; a missing record is stored as null, which init() treats
// as absent.
void EndlessLevelsModel::write(data::AppData& appData) {
    appData.sharedObject->set(KEY, appData.endlessLevelsLocalData
                                       ? appData.endlessLevelsLocalData->toObject()
                                       : nlohmann::json(nullptr));
}

void EndlessLevelsModel::read(data::AppData& appData) {
    appData.endlessLevelsLocalData =
        ObjectMapper::map<EndlessLevelsLocalData>(appData.sharedObject->value(KEY));
    // A stored record is outside input too: its settings get the remote settings' bounds.
    if (appData.endlessLevelsLocalData && appData.endlessLevelsLocalData->config())
        boundConfig(*appData.endlessLevelsLocalData->config());
}

// Drops the added slots and the stored settings, returning to the authored level count and default
// config.
void EndlessLevelsModel::clear(data::AppData& appData) {
    appData.endlessLevelsLocalData = std::make_shared<EndlessLevelsLocalData>();
    appData.sharedObject->set(KEY, appData.endlessLevelsLocalData->toObject());
}

// Number of full batches among the added slots, by the current batch size: 1200 slots at 500 give
// 2. Without a config or with a batch size of 0 it returns 0, which also avoids dividing by zero.
std::int32_t EndlessLevelsModel::levelsExtraMultiplier(const data::AppData* appData) {
    const auto record = appData ? appData->endlessLevelsLocalData : nullptr;
    const auto config = record ? record->config() : nullptr;
    if (!config || config->countToAdd() <= 0)
        return 0;
    return static_cast<std::int32_t>(record->extraLevels().size()) / config->countToAdd();
}

}  // namespace project::managers::endlessLevels
