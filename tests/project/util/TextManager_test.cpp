/*
 * Checks how TextManager turns a string into a sprite of glyph pictures: it derives a picture name
 * from the style's prefix and the character, looks it up in an atlas and places the pictures from
 * left to right. The tests build a small atlas with known glyph widths, so positions can be added
 * up by hand.
 */
#include "project/util/TextManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "project/data/TextData.h"

namespace {

using project::data::TextData;
using project::util::TextManager;

// An atlas whose glyph pictures are 30 wide and 60 high (capitals 40 wide).
std::shared_ptr<platform::display::TextureAtlas> glyphAtlas(const std::vector<std::string>& names) {
    std::string xml = "<TextureAtlas imagePath=\"w.png\">";
    int x = 0;
    for (const auto& n : names) {
        // The width is chosen by name length alone: a one-letter prefix style name with a doubled
        // ASCII letter matches and gets 40, while longer names such as buttonWord_twoPoints get
        // 30.
        const int w = n.size() == std::string("buttonWord_gg").size() ? 40 : 30;
        xml += "<SubTexture name=\"" + n + "\" x=\"" + std::to_string(x) + "\" y=\"0\" width=\"" +
               std::to_string(w) + "\" height=\"60\"/>";
        x += w;
    }
    xml += "</TextureAtlas>";
    return platform::display::TextureAtlas::create(
        platform::display::Texture::fromColor(1024, 64, 0xFFFFFF), xml);
}

TEST(TextManagerTest, PictureNames) {
    const TextData style("buttonWord_", 68, 40, 8);
    struct Case {
        char32_t glyph;
        // A capital becomes its lower-case letter written twice, which also holds for the Cyrillic
        // letter in the last row. Punctuation gets a word for a name, and a space has no picture.
        const char* name;
    } cases[] = {{U'a', "buttonWord_a"},
                 {U'7', "buttonWord_7"},
                 {U'G', "buttonWord_gg"},
                 {U':', "buttonWord_twoPoints"},
                 {U'!', "buttonWord_exclamation"},
                 {U' ', ""},
                 {0x0411, "buttonWord_\xD0\xB1\xD0\xB1"}};
    for (const auto& c : cases)
        EXPECT_EQ(TextManager::pictureName(style, c.glyph), c.name);
}

TEST(TextManagerTest, GoOneLaysOutWithOneSpaceAdvance) {
    const TextData style("buttonWord_", 68, 40, 8);
    auto atlas = glyphAtlas({"buttonWord_gg", "buttonWord_o", "buttonWord_1", "buttonWord_x"});
    auto word = TextManager::getTextSprite(atlas, "Go 1x", 34, style);
    ASSERT_EQ(word->numChildren(), 4);
    struct Expect {
        // G is 40 wide, so o starts at 40 and ends at 70; the space adds 40, which puts 1 at 110
        // and x at 140. Capitals and digits are lifted by a pivot of 8.
        double x, pivotY;
    } expect[] = {{0, 8}, {40, 0}, {110, 8}, {140, 0}};  // G, o, (space 40), 1, x
    for (int i = 0; i < 4; ++i) {
        auto* p = word->getChildAt(i).get();
        EXPECT_DOUBLE_EQ(p->x(), expect[i].x) << i;
        EXPECT_DOUBLE_EQ(p->y(), 8) << i;
        EXPECT_DOUBLE_EQ(p->pivotY(), expect[i].pivotY) << i;
        EXPECT_FALSE(p->touchable());
    }
    // The requested size over the style's size: 34 / 68 = 0.5.
    EXPECT_DOUBLE_EQ(word->scaleX(), 0.5);
    EXPECT_DOUBLE_EQ(word->scaleY(), 0.5);
}

TEST(TextManagerTest, ColonSitsHalfALiftLowerAndMissingPicturesAreLeftOut) {
    const TextData style("buttonWord_", 68, 40, 8);
    auto atlas = glyphAtlas({"buttonWord_twoPoints", "buttonWord_a"});
    auto word = TextManager::getTextSprite(atlas, "a:?", 68, style);
    ASSERT_EQ(word->numChildren(), 2);
    // Half the lift of 8, with the opposite sign, moves the colon down by 4. The question mark has
    // no picture in this atlas and adds no child.
    EXPECT_DOUBLE_EQ(word->getChildAt(1)->pivotY(), -4);
    EXPECT_DOUBLE_EQ(word->getChildAt(1)->x(), 30);
}

}  // namespace
