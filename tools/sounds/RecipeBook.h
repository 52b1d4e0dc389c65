#pragma once
// The sound recipes of assets-src/sounds: what each effect is made of, and the scores of the
// music loops.
//
// Effects (effects.txt):
//   effect <Name> <seconds> <peak>
//     <voice> <start s> <duration s> <gain> [key=value ...]
//   end
// Voices: bell fmbell pluck pad thump sweep noise whoosh sleigh clink (the instruments of Synth),
// sparkle (`count` short high bells between notes `low` and `high` spread over the duration)
// and arp (bells on `notes`, one every `step` seconds). Pitches are in Hz or note names (A4 =
// 440 Hz, C#5, Bb3). Any voice repeats with repeat=<n> every=<s>, optionally gapscale=<k> (each
// gap k times the last), gainstep=<d> and semis=<n> (pitch step per repeat).
//
// A '#' at the start of a word begins a comment.
//
// Music (music.txt):
//   music <Name> tempo <beats a minute> beats <per bar> style <waltz|sleighride>
//   chords <root>[m] ...          one chord a bar, roots as note names, "m" for minor
//   bar <note>:<beats> ...         one line per bar: the tune, rests as "-:<beats>"
//   end
#include <map>
#include <string>
#include <vector>

namespace tools::sounds {

struct VoiceLine {
    std::string kind;
    double start = 0;
    double duration = 0;
    double gain = 1;
    std::map<std::string, std::string> params;
    int line = 0;
};

struct EffectRecipe {
    std::string name;
    double seconds = 0;
    float peak = 0.7f;
    std::vector<VoiceLine> voices;
};

struct ScoreNote {
    int midi = -1;  // -1: rest
    double beats = 0;
};

struct MusicScore {
    std::string name;
    double tempo = 120;
    int beatsPerBar = 4;
    std::string style;
    std::vector<std::pair<int, bool>> chords;  // root (MIDI), minor
    std::vector<std::vector<ScoreNote>> bars;
};

class RecipeBook {
public:
    std::map<std::string, EffectRecipe> effects;
    std::map<std::string, MusicScore> music;

    // Both throw std::runtime_error naming the file's line for a malformed recipe.
    static RecipeBook parse(const std::string& effectsText, const std::string& musicText);
    static RecipeBook load(const std::string& folder);

    // "A4" -> 69, "C#5" -> 73, "Bb3" -> 58; -1 when the text is no note name.
    static int noteNumber(const std::string& text);
    // A pitch parameter: Hz, or a note name.
    static double pitch(const std::string& text);
};

}  // namespace tools::sounds
