/*
 * Gates sound requests with a flag and a step counter: playSound() closes the gate and zeroes the
 * count, and step() reopens it.
 */
#include "project/location/SoundLimiter.h"

#include "platform/core/Random.h"
#include "project/app/Application.h"
#include "project/location/GameLocation.h"
#include "project/sound/SoundManager.h"

namespace project::location {

SoundLimiter::SoundLimiter(int frameLength_, std::vector<std::string_view> variants)
    : frameLength(frameLength_), _variants(std::move(variants)) {}

void SoundLimiter::playSound() {
    // An empty list must stop here, or last would be -1.
    if (!_allowed || _variants.empty())
        return;
    const int last = static_cast<int>(_variants.size()) - 1;
    const int k = loc() ? loc()->getRandomInt(0, last)
                        : static_cast<int>(platform::core::Random::global().between(0, last));
    // Muted effects still start the silence: the manager simply plays nothing.
    if (const auto& snd = app().snd)
        snd->playSound(_variants[static_cast<std::size_t>(k)]);
    _allowed = false;
    _counter = 0;
}

void SoundLimiter::step() {
    // With frameLength 5, five steps bring the count to 5 and the sixth reopens the gate; the
    // count then rests at 6.
    if (_counter < frameLength) {
        ++_counter;
    } else if (_counter == frameLength) {
        ++_counter;
        _allowed = true;
    }
}

}  // namespace project::location
