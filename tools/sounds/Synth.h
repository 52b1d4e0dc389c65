#pragma once
// Small synthesis kit for the game's sounds: a sample buffer, voices placed on it (any function
// of time, called in time order so it may keep filter or phase state), envelopes, a
// deterministic noise source, simple filters and the instrument voices used by the effects and
// the music (bells, plucks, pads, thumps, sleigh bells, whooshes).
//
// Sections: 1. Buffer  2. Placing voices  3. Noise and filters  4. Instruments
#include <cstdint>
#include <functional>
#include <vector>

namespace tools::sounds {

// 1. Buffer: interleaved float samples in [-1, 1].
struct Buffer {
    int rate = 44100;
    int channels = 1;
    std::vector<float> data;

    static Buffer make(double seconds, int channels, int rate = 44100);
    std::size_t frames() const { return data.size() / static_cast<std::size_t>(channels); }
    double seconds() const { return static_cast<double>(frames()) / rate; }
    float peak() const;
    // Scales to the given peak (no-op for silence).
    void normalize(float target);
    // A short fade at both ends, so an effect never starts or stops with a click.
    void fadeEnds(double seconds);
};

using Voice = std::function<double(double t)>;

class Synth {
public:
    // 2. Placing voices. `pan` -1 left .. 1 right (ignored for mono). With `wrap` a voice that
    // runs past the end continues at the start: a loop rendered so is seamless.
    static void place(Buffer& b, double start, double duration, double gain, const Voice& v,
                      double pan = 0, bool wrap = false);

    // 3. Noise and filters
    class Noise {
    public:
        explicit Noise(std::uint64_t seed) : _state(seed * 2654435761ULL + 1) {}
        double next();  // uniform in [-1, 1]
    private:
        std::uint64_t _state;
    };
    class OnePole {  // low-pass; high-pass = input - low-pass
    public:
        double low(double x, double cutoff, int rate);
        double high(double x, double cutoff, int rate) { return x - low(x, cutoff, rate); }

    private:
        double _y = 0;
    };

    // Envelopes: linear attack, exponential decay with the given rate (1/s).
    static double env(double t, double attack, double decay);
    // Attack, hold at 1, linear release over `release` before `duration`.
    static double envAR(double t, double attack, double release, double duration);

    // 4. Instruments (voices)
    static Voice bell(double freq, double decay);  // glassy partials
    static Voice fmBell(double freq, double ratio, double index, double decay);
    static Voice pluck(double freq, double decay);  // soft plucked string
    static Voice pad(double freq, double attack, double release, double duration);
    static Voice thump(double from, double to, double decay);  // pitched drop (kick, thud)
    static Voice sweep(double from, double to, double duration, double decay, int harmonics);
    static Voice noiseBurst(std::uint64_t seed, double lowCut, double highCut, double decay);
    static Voice whoosh(std::uint64_t seed, double fromCut, double toCut, double duration);
    static Voice sleighBell(std::uint64_t seed, double decay);
    static Voice clink(double freq, double decay);  // metal: inharmonic partials

    static double noteFreq(int midi);  // 69 = A4 = 440 Hz
};

}  // namespace tools::sounds
