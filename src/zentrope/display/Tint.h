#pragma once
// How key frames colour the images they show, once, when the image is made.
#include <cstdint>

#include "zentrope/mold/KeyframeMold.h"

namespace platform::display {
class DisplayObject;
}

namespace zentrope::display {

class Tint {
public:
    Tint() = delete;

    // The colour of the three multipliers: each channel 255 x multiplier, cut and held within
    // 0..255.
    static std::uint32_t channelColor(const mold::KeyframeMold& k);
    // A white image takes the multipliers' colour (and, with them, the offsets as a
    // colour-offset style), else the key frame's tint colour. Anything but a white image is
    // left alone.
    static void applyToImage(platform::display::DisplayObject& display,
                             const mold::KeyframeMold& k);
};

}  // namespace zentrope::display
