/*
 * Checks how textures address parts of a shared picture, how atlas files are read or refused, and
 * what a picture can still tell about its pixels after they are released. Regions, even nested
 * ones, resolve to one root TextureData; disposing a region leaves that root alone, while
 * disposing the atlas releases it for all of them. Questions about opaque areas and visible
 * columns are answered from runs of pixels, found at the first question or at upload. The order of
 * calls therefore matters: a picture disposed before either has nothing to answer from, and
 * updatePixels() must renew answers already given.
 */
#include <gtest/gtest.h>

#include "platform/display/Display.h"
#include "support/display/TestFonts.h"

using namespace platform::display;
using support::display::smallAtlas;
using support::display::solidTexture;

TEST(TextureAtlas, ParsesRegionsAndFrames) {
    auto atlas = smallAtlas();
    auto trim = atlas->getTexture("trim");
    ASSERT_NE(trim, nullptr);
    EXPECT_EQ(trim->width(), 10);
    EXPECT_EQ(trim->height(), 12);
    ASSERT_TRUE(trim->frame().has_value());
    // The frame's origin is relative to the region, so negative values mean a margin: 4 clear
    // columns to the left and 3 clear rows above the stored pixels.
    EXPECT_EQ(*trim->frame(), (Rectangle{-4, -3, 20, 20}));
    EXPECT_EQ(trim->frameWidth(), 20);
    // A region holds no pixels of its own; it shares the root with the atlas texture.
    EXPECT_EQ(trim->root(), atlas->texture()->root());
    // An untrimmed region has no frame at all, rather than one equal to its size.
    EXPECT_FALSE(atlas->getFrame("a").has_value());
    EXPECT_EQ(atlas->getRegion("b"), (Rectangle{16, 0, 16, 16}));
}

TEST(TextureAtlas, MissingRegionIsNull) {
    auto atlas = smallAtlas();
    // A missing name gives null and no exception, so callers have to check the result.
    EXPECT_EQ(atlas->getTexture("nope"), nullptr);
    EXPECT_FALSE(atlas->hasRegion("nope"));
}

TEST(TextureAtlas, NamesAndTexturesSortedByPrefix) {
    auto atlas = TextureAtlas::create(solidTexture(8, 8));
    // Added out of order, so that the sorted result below cannot come from insertion order.
    for (auto* n : {"tile_3", "tile_1", "button", "tile_2"})
        atlas->addRegion(n, {0, 0, 1, 1});
    EXPECT_EQ(atlas->getNames("tile_"), (std::vector<std::string>{"tile_1", "tile_2", "tile_3"}));
    EXPECT_EQ(atlas->getTextures("tile_").size(), 3u);
    // Without a prefix every region is listed, the button included.
    EXPECT_EQ(atlas->getNames().size(), 4u);
    EXPECT_TRUE(atlas->getTextures("zzz").empty());
}

struct BrokenCase {
    const char* xml;
    // Compared as a part of the message, so the wording around it may change.
    const char* fragment;  // expected in the message beside the file name
};

class BrokenAtlas : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenAtlas, FailsNamingTheFile) {
    auto c = GetParam();
    try {
        // The picture is 4 by 4, the size against which the cases about position are measured.
        TextureAtlas atlas(solidTexture(4, 4), c.xml, "assets/2x/common/common.xml");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        std::string msg = e.what();
        EXPECT_NE(msg.find("assets/2x/common/common.xml"), std::string::npos) << msg;
        EXPECT_NE(msg.find(c.fragment), std::string::npos) << msg;
    }
}

// Numbers must be finite and readable to the last character, so "2px" is refused instead of being
// read as 2. Range is a separate check: x 2 plus width 4 reaches 6 in a picture 4 wide, and 1e300
// is finite but far outside.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenAtlas,
    ::testing::Values(
        BrokenCase{"<TextureAtlas><SubTexture name=\"a\"", "not valid XML"},
        BrokenCase{"<Other/>", "no <TextureAtlas>"},
        BrokenCase{"<TextureAtlas><SubTexture name=\"a\" x=\"1\"/></TextureAtlas>", "lacks 'y'"},
        BrokenCase{"<TextureAtlas><SubTexture x=\"1\"/></TextureAtlas>", "without a name"},
        BrokenCase{"<TextureAtlas><SubTexture name=\"a\" x=\"0\" y=\"0\" width=\"nan\" "
                   "height=\"1\"/></TextureAtlas>",
                   "SubTexture 'a' has a 'width' that is not a finite number"},
        BrokenCase{"<TextureAtlas><SubTexture name=\"a\" x=\"inf\" y=\"0\" width=\"1\" "
                   "height=\"1\"/></TextureAtlas>",
                   "has a 'x' that is not a finite number"},
        BrokenCase{"<TextureAtlas><SubTexture name=\"a\" x=\"0\" y=\"0\" width=\"2px\" "
                   "height=\"1\"/></TextureAtlas>",
                   "has a 'width' that is not a finite number"},
        BrokenCase{"<TextureAtlas><SubTexture name=\"a\" x=\"0\" y=\"0\" width=\"1\" "
                   "height=\"1\" frameWidth=\"nan\"/></TextureAtlas>",
                   "has a 'frameWidth' that is not a finite number"},
        BrokenCase{"<TextureAtlas><SubTexture name=\"a\" x=\"0\" y=\"0\" width=\"-1\" "
                   "height=\"1\"/></TextureAtlas>",
                   "has a negative size"},
        BrokenCase{"<TextureAtlas><SubTexture name=\"a\" x=\"2\" y=\"0\" width=\"4\" "
                   "height=\"1\"/></TextureAtlas>",
                   "SubTexture 'a' lies outside its picture"},
        BrokenCase{"<TextureAtlas><SubTexture name=\"a\" x=\"-1\" y=\"0\" width=\"1\" "
                   "height=\"1\"/></TextureAtlas>",
                   "lies outside its picture"},
        BrokenCase{"<TextureAtlas><SubTexture name=\"a\" x=\"0\" y=\"1e300\" width=\"1\" "
                   "height=\"1\"/></TextureAtlas>",
                   "lies outside its picture"}));

TEST(TextureAtlas, RegionsOnThePicturesEdgeRead) {
    // The far edge is inclusive: 0 + 4 and 4 + 0 both equal the picture's size and pass. The
    // second region is empty and lies on the corner, yet it still exists under its name.
    TextureAtlas atlas(solidTexture(4, 4),
                       "<TextureAtlas><SubTexture name=\"all\" x=\"0\" y=\"0\" width=\"4\" "
                       "height=\"4\"/><SubTexture name=\"none\" x=\"4\" y=\"4\" width=\"0\" "
                       "height=\"0\"/></TextureAtlas>");
    EXPECT_EQ(atlas.getRegion("all"), (Rectangle{0, 0, 4, 4}));
    EXPECT_TRUE(atlas.hasRegion("none"));
}

TEST(Texture, RegionDisposeLeavesAtlasUsableAndRepeatsHarmlessly) {
    auto atlas = smallAtlas();
    auto a = atlas->getTexture("a");
    a->dispose();
    // A second dispose() must do nothing, since several holders of a texture may each release it.
    a->dispose();
    EXPECT_TRUE(a->isDisposed());
    EXPECT_FALSE(atlas->texture()->isDisposed());
    EXPECT_TRUE(atlas->texture()->root()->hasPixels());
    // The atlas must not hand out the disposed texture again, so the name gives a usable one.
    auto again = atlas->getTexture("a");
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->isDisposed());

    atlas->dispose();
    atlas->dispose();
    // `again` was never disposed itself; it counts as disposed because the picture it points into
    // is gone.
    EXPECT_TRUE(again->isDisposed());
    EXPECT_FALSE(atlas->texture()->root()->hasPixels());
}

TEST(Texture, FromPixelsKeepsPixelsUntilUpload) {
    auto t = solidTexture(3, 2, 0x10203040);
    auto& root = *t->root();
    ASSERT_TRUE(root.hasPixels());
    // 3 * 2 pixels of 4 bytes each.
    EXPECT_EQ(root.pixels().size(), 24u);
    // The colour's bytes are stored from the highest down, so byte 1 of 0x10203040 is 0x20.
    EXPECT_EQ(root.pixels()[1], 0x20);
    // Upload releases the pixels in memory but does not dispose the texture, which stays usable
    // for drawing.
    root.onUploaded();
    EXPECT_FALSE(root.hasPixels());
    EXPECT_FALSE(t->isDisposed());
}

TEST(Texture, RegionOfRegionMapsToThePicture) {
    auto t = solidTexture(100, 100);
    auto r1 = Texture::fromTexture(t, Rectangle{10, 10, 50, 50});
    auto r2 = Texture::fromTexture(r1, Rectangle{5, 5, 10, 10});
    // Offsets add up through the parents: 10 + 5 = 15. The coordinates are then fractions of the
    // root picture, 15 / 100 and (15 + 10) / 100.
    EXPECT_EQ(r2->region(), (Rectangle{15, 15, 10, 10}));
    EXPECT_FLOAT_EQ(r2->u0(), 0.15f);
    EXPECT_FLOAT_EQ(r2->v1(), 0.25f);
}

namespace {
// A 32 x 8 picture, opaque but for a clear pixel at (20, 3) and a half-clear one at (5, 6).
std::shared_ptr<TextureData> pictureWithHoles() {
    std::vector<std::uint8_t> px(32 * 8 * 4, 255);
    // The byte offset is (row * width + column) * 4, plus 3 for alpha.
    px[(3 * 32 + 20) * 4 + 3] = 0;
    px[(6 * 32 + 5) * 4 + 3] = 128;
    return std::make_shared<TextureData>(32, 8, std::move(px));
}

struct OpaqueCase {
    const char* what;
    int x, y, width, height;
    bool opaque;
};
// Shared by the tests before and after upload, so both must give the same answers. Rectangles are
// first cut to the picture: (-5, -5, 15, 10) becomes (0, 0, 10, 5). In row 6 the opaque run before
// the half-clear pixel is just 5 long and is not recorded, so a piece inside it gives false
// although its pixels are opaque. False therefore means "not known to be opaque", while true can
// be relied on.
const OpaqueCase OPAQUE_CASES[] = {
    {"rows above the clear pixel", 0, 0, 32, 3, true},
    {"down to the clear pixel's row", 0, 0, 32, 4, false},
    {"right of the clear pixel", 21, 0, 11, 8, true},
    {"ending just left of it", 0, 0, 20, 6, true},
    {"reaching the half-clear pixel", 0, 0, 20, 7, false},
    {"one pixel: the clear one", 20, 3, 1, 1, false},
    {"running past the picture's top left", -5, -5, 15, 10, true},
    {"running past its right edge", 30, 0, 10, 8, true},
    {"a piece too narrow to count", 0, 6, 4, 1, false},
    {"empty", 0, 0, 0, 4, false},
    {"wholly outside", 40, 0, 4, 4, false},
};
}  // namespace

TEST(TextureData, TellsWhetherARectangleIsFullyOpaque) {
    auto picture = pictureWithHoles();
    for (const auto& c : OPAQUE_CASES)
        EXPECT_EQ(picture->isOpaque(c.x, c.y, c.width, c.height), c.opaque) << c.what;
}

TEST(TextureData, OpacityIsKnownAfterThePixelsGoAtUpload) {
    auto picture = pictureWithHoles();
    picture->onUploaded();  // never asked before: the upload finds the runs
    ASSERT_FALSE(picture->hasPixels());
    for (const auto& c : OPAQUE_CASES)
        EXPECT_EQ(picture->isOpaque(c.x, c.y, c.width, c.height), c.opaque) << c.what;
    // Upload keeps the runs, disposal does not: the same rectangle was opaque a moment ago.
    picture->dispose();
    EXPECT_FALSE(picture->isOpaque(0, 0, 32, 3)) << "a disposed picture is nothing";
}

TEST(TextureData, OpacityFollowsChangedPixels) {
    auto picture = pictureWithHoles();
    picture->setKeepsPixels(true);
    // Asking before the change makes the picture find its runs, so the checks below fail if old
    // runs are kept.
    ASSERT_TRUE(picture->isOpaque(0, 0, 32, 3));
    const std::uint8_t clear[4] = {255, 255, 255, 0};
    picture->updatePixels(10, 1, 1, 1, clear);
    EXPECT_FALSE(picture->isOpaque(0, 0, 32, 3));
    // Columns 0 to 9 end just before the cleared pixel at x 10.
    EXPECT_TRUE(picture->isOpaque(0, 0, 10, 3));
    const std::uint8_t solid[4] = {1, 2, 3, 255};
    picture->updatePixels(20, 3, 1, 1, solid);
    // Columns 12 to 31 leave out the pixel cleared above, and rows 0 to 5 stop before the
    // half-clear one in row 6, so the result depends on the filled pixel at (20, 3).
    EXPECT_TRUE(picture->isOpaque(12, 0, 20, 6)) << "the filled pixel counts as opaque";
}

namespace {
// A 16 x 4 clear picture with a few pixels that show: (2..4) and (9) in row 0, (3..6) in row 1,
// (12) in row 2 with alpha 1; row 3 clear. `premultiplied` adds, in row 3 at (14), a pixel of
// alpha 0 whose colour is not black.
std::shared_ptr<TextureData> sparsePicture(bool premultiplied) {
    std::vector<std::uint8_t> px(16 * 4 * 4, 0);
    // Writes red and alpha only; green and blue stay 0.
    auto set = [&](int x, int y, std::uint8_t r, std::uint8_t a) {
        px[(y * 16 + x) * 4] = r;
        px[(y * 16 + x) * 4 + 3] = a;
    };
    for (int x = 2; x < 5; ++x)
        set(x, 0, 200, 255);
    set(9, 0, 10, 90);
    for (int x = 3; x < 7; ++x)
        set(x, 1, 50, 50);
    set(12, 2, 0, 1);
    set(14, 3, 80, 0);  // light of alpha 0: shows only if premultiplied
    return std::make_shared<TextureData>(16, 4, std::move(px), premultiplied);
}
using Spans = std::vector<std::pair<int, int>>;
}  // namespace

TEST(TextureData, FindsTheColumnsWhereItsRowsShowAnything) {
    struct Case {
        const char* what;
        bool premultiplied;
        int x, y, width, height;
        Spans spans;
    };
    // Columns count from the picture's left edge, not the rectangle's: the cut case starts at 3
    // and gives {3, 7}. Its end is column 9, exclusive, so the pixel at 9 drops out. In row 0 the
    // run is {2, 5} and in row 1 {3, 7}; joined they give {2, 7}, while {9, 10} stays apart.
    const Case cases[] = {
        {"row 0 alone", false, 0, 0, 16, 1, {{2, 5}, {9, 10}}},
        {"rows 0 and 1: overlapping runs merge", false, 0, 0, 16, 2, {{2, 7}, {9, 10}}},
        {"cut by the rectangle", false, 3, 0, 6, 2, {{3, 7}}},
        {"alpha 1 shows", false, 0, 2, 16, 1, {{12, 13}}},
        {"a clear row", false, 0, 3, 16, 1, {}},
        {"a premultiplied pixel of alpha 0 with colour shows", true, 0, 3, 16, 1, {{14, 15}}},
        {"running past the picture", false, -4, -2, 30, 30, {{2, 7}, {9, 10}, {12, 13}}},
        {"wholly outside", false, 20, 0, 4, 4, {}},
    };
    for (const auto& c : cases) {
        auto picture = sparsePicture(c.premultiplied);
        // Filled with a span that no case expects, to show that the call replaces old content
        // instead of adding to it.
        Spans spans{{99, 100}};
        // True means the answer is known, even when it is that nothing shows; the clear row
        // returns true with no spans.
        EXPECT_TRUE(picture->visibleSpans(c.x, c.y, c.width, c.height, spans)) << c.what;
        EXPECT_EQ(spans, c.spans) << c.what;
    }
}

TEST(TextureData, VisibleColumnsAreKnownAfterUploadAndFollowChanges) {
    auto picture = sparsePicture(false);
    picture->onUploaded();  // never asked before: the upload finds the runs
    ASSERT_FALSE(picture->hasPixels());
    Spans spans;
    ASSERT_TRUE(picture->visibleSpans(0, 0, 16, 2, spans));
    EXPECT_EQ(spans, (Spans{{2, 7}, {9, 10}}));

    auto kept = sparsePicture(false);
    kept->setKeepsPixels(true);
    // Asked while row 3 is still clear, so that the later change has an earlier answer to
    // overturn.
    ASSERT_TRUE(kept->visibleSpans(0, 3, 16, 1, spans));
    EXPECT_TRUE(spans.empty());
    const std::uint8_t shows[4] = {1, 1, 1, 7};
    kept->updatePixels(5, 3, 1, 1, shows);
    ASSERT_TRUE(kept->visibleSpans(0, 3, 16, 1, spans));
    EXPECT_EQ(spans, (Spans{{5, 6}}));

    // Released before anyone asked and then changed: nothing is known.
    auto gone = sparsePicture(false);
    gone->dispose();
    // False means unknown, so a caller must not read the emptied list as "nothing visible". The
    // list still held {5, 6} from the call before and has to be cleared.
    EXPECT_FALSE(gone->visibleSpans(0, 0, 16, 4, spans));
    EXPECT_TRUE(spans.empty());
}

// Runs found with the decoding are kept for the picture they were found from, and answer as the
// runs found from its pixels; runs found for another size or alpha kind are not taken.
TEST(TextureData, RunsFoundWithItsPixelsAreKeptForThePictureTheyWereFoundFor) {
    // A copy, because the picture it comes from is gone at the end of this statement.
    const std::vector<std::uint8_t> pixels = pictureWithHoles()->pixels();
    struct Case {
        const char* what;
        int width, height;
        bool premultiplied;
        bool kept;
    } cases[] = {
        {"its own", 32, 8, false, true},
        {"another size", 32, 7, false, false},
        {"another alpha kind", 32, 8, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Found with the size and alpha kind of the case, while the picture below is always 32 by
        // 8 and not premultiplied; they agree in the first case only.
        const auto runs = PixelRuns::find(c.width, c.height, pixels, c.premultiplied);
        TextureData picture(32, 8, pixels, false, runs);
        ASSERT_EQ(picture.knownRuns() != nullptr, c.kept);
        if (c.kept) {
            EXPECT_EQ(*picture.knownRuns(), runs);
        }
        // Runs that were not taken are found here from the pixels, so the answers below are right
        // in all three cases.
        picture.onUploaded();
        for (const auto& o : OPAQUE_CASES)
            EXPECT_EQ(picture.isOpaque(o.x, o.y, o.width, o.height), o.opaque) << o.what;
    }
    // Pixels missing at the end count as clear, for the runs as for the picture's padding.
    const std::vector<std::uint8_t> cut(pixels.begin(), pixels.begin() + 32 * 5 * 4 + 12);
    TextureData padded(32, 8, cut);
    padded.onUploaded();
    ASSERT_NE(padded.knownRuns(), nullptr);
    EXPECT_EQ(PixelRuns::find(32, 8, cut, false), *padded.knownRuns());
    EXPECT_TRUE(padded.isOpaque(0, 0, 32, 3));
    // Only columns 0 to 2 of row 5 came with the data; the padded rest is clear.
    EXPECT_FALSE(padded.isOpaque(0, 5, 8, 1));
    // A picture made here without runs has them found when first asked, not before.
    TextureData made(32, 8, pixels);
    // knownRuns() only reports and does not start the search, which isOpaque() does.
    EXPECT_EQ(made.knownRuns(), nullptr);
    EXPECT_TRUE(made.isOpaque(0, 0, 32, 3));
    EXPECT_NE(made.knownRuns(), nullptr);
}

// A region is opaque when it and the ring of pixels that bilinear sampling at its edges reaches
// are; the picture's own edge ends the ring.
TEST(Texture, RegionIsOpaqueWithTheRingAroundIt) {
    auto picture = pictureWithHoles();
    auto whole =
        std::make_shared<Texture>(picture, Rectangle{0, 0, 32, 8}, std::nullopt, 1.0, nullptr);
    struct Case {
        const char* what;
        Rectangle region;
        bool opaque;
    };
    // The ring is one pixel wide. A region starting at x 21 reaches column 20 and so the clear
    // pixel at (20, 3); one starting at 22 reaches only column 21. Height 6 from row 0 reaches row
    // 6 and the half-clear pixel at (5, 6).
    const Case cases[] = {
        {"away from the holes", {22, 0, 10, 8}, true},
        {"its ring touches the clear pixel", {21, 1, 10, 6}, false},
        {"its ring stops short of the clear pixel", {22, 1, 9, 6}, true},
        {"holding the half-clear pixel", {0, 4, 12, 3}, false},
        {"ring reaching the half-clear pixel from above", {0, 0, 12, 6}, false},
        {"on the picture's edge", {0, 0, 12, 1}, true},
        {"the whole picture", {0, 0, 32, 8}, false},
    };
    for (const auto& c : cases) {
        auto region = Texture::fromTexture(whole, c.region);
        EXPECT_EQ(region->isOpaque(), c.opaque) << c.what;
    }
    auto region = Texture::fromTexture(whole, Rectangle{22, 0, 10, 8});
    // This region was opaque in the first case above, so the false that follows comes from the
    // disposal alone; the picture itself is untouched.
    region->dispose();
    EXPECT_FALSE(region->isOpaque()) << "a disposed region";
}

TEST(Texture, RegionOpacityIsFoundAgainWhenThePictureChanges) {
    auto picture = pictureWithHoles();
    picture->setKeepsPixels(true);
    auto whole =
        std::make_shared<Texture>(picture, Rectangle{0, 0, 32, 8}, std::nullopt, 1.0, nullptr);
    auto region = Texture::fromTexture(whole, Rectangle{22, 0, 10, 8});
    // The first answer is asked for so that a remembered one exists when the picture changes.
    ASSERT_TRUE(region->isOpaque());
    const std::uint8_t clear[4] = {0, 0, 0, 0};
    // The pixel at (25, 4) lies inside the region. The change goes to the picture, not to the
    // region, which has to notice it by itself.
    picture->updatePixels(25, 4, 1, 1, clear);
    EXPECT_FALSE(region->isOpaque());
}
