#pragma once
// Deployment settings of the cloud back end: the application id sent with every request and the
// back end's base address. They are read from one file, config/backend.json in the application
// directory; each key missing from it (or the whole file) takes the compiled default, which
// points at the local back end for local play.
//
//     { "applicationId": "...", "serverUrl": "http://127.0.0.1:1337", "attributionHost": "...",
//       "devLevelsUrl": "", "socialUrl": "...",
//       "impressionHost": "..." }
#include <filesystem>
#include <string>

namespace project::config {

class BackendSettings {
public:
    BackendSettings() = delete;

    static constexpr const char* FILE_NAME = "config/backend.json";
    static constexpr const char* DEFAULT_APPLICATION_ID =
        "gf2LocalPlayApplicationId000000000000000";
    static constexpr const char* DEFAULT_SERVER_URL = "http://127.0.0.1:1337";
    static constexpr const char* DEFAULT_ATTRIBUTION_HOST = "https://app.appsflyer.com";

    // Reads <applicationDirectory>/config/backend.json. A missing file keeps the defaults
    // silently; an unreadable or malformed one keeps them and logs why. Returns true when the
    // file was read.
    static bool load(const std::filesystem::path& applicationDirectory);

    static const std::string& applicationId();
    // Without a trailing "/".
    static const std::string& serverUrl();
    static const std::string& attributionHost();
    // Where a promoted game's impressions are counted ("impressionHost", without a trailing
    // "/"); unset: the back end's address followed by "/attribution", so local play sends
    // nothing to a third party.
    static std::string impressionHost();
    // The social sign-in service ("socialUrl", without a trailing "/"); unset: the back end's
    // address followed by "/social".
    static std::string socialUrl();
    // The development level server of the level tools ("devLevelsUrl", without a trailing "/");
    // empty unless the file sets it, and then no request is made. Its game id and the
    // designer's token are no deployment setting: they stay in the developer's data folder.
    static const std::string& devLevelsUrl();
    static void setDevLevelsUrl(std::string url);
};

}  // namespace project::config
