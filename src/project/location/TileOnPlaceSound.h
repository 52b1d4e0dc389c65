#pragma once
// The sound of a landing tile, at most one every eleven engine steps.
#include "project/location/SoundLimiter.h"

namespace project::location {

class TileOnPlaceSound : public SoundLimiter {
public:
    static constexpr int SOUND_FRAME_LENGTH = 10;
    TileOnPlaceSound();
};

}  // namespace project::location
