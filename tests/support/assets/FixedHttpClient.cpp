/*
 * Holds each request until poll(), then looks its URL up in the reply table and calls back, so no
 * callback runs inside send().
 */
#include "support/assets/FixedHttpClient.h"

#include <algorithm>

namespace support::assets {

using namespace platform::net;

RequestId FixedHttpClient::send(HttpRequest request, HttpCallback onDone) {
    _requested.push_back(request.url);
    RequestId id = _next++;
    _queue.push_back({id, request.url, std::move(onDone)});
    return id;
}

bool FixedHttpClient::cancel(RequestId id) {
    auto it = std::find_if(_queue.begin(), _queue.end(), [&](auto& p) { return p.id == id; });
    if (it == _queue.end())
        return false;
    _queue.erase(it);
    return true;
}

void FixedHttpClient::poll() {
    // The queue is taken out first because a callback may send again; such a request waits for the
    // next poll instead of disturbing this loop.
    auto batch = std::move(_queue);
    _queue.clear();
    for (auto& p : batch) {
        HttpResponse r;
        auto it = _replies.find(p.url);
        if (it == _replies.end()) {
            r.outcome = HttpOutcome::IoError;
            r.error = "connection refused";
        } else {
            r.status = it->second.first;
            r.body = it->second.second;
            // Integer division groups the codes: 204 / 100 is 2 and completes, while 404 gives 4
            // and an HttpError.
            r.outcome = r.status / 100 == 2 ? HttpOutcome::Completed : HttpOutcome::HttpError;
        }
        p.callback(r);
    }
}

}  // namespace support::assets
