/*
 * Sounds are built by adding voices into a buffer of interleaved float samples. An instrument
 * function returns a closure that gives one sample for a time t, and place() calls it sample by
 * sample, scales and pans the result and adds it to what is there. Sums may pass 1, so peak() and
 * normalize() bring the finished mix to a chosen level. Voices with noise, filters or a running
 * phase keep that state between calls, so they need rising times and a fresh voice for each note.
 */
#include "sounds/Synth.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace tools::sounds {

namespace {
constexpr double TAU = 6.283185307179586;
}

// 1. Buffer ------------------------------------------------------------------------------------

Buffer Buffer::make(double seconds, int channels, int rate) {
    Buffer b;
    b.rate = rate;
    b.channels = channels;
    // Seconds are rounded to whole frames before multiplying by channels, so a stereo buffer can't
    // end on half a frame.
    b.data.assign(
        static_cast<std::size_t>(std::lround(seconds * rate)) * static_cast<std::size_t>(channels),
        0.0f);
    return b;
}

float Buffer::peak() const {
    float p = 0;
    for (float s : data)
        p = std::max(p, std::fabs(s));
    return p;
}

void Buffer::normalize(float target) {
    const float p = peak();
    // A peak this small counts as silence; dividing by it would give a huge or infinite gain.
    if (p <= 1e-6f)
        return;
    const float k = target / p;
    for (float& s : data)
        s *= k;
}

void Buffer::fadeEnds(double seconds) {
    // Capping at half the frames keeps the two fades from overlapping in a very short sound.
    const std::size_t n = std::min(frames() / 2, static_cast<std::size_t>(seconds * rate));
    for (std::size_t f = 0; f < n; ++f) {
        // The gain starts at 0, so the outermost frame at each end becomes exactly zero. With n =
        // 4 the gains run 0, 0.25, 0.5, 0.75.
        const float k = static_cast<float>(f) / static_cast<float>(n);
        for (int c = 0; c < channels; ++c) {
            data[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] *= k;
            data[(frames() - 1 - f) * static_cast<std::size_t>(channels) +
                 static_cast<std::size_t>(c)] *= k;
        }
    }
}

// 2. Placing voices ----------------------------------------------------------------------------

void Synth::place(Buffer& b, double start, double duration, double gain, const Voice& v, double pan,
                  bool wrap) {
    const std::size_t frames = b.frames();
    if (frames == 0)
        return;
    const long first = std::lround(start * b.rate);
    const long count = std::lround(duration * b.rate);
    // Equal-power panning: the squares of both gains sum to 1, so loudness holds as a voice moves.
    // Pan 0 gives about 0.707 on each side; a pan outside -1..1 would take the root of a negative
    // number.
    const double left = b.channels == 2 ? std::sqrt(0.5 * (1 - pan)) : 1.0;
    const double right = b.channels == 2 ? std::sqrt(0.5 * (1 + pan)) : 1.0;
    for (long n = 0; n < count; ++n) {
        long at = first + n;
        if (wrap) {
            // The remainder keeps the sign of a negative position, hence the correction: in 100
            // frames, -1 stays -1 and then becomes 99.
            at %= static_cast<long>(frames);
            if (at < 0)
                at += static_cast<long>(frames);
        } else if (at < 0 || at >= static_cast<long>(frames)) {
            // Beyond the end no later sample can land, so the loop stops; before the start, later
            // ones still may, so it goes on.
            if (at >= static_cast<long>(frames))
                break;
            continue;
        }
        const double s = gain * v(static_cast<double>(n) / b.rate);
        const std::size_t i = static_cast<std::size_t>(at) * static_cast<std::size_t>(b.channels);
        if (b.channels == 1) {
            b.data[i] += static_cast<float>(s);
        } else {
            b.data[i] += static_cast<float>(s * left);
            b.data[i + 1] += static_cast<float>(s * right);
        }
    }
}

// 3. Noise and filters -------------------------------------------------------------------------

double Synth::Noise::next() {
    // A xorshift step: the same seed gives the same sequence. A zero state would stay zero for
    // good, and the constructor's + 1 keeps seed 0 clear of that.
    _state ^= _state << 13;
    _state ^= _state >> 7;
    _state ^= _state << 17;
    // The top 53 bits fit a double exactly; scaling by 2 / 2^53 gives 0 up to just under 2, then
    // shifts down by 1.
    return static_cast<double>(_state >> 11) * (2.0 / 9007199254740992.0) - 1.0;
}

double Synth::OnePole::low(double x, double cutoff, int rate) {
    // The share of the gap to the input closed per sample: a 4000 Hz cutoff at 44100 gives about
    // 0.43. The floor of 1 Hz keeps it above zero, so the output can't freeze.
    const double a = 1.0 - std::exp(-TAU * std::max(1.0, cutoff) / rate);
    _y += a * (x - _y);
    return _y;
}

double Synth::env(double t, double attack, double decay) {
    if (t < attack)
        return t / attack;
    // Both branches meet at 1 when t equals attack, so there is no jump. With decay 5 the level is
    // about 0.37 at 0.2 s later.
    return std::exp(-(t - attack) * decay);
}

double Synth::envAR(double t, double attack, double release, double duration) {
    if (t < attack)
        return t / attack;
    // With duration 2 and release 0.5, the level at 1.75 is 0.5, and past 2 it is held at 0.
    if (t > duration - release)
        return std::max(0.0, (duration - t) / release);
    return 1.0;
}

double Synth::noteFreq(int midi) {
    // Twelve semitones double the frequency, so 81 gives 880 Hz.
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// 4. Instruments -------------------------------------------------------------------------------

Voice Synth::bell(double freq, double decay) {
    return [freq, decay](double t) {
        static constexpr double RATIO[] = {1.0, 2.0, 3.01, 4.17, 5.43, 6.79};
        static constexpr double AMP[] = {1.0, 0.55, 0.3, 0.22, 0.12, 0.08};
        double s = 0;
        for (int k = 0; k < 6; ++k) {
            // Higher partials die sooner, the last at 4.5 times the base rate, so the strike is
            // bright and the tail nearly pure.
            s +=
                AMP[k] * std::sin(TAU * freq * RATIO[k] * t) * std::exp(-t * decay * (1 + 0.7 * k));
        }
        return 0.5 * s * std::min(1.0, t / 0.002);
    };
}

Voice Synth::fmBell(double freq, double ratio, double index, double decay) {
    return [=](double t) {
        // The modulation fades 1.5 times as fast as the loudness, so the tone settles towards a
        // plain sine.
        const double mod = index * std::exp(-t * decay * 1.5) * std::sin(TAU * freq * ratio * t);
        return std::sin(TAU * freq * t + mod) * env(t, 0.003, decay);
    };
}

Voice Synth::pluck(double freq, double decay) {
    return [=](double t) {
        const double s = std::sin(TAU * freq * t) +
                         0.35 * std::sin(TAU * 2 * freq * t) * std::exp(-t * 3) +
                         0.12 * std::sin(TAU * 3 * freq * t) * std::exp(-t * 6);
        return 0.7 * s * env(t, 0.004, decay);
    };
}

Voice Synth::pad(double freq, double attack, double release, double duration) {
    return [=](double t) {
        double s = 0;
        // Three slightly detuned copies beat slowly against each other: at 440 Hz the outer two
        // lie about 3.5 Hz apart.
        for (double d : {0.996, 1.0, 1.004})
            s += std::sin(TAU * freq * d * t);
        s += 0.3 * std::sin(TAU * 2 * freq * t) + 0.12 * std::sin(TAU * 3 * freq * t);
        return 0.25 * s * envAR(t, attack, release, duration);
    };
}

Voice Synth::thump(double from, double to, double decay) {
    // The phase is summed step by step because the pitch changes; sin(TAU * f * t) with a moving f
    // would bend the pitch wrongly. Copies of the voice share this one phase, and each call
    // advances it by one sample at 44100 Hz.
    auto phase = std::make_shared<double>(0.0);
    return [=](double t) {
        const double f = to + (from - to) * std::exp(-t * 25);
        *phase += TAU * f / 44100.0;
        return std::sin(*phase) * env(t, 0.002, decay);
    };
}

Voice Synth::sweep(double from, double to, double duration, double decay, int harmonics) {
    auto phase = std::make_shared<double>(0.0);
    return [=](double t) {
        const double x = std::clamp(t / duration, 0.0, 1.0);
        // The glide is even in musical pitch: from 200 to 800 Hz the midpoint is 400. Both ends
        // must be above zero, and after duration the pitch stays at the target.
        const double f = from * std::pow(to / from, x);
        *phase += TAU * f / 44100.0;
        double s = 0;
        for (int k = 1; k <= harmonics; ++k)
            s += std::sin(*phase * k) / k;
        return 0.6 * s * env(t, 0.005, decay);
    };
}

Voice Synth::noiseBurst(std::uint64_t seed, double lowCut, double highCut, double decay) {
    auto noise = std::make_shared<Noise>(seed);
    // Each filter remembers its own last output, so the two stages can't share one object.
    auto hp = std::make_shared<OnePole>();
    auto lp = std::make_shared<OnePole>();
    return [=](double t) {
        const double x = noise->next();
        return lp->low(hp->high(x, lowCut, 44100), highCut, 44100) * env(t, 0.001, decay);
    };
}

Voice Synth::whoosh(std::uint64_t seed, double fromCut, double toCut, double duration) {
    auto noise = std::make_shared<Noise>(seed);
    auto lp1 = std::make_shared<OnePole>();
    auto lp2 = std::make_shared<OnePole>();
    auto hp = std::make_shared<OnePole>();
    return [=](double t) {
        const double x = std::clamp(t / duration, 0.0, 1.0);
        const double cut = fromCut * std::pow(toCut / fromCut, x);
        // Two low-passes in a row cut more steeply than one, and both follow the moving cutoff.
        const double y = lp2->low(lp1->low(noise->next(), cut, 44100), cut, 44100);
        // Half a sine arch swells from zero and returns to about zero at duration, so no separate
        // envelope is needed.
        const double shape = std::sin(3.14159265 * x);
        return 2.2 * hp->high(y, cut * 0.3, 44100) * shape;
    };
}

Voice Synth::sleighBell(std::uint64_t seed, double decay) {
    auto noise = std::make_shared<Noise>(seed);
    auto hp = std::make_shared<OnePole>();
    return [=](double t) {
        const double metal = std::sin(TAU * 5200 * t) * 0.5 + std::sin(TAU * 7350 * t) * 0.35 +
                             std::sin(TAU * 9100 * t) * 0.25;
        const double n = hp->high(noise->next(), 4000, 44100);
        // Two quick shakes of the little bells.
        const double shake =
            env(t, 0.001, decay) + 0.6 * (t > 0.025 ? env(t - 0.025, 0.001, decay) : 0);
        // Multiplying the tones by noise roughens them into a jingle; the plain noise adds hiss.
        return (0.6 * metal * n + 0.5 * n) * shake;
    };
}

Voice Synth::clink(double freq, double decay) {
    return [=](double t) {
        static constexpr double RATIO[] = {1.0, 2.76, 5.40, 8.93};
        static constexpr double AMP[] = {1.0, 0.6, 0.35, 0.2};
        double s = 0;
        for (int k = 0; k < 4; ++k)
            s += AMP[k] * std::sin(TAU * freq * RATIO[k] * t) * std::exp(-t * decay * (1 + k));
        // A ramp of 0.8 ms softens the onset yet leaves the attack hard, shorter than the 2 ms
        // used in bell().
        return 0.5 * s * std::min(1.0, t / 0.0008);
    };
}

}  // namespace tools::sounds
