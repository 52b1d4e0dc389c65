#pragma once
// The endless-levels model, as far as the save store and the remote configuration reach it:
// one of the save store's modules (it keeps AppData::endlessLevelsLocalData and its key) and
// the holder of the remote "endlessLevels" section. The growth of the level chain (update,
// syncExternal) belongs to the board's endless-levels controller.
#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

#include "orrinFramework/abstract/Singleton.h"
#include "project/data/IAppDataDriven.h"

namespace project::managers::endlessLevels {

class EndlessLevelsModel final : public orrinFramework::abstract::Singleton,
                                 public data::IAppDataDriven {
public:
    static constexpr const char* KEY = "endlessLevelsLocalData";

    static EndlessLevelsModel& getInstance();

    // The remote configuration's "endlessLevels" section; null until a reply holds the key.
    static inline nlohmann::json ExternalConfig = nullptr;

    // When ExternalConfig and the store's record both exist: the section mapped onto a fresh
    // configuration becomes the record's config, and the store is written.
    void updateConfig();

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
};

}  // namespace project::managers::endlessLevels
