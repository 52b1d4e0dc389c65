// The level-up event's saved record as a damaged or edited save store may hold it: read into
// the typed record, every derived level and time computed, and written back. A record read from
// its own written form must write the same form again.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/BoundedJson.h"
#include "project/specialEvents/levelUp/LevelUpConfig.h"
#include "project/specialEvents/levelUp/LevelUpData.h"
#include "project/specialEvents/levelUp/LevelUpSavableData.h"

namespace {

using project::specialEvents::levelUp::LevelUpConfig;
using project::specialEvents::levelUp::LevelUpData;

class Host : public LevelUpData::Host {
public:
    std::shared_ptr<LevelUpConfig> config;
    const LevelUpConfig* currentConfig() const override { return config.get(); }
    std::int32_t maxDoneLevel() const override { return 120; }
    std::int32_t maxLevelCount() const override { return 4297; }
    void onStateChanged() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using project::specialEvents::levelUp::LevelUpSavableData;
    std::string error;
    const auto parsed = platform::core::BoundedJson::parse(
        std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!parsed)
        return 0;
    const auto record = LevelUpSavableData::fromObject(*parsed);
    const nlohmann::json written = record->toObject();
    if (LevelUpSavableData::fromObject(written)->toObject() != written)
        std::abort();
    if (!record->data)
        return 0;
    auto host = std::make_shared<Host>();
    host->config = LevelUpConfig::parseFromObject(record->config);
    auto& state = *record->data;
    state.setHost(host);
    (void)state.getChestLevelNumber();
    (void)state.getKeyLevelNumber();
    (void)state.getTimeTillKeyEnd();
    (void)state.getTimeTillKeyRestore();
    (void)state.isKeyRestored();
    (void)state.isChestRestore();
    try {
        (void)state.updateTimeValues();
    } catch (const std::runtime_error&) {
        // The documented refusal of a cycle that is not positive.
    }
    return 0;
}
