#pragma once
// Walks the display tree once per frame and turns it into draw calls.
//
// The walk keeps a state stack (matrix, alpha, blend mode, clip rectangle, colour matrix of
// filters). Meshes are transformed into stage space on the CPU and appended to the current
// batch while their render state (root picture, blend mode, style, sampling, scissor, colour
// matrix) equals the batch's; any difference, a batch of more than 65535 vertices, or an
// unbatchable mesh batch flushes it as one draw call. Each draw also tells its backend which of
// its meshes hide what is below them (opaque pixels that replace the ones below), so that a
// backend may draw those without blending; this never splits a batch.
#include <cstdint>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/display/Stage.h"
#include "platform/render/RenderBackend.h"

namespace platform::render {

struct PainterStats {
    int drawCalls = 0;
    int meshes = 0;
    int vertices = 0;
};

class Painter {
public:
    explicit Painter(RenderBackend& backend) : _backend(backend) {}

    // One whole frame: clear to the stage colour, draw the stage's tree into its viewport.
    void renderFrame(display::Stage& stage);
    // Draws any object with its ancestors' transforms into an already begun frame (for
    // offscreen pictures and tests); finish with flush().
    void renderObject(display::DisplayObject& object, const display::Matrix& toStage,
                      double alpha = 1.0);
    void flush();

    const PainterStats& stats() const { return _stats; }
    RenderBackend& backend() { return _backend; }

private:
    struct State {
        display::Matrix matrix;
        double alpha = 1.0;
        display::BlendMode blendMode = display::BlendMode::Normal;
        std::optional<display::Rectangle> clip;  // stage units
        std::optional<display::FragmentFilter::ColorMatrix> colorMatrix;
    };
    void visit(display::DisplayObject& object, const State& parent);
    void drawMesh(const display::Mesh& mesh, const State& state, bool ownCall);
    std::optional<PixelRect> toPixels(const std::optional<display::Rectangle>& clip) const;

    RenderBackend& _backend;
    RenderState _batchState;
    std::vector<display::Vertex> _vertices;
    std::vector<std::uint16_t> _indices;
    std::vector<MeshRange> _meshes;
    PainterStats _stats;
    double _stageWidth = 1, _stageHeight = 1;
    display::Rectangle _viewport{0, 0, 1, 1};
};

}  // namespace platform::render
