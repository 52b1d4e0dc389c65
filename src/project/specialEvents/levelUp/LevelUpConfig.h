#pragma once
// The level-up event's settings, parsed from the remote "levelUp_config" object. A key that the
// event needs and the object lacks switches the event off; every key present is still read, so
// the developer tools can show what arrived.
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace project::specialEvents::levelUp {

class LevelUpConfig {
public:
    static constexpr const char* EVENT_NAME = "levelUp";
    // The key-gone dialog shows only while more than this many minutes remain until a lost key
    // comes back.
    static constexpr int TIME_TO_HIDE_NEXT_KEY_DIALOG_MINUTES = 10;
    // Limits on what a remote object may hold before it is read at all.
    static constexpr std::size_t MAX_OBJECT_BYTES = 64 * 1024;
    static constexpr int MAX_DEPTH = 8;

    std::string name;
    bool enabled = false;
    std::int32_t availableFromLevel = 2147483647;
    std::int32_t levelsFoundChest = 0;
    std::int32_t levelsFoundKey = 0;
    double chestDelay = 0;        // hours
    double keyFoundDuration = 0;  // minutes
    double keyRestore = 0;        // hours
    nlohmann::json giftConfig = nullptr;
    nlohmann::json giftConfig2 = nullptr;
    nlohmann::json giftConfig3 = nullptr;
    std::int32_t iosMinVersion = 0;
    std::int32_t androidMinVersion = 0;
    bool segmentationEnabled = false;
    nlohmann::json groupsConfig = nlohmann::json::object();

    // Defaults (switched off) for null or anything that is not an object; never throws. An
    // object beyond the limits above reads as switched off too.
    static std::shared_ptr<LevelUpConfig> parseFromObject(const nlohmann::json& o);
    // The device clock's now, in milliseconds: the clock of every time rule of the event.
    static std::int64_t nowDate();

    // enabled and named "levelUp".
    bool isSwitchedOn() const { return enabled && name == EVENT_NAME; }
    // The three gift sets rotate only when the second and the third are both present.
    bool hasGiftRotation() const { return !giftConfig2.is_null() && !giftConfig3.is_null(); }
    // Whether a received object may replace the adopted one on this build and platform: it names
    // both minimum versions and the build is at least the one of the platform.
    static bool isAdoptable(const nlohmann::json& o, std::int32_t buildVersion,
                            const std::string& platform);
    // Whether an outside object is small and shallow enough to be read or kept at all.
    static bool isWithinLimits(const nlohmann::json& o);
    // Key time plus restore time, in milliseconds.
    double cycleMs() const;
};

}  // namespace project::specialEvents::levelUp
