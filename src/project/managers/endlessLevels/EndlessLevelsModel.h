#pragma once
// The endless-levels model: one of the save store's modules (it keeps
// AppData::endlessLevelsLocalData and its key), the holder of the remote "endlessLevels"
// section, and the growth of the level chain past the authored levels: a batch of slots when
// the player nears the last level, a catch-up to a higher progress known from the cloud.
// Every slot replays an authored level drawn from a band of the chain.
#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

#include "orrinFramework/abstract/Singleton.h"
#include "project/data/IAppDataDriven.h"

namespace platform::core {
class Random;
}

namespace project::managers::endlessLevels {

class EndlessLevelsModel final : public orrinFramework::abstract::Singleton,
                                 public data::IAppDataDriven {
public:
    static constexpr const char* KEY = "endlessLevelsLocalData";

    // The process's model (a slot of the service context).
    static EndlessLevelsModel& getInstance();

    // The remote configuration's "endlessLevels" section; null until a reply holds the key.
    static inline nlohmann::json ExternalConfig = nullptr;

    // When ExternalConfig and the store's record both exist: the section mapped onto a fresh
    // configuration becomes the record's config, and the store is written.
    // The values are bounded first (boundConfig), so no setting can name a level outside the
    // authored ones or add more than a thousand slots at once.
    void updateConfig();

    // The growth check: when the saved maxDoneLevel has reached maxLevelCount - levelsGap, one
    // batch of countToAdd slots (never past MAX_LEVEL_COUNT) and a write of the store.
    void update();
    // The cloud knows a higher progress: slots up to maxDone (never past MAX_LEVEL_COUNT), the
    // count set to it, and a write of the store. Nothing when the count is already there.
    void syncExternal(std::int32_t maxDone);

    // The record's levelsGap; 0 without a record.
    std::int32_t levelsGap() const;

    // countToAdd and levelsGap kept to 0..MAX_BATCH; each draw bound to 1..4297, and a pair
    // whose lower bound lies above its upper one takes back both defaults.
    static void boundConfig(class EndlessLevelsConfig& config);
    static constexpr std::int32_t MAX_BATCH = 1000;

    // The generator of new slots; the process generator unless a test sets its own (null
    // restores it).
    void setRandom(platform::core::Random* random) { _random = random; }

    // How many steps of new levels the endless chain has grown by: the whole part of the
    // record's extra levels over its countToAdd; 0 without a record or settings, or when
    // countToAdd is 0. The level map sizes its path by it.
    static std::int32_t levelsExtraMultiplier(const data::AppData* appData);

    void init(data::AppData& appData) override;
    void write(data::AppData& appData) override;
    void read(data::AppData& appData) override;
    void clear(data::AppData& appData) override;

private:
    EndlessLevelsModel();
    void appendSlots(class EndlessLevelsLocalData& record, std::int32_t count);
    std::int32_t draw(std::int32_t lower, std::int32_t upper);

    platform::core::Random* _random = nullptr;
};

}  // namespace project::managers::endlessLevels
