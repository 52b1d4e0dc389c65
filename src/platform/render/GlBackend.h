#pragma once
// Draws with OpenGL ES 3.0 (or a desktop GL 3.3 core context: only the shader version line
// differs). Construct it with the context current; the application runtime owns window and
// context. Textures are uploaded on first use (premultiplied) and cached on their TextureData;
// a picture's GPU copy goes when the picture is disposed or dropped.
//
// Fails with std::runtime_error when GL entry points are missing or the shaders do not build.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/RenderBackend.h"
#include "platform/render/Screenshot.h"

namespace platform::render {

class GlBackend : public RenderBackend {
public:
    GlBackend();
    ~GlBackend() override;
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    void beginFrame(const FrameInfo& frame) override;
    void draw(const DrawCommand& command) override;
    void endFrame() override;

    // The size of the framebuffer drawn into; by default the current window's drawable size.
    void setFramebufferSize(int width, int height);
    // Reads the whole framebuffer as RGBA rows top to bottom, alpha forced opaque. Call after
    // the frame's draws (before the buffers are swapped).
    Screenshot readPixels();

    // Waits until the GPU has finished every draw so far (benchmarks, read-back timing).
    void finish();

    // Frames the CPU may run ahead of the GPU: each frame ends with a fence, and the end of a
    // frame waits for the fence this many frames back.
    static constexpr std::size_t MAX_FRAMES_IN_FLIGHT = 2;
    // Frames ended whose drawing is not known to be finished (at most MAX_FRAMES_IN_FLIGHT).
    std::size_t framesInFlight() const;
    // How often the end of a frame had to wait for the GPU.
    std::uint64_t frameWaits() const;

    // Shader programs made so far: one per style of draw in use (plain textured, untextured,
    // colour offset, colour matrix and their combinations), each made at its first draw.
    int programsBuilt() const;
    // For measuring only: every draw uses the plain textured program, whatever its style (the
    // frame then looks wrong where styles matter). The game never sets this.
    void setPlainShaderOnly(bool plain);
    // For measuring only: every draw blended, opaque meshes too (the frame looks the same, it
    // only costs more). The game never sets this.
    void setBlendEveryDraw(bool blend);

    // A run of meshes whose vertices are all white and fully opaque, with no colour offset or
    // matrix, is drawn with the program that writes its picture's texels as sampled: the same
    // pixels as texel × white, without a colour carried to every pixel. For measuring only: off
    // draws them with the colour. Such runs drawn so far (a frame drawn in places counts each
    // run once).
    void setWhiteAsTexels(bool white);
    std::uint64_t whiteRuns() const;

    // Big opaque draws that stay the same from frame to frame (a magnified background) are kept:
    // once one has been drawn unchanged in two frames running, its pixels are drawn into a
    // texture of the framebuffer's size (or, for a rectangle on whole pixels, copied out of the
    // framebuffer right after it drew them), and later frames copy them 1:1 instead of sampling
    // and filtering its picture again. A change of its picture (or of the picture's pixels),
    // corners, texture coordinates, colours, the viewport or the framebuffer's size makes it
    // another draw. For measuring only: off draws every such draw from its picture each frame.
    void setKeepBigOpaqueDraws(bool keep);
    // Big opaque draws copied from their kept pixels, and how often the pixels were drawn.
    std::uint64_t keptDrawCopies() const;
    std::uint64_t keptDrawFills() const;
    // Rectangles of kept pixels copied as pixels (out of the framebuffer and back into it): a
    // kept draw that is a rectangle on whole pixels is copied so, others are drawn.
    std::uint64_t keptPixelBlits() const;
    // Kept draws, each with a texture of the framebuffer's size (at most MAX_KEPT_DRAWS; one
    // not drawn for KEPT_DRAW_FRAMES frames is let go).
    std::size_t keptDraws() const;
    static constexpr std::size_t MAX_KEPT_DRAWS = 2;
    static constexpr std::uint64_t KEPT_DRAW_FRAMES = 30;

    // The last frame's pixels are kept in a texture of the framebuffer's size, and a frame
    // whose draws differ from the last frame's only in places (snow falling over a board at
    // rest) is drawn into it only in the window rectangles where they differ, then copied to
    // the framebuffer whole. The pixels are those of drawing the whole frame. A frame that
    // differs over more than MAX_REDRAWN_SHARE of the window, or in how the stage maps onto it,
    // is drawn whole straight into the framebuffer. For measuring only: off draws every frame
    // whole.
    void setKeepUnchangedPixels(bool keep);
    // The framebuffer keeps its pixels from one frame to the next (an offscreen surface whose
    // swap does nothing): a frame is then drawn in place where it differs from the last, with
    // no kept frame and no copy.
    void setFramebufferKeepsPixels(bool keeps);
    static constexpr double MAX_REDRAWN_SHARE = 0.5;
    // Frames drawn in rectangles only, and the pixels of those rectangles over all of them.
    std::uint64_t partialFrames() const;
    std::uint64_t redrawnPixels() const;
    // The rectangles of those frames, over all of them.
    std::uint64_t redrawnRectangles() const;

    // Big quads whose pictures have wide clear margins or holes are drawn as the rectangles of
    // them that can show anything (see QuadCover): the same pixels, fewer of them shaded. For
    // measuring only: off draws every quad whole.
    void setCutClearParts(bool cut);
    // Quads drawn so cut, over all draws.
    std::uint64_t cutQuads() const;

    // "OpenGL ES 3.0 Mesa ..." and the like.
    const std::string& versionString() const { return _version; }
    bool isGles() const { return _gles; }
    std::uint64_t textureUploads() const { return _uploads; }
    // GL draws made with blending off: runs of meshes that hide what is below them.
    std::uint64_t unblendedDraws() const;
    // GL draws made so far (every one costs the software rasterizer a copy of its whole
    // fragment state, some 33 KB, when any state changed since the last).
    std::uint64_t glDraws() const;

    struct Impl;
    // The places of a frame drawn in places only, and where the draw's triangles are.
    struct Parts;

private:
    // Draws the command at once; big opaque draws are kept only when `mayKeep`. Given `parts`,
    // only the triangles that reach them, each scissored to them. False when nothing was drawn
    // (a picture with nothing to upload).
    bool drawNow(const DrawCommand& command, bool mayKeep, const Parts* parts = nullptr);
    // Draws the frame's draws, kept until its end, where they differ from the last frame's.
    void drawDeferred();

    std::unique_ptr<Impl> _impl;
    std::string _version;
    bool _gles = true;
    std::uint64_t _uploads = 0;
};

}  // namespace platform::render
