#pragma once
// The one error type of the animation runtime: every misuse and every fault of a library
// document fails with it, carrying a fixed message.
#include <stdexcept>
#include <string>

namespace zentrope::mold {

class ZentropeError : public std::runtime_error {
public:
    explicit ZentropeError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace zentrope::mold
