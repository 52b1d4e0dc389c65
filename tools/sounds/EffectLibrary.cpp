#include "sounds/EffectLibrary.h"

#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

namespace tools::sounds {

namespace {

using S = Synth;

double N(int midi) {
    return S::noteFreq(midi);
}

std::uint64_t seedOf(const std::string& name) {
    std::uint64_t h = 1469598103934665603ULL;
    for (char c : name)
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    return h;
}

// A sparkle: a handful of short high glints at pseudo-random times and pitches.
void sparkle(Buffer& b, std::uint64_t seed, double start, double span, int count, double gain,
             int lowNote, int highNote) {
    S::Noise rnd(seed);
    for (int k = 0; k < count; ++k) {
        const double at = start + span * (0.5 + 0.5 * rnd.next());
        const int note =
            lowNote + static_cast<int>((highNote - lowNote) * (0.5 + 0.5 * rnd.next()));
        S::place(b, at, 0.25, gain * (0.6 + 0.4 * (0.5 + 0.5 * rnd.next())), S::bell(N(note), 18));
    }
}

void arpeggio(Buffer& b, double start, double step, std::initializer_list<int> notes, double gain,
              double decay) {
    double t = start;
    for (int n : notes) {
        S::place(b, t, 1.2, gain, S::bell(N(n), decay));
        t += step;
    }
}

using Recipe = std::function<void(Buffer&, std::uint64_t)>;

struct Entry {
    double seconds;
    float peak;
    Recipe recipe;
};

Recipe matchChime(int root) {
    // A chord of a pentatonic scale, rising with the family number.
    return [root](Buffer& b, std::uint64_t seed) {
        S::place(b, 0.0, 0.5, 0.7, S::fmBell(N(root), 3.5, 1.2, 9));
        S::place(b, 0.03, 0.5, 0.5, S::bell(N(root + 7), 11));
        S::place(b, 0.06, 0.5, 0.35, S::bell(N(root + 12), 13));
        sparkle(b, seed, 0.0, 0.12, 3, 0.12, root + 19, root + 28);
    };
}

Recipe tileLanding(double freq) {
    return [freq](Buffer& b, std::uint64_t seed) {
        S::place(b, 0.0, 0.12, 0.9, S::thump(freq * 1.6, freq, 38));
        S::place(b, 0.0, 0.03, 0.25, S::noiseBurst(seed, 800, 3500, 120));
    };
}

Recipe iceCrack(int variant) {
    return [variant](Buffer& b, std::uint64_t seed) {
        S::Noise rnd(seed);
        const int cracks = 5 + 2 * variant;
        for (int k = 0; k < cracks; ++k) {
            const double at = 0.012 * k * (1.0 + 0.4 * rnd.next()) + 0.002 * variant;
            S::place(b, std::max(0.0, at), 0.08, 0.8 - 0.05 * k,
                     S::noiseBurst(seed + static_cast<std::uint64_t>(k), 1800 + 900 * variant, 9000,
                                   60 + 10 * k));
        }
        const double glass[] = {2637, 3136, 3520};
        S::place(b, 0.0, 0.35, 0.25, S::clink(glass[variant % 3], 11));
        S::place(b, 0.0, 0.09, 0.5, S::thump(420 - 60 * variant, 160, 35));
    };
}

Recipe colourRay(int lowNote, int highNote, double ratio) {
    return [=](Buffer& b, std::uint64_t seed) {
        S::place(b, 0.0, 0.55, 0.55, S::sweep(N(lowNote), N(highNote), 0.35, 5, 3));
        S::place(b, 0.0, 0.5, 0.35, S::fmBell(N(highNote), ratio, 2.0, 7));
        sparkle(b, seed, 0.08, 0.35, 6, 0.15, highNote, highNote + 12);
    };
}

Recipe starPing(int note) {
    return [note](Buffer& b, std::uint64_t seed) {
        S::place(b, 0.0, 0.9, 0.7, S::fmBell(N(note), 2.0, 1.5, 4.5));
        S::place(b, 0.0, 0.9, 0.4, S::bell(N(note + 12), 6));
        sparkle(b, seed, 0.05, 0.4, 7, 0.14, note + 12, note + 24);
    };
}

const std::map<std::string, Entry>& recipes() {
    static const std::map<std::string, Entry> R = {
        // Interface
        {"ClickS",
         {0.06, 0.7f,
          [](Buffer& b, std::uint64_t s) {
              S::place(b, 0, 0.05, 0.8, S::fmBell(2100, 1.5, 0.8, 70));
              S::place(b, 0, 0.01, 0.4, S::noiseBurst(s, 2000, 10000, 400));
          }}},
        {"DialogAppearingS",
         {0.45, 0.7f,
          [](Buffer& b, std::uint64_t s) {
              S::place(b, 0, 0.35, 0.6, S::whoosh(s, 400, 5000, 0.35));
              S::place(b, 0.12, 0.33, 0.35, S::bell(N(79), 9));
              S::place(b, 0.2, 0.25, 0.35, S::bell(N(84), 10));
          }}},
        {"DialogAppearing2S",
         {0.4, 0.6f,
          [](Buffer& b, std::uint64_t) {
              S::place(b, 0, 0.4, 0.8, S::fmBell(N(88), 3.0, 0.9, 8));
          }}},
        {"DialogDisappearingS",
         {0.4, 0.65f,
          [](Buffer& b, std::uint64_t s) {
              S::place(b, 0, 0.32, 0.6, S::whoosh(s, 5000, 350, 0.32));
              S::place(b, 0.05, 0.3, 0.3, S::bell(N(84), 10));
              S::place(b, 0.13, 0.25, 0.3, S::bell(N(77), 11));
          }}},
        {"GateBeginS",
         {0.75, 0.8f,
          [](Buffer& b, std::uint64_t s) {
              S::place(b, 0, 0.6, 0.8, S::whoosh(s, 3000, 200, 0.6));
              S::place(b, 0.52, 0.23, 0.9, S::thump(160, 45, 14));
          }}},
        {"GateEndS",
         {0.8, 0.7f,
          [](Buffer& b, std::uint64_t s) {
              S::place(b, 0, 0.55, 0.6, S::whoosh(s, 300, 6000, 0.55));
              sparkle(b, s, 0.15, 0.5, 9, 0.22, 84, 100);
          }}},
        // Board
        {"ChangeTilesS",
         {0.18, 0.6f,
          [](Buffer& b, std::uint64_t s) {
              S::place(b, 0, 0.17, 0.8, S::whoosh(s, 900, 3800, 0.17));
          }}},
        {"BadMoveS",
         {0.32, 0.65f,
          [](Buffer& b, std::uint64_t) {
              S::place(b, 0, 0.14, 0.6, S::sweep(330, 300, 0.14, 16, 4));
              S::place(b, 0.13, 0.18, 0.6, S::sweep(247, 220, 0.18, 14, 4));
          }}},
        {"Match1S", {0.5, 0.65f, matchChime(72)}},
        {"Match2S", {0.5, 0.65f, matchChime(74)}},
        {"Match3S", {0.5, 0.65f, matchChime(76)}},
        {"Match4S", {0.5, 0.65f, matchChime(79)}},
        {"Match5S", {0.5, 0.65f, matchChime(81)}},
        {"Match6S", {0.5, 0.65f, matchChime(84)}},
        {"Match7S", {0.5, 0.65f, matchChime(86)}},
        {"DisappearingS",
         {0.3, 0.5f,
          [](Buffer& b, std::uint64_t s) {
              S::place(b, 0, 0.06, 0.6, S::noiseBurst(s, 3000, 12000, 60));
              sparkle(b, s + 1, 0.0, 0.18, 8, 0.3, 96, 108);
          }}},
        {"TileOnPlace1S", {0.12, 0.55f, tileLanding(210)}},
        {"TileOnPlace2S", {0.12, 0.55f, tileLanding(240)}},
        {"TileOnPlace3S", {0.12, 0.55f, tileLanding(270)}},
        {"TileOnPlace4S", {0.12, 0.55f, tileLanding(300)}},
        {"TileOnPlace5S", {0.12, 0.55f, tileLanding(335)}},
        {"TileOnPlace6S", {0.12, 0.55f, tileLanding(375)}},
        {"RockBreaking1S", {0.36, 0.7f, iceCrack(0)}},
        {"RockBreaking2S", {0.36, 0.7f, iceCrack(1)}},
        {"RockBreaking3S", {0.36, 0.7f, iceCrack(2)}},
        {"LockBreaking1S",
         {0.4, 0.7f,
          [](Buffer& b, std::uint64_t s) {
              S::place(b, 0, 0.4, 0.8, S::clink(1250, 9));
              S::place(b, 0, 0.02, 0.3, S::noiseBurst(s, 2500, 9000, 200));
          }}},
        {"LockBreaking2S",
         {0.6, 0.75f,
          [](Buffer& b, std::uint64_t s) {
              S::place(b, 0, 0.4, 0.8, S::clink(980, 8));
              S::place(b, 0.09, 0.4, 0.6, S::clink(1480, 10));
              for (int k = 0; k < 5; ++k)
                  S::place(b, 0.15 + 0.05 * k, 0.05, 0.3,
                           S::noiseBurst(s + static_cast<std::uint64_t>(k), 3000, 10000, 90));
              S::place(b, 0.15, 0.45, 0.3, S::bell(N(91), 7));
          }}},
        {"PutBonusS",
         {0.55, 0.7f,
          [](Buffer& b, std::uint64_t s) {
              arpeggio(b, 0, 0.06, {79, 83, 86, 91}, 0.45, 9);
              sparkle(b, s, 0.15, 0.3, 6, 0.15, 96, 105);
          }}},
        {"BombS",
         {1.0, 0.9f,
          [](Buffer& b, std::uint64_t s) {
              S::place(b, 0, 0.9, 1.0, S::thump(140, 38, 4.5));
              S::place(b, 0, 0.9, 0.9, S::noiseBurst(s, 40, 1800, 5.5));
              S::place(b, 0, 0.2, 0.4, S::noiseBurst(s + 7, 1500, 9000, 18));
          }}},
        {"ArrowS",
         {0.45, 0.7f,
          [](Buffer& b, std::uint64_t s) {
              S::place(b, 0, 0.42, 0.6, S::sweep(2400, 260, 0.35, 6, 5));
              S::place(b, 0, 0.4, 0.5, S::whoosh(s, 6000, 700, 0.4));
          }}},
        {"ColorBomb1S", {0.6, 0.7f, colourRay(72, 96, 2.0)}},
        {"ColorBomb2S", {0.6, 0.7f, colourRay(67, 91, 3.0)}},
        {"ColorBomb3S", {0.6, 0.7f, colourRay(76, 100, 1.5)}},
        {"ColorBomb4S", {0.6, 0.7f, colourRay(64, 88, 2.5)}},
        // Boosters and level flow
        {"MittenMagicS",
         {0.9, 0.65f,
          [](Buffer& b, std::uint64_t s) {
              S::place(b, 0, 0.8, 0.35, S::pad(N(84), 0.05, 0.5, 0.8));
              sparkle(b, s, 0.0, 0.7, 18, 0.22, 91, 108);
          }}},
        {"HammerS",
         {0.45, 0.85f,
          [](Buffer& b, std::uint64_t s) {
              S::place(b, 0, 0.4, 1.0, S::thump(190, 55, 9));
              S::place(b, 0, 0.08, 0.7, S::noiseBurst(s, 500, 4000, 45));
              S::place(b, 0.005, 0.2, 0.3, S::clink(620, 18));
          }}},
        {"ReplaceFiguresS",
         {0.95, 0.65f,
          [](Buffer& b, std::uint64_t s) {
              S::place(b, 0, 0.9, 0.45, S::whoosh(s, 600, 4000, 0.9));
              for (int k = 0; k < 12; ++k)
                  S::place(b, 0.06 * k + 0.03, 0.1, 0.45, S::thump(520 + 40 * (k % 4), 320, 45));
          }}},
        {"StarOnS",
         {0.4, 0.65f,
          [](Buffer& b, std::uint64_t) {
              S::place(b, 0, 0.3, 0.6, S::bell(N(84), 9));
              S::place(b, 0.08, 0.3, 0.6, S::bell(N(91), 9));
          }}},
        {"StarOffS",
         {0.4, 0.6f,
          [](Buffer& b, std::uint64_t) {
              S::place(b, 0, 0.3, 0.6, S::pluck(N(67), 12));
              S::place(b, 0.1, 0.3, 0.6, S::pluck(N(62), 12));
          }}},
        {"TimeBackS",
         {0.14, 0.6f,
          [](Buffer& b, std::uint64_t s) {
              S::place(b, 0, 0.04, 0.7, S::fmBell(1800, 2.0, 1.0, 90));
              S::place(b, 0.06, 0.05, 0.55, S::fmBell(1350, 2.0, 1.0, 80));
              S::place(b, 0, 0.01, 0.2, S::noiseBurst(s, 3000, 9000, 300));
          }}},
        {"PinkLineS",
         {1.2, 0.75f,
          [](Buffer& b, std::uint64_t s) {
              S::place(b, 0, 0.8, 0.45, S::whoosh(s, 500, 8000, 0.8));
              for (int n : {72, 76, 79, 84})
                  S::place(b, 0.35, 0.85, 0.3, S::pad(N(n), 0.08, 0.4, 0.85));
              sparkle(b, s + 3, 0.3, 0.8, 12, 0.18, 93, 105);
          }}},
        {"LevelCompletedS",
         {2.2, 0.8f,
          [](Buffer& b, std::uint64_t s) {
              arpeggio(b, 0, 0.13, {72, 76, 79, 84, 88}, 0.5, 4);
              for (int n : {60, 64, 67, 72})
                  S::place(b, 0.65, 1.5, 0.22, S::pad(N(n), 0.05, 0.8, 1.5));
              for (int k = 0; k < 10; ++k)
                  S::place(b, 0.13 * k, 0.15, 0.25,
                           S::sleighBell(s + static_cast<std::uint64_t>(k), 30));
          }}},
        {"FailS",
         {1.6, 0.7f,
          [](Buffer& b, std::uint64_t) {
              const int notes[] = {67, 66, 65, 62};
              for (int k = 0; k < 4; ++k)
                  S::place(b, 0.28 * k, k == 3 ? 0.8 : 0.35, 0.55,
                           S::pluck(N(notes[k]), k == 3 ? 3 : 7));
              S::place(b, 0.84, 0.75, 0.25, S::pad(N(50), 0.05, 0.5, 0.75));
          }}},
        {"Star1S", {0.95, 0.7f, starPing(84)}},
        {"Star2S", {0.95, 0.7f, starPing(88)}},
        {"Star3S", {0.95, 0.7f, starPing(91)}},
        {"AddBoosterS",
         {0.35, 0.65f,
          [](Buffer& b, std::uint64_t s) {
              S::place(b, 0, 0.2, 0.5, S::whoosh(s, 800, 6000, 0.2));
              S::place(b, 0.16, 0.18, 0.6, S::fmBell(N(93), 1.0, 1.6, 16));
          }}},
        {"BuyS",
         {0.6, 0.7f,
          [](Buffer& b, std::uint64_t) {
              S::place(b, 0, 0.3, 0.6, S::clink(N(83), 8));
              S::place(b, 0.09, 0.5, 0.6, S::clink(N(88), 6));
              S::place(b, 0.09, 0.5, 0.3, S::bell(N(100), 8));
          }}},
        {"pot_1S",
         {0.75, 0.7f,
          [](Buffer& b, std::uint64_t) {
              double t = 0;
              double gap = 0.16;
              for (int k = 0; k < 6; ++k) {
                  S::place(b, t, 0.25, 0.7 - 0.08 * k, S::clink(1900 - 90 * k, 14));
                  t += gap;
                  gap *= 0.7;
              }
          }}},
        {"Chest_openingS",
         {1.2, 0.75f,
          [](Buffer& b, std::uint64_t s) {
              S::place(b, 0, 0.45, 0.45, S::sweep(95, 140, 0.45, 2.5, 6));
              S::place(b, 0.42, 0.2, 0.7, S::thump(150, 70, 18));
              arpeggio(b, 0.5, 0.07, {84, 88, 91, 96}, 0.35, 6);
              sparkle(b, s, 0.5, 0.6, 12, 0.18, 96, 108);
          }}},
        {"Complete_event_levelS",
         {1.8, 0.8f,
          [](Buffer& b, std::uint64_t s) {
              const int melody[] = {79, 81, 79, 76, 84};
              for (int k = 0; k < 5; ++k)
                  S::place(b, 0.16 * k, 1.0, 0.45,
                           S::fmBell(N(melody[k]), 2.0, 1.2, k == 4 ? 2.5 : 6));
              for (int n : {60, 67, 72})
                  S::place(b, 0.64, 1.1, 0.2, S::pad(N(n), 0.05, 0.6, 1.1));
              for (int k = 0; k < 8; ++k)
                  S::place(b, 0.16 * k, 0.15, 0.22,
                           S::sleighBell(s + static_cast<std::uint64_t>(k), 32));
          }}},
        {"Candy_enrollmentS",
         {0.35, 0.65f,
          [](Buffer& b, std::uint64_t s) {
              S::place(b, 0, 0.06, 0.6, S::thump(900, 500, 60));
              S::place(b, 0.04, 0.3, 0.5, S::sweep(N(79), N(91), 0.12, 10, 2));
              S::place(b, 0, 0.02, 0.2, S::noiseBurst(s, 2000, 8000, 200));
          }}},
        {"LUAppearS",
         {0.95, 0.7f,
          [](Buffer& b, std::uint64_t s) {
              S::place(b, 0, 0.7, 0.4, S::sweep(N(60), N(84), 0.6, 2.0, 3));
              S::place(b, 0, 0.8, 0.35, S::whoosh(s, 300, 7000, 0.8));
              sparkle(b, s + 5, 0.3, 0.6, 10, 0.16, 91, 103);
          }}},
        {"LUKeyS",
         {0.6, 0.7f,
          [](Buffer& b, std::uint64_t s) {
              const double f[] = {2300, 2750, 2450, 3100};
              for (int k = 0; k < 4; ++k)
                  S::place(b, 0.07 * k, 0.3, 0.5, S::clink(f[k], 15));
              S::place(b, 0, 0.3, 0.2, S::noiseBurst(s, 4000, 12000, 20));
          }}},
        {"LUOpenS",
         {1.4, 0.8f,
          [](Buffer& b, std::uint64_t s) {
              S::place(b, 0, 0.3, 0.8, S::thump(130, 60, 12));
              arpeggio(b, 0.15, 0.09, {67, 72, 76, 79, 84, 88}, 0.4, 4);
              for (int n : {60, 67, 76})
                  S::place(b, 0.6, 0.8, 0.2, S::pad(N(n), 0.05, 0.4, 0.8));
              sparkle(b, s, 0.4, 0.9, 14, 0.15, 93, 108);
          }}},
        {"LUWingsS",
         {0.7, 0.65f,
          [](Buffer& b, std::uint64_t s) {
              for (int k = 0; k < 3; ++k)
                  S::place(b, 0.22 * k, 0.2, 0.8,
                           S::whoosh(s + static_cast<std::uint64_t>(k), 250, 1800, 0.2));
              S::place(b, 0, 0.7, 0.12, S::bell(N(96), 3));
          }}},
    };
    return R;
}

}  // namespace

Buffer EffectLibrary::render(const std::string& name) {
    const Entry& e = recipes().at(name);
    Buffer b = Buffer::make(e.seconds, 1);
    e.recipe(b, seedOf(name));
    b.normalize(e.peak);
    b.fadeEnds(0.004);
    return b;
}

}  // namespace tools::sounds
