#pragma once
// Whether the network reaches the back end, and notices when that changes. Implementations:
// TcpReachability (a real check) and support::device::FakeReachability. Main thread only;
// change notices are delivered on the main thread.
#include <cstdint>
#include <functional>
#include <vector>

namespace platform::device {

class NetworkReachability {
public:
    using ListenerId = std::uint64_t;
    using Listener = std::function<void(bool reachable)>;

    virtual ~NetworkReachability() = default;
    virtual bool isSupported() const = 0;
    // The latest answer; false until the first check has answered.
    bool isReachable() const { return _reachable; }
    // Whether any check has answered yet.
    bool hasAnswer() const { return _answered; }

    ListenerId addChangeListener(Listener listener);
    bool removeChangeListener(ListenerId id);
    void removeAllListeners() { _listeners.clear(); }

protected:
    // A check's answer (main thread): listeners hear it when it differs from the last one.
    void setReachable(bool reachable);

private:
    bool _reachable = false;
    bool _answered = false;
    ListenerId _nextId = 1;
    std::vector<std::pair<ListenerId, Listener>> _listeners;
};

}  // namespace platform::device
