/*
 * Reduces each draw to a summary in the current frame's record and counts where its state differs
 * from the draw before. beginFrame empties that record, so a finished frame stays readable until
 * the next one begins; the frame and draw totals run on.
 */
#include "platform/render/RecordingBackend.h"

namespace platform::render {

void RecordingBackend::beginFrame(const FrameInfo& frame) {
    _frame = FrameRecord{};
    _frame.info = frame;
    _previous.reset();
}

void RecordingBackend::draw(const DrawCommand& c) {
    DrawRecord r;
    r.textureId = c.state.texture ? c.state.texture->id() : 0;
    r.blendMode = c.state.blendMode;
    r.styleType = c.state.styleType;
    r.scissor = c.state.scissor;
    r.hasColorMatrix = c.state.colorMatrix.has_value();
    r.numVertices = static_cast<int>(c.vertices.size());
    r.numIndices = static_cast<int>(c.indices.size());
    r.meshes.assign(c.meshes.begin(), c.meshes.end());
    if (_keepVertices)
        r.vertices.assign(c.vertices.begin(), c.vertices.end());
    // A frame's first draw has nothing before it and counts no change: textures A, A, B give one
    // texture change.
    if (_previous) {
        if (_previous->texture != c.state.texture)
            ++_frame.textureChanges;
        if (_previous->blendMode != c.state.blendMode)
            ++_frame.blendChanges;
        if (_previous->scissor != c.state.scissor)
            ++_frame.scissorChanges;
        if (!(*_previous == c.state))
            ++_frame.stateChanges;
    }
    _previous = c.state;
    _frame.draws.push_back(std::move(r));
    ++_totalDraws;
}

void RecordingBackend::endFrame() {
    ++_frames;
}

}  // namespace platform::render
