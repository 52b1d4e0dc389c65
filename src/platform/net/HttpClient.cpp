/*
 * Keeps the shared HTTP client in a record taken from the current ServiceContext, with a mutex
 * guarding both its lookup and its replacement.
 */
#include "platform/net/HttpClient.h"

#include <mutex>

#include "platform/core/ServiceContext.h"
#include "platform/net/CurlHttpClient.h"

namespace platform::net {

namespace {
struct DeviceState {
    std::mutex mutex;
    std::shared_ptr<HttpClient> client;
};
DeviceState& deviceState() {
    return core::ServiceContext::current().get<DeviceState>();
}
}  // namespace

std::shared_ptr<HttpClient> HttpClient::device() {
    auto& s = deviceState();
    std::lock_guard lock(s.mutex);
    // Created under the lock, so two simultaneous first callers get the same client.
    if (!s.client)
        s.client = std::make_shared<CurlHttpClient>();
    return s.client;
}

void HttpClient::setDevice(std::shared_ptr<HttpClient> client) {
    auto& s = deviceState();
    std::lock_guard lock(s.mutex);
    s.client = std::move(client);
}

}  // namespace platform::net
