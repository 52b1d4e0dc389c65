/*
 * Builds display objects from named atlas textures, ready textures or raw pixels, with no state
 * kept between calls. Simple images are configured in one pass: texture lookup, touchability,
 * position, tint, scale, rotation. The panel and circle builders create their pieces through
 * createNewImage at the origin, measure one piece, then place the rest from that size inside a new
 * Sprite. The two-image builder adds its halves to a mesh batch instead. Positions go through
 * DeviceAdapt unless a caller turns that off, while scale factors are applied as given.
 */
#include "orrinFramework/util/ImageUtil.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "orrinFramework/display/MeshBatchSafe.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/Image.h"
#include "platform/display/MeshStyle.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/TextureData.h"

namespace orrinFramework::util {

using platform::display::Image;
using platform::display::Point;
using platform::display::Sprite;
using platform::display::Texture;

namespace {

constexpr std::uint32_t WHITE = 0xFFFFFF;

double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

// A null atlas ends in the same exception as an unknown name, so callers can use the result
// without a null check. Builders whose atlas parameter defaults to null therefore still need a
// real one.
std::shared_ptr<Texture> textureOf(const ImageUtil::Atlas& atlas, const std::string& name) {
    auto t = atlas ? atlas->getTexture(name) : nullptr;
    if (!t)
        throw std::runtime_error(name + " no have texture");
    return t;
}

// Without a position the object's coordinates are left untouched rather than set to 0.
void placeAt(platform::display::DisplayObject& d, const ImageUtil::Pos& pos) {
    if (pos) {
        d.setX(DeviceAdapt::adaptSize(pos->x));
        d.setY(DeviceAdapt::adaptSize(pos->y));
    }
}

}  // namespace

// 1. Styles -------------------------------------------------------------------------------------

std::shared_ptr<platform::display::MeshStyle> ImageUtil::getMeshStyle(double, double, double) {
    // Null tells createMeshBatchSafe to skip setStyle.
    return nullptr;
}

// 2. Images -------------------------------------------------------------------------------------

std::shared_ptr<Image> ImageUtil::createNewImage(const Atlas& atlas, const std::string& textureName,
                                                 double x, double y, double scaleX, double scaleY,
                                                 double rotation, bool touchable, bool adapt,
                                                 std::uint32_t color, double, double, double) {
    auto image = Image::create(textureOf(atlas, textureName));
    image->setTouchable(touchable);
    // The adapt flag governs the position only; scaleX and scaleY are used unchanged either way.
    image->setX(adapt ? DeviceAdapt::adaptSize(x) : x);
    image->setY(adapt ? DeviceAdapt::adaptSize(y) : y);
    if (color != WHITE)
        image->setColor(color);
    image->setScaleX(scaleX);
    image->setScaleY(scaleY);
    image->setRotation(radians(rotation));
    return image;
}

std::shared_ptr<Image> ImageUtil::createImage(const Atlas& atlas, const std::string& textureName,
                                              Pos pos, double scaleX, double scaleY,
                                              double rotation, bool touchable, std::uint32_t color,
                                              double rO, double gO, double bO) {
    // The fraction is dropped toward zero before adaptSize, so 10.7 becomes 10 and -10.7 becomes
    // -10. createSpecImage adapts its position without this step, so the two can place the same
    // fractional point differently.
    double x = pos ? std::trunc(pos->x) : 0, y = pos ? std::trunc(pos->y) : 0;
    return createNewImage(atlas, textureName, x, y, scaleX, scaleY, rotation, touchable, true,
                          color, rO, gO, bO);
}

std::shared_ptr<Image> ImageUtil::createSpecImage(std::shared_ptr<Texture> texture, Pos pos,
                                                  double scaleX, double scaleY, double rotation,
                                                  bool touchable, std::uint32_t color) {
    if (!texture)
        throw std::invalid_argument("createSpecImage: no texture");
    auto image = Image::create(std::move(texture));
    image->setTouchable(touchable);
    placeAt(*image, pos);
    if (color != WHITE)
        image->setColor(color);
    image->setScaleX(scaleX);
    image->setScaleY(scaleY);
    image->setRotation(radians(rotation));
    return image;
}

std::shared_ptr<Image> ImageUtil::createSquare(const std::string& imageStr, double x, double y,
                                               double width, double height, bool adapt,
                                               const Atlas& atlas, bool touchable) {
    // One switch covers position and size together, so a square is either wholly in design units
    // or wholly in raw display units.
    auto conv = [adapt](double v) { return adapt ? DeviceAdapt::adaptSize(v) : v; };
    auto image = Image::create(textureOf(atlas, imageStr));
    image->setTouchable(touchable);
    image->setX(conv(x));
    image->setY(conv(y));
    image->setWidth(conv(width));
    image->setHeight(conv(height));
    return image;
}

std::shared_ptr<Texture> ImageUtil::createTextureFromBitmap(
    const std::shared_ptr<platform::display::TextureData>& bitmap) {
    // A picture without pixels is treated like a missing one, and createImageFromBitmap passes
    // that null on instead of throwing.
    if (!bitmap || !bitmap->hasPixels())
        return nullptr;
    // The alpha flag travels with the pixels so that the texture reads them in the form they are
    // stored in.
    return Texture::fromPixels(bitmap->width(), bitmap->height(), bitmap->pixels(),
                               bitmap->premultipliedAlpha());
}

std::shared_ptr<Image> ImageUtil::createImageFromBitmap(
    const std::shared_ptr<platform::display::TextureData>& bitMap) {
    auto texture = createTextureFromBitmap(bitMap);
    return texture ? Image::create(std::move(texture)) : nullptr;
}

void ImageUtil::scaleImage(platform::display::DisplayObject& o, double size) {
    // The target is cut to a whole number after adapting, so the longer side gets an integral
    // size.
    double target = std::trunc(DeviceAdapt::adaptSize(size));
    if (o.height() > o.width()) {
        o.setHeight(target);
        o.setScaleX(o.scaleY());
    } else {
        // Setting the width settles scaleX, and copying that to scaleY keeps the proportions. An
        // unscaled 200 x 100 object with target 50 gets scale 0.25 on both axes and ends at 50 x
        // 25.
        o.setWidth(target);
        o.setScaleY(o.scaleX());
    }
}

std::shared_ptr<platform::display::DisplayObject> ImageUtil::setGreyColor(
    const std::shared_ptr<platform::display::DisplayObject>& image) {
    if (!image)
        return image;
    auto filter = platform::display::ColorMatrixFilter::create();
    filter->adjustBrightness(0.3);
    filter->tint(0xC8CCCC, 1.0);
    // The filter goes onto the object passed in, replacing the one it had; the return value is
    // that same object, not a copy.
    image->setFilter(filter);
    return image;
}

// 3. Composites and batches ---------------------------------------------------------------------

std::shared_ptr<Sprite> ImageUtil::createPanelFromParts(
    const Atlas& atlas, const std::string& cornerStr, const std::string& lineStr,
    const std::string& backStr, double width, double height, std::uint32_t color, bool isButton) {
    double W = DeviceAdapt::adaptSize(width), H = DeviceAdapt::adaptSize(height);
    // Pieces start unrotated at scale 1, so sizes read from them before put are the plain texture
    // sizes. isButton becomes the touchable flag of every piece.
    auto make = [&](const std::string& name) {
        auto image = createNewImage(atlas, name, 0, 0, 1, 1, 0, isButton);
        image->setColor(color);
        return image;
    };
    auto corner = make(cornerStr);
    auto line = make(lineStr);
    double cw = corner->width(), ch = corner->height(), lh = line->height();
    auto panel = Sprite::create();
    // Each piece turns about its own origin, so x and y name the panel point where that origin
    // lands, not the top-left of the rotated result.
    auto put = [&](std::shared_ptr<Image> img, double degrees, double x, double y,
                   double scaleX = 1, double scaleY = 1) {
        img->setScaleX(scaleX);
        img->setScaleY(scaleY);
        img->setRotation(radians(degrees));
        img->setX(x);
        img->setY(y);
        panel->addChild(std::move(img));
    };
    put(corner, 0, 0, 0);
    // Turned 90 degrees clockwise, the corner extends left and down from (W, 0). Its width and
    // height swap places, so the edges below meet the corners exactly only when the corner texture
    // is square.
    put(make(cornerStr), 90, W, 0);
    put(make(cornerStr), -90, 0, H);
    put(make(cornerStr), 180, W, H);
    // The line texture is a left edge stretched along its height to fill the gap between two
    // corners: H = 200, ch = 20 and lh = 16 give 160 / 16 = 10. A zero-height line gets scale 0
    // instead of a division by zero. The panel must be at least two corners wide and high, or the
    // scale turns negative.
    double vert = lh != 0 ? (H - 2 * ch) / lh : 0;
    double horz = lh != 0 ? (W - 2 * cw) / lh : 0;
    put(line, 0, 0, ch, 1, vert);
    put(make(lineStr), 180, W, H - ch, 1, vert);
    // The top and bottom edges are the same texture on its side, so its height now runs
    // horizontally and horz still goes into scaleY.
    put(make(lineStr), 90, W - cw, 0, 1, horz);
    put(make(lineStr), -90, cw, H, 1, horz);
    auto back = make(backStr);
    // Measured before put, because the stretch would change the reported size.
    double bw = back->width(), bh = back->height();
    put(back, 0, cw, ch, bw != 0 ? (W - 2 * cw) / bw : 0, bh != 0 ? (H - 2 * ch) / bh : 0);
    return panel;
}

std::shared_ptr<display::MeshBatchSafe> ImageUtil::createTwoVertImages(
    const Atlas& atlas, const std::string& textureName, Pos pos, double scaleX, double scaleY,
    double rotation, bool, std::int64_t colorImg) {
    auto batch = createMeshBatchSafe();
    auto a = Image::create(textureOf(atlas, textureName));
    // The parameter is signed and wider than a colour so that -1 can mean no tint while every
    // 24-bit colour, black included, stays usable.
    if (colorImg != -1)
        a->setColor(static_cast<std::uint32_t>(colorImg));
    if (batch->canAddMesh(*a))
        batch->addMesh(*a);
    auto b = Image::create(textureOf(atlas, textureName));
    if (colorImg != -1)
        b->setColor(static_cast<std::uint32_t>(colorImg));
    // A negative scale draws leftward from x, so the mirror starts at twice the width: for a
    // 50-wide texture it runs from 100 back to 50, touching the first half. This is set before
    // addMesh so that the half is already mirrored when the batch takes it in.
    b->setScaleX(-1);
    b->setX(2 * a->width());
    if (batch->canAddMesh(*b))
        batch->addMesh(*b);
    // Position, scale and rotation belong to the batch, so both halves move as one.
    placeAt(*batch, pos);
    batch->setScaleX(scaleX);
    batch->setScaleY(scaleY);
    batch->setRotation(radians(rotation));
    return batch;
}

std::shared_ptr<Sprite> ImageUtil::createCircleFrom4Parts(const std::string& str, double x,
                                                          double y, double scaleX, double scaleY,
                                                          const Atlas& atlas, std::uint32_t color) {
    auto circle = Sprite::create();
    // The texture supplies the top-left quarter; a scale of -1 flips it on that axis.
    auto quarter = [&](double sx, double sy, double px, double py) {
        auto img = createNewImage(atlas, str, 0, 0, 1, 1, 0, false, true, color);
        img->setScaleX(sx);
        img->setScaleY(sy);
        img->setX(px);
        img->setY(py);
        circle->addChild(img);
        return img;
    };
    auto first = quarter(1, 1, 0, 0);
    // The first quarter gives the offsets for the others. With w = h = 40, the flipped ones start
    // at 80 and reach back to 40, so the four meet at (40, 40) and fill an 80 x 80 area.
    double w = first->width(), h = first->height();
    quarter(-1, 1, 2 * w, 0);
    quarter(1, -1, 0, 2 * h);
    quarter(-1, -1, 2 * w, 2 * h);
    circle->setX(DeviceAdapt::adaptSize(x));
    circle->setY(DeviceAdapt::adaptSize(y));
    circle->setScaleX(scaleX);
    circle->setScaleY(scaleY);
    return circle;
}

std::shared_ptr<display::MeshBatchSafe> ImageUtil::createMeshBatchSafe(bool isBatchable) {
    auto batch = display::MeshBatchSafe::create();
    if (auto style = getMeshStyle())
        batch->setStyle(style);
    batch->setBatchable(isBatchable);
    return batch;
}

}  // namespace orrinFramework::util
