// Reading library documents: fields, defaults, derived values, the missing-field rule and the
// faults of a document.
#include <gtest/gtest.h>

#include "platform/core/BoundedJson.h"
#include "zentrope/LibraryFixture.h"
#include "zentrope/mold/AtlasMold.h"
#include "zentrope/mold/Files.h"
#include "zentrope/mold/KeyframeMold.h"
#include "zentrope/mold/LibraryMold.h"
#include "zentrope/mold/Require.h"
#include "zentrope/mold/ZentropeError.h"

using namespace zentrope::mold;
using namespace zentrope_test;

namespace {

// Catches only ZentropeError; an exception of another type goes on and fails the test. When
// nothing is thrown, the returned text matches no expected message, so a missing fault shows up as
// a failed comparison.
std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const ZentropeError& e) {
        return e.what();
    }
    return "(no error)";
}

// One layer of five frames: the first key frame shows "a" on frames 0 and 1, the second is empty
// and covers 2 to 4. The tables of faults below reach into this document by position, so a change
// of its shape has to be followed there.
json validDocument() {
    return document({movie(
        "m", {layer("l1", {keyframe(0, 2, {{"ref", "a"}, {"label", "go"}}), keyframe(2, 3)})})});
}

}  // namespace

TEST(KeyframeMold, OnlyIndexAndDurationReadsAsAnEmptyKeyframeWithDefaults) {
    auto k = KeyframeMold::fromJSON(keyframe(3, 4));
    EXPECT_EQ(k.index, 3);
    EXPECT_EQ(k.duration, 4);
    // Empty means that no symbol is shown; the key frame still takes up its frames.
    EXPECT_TRUE(k.isEmpty());
    EXPECT_EQ(k.x, 0);
    EXPECT_EQ(k.y, 0);
    EXPECT_EQ(k.scaleX, 1);
    EXPECT_EQ(k.scaleY, 1);
    EXPECT_EQ(k.skewX, 0);
    EXPECT_EQ(k.skewY, 0);
    EXPECT_EQ(k.pivotX, 0);
    EXPECT_EQ(k.pivotY, 0);
    EXPECT_EQ(k.alpha, 1);
    EXPECT_TRUE(k.visible);
    EXPECT_TRUE(k.tweened);
    EXPECT_EQ(k.ease, 0);
    EXPECT_FALSE(k.label);
    // The tint is kept twice: tintColor is the text as written, tint the number read from it. Both
    // are absent here rather than set to white.
    EXPECT_FALSE(k.tintColor);
    EXPECT_FALSE(k.tint);
    EXPECT_FALSE(k.hasColorMultipliers());
    EXPECT_FALSE(k.hasColorOffsets());
}

// Location and pivot are lengths in the picture's units and shrink with it, as 386.995 * 0.5 =
// 193.4975. Scale is a ratio and skew an angle, so neither may be multiplied.
TEST(KeyframeMold, MultiplierAppliesToLocationAndPivotOnly) {
    auto k = KeyframeMold::fromJSON(keyframe(0, 1,
                                             {{"ref", "a"},
                                              {"loc", {386.995, 55.6435}},
                                              {"scale", {152.4975, 1.1303}},
                                              {"skew", {0.5, 0.25}},
                                              {"pivot", {10, 20}}}),
                                    0.5);
    EXPECT_DOUBLE_EQ(k.x, 193.4975);
    EXPECT_DOUBLE_EQ(k.y, 27.82175);
    EXPECT_DOUBLE_EQ(k.scaleX, 152.4975);
    EXPECT_DOUBLE_EQ(k.scaleY, 1.1303);
    EXPECT_DOUBLE_EQ(k.skewX, 0.5);
    // The two skews differ, which shows that the rotation is taken from the first one.
    EXPECT_DOUBLE_EQ(k.rotation(), 0.5);
    EXPECT_DOUBLE_EQ(k.pivotX, 5);
    EXPECT_DOUBLE_EQ(k.pivotY, 10);
}

TEST(KeyframeMold, RealsAreCutToWholeFrames) {
    // The extra fields overwrite the 0 and 1 given before them. Rounding instead of cutting would
    // give 3 and 4.
    auto k = KeyframeMold::fromJSON(keyframe(0, 1, {{"index", 2.9}, {"duration", 3.7}}));
    EXPECT_EQ(k.index, 2);
    EXPECT_EQ(k.duration, 3);
}

struct TintCase {
    const char* text;
    // Absent for a text that is readable but leaves the image as it is.
    std::optional<std::uint32_t> tint;
};

class TintColors : public testing::TestWithParam<TintCase> {};

TEST_P(TintColors, ReadAsTheToolsWriteThem) {
    auto c = GetParam();
    auto k = KeyframeMold::fromJSON(keyframe(0, 1, {{"ref", "a"}, {"tintColor", c.text}}));
    EXPECT_EQ(k.tint, c.tint) << c.text;
    // The text is kept exactly as written, prefix and letter case included, even when no tint
    // results from it.
    EXPECT_EQ(k.tintColor, std::string(c.text));
}

// The digits may follow "#", "0x", "0X" or nothing, in either letter case. White changes nothing
// and so counts as no tint. Black is a real tint with the value 0, which is why the field is an
// optional and 0 cannot stand for "none".
INSTANTIATE_TEST_SUITE_P(
    Forms, TintColors,
    testing::Values(TintCase{"#2F6FD0", 0x2F6FD0}, TintCase{"0x2f6fd0", 0x2F6FD0},
                    TintCase{"0X123456", 0x123456}, TintCase{"A0A8B4", 0xA0A8B4},
                    TintCase{"0xFFFFFF", std::nullopt}, TintCase{"#FFFFFF", std::nullopt},
                    TintCase{"000000", 0x000000}));

TEST(KeyframeMold, AnUnreadableTintColourIsAFaultOfTheDocument) {
    // A colour needs exactly six hexadecimal digits after its prefix. "#12345" has five,
    // "0x1234567" has seven, and "#GG0000" has the right length but letters outside the range.
    for (const char* bad : {"#12345", "0x1234567", "red", "#GG0000", "", "#"}) {
        // Kept in a variable because the message quotes the key frame, and the expected text is
        // built from the same object.
        json k = keyframe(0, 1, {{"ref", "a"}, {"tintColor", bad}});
        EXPECT_EQ(errorOf([&] { KeyframeMold::fromJSON(k); }),
                  "Invalid tint colour '" + std::string(bad) + "' in " + k.dump())
            << bad;
    }
}

TEST(KeyframeMold, WritesOnlyWhatDiffersFromTheDefaults) {
    auto k = KeyframeMold::fromJSON(
        keyframe(2, 3, {{"ref", "a"}, {"loc", {1.123456, 0}}, {"visible", false}, {"label", "x"}}));
    json out = k.toJSON();
    // The location is rounded to four decimals, 1.123456 to 1.1235, and written as a pair even
    // though y is at its default. A key frame with a symbol also gets a tintColor, white when none
    // was read.
    EXPECT_EQ(out, json({{"index", 2},
                         {"duration", 3},
                         {"ref", "a"},
                         {"loc", {1.1235, 0.0}},
                         {"visible", false},
                         {"tintColor", "0xFFFFFF"},
                         {"label", "x"}}));
    // Without a symbol the colour is left out as well. Index and duration are written even at 0
    // and 1, since reading requires them.
    auto empty = KeyframeMold::fromJSON(keyframe(0, 1, {{"label", "only"}})).toJSON();
    EXPECT_EQ(empty, json({{"index", 0}, {"duration", 1}, {"label", "only"}}));
}

// isNamespaced holds only for the boolean true, so the text "true" reads as false. For flipbook
// the presence of the field is enough, so even a value of false turns it on.
TEST(LibraryMold, FlagsReadStrictlyOrByPresence) {
    json doc = validDocument();
    doc["isNamespaced"] = "true";
    doc["movies"][0]["layers"][0]["flipbook"] = false;
    auto lib = LibraryMold::fromJSON(doc);
    EXPECT_FALSE(lib.isNamespaced);
    EXPECT_TRUE(lib.movies[0]->layers[0].flipbook);
    EXPECT_TRUE(lib.movies[0]->flipbook());
    // The format when the document names none.
    EXPECT_EQ(lib.textureFormat, "png");
    doc["isNamespaced"] = true;
    doc["textureFormat"] = "atf";
    lib = LibraryMold::fromJSON(doc);
    EXPECT_TRUE(lib.isNamespaced);
    EXPECT_EQ(lib.textureFormat, "atf");
}

TEST(LibraryMold, BestTextureGroupIsTheLargestNotAboveTheRequest) {
    json doc = validDocument();
    json g = doc["textureGroups"][0];
    doc["textureGroups"] = json::array();
    // Added out of order on purpose, so that the check of the sorting below means something.
    for (int sf : {4, 1, 2}) {
        g["scaleFactor"] = sf;
        doc["textureGroups"].push_back(g);
    }
    auto lib = LibraryMold::fromJSON(doc);
    // For 3 the candidates are 1 and 2, and the larger wins. For 0 no group is small enough, so
    // the smallest is given; for 8 the largest there is.
    EXPECT_EQ(lib.bestTextureGroupForScaleFactor(3)->scaleFactor, 2);
    EXPECT_EQ(lib.bestTextureGroupForScaleFactor(0)->scaleFactor, 1);
    EXPECT_EQ(lib.bestTextureGroupForScaleFactor(8)->scaleFactor, 4);
    EXPECT_EQ(lib.textureGroups.front().scaleFactor, 1);  // sorted in place
    lib.textureGroups.clear();
    // Without groups the result is null, which a caller has to expect.
    EXPECT_EQ(lib.bestTextureGroupForScaleFactor(1), nullptr);
}

// The factor is the number between "@" and "x" just before the file extension; a query after the
// extension does not disturb it. Without digits or without the "@" the factor is 1.
TEST(AtlasMold, ScaleFactorComesFromTheFileName) {
    EXPECT_EQ(AtlasMold::extractScaleFactor("folder/sheet@2x.png"), 2);
    EXPECT_EQ(AtlasMold::extractScaleFactor("sheet@12x.png?v=1"), 12);
    EXPECT_EQ(AtlasMold::extractScaleFactor("sheet@x.png"), 1);
    EXPECT_EQ(AtlasMold::extractScaleFactor("sheet2x.png"), 1);
    EXPECT_EQ(AtlasMold::extractScaleFactor("sheet.png"), 1);
    // The reverse direction: factor 1 has no suffix, in line with a plain name being read as 1.
    EXPECT_EQ(AtlasMold::scaleFactorSuffix(1), "");
    EXPECT_EQ(AtlasMold::scaleFactorSuffix(4), "@4x");
}

TEST(MovieMold, FramesAndLabels) {
    json doc = document({movie(
        "m",
        {layer("short", {keyframe(0, 1, {{"ref", "a"}})}),
         layer("long", {keyframe(0, 60, {{"label", "a1"}}), keyframe(60, 60, {{"label", "mid"}})}),
         layer("more", {keyframe(0, 119), keyframe(119, 1, {{"label", "end"}})})})});
    auto lib = LibraryMold::fromJSON(doc);
    auto& m = *lib.movies[0];
    // The longest layer decides: the three layers end after 1, 120 and 120 frames.
    EXPECT_EQ(m.frames(), 120);
    // The table of labels is filled by a call of its own and holds one list for each frame, empty
    // where a frame has no label.
    m.fillLabels();
    ASSERT_EQ(m.labels.size(), 120u);
    // The built-in names for the first and last frame come before the labels from the document.
    // The last frame is 119, one less than the count.
    EXPECT_EQ(m.labels[0], (std::vector<std::string>{MovieMold::FIRST_FRAME, "a1"}));
    EXPECT_EQ(m.labels[60], (std::vector<std::string>{"mid"}));
    EXPECT_EQ(m.labels[119], (std::vector<std::string>{MovieMold::LAST_FRAME, "end"}));
    EXPECT_TRUE(m.labels[1].empty());

    json one = document({movie("o", {layer("l", {keyframe(0, 1)})})});
    auto lib1 = LibraryMold::fromJSON(one);
    lib1.movies[0]->fillLabels();
    // The only frame is both first and last and carries both names, the first one in front.
    EXPECT_EQ(lib1.movies[0]->labels[0],
              (std::vector<std::string>{MovieMold::FIRST_FRAME, MovieMold::LAST_FRAME}));
    // Without layers there are no frames, so not even the built-in names are entered.
    MovieMold none;
    none.fillLabels();
    EXPECT_TRUE(none.labels.empty());
    EXPECT_EQ(none.frames(), 0);
}

TEST(MovieMold, ScaledCopyMultipliesPositionsAndDropsLabels) {
    auto lib = LibraryMold::fromJSON(document({movie(
        "m",
        {layer("l",
               {keyframe(
                   0, 1,
                   {{"ref", "a"}, {"loc", {10, 20}}, {"pivot", {2, 4}}, {"scale", {2, 2}}})})})}));
    // Filled first, so that the empty list of the copy shows that labels are not carried over. A
    // scaled copy needs its own fillLabels call before its labels are used.
    lib.movies[0]->fillLabels();
    auto copy = lib.movies[0]->scale(0.5);
    const auto& k = copy.layers[0].keyframes[0];
    EXPECT_DOUBLE_EQ(k.x, 5);
    EXPECT_DOUBLE_EQ(k.y, 10);
    EXPECT_DOUBLE_EQ(k.pivotX, 1);
    EXPECT_DOUBLE_EQ(k.scaleX, 2);
    EXPECT_TRUE(copy.labels.empty());
}

TEST(LayerMold, KeyframeForFrame) {
    // The first key frame starts at frame 2, so the length is the end of the last one, 6 + 4 = 10,
    // and not the sum of the durations, which is 8.
    auto l = LayerMold::fromJSON(layer("l", {keyframe(2, 3), keyframe(5, 1), keyframe(6, 4)}));
    EXPECT_EQ(l.frames(), 10);
    // A frame before the first key frame gives the first one, and a frame past the end gives the
    // last. Frame 4 is still the first key frame's, as it covers 2 to 4. Only a layer without key
    // frames gives null.
    EXPECT_EQ(l.keyframeForFrame(0)->index, 2);
    EXPECT_EQ(l.keyframeForFrame(4)->index, 2);
    EXPECT_EQ(l.keyframeForFrame(5)->index, 5);
    EXPECT_EQ(l.keyframeForFrame(99)->index, 6);
    EXPECT_EQ(LayerMold::fromJSON(layer("e", {})).keyframeForFrame(0), nullptr);
}

// Only presence is checked here: a field holding null passes and is handed back.
TEST(Require, NullPassesAbsentFails) {
    json o = {{"a", nullptr}};
    EXPECT_TRUE(require(o, "a").is_null());
    EXPECT_EQ(errorOf([&] { require(o, "b"); }), "Required field 'b' not present in {\"a\":null}");
}

// Every required field, removed from an otherwise valid document.
struct MissingCase {
    // A JSON pointer to the object that loses the field, so that one test body can reach each
    // level of the document.
    const char* pointer;
    const char* field;
};

class MissingField : public testing::TestWithParam<MissingCase> {};

TEST_P(MissingField, FailsTheWholeBuildWithTheFieldNamed) {
    auto c = GetParam();
    json doc = validDocument();
    json::json_pointer at(c.pointer);
    doc[at].erase(c.field);
    // Built after the field is erased, because the message quotes the object as the reader finds
    // it. The quoted part goes through the same shortening as in the message, so long objects
    // compare equal too.
    std::string expected = "Required field '" + std::string(c.field) + "' not present in " +
                           platform::core::BoundedJson::excerpt(doc[at]);
    // Set by the callback passed to the loader. A faulty document must fail before that callback
    // runs, so no caller gets hold of a half-built library.
    bool handedOut = false;
    EXPECT_EQ(errorOf([&] {
                  zentrope::display::LibraryLoaderSeparetly::loadLibrary(&doc, whiteAtlas(), 1,
                                                                         [&] { handedOut = true; });
              }),
              expected);
    EXPECT_FALSE(handedOut);
}

// Some cases point at a later key frame or texture, which shows that the check goes through the
// lists and does not stop at their first element.
INSTANTIATE_TEST_SUITE_P(
    EveryRequiredField, MissingField,
    testing::Values(MissingCase{"", "frameRate"}, MissingCase{"", "md5"}, MissingCase{"", "movies"},
                    MissingCase{"", "textureGroups"}, MissingCase{"/movies/0", "id"},
                    MissingCase{"/movies/0", "layers"}, MissingCase{"/movies/0/layers/0", "name"},
                    MissingCase{"/movies/0/layers/0", "keyframes"},
                    MissingCase{"/movies/0/layers/0/keyframes/0", "index"},
                    MissingCase{"/movies/0/layers/0/keyframes/1", "duration"},
                    MissingCase{"/textureGroups/0", "scaleFactor"},
                    MissingCase{"/textureGroups/0", "atlases"},
                    MissingCase{"/textureGroups/0/atlases/0", "file"},
                    MissingCase{"/textureGroups/0/atlases/0", "textures"},
                    MissingCase{"/textureGroups/0/atlases/0/textures/1", "symbol"},
                    MissingCase{"/textureGroups/0/atlases/0/textures/0", "rect"},
                    MissingCase{"/textureGroups/0/atlases/0/textures/2", "origin"},
                    MissingCase{"/textureGroups/0/atlases/0/textures/0", "tint_color"}));

// Faults of the document other than a missing field.
struct FaultCase {
    const char* name;
    // Changes a fresh valid document in place, so each case holds a single fault.
    std::function<void(json&)> spoil;
    // Only the start is compared, since many messages go on with a quotation of the faulty object.
    const char* message;  // the start of the message
};

class DocumentFault : public testing::TestWithParam<FaultCase> {};

TEST_P(DocumentFault, IsAnErrorAndNoLibrary) {
    const auto& c = GetParam();
    json doc = validDocument();
    c.spoil(doc);
    bool handedOut = false;
    auto message = errorOf([&] {
        zentrope::display::LibraryLoaderSeparetly::loadLibrary(&doc, whiteAtlas(), 1,
                                                               [&] { handedOut = true; });
    });
    // rfind with position 0 looks for the text at the very start only, so 0 means that the message
    // begins with it.
    EXPECT_EQ(message.rfind(c.message, 0), 0u) << c.name << ": " << message;
    EXPECT_FALSE(handedOut);
}

// In the valid document the second key frame has to begin at frame 2, where the first one ends. An
// index of 3 therefore leaves a gap, and an index of 1 overlaps.
INSTANTIATE_TEST_SUITE_P(
    Faults, DocumentFault,
    testing::Values(
        FaultCase{"zero duration",
                  [](json& d) { d["movies"][0]["layers"][0]["keyframes"][1]["duration"] = 0; },
                  "Orrin: keyframe at frame 2 of layer 'l1' lasts 0 frames"},
        FaultCase{"gap", [](json& d) { d["movies"][0]["layers"][0]["keyframes"][1]["index"] = 3; },
                  "Orrin: keyframe at frame 3 of layer 'l1' should begin at frame 2"},
        FaultCase{"overlap",
                  [](json& d) { d["movies"][0]["layers"][0]["keyframes"][1]["index"] = 1; },
                  "Orrin: keyframe at frame 1 of layer 'l1' should begin at frame 2"},
        FaultCase{"negative start",
                  [](json& d) { d["movies"][0]["layers"][0]["keyframes"][0]["index"] = -1; },
                  "Orrin: keyframe at frame -1 of layer 'l1' begins before frame 0"},
        FaultCase{"text index",
                  [](json& d) { d["movies"][0]["layers"][0]["keyframes"][0]["index"] = "0"; },
                  "Field 'index' is not a number in "},
        FaultCase{"short loc",
                  [](json& d) { d["movies"][0]["layers"][0]["keyframes"][0]["loc"] = {1}; },
                  "Field 'loc' is not a list of 2 numbers in "},
        FaultCase{"short rect",
                  [](json& d) {
                      // A rectangle needs four numbers. Three are of the right type, so this is
                      // caught by the length of the list.
                      d["textureGroups"][0]["atlases"][0]["textures"][0]["rect"] = {1, 2, 3};
                  },
                  "Field 'rect' is not a list of 4 numbers in "},
        FaultCase{"layers not a list", [](json& d) { d["movies"][0]["layers"] = json::object(); },
                  "Field 'layers' is not a list in "},
        FaultCase{"id not a text", [](json& d) { d["movies"][0]["id"] = 7; },
                  "Field 'id' is not a text in "},
        FaultCase{"zero frame rate", [](json& d) { d["frameRate"] = 0; },
                  "Field 'frameRate' is not above 0 in library"},
        FaultCase{
            "bad tint",
            [](json& d) { d["movies"][0]["layers"][0]["keyframes"][0]["tintColor"] = "blue"; },
            "Invalid tint colour 'blue' in "},
        FaultCase{
            "image without region",
            [](json& d) { d["textureGroups"][0]["atlases"][0]["textures"][0]["symbol"] = "zz"; },
            "zz no have texture"},
        FaultCase{"duration of two billion frames",
                  [](json& d) {
                      // The number still fits a signed 32-bit integer, so the limit of 36000
                      // frames is what refuses it.
                      d["movies"][0]["layers"][0]["keyframes"][1]["duration"] = 2'000'000'000;
                  },
                  "Orrin: keyframe at frame 2 of layer 'l1' ends beyond frame 36000"},
        FaultCase{"movie showing itself",
                  [](json& d) { d["movies"][0]["layers"][0]["keyframes"][1]["ref"] = "m"; },
                  "Symbol 'm' shows itself: m > m"},
        FaultCase{
            "cycle of three movies",
            [](json& d) {
                // "n" shows "o" and "o" shows "m"; the last of these lines makes "m" show "n" and
                // closes the ring. The message spells out the path until the starting symbol comes
                // up again.
                d["movies"].push_back(movie("n", {layer("x", {keyframe(0, 1, {{"ref", "o"}})})}));
                d["movies"].push_back(movie("o", {layer("x", {keyframe(0, 1, {{"ref", "m"}})})}));
                d["movies"][0]["layers"][0]["keyframes"][1]["ref"] = "n";
            },
            "Symbol 'm' shows itself: m > n > o > m"},
        FaultCase{"static movie in a cycle",
                  [](json& d) {
                      // The movie "m" does not show "s", so the search for cycles cannot start
                      // from the first movie alone. Static movies are searched like the others.
                      d["movies"].push_back(movie("s",
                                                  {layer("x", {keyframe(0, 1, {{"ref", "s"}})})},
                                                  {{"isStaticMovie", true}}));
                  },
                  "Symbol 's' shows itself: s > s"},
        FaultCase{
            "symbols nested seventeen deep",
            [](json& d) {
                // "d0" shows "d1" and so on down to "d16", which makes seventeen movies in one
                // chain, one more than the limit. No movie shows itself, so only the depth is at
                // fault.
                for (int i = 0; i < 17; ++i)
                    d["movies"].push_back(movie(
                        "d" + std::to_string(i),
                        {layer("x", {keyframe(0, 1, {{"ref", "d" + std::to_string(i + 1)}})})}));
            },
            "Symbol 'd0' nests symbols deeper than 16 levels"},
        FaultCase{"movies of too many frames in all",
                  [](json& d) {
                      // Each movie is just at its own limit of 36000 frames. Together the 28 have
                      // 1008000 frames, over the million, while 27 would stay at 972000.
                      for (int i = 0; i < 28; ++i)
                          d["movies"].push_back(movie("long" + std::to_string(i),
                                                      {layer("x", {keyframe(0, 36000)})}));
                  },
                  "The library's movies have more than 1000000 frames in all"},
        FaultCase{"long names are cut in messages",
                  [](json& d) {
                      // The duration of 0 below raises the fault; the long name only has to turn
                      // up in its message.
                      d["movies"][0]["layers"][0]["name"] = std::string(5000, 'n');
                      d["movies"][0]["layers"][0]["keyframes"][1]["duration"] = 0;
                  },
                  "Orrin: keyframe at frame 2 of layer 'nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn"}),
    [](const testing::TestParamInfo<FaultCase>& info) {
        // Turns the readable name into one the test framework accepts. Names that differ only in
        // spaces or signs would become equal, so they must differ in letters or digits.
        std::string n = info.param.name;
        for (auto& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

TEST(Files, NameHelpers) {
    // The suffix is what follows the last dot, in lower case and without a query. A question mark
    // directly after the dot is kept as part of it.
    EXPECT_EQ(Files::getDotSuffix("a/b/Sheet.PNG"), "png");
    EXPECT_EQ(Files::getDotSuffix("lib.json?v=2"), "json");
    EXPECT_EQ(Files::getDotSuffix("odd.?x"), "?x");
    EXPECT_EQ(Files::getDotSuffix("none"), "");
    // Only the last suffix goes; the earlier dot and the folder stay.
    EXPECT_EQ(Files::stripDotSuffix("a/b.c.png"), "a/b.c");
    EXPECT_EQ(Files::stripDotSuffix("plain"), "plain");
    EXPECT_EQ(Files::stripPath("a/b/c.png"), "c.png");
    // The separator can be given; without one the slash is used.
    EXPECT_EQ(Files::stripPath("a\\b", "\\"), "b");
    EXPECT_EQ(Files::stripPath("c.png"), "c.png");
    // The scale factor mark belongs to the name and not to the suffix, so it is still there.
    EXPECT_EQ(Files::stripPathAndDotSuffix("x/y/z@2x.png"), "z@2x");
}

// 26 movies, each with two layers showing the next: making the first would create 2^26
// objects. The document is refused when it is read, naming the first symbol over the cap.
TEST(LibraryMold, ASymbolThatWouldCreateTooManyObjectsIsRefused) {
    std::vector<json> movies;
    for (int i = 0; i < 26; ++i) {
        // Each movie shows the next one in the chain, and the last shows the image "a", which ends
        // it.
        json shown = {{"ref", i == 25 ? std::string("a") : "m" + std::to_string(i + 1)}};
        movies.push_back(movie("m" + std::to_string(i), {layer("x", {keyframe(0, 1, shown)}),
                                                         layer("y", {keyframe(0, 1, shown)})}));
    }
    const std::string message = errorOf([&] { build(document(movies)); });
    // A chain of 26 also breaks the nesting limit of 16. Both messages open the same way, so only
    // that opening is compared.
    EXPECT_EQ(message.rfind("Symbol 'm", 0), 0u) << message;

    // Within the nesting limit, three layers each: 1 + 3 + ... + 3^9 objects.
    std::vector<json> wide;
    for (int i = 0; i < 10; ++i) {
        json shown = {{"ref", i == 9 ? std::string("a") : "w" + std::to_string(i + 1)}};
        wide.push_back(movie("w" + std::to_string(i), {layer("x", {keyframe(0, 1, shown)}),
                                                       layer("y", {keyframe(0, 1, shown)}),
                                                       layer("z", {keyframe(0, 1, shown)})}));
    }
    // Counted from the inside out, "w9" makes 1 + 3 = 4 objects, "w8" 1 + 3 * 4 = 13, and so on up
    // to 9841 for "w2". "w1" comes to 29524 and is the first above 10000, so it is named and not
    // the outermost "w0".
    EXPECT_EQ(errorOf([&] { build(document(wide)); }),
              "Symbol 'w1' would create more than 10000 objects");

    // Twelve levels of doubling (8191 objects) stay within the cap and build.
    movies.erase(movies.begin(), movies.begin() + 14);
    // The twelve movies "m14" to "m25" remain. "m25" makes 1 + 2 = 3 objects, "m24" makes 7, and
    // twelve levels give 2^13 - 1 = 8191.
    auto lib = build(document(movies));
    ASSERT_TRUE(lib);
    EXPECT_EQ(LibraryMold::fromJSON(document(movies)).objectsCreatedBy("m14"), 8191u);
    // Really makes the largest symbol, so the cap is shown to allow what it counts.
    EXPECT_TRUE(lib->createDisplayObject("m14"));
}

// The counting follows what the display classes make: a movie, its empty layers, the symbols
// its key frames show (a repeated one once), a flipbook's first layer only.
TEST(LibraryMold, ObjectsCountedAsTheDisplayClassesMakeThem) {
    json doc = document({
        movie("plain",
              {layer("empty", {keyframe(0, 2)}),
               layer("shows", {keyframe(0, 1, {{"ref", "a"}}), keyframe(1, 1, {{"ref", "a"}}),
                               keyframe(2, 1), keyframe(3, 1, {{"ref", "b"}})})}),
        movie("outer",
              {layer("x", {keyframe(0, 1, {{"ref", "plain"}}), keyframe(1, 1, {{"ref", "plain"}})}),
               layer("y", {keyframe(0, 1, {{"ref", "plain"}})})}),
        movie("flip",
              {{{"name", "f"},
                {"flipbook", true},
                {"keyframes", {keyframe(0, 1, {{"ref", "a"}}), keyframe(1, 1, {{"ref", "b"}})}}},
               layer("ignored", {keyframe(0, 1, {{"ref", "outer"}})})}),
    });
    auto mold = LibraryMold::fromJSON(doc);
    // One for the movie, one for the layer "empty" and three for "shows": the two key frames of
    // "a" share one object, and the empty key frame and "b" add one each.
    EXPECT_EQ(mold.objectsCreatedBy("plain"), 1u + 1 + 3);
    // In "x" the repeated "plain" is made once, and "y" makes another. Layers do not share
    // objects, so its five count twice, 11 in all.
    EXPECT_EQ(mold.objectsCreatedBy("outer"), 1u + 2 * 5);
    // The movie, "a" and "b". The second layer would add the eleven objects of "outer" but is left
    // out of a flipbook.
    EXPECT_EQ(mold.objectsCreatedBy("flip"), 1u + 2);
    // An image is a single object.
    EXPECT_EQ(mold.objectsCreatedBy("a"), 1u);
}

// An error quotes a short excerpt of the faulty object, however large or deep it is.
TEST(LibraryMold, ErrorsQuoteOnlyAShortExcerpt) {
    // Each round wraps the list in another one, giving a value nested 200000 deep. Writing it out
    // in full would take more than 400000 brackets.
    json deep = json::array();
    for (int i = 0; i < 200'000; ++i)
        deep = json::array({std::move(deep)});
    json doc = validDocument();
    // Moved rather than copied, since the value is so deep.
    doc["movies"][0]["layers"][0]["keyframes"][0]["loc"] = std::move(deep);
    const std::string message = errorOf([&] { build(doc); });
    EXPECT_EQ(message.rfind("Field 'loc' is not a list of 2 numbers in {", 0), 0u) << message;
    // The fixed opening takes up a good part of this length, so little of the key frame itself can
    // be quoted.
    EXPECT_LT(message.size(), 200u) << message;
}
