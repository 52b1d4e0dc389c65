#pragma once
// The HTTP client the game sees. CurlHttpClient is the device's; tests install a scripted fake
// with setDevice(). Requests never block: the app runtime calls poll() once a frame, and every
// completion is delivered from there, on the main thread, between frames. Callbacks may send
// and cancel requests but must not destroy the client; destroying it drops what is pending,
// without callbacks.
#include <memory>

#include "platform/net/Http.h"

namespace platform::net {

class HttpClient {
public:
    virtual ~HttpClient() = default;

    // Starts a request; onDone is called once with its outcome from a later poll().
    virtual RequestId send(HttpRequest request, HttpCallback onDone) = 0;
    // Drops a request: no callback comes for it. False when it had already been delivered.
    virtual bool cancel(RequestId id) = 0;
    // Advances the transfers and delivers finished ones. Main thread, once a frame.
    virtual void poll() = 0;
    // Advances the transfers without delivering anything (the next poll() does). Main thread;
    // headless runs call it while they wait for outstanding work between frames.
    virtual void advance() {}
    // While in the background, completions of requests that asked to be held wait; they are
    // delivered by the first poll() after the return to the foreground, in completion order.
    virtual void setBackground(bool inBackground) = 0;
    virtual bool inBackground() const = 0;
    // Requests started and not yet delivered (held ones included).
    virtual std::size_t pending() const = 0;

    // The client everybody uses: a CurlHttpClient made at first use, unless one was installed.
    static std::shared_ptr<HttpClient> device();
    static void setDevice(std::shared_ptr<HttpClient> client);  // nullptr: back to the default
};

}  // namespace platform::net
