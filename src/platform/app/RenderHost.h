#pragma once
// The runtime's side of drawing: the painter with the GL backend (made once the context is
// current) or, with no GL, the recording backend. Also reads the drawn frame back.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::display {
class Stage;
}
namespace platform::render {
class GlBackend;
}

namespace platform::app {

class RenderHost {
public:
    virtual ~RenderHost() = default;

    // The GL context must be current. Null with `error` when the GL backend cannot start.
    static std::unique_ptr<RenderHost> createGl(std::string& error);
    static std::unique_ptr<RenderHost> createRecording();

    virtual bool hasGl() const = 0;
    // The GL backend drawing the frames; null with the recording backend.
    virtual render::GlBackend* glBackend() { return nullptr; }
    // Draws the stage into its viewport.
    virtual void render(display::Stage& stage) = 0;
    // The pixels of the frame just drawn, RGBA rows top to bottom. False with `error` when
    // there are none (the recording backend).
    virtual bool readPixels(int& width, int& height, std::vector<std::uint8_t>& rgba,
                            std::string& error) = 0;
    // readPixels, written as PNG.
    bool saveScreenshot(const std::string& path, std::string& error);

    std::int64_t framesRendered() const { return _frames; }
    // Draw calls of the last frame, as the painter counted them.
    virtual int drawCallsOfLastFrame() const = 0;

protected:
    std::int64_t _frames = 0;
};

}  // namespace platform::app
