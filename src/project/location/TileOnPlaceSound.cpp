/*
 * Passes the landing sound's silence length and variants to the limiter, which does the rest.
 */
#include "project/location/TileOnPlaceSound.h"

#include "project/sound/SoundAssets.h"

namespace project::location {

TileOnPlaceSound::TileOnPlaceSound()
    : SoundLimiter(SOUND_FRAME_LENGTH,
                   {sound::assets::TileOnPlaceS.begin(), sound::assets::TileOnPlaceS.end()}) {}

}  // namespace project::location
