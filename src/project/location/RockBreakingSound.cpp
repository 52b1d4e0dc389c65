/*
 * Hands the limiter its silence length and its variants; the counting and playing are the base
 * class's.
 */
#include "project/location/RockBreakingSound.h"

#include "project/sound/SoundAssets.h"

namespace project::location {

RockBreakingSound::RockBreakingSound()
    : SoundLimiter(SOUND_FRAME_LENGTH, {sound::assets::RockBreakingS.begin(),
                                        sound::assets::RockBreakingS.end()}) {}

}  // namespace project::location
