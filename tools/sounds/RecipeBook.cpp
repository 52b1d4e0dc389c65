/*
 * Parses the two recipe texts into the effects and music maps of a RecipeBook. parse reads each
 * text line by line with a small state machine: `open` is null between recipes and points at the
 * recipe being filled until its "end". Structure, numbers, voice kinds and notes of the score are
 * checked here with the line number in the error, while the key=value parameters of voices stay
 * text until EffectLibrary reads them. noteNumber and pitch are shared with that renderer, so note
 * names mean the same in both places.
 */
#include "sounds/RecipeBook.h"

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace tools::sounds {

namespace {

// An empty file is no error; it gives an empty text, and parse then adds no recipes from it.
std::string readAll(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot open sound recipes " + path);
    std::ostringstream b;
    b << in.rdbuf();
    return b.str();
}

// The whole text must be a number: for "1.5s" stod uses 3 of 4 characters, so it is refused. Both
// exceptions of stod, for no number and for out of range, are logic_errors and end in the same
// message.
double number(const std::string& text, const std::string& where) {
    try {
        std::size_t used = 0;
        const double v = std::stod(text, &used);
        if (used == text.size())
            return v;
    } catch (const std::logic_error&) {
    }
    throw std::runtime_error(where + ": '" + text + "' is no number");
}

// A comment starts with a '#' at the start of a word, so sharps (F#5) stay notes.
void stripComment(std::string& line) {
    for (std::size_t at = 0; at < line.size(); ++at) {
        if (line[at] == '#' && (at == 0 || line[at - 1] == ' ' || line[at - 1] == '\t')) {
            line.erase(at);
            return;
        }
    }
}

// Must match the branches of renderVoice in EffectLibrary.cpp. Checking here reports a misspelt
// voice when the book is read and not only when the effect is rendered.
const std::set<std::string> VOICES = {"bell",  "fmbell", "pluck",  "pad",   "thump",   "sweep",
                                      "noise", "whoosh", "sleigh", "clink", "sparkle", "arp"};

}  // namespace

int RecipeBook::noteNumber(const std::string& text) {
    // Semitones above C, since octave numbers change at C and not at A.
    static const int SEMITONE[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (text.size() < 2 || text[0] < 'A' || text[0] > 'G')
        return -1;
    // May leave 0..11 after the accidental, which still works out: Cb4 is 12 * 5 - 1 = 59, the
    // same as B3, and B#3 is 48 + 12 = 60, the same as C4.
    int semis = SEMITONE[text[0] - 'A'];
    std::size_t at = 1;
    if (text[at] == '#') {
        ++semis;
        ++at;
    } else if (text[at] == 'b') {
        --semis;
        ++at;
    }
    // Catches a name with an accidental but no octave, such as "C#".
    if (at >= text.size())
        return -1;
    int octave = 0;
    // Only digits are accepted, so there are no negative octaves. The lowest result is 11 for Cb0,
    // which keeps -1 free to mean "no note".
    for (; at < text.size(); ++at) {
        if (text[at] < '0' || text[at] > '9')
            return -1;
        octave = octave * 10 + (text[at] - '0');
    }
    return 12 * (octave + 1) + semis;
}

// Equal temperament around A4 = 69: A5 is 81, so 440 * 2^(12/12) = 880. A text that is no note
// name is read as Hz; the two can't be confused, because a note starts with a letter from A to G.
double RecipeBook::pitch(const std::string& text) {
    const int note = noteNumber(text);
    if (note >= 0)
        return 440.0 * std::pow(2.0, (note - 69) / 12.0);
    return number(text, "pitch");
}

RecipeBook RecipeBook::parse(const std::string& effectsText, const std::string& musicText) {
    RecipeBook book;
    {
        std::istringstream in(effectsText);
        std::string line;
        int no = 0;
        EffectRecipe* open = nullptr;
        while (std::getline(in, line)) {
            // Counted before blank and comment lines are skipped, so the number matches the line
            // in an editor.
            ++no;
            const std::string where = "effects.txt line " + std::to_string(no);
            stripComment(line);
            std::istringstream words(line);
            std::string first;
            if (!(words >> first))
                continue;
            if (!open) {
                if (first != "effect")
                    throw std::runtime_error(where + ": expected 'effect'");
                EffectRecipe r;
                std::string seconds, peak;
                if (!(words >> r.name >> seconds >> peak))
                    throw std::runtime_error(where + ": expected effect <name> <seconds> <peak>");
                r.seconds = number(seconds, where);
                r.peak = static_cast<float>(number(peak, where));
                // An effect is longer than 0 and at most 5 seconds, with a peak above 0 and at
                // most 1.
                if (r.seconds <= 0 || r.seconds > 5 || r.peak <= 0 || r.peak > 1)
                    throw std::runtime_error(where + ": length or peak out of range");
                if (book.effects.count(r.name))
                    throw std::runtime_error(where + ": " + r.name + " twice");
                // The pointer stays valid while further recipes are added, because a std::map
                // doesn't move its elements.
                open = &book.effects[r.name];
                *open = r;
                continue;
            }
            if (first == "end") {
                open = nullptr;
                continue;
            }
            // Also catches a forgotten "end": the next "effect" line is then taken for a voice and
            // refused.
            if (!VOICES.count(first))
                throw std::runtime_error(where + ": unknown voice '" + first + "'");
            VoiceLine v;
            v.kind = first;
            // Kept so that errors found later, while rendering, can still name the recipe line.
            v.line = no;
            std::string start, duration, gain;
            if (!(words >> start >> duration >> gain))
                throw std::runtime_error(where + ": expected <voice> <start> <duration> <gain>");
            v.start = number(start, where);
            v.duration = number(duration, where);
            v.gain = number(gain, where);
            std::string kv;
            while (words >> kv) {
                // Splits at the first '='. An empty key is refused but an empty value is stored,
                // and if a key comes twice on a line the last one wins.
                const auto eq = kv.find('=');
                if (eq == std::string::npos || eq == 0)
                    throw std::runtime_error(where + ": expected key=value, got '" + kv + "'");
                v.params[kv.substr(0, eq)] = kv.substr(eq + 1);
            }
            open->voices.push_back(std::move(v));
        }
        if (open)
            throw std::runtime_error("effects.txt: " + open->name + " has no 'end'");
    }
    {
        std::istringstream in(musicText);
        std::string line;
        int no = 0;
        MusicScore* open = nullptr;
        while (std::getline(in, line)) {
            ++no;
            const std::string where = "music.txt line " + std::to_string(no);
            stripComment(line);
            std::istringstream words(line);
            std::string first;
            if (!(words >> first))
                continue;
            if (!open) {
                MusicScore s;
                std::string t, tempo, b, beats, st;
                // The fixed words tempo, beats and style are read like values and compared
                // afterwards, so they must stand in exactly this order.
                if (first != "music" ||
                    !(words >> s.name >> t >> tempo >> b >> beats >> st >> s.style) ||
                    t != "tempo" || b != "beats" || st != "style")
                    throw std::runtime_error(
                        where + ": expected music <name> tempo <n> beats <n> style <s>");
                s.tempo = number(tempo, where);
                s.beatsPerBar = static_cast<int>(number(beats, where));
                if (s.style != "waltz" && s.style != "sleighride")
                    throw std::runtime_error(where + ": unknown style '" + s.style + "'");
                open = &book.music[s.name];
                *open = s;
                continue;
            }
            if (first == "end") {
                // The composer reads chords[bar] for each bar without a check of its own and takes
                // the loop's length from the bars, so unequal counts or an empty score must not
                // get past this point.
                if (open->bars.size() != open->chords.size() || open->bars.empty())
                    throw std::runtime_error(where + ": " + open->name +
                                             " needs one chord per bar");
                open = nullptr;
                continue;
            }
            if (first == "chords") {
                std::string c;
                while (words >> c) {
                    // "A3m" is 57 and minor. The size test leaves room for a letter and an octave
                    // before the m. Chords may be spread over several lines, as each line appends
                    // to the list.
                    const bool minor = c.size() > 2 && c.back() == 'm';
                    const int root = noteNumber(minor ? c.substr(0, c.size() - 1) : c);
                    if (root < 0)
                        throw std::runtime_error(where + ": '" + c + "' is no chord");
                    open->chords.emplace_back(root, minor);
                }
                continue;
            }
            if (first != "bar")
                throw std::runtime_error(where + ": expected chords, bar or end");
            std::vector<ScoreNote> bar;
            double total = 0;
            std::string n;
            while (words >> n) {
                const auto colon = n.find(':');
                if (colon == std::string::npos)
                    throw std::runtime_error(where + ": expected <note>:<beats>");
                ScoreNote note;
                const std::string name = n.substr(0, colon);
                // A rest has the same value as a failed note name, so the check below looks at the
                // text as well.
                note.midi = name == "-" ? -1 : noteNumber(name);
                if (name != "-" && note.midi < 0)
                    throw std::runtime_error(where + ": '" + name + "' is no note");
                note.beats = number(n.substr(colon + 1), where);
                total += note.beats;
                bar.push_back(note);
            }
            // The tune must fill its bar exactly, as in "C5:1.5 D5:0.5 E5:1" for 3 beats, or it
            // would drift from the bass. The tolerance covers floating-point rounding only: three
            // notes of 0.333 make 0.999 and are refused.
            if (std::fabs(total - open->beatsPerBar) > 1e-9)
                throw std::runtime_error(where + ": the bar holds " + std::to_string(total) +
                                         " beats");
            open->bars.push_back(std::move(bar));
        }
        if (open)
            throw std::runtime_error("music.txt: " + open->name + " has no 'end'");
    }
    return book;
}

// Both files must be readable, even if only effects or only music is wanted.
RecipeBook RecipeBook::load(const std::string& folder) {
    return parse(readAll(folder + "/effects.txt"), readAll(folder + "/music.txt"));
}

}  // namespace tools::sounds
