#pragma once
// Writes 16-bit PCM WAV files (RIFF, "fmt " chunk of format 1, "data" chunk), which every
// SDL2_mixer build reads.
#include <string>

#include "sounds/Synth.h"

namespace tools::sounds {

class WavFile {
public:
    // Throws std::runtime_error when the file cannot be written.
    static void write(const std::string& path, const Buffer& buffer);
};

}  // namespace tools::sounds
