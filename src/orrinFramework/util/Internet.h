#pragma once
// Connectivity as the game sees it: the outcome of the latest cloud request when it is recent,
// else the device's reachability. The cloud client records every request outcome here.
#include <cstdint>
#include <functional>

namespace orrinFramework::util {

class Internet {
public:
    Internet() = delete;  // a static class: construction is refused at compile time

    // Records one request outcome.
    static void setIsConnected(bool value);
    // Calls success() or fail() (when given) before it returns.
    static void checkConnection(const std::function<void()>& success,
                                const std::function<void()>& fail = nullptr,
                                double thresholdSec = 10);
    // successes / (successes + failures); not a number before any outcome.
    static double successRatio();
    static std::uint32_t failStreak();
    static std::uint32_t successes();
    static std::uint32_t failures();

private:
    // Forgets every outcome; the process never does (tests, through the service context).
    static void resetFields();
    static const bool _resetRegistered;
};

}  // namespace orrinFramework::util
