#pragma once
// The REST client of the cloud back end: every request the game makes to it goes through here.
// Each call hands its caller exactly one outcome, through the success or the error callback,
// and records it as the connectivity record (Internet). Nothing is retried but the remote
// configuration request.
//
// The base address is the setting serverUrl followed by "/parse/": https for every host, plain
// http only for a loopback host. Each request carries the application id and this install's
// random installation id (the back end lets an installation change only the players it acts
// for); no key, installation id or body is ever logged.
//
// Sections: outcomes; requests; the configuration request; test hooks.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/net/Http.h"

namespace platform::net {
class HttpClient;
}

namespace project::cloud {

// ---- outcomes -----------------------------------------------------------------------------
// What went wrong with a request that got no usable reply. Error bodies of every shape the
// back end gives ({code, error}, {error}, {code, message}, an HTML page, no body) end here.
struct ParseFailure {
    platform::net::HttpOutcome outcome = platform::net::HttpOutcome::IoError;
    int status = 0;             // the HTTP status, 0 when no reply came
    int code = -1;              // the back end's error code, -1 when the body named none
    std::string message;        // its error text, or what the transport said (cut to 200 bytes)
    bool timedOut = false;      // the idle time-out ended it
};

class Parse {
public:
    Parse() = delete;

    static constexpr int CALL_TIMEOUT_SEC = 15;
    static constexpr const char* DATA_TYPE = "application/json";
    static constexpr int MAX_CONFIG_FAILURES = 5;
    // Replies larger or deeper than this are unreadable (handled as an empty reply).
    static constexpr std::size_t MAX_REPLY_BYTES = 64u << 20;
    static constexpr int MAX_REPLY_DEPTH = 64;

    using Success = std::function<void(const nlohmann::json& reply)>;
    // No failure value (nullopt) for an empty or unreadable reply, else what failed.
    using Error = std::function<void(const std::optional<ParseFailure>& failure)>;

    // ---- requests -----------------------------------------------------------------------
    // url: a full address. With `where`, the parameters (or an empty object) get "where" =
    // the filter's JSON text. GET sends each parameter as a URL variable (texts as they are,
    // other values as JSON text); the other methods send the parameter object as the body.
    // `shape` names the part of the reply the caller reads (BoundedJson's shapes; null: all);
    // the rest of a large reply is skipped while it is read.
    static void Call(const std::string& url, platform::net::Method method,
                     const nlohmann::json& params = nullptr, const nlohmann::json& where = nullptr,
                     Success success = {}, Error error = {}, const nlohmann::json& shape = nullptr);
    static void Get(const std::string& className, const nlohmann::json& params = nullptr,
                    const nlohmann::json& where = nullptr, Success success = {},
                    Error error = {}, const nlohmann::json& shape = nullptr);
    static void Post(const std::string& className, const nlohmann::json& params = nullptr,
                     Success success = {}, Error error = {});
    static void Put(const std::string& className, const std::string& objectId,
                    const nlohmann::json& params = nullptr, Success success = {},
                    Error error = {});
    static void Delete(const std::string& className, const std::string& objectId,
                       Success success = {}, Error error = {});
    // POST "functions/<name>"; no body when params is null.
    static void Code(const std::string& functionName, const nlohmann::json& params = nullptr,
                     Success success = {}, Error error = {});
    // POST "batch" with {"requests": requests}.
    static void Batch(const nlohmann::json& requests, Success success = {}, Error error = {});

    // "https://host/parse/" (or "http://127.0.0.1:port/parse/" for a loopback host).
    static std::string baseUrl();
    // A path segment as it goes into an address (ids and names are percent-encoded).
    static std::string segment(const std::string& text);

    // Reads a reply body within the limits above, keeping what `shape` names; discarded when
    // it is not readable JSON.
    static nlohmann::json parseReply(const std::string& body,
                                     const nlohmann::json& shape = nullptr);
    // The failure a non-2xx reply or a transport error stands for.
    static ParseFailure failureOf(const platform::net::HttpResponse& response);

    // ---- the configuration request ------------------------------------------------------
    // GET "config". A reply object goes to ExternalConfigParser::ParseConfig. Anything else
    // tells the publisher utility that no configuration came and sends the request again at
    // once while fewer than five have failed since the process started (never reset).
    static void RequestConfig();

    // ---- test hooks ---------------------------------------------------------------------
    static int failedConfigRequests() { return _loadConfigTries; }
    static int configRequests() { return _configRequests; }
    // The client requests go through (the device's by default; tests hand in a fake).
    static void setHttpClient(std::shared_ptr<platform::net::HttpClient> client);
    static std::shared_ptr<platform::net::HttpClient> httpClient();

private:
    // The counters and the client back to their start (tests, through the service context).
    static void resetFields();
    static const bool _resetRegistered;
    static inline int _loadConfigTries = 0;
    static inline int _configRequests = 0;
};

}  // namespace project::cloud
