/*
 * Packs a key frame's multipliers into one RGB number and colours images with it, falling back to
 * the tint colour when there are no multipliers.
 */
#include "zentrope/display/Tint.h"

#include <algorithm>
#include <cmath>

#include "platform/display/Color.h"
#include "platform/display/ColorOffsetStyle.h"
#include "platform/display/Image.h"

namespace zentrope::display {

namespace {
// Cuts before clamping: 0.5 gives 127.5 and so 127, 1.5 gives 382 and so 255, and a negative
// multiplier gives 0.
std::uint32_t channel(double multiplier) {
    double v = std::trunc(255.0 * multiplier);
    return static_cast<std::uint32_t>(std::clamp(v, 0.0, 255.0));
}
}  // namespace

// Red sits in the high byte: multipliers 1, 0.5 and 0 give 255, 127 and 0, packed as 0xFF7F00.
std::uint32_t Tint::channelColor(const mold::KeyframeMold& k) {
    return channel(k.redMultipler) * 65536 + channel(k.greenMultipler) * 256 +
           channel(k.blueMultipler);
}

void Tint::applyToImage(platform::display::DisplayObject& display, const mold::KeyframeMold& k) {
    auto* image = dynamic_cast<platform::display::Image*>(&display);
    if (!image || image->color() != platform::display::color::WHITE)
        return;
    if (k.hasColorMultipliers()) {
        image->setColor(channelColor(k));
        if (k.hasColorOffsets())
            image->setStyle(platform::display::ColorOffsetStyle::create(k.redOffset, k.greenOffset,
                                                                        k.blueOffset, 0));
    } else if (k.tint) {
        image->setColor(*k.tint);
    }
}

}  // namespace zentrope::display
