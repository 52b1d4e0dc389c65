/*
 * Builds the requests to the cloud back end, sends them and routes each response to the caller's
 * callback. The helpers for classes, functions and batches form an address and hand over to Call,
 * which assembles parameters, headers and body. When the response comes, deliver records the
 * connectivity, reads the body and picks the success or the error path. The address and the client
 * are looked up per request, so a change applies from the next one. The configuration request
 * takes the same path, but its handlers count failures and start it again up to a limit.
 */
#include "project/cloud/Parse.h"

#include <algorithm>
#include <cctype>

#include "DIZeroroRezor.h"
#include "orrinFramework/util/Internet.h"
#include "platform/core/BoundedJson.h"
#include "platform/core/Log.h"
#include "platform/core/ServiceContext.h"
#include "platform/device/DeviceFacts.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Url.h"
#include "project/config/BackendSettings.h"
#include "project/externalConfig/ExternalConfigParser.h"

namespace project::cloud {

namespace {
constexpr const char* TAG = "Parse";
constexpr std::size_t MAX_MESSAGE = 200;

// The slot lives in the current service context and is handed out by reference, so the setter and
// the reset write straight into it.
std::shared_ptr<platform::net::HttpClient>& clientOverride() {
    struct Slot {
        std::shared_ptr<platform::net::HttpClient> client;
    };
    return platform::core::ServiceContext::current().get<Slot>().client;
}

bool isLoopbackHost(std::string host) {
    std::transform(host.begin(), host.end(), host.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (host == "localhost" || host == "[::1]")
        return true;
    // 127.a.b.c as a literal address, not a name that merely starts so.
    if (host.rfind("127.", 0) != 0)
        return false;
    int dots = 0;
    for (char c : host) {
        if (c == '.')
            ++dots;
        else if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return dots == 3;
}

// The host part of "scheme://host[:port][/...]" ("[::1]" kept whole).
std::string hostOf(const std::string& rest) {
    std::string authority = rest.substr(0, rest.find('/'));
    // Brackets are handled before the colon cut, which would reduce "[::1]:1337" to "[". With no
    // closing bracket, npos + 1 wraps to 0 and the host is empty, which does not count as
    // loopback.
    if (!authority.empty() && authority.front() == '[')
        return authority.substr(0, authority.find(']') + 1);
    return authority.substr(0, authority.find(':'));
}

std::string cut(std::string text) {
    if (text.size() > MAX_MESSAGE)
        text.resize(MAX_MESSAGE);
    return text;
}

// Texts go out without added quotes. For other values, the replace handler substitutes invalid
// UTF-8 where dump would otherwise throw.
std::string valueText(const nlohmann::json& v) {
    return v.is_string() ? v.get<std::string>()
                         : v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Connectivity is set before the callback runs, so a callback that asks for it sees this
// response's result. An unreadable body on an ok response still counts as connected, though the
// caller gets the error path with nullopt.
void deliver(const platform::net::HttpResponse& response, const Parse::Success& success,
             const Parse::Error& error, const nlohmann::json& shape) {
    if (!response.ok()) {
        orrinFramework::util::Internet::setIsConnected(false);
        if (error)
            error(Parse::failureOf(response));
        return;
    }
    orrinFramework::util::Internet::setIsConnected(true);
    nlohmann::json reply = Parse::parseReply(response.body, shape);
    if (reply.is_discarded()) {
        if (error)
            error(std::nullopt);
        return;
    }
    if (success)
        success(reply);
}

// Callers raise the failure count first: failures 1 to 4 send again, the fifth stops. The
// publisher utility is told after each failure, not just the last.
void onConfigFailed() {
    DIZeroroRezor::setRemoteConfig();
    if (Parse::failedConfigRequests() < Parse::MAX_CONFIG_FAILURES)
        Parse::RequestConfig();
}
}  // namespace

// ---- addresses --------------------------------------------------------------------------
std::string Parse::baseUrl() {
    // A setting without a scheme, or with one other than http, ends up as https. Trailing slashes
    // are dropped, so "localhost:1337//" becomes "localhost:1337/parse/" behind its scheme.
    std::string url = config::BackendSettings::serverUrl();
    std::string rest = url;
    bool plain = false;
    if (auto p = url.find("://"); p != std::string::npos) {
        std::string scheme = url.substr(0, p);
        std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        rest = url.substr(p + 3);
        plain = scheme == "http";
    }
    // Plain http never leaves the machine.
    const bool keepHttp = plain && isLoopbackHost(hostOf(rest));
    while (!rest.empty() && rest.back() == '/')
        rest.pop_back();
    return std::string(keepHttp ? "http://" : "https://") + rest + "/parse/";
}

// Meant for one piece at a time: callers add the separating slashes themselves, after encoding.
std::string Parse::segment(const std::string& text) {
    return platform::net::Url::encode(text);
}

// ---- replies ----------------------------------------------------------------------------
nlohmann::json Parse::parseReply(const std::string& body, const nlohmann::json& shape) {
    std::string error;
    try {
        if (auto value = platform::core::BoundedJson::parse(
                body, error, {MAX_REPLY_BYTES, std::size_t(MAX_REPLY_DEPTH)}, shape))
            return *std::move(value);
    } catch (const std::exception&) {  // out of memory on a hostile body
    }
    // Failed parses and caught exceptions both end here and the parser's error text is dropped, so
    // callers learn just that the body was unreadable.
    return nlohmann::json::value_t::discarded;
}

ParseFailure Parse::failureOf(const platform::net::HttpResponse& response) {
    ParseFailure f;
    f.outcome = response.outcome;
    f.status = response.status;
    f.timedOut = response.timedOut;
    // Without an HTTP error reply there is no error body to read, so the transport's text is the
    // message and the code stays -1.
    if (response.outcome != platform::net::HttpOutcome::HttpError) {
        f.message = cut(response.error);
        return f;
    }
    nlohmann::json body = parseReply(response.body);
    if (body.is_object()) {
        // Read as 64 bits and clamped before narrowing to int: 5000000000 becomes 1073741824, and
        // -7 becomes -1.
        if (auto c = body.find("code"); c != body.end() && c->is_number_integer())
            f.code = int(std::clamp<std::int64_t>(c->get<std::int64_t>(), -1, 1 << 30));
        // The first key holding a text wins, even an empty one; an empty message is then replaced
        // by the status, as it is for an HTML page, giving for example "HTTP 502".
        for (const char* key : {"error", "message"})
            if (auto m = body.find(key); m != body.end() && m->is_string()) {
                f.message = cut(m->get<std::string>());
                break;
            }
    }
    if (f.message.empty())
        f.message = "HTTP " + std::to_string(response.status);
    return f;
}

// ---- requests ---------------------------------------------------------------------------
void Parse::Call(const std::string& url, platform::net::Method method, const nlohmann::json& params,
                 const nlohmann::json& where, Success success, Error error,
                 const nlohmann::json& shape) {
    // A copy, because the filter is added to it; a "where" already among the parameters is
    // overwritten.
    nlohmann::json p = params;
    if (!where.is_null()) {
        if (!p.is_object())
            p = nlohmann::json::object();
        p["where"] = valueText(where);
    }
    auto request = platform::net::HttpRequest::of(method, url);
    // A GET with null or empty parameters gets no variables and no body. The filter is already
    // text here, so valueText does not quote it again.
    if (p.is_object() && !p.empty() && method == platform::net::Method::Get) {
        for (const auto& [k, v] : p.items())
            request.param(k, valueText(v));
    } else if (!p.is_null() && method != platform::net::Method::Get) {
        request.jsonBody(p);
    }
    request.idleTimeoutSeconds = CALL_TIMEOUT_SEC;
    request.header("Content-Type", DATA_TYPE)
        .header("X-Parse-Application-Id", config::BackendSettings::applicationId())
        .header("Cache-Control", "no-cache, no-store")
        .header("Pragma", "no-cache");
    if (auto facts = platform::device::DeviceFacts::shared()) {
        const std::string installation = facts->installationId();
        if (!installation.empty())
            request.header("X-Parse-Installation-Id", installation);
    }
    auto http = httpClient();
    // This error callback runs before Call returns, so a caller must have its state ready before
    // calling.
    if (!http) {
        orrinFramework::util::Internet::setIsConnected(false);
        if (error)
            error(ParseFailure{platform::net::HttpOutcome::IoError, 0, -1, "no HTTP client", false});
        return;
    }
    // The callbacks and a copy of the shape move into the handler, since the caller's references
    // may be gone when the response arrives.
    http->send(std::move(request),
               [success = std::move(success), error = std::move(error),
                shape = nlohmann::json(shape)](const platform::net::HttpResponse& response) {
                   deliver(response, success, error, shape);
               });
}

void Parse::Get(const std::string& className, const nlohmann::json& params,
                const nlohmann::json& where, Success success, Error error,
                const nlohmann::json& shape) {
    Call(baseUrl() + "classes/" + segment(className), platform::net::Method::Get, params, where,
         std::move(success), std::move(error), shape);
}

void Parse::Post(const std::string& className, const nlohmann::json& params, Success success,
                 Error error) {
    Call(baseUrl() + "classes/" + segment(className), platform::net::Method::Post, params,
         nullptr, std::move(success), std::move(error));
}

void Parse::Put(const std::string& className, const std::string& objectId,
                const nlohmann::json& params, Success success, Error error) {
    Call(baseUrl() + "classes/" + segment(className) + "/" + segment(objectId),
         platform::net::Method::Put, params, nullptr, std::move(success), std::move(error));
}

// Null parameters mean the request carries no body.
void Parse::Delete(const std::string& className, const std::string& objectId, Success success,
                   Error error) {
    Call(baseUrl() + "classes/" + segment(className) + "/" + segment(objectId),
         platform::net::Method::Delete, nullptr, nullptr, std::move(success), std::move(error));
}

void Parse::Code(const std::string& functionName, const nlohmann::json& params,
                 Success success, Error error) {
    Call(baseUrl() + "functions/" + segment(functionName), platform::net::Method::Post, params,
         nullptr, std::move(success), std::move(error));
}

void Parse::Batch(const nlohmann::json& requests, Success success, Error error) {
    // The nested braces build an object with the single key "requests", not an array.
    Call(baseUrl() + "batch", platform::net::Method::Post, {{"requests", requests}}, nullptr,
         std::move(success), std::move(error));
}

// ---- the configuration request ----------------------------------------------------------
void Parse::RequestConfig() {
    // Counts sends, repeats included: one call whose attempts all fail from a fresh start leaves
    // this at 5.
    ++_configRequests;
    Call(
        baseUrl() + "config", platform::net::Method::Get, nullptr, nullptr,
        [](const nlohmann::json& reply) {
            // Only an object can be a configuration; anything else is no answer.
            if (!reply.is_object()) {
                // The count must rise before onConfigFailed checks it; otherwise a lasting failure
                // would repeat the request without end. The error handler below keeps the same
                // order.
                ++_loadConfigTries;
                onConfigFailed();
                return;
            }
            externalConfig::ExternalConfigParser::ParseConfig(reply);
        },
        [](const std::optional<ParseFailure>& failure) {
            ++_loadConfigTries;
            platform::core::Log::debug(
                TAG, std::string("remote configuration not received (") +
                         (failure ? platform::net::outcomeName(failure->outcome) : "no reply") +
                         ")");
            onConfigFailed();
        });
}

// ---- test hooks -------------------------------------------------------------------------
void Parse::setHttpClient(std::shared_ptr<platform::net::HttpClient> c) {
    // Passing null brings the device's client back.
    clientOverride() = std::move(c);
}

std::shared_ptr<platform::net::HttpClient> Parse::httpClient() {
    auto c = clientOverride();
    return c ? c : platform::net::HttpClient::device();
}

void Parse::resetFields() {
    _loadConfigTries = 0;
    _configRequests = 0;
    clientOverride().reset();
}

// The fields go back to their start with every other service, or alone by
// ServiceContext::reset<Parse>().
const bool Parse::_resetRegistered =
    platform::core::ServiceContext::atReset<Parse>(&Parse::resetFields);

}  // namespace project::cloud
