#include "project/cloud/Parse.h"

#include <nlohmann/json.hpp>

#include "DIZeroroRezor.h"
#include "platform/core/Log.h"
#include "platform/net/Http.h"
#include "platform/net/HttpClient.h"
#include "project/config/BackendSettings.h"
#include "project/externalConfig/ExternalConfigParser.h"

namespace project::cloud {

namespace {
std::shared_ptr<platform::net::HttpClient>& clientOverride() {
    static std::shared_ptr<platform::net::HttpClient> client;
    return client;
}
std::shared_ptr<platform::net::HttpClient> client() {
    auto c = clientOverride();
    return c ? c : platform::net::HttpClient::device();
}

void onConfigFailed() {
    DIZeroroRezor::setRemoteConfig();
    if (Parse::failedConfigRequests() < Parse::MAX_CONFIG_FAILURES)
        Parse::RequestConfig();
}
}  // namespace

void Parse::setHttpClient(std::shared_ptr<platform::net::HttpClient> c) {
    clientOverride() = std::move(c);
}

void Parse::resetForTests() {
    _failedConfigRequests = 0;
    _configRequests = 0;
    clientOverride().reset();
}

void Parse::RequestConfig() {
    auto http = client();
    if (!http)
        return;
    ++_configRequests;
    auto request = platform::net::HttpRequest::of(
        platform::net::Method::Get, config::BackendSettings::serverUrl() + "/parse/config");
    request.header("X-Parse-Application-Id", config::BackendSettings::applicationId());
    http->send(std::move(request), [](const platform::net::HttpResponse& response) {
        nlohmann::json result;
        if (response.ok() && !response.body.empty())
            result = nlohmann::json::parse(response.body, nullptr, false);
        if (!response.ok() || result.is_discarded() || !result.is_object()) {
            ++_failedConfigRequests;
            platform::core::Log::debug(
                "Parse", "remote configuration not received (" +
                             std::string(platform::net::outcomeName(response.outcome)) + ")");
            onConfigFailed();
            return;
        }
        externalConfig::ExternalConfigParser::ParseConfig(result);
    });
}

}  // namespace project::cloud
