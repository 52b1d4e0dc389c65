#pragma once
// Encodes a buffer as Ogg Vorbis (libvorbisenc, variable bit rate) for the native music player,
// which plays the music tracks from .ogg files.
#include <string>

#include "sounds/Synth.h"

namespace tools::sounds {

class OggEncoder {
public:
    // `quality` from -0.1 to 1 (vorbis VBR quality). Throws std::runtime_error on failure.
    static void write(const std::string& path, const Buffer& buffer, float quality = 0.4f);
};

}  // namespace tools::sounds
