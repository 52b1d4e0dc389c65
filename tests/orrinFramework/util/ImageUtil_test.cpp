// The framework's image, composite, batch and movie factories, in design units.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "orrinFramework/display/MeshBatchSafe.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "orrinFramework/util/ImageUtil.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/TextureData.h"
#include "platform/core/ServiceContext.h"

using orrinFramework::util::DeviceAdapt;
using orrinFramework::util::ImageUtil;
using platform::display::Point;

namespace {

// Every test starts with scale factor 4 and a white 512 by 512 atlas. A region is given as x, y,
// width and height, and the expected sizes below follow from these numbers, so changing a region
// changes the arithmetic of several tests.
class ImageUtilTest : public testing::Test {
protected:
    void SetUp() override {
        DeviceAdapt::setScaleFactor(4);
        atlas = platform::display::TextureAtlas::create(
            platform::display::Texture::fromColor(512, 512, 0xFFFFFF));
        atlas->addRegion("icon", {0, 0, 40, 10});
        atlas->addRegion("wide", {0, 100, 300, 100});
        atlas->addRegion("corner", {0, 300, 20, 20});
        atlas->addRegion("line", {40, 300, 5, 10});
        atlas->addRegion("back", {60, 300, 50, 25});
    }
    // Shared services are reset after each test so that what one test leaves in them does not
    // reach the next.
    void TearDown() override { platform::core::ServiceContext::resetForTests(); }
    std::shared_ptr<platform::display::TextureAtlas> atlas;
};

}  // namespace

TEST_F(ImageUtilTest, NewImagesTakeDesignUnits) {
    // Replaces the fixture's factor 4, so the given 100 and 50 come out divided by 2, as 50 and
    // 25.
    DeviceAdapt::setScaleFactor(2);
    auto image = ImageUtil::createNewImage(atlas, "icon", 100, 50);
    EXPECT_DOUBLE_EQ(image->x(), 50);
    EXPECT_DOUBLE_EQ(image->y(), 25);
    EXPECT_FALSE(image->touchable());
    // With these arguments the position stays as given, 100 and 50, although the factor is still
    // 2. The angle goes in as 90 degrees and is read back in radians.
    auto raw = ImageUtil::createNewImage(atlas, "icon", 100, 50, 1, 1, 90, true, false, 0x123456);
    EXPECT_DOUBLE_EQ(raw->x(), 100);
    EXPECT_DOUBLE_EQ(raw->y(), 50);
    EXPECT_TRUE(raw->touchable());
    EXPECT_EQ(raw->color(), 0x123456u);
    EXPECT_NEAR(raw->rotation(), std::numbers::pi / 2, 1e-12);
    // An unknown region name has to throw; the caller gets no null image to test for.
    EXPECT_THROW(ImageUtil::createNewImage(atlas, "missing"), std::runtime_error);
}

TEST_F(ImageUtilTest, CreateImageCutsThePointToWholeDesignUnits) {
    // The factor is the fixture's 4, yet 10.8 becomes 10 and not 2.7: this factory takes the point
    // as design units already and only drops the fraction.
    auto image = ImageUtil::createImage(atlas, "icon", Point{10.8, 4.2});
    EXPECT_DOUBLE_EQ(image->x(), 10);
    EXPECT_DOUBLE_EQ(image->y(), 4);
}

TEST_F(ImageUtilTest, SpecImagesConvertOnlyAGivenPoint) {
    auto t = atlas->getTexture("icon");
    auto plain = ImageUtil::createSpecImage(t);
    EXPECT_DOUBLE_EQ(plain->x(), 0);
    DeviceAdapt::setScaleFactor(2);
    // The given point is divided by the factor, 40 / 2 = 20, while the scales 2 and 3 are applied
    // as they are.
    auto placed = ImageUtil::createSpecImage(t, Point{40, 20}, 2, 3, 0, false, 0xFF0000);
    EXPECT_DOUBLE_EQ(placed->x(), 20);
    EXPECT_DOUBLE_EQ(placed->scaleY(), 3);
    EXPECT_EQ(placed->color(), 0xFF0000u);
}

TEST_F(ImageUtilTest, ScaleImageFitsTheLongerSide) {
    auto wide = ImageUtil::createNewImage(atlas, "wide");
    // The region is 300 by 100, so the factor is 150 / 300 = 0.5 and the height follows to 50.
    ImageUtil::scaleImage(*wide, 150);
    EXPECT_DOUBLE_EQ(wide->width(), 150);
    EXPECT_DOUBLE_EQ(wide->height(), 50);
    // Turned by 90 degrees the same region stands 100 wide and 300 high, so now the height has to
    // reach 150. The turn goes through sine and cosine, hence the small tolerance.
    auto tall = ImageUtil::createNewImage(atlas, "wide", 0, 0, 1, 1, 90);
    ImageUtil::scaleImage(*tall, 150);
    EXPECT_NEAR(tall->height(), 150, 1e-9);
    EXPECT_DOUBLE_EQ(tall->scaleX(), tall->scaleY());
}

TEST_F(ImageUtilTest, MirroredPairIsTwiceAsWideInOneBatch) {
    // Two copies of the 40 wide region side by side give 80, and four vertices for each give 8.
    // Vertices 0 to 3 belong to the left copy, 4 to 7 to the right one.
    auto batch = ImageUtil::createTwoVertImages(atlas, "icon");
    EXPECT_DOUBLE_EQ(batch->width(), 80);
    EXPECT_EQ(batch->numVertices(), 8);
    // The right half mirrors the left: its first vertex stands at the far right.
    EXPECT_FLOAT_EQ(batch->vertices()[4].x, 80);
    EXPECT_FLOAT_EQ(batch->vertices()[0].x, 0);
}

TEST_F(ImageUtilTest, PanelStretchesItsEdges) {
    // The 20 by 20 corners leave 360 by 260 between them. The line is 10 long, so the side edges
    // stretch by 260 / 10 = 26 and the top and bottom ones by 360 / 10 = 36.
    auto panel = ImageUtil::createPanelFromParts(atlas, "corner", "line", "back", 400, 300);
    // The checks below address the parts by index, so the order in which the panel adds its
    // children is part of what is tested.
    ASSERT_EQ(panel->numChildren(), 9);
    EXPECT_DOUBLE_EQ(panel->getChildAt(4)->scaleY(), 26);  // left edge
    EXPECT_DOUBLE_EQ(panel->getChildAt(5)->scaleY(), 26);  // right edge
    // The top and bottom edges also stretch along their own y axis, because they are the same
    // upright line turned on its side.
    EXPECT_DOUBLE_EQ(panel->getChildAt(6)->scaleY(), 36);  // top edge
    EXPECT_DOUBLE_EQ(panel->getChildAt(7)->scaleY(), 36);  // bottom edge
    EXPECT_DOUBLE_EQ(panel->getChildAt(8)->scaleX(), 360.0 / 50);
    EXPECT_DOUBLE_EQ(panel->getChildAt(8)->scaleY(), 260.0 / 25);
    auto b = panel->getBounds(panel.get());
    EXPECT_NEAR(b.width, 400, 1e-9);
    EXPECT_NEAR(b.height, 300, 1e-9);
}

TEST_F(ImageUtilTest, CircleFromFourQuarters) {
    auto circle = ImageUtil::createCircleFrom4Parts("corner", 8, 4, 1, 1, atlas);
    EXPECT_EQ(circle->numChildren(), 4);
    EXPECT_DOUBLE_EQ(circle->x(), 8);
    // Bounds are taken in the circle's own space, so its position of 8 and 4 does not enter: two
    // quarters of 20 make 40 each way.
    auto b = circle->getBounds(circle.get());
    EXPECT_DOUBLE_EQ(b.width, 40);
    EXPECT_DOUBLE_EQ(b.height, 40);
}

TEST_F(ImageUtilTest, BitmapsBecomeTexturesOfTheirOwn) {
    EXPECT_EQ(ImageUtil::createTextureFromBitmap(nullptr), nullptr);
    EXPECT_EQ(ImageUtil::createImageFromBitmap(nullptr), nullptr);
    // Three by two pixels at four bytes each, 24 bytes in all.
    auto bitmap = std::make_shared<platform::display::TextureData>(
        3, 2, std::vector<std::uint8_t>(3 * 2 * 4, 200));
    auto image = ImageUtil::createImageFromBitmap(bitmap);
    ASSERT_NE(image, nullptr);
    EXPECT_DOUBLE_EQ(image->width(), 3);
    // The image's texture must rest on an object other than the bitmap passed in.
    EXPECT_NE(image->texture()->root(), bitmap);
}

TEST_F(ImageUtilTest, BatchesAreSafeAndBatchable) {
    auto batch = ImageUtil::createMeshBatchSafe();
    EXPECT_TRUE(batch->batchable());
    EXPECT_FALSE(ImageUtil::createMeshBatch(false)->batchable());
    EXPECT_EQ(ImageUtil::getMeshStyle(1, 2, 3), nullptr);
}
