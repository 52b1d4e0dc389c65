/*
 * Draws a stage through a Painter over one of two backends and reads the drawn frame back. Each
 * host owns its backend and the painter built on it, and counts its frames in the base class's
 * _frames. A GL start-up exception becomes a null host with a text. saveScreenshot() is shared: it
 * goes through the virtual readPixels(), so a recording host fails it with its own reason.
 */
#include "platform/app/RenderHost.h"

#include <SDL.h>

#include <string_view>

#include "platform/assets/PictureDecoder.h"
#include "platform/display/Stage.h"
#include "platform/render/GlBackend.h"
#include "platform/render/Painter.h"
#include "platform/render/RecordingBackend.h"

namespace platform::app {

namespace {

class GlHost final : public RenderHost {
public:
    GlHost() : _painter(_backend) {
        // SDL's offscreen windows are pixel buffers, whose swap does nothing: what a frame
        // drew is still there at the next.
        const char* driver = SDL_GetCurrentVideoDriver();
        _backend.setFramebufferKeepsPixels(driver && std::string_view(driver) == "offscreen");
    }
    bool hasGl() const override { return true; }
    render::GlBackend* glBackend() override { return &_backend; }
    void render(display::Stage& stage) override {
        const auto& vp = stage.viewport();
        // The framebuffer is taken to end at the viewport's far corner: x 10 and width 800 give
        // 810. Fractions are cut off. The painter draws after this, so it meets the size of the
        // present frame.
        _backend.setFramebufferSize(static_cast<int>(vp.x + vp.width),
                                    static_cast<int>(vp.y + vp.height));
        _painter.renderFrame(stage);
        ++_frames;
    }
    bool readPixels(int& width, int& height, std::vector<std::uint8_t>& rgba,
                    std::string&) override {
        auto shot = _backend.readPixels();
        width = shot.width;
        height = shot.height;
        rgba = std::move(shot.rgba);
        return true;
    }
    int drawCallsOfLastFrame() const override { return _painter.stats().drawCalls; }

private:
    // Declared before the painter, which is constructed from it: members are built in this order
    // and destroyed in reverse.
    render::GlBackend _backend;
    render::Painter _painter;
};

class RecordingHost final : public RenderHost {
public:
    RecordingHost() : _painter(_backend) {}
    bool hasGl() const override { return false; }
    void render(display::Stage& stage) override {
        _painter.renderFrame(stage);
        ++_frames;
    }
    bool readPixels(int&, int&, std::vector<std::uint8_t>&, std::string& error) override {
        error = "no pixels: the runtime draws into the recording backend (no OpenGL)";
        return false;
    }
    int drawCallsOfLastFrame() const override { return _backend.drawCalls(); }

private:
    render::RecordingBackend _backend;
    render::Painter _painter;
};

}  // namespace

std::unique_ptr<RenderHost> RenderHost::createGl(std::string& error) {
    try {
        return std::make_unique<GlHost>();
    } catch (const std::exception& e) {
        // Only std::exception is turned into a message here; anything else thrown passes on to the
        // caller.
        error = std::string("the GL backend cannot start (") + e.what() + ")";
        return nullptr;
    }
}

std::unique_ptr<RenderHost> RenderHost::createRecording() {
    return std::make_unique<RecordingHost>();
}

bool RenderHost::saveScreenshot(const std::string& path, std::string& error) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    std::string why;
    if (!readPixels(w, h, rgba, why)) {
        error = "screenshot " + path + ": " + why;
        return false;
    }
    if (!assets::PictureDecoder::writePng(path, w, h, rgba, why)) {
        error = "screenshot " + path + ": " + why;
        return false;
    }
    return true;
}

}  // namespace platform::app
