#pragma once
// The REST client of the cloud back end. What stands here is the remote-configuration request;
// the other calls (Get, Post, Put, Delete, Code, Batch) and the connectivity record arrive with
// the cloud subsystem.
//
// The back end's address and application id are deployment settings (BackendSettings), never
// literals here.
#include <memory>

namespace platform::net {
class HttpClient;
}

namespace project::cloud {

class Parse {
public:
    Parse() = delete;

    // Failed requests after which a failure is no longer repeated, for the whole process.
    static constexpr int MAX_CONFIG_FAILURES = 5;

    // GET of the back end's "config" path. A reply goes to ExternalConfigParser::ParseConfig; an
    // empty or unreadable reply or an error tells the publisher utility that no configuration
    // came and sends the request again at once while fewer than five have failed since the
    // process started (the count is never reset).
    static void RequestConfig();

    static int failedConfigRequests() { return _failedConfigRequests; }
    static int configRequests() { return _configRequests; }
    // The client requests go through (the device's by default; tests hand in a fake).
    static void setHttpClient(std::shared_ptr<platform::net::HttpClient> client);
    static void resetForTests();

private:
    static inline int _failedConfigRequests = 0;
    static inline int _configRequests = 0;
};

}  // namespace project::cloud
