#pragma once
// Why the consent page failed: it never said it was shown ("timeout", also for a missing host or
// a refused connection), or it failed otherwise ("error").
#include <string>

namespace orrinFramework::managers {

class ConsentManagerError {
public:
    static constexpr const char* TIMEOUT = "timeout";
    static constexpr const char* ERROR = "error";
    explicit ConsentManagerError(std::string reason) : _reason(std::move(reason)) {}
    const std::string& reason() const { return _reason; }

private:
    std::string _reason;
};

}  // namespace orrinFramework::managers
