// The placement and text rules of profile pictures.
#include "project/facebook/FbProfilePicture.h"

#include <gtest/gtest.h>

using project::facebook::FbProfilePicture;

namespace {

TEST(FbProfilePicture, APictureStandsAtTheNextLevelOrTheLast) {
    struct Case {
        std::int32_t done, count, level;
    };
    for (const Case& c : {Case{0, 4297, 1}, Case{1, 4297, 2}, Case{4296, 4297, 4297},
                          Case{4297, 4297, 4297}, Case{5000, 4297, 4297}, Case{-3, 4297, 1},
                          Case{4400, 4500, 4401}})
        EXPECT_EQ(FbProfilePicture::pictureLevel(c.done, c.count), c.level) << c.done;
}

TEST(FbProfilePicture, NamesAreCutAfterTenCodeUnits) {
    struct Case {
        std::string name, shown;
    };
    const std::string ten = "Abcdefghij";
    const std::string smile = "\xF0\x9F\x98\x80";  // U+1F600: two code units
    for (const Case& c : {Case{"", ""}, Case{ten, ten}, Case{ten + "k", ten + ".."},
                          Case{"\xC3\x89" "ric", "\xC3\x89" "ric"},
                          Case{"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
                               "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9.."},
                          Case{"Abcd" + smile + smile + smile, "Abcd" + smile + smile + smile},
                          Case{"Abcdefghi" + smile, "Abcdefghi.."}})
        EXPECT_EQ(FbProfilePicture::cellName(c.name), c.shown) << c.name;
}

TEST(FbProfilePicture, PicturesAreAHundredUnitsOnTheLongerSide) {
    struct Case {
        double w, h, side;
    };
    for (const Case& c : {Case{200, 100, 200}, Case{50, 80, 80}, Case{64, 64, 64}})
        EXPECT_DOUBLE_EQ(FbProfilePicture::pictureScale(c.w, c.h) * c.side, 100);
}

TEST(FbProfilePicture, TheMapPositionFollowsTheLevelButtonsStretch) {
    // At the design width (W = D) the stretch leaves x where it is.
    for (double x : {0.0, 400.0, 1024.0, 1700.0})
        EXPECT_NEAR(FbProfilePicture::stretchX(x, 400, 2048, 2048), x, 1e-9);
    // The edges a and D - a keep their place at every width; the middle follows the centre.
    for (double w : {1536.0, 2048.0, 2732.0}) {
        EXPECT_NEAR(FbProfilePicture::stretchX(400, 400, 2048, w), 400, 1e-9);
        EXPECT_NEAR(FbProfilePicture::stretchX(1648, 400, 2048, w), w - 400, 1e-9);
        EXPECT_NEAR(FbProfilePicture::stretchX(1024, 400, 2048, w), w / 2, 1e-9);
    }
    const auto p = FbProfilePicture::mapPosition({500, -7000}, 1024, 0.5);
    EXPECT_NEAR(p.x, FbProfilePicture::stretchX(200, 200, 1024, 1024) + 59, 1e-9);
    EXPECT_NEAR(p.y, (-7000 + 7680 - 80) * 0.5, 1e-9);
}

}  // namespace
