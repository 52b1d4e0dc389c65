#pragma once
// The music loops, rendered from their scores (assets-src/sounds/music.txt) in one of two
// arrangements: "waltz" (bass on one, plucked chords on the other beats, a celesta-like tune,
// sleigh bells on the beats) and "sleighride" (walking bass, soft kick and brush, broken chords
// and sleigh bells in eighths, a bell tune). Every note and echo that rings past the loop's end
// is folded onto its start, so the loop repeats without a seam.
#include <string>

#include "sounds/RecipeBook.h"
#include "sounds/Synth.h"

namespace tools::sounds {

class MusicComposer {
public:
    // Stereo, 44.1 kHz, exactly as long as the score's bars.
    static Buffer render(const MusicScore& score);
    // Throws std::out_of_range when the book has no score of that name.
    static Buffer render(const RecipeBook& book, const std::string& name);

private:
    static void waltz(Buffer& b, const MusicScore& score);
    static void sleighRide(Buffer& b, const MusicScore& score);
};

}  // namespace tools::sounds
