/*
 * Renders a music score into a stereo loop. render sizes the buffer from tempo and bars, lets
 * waltz or sleighRide place every note of the arrangement bar by bar, and sets the level at the
 * end. Both arrangements add bass, chords, bells and tune on top of each other in the same buffer,
 * then call loopEcho once over the finished mix. They index chords by bar number, so a score needs
 * at least as many chords as bars; RecipeBook::parse enforces equal counts.
 */
#include "sounds/MusicComposer.h"

#include <cmath>
#include <stdexcept>
#include <vector>

namespace tools::sounds {

namespace {

using S = Synth;

struct Note {
    double start;   // in beats
    double length;  // in beats
    int midi;
};

// Filled by position from a pair in score.chords, so the field order must stay root, then minor.
struct Chord {
    int root;  // MIDI note of the root in octave 3
    bool minor;
};

// Returns root, third and fifth in that order, which the arrangements rely on when they take index
// 0 for the bass. Root 48 gives 48, 52, 55 in major and 48, 51, 55 in minor.
std::vector<int> tones(const Chord& c) {
    return {c.root, c.root + (c.minor ? 3 : 4), c.root + 7};
}

// Echo of the whole loop, folded round so that the tail of the end sounds at the start.
void loopEcho(Buffer& b, double delaySeconds, double gain, int taps) {
    // Works on interleaved stereo only: index f * 2 is one side, f * 2 + 1 the other.
    const std::size_t frames = b.frames();
    const std::size_t d = static_cast<std::size_t>(delaySeconds * b.rate);
    // Echoes are read from an untouched copy. Reading b.data instead would pick up echoes already
    // written to earlier frames and echo them again.
    std::vector<float> dry = b.data;
    for (std::size_t f = 0; f < frames; ++f) {
        double g = 1.0;
        for (int k = 1; k <= taps; ++k) {
            // The gain falls by the same factor per tap: 0.3 gives 0.3, 0.09, 0.027, 0.0081.
            g *= gain;
            // Adding frames * taps before subtracting keeps the unsigned value from wrapping below
            // zero, provided the delay is no longer than the loop. With 1000 frames, delay 300 and
            // 4 taps, frame 100 at tap 2 reads (100 + 4000 - 600) % 1000 = 500, near the middle of
            // the loop's previous pass.
            const std::size_t from =
                (f + frames * static_cast<std::size_t>(taps) - d * static_cast<std::size_t>(k)) %
                frames;
            // Ping-pong: odd taps cross sides.
            const bool cross = (k % 2) == 1;
            b.data[f * 2] += static_cast<float>(g * dry[from * 2 + (cross ? 1 : 0)]);
            b.data[f * 2 + 1] += static_cast<float>(g * dry[from * 2 + (cross ? 0 : 1)]);
        }
    }
}

}  // namespace

void MusicComposer::waltz(Buffer& b, const MusicScore& score) {
    const double BEAT = 60.0 / score.tempo;
    const int perBar = score.beatsPerBar;
    for (std::size_t bar = 0; bar < score.bars.size(); ++bar) {
        // Computed from the bar number and not summed up, so rounding errors don't build up over a
        // long score. At tempo 120 with 3 beats, bar 2 starts at 0.5 * 3 * 2 = 3 s.
        const double t0 = BEAT * perBar * static_cast<double>(bar);
        const std::vector<int> ch = tones(Chord{score.chords[bar].first, score.chords[bar].second});
        // Bass on the first beat, the chord's upper tones on the others.
        S::place(b, t0, BEAT * (perBar - 0.5), 0.55, S::pluck(S::noteFreq(ch[0] - 12), 2.2), 0,
                 true);
        for (int beat = 1; beat < perBar; ++beat) {
            // Index 0, the root, is left to the bass; the third and the fifth get opposite pan
            // values.
            for (std::size_t k = 1; k < 3; ++k)
                S::place(b, t0 + BEAT * beat, BEAT * 0.9, 0.14,
                         S::pluck(S::noteFreq(ch[k] + 12), 6), k == 1 ? -0.4 : 0.4, true);
        }
        for (int n : ch)
            S::place(b, t0, BEAT * (perBar + 0.2), 0.06,
                     S::pad(S::noteFreq(n + 12), 0.3, 0.6, BEAT * (perBar + 0.2)), 0, true);
        // The tune on a celesta-like bell, doubled an octave down by a soft pluck.
        double beat = 0;
        for (const ScoreNote& n : score.bars[bar]) {
            const double t = t0 + BEAT * beat;
            // The position moves on before the rest check, so a rest takes up its time. In "C5:1
            // -:1 E5:1" the E5 starts on beat 2, counted from 0.
            beat += n.beats;
            if (n.midi < 0)
                continue;
            // The tune rings a second past its written length, so the last notes of the score run
            // beyond the end of the buffer and depend on being folded round.
            S::place(b, t, BEAT * n.beats + 1.0, 0.32,
                     S::fmBell(S::noteFreq(n.midi), 3.5, 1.1, 2.2), -0.15, true);
            S::place(b, t, BEAT * n.beats + 0.4, 0.12, S::pluck(S::noteFreq(n.midi - 12), 3), 0.2,
                     true);
        }
        // The seed bar * 8 + k differs for every stroke as long as a bar has at most 8 beats, and
        // is the same in each rendering.
        for (int k = 0; k < perBar; ++k)
            S::place(b, t0 + BEAT * k, 0.2, k == 0 ? 0.07 : 0.045,
                     S::sleighBell(bar * 8 + static_cast<std::uint64_t>(k), 28), 0.5, true);
    }
    // Has to follow the last bar, since it echoes what is in the buffer at that moment. At tempo
    // 120 the delay is 0.375 s.
    loopEcho(b, BEAT * 0.75, 0.3, 4);
}

void MusicComposer::sleighRide(Buffer& b, const MusicScore& score) {
    const double BEAT = 60.0 / score.tempo;
    const double EIGHTH = BEAT / 2;
    const int perBar = score.beatsPerBar;
    for (std::size_t bar = 0; bar < score.bars.size(); ++bar) {
        const double t0 = BEAT * perBar * static_cast<double>(bar);
        const std::vector<int> ch = tones(Chord{score.chords[bar].first, score.chords[bar].second});
        // Keep the bass in one register whatever the chord's octave.
        const int bassRoot = ch[0] > 47 ? ch[0] - 12 : ch[0];
        for (int beat = 0; beat < perBar; ++beat) {
            // Alternates the root with the fifth, 7 semitones above it.
            const int note = (beat % 2 == 0) ? bassRoot : bassRoot + 7;
            S::place(b, t0 + BEAT * beat, BEAT, 0.5, S::pluck(S::noteFreq(note), 5), 0, true);
            // Soft kick on the strong beats, a brush of noise on the others.
            if (beat % 2 == 0) {
                S::place(b, t0 + BEAT * beat, 0.25, 0.35, S::thump(120, 48, 16), 0, true);
            } else {
                S::place(b, t0 + BEAT * beat, 0.15, 0.12,
                         S::noiseBurst(bar * 8 + static_cast<std::uint64_t>(beat), 1500, 7000, 30),
                         0.1, true);
            }
        }
        for (int e = 0; e < 2 * perBar; ++e) {
            // The index stays within the three chord tones. For a bar of 4 beats the eighths take
            // tones 0 1 2 1 1 2 0 1.
            const int n = ch[static_cast<std::size_t>((e % 4 == 3) ? 1 : e % 3)] + 12;
            S::place(b, t0 + EIGHTH * e, EIGHTH * 1.5, 0.09, S::pluck(S::noteFreq(n), 9),
                     (e % 2) ? 0.45 : -0.45, true);
            // The odd eighths, between the beats, are the louder ones. Seeds step by 16 per bar,
            // enough for the eighths of a bar of 8 beats.
            S::place(b, t0 + EIGHTH * e, 0.15, (e % 2) ? 0.09 : 0.05,
                     S::sleighBell(100 + bar * 16 + static_cast<std::uint64_t>(e), 34), 0.55, true);
        }
        for (int n : ch)
            S::place(b, t0, BEAT * (perBar + 0.2), 0.045,
                     S::pad(S::noteFreq(n + 12), 0.2, 0.5, BEAT * (perBar + 0.2)), 0, true);
        double beat = 0;
        for (const ScoreNote& n : score.bars[bar]) {
            const double t = t0 + BEAT * beat;
            beat += n.beats;
            if (n.midi < 0)
                continue;
            const double f = S::noteFreq(n.midi);
            S::place(b, t, BEAT * n.beats + 0.7, 0.3, S::fmBell(f, 2.0, 1.3, 3.0), -0.2, true);
            // Both ends of the sweep are f, so it holds a steady pitch under the bell.
            S::place(b, t, BEAT * n.beats + 0.2, 0.1, S::sweep(f, f, 1.0, 5, 3), 0.25, true);
        }
    }
    loopEcho(b, BEAT * 0.5, 0.22, 3);
}

Buffer MusicComposer::render(const MusicScore& score) {
    // Exactly the bars and no room for a tail: 8 bars of 4 beats at tempo 120 give 16 s.
    const double length =
        60.0 / score.tempo * score.beatsPerBar * static_cast<double>(score.bars.size());
    Buffer b = Buffer::make(length, 2);
    // Any style other than "waltz" gets the sleigh ride; parse lets only the two known names
    // through.
    if (score.style == "waltz") {
        waltz(b, score);
    } else {
        sleighRide(b, score);
    }
    // Levelled after the echo, which adds to the peaks. There is no fade as in the effects,
    // because it would be heard as a dip each time the loop comes round.
    b.normalize(0.85f);
    return b;
}

Buffer MusicComposer::render(const RecipeBook& book, const std::string& name) {
    return render(book.music.at(name));
}

}  // namespace tools::sounds
