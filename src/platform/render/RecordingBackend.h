#pragma once
// A backend without a GPU: it counts draw calls and state changes and keeps a summary of every
// draw of the last frame (and, on request, its vertices), for tests and benchmarks.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/render/RenderBackend.h"

namespace platform::render {

struct DrawRecord {
    std::uint64_t textureId = 0;  // 0: no texture
    display::BlendMode blendMode = display::BlendMode::Normal;
    std::string_view styleType;
    std::optional<PixelRect> scissor;
    bool hasColorMatrix = false;
    int numVertices = 0;
    int numIndices = 0;
    std::vector<MeshRange> meshes;
    std::vector<display::Vertex> vertices;  // only with keepVertices
};

struct FrameRecord {
    FrameInfo info;
    std::vector<DrawRecord> draws;
    int textureChanges = 0;
    int blendChanges = 0;
    int scissorChanges = 0;
    int stateChanges = 0;  // draws whose state differs from the previous draw's in any way
};

class RecordingBackend : public RenderBackend {
public:
    explicit RecordingBackend(bool keepVertices = false) : _keepVertices(keepVertices) {}

    void beginFrame(const FrameInfo& frame) override;
    void draw(const DrawCommand& command) override;
    void endFrame() override;

    // The frame being recorded, or the last finished one.
    const FrameRecord& lastFrame() const { return _frame; }
    int drawCalls() const { return static_cast<int>(_frame.draws.size()); }
    std::uint64_t framesRecorded() const { return _frames; }
    std::uint64_t totalDrawCalls() const { return _totalDraws; }

private:
    bool _keepVertices;
    FrameRecord _frame;
    std::optional<RenderState> _previous;
    std::uint64_t _frames = 0;
    std::uint64_t _totalDraws = 0;
};

}  // namespace platform::render
