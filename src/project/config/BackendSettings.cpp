/*
 * Keeps the back end's addresses and ids in one Values object held by the current service context.
 * load() resets it to the defaults, reads the JSON file into a separate copy and stores that copy
 * only after the whole document has parsed as an object. The getters then read the shared object,
 * two of them deriving an address from the server's when their own is empty.
 */
#include "project/config/BackendSettings.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/ServiceContext.h"

namespace project::config {

namespace {

struct Values {
    std::string applicationId = BackendSettings::DEFAULT_APPLICATION_ID;
    std::string serverUrl = BackendSettings::DEFAULT_SERVER_URL;
    std::string attributionHost = BackendSettings::DEFAULT_ATTRIBUTION_HOST;
    std::string devLevelsUrl;
    std::string socialUrl;
    std::string impressionHost;
};

struct ValuesSlot {
    Values v;
};

// Back to the compiled defaults with every other service, or alone by
// ServiceContext::reset<BackendSettings>().
[[maybe_unused]] const bool registered = platform::core::ServiceContext::atReset<BackendSettings>(
    [] { platform::core::ServiceContext::current().drop<ValuesSlot>(); });

// The reference points into the context's slot, so it must not be kept across a reset, which drops
// that slot.
Values& values() {
    return platform::core::ServiceContext::current().get<ValuesSlot>().v;
}

// Strips every slash at the end, so that paths beginning with "/" can be appended: "host//"
// becomes "host", and "/" alone becomes empty.
std::string withoutTrailingSlash(std::string s) {
    while (!s.empty() && s.back() == '/')
        s.pop_back();
    return s;
}

// Overwrites out only with non-empty text. A missing key leaves the default silently; null, a
// number or an empty text leaves it with a warning.
void take(const nlohmann::json& doc, const char* key, std::string& out) {
    auto it = doc.find(key);
    if (it == doc.end())
        return;
    if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
        platform::core::Log::warning("BackendSettings",
                                     std::string("ignoring non-text or empty key ") + key);
        return;
    }
    out = it->get<std::string>();
}

}  // namespace

bool BackendSettings::load(const std::filesystem::path& applicationDirectory) {
    // Reset first, so that a failed second load does not leave the first one's settings in force.
    values() = Values{};
    const std::filesystem::path file = applicationDirectory / FILE_NAME;
    // With an error_code, a check that fails gives false instead of throwing.
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        return false;
    std::ifstream in(file);
    if (!in) {
        platform::core::Log::warning("BackendSettings", "cannot read " + file.string());
        return false;
    }
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next test
    // catches.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        platform::core::Log::warning("BackendSettings",
                                     "malformed " + file.string() + ", using the defaults");
        return false;
    }
    Values v;
    take(doc, "applicationId", v.applicationId);
    take(doc, "serverUrl", v.serverUrl);
    take(doc, "attributionHost", v.attributionHost);
    take(doc, "devLevelsUrl", v.devLevelsUrl);
    take(doc, "socialUrl", v.socialUrl);
    take(doc, "impressionHost", v.impressionHost);
    v.impressionHost = withoutTrailingSlash(v.impressionHost);
    v.socialUrl = withoutTrailingSlash(v.socialUrl);
    v.serverUrl = withoutTrailingSlash(v.serverUrl);
    v.devLevelsUrl = withoutTrailingSlash(v.devLevelsUrl);
    v.attributionHost = withoutTrailingSlash(v.attributionHost);
    values() = v;
    return true;
}

const std::string& BackendSettings::applicationId() {
    return values().applicationId;
}
const std::string& BackendSettings::serverUrl() {
    return values().serverUrl;
}
const std::string& BackendSettings::attributionHost() {
    return values().attributionHost;
}
std::string BackendSettings::impressionHost() {
    const auto& v = values();
    return v.impressionHost.empty() ? v.serverUrl + "/attribution" : v.impressionHost;
}
std::string BackendSettings::socialUrl() {
    const auto& v = values();
    return v.socialUrl.empty() ? v.serverUrl + "/social" : v.socialUrl;
}
const std::string& BackendSettings::devLevelsUrl() {
    return values().devLevelsUrl;
}
// The address lasts until the next load() or context reset, both of which replace it.
void BackendSettings::setDevLevelsUrl(std::string url) {
    values().devLevelsUrl = withoutTrailingSlash(std::move(url));
}

}  // namespace project::config
