/*
 * Keeps one colour matrix and folds each adjustment into it, so any number of adjustments still
 * costs a single matrix per pixel. Every adjustment builds its own matrix and passes it to concat,
 * which makes the order of calls matter. Offsets are in units where 1 is full intensity, and the
 * built-in adjustments leave alpha alone.
 */
#include "platform/display/ColorMatrixFilter.h"

#include <cmath>
#include <numbers>

#include "platform/display/Color.h"

namespace platform::display {

namespace {
constexpr float LUMA_R = 0.299f, LUMA_G = 0.587f, LUMA_B = 0.114f;
// Rows give the new R, G, B and A; the first four columns weigh the old channels and the fifth is
// added.
const FragmentFilter::ColorMatrix IDENTITY{1, 0, 0, 0, 0, 0, 1, 0, 0, 0,
                                           0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
}  // namespace

std::optional<FragmentFilter::ColorMatrix> ColorMatrixFilter::colorMatrix() const {
    // The comparison is exact, so adjustments that cancel only up to rounding still yield a
    // matrix.
    if (_matrix == IDENTITY)
        return std::nullopt;
    return _matrix;
}

void ColorMatrixFilter::reset() {
    _matrix = IDENTITY;
}

// Computes m × current, treating both as having a last row of 0 0 0 0 1. Brightness 0.1 followed
// by contrast 1 gives an offset of 2 × 0.1 - 0.502 = -0.302; the other order gives -0.402. The
// result needs its own array because each row reads all the old rows.
void ColorMatrixFilter::concat(const ColorMatrix& m) {
    ColorMatrix out{};
    for (int y = 0; y < 4; ++y) {
        int i = y * 5;
        for (int x = 0; x < 5; ++x)
            out[i + x] = m[i] * _matrix[x] + m[i + 1] * _matrix[x + 5] +
                         m[i + 2] * _matrix[x + 10] + m[i + 3] * _matrix[x + 15] +
                         (x == 4 ? m[i + 4] : 0.f);
    }
    _matrix = out;
}

void ColorMatrixFilter::adjustBrightness(double value) {
    auto v = static_cast<float>(value);
    concat({1, 0, 0, 0, v, 0, 1, 0, 0, v, 0, 0, 1, 0, v, 0, 0, 0, 1, 0});
}

void ColorMatrixFilter::adjustContrast(double value) {
    auto s = static_cast<float>(value + 1.0);
    // This offset holds the level 128/255 fixed while other levels move away from it or toward it;
    // at -1 every channel lands there.
    float o = (128.f / 255.f) * (1.f - s);
    concat({s, 0, 0, 0, o, 0, s, 0, 0, o, 0, 0, s, 0, o, 0, 0, 0, 1, 0});
}

void ColorMatrixFilter::adjustSaturation(double value) {
    auto sat = static_cast<float>(value + 1.0);
    // Each row sums to 1, so greys do not change. At -1 all three rows equal the luma weights and
    // pure red becomes grey 0.299.
    float inv = 1.f - sat, r = inv * LUMA_R, g = inv * LUMA_G, b = inv * LUMA_B;
    concat({r + sat, g, b, 0, 0, r, g + sat, b, 0, 0, r, g, b + sat, 0, 0, 0, 0, 0, 1, 0});
}

void ColorMatrixFilter::adjustHue(double value) {
    auto a = static_cast<float>(value * std::numbers::pi);
    float c = std::cos(a), s = std::sin(a);
    // The cosine and sine terms cancel across each row, so greys survive any turn up to rounding.
    concat({LUMA_R + c * (1 - LUMA_R) + s * -LUMA_R,
            LUMA_G + c * -LUMA_G + s * -LUMA_G,
            LUMA_B + c * -LUMA_B + s * (1 - LUMA_B),
            0,
            0,
            LUMA_R + c * -LUMA_R + s * 0.143f,
            LUMA_G + c * (1 - LUMA_G) + s * 0.14f,
            LUMA_B + c * -LUMA_B + s * -0.283f,
            0,
            0,
            LUMA_R + c * -LUMA_R + s * -(1 - LUMA_R),
            LUMA_G + c * -LUMA_G + s * LUMA_G,
            LUMA_B + c * (1 - LUMA_B) + s * LUMA_B,
            0,
            0,
            0,
            0,
            0,
            1,
            0});
}

void ColorMatrixFilter::tint(std::uint32_t c, double amount) {
    float r = color::red(c) / 255.f, g = color::green(c) / 255.f, b = color::blue(c) / 255.f;
    auto am = static_cast<float>(amount);
    // Each channel mixes its old value with luma times the tint channel: at amount 1, white
    // becomes the tint itself and black stays black.
    float q = 1.f - am, rA = am * r, gA = am * g, bA = am * b;
    concat({q + rA * LUMA_R,
            rA * LUMA_G,
            rA * LUMA_B,
            0,
            0,
            gA * LUMA_R,
            q + gA * LUMA_G,
            gA * LUMA_B,
            0,
            0,
            bA * LUMA_R,
            bA * LUMA_G,
            q + bA * LUMA_B,
            0,
            0,
            0,
            0,
            0,
            1,
            0});
}

void ColorMatrixFilter::invert() {
    concat({-1, 0, 0, 0, 1, 0, -1, 0, 0, 1, 0, 0, -1, 0, 1, 0, 0, 0, 1, 0});
}

}  // namespace platform::display
