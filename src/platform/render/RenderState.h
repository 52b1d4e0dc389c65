#pragma once
// What one draw call needs besides its vertices. Consecutive meshes whose states are equal are
// drawn together.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/display/BlendMode.h"
#include "platform/display/FragmentFilter.h"
#include "platform/display/MeshStyle.h"
#include "platform/display/TextureData.h"

namespace platform::render {

// A rectangle in window pixels, origin at the top-left corner.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct RenderState {
    // The picture to sample, or null for plain colour.
    display::TextureData* texture = nullptr;
    display::BlendMode blendMode = display::BlendMode::Normal;
    // The mesh style's type ("default", "colorOffset").
    std::string_view styleType = display::MeshStyle::TYPE;
    display::TextureSmoothing smoothing = display::TextureSmoothing::Bilinear;
    bool repeat = false;
    std::optional<PixelRect> scissor;
    std::optional<display::FragmentFilter::ColorMatrix> colorMatrix;

    friend bool operator==(const RenderState&, const RenderState&) = default;
};

}  // namespace platform::render
