// The level-up event's remote settings as they come over the network: read by the REST client's
// reply reader (within its size and depth limits) and parsed, adopted or refused by the event's
// reader, which must never throw and must keep its limits.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "project/cloud/Parse.h"
#include "project/specialEvents/levelUp/LevelUpConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using project::specialEvents::levelUp::LevelUpConfig;
    const nlohmann::json reply =
        project::cloud::Parse::parseReply(std::string(reinterpret_cast<const char*>(data), size));
    const nlohmann::json& o = reply.is_object() && reply.contains("levelUp_config")
                                  ? reply["levelUp_config"]
                                  : reply;
    const auto parsed = LevelUpConfig::parseFromObject(o);
    if (!parsed)
        std::abort();
    (void)LevelUpConfig::isAdoptable(o, 374, "Android");
    (void)LevelUpConfig::isAdoptable(o, 374, "iOS");
    // A switched-on result comes only from an object within the limits.
    if (parsed->isSwitchedOn() && !LevelUpConfig::isWithinLimits(o))
        std::abort();
    (void)parsed->cycleMs();
    (void)parsed->hasGiftRotation();
    return 0;
}
