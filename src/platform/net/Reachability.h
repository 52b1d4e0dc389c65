#pragma once
// Network reachability: can a TCP connection to host:port be made now? A cheap check that
// never blocks; answers come from poll(), on the main thread, like HTTP completions.
// CurlReachability is the device's; tests use a scripted double.
#include <functional>
#include <memory>
#include <string>

namespace platform::net {

class Reachability {
public:
    using Callback = std::function<void(bool reachable)>;

    virtual ~Reachability() = default;
    // Starts a connection attempt; onAnswer is called once from a later poll().
    virtual void check(const std::string& host, int port, Callback onAnswer) = 0;
    // Advances the attempts and delivers answers. Main thread, once a frame.
    virtual void poll() = 0;
    virtual std::size_t pending() const = 0;

    // The checker everybody uses: a CurlReachability made at first use, unless one was
    // installed. Whoever uses it polls it once a frame.
    static std::shared_ptr<Reachability> device();
    static void setDevice(std::shared_ptr<Reachability> reachability);  // nullptr: the default
};

}  // namespace platform::net
