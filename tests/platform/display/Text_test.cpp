/*
 * Lays out text with a synthetic fixed-width bitmap font and checks line counts, sizes and
 * positions against exact numbers. A font must be registered with TextField under a name before a
 * field whose TextFormat uses that name is laid out. At size 20 a letter advances 12, measures 10
 * by 20 and starts 2 below the top of a 24-high line, and most layout expectations follow from
 * these numbers. Other tests read faulty font files, count UTF-16 units, tween colours and let the
 * device font stand in for letters or font names that are not there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <stdexcept>

#include "platform/display/Display.h"
#include "support/common/MissingAsset.h"
#include "support/display/TestFonts.h"

using namespace platform::display;
namespace sd = support::display;

namespace {
// The registry of fonts is static and outlives a test, so the name is taken out again in
// TearDown() and cannot leak into a test that expects it to be unknown.
class TextTest : public ::testing::Test {
protected:
    void SetUp() override { TextField::registerCompositor(sd::monoFont(), "mono"); }
    void TearDown() override { TextField::unregisterCompositor("mono"); }
    static TextFormat format(HAlign h = HAlign::Left, VAlign v = VAlign::Top,
                             double size = sd::FONT_SIZE) {
        return TextFormat("mono", size, 0xFFFFFF, h, v);
    }
};
}  // namespace

TEST(BitmapFont, ParsesGlyphsWithScaleFactor) {
    auto full = sd::monoFont();
    auto half = sd::monoFont(0.5);
    const BitmapChar* a = full->getChar('A');
    const BitmapChar* ha = half->getChar('A');
    ASSERT_NE(a, nullptr);
    ASSERT_NE(ha, nullptr);
    EXPECT_EQ(a->width, 10);
    EXPECT_EQ(ha->width, 5);
    // Glyph metrics are multiplied by the scale: the advance 12 becomes 6 and the y offset 2
    // becomes 1.
    EXPECT_EQ(ha->xAdvance, 6);
    EXPECT_EQ(ha->yOffset, 1);
    EXPECT_EQ(half->lineHeight(), sd::LINE_HEIGHT);  // not scaled
    EXPECT_EQ(half->size(), sd::FONT_SIZE);
    // Kerning is stored on the right-hand letter and looked up by the one before it, so this is
    // the pair "AV".
    EXPECT_EQ(full->getChar('V')->kerning('A'), -2);
    EXPECT_EQ(full->getChar('Q'), nullptr);
}

TEST(BitmapFont, HasCharsIgnoresSpacesAndLineBreaks) {
    auto f = sd::monoFont();
    EXPECT_TRUE(f->hasChars("A B\nC"));
    EXPECT_FALSE(f->hasChars("AQB"));
    EXPECT_FALSE(f->hasGlyph(U'\u00e9'));
}

TEST(BitmapFont, BrokenXmlNamesTheFile) {
    try {
        // The text ends inside a tag, so the XML parser itself fails, and its error still has to
        // carry the file name.
        BitmapFont::fromXml(sd::solidTexture(4, 4), "<font><info", 1.0, "za_dod_main.fnt");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("za_dod_main.fnt"), std::string::npos);
    }
    // Well-formed XML without the elements a font needs is an error too, not an empty font.
    EXPECT_THROW(BitmapFont::fromXml(sd::solidTexture(4, 4), "<font/>", 1.0, "x"),
                 std::runtime_error);
}

// Faults of a font file, each an error naming the file.
TEST(BitmapFont, FaultsOfTheFileAreErrors) {
    // Wraps the given <info> attributes and <char> elements in an otherwise valid font, so that a
    // case holds just the one fault it is about.
    auto fontWith = [](const std::string& info, const std::string& chars) {
        return "<font><info face=\"f\" " + info +
               "/><common lineHeight=\"20\" base=\"16\"/><chars>" + chars + "</chars></font>";
    };
    const std::string glyph = R"(<char id="65" x="0" y="0" width="4" height="4" xadvance="5"/>)";
    struct Case {
        const char* name;
        std::string xml;
        const char* fragment;
    };
    // 1e17 is a finite number and so passes the first check, but fails the limit of 1024. 1114112
    // is 0x110000, one past the last Unicode code point. The last case writes its XML in full
    // because fontWith() has a fixed, valid <common> line.
    const Case cases[] = {
        {"size nan", fontWith(R"(size="nan")", glyph),
         "<info> has a 'size' that is not a finite number"},
        {"size 1e17", fontWith(R"(size="1e17")", glyph), "has a size above 1024"},
        {"size inf", fontWith(R"(size="inf")", glyph), "not a finite number"},
        {"char id -1", fontWith(R"(size="20")", R"(<char id="-1"/>)"),
         "'id' that is not a character code"},
        {"char id beyond Unicode", fontWith(R"(size="20")", R"(<char id="1114112"/>)"),
         "'id' that is not a character code"},
        {"char width nan", fontWith(R"(size="20")", R"(<char id="65" width="nan" height="4"/>)"),
         "<char> has a 'width' that is not a finite number"},
        {"line height out of range",
         "<font><info size=\"20\"/><common lineHeight=\"1e12\"/></font>", "line height or base"},
    };
    for (const auto& c : cases) {
        try {
            BitmapFont::fromXml(sd::solidTexture(64, 64), c.xml, 1.0, "bad.fnt");
            // ADD_FAILURE() records the failure and goes on, where FAIL() would leave the test and
            // skip the remaining cases.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const std::runtime_error& e) {
            const std::string msg = e.what();
            EXPECT_NE(msg.find("bad.fnt"), std::string::npos) << c.name << ": " << msg;
            EXPECT_NE(msg.find(c.fragment), std::string::npos) << c.name << ": " << msg;
        }
    }
}

// Shrinking to fit ends whatever size it starts from, and the text then fits the box.
TEST_F(TextTest, AutoScaleEndsFromAnySize) {
    TextOptions o;
    o.autoScale = true;
    // At 1e17 neighbouring doubles lie 16 apart, so taking 1 off changes nothing and a loop that
    // only stepped down by 1 would never end. NaN makes every ordered comparison false, which can
    // also defeat a loop's end condition.
    for (double size : {1e17, 1e300, 5000.0, std::numeric_limits<double>::quiet_NaN()}) {
        TextField tf(60, 30, "AB CD", format(HAlign::Left, VAlign::Top, size), o);
        const Rectangle bounds = tf.textBounds();
        // The small tolerance allows for rounding in the scaled glyph positions.
        EXPECT_LE(bounds.width, 60 + 1e-9) << size;
        EXPECT_LE(bounds.height, 30 + 1e-9) << size;
    }
}

struct AlignCase {
    HAlign h;
    VAlign v;
    double x, y;  // expected text bounds origin in a 200 x 50 box for "AB"
};

class TextAlign : public TextTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlign, PlacesGlyphsInTheBox) {
    auto c = GetParam();
    TextField tf(200, 50, "AB", format(c.h, c.v));
    Rectangle tb = tf.textBounds();
    EXPECT_DOUBLE_EQ(tb.x, c.x);
    EXPECT_DOUBLE_EQ(tb.y, c.y);
    // The measured text ends with the ink of the last glyph, not with its advance, hence 22 and
    // not 24.
    EXPECT_DOUBLE_EQ(tb.width, 22);  // 12 advance + 10 glyph
    EXPECT_DOUBLE_EQ(tb.height, 20);
    // The field's own bounds are its box, whatever the text inside measures.
    EXPECT_EQ(tf.getBounds(&tf), (Rectangle{0, 0, 200, 50}));
}

// Alignment works with the full advance of 24 and the line height of 24. Centred, x is (200 - 24)
// / 2 = 88 and y is (50 - 24) / 2 + 2 = 15; right and bottom give 200 - 24 = 176 and 50 - 24 + 2 =
// 28. The added 2 is the glyph's y offset within its line.
INSTANTIATE_TEST_SUITE_P(Cases, TextAlign,
                         ::testing::Values(AlignCase{HAlign::Left, VAlign::Top, 0, 2},
                                           AlignCase{HAlign::Center, VAlign::Center, 88, 15},
                                           AlignCase{HAlign::Right, VAlign::Bottom, 176, 28}));

TEST_F(TextTest, SizeScalesGlyphsAndKerningApplies) {
    // Size 40 against the font's 20 gives scale 2, which applies to advance, kerning and glyph
    // alike.
    TextField tf(400, 100, "AV", format(HAlign::Left, VAlign::Top, 40));
    Rectangle tb = tf.textBounds();
    EXPECT_DOUBLE_EQ(tb.width, 2 * (12 - 2) + 20);  // kerning -2 at scale 2, then a 20-wide glyph
    EXPECT_DOUBLE_EQ(tb.height, 40);
}

TEST_F(TextTest, WordWrapBreaksAtSpaces) {
    TextField tf(60, 200, "AAA BBB CCC", format());
    // A word takes 3 * 12 = 36, so two of them pass the width of 60 even before the space is
    // counted.
    EXPECT_EQ(tf.numLines(), 3);
    EXPECT_DOUBLE_EQ(tf.textBounds().height, 2 * sd::LINE_HEIGHT + 20);
    tf.setWordWrap(false);
    EXPECT_EQ(tf.numLines(), 1);
    // A line break in the text starts a new line even with wrapping off.
    tf.setText("A\nB");
    EXPECT_EQ(tf.numLines(), 2);
}

TEST_F(TextTest, LongWordBreaksBetweenLetters) {
    TextField tf(60, 200, "AAAAAAAAAA", format());
    // Five letters take exactly 60, which still fits, so ten letters make two lines of five; a
    // stricter comparison would need three.
    EXPECT_EQ(tf.numLines(), 2);
    EXPECT_LE(tf.textBounds().right(), 60);
}

TEST_F(TextTest, LeadingAddsSpaceBetweenLines) {
    auto f = format();
    f.leading = 6;
    TextField tf(100, 200, "A\nB\nC", f);
    // The third line starts two steps of 24 + 6 down; then come the y offset of 2 and the glyph
    // height of 20, which makes 82. No leading follows the last line.
    EXPECT_DOUBLE_EQ(tf.textBounds().bottom(), 2 * (sd::LINE_HEIGHT + 6) + 2 + 20);
}

TEST_F(TextTest, AutoScaleShrinksUntilTheTextFits) {
    TextOptions o;
    o.wordWrap = false;
    o.autoScale = true;
    TextField tf(60, 24, "AAAAAAAAAA", format(), o);
    // Ten letters take 120 at size 20, so the box of 60 needs half the size; at 11 they would
    // still take 66.
    EXPECT_DOUBLE_EQ(tf.renderedFontSize(), 10);
    EXPECT_LE(tf.textBounds().right(), 60 + 1e-9);
    tf.setAutoScale(false);
    // Shrinking changes just the rendered size. The format keeps its own, so switching off brings
    // 20 back.
    EXPECT_DOUBLE_EQ(tf.renderedFontSize(), sd::FONT_SIZE);
}

TEST_F(TextTest, AutoSizeGrowsTheBox) {
    TextOptions o;
    o.autoSize = TextFieldAutoSize::BothDirections;
    TextField tf(0, 0, "AB", format(), o);
    // The box takes the full advance of both letters, 24, although their ink ends at 22.
    EXPECT_DOUBLE_EQ(tf.width(), 24);
    EXPECT_DOUBLE_EQ(tf.height(), sd::LINE_HEIGHT);
    o.autoSize = TextFieldAutoSize::Vertical;
    // With vertical sizing the given width stays and still wraps the words, and the height grows
    // to three lines, 72.
    TextField wrapped(60, 0, "AAA BBB CCC", format(), o);
    EXPECT_DOUBLE_EQ(wrapped.width(), 60);
    EXPECT_DOUBLE_EQ(wrapped.height(), 3 * sd::LINE_HEIGHT);
}

TEST_F(TextTest, WidthWriteSetsTheBoxAndColourTints) {
    TextField tf(100, 30, "A", format());
    tf.setScaleX(2);
    tf.setWidth(100);
    // The earlier scale of 2 must not multiply a width written after it: 100 reads back as 100.
    EXPECT_DOUBLE_EQ(tf.width(), 100);
    tf.setColor(0x123456);
    // The glyph batch is read directly as a child, so the text is composed first to bring the new
    // colour into it.
    tf.recompose();
    auto* batch = dynamic_cast<MeshBatch*>(tf.getChildAt(0).get());
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->color(), 0x123456u);
}

// A text field and a quad tween their colour by the same four properties.
TEST_F(TextTest, ColourTweenPropertiesOfTextAndQuadsAgree) {
    struct Case {
        const char* name;
        double set;
        std::uint32_t after;  // from 0x123456
        double read;          // the property read back
    };
    // Out-of-range values are clamped and fractions rounded to the nearest step: red 300 becomes
    // 255, green 0.4 becomes 0 and 0.6 becomes 1. A single channel leaves the other two as they
    // were, so red 255 turns 0x123456 into 0xFF3456.
    const Case cases[] = {
        {"color", 0xABCDEF, 0xABCDEF, 0xABCDEF},
        {"color", -5, 0x000000, 0},
        {"color", 1e12, 0xFFFFFF, 0xFFFFFF},
        {"red", 255, 0xFF3456, 255},
        {"red", 300, 0xFF3456, 255},
        {"green", 0.4, 0x120056, 0},
        {"green", 0.6, 0x120156, 1},
        {"blue", -1, 0x123400, 0},
        {"blue", 170, 0x1234AA, 170},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.set);
        TextField tf(100, 30, "A", format());
        Quad q(10, 10, 0x123456);
        tf.setColor(0x123456);
        // The casts give both entries one type, without which the braced list could not be looped
        // over.
        for (DisplayObject* o :
             {static_cast<DisplayObject*>(&tf), static_cast<DisplayObject*>(&q)}) {
            ASSERT_TRUE(o->setTweenProperty(c.name, c.set));
            // No expected value is -1, so a getter that returned true without writing would be
            // noticed.
            double got = -1;
            ASSERT_TRUE(o->getTweenProperty(c.name, got));
            EXPECT_EQ(got, c.read);
        }
        EXPECT_EQ(tf.format().color, c.after);
        EXPECT_EQ(q.color(), c.after);
    }
    TextField tf(100, 30, "A", format());
    double unknown = 0;
    // An unknown name is reported by the return value, for reading and for writing.
    EXPECT_FALSE(tf.getTweenProperty("volume", unknown));
    EXPECT_FALSE(tf.setTweenProperty("volume", 1));
    // Names of the display object still reach it.
    ASSERT_TRUE(tf.setTweenProperty("alpha", 0.5));
    EXPECT_DOUBLE_EQ(tf.alpha(), 0.5);
}

TEST_F(TextTest, MissingLetterFallsBackToTheDeviceFont) {
    // The file is looked for first, so deviceFont() is asked only when there is something to load.
    if (!std::filesystem::exists(std::string(DeviceFont::DEFAULT_PATH)) || !TextField::deviceFont())
        GF_MISSING_ASSET("DejaVu Sans is not installed");
    TextField tf(300, 50, "AQ", format());
    tf.recompose();
    ASSERT_EQ(tf.numChildren(), 2);  // glyphs of the bitmap font, then those of "_sans"
    auto* mono = dynamic_cast<MeshBatch*>(tf.getChildAt(0).get());
    auto* sans = dynamic_cast<MeshBatch*>(tf.getChildAt(1).get());
    ASSERT_TRUE(mono && sans);
    EXPECT_EQ(mono->numVertices(), 4);
    EXPECT_EQ(sans->numVertices(), 4);
    // Two fonts mean two pictures, and a batch draws from one picture, which is why the text needs
    // two children.
    EXPECT_NE(mono->texture()->root(), sans->texture()->root());
    EXPECT_GT(tf.textBounds().width, 12);
    // The stand-in glyph has real pixels.
    const auto& px = sans->texture()->root()->pixels();
    bool inked = false;
    // Pixels are four bytes with alpha last, so the loop starts at 3 and steps by 4 through the
    // alpha values alone.
    for (std::size_t i = 3; i < px.size() && !inked; i += 4)
        inked = px[i] > 128;
    EXPECT_TRUE(inked);
}

TEST_F(TextTest, UnknownFontUsesTheDeviceFont) {
    if (!TextField::deviceFont())
        GF_MISSING_ASSET("DejaVu Sans is not installed");
    TextField tf(300, 60, "Hi", TextFormat("NoSuchFont", 30, 0, HAlign::Left, VAlign::Top));
    // The limits are loose because the metrics are those of an installed font, not of the
    // synthetic one.
    EXPECT_GT(tf.textBounds().width, 10);
    EXPECT_LT(tf.textBounds().height, 40);
}

TEST(Utf8, CountsUtf16CodeUnits) {
    EXPECT_EQ(utf16Length(""), 0u);
    EXPECT_EQ(utf16Length("abc"), 3u);
    EXPECT_EQ(utf16Length("a\xC3\xA9\xF0\x9F\x98\x80"),
              4u);                           // a, e-acute, an emoji (a surrogate pair)
    EXPECT_EQ(utf16Length("\xFF\xFE"), 2u);  // bad bytes count one each
    // Start and length count UTF-16 units, not bytes: unit 1 is the e-acute, which takes two bytes
    // in UTF-8.
    EXPECT_EQ(utf16Substring("a\xC3\xA9z", 1, 1), "\xC3\xA9");
    // U+1F600 needs a surrogate pair, and index 0 is its high half: 0xD800 + (0xF600 >> 10) =
    // 0xD83D.
    EXPECT_EQ(utf16CodeUnitAt("\xF0\x9F\x98\x80", 0), 0xD83D);
    EXPECT_EQ(decodeUtf8("\xD0\x87"), U"\u0407");
    EXPECT_EQ(encodeUtf8(U"\u0407!"), "\xD0\x87!");
}

// A font read at a glyph scale (as at scale factor 2): a line's box shrinks with its glyphs, so
// one-line fields centre their glyphs, while the step between lines stays the written line
// height plus the leading.
struct GlyphScaleCase {
    double glyphScale;
    const char* text;
    int lines;
    double leading;
};

class TextGlyphScale : public ::testing::TestWithParam<GlyphScaleCase> {
protected:
    void SetUp() override {
        // The font is built anew with the scale of the current case, so the layout numbers below
        // can be derived from GetParam().
        TextField::registerCompositor(sd::monoFont(GetParam().glyphScale), "scaled");
    }
    void TearDown() override { TextField::unregisterCompositor("scaled"); }
};

TEST_P(TextGlyphScale, BoxFitsTheScaledGlyphs) {
    const auto c = GetParam();
    TextFormat f("scaled", sd::FONT_SIZE, 0xFFFFFF, HAlign::Left, VAlign::Top);
    f.leading = c.leading;
    TextOptions o;
    o.autoSize = TextFieldAutoSize::BothDirections;
    TextField tf(0, 0, c.text, f, o);
    ASSERT_EQ(tf.numLines(), c.lines);
    const double step = sd::LINE_HEIGHT + c.leading;
    const double lineBox = sd::LINE_HEIGHT * c.glyphScale;
    // Three lines at scale 0.5 and leading -6: the step is 24 - 6 = 18 and the last line box 12,
    // so the height is 2 * 18 + 12 = 48. The glyphs cover 2 * 18 + 10 = 46 from y 1, and their
    // middle is 24, half the box.
    EXPECT_DOUBLE_EQ(tf.height(), (c.lines - 1) * step + lineBox);
    const Rectangle tb = tf.textBounds();
    EXPECT_DOUBLE_EQ(tb.height, (c.lines - 1) * step + sd::GLYPH_HEIGHT * c.glyphScale);
    // The glyphs sit in the middle of the box (the mono glyphs fill the middle of their line).
    EXPECT_NEAR(tb.y + tb.height / 2, tf.height() / 2, 1e-9);
}

// The one-line case with leading -6 must match the one with leading 0, because leading acts
// between lines only.
INSTANTIATE_TEST_SUITE_P(Cases, TextGlyphScale,
                         ::testing::Values(GlyphScaleCase{1.0, "AB", 1, 0},
                                           GlyphScaleCase{0.5, "AB", 1, 0},
                                           GlyphScaleCase{0.5, "AB", 1, -6},
                                           GlyphScaleCase{1.0, "A\nB\nC", 3, 0},
                                           GlyphScaleCase{0.5, "A\nB\nC", 3, -6}));

TEST(BitmapFont, GlyphMetricsOfTheLineFollowTheGlyphScale) {
    struct Case {
        double glyphScale, lineBox, base;
    };
    // A scale of -1 gives the same metrics as 1, so a line box never turns negative here.
    for (const Case& c : {Case{1.0, 24, 16}, Case{0.5, 12, 8}, Case{-1.0, 24, 16}}) {
        auto font = sd::monoFont(c.glyphScale);
        EXPECT_DOUBLE_EQ(font->lineHeight(), sd::LINE_HEIGHT) << c.glyphScale;
        EXPECT_DOUBLE_EQ(font->glyphLineHeight(), c.lineBox) << c.glyphScale;
        EXPECT_DOUBLE_EQ(font->glyphBaseline(), c.base) << c.glyphScale;
    }
}
