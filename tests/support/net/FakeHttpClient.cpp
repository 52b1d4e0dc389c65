/*
 * Each request takes one path: send() either finds a matching rule or parks the request in
 * _waiting until complete() answers it. Both ways end in finish(), which does the file work of a
 * download and queues the result in _finished. Callbacks run only from poll(), which moves results
 * into a local batch, or into _held while in the background. cancel() therefore has to look in
 * every one of these places.
 */
#include "support/net/FakeHttpClient.h"

#include <algorithm>
#include <fstream>

#include "platform/net/Url.h"

namespace support::net {

using namespace platform::net;

void FakeHttpClient::respond(Method method, std::string urlPrefix, HttpResponse reply) {
    _rules.push_back({method, std::move(urlPrefix), std::move(reply), false});
}

void FakeHttpClient::respondOnce(Method method, std::string urlPrefix, HttpResponse reply) {
    _rules.push_back({method, std::move(urlPrefix), std::move(reply), true});
}

void FakeHttpClient::respondFirst(Method method, std::string urlPrefix, HttpResponse reply,
                                  bool once) {
    // Successive calls stack in reverse: after respondFirst(A) and respondFirst(B), B is tried
    // before A.
    _rules.insert(_rules.begin(), {method, std::move(urlPrefix), std::move(reply), once});
}

HttpResponse FakeHttpClient::ok(std::string body, int status) {
    HttpResponse r;
    r.outcome = HttpOutcome::Completed;
    r.status = status;
    r.body = std::move(body);
    return r;
}

HttpResponse FakeHttpClient::httpError(int status, std::string body) {
    HttpResponse r;
    r.outcome = HttpOutcome::HttpError;
    r.status = status;
    r.body = std::move(body);
    return r;
}

HttpResponse FakeHttpClient::ioError(std::string what, bool timedOut) {
    HttpResponse r;
    r.outcome = HttpOutcome::IoError;
    r.error = std::move(what);
    r.timedOut = timedOut;
    return r;
}

HttpResponse FakeHttpClient::securityError(std::string what) {
    HttpResponse r;
    r.outcome = HttpOutcome::SecurityError;
    r.error = std::move(what);
    return r;
}

std::string FakeHttpClient::fullUrl(const HttpRequest& request) {
    return Url::withQuery(request.url, request.query);
}

std::vector<RequestId> FakeHttpClient::waiting() const {
    std::vector<RequestId> ids;
    for (const auto& [id, w] : _waiting)
        ids.push_back(id);
    return ids;
}

RequestId FakeHttpClient::send(HttpRequest request, HttpCallback onDone) {
    const RequestId id = _nextId++;
    // The request is copied here because it is moved into finish() or _waiting below; the record
    // also stays after a cancel.
    _sent.push_back({id, request});
    const std::string url = fullUrl(request);
    for (auto it = _rules.begin(); it != _rules.end(); ++it) {
        if (it->method == request.method && url.rfind(it->prefix, 0) == 0) {
            // The reply is copied before the erase, which would invalidate the iterator and
            // destroy the rule holding it; a lasting rule needs its reply again.
            HttpResponse reply = it->reply;
            if (it->once)
                _rules.erase(it);
            finish(id, {std::move(request), std::move(onDone)}, std::move(reply));
            return id;
        }
    }
    _waiting.emplace(id, Waiting{std::move(request), std::move(onDone)});
    return id;
}

bool FakeHttpClient::complete(RequestId id, HttpResponse reply) {
    auto it = _waiting.find(id);
    if (it == _waiting.end())
        return false;
    Waiting w = std::move(it->second);
    _waiting.erase(it);
    finish(id, std::move(w), std::move(reply));
    return true;
}

void FakeHttpClient::finish(RequestId id, Waiting w, HttpResponse reply) {
    // The file is written when the request is answered, not when poll() delivers. An unsuccessful
    // reply leaves the file untouched, and a path that cannot be opened turns a good reply into an
    // I/O error. The body is cleared either way, so a download's callback never receives it.
    if (w.request.downloadTo) {
        if (reply.ok()) {
            std::ofstream out(*w.request.downloadTo, std::ios::binary | std::ios::trunc);
            out << reply.body;
            if (!out)
                reply = ioError("cannot write " + w.request.downloadTo->string());
        }
        reply.body.clear();
    }
    _finished.push_back({id, w.request.holdInBackground, std::move(w.callback), std::move(reply)});
}

bool FakeHttpClient::cancel(RequestId id) {
    if (_waiting.erase(id) > 0)
        return true;
    for (auto* queue : {&_finished, &_held}) {
        auto it = std::find_if(queue->begin(), queue->end(),
                               [&](const Finished& f) { return f.id == id; });
        if (it != queue->end()) {
            queue->erase(it);
            return true;
        }
    }
    // Results being delivered have already left both queues. Emptying the callback cancels one
    // without changing the deque that poll() is iterating; an entry whose callback has started is
    // already empty, so cancelling it returns false.
    if (_delivering) {
        for (auto& f : *_delivering) {
            if (f.id == id && f.callback) {
                f.callback = nullptr;
                return true;
            }
        }
    }
    return false;
}

void FakeHttpClient::poll() {
    std::deque<Finished> batch;
    // Held results go in first, so on return to the foreground they are delivered before newer
    // ones.
    if (!_background)
        batch.swap(_held);
    // The queue is drained before any callback runs, so a request sent and answered by a rule
    // inside a callback waits for the next poll().
    while (!_finished.empty()) {
        auto f = std::move(_finished.front());
        _finished.pop_front();
        if (_background && f.hold) {
            _held.push_back(std::move(f));
        } else {
            batch.push_back(std::move(f));
        }
    }
    _delivering = &batch;
    for (auto& f : batch) {
        auto callback = std::move(f.callback);
        // Moving from the callback need not leave it empty, and cancel() relies on that to tell
        // delivered entries from those still to come.
        f.callback = nullptr;
        if (callback)
            callback(f.response);
    }
    _delivering = nullptr;
}

}  // namespace support::net
