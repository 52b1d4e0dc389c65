#pragma once
// Draws with OpenGL ES 3.0 (or a desktop GL 3.3 core context: only the shader version line
// differs). Construct it with the context current; the application runtime owns window and
// context. Textures are uploaded on first use (premultiplied) and cached on their TextureData;
// a picture's GPU copy goes when the picture is disposed or dropped.
//
// Fails with std::runtime_error when GL entry points are missing or the shaders do not build.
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

    // "OpenGL ES 3.0 Mesa ..." and the like.
    const std::string& versionString() const { return _version; }
    bool isGles() const { return _gles; }
    std::uint64_t textureUploads() const { return _uploads; }

    struct Impl;

private:
    std::unique_ptr<Impl> _impl;
    std::string _version;
    bool _gles = true;
    std::uint64_t _uploads = 0;
};

}  // namespace platform::render
