#pragma once
// The two music loops, original winter tunes rendered from their scores: "MenuS", a gentle
// waltz in C major (16 bars at 96 beats a minute, 30 s), and "GamePlayS", a brisk sleigh-ride
// tune in G major (16 bars at 124 beats a minute, about 31 s). Every note and echo that rings
// past the loop's end is folded onto its start, so the loop repeats without a seam.
#include <string>

#include "sounds/Synth.h"

namespace tools::sounds {

class MusicComposer {
public:
    static Buffer menu();      // stereo, 44.1 kHz
    static Buffer gamePlay();  // stereo, 44.1 kHz
    // By name ("MenuS" or "GamePlayS"); throws std::out_of_range for another name.
    static Buffer render(const std::string& name);
};

}  // namespace tools::sounds
