#pragma once
// The shared rule of the board's frequent sounds: a request plays one of the variants, drawn
// uniformly from the level's generator, and then every request is dropped until the element
// has stepped SOUND_FRAME_LENGTH + 1 times. The count runs only while the engine steps.
#include <string_view>
#include <vector>

#include "project/abstract/Controller.h"

namespace project::location {

class SoundLimiter : public abstract::Controller {
public:
    SoundLimiter(int frameLength, std::vector<std::string_view> variants);

    void playSound();
    void step() override;

    bool isAllowed() const { return _allowed; }
    const int frameLength;

private:
    std::vector<std::string_view> _variants;
    int _counter = 0;
    bool _allowed = true;
};

}  // namespace project::location
