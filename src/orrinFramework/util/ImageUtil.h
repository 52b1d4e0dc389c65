#pragma once
// The framework's display factories: images from atlas textures, runtime textures and bitmaps,
// composite shapes from one or a few textures, safe mesh batches (the movie factories, which
// need the animation runtime, are zentrope::display::MovieFactory). Positions and sizes are
// design units (converted with adaptSize), rotations degrees (clockwise). White (0xFFFFFF) means
// no tint.
//
// Sections: 1. styles  2. images  3. composites and batches
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "orrinFramework/util/EventSender.h"
#include "platform/display/Point.h"

namespace platform::display {
class DisplayObject;
class Image;
class MeshStyle;
class Sprite;
class Texture;
class TextureAtlas;
class TextureData;
}  // namespace platform::display

namespace orrinFramework::display {
class MeshBatchSafe;
}

namespace orrinFramework::util {

class ImageUtil {
public:
    ImageUtil() = delete;
    using Atlas = std::shared_ptr<platform::display::TextureAtlas>;
    using OnEnd = std::optional<EventSender::Listener>;
    using Pos = std::optional<platform::display::Point>;

    // 1. Styles: none; every image and batch keeps the default look (offsets are ignored).
    static std::shared_ptr<platform::display::MeshStyle> getMeshStyle(double rO = 0, double gO = 0,
                                                                      double bO = 0);

    // 2. Images. A texture name the atlas lacks fails with "<name> no have texture".
    static std::shared_ptr<platform::display::Image> createNewImage(
        const Atlas& atlas, const std::string& textureName, double x = 0, double y = 0,
        double scaleX = 1, double scaleY = 1, double rotation = 0, bool touchable = false,
        bool adapt = true, std::uint32_t color = 0xFFFFFF, double rO = 0, double gO = 0,
        double bO = 0);
    static std::shared_ptr<platform::display::Image> createImage(
        const Atlas& atlas, const std::string& textureName, Pos pos = std::nullopt,
        double scaleX = 1, double scaleY = 1, double rotation = 0, bool touchable = false,
        std::uint32_t color = 0xFFFFFF, double rO = 0, double gO = 0, double bO = 0);
    static std::shared_ptr<platform::display::Image> createSpecImage(
        std::shared_ptr<platform::display::Texture> texture, Pos pos = std::nullopt,
        double scaleX = 1, double scaleY = 1, double rotation = 0, bool touchable = false,
        std::uint32_t color = 0xFFFFFF);
    static std::shared_ptr<platform::display::Image> createSquare(const std::string& imageStr,
                                                                  double x, double y, double width,
                                                                  double height, bool adapt = true,
                                                                  const Atlas& atlas = nullptr,
                                                                  bool touchable = false);
    // A texture of its own from a copy of the picture's pixels; null for null.
    static std::shared_ptr<platform::display::Texture> createTextureFromBitmap(
        const std::shared_ptr<platform::display::TextureData>& bitmap);
    static std::shared_ptr<platform::display::Image> createImageFromBitmap(
        const std::shared_ptr<platform::display::TextureData>& bitMap);
    // Fits the longer side to adaptSize(size) with a uniform scale (a square by its width).
    static void scaleImage(platform::display::DisplayObject& dObject, double size);
    static std::shared_ptr<platform::display::DisplayObject> setGreyColor(
        const std::shared_ptr<platform::display::DisplayObject>& image);
    static std::shared_ptr<platform::display::DisplayObject> applyBlackWhiteFilter(
        const std::shared_ptr<platform::display::DisplayObject>& image) {
        return setGreyColor(image);
    }

    // 3. Composites and batches.
    static std::shared_ptr<platform::display::Sprite> createPanelFromParts(
        const Atlas& atlas, const std::string& cornerStr, const std::string& lineStr,
        const std::string& backStr, double width, double height, std::uint32_t color = 0xFFFFFF,
        bool isButton = false);
    // A texture and its left-right mirror side by side in one batch (colorImg -1: no tint).
    static std::shared_ptr<display::MeshBatchSafe> createTwoVertImages(
        const Atlas& atlas, const std::string& textureName, Pos pos = std::nullopt,
        double scaleX = 1, double scaleY = 1, double rotation = 0, bool touchable = false,
        std::int64_t colorImg = -1);
    static std::shared_ptr<platform::display::Sprite> createCircleFrom4Parts(
        const std::string& str, double x, double y, double scaleX = 1, double scaleY = 1,
        const Atlas& atlas = nullptr, std::uint32_t color = 0xFFFFFF);
    static std::shared_ptr<display::MeshBatchSafe> createMeshBatchSafe(bool isBatchable = true);
    static std::shared_ptr<display::MeshBatchSafe> createMeshBatch(bool isBatchable = true) {
        return createMeshBatchSafe(isBatchable);
    }
};

}  // namespace orrinFramework::util
