#pragma once
// The sound of a breaking under-layer, at most one every six engine steps.
#include "project/location/SoundLimiter.h"

namespace project::location {

class RockBreakingSound : public SoundLimiter {
public:
    static constexpr int SOUND_FRAME_LENGTH = 5;
    RockBreakingSound();
};

}  // namespace project::location
