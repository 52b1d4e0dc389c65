#pragma once
// Thrown when a stored record cannot be read back (a value of an unknown type, damaged bytes,
// a storage format newer than this build). The stored copy is left untouched.
#include <stdexcept>
#include <string>

namespace platform::store {

class RecordError : public std::runtime_error {
public:
    explicit RecordError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace platform::store
