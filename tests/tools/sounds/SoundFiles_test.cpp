// The synthesised sounds the build wrote: every effect and music name has its file, each a
// 16-bit PCM WAV (or, for the native music player, Ogg Vorbis) that holds sound; the effects
// are short and all different; the music loops last 20 to 40 s and join without a seam.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "sounds/EffectLibrary.h"
#include "sounds/MusicComposer.h"
#include "sounds/RecipeBook.h"
#include "sounds/SoundNames.h"

namespace tools::sounds {
namespace {

// Reads back the sound files in the build directory and checks the recipes and names behind them.
// readWav walks the chunks of a WAV file and reports faults in the Wav it returns instead of
// throwing, so a test looks at ok before it uses the samples. SoundNames drives the parameterised
// tests: a name added there is looked up as a file and also has to have a recipe in the
// RecipeBook. The recipe tests work from the source directory or from short texts, whereas the
// file tests need the build to have written its sounds first.
const std::string APP_DIR = GF_BINARY_DIR;

struct Wav {
    bool ok = false;
    std::string error;
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<std::int16_t> samples;
    // The channels are interleaved, so 88200 samples in stereo at 44100 Hz are one second. A Wav
    // that failed before its fmt chunk has no channels and gives 0 instead of dividing by zero.
    double seconds() const { return channels ? double(samples.size()) / channels / rate : 0; }
    // Works in int because the magnitude of -32768 is 32768, which 16 bits cannot hold; such a
    // peak also fails the clipping check.
    int peak() const {
        int p = 0;
        for (std::int16_t s : samples)
            p = std::max(p, std::abs(int(s)));
        return p;
    }
};

// The top byte is cast before the shift: as a promoted int, a value of 128 or more shifted by 24
// would run into the sign bit. The caller has to make sure that four bytes are there.
std::uint32_t le32(const std::vector<unsigned char>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}
std::uint16_t le16(const std::vector<unsigned char>& b, std::size_t at) {
    return std::uint16_t(b[at] | (b[at + 1] << 8));
}

Wav readWav(const std::string& path) {
    Wav w;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        w.error = "missing " + path;
        return w;
    }
    const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
    // 44 bytes are the 12 of the RIFF header, 24 of a plain fmt chunk and 8 of a data header. The
    // size is tested first, as the tags are read from bytes that must exist.
    if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE") {
        w.error = "no RIFF/WAVE header";
        return w;
    }
    // The RIFF size leaves out the tag and the size field itself, hence the 8: a file of 1044
    // bytes states 1036.
    if (le32(b, 4) + 8 != b.size()) {
        w.error = "RIFF size does not match the file";
        return w;
    }
    bool fmt = false;
    // Goes on while a whole chunk header of 8 bytes fits; chunks with other tags are stepped over.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string tag(b.begin() + long(at), b.begin() + long(at) + 4);
        const std::uint32_t size = le32(b, at + 4);
        if (at + 8 + size > b.size()) {
            w.error = "chunk '" + tag + "' runs past the end";
            return w;
        }
        if (tag == "fmt ") {
            // Offsets count from the chunk tag, so the body starts at 8; the byte rate and block
            // size at 16 to 21 are skipped.
            w.format = le16(b, at + 8);
            w.channels = le16(b, at + 10);
            w.rate = int(le32(b, at + 12));
            w.bits = le16(b, at + 22);
            fmt = true;
        } else if (tag == "data" && fmt) {
            // Data counts only after fmt, so a file in the other order ends without samples and is
            // refused. Two bytes make a sample whatever bits says, an odd last byte is dropped,
            // and the conversion turns 0xFFFF into -1.
            for (std::size_t k = 0; k + 1 < size; k += 2)
                w.samples.push_back(std::int16_t(le16(b, at + 8 + k)));
        }
        // Chunks are padded to an even length that their size does not include: one of 5 bytes
        // moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    w.ok = fmt && !w.samples.empty();
    if (!w.ok)
        w.error = "no fmt or data chunk";
    return w;
}

class EffectFile : public ::testing::TestWithParam<std::string> {};

TEST_P(EffectFile, IsAShortAudibleMonoPcmWav) {
    const Wav w = readWav(APP_DIR + "/assets/sounds/" + GetParam() + ".wav");
    ASSERT_TRUE(w.ok) << w.error;
    EXPECT_EQ(w.format, 1);
    EXPECT_EQ(w.bits, 16);
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.rate, 44100);
    EXPECT_GE(w.seconds(), 0.03);
    EXPECT_LE(w.seconds(), 3.0);
    // Integer division: the peak has to exceed 3276, a tenth of full scale.
    EXPECT_GT(w.peak(), 32767 / 10) << "too quiet";
    EXPECT_LT(w.peak(), 32767) << "clipped";
    // Faded in and out: no click at either end.
    EXPECT_LT(std::abs(int(w.samples.front())), 200);
    EXPECT_LT(std::abs(int(w.samples.back())), 200);
}

// The sound name becomes the test name, so it has to keep to the letters, digits and underscores
// that gtest accepts.
INSTANTIATE_TEST_SUITE_P(Names, EffectFile, ::testing::ValuesIn(SoundNames::effects()),
                         [](const auto& info) { return info.param; });

TEST(SoundNames, ListsEveryEffectAndTrackOnce) {
    // Takes begin and end from two calls, which works only if effects() returns a reference to the
    // same list both times.
    std::set<std::string> all(SoundNames::effects().begin(), SoundNames::effects().end());
    EXPECT_EQ(SoundNames::effects().size(), 56u);
    // A name listed twice would leave the list at 56 but the set at 55.
    EXPECT_EQ(all.size(), 56u);
    // Tracks go into the set of effects, so a track named like an effect fails as well as a
    // repeated track.
    for (const std::string& m : SoundNames::music())
        EXPECT_TRUE(all.insert(m).second) << m;
    EXPECT_EQ(SoundNames::music(), (std::vector<std::string>{"MenuS", "GamePlayS"}));
}

TEST(SoundRecipes, HoldExactlyTheNamesTheGamePlays) {
    const RecipeBook book = RecipeBook::load(std::string(GF_SOURCE_DIR) + "/assets-src/sounds");
    std::set<std::string> effects, music;
    for (const auto& [name, recipe] : book.effects)
        effects.insert(name);
    for (const auto& [name, score] : book.music)
        music.insert(name);
    // Equality works both ways: a name without a recipe fails, and so does a recipe that no name
    // uses.
    EXPECT_EQ(effects,
              std::set<std::string>(SoundNames::effects().begin(), SoundNames::effects().end()));
    EXPECT_EQ(music, std::set<std::string>(SoundNames::music().begin(), SoundNames::music().end()));
    // An unknown name gives std::out_of_range, a logic error, whereas the faults in recipe texts
    // below are caught as std::runtime_error.
    EXPECT_THROW(EffectLibrary::render(book, "NoSuchS"), std::out_of_range);
    EXPECT_THROW(MusicComposer::render(book, "NoSuchS"), std::out_of_range);
}

struct BadRecipe {
    const char* name;
    const char* effects;
    const char* music;
    const char* message;
};

class RecipeErrors : public ::testing::TestWithParam<BadRecipe> {};

TEST_P(RecipeErrors, NameTheLine) {
    try {
        const RecipeBook book = RecipeBook::parse(GetParam().effects, GetParam().music);
        // A fault may come to light as late as rendering, so what parses is rendered too before
        // the case counts as accepted.
        for (const auto& [name, recipe] : book.effects)
            EffectLibrary::render(recipe);
        FAIL() << "accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

// Lines count from 1 within each text, and the text left empty has to pass without an error of its
// own. In BarTooFull the third line puts a note of 4 beats into a bar of 3. NoEnd is reported by
// the effect's name instead of a line, and ChordsMissing by one bar standing against no chords.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecipeErrors,
    ::testing::Values(
        BadRecipe{"UnknownVoice", "effect A 0.1 0.5\n  kazoo 0 0.1 1\nend\n", "", "line 2"},
        BadRecipe{"NoEnd", "effect A 0.1 0.5\n  bell 0 0.1 1\n", "", "A has no 'end'"},
        BadRecipe{"BadPitch", "effect A 0.1 0.5\n  bell 0 0.1 1 freq=H9\nend\n", "", "line 2"},
        BadRecipe{"BadNumber", "effect A 0.1 0.5\n  bell 0 x 1\nend\n", "", "line 2"},
        BadRecipe{"TooLong", "effect A 9 0.5\nend\n", "", "line 1"},
        BadRecipe{"BarTooFull", "",
                  "music M tempo 90 beats 3 style waltz\nchords C3\nbar C5:4\nend\n", "line 3"},
        BadRecipe{"ChordsMissing", "", "music M tempo 90 beats 3 style waltz\nbar C5:3\nend\n",
                  "one chord per bar"},
        BadRecipe{"UnknownStyle", "", "music M tempo 90 beats 3 style polka\n", "line 1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SoundRecipes, NoteNames) {
    // Twelve numbers make an octave, with C4 at 60: C#5 is 60 + 12 + 1 = 73 and Bb3 is 60 - 2 =
    // 58. -1 stands for no note, so C-1, which this count would put at 0, is refused.
    EXPECT_EQ(RecipeBook::noteNumber("A4"), 69);
    EXPECT_EQ(RecipeBook::noteNumber("C#5"), 73);
    EXPECT_EQ(RecipeBook::noteNumber("Bb3"), 58);
    EXPECT_EQ(RecipeBook::noteNumber("C-1"), -1);
    EXPECT_EQ(RecipeBook::noteNumber("440"), -1);
    EXPECT_DOUBLE_EQ(RecipeBook::pitch("A4"), 440.0);
    // A plain number is taken as the frequency itself.
    EXPECT_DOUBLE_EQ(RecipeBook::pitch("1250"), 1250.0);
}

TEST(SoundFiles, EveryEffectSoundsDifferent) {
    // Keeps whole sample lists, so two effects count as equal only when they agree in length and
    // in each sample.
    std::set<std::vector<std::int16_t>> seen;
    for (const std::string& name : SoundNames::effects()) {
        const Wav w = readWav(APP_DIR + "/assets/sounds/" + name + ".wav");
        ASSERT_TRUE(w.ok) << name << ": " << w.error;
        EXPECT_TRUE(seen.insert(w.samples).second) << name << " repeats another effect";
    }
}

class MusicFile : public ::testing::TestWithParam<std::string> {};

TEST_P(MusicFile, EmbeddedLoopIsStereoAndSeamless) {
    const Wav w = readWav(APP_DIR + "/assets/sounds/" + GetParam() + ".wav");
    ASSERT_TRUE(w.ok) << w.error;
    EXPECT_EQ(w.channels, 2);
    EXPECT_EQ(w.rate, 44100);
    EXPECT_GE(w.seconds(), 20.0);
    EXPECT_LE(w.seconds(), 40.0);
    EXPECT_GT(w.peak(), 32767 / 2);
    // The step from the last frame back to the first is no bigger than steps inside the loop.
    const std::size_t frames = w.samples.size() / 2;
    // Channel c of frame f lies at f * 2 + c. The step over the seam is kept out of biggest, or it
    // would be compared with itself.
    for (std::size_t c = 0; c < 2; ++c) {
        int biggest = 0;
        for (std::size_t f = 1; f < frames; ++f)
            biggest =
                std::max(biggest, std::abs(w.samples[f * 2 + c] - w.samples[(f - 1) * 2 + c]));
        const int seam = std::abs(w.samples[c] - w.samples[(frames - 1) * 2 + c]);
        EXPECT_LE(seam, biggest) << "channel " << c;
        EXPECT_GT(std::abs(int(w.samples[c])) + std::abs(int(w.samples[(frames - 1) * 2 + c])), 0)
            << "a loop that starts and ends in silence is no test of the seam";
    }
}

TEST_P(MusicFile, NativePlayerFileIsOggVorbisOfTheSameLoop) {
    const std::string path = APP_DIR + "/assets_android_only/ogg/" + GetParam() + ".ogg";
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "missing " << path;
    char magic[4] = {};
    in.read(magic, 4);
    // The four bytes have no terminating null, so the length is passed. A shorter file leaves
    // zeros in the array and does not match.
    EXPECT_EQ(std::string(magic, 4), "OggS");
    OggVorbis_File vf;
    ASSERT_EQ(ov_fopen(path.c_str(), &vf), 0) << "not a vorbis stream";
    // -1 asks for the current logical stream. The structure belongs to vf, so it is read before
    // ov_clear.
    const vorbis_info* info = ov_info(&vf, -1);
    EXPECT_EQ(info->channels, 2);
    EXPECT_EQ(info->rate, 44100);
    const double seconds = ov_time_total(&vf, -1);
    // Frees the decoder and closes the file; seconds is a copy and stays valid.
    ov_clear(&vf);
    const Wav w = readWav(APP_DIR + "/assets/sounds/" + GetParam() + ".wav");
    ASSERT_TRUE(w.ok);
    // 0.05 s is 2205 frames at 44100 Hz.
    EXPECT_NEAR(seconds, w.seconds(), 0.05);
}

// Both MusicFile tests run for each track, so two names make four tests.
INSTANTIATE_TEST_SUITE_P(Names, MusicFile, ::testing::ValuesIn(SoundNames::music()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace tools::sounds
