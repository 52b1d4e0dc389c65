#pragma once
// Where each row of a picture is opaque and where it shows anything, as runs of columns. Found
// once from the pixels and kept after they go (a backend frees them at upload), so a draw can
// tell what it hides and cut big quads to what shows. Finding them reads every pixel, a few
// milliseconds for an atlas: a picture decoded off the main thread has them found there too,
// and its texture takes them along; any other picture has them found when first asked.
#include <cstdint>
#include <utility>
#include <vector>

namespace platform::display {

class PixelRuns {
public:
    // Opaque runs shorter than this are not kept: narrow rectangles then answer not opaque.
    static constexpr int MIN_OPAQUE_RUN = 8;

    // The runs of an empty picture.
    PixelRuns() = default;
    // The runs of width * height RGBA pixels, rows top to bottom; pixels missing at the end
    // count as clear, as a TextureData pads them. A premultiplied pixel of alpha 0 still shows
    // when it has colour. Safe on any thread.
    static PixelRuns find(int width, int height, const std::vector<std::uint8_t>& rgba,
                          bool premultiplied);

    int width() const { return _width; }
    int height() const { return _height; }
    bool premultiplied() const { return _premultiplied; }

    // Whether every pixel of the rectangle (clamped to the picture; an empty one is not) has
    // alpha 255, in opaque runs of at least MIN_OPAQUE_RUN.
    bool isOpaque(int x, int y, int width, int height) const;
    // The columns of the rectangle (clamped to the picture) where some pixel of its rows shows
    // anything: [begin, end) spans left to right, neighbours merged, written to `spans`.
    void visibleSpans(int x, int y, int width, int height,
                      std::vector<std::pair<int, int>>& spans) const;

    bool operator==(const PixelRuns&) const = default;

private:
    static PixelRuns find(int width, int height, const std::uint8_t* rgba, bool premultiplied);

    // [begin, end) pixel columns, left to right.
    struct Run {
        std::int32_t begin, end;
        bool operator==(const Run&) const = default;
    };
    int _width = 0, _height = 0;
    bool _premultiplied = false;
    // Row y's opaque runs are _opaqueRuns[_rowRuns[y] .. _rowRuns[y + 1]).
    std::vector<Run> _opaqueRuns;
    std::vector<std::uint32_t> _rowRuns;
    // The same for the runs of pixels that show anything (of any length).
    std::vector<Run> _visibleRuns;
    std::vector<std::uint32_t> _rowVisibleRuns;
};

}  // namespace platform::display
