#pragma once
// A texture: a whole picture or a region of another texture (an atlas entry), optionally with a
// frame for trimmed regions. The frame places the region inside its original, untrimmed
// rectangle: frame.x and frame.y are the negated offset of the region's top-left corner in that
// rectangle, frame.width/height its full size. Images of a framed region take the full size.
//
// Disposing a region releases only the region; its atlas picture stays usable. Disposing a
// whole picture frees its pixels and GPU copy. Either may be disposed any number of times.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/display/Rectangle.h"
#include "platform/display/TextureData.h"

namespace platform::display {

class Texture {
public:
    // A picture made from RGBA pixels (no mipmaps). `scale` is the content scale of the picture;
    // `runs`, when given, were found from these pixels (TextureData).
    static std::shared_ptr<Texture> fromPixels(int width, int height,
                                               std::vector<std::uint8_t> rgba,
                                               bool premultiplied = false, double scale = 1.0,
                                               std::optional<PixelRuns> runs = std::nullopt);
    // A picture of one colour (0xRRGGBB) and alpha.
    static std::shared_ptr<Texture> fromColor(int width, int height, std::uint32_t color,
                                              double alpha = 1.0);
    // A region of `parent` in its units (the whole parent when no region is given), with an
    // optional frame. A region of a region is a region of the same picture.
    static std::shared_ptr<Texture> fromTexture(std::shared_ptr<Texture> parent,
                                                std::optional<Rectangle> region = std::nullopt,
                                                std::optional<Rectangle> frame = std::nullopt);

    Texture(std::shared_ptr<TextureData> root, Rectangle regionInRoot,
            std::optional<Rectangle> frame, double scale, std::shared_ptr<Texture> parent);

    // Size of the region in points (pixels / scale).
    double width() const { return _region.width / _scale; }
    double height() const { return _region.height / _scale; }
    // The untrimmed size: the frame's size when there is one.
    double frameWidth() const { return _frame ? _frame->width : width(); }
    double frameHeight() const { return _frame ? _frame->height : height(); }
    const std::optional<Rectangle>& frame() const { return _frame; }
    // The region in pixels of the root picture.
    const Rectangle& region() const { return _region; }
    double scale() const { return _scale; }
    // The shared picture (the base texture).
    const std::shared_ptr<TextureData>& root() const { return _root; }
    const std::shared_ptr<Texture>& parent() const { return _parent; }
    bool isRegion() const { return _parent != nullptr; }
    // Texture coordinates of the region's corners in the root picture.
    float u0() const { return _u0; }
    float v0() const { return _v0; }
    float u1() const { return _u1; }
    float v1() const { return _v1; }

    // Whether the region and the ring of pixels around it that bilinear sampling at its edges
    // reaches are fully opaque in the picture (TextureData::isOpaque), so that a draw of it with
    // an opaque colour hides what is below. Kept until the picture's pixels change.
    bool isOpaque() const;

    void dispose();
    // True once this texture or its picture was disposed.
    bool isDisposed() const { return _disposed || !_root || _root->isDisposed(); }

private:
    std::shared_ptr<TextureData> _root;
    Rectangle _region;
    std::optional<Rectangle> _frame;
    double _scale;
    std::shared_ptr<Texture> _parent;
    float _u0 = 0.f, _v0 = 0.f, _u1 = 1.f, _v1 = 1.f;
    bool _disposed = false;
    mutable std::uint64_t _opaqueVersion = 0;  // the picture's version _opaque was found for
    mutable bool _opaque = false;
};

}  // namespace platform::display
