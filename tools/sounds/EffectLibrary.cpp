/*
 * Turns an effect recipe into a mono buffer. render hashes the recipe's name into a seed, hands
 * each voice line to renderVoice, which places one or more Synth voices into the shared buffer,
 * and then sets the level and fades the ends. Params wraps one voice line and reads its text
 * parameters on demand, with defaults, and turns bad values into errors that name the effect and
 * line. Randomness comes from the seeds built here, so the same recipe under the same name gives
 * the same sound again.
 */
#include "sounds/EffectLibrary.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

namespace tools::sounds {

namespace {

using S = Synth;

// Xor-and-multiply hash over the bytes of the name; the unsigned product wraps by design. Renaming
// an effect therefore changes the grain of its noise and the scatter of its sparkles, even when
// the recipe stays the same.
std::uint64_t seedOf(const std::string& name) {
    std::uint64_t h = 1469598103934665603ULL;
    // The cast to unsigned char keeps the hash equal on platforms where char is signed and where
    // it is not.
    for (char c : name)
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    return h;
}

// Holds references only, so it must not outlive the recipe and the voice line it was made from.
class Params {
public:
    Params(const EffectRecipe& r, const VoiceLine& v) : _r(r), _v(v) {}
    // A missing key gives the fallback, but a key that is there and malformed is an error and does
    // not fall back.
    double num(const std::string& key, double fallback) const {
        const auto it = _v.params.find(key);
        if (it == _v.params.end())
            return fallback;
        try {
            std::size_t used = 0;
            const double x = std::stod(it->second, &used);
            // stod stops at the first character it can't use, so "3x" parses as 3 with used = 1;
            // comparing with the full size of 2 rejects it.
            if (used == it->second.size())
                return x;
        } catch (const std::logic_error&) {
        }
        fail(key + "=" + it->second + " is no number");
    }
    // Takes Hz or a note name. RecipeBook::pitch doesn't know the recipe line, so its error is
    // replaced here by one that does.
    double pitch(const std::string& key, double fallback) const {
        const auto it = _v.params.find(key);
        if (it == _v.params.end())
            return fallback;
        try {
            return RecipeBook::pitch(it->second);
        } catch (const std::runtime_error&) {
            fail(key + "=" + it->second + " is no pitch");
        }
    }
    // Unlike num and pitch this has no default: a missing key is an error. "C5,E5,G5" gives 72,
    // 76, 79, in the order written, and an empty item between two commas fails as no note.
    std::vector<int> notes(const std::string& key) const {
        std::vector<int> out;
        const auto it = _v.params.find(key);
        if (it == _v.params.end())
            fail("needs " + key + "=");
        std::istringstream in(it->second);
        std::string n;
        while (std::getline(in, n, ',')) {
            const int midi = RecipeBook::noteNumber(n);
            if (midi < 0)
                fail("'" + n + "' is no note");
            out.push_back(midi);
        }
        return out;
    }
    [[noreturn]] void fail(const std::string& why) const {
        throw std::runtime_error("effect " + _r.name + ", recipe line " + std::to_string(_v.line) +
                                 ": " + why);
    }

private:
    const EffectRecipe& _r;
    const VoiceLine& _v;
};

// A sparkle: short high bells at pseudo-random times and pitches.
void sparkle(Buffer& b, std::uint64_t seed, double start, double span, int count, double gain,
             int lowNote, int highNote) {
    // Each bell takes three draws in a fixed order: time, note, gain. Adding a draw or changing
    // the order shifts the rest of the stream and so alters the sparkles that follow.
    S::Noise rnd(seed);
    for (int k = 0; k < count; ++k) {
        // 0.5 + 0.5 * x maps a draw from -1..1 to 0..1, here and in the two draws below.
        const double at = start + span * (0.5 + 0.5 * rnd.next());
        // The cast drops the fraction, so with C7 (96) and C8 (108) a draw mapped to 0.5 gives
        // note 102, and the high note itself comes up only if the mapped draw reaches 1.
        const int note =
            lowNote + static_cast<int>((highNote - lowNote) * (0.5 + 0.5 * rnd.next()));
        S::place(b, at, 0.25, gain * (0.6 + 0.4 * (0.5 + 0.5 * rnd.next())),
                 S::bell(S::noteFreq(note), 18));
    }
}

// Plays one voice line `repeat` times, moving start, pitch, gain and decay on with each pass.
// Parameters are read where a voice needs them, so a bad value is reported only if the chosen
// voice uses it.
void renderVoice(Buffer& b, const EffectRecipe& r, const VoiceLine& v, std::uint64_t seed) {
    const Params p(r, v);
    const int repeats = static_cast<int>(p.num("repeat", 1));
    const double every = p.num("every", 0);
    const double gapScale = p.num("gapscale", 1);
    const double gainStep = p.num("gainstep", 0);
    const double semis = p.num("semis", 0);
    const double decayStep = p.num("decaystep", 0);
    // Voice lines of one effect share the name's seed, so two noise lines draw the same stream
    // unless they carry different seed= values. The factor 7919 is larger than the 64 repeats
    // allowed, so the per-repeat seeds of seed=1 don't run into those of seed=2.
    const std::uint64_t voiceSeed = seed + static_cast<std::uint64_t>(p.num("seed", 0)) * 7919;
    if (repeats < 1 || repeats > 64)
        p.fail("repeat must be 1 to 64");
    double start = v.start;
    double gap = every;
    for (int k = 0; k < repeats; ++k) {
        // Frequency factor of this repeat: with semis=12 the first pass has 1, the second 2, the
        // third 4. Sparkle and sleigh don't use it.
        const double up = std::pow(2.0, k * semis / 12.0);
        const double gain = v.gain + k * gainStep;
        const std::uint64_t s = voiceSeed + static_cast<std::uint64_t>(k);
        // Each voice brings its own default decay, and decaystep is added on top per repeat: a
        // bell with decaystep=2 has 10, 12, 14.
        auto decay = [&](double fallback) { return p.num("decay", fallback) + k * decayStep; };
        const std::string& kind = v.kind;
        if (kind == "sparkle") {
            // Sparkle picks between whole semitones, so it needs note names here; low=2000 is
            // refused, while the noise voice below accepts it as Hz.
            const int low =
                RecipeBook::noteNumber(v.params.count("low") ? v.params.at("low") : "C7");
            const int high =
                RecipeBook::noteNumber(v.params.count("high") ? v.params.at("high") : "C8");
            if (low < 0 || high < 0)
                p.fail("sparkle needs note names for low and high");
            sparkle(b, s, start, v.duration, static_cast<int>(p.num("count", 6)), gain, low, high);
        } else if (kind == "arp") {
            // The arp spaces its bells by `step` and lets each one sound for `ring`; the duration
            // on the voice line has no effect on it.
            double t = start;
            for (int n : p.notes("notes")) {
                S::place(b, t, p.num("ring", 1.2), gain, S::bell(S::noteFreq(n) * up, decay(9)));
                t += p.num("step", 0.08);
            }
        } else {
            Voice voice;
            if (kind == "bell") {
                voice = S::bell(p.pitch("freq", 880) * up, decay(10));
            } else if (kind == "fmbell") {
                voice = S::fmBell(p.pitch("freq", 880) * up, p.num("ratio", 2), p.num("index", 1),
                                  decay(8));
            } else if (kind == "pluck") {
                voice = S::pluck(p.pitch("freq", 440) * up, decay(6));
            } else if (kind == "pad") {
                voice = S::pad(p.pitch("freq", 440) * up, p.num("attack", 0.05),
                               p.num("release", 0.3), v.duration);
            } else if (kind == "thump") {
                voice = S::thump(p.pitch("from", 160) * up, p.pitch("to", 50) * up, decay(12));
            } else if (kind == "sweep") {
                voice = S::sweep(p.pitch("from", 800) * up, p.pitch("to", 400) * up,
                                 p.num("span", v.duration), decay(5),
                                 static_cast<int>(p.num("harmonics", 3)));
            } else if (kind == "noise") {
                voice = S::noiseBurst(s, p.pitch("low", 500) * up, p.pitch("high", 8000) * up,
                                      decay(30));
            } else if (kind == "whoosh") {
                voice =
                    S::whoosh(s, p.pitch("from", 500) * up, p.pitch("to", 5000) * up, v.duration);
            } else if (kind == "sleigh") {
                voice = S::sleighBell(s, decay(30));
            } else if (kind == "clink") {
                voice = S::clink(p.pitch("freq", 1500) * up, decay(10));
            } else {
                // RecipeBook::parse already refuses unknown kinds, so this is reached by a recipe
                // built in code, or by a name added to VOICES without a branch here.
                p.fail("unknown voice " + kind);
            }
            S::place(b, start, v.duration, gain, voice);
        }
        // Start moves by the current gap before the gap is scaled: every=0.1 with gapscale=0.5
        // from 0 gives starts at 0, 0.1, 0.15 and 0.175.
        start += gap;
        gap *= gapScale;
    }
}

}  // namespace

Buffer EffectLibrary::render(const EffectRecipe& recipe) {
    Buffer b = Buffer::make(recipe.seconds, 1);
    const std::uint64_t seed = seedOf(recipe.name);
    for (const VoiceLine& v : recipe.voices)
        renderVoice(b, recipe, v, seed);
    // Levelling comes after all voices are mixed, so the gains in a recipe set the balance between
    // its voices and the recipe's peak sets the loudness.
    b.normalize(recipe.peak);
    b.fadeEnds(0.004);
    return b;
}

Buffer EffectLibrary::render(const RecipeBook& book, const std::string& name) {
    return render(book.effects.at(name));
}

}  // namespace tools::sounds
