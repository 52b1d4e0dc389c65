/*
 * Turns texture and animation names into positioned display objects. Builders that take a texture
 * name go through textureOf and the movie builders through libraryOr; both put the application's
 * default in place of a null source and throw when nothing usable is left. createGraphics is the
 * lenient path: its overloads fill in the missing source and meet in findGraphics, which asks the
 * library before the atlas and answers an unknown name with null instead of an exception. No state
 * is kept here.
 */
#include "project/util/ImageUtil.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "orrinFramework/util/DeviceAdapt.h"
#include "orrinFramework/util/ImageUtil.h"
#include "platform/core/Log.h"
#include "platform/display/Image.h"
#include "platform/display/MeshBatch.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "project/app/Application.h"
#include "zentrope/display/LibraryZentrope.h"
#include "zentrope/display/Movie.h"
#include "zentrope/display/MovieFactory.h"
#include "zentrope/display/StaticMovie.h"

namespace project::util {

using orrinFramework::util::DeviceAdapt;
using platform::display::Image;
using platform::display::Sprite;

namespace {

constexpr std::uint32_t WHITE = 0xFFFFFF;

// Callers pass degrees while setRotation gets radians: 90 becomes about 1.571.
double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

// The default atlas stands in only for a null one; a name missing from a given atlas is not looked
// up in the default. Having no atlas and having no such texture end in the same exception, so the
// result is never null.
std::shared_ptr<platform::display::Texture> textureOf(const ImageUtil::Atlas& atlas,
                                                      const std::string& name) {
    auto a = atlas ? atlas : ImageUtil::defaultAtlas();
    auto t = a ? a->getTexture(name) : nullptr;
    if (!t)
        throw std::runtime_error("ImageUtil: no texture '" + name + "'");
    return t;
}

// Keeps a null library from reaching the factories. It does not check that the wanted animation
// exists in the library it returns.
ImageUtil::Library libraryOr(const ImageUtil::Library& lib) {
    auto l = lib ? lib : ImageUtil::defaultLibrary();
    if (!l)
        throw std::runtime_error("ImageUtil: no animation library");
    return l;
}

}  // namespace

// Read from the application at each call, so an atlas replaced there is used from the next call
// on. Users of the result test it for null.
ImageUtil::Atlas ImageUtil::defaultAtlas() {
    return app::Application::instance().commonAtlas;
}

ImageUtil::Library ImageUtil::defaultLibrary() {
    return app::Application::instance().gameLib;
}

// 1. Images and shapes --------------------------------------------------------------------------

ImageUtil::DisplayPtr ImageUtil::setGreyColor(const DisplayPtr& image) {
    return orrinFramework::util::ImageUtil::setGreyColor(image);
}

std::shared_ptr<Sprite> ImageUtil::createCircleFrom4Parts(const std::string& str, double x,
                                                          double y, double scaleX, double scaleY,
                                                          const Atlas& atlas, std::uint32_t color) {
    auto circle = Sprite::create();
    auto texture = textureOf(atlas, str);
    const double w = texture->frameWidth(), h = texture->frameHeight();
    auto quarter = [&](double sx, double sy, double px, double py) {
        auto img = Image::create(texture);
        // Zero stands for "no tint", so a black tint cannot be requested here.
        if (color != 0)
            img->setColor(color);
        img->setScaleX(sx);
        img->setScaleY(sy);
        img->setPosition(px, py);
        circle->addChild(img);
    };
    // A negative scale flips a copy about its own origin, so a flipped copy is placed at twice the
    // frame size and reaches back to the middle. With a 50 by 40 frame the right-hand copies sit
    // at x = 100 and cover 100 back to 50, the lower ones sit at y = 80 and cover 80 back to 40,
    // giving 100 by 80 in all.
    quarter(1, 1, 0, 0);
    quarter(-1, 1, 2 * w, 0);
    quarter(1, -1, 0, 2 * h);
    quarter(-1, -1, 2 * w, 2 * h);
    // Position and scale go on the container, so the quarters' offsets stay in texture units and
    // still meet when the circle is scaled.
    circle->setPosition(DeviceAdapt::adaptSize(x), DeviceAdapt::adaptSize(y));
    circle->setScaleX(scaleX);
    circle->setScaleY(scaleY);
    return circle;
}

std::shared_ptr<Image> ImageUtil::createImage(const Atlas& atlas, const std::string& textureName,
                                              double x, double y, double scaleX, double scaleY,
                                              double rotation, bool touchable) {
    auto image = Image::create(textureOf(atlas, textureName));
    image->setTouchable(touchable);
    image->setPosition(DeviceAdapt::adaptSize(x), DeviceAdapt::adaptSize(y));
    image->setScaleX(scaleX);
    image->setScaleY(scaleY);
    image->setRotation(radians(rotation));
    return image;
}

std::shared_ptr<Image> ImageUtil::createSquare(const std::string& imageStr, double x, double y,
                                               double width, double height, bool adapt,
                                               const Atlas& atlas, bool touchable) {
    // One converter serves all four values, so position and size stay in the same unit.
    auto conv = [adapt](double v) { return adapt ? DeviceAdapt::adaptSize(v) : v; };
    auto image = Image::create(textureOf(atlas, imageStr));
    image->setTouchable(touchable);
    image->setPosition(conv(x), conv(y));
    image->setWidth(conv(width));
    image->setHeight(conv(height));
    return image;
}

void ImageUtil::scaleImage(platform::display::DisplayObject& o, double size, bool adapt) {
    // Truncation comes after the conversion, so a converted 50.9 becomes 50.
    const double target = std::trunc(adapt ? DeviceAdapt::adaptSize(size) : size);
    // Setting one side changes that axis's scale, and copying it to the other axis keeps the
    // proportions. An unscaled 200 by 100 object with target 50 gets width 50, hence scaleX 0.25,
    // then scaleY 0.25 and height 25. The side has to be set before its scale is read.
    if (o.height() > o.width()) {
        o.setHeight(target);
        o.setScaleX(o.scaleY());
    } else {
        o.setWidth(target);
        o.setScaleY(o.scaleX());
    }
}

std::shared_ptr<Image> ImageUtil::createSpecImage(
    std::shared_ptr<platform::display::Texture> texture, Pos pos, double scaleX, double scaleY,
    double rotation, bool touchable, std::uint32_t color) {
    // The texture comes straight from the caller, with no default to fall back on, and must be
    // tested before it is moved into the image.
    if (!texture)
        throw std::invalid_argument("ImageUtil: createSpecImage without a texture");
    auto image = Image::create(std::move(texture));
    image->setTouchable(touchable);
    if (pos)
        image->setPosition(DeviceAdapt::adaptSize(pos->x), DeviceAdapt::adaptSize(pos->y));
    // White is the neutral tint and is skipped; unlike in createCircleFrom4Parts, 0 is passed on
    // as a colour.
    if (color != WHITE)
        image->setColor(color);
    image->setScaleX(scaleX);
    image->setScaleY(scaleY);
    image->setRotation(radians(rotation));
    return image;
}

// 2. Batches and styles -------------------------------------------------------------------------

std::shared_ptr<platform::display::MeshStyle> ImageUtil::getMeshStyle(double, double, double) {
    // The three arguments have no effect, and callers must accept null.
    return nullptr;
}

std::shared_ptr<platform::display::MeshBatch> ImageUtil::createMeshBatch(bool isBatchable) {
    auto batch = platform::display::MeshBatch::create();
    batch->setBatchable(isBatchable);
    return batch;
}

// 3. Movies: the framework's factories start them the same way ----------------------------------

std::shared_ptr<zentrope::display::Movie> ImageUtil::createLoopPlayMovie(
    const std::string& animationName, const Library& animLib, Pos pos, bool touchable,
    OnEnd onEnd) {
    return zentrope::display::MovieFactory::createLoopPlayMovie(animationName, libraryOr(animLib),
                                                                pos, touchable, std::move(onEnd));
}

std::shared_ptr<zentrope::display::Movie> ImageUtil::createOnePlayMovie(
    const std::string& animationName, const Library& animLib, Pos pos, bool touchable,
    OnEnd onEnd) {
    return zentrope::display::MovieFactory::createOnePlayMovie(animationName, libraryOr(animLib),
                                                               pos, touchable, std::move(onEnd));
}

std::shared_ptr<zentrope::display::Movie> ImageUtil::createPsevStaticMovie(
    const std::string& animationName, const Library& animLib, Pos pos, bool touchable) {
    return zentrope::display::MovieFactory::createPsevStaticMovie(animationName, libraryOr(animLib),
                                                                  pos, touchable);
}

std::shared_ptr<zentrope::display::StaticMovie> ImageUtil::createStaticMovie(
    const std::string& animationName, const Library& animLib, Pos pos, bool touchable) {
    return zentrope::display::MovieFactory::createStaticMovie(animationName, libraryOr(animLib),
                                                              pos, touchable);
}

// 4. Graphics by name ---------------------------------------------------------------------------

ImageUtil::DisplayPtr ImageUtil::createGraphics(const std::string& graphicsName, bool touchable) {
    return findGraphics(graphicsName, touchable, defaultLibrary(), defaultAtlas());
}

ImageUtil::DisplayPtr ImageUtil::createGraphics(const std::string& graphicsName, bool touchable,
                                                const Atlas& source) {
    // The game library is still searched first, so the given atlas serves only names which that
    // library lacks.
    return findGraphics(graphicsName, touchable, defaultLibrary(),
                        source ? source : defaultAtlas());
}

ImageUtil::DisplayPtr ImageUtil::createGraphics(const std::string& graphicsName, bool touchable,
                                                const Library& source) {
    // Only the library is exchanged: a name it lacks is looked up in the common atlas, not in the
    // game library.
    return findGraphics(graphicsName, touchable, source ? source : defaultLibrary(),
                        defaultAtlas());
}

// A library match is final: if createDisplayObject then yields null, the atlas is not tried.
// hasRegion is asked before createImage because createImage throws on an unknown name, while this
// method reports failure by null.
ImageUtil::DisplayPtr ImageUtil::findGraphics(const std::string& name, bool touchable,
                                              const Library& lib, const Atlas& atlas) {
    DisplayPtr result;
    if (lib && (lib->containsAnimation(name) || lib->containsStaticMovie(name)))
        result = lib->createDisplayObject(name);
    else if (atlas && atlas->hasRegion(name))
        result = createImage(atlas, name);
    if (!result) {
        // The developer error trace: silent unless debug logging is switched on.
        platform::core::Log::debug("ImageUtil",
                                   "ImageUtil: No quick graphics found: " + name + ";");
        return nullptr;
    }
    // A movie passes the flag on to every display of its layers.
    if (auto* movie = dynamic_cast<zentrope::display::Movie*>(result.get()))
        movie->setTouchable(touchable);
    else
        result->setTouchable(touchable);
    return result;
}

}  // namespace project::util
