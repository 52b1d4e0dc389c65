#pragma once
// Attribution events through the publisher utility, each with the numbered default parameters
// that describe the player ("1" purchase flag ... "20" environment).
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace project::util {

class AppsFlyer {
public:
    AppsFlyer() = delete;

    static constexpr const char* Ad_Format_Rewarded = "rewarded_ad";

    static void logAdView(const std::string& format, const std::string& placement);
    // Writes the thirteen default keys into params (a new object when null), overwriting the
    // caller's keys of the same name, and sends the event.
    static void logEvent(const std::string& message, nlohmann::json params = nullptr);
    // The default keys as logEvent writes them.
    static void addDefaultParameters(nlohmann::json& params);
    // The competition is available and its welcome was shown; unset: no competition.
    static inline std::function<bool()> competitionActive;
};

}  // namespace project::util
