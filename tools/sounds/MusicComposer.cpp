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

struct Chord {
    int root;  // MIDI note of the root in octave 3
    bool minor;
};

std::vector<int> tones(const Chord& c) {
    return {c.root, c.root + (c.minor ? 3 : 4), c.root + 7};
}

// Echo of the whole loop, folded round so that the tail of the end sounds at the start.
void loopEcho(Buffer& b, double delaySeconds, double gain, int taps) {
    const std::size_t frames = b.frames();
    const std::size_t d = static_cast<std::size_t>(delaySeconds * b.rate);
    std::vector<float> dry = b.data;
    for (std::size_t f = 0; f < frames; ++f) {
        double g = 1.0;
        for (int k = 1; k <= taps; ++k) {
            g *= gain;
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

Buffer MusicComposer::menu() {
    constexpr double BEAT = 60.0 / 96;
    constexpr int BEATS_PER_BAR = 3;
    const std::vector<Chord> chords = {
        {48, false}, {45, true},  {41, false}, {43, false}, {48, false}, {40, true},
        {41, false}, {43, false}, {45, true},  {40, true},  {41, false}, {48, false},
        {50, true},  {43, false}, {48, false}, {43, false},
    };
    const std::vector<std::vector<std::pair<double, int>>> bars = {
        {{2, 76}, {1, 79}},
        {{2, 81}, {1, 79}},
        {{1, 77}, {1, 81}, {1, 84}},
        {{2, 83}, {1, 79}},
        {{1, 76}, {1, 79}, {1, 84}},
        {{2, 83}, {1, 79}},
        {{1, 81}, {1, 79}, {1, 77}},
        {{3, 74}},
        {{2, 84}, {1, 83}},
        {{2, 79}, {1, 76}},
        {{1, 81}, {1, 84}, {1, 89}},
        {{2, 88}, {1, 84}},
        {{1, 86}, {1, 84}, {1, 81}},
        {{2, 83}, {1, 86}},
        {{3, 84}},
        {{1, 79}, {1, 81}, {1, 83}},
    };
    const double length = BEAT * BEATS_PER_BAR * static_cast<double>(chords.size());
    Buffer b = Buffer::make(length, 2);
    for (std::size_t bar = 0; bar < chords.size(); ++bar) {
        const double t0 = BEAT * BEATS_PER_BAR * static_cast<double>(bar);
        const std::vector<int> ch = tones(chords[bar]);
        // Bass on the first beat, the two chord "pahs" on beats two and three.
        S::place(b, t0, BEAT * 2.5, 0.55, S::pluck(S::noteFreq(ch[0] - 12), 2.2), 0, true);
        for (int beat = 1; beat < 3; ++beat) {
            for (std::size_t k = 1; k < 3; ++k)
                S::place(b, t0 + BEAT * beat, BEAT * 0.9, 0.14,
                         S::pluck(S::noteFreq(ch[k] + 12), 6), k == 1 ? -0.4 : 0.4, true);
        }
        for (int n : ch)
            S::place(b, t0, BEAT * 3.2, 0.06, S::pad(S::noteFreq(n + 12), 0.3, 0.6, BEAT * 3.2), 0,
                     true);
        // The tune, on a celesta-like bell doubled an octave down by a soft pluck.
        double beat = 0;
        for (const auto& [len, midi] : bars[bar]) {
            const double t = t0 + BEAT * beat;
            S::place(b, t, BEAT * len + 1.0, 0.32, S::fmBell(S::noteFreq(midi), 3.5, 1.1, 2.2),
                     -0.15, true);
            S::place(b, t, BEAT * len + 0.4, 0.12, S::pluck(S::noteFreq(midi - 12), 3), 0.2, true);
            beat += len;
        }
        // Sleigh bells, quietly, on every beat.
        for (int k = 0; k < 3; ++k)
            S::place(b, t0 + BEAT * k, 0.2, k == 0 ? 0.07 : 0.045,
                     S::sleighBell(bar * 3 + static_cast<std::uint64_t>(k), 28), 0.5, true);
    }
    loopEcho(b, BEAT * 0.75, 0.3, 4);
    b.normalize(0.85f);
    return b;
}

Buffer MusicComposer::gamePlay() {
    constexpr double BEAT = 60.0 / 124;
    constexpr int BEATS_PER_BAR = 4;
    const std::vector<Chord> chords = {
        {43, false}, {40, true},  {48, false}, {50, false}, {43, false}, {47, true},
        {48, false}, {50, false}, {40, true},  {48, false}, {43, false}, {50, false},
        {48, false}, {50, false}, {43, false}, {50, false},
    };
    // Per bar: (start, length) in eighths, note.
    const std::vector<std::vector<Note>> bars = {
        {{0, 2, 79}, {2, 1, 78}, {3, 1, 76}, {4, 2, 74}, {6, 2, 71}},
        {{0, 2, 76}, {2, 2, 79}, {4, 4, 83}},
        {{0, 1, 84}, {1, 1, 83}, {2, 2, 81}, {4, 2, 79}, {6, 2, 76}},
        {{0, 3, 78}, {3, 1, 79}, {4, 4, 81}},
        {{0, 2, 83}, {2, 1, 81}, {3, 1, 79}, {4, 2, 83}, {6, 2, 86}},
        {{0, 4, 86}, {4, 2, 83}, {6, 2, 78}},
        {{0, 2, 79}, {2, 2, 76}, {4, 2, 72}, {6, 2, 76}},
        {{0, 6, 74}, {6, 1, 76}, {7, 1, 78}},
        {{0, 2, 79}, {2, 2, 83}, {4, 2, 88}, {6, 2, 86}},
        {{0, 3, 84}, {3, 1, 83}, {4, 4, 79}},
        {{0, 2, 83}, {2, 2, 79}, {4, 2, 74}, {6, 2, 79}},
        {{0, 2, 81}, {2, 2, 78}, {4, 4, 74}},
        {{0, 1, 76}, {1, 1, 79}, {2, 2, 84}, {4, 2, 83}, {6, 2, 81}},
        {{0, 2, 78}, {2, 2, 81}, {4, 2, 86}, {6, 2, 84}},
        {{0, 6, 83}, {6, 2, 79}},
        {{0, 2, 81}, {2, 2, 78}, {4, 2, 74}, {6, 2, 78}},
    };
    const double length = BEAT * BEATS_PER_BAR * static_cast<double>(chords.size());
    Buffer b = Buffer::make(length, 2);
    const double EIGHTH = BEAT / 2;
    for (std::size_t bar = 0; bar < chords.size(); ++bar) {
        const double t0 = BEAT * BEATS_PER_BAR * static_cast<double>(bar);
        std::vector<int> ch = tones(chords[bar]);
        // Chords with a D root sit low enough already; keep the bass in one register.
        const int bassRoot = ch[0] > 47 ? ch[0] - 12 : ch[0];
        for (int beat = 0; beat < 4; ++beat) {
            const int note = (beat % 2 == 0) ? bassRoot : bassRoot + 7;
            S::place(b, t0 + BEAT * beat, BEAT, 0.5, S::pluck(S::noteFreq(note), 5), 0, true);
            // Soft kick on one and three, a brushed snare of noise on two and four.
            if (beat % 2 == 0) {
                S::place(b, t0 + BEAT * beat, 0.25, 0.35, S::thump(120, 48, 16), 0, true);
            } else {
                S::place(b, t0 + BEAT * beat, 0.15, 0.12,
                         S::noiseBurst(bar * 8 + static_cast<std::uint64_t>(beat), 1500, 7000, 30),
                         0.1, true);
            }
        }
        // Plucked broken chords in eighths.
        for (int e = 0; e < 8; ++e) {
            const int n = ch[static_cast<std::size_t>((e % 4 == 3) ? 1 : e % 3)] + 12;
            S::place(b, t0 + EIGHTH * e, EIGHTH * 1.5, 0.09, S::pluck(S::noteFreq(n), 9),
                     (e % 2) ? 0.45 : -0.45, true);
        }
        for (int n : ch)
            S::place(b, t0, BEAT * 4.2, 0.045, S::pad(S::noteFreq(n + 12), 0.2, 0.5, BEAT * 4.2), 0,
                     true);
        // Sleigh bells in eighths, the off-beats stronger.
        for (int e = 0; e < 8; ++e)
            S::place(b, t0 + EIGHTH * e, 0.15, (e % 2) ? 0.09 : 0.05,
                     S::sleighBell(100 + bar * 8 + static_cast<std::uint64_t>(e), 34), 0.55, true);
        // The tune.
        for (const Note& n : bars[bar]) {
            const double t = t0 + EIGHTH * n.start;
            S::place(b, t, EIGHTH * n.length + 0.7, 0.3,
                     S::fmBell(S::noteFreq(n.midi), 2.0, 1.3, 3.0), -0.2, true);
            S::place(b, t, EIGHTH * n.length + 0.2, 0.1,
                     S::sweep(S::noteFreq(n.midi), S::noteFreq(n.midi), 1.0, 5, 3), 0.25, true);
        }
    }
    loopEcho(b, BEAT * 0.5, 0.22, 3);
    b.normalize(0.85f);
    return b;
}

Buffer MusicComposer::render(const std::string& name) {
    if (name == "MenuS")
        return menu();
    if (name == "GamePlayS")
        return gamePlay();
    throw std::out_of_range("no music named " + name);
}

}  // namespace tools::sounds
