#pragma once
// What the sound services throw when a file cannot be used (missing, not a sound, undecodable).
#include <stdexcept>
#include <string>

namespace platform::audio {

class AudioError : public std::runtime_error {
public:
    explicit AudioError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace platform::audio
