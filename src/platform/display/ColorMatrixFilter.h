#pragma once
// A filter that maps each pixel's colour through a 4 x 5 matrix. The adjust* operations and
// tint() add their effect after what the matrix already does.
#include <cstdint>
#include <memory>

#include "platform/display/FragmentFilter.h"

namespace platform::display {

class ColorMatrixFilter : public FragmentFilter {
public:
    ColorMatrixFilter() { reset(); }
    explicit ColorMatrixFilter(const ColorMatrix& m) : _matrix(m) {}
    static std::shared_ptr<ColorMatrixFilter> create() {
        return std::make_shared<ColorMatrixFilter>();
    }

    std::optional<ColorMatrix> colorMatrix() const override;
    const ColorMatrix& matrix() const { return _matrix; }
    void setMatrix(const ColorMatrix& m) { _matrix = m; }

    void reset();
    // Adds `m` after the current transform.
    void concat(const ColorMatrix& m);
    // -1 (black) .. 1 (white).
    void adjustBrightness(double value);
    // -1 (grey) .. 1 (strong).
    void adjustContrast(double value);
    // -1 (greyscale) .. 1 (vivid).
    void adjustSaturation(double value);
    // -1 .. 1 (half a turn either way).
    void adjustHue(double value);
    // Moves the colours toward a tint colour (0xRRGGBB) by amount 0..1, keeping luminance.
    void tint(std::uint32_t color, double amount = 1.0);
    void invert();

private:
    ColorMatrix _matrix;
};

}  // namespace platform::display
