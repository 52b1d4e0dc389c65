// Pictures in memory: sizes accepted and refused, the fill, and painting a rectangle over what is
// there, clipped to the picture.
#include "platform/display/BitmapData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

using platform::display::BitmapData;
using platform::display::Rectangle;

namespace {

TEST(BitmapData, SidesOutsideTheAcceptedRangeGiveNothing) {
    struct Case {
        int width, height;
        bool made;
    };
    // Both sides must lie between 1 and MAX_SIDE. A refused size gives a null pointer instead of
    // an exception, and MAX_SIDE + 1 is tried on each side in turn.
    const Case cases[] = {{1, 1, true},
                          {3, 2, true},
                          {0, 5, false},
                          {5, 0, false},
                          {-1, 4, false},
                          {BitmapData::MAX_SIDE + 1, 1, false},
                          {1, BitmapData::MAX_SIDE + 1, false}};
    for (const auto& c : cases) {
        auto b = BitmapData::create(c.width, c.height);
        EXPECT_EQ(b != nullptr, c.made) << c.width << "x" << c.height;
        if (b) {
            EXPECT_EQ(b->width(), c.width);
            EXPECT_EQ(b->height(), c.height);
            // Each pixel takes four bytes, so 3 by 2 gives 24.
            EXPECT_EQ(b->byteSize(), static_cast<std::size_t>(c.width * c.height * 4));
        }
    }
}

TEST(BitmapData, TheFillAndTheOpaqueFormsAlpha) {
    struct Case {
        bool transparent;
        std::uint32_t fill;
        std::uint32_t pixel;
    };
    // Colours are written with alpha in the top byte. A transparent picture returns the fill
    // exactly as given, so 0x80123456 is not scaled by its alpha, while an opaque one forces the
    // top byte to FF.
    const Case cases[] = {
        {true, 0x00000000, 0x00000000},
        {true, 0x80123456, 0x80123456},
        {false, 0x00123456, 0xFF123456},  // an opaque picture has no alpha to fill
    };
    for (const auto& c : cases) {
        auto b = BitmapData::create(4, 3, c.transparent, c.fill);
        ASSERT_TRUE(b);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(b->getPixel32(x, y), c.pixel) << x << "," << y;
        // Column 4 is one past the last. Reading outside gives 0 even for an opaque picture, whose
        // own pixels all have alpha FF.
        EXPECT_EQ(b->getPixel32(4, 0), 0u) << "outside";
        EXPECT_EQ(b->getPixel32(0, -1), 0u) << "outside";
    }
}

// What "source over" gives for one channel, as the test computes it.
std::uint32_t over(std::uint32_t src, double alpha, std::uint32_t dst, double dstAlpha) {
    // Stored colours are not multiplied by their alpha, so the weighted sum is divided by the
    // resulting alpha. For blue at 0.5 over 0x80FFFFFF, the red channel is 255 * 0.502 * 0.5 = 64,
    // divided by 0.751, which gives 85. The division needs a result above zero, which holds
    // because the cases start at alpha 0.5.
    const double outA = alpha + dstAlpha * (1 - alpha);
    return static_cast<std::uint32_t>(
        std::lround((src * alpha + dst * dstAlpha * (1 - alpha)) / outA));
}

TEST(BitmapData, ARectanglePaintsOverWhatIsThereInsideThePictureOnly) {
    struct Case {
        bool transparent;
        std::uint32_t fill;
        std::uint32_t color;
        double alpha;
    };
    const Case cases[] = {
        {true, 0x00000000, 0xFF0000, 0.7},  // the stress test's square on a clear picture
        {true, 0x80FFFFFF, 0x0000FF, 0.5},
        {false, 0xFFFFFFFF, 0xFF0000, 0.7},
        {true, 0xFF00FF00, 0xFF0000, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alpha);
        auto b = BitmapData::create(6, 6, c.transparent, c.fill);
        ASSERT_TRUE(b);
        // Partly outside the picture: only the inside is painted.
        b->drawRect(Rectangle{2, 3, 10, 10}, c.color, c.alpha);
        // An opaque picture counts as fully covered whatever the top byte of its fill says.
        const double dstA = c.transparent ? ((c.fill >> 24) & 0xFF) / 255.0 : 1.0;
        const double outA = c.alpha + dstA * (1 - c.alpha);
        std::uint32_t expected = static_cast<std::uint32_t>(std::lround(outA * 255)) << 24;
        // Each colour channel is blended on its own and shifted back into place beside the alpha.
        // On a clear picture the red stays 255, since 255 * 0.7 / 0.7 changes nothing; at alpha
        // 1.0 the green is replaced outright, giving 0xFFFF0000.
        for (int shift : {16, 8, 0})
            expected |= over((c.color >> shift) & 0xFF, c.alpha, (c.fill >> shift) & 0xFF, dstA)
                        << shift;
        const std::uint32_t untouched = c.transparent ? c.fill : (c.fill | 0xFF000000);
        // The rectangle reaches to x 12 and y 13, so after clipping it covers columns 2 to 5 and
        // rows 3 to 5. Checking all 36 pixels also catches paint that spills outside it.
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
                EXPECT_EQ(b->getPixel32(x, y), x >= 2 && y >= 3 ? expected : untouched)
                    << x << "," << y;
    }
}

TEST(BitmapData, ANothingAlphaOrAnEmptyRectangleChangesNothing) {
    auto b = BitmapData::create(3, 3, true, 0x11223344);
    ASSERT_TRUE(b);
    const auto before = b->pixels();
    // The first call has full cover but no alpha. The other two rectangles have a size of their
    // own, but their overlap with the picture is empty: one starts at 5, beyond the last column 2,
    // and the other ends at -2, left of the first column.
    b->drawRect(Rectangle{0, 0, 3, 3}, 0xFF0000, 0);
    b->drawRect(Rectangle{5, 5, 2, 2}, 0xFF0000, 1);
    b->drawRect(Rectangle{-4, 0, 2, 3}, 0xFF0000, 1);
    EXPECT_EQ(b->pixels(), before);
}

}  // namespace
