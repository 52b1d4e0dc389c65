#pragma once
// The build configuration: the build flags of this Android release build and the record that
// the publisher utility is handed at start-up.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace project::config {

class Config {
public:
    Config() = delete;

    static constexpr bool DEV_MODE = false;
    static constexpr bool IS_IOS = false;
    static constexpr bool IS_ANDROID = true;

    static constexpr std::int32_t VERSION = 374;
    static constexpr const char* GAME_ID = "glimmerfall2";
    static constexpr const char* GOOGLE_ID = "com.orrinstudio.glimmerfall2";

    // The record, keys in order: gameid, googleid, version, admobid, pushsenderid,
    // adsProviderAppKey, iapids, notifications. Only its "paid" key is written at run time
    // (the publisher utility adds it; Application.disableAds sets it).
    static nlohmann::ordered_json& CONFIG();

    static const std::vector<std::string>& iapIds();
    static const std::vector<std::string>& notificationTexts();
    static const std::vector<int>& notificationDays();
    // Come-back notification number i (from 0) has the id 900 + i.
    static constexpr int NOTIFICATION_FIRST_ID = 900;
};

}  // namespace project::config
