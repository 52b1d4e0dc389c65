#pragma once
// The game's display factories: images of a texture atlas, stretched squares, circles of four
// quarters, a grey filter, movies of an animation library, and createGraphics, which finds a
// graphic by name in a library first and in an atlas second.
//
// Positions and sizes are design units (converted with DeviceAdapt::adaptSize); scales are taken
// as passed; rotations are degrees. A missing position leaves the object at (0, 0). Atlases
// default to the common atlas, libraries to the game animation library.
//
// Sections: 1. images and shapes  2. batches and styles  3. movies  4. graphics by name
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "orrinFramework/util/EventSender.h"
// Whole types, so that callers can hand the results on as display objects.
#include "platform/display/Image.h"
#include "platform/display/Point.h"
#include "platform/display/Sprite.h"

namespace platform::display {
class DisplayObject;
class MeshBatch;
class MeshStyle;
class Texture;
class TextureAtlas;
}  // namespace platform::display
namespace zentrope::display {
class LibraryZentrope;
class Movie;
class StaticMovie;
}  // namespace zentrope::display

namespace project::util {

class ImageUtil {
public:
    ImageUtil() = delete;
    using Atlas = std::shared_ptr<platform::display::TextureAtlas>;
    using Library = std::shared_ptr<zentrope::display::LibraryZentrope>;
    using Pos = std::optional<platform::display::Point>;
    using OnEnd = std::optional<orrinFramework::util::EventSender::Listener>;
    using DisplayPtr = std::shared_ptr<platform::display::DisplayObject>;

    // The defaults: the application's common atlas and game animation library.
    static Atlas defaultAtlas();
    static Library defaultLibrary();

    // 1. Images and shapes ----------------------------------------------------------------------
    static DisplayPtr setGreyColor(const DisplayPtr& image);
    // A whole circle of four mirrored copies of a top-left quarter; color 0 keeps the picture's
    // own colours.
    static std::shared_ptr<platform::display::Sprite> createCircleFrom4Parts(
        const std::string& str, double x, double y, double scaleX = 1, double scaleY = 1,
        const Atlas& atlas = nullptr, std::uint32_t color = 0);
    // A name the atlas lacks fails with "ImageUtil: no texture '<name>'".
    static std::shared_ptr<platform::display::Image> createImage(
        const Atlas& atlas, const std::string& textureName, double x = 0, double y = 0,
        double scaleX = 1, double scaleY = 1, double rotation = 0, bool touchable = false);
    // Placed at (x, y) and stretched to width x height; without `adapt` the four are stage units.
    static std::shared_ptr<platform::display::Image> createSquare(const std::string& imageStr,
                                                                  double x, double y, double width,
                                                                  double height, bool adapt = true,
                                                                  const Atlas& atlas = nullptr,
                                                                  bool touchable = false);
    // Fits the longer side (the width of a square) to `size`, keeping the proportions.
    static void scaleImage(platform::display::DisplayObject& dObject, double size,
                           bool adapt = true);
    static std::shared_ptr<platform::display::Image> createSpecImage(
        std::shared_ptr<platform::display::Texture> texture, Pos pos = std::nullopt,
        double scaleX = 1, double scaleY = 1, double rotation = 0, bool touchable = false,
        std::uint32_t color = 0xFFFFFF);

    // 2. Batches and styles ---------------------------------------------------------------------
    // No style: every mesh keeps the default look.
    static std::shared_ptr<platform::display::MeshStyle> getMeshStyle(double rO = 0, double gO = 0,
                                                                      double bO = 0);
    static std::shared_ptr<platform::display::MeshBatch> createMeshBatch(bool isBatchable = true);

    // 3. Movies. With `onEnd` it listens to the movie's completeEvent; without it the movie has
    // no completeEvent at all. -------------------------------------------------------------------
    static std::shared_ptr<zentrope::display::Movie> createLoopPlayMovie(
        const std::string& animationName, const Library& animLib, Pos pos = std::nullopt,
        bool touchable = false, OnEnd onEnd = std::nullopt);
    static std::shared_ptr<zentrope::display::Movie> createOnePlayMovie(
        const std::string& animationName, const Library& animLib, Pos pos = std::nullopt,
        bool touchable = false, OnEnd onEnd = std::nullopt);
    // As the library makes it, without completeEvent.
    static std::shared_ptr<zentrope::display::Movie> createPsevStaticMovie(
        const std::string& animationName, const Library& animLib, Pos pos = std::nullopt,
        bool touchable = false);
    static std::shared_ptr<zentrope::display::StaticMovie> createStaticMovie(
        const std::string& animationName, const Library& animLib, Pos pos = std::nullopt,
        bool touchable = false);

    // 4. Graphics by name: the library's movie or static movie of that name (the given library,
    // else the game library), else the atlas image (the given atlas, else the common atlas);
    // null when neither holds it. ----------------------------------------------------------------
    static DisplayPtr createGraphics(const std::string& graphicsName, bool touchable = false);
    static DisplayPtr createGraphics(const std::string& graphicsName, bool touchable,
                                     const Atlas& source);
    static DisplayPtr createGraphics(const std::string& graphicsName, bool touchable,
                                     const Library& source);

private:
    static DisplayPtr findGraphics(const std::string& name, bool touchable, const Library& lib,
                                   const Atlas& atlas);
};

}  // namespace project::util
