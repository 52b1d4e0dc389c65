#pragma once
// The picture behind one or more textures: RGBA pixels in memory until a render backend uploads
// them, then a backend handle. Regions of an atlas share one TextureData.
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/display/PixelRuns.h"

namespace platform::display {

class TextureData {
public:
    // rgba: width * height * 4 bytes, rows top to bottom. Straight (not premultiplied) alpha
    // unless `premultiplied` says so. A wrong size is padded or cut so the picture stays valid.
    // `runs`, when given, were found from these very pixels (on the thread that decoded them):
    // they are kept instead of found again; runs of another size or alpha kind are not.
    TextureData(int width, int height, std::vector<std::uint8_t> rgba, bool premultiplied = false,
                std::optional<PixelRuns> runs = std::nullopt);
    TextureData(const TextureData&) = delete;
    TextureData& operator=(const TextureData&) = delete;
    ~TextureData();

    int width() const { return _width; }
    int height() const { return _height; }
    bool premultipliedAlpha() const { return _premultiplied; }
    // Unique per picture; backends key their caches by it.
    std::uint64_t id() const { return _id; }
    // Grows whenever the pixels change; a backend re-uploads when its copy is older.
    std::uint64_t version() const { return _version; }

    bool hasPixels() const { return !_pixels.empty(); }
    const std::vector<std::uint8_t>& pixels() const { return _pixels; }
    // Replaces a rectangle of pixels (rows of w * 4 bytes); ignored when out of bounds or the
    // pixels were released.
    void updatePixels(int x, int y, int w, int h, const std::uint8_t* rgba);
    // Whether the pixels stay in memory after upload (glyph pages do; atlases need not).
    bool keepsPixels() const { return _keepPixels; }
    void setKeepsPixels(bool v) { _keepPixels = v; }
    // Called by a backend after it uploaded the picture.
    void onUploaded();

    // Whether every pixel of the rectangle (clamped to the picture; an empty one is not) has
    // alpha 255: such pixels hide what is below them, so they need no blending. Answered from
    // the opaque runs of each row (PixelRuns), given with the pixels or found from them when
    // first asked or at upload, and kept when the pixels go. Runs shorter than MIN_OPAQUE_RUN
    // are not kept (narrow rectangles then answer false), nor is anything for a picture whose
    // pixels went before it was asked.
    bool isOpaque(int x, int y, int width, int height) const;
    static constexpr int MIN_OPAQUE_RUN = PixelRuns::MIN_OPAQUE_RUN;
    // The columns of the rectangle (clamped to the picture) where some pixel of its rows shows
    // anything (alpha above 0; for a premultiplied picture, any channel above 0): [begin, end)
    // spans left to right, neighbours merged, written to `spans`. Known, as isOpaque's runs,
    // from the pixels as first asked or at upload; false (and no spans) when not known.
    bool visibleSpans(int x, int y, int width, int height,
                      std::vector<std::pair<int, int>>& spans) const;
    // The runs known for the pixels as they are now (given or found), or null when none were
    // found yet; asks find nothing.
    const PixelRuns* knownRuns() const { return _runsVersion == _version ? &_runs : nullptr; }

    // The backend's object for this picture (its destruction frees the GPU copy).
    const std::shared_ptr<void>& backendHandle() const { return _handle; }
    void setBackendHandle(std::shared_ptr<void> h, std::uint64_t version) {
        _handle = std::move(h);
        _uploadedVersion = version;
    }
    std::uint64_t uploadedVersion() const { return _uploadedVersion; }

    // Frees pixels and the GPU copy. Idempotent.
    void dispose();
    bool isDisposed() const { return _disposed; }

private:
    int _width, _height;
    std::vector<std::uint8_t> _pixels;
    bool _premultiplied;
    bool _keepPixels = false;
    bool _disposed = false;
    std::uint64_t _id;
    std::uint64_t _version = 1;
    std::uint64_t _uploadedVersion = 0;
    std::shared_ptr<void> _handle;

    void findOpaqueRuns() const;
    mutable PixelRuns _runs;
    mutable std::uint64_t _runsVersion = 0;  // the pixel version _runs were found from
};

}  // namespace platform::display
