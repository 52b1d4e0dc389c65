#pragma once
// The painter's view of a GPU. A frame is beginFrame, any number of draws, endFrame.
// Vertex positions arrive in stage units; the backend maps the stage rectangle onto the
// viewport. Vertex colours are straight alpha with the object's alpha already multiplied in.
#include <cstdint>
#include <span>

#include "platform/display/Rectangle.h"
#include "platform/display/Vertex.h"
#include "platform/render/RenderState.h"

namespace platform::render {

struct FrameInfo {
    double stageWidth = 0, stageHeight = 0;
    // Where the stage goes, in window pixels.
    display::Rectangle viewport;
    std::uint32_t clearColor = 0x000000;
    double clearAlpha = 1.0;
};

// The indices of one mesh of a draw (the painter merges meshes into one draw). An opaque mesh
// hides what is below it wherever it draws: every pixel it gives has alpha 1 and replaces the
// one below (normal or no blending, opaque vertex colours, a fully opaque picture, no colour
// transform), so a backend may draw it without blending.
struct MeshRange {
    std::uint32_t firstIndex = 0, indexCount = 0;
    bool opaque = false;
    friend bool operator==(const MeshRange&, const MeshRange&) = default;
};

struct DrawCommand {
    const RenderState& state;
    std::span<const display::Vertex> vertices;
    std::span<const std::uint16_t> indices;
    // The draw's meshes in order, their ranges covering all its indices; empty for a draw that
    // says nothing of its meshes (drawn as one mesh that is not opaque).
    std::span<const MeshRange> meshes = {};
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void beginFrame(const FrameInfo& frame) = 0;
    virtual void draw(const DrawCommand& command) = 0;
    virtual void endFrame() = 0;
};

}  // namespace platform::render
