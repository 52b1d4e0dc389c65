#pragma once
// The records of an HTTP exchange, shared by every HttpClient.
//
// Sections: Method; HttpRequest (what to send); HttpOutcome and HttpResponse (what came back);
// the completion callback.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::net {

// ---- Method -----------------------------------------------------------------------------
enum class Method { Get, Post, Put, Delete };

inline const char* methodName(Method m) {
    switch (m) {
        case Method::Get:
            return "GET";
        case Method::Post:
            return "POST";
        case Method::Put:
            return "PUT";
        case Method::Delete:
            return "DELETE";
    }
    return "GET";
}

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// ---- HttpRequest ------------------------------------------------------------------------
struct HttpRequest {
    Method method = Method::Get;
    // A full address ("https://host/parse/config"); the client adds nothing of its own.
    std::string url;
    // Sent as given; the caller supplies the content type and any application headers.
    HeaderList headers;
    // URL variables, appended to the address percent-encoded (for GET parameters).
    HeaderList query;
    // The request body; none when empty-handed. Ignored for GET. A POST without a body is
    // sent with an empty one.
    std::optional<std::string> body;
    // When set, a successful reply's body is written to this file (through a temporary file
    // beside it, renamed at the end) instead of memory. A failed download leaves no file and
    // keeps whatever file was there before.
    std::optional<std::filesystem::path> downloadTo;
    // Held while the application is in the background, delivered on return.
    bool holdInBackground = false;
    // No bytes either way for this long ends the request; the whole transfer has no limit.
    // Unset: the client's default (15 s).
    std::optional<int> idleTimeoutSeconds;

    static HttpRequest of(Method method, std::string url) {
        HttpRequest r;
        r.method = method;
        r.url = std::move(url);
        return r;
    }
    // Sets the body to the JSON text of value (invalid UTF-8 replaced, never thrown on).
    HttpRequest& jsonBody(const nlohmann::json& value) {
        body = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return *this;
    }
    HttpRequest& header(std::string name, std::string value) {
        headers.emplace_back(std::move(name), std::move(value));
        return *this;
    }
    HttpRequest& param(std::string name, std::string value) {
        query.emplace_back(std::move(name), std::move(value));
        return *this;
    }
};

// ---- HttpOutcome and HttpResponse -------------------------------------------------------
enum class HttpOutcome {
    Completed,      // a 2xx reply; the body may be empty
    HttpError,      // a reply with another status; its body is kept
    IoError,        // no usable reply: refused, unreachable, name not found, idle time-out, cut off
    SecurityError,  // TLS failed: handshake, certificate, verification
};

inline const char* outcomeName(HttpOutcome o) {
    switch (o) {
        case HttpOutcome::Completed:
            return "completed";
        case HttpOutcome::HttpError:
            return "http error";
        case HttpOutcome::IoError:
            return "i/o error";
        case HttpOutcome::SecurityError:
            return "security error";
    }
    return "?";
}

struct HttpResponse {
    HttpOutcome outcome = HttpOutcome::IoError;
    int status = 0;         // 0 when no reply came
    std::string body;       // empty for downloads (the file holds it)
    HeaderList headers;     // reply headers, names in lower case
    std::string error;      // what went wrong, for I/O and security errors
    bool timedOut = false;  // an I/O error caused by the idle time-out

    bool ok() const { return outcome == HttpOutcome::Completed; }
    // The first reply header of that (lower-case) name, or "".
    std::string header(const std::string& lowerName) const {
        for (const auto& [k, v] : headers)
            if (k == lowerName)
                return v;
        return {};
    }
};

// ---- completion -------------------------------------------------------------------------
using RequestId = std::uint64_t;
// Called exactly once per request (unless it is cancelled), on the main thread, from poll().
using HttpCallback = std::function<void(const HttpResponse&)>;

}  // namespace platform::net
