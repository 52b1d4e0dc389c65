#include "platform/app/RenderHost.h"

#include <SDL.h>

#include "platform/assets/PictureDecoder.h"
#include "platform/display/Stage.h"
#include "platform/render/Painter.h"
#include "platform/render/RecordingBackend.h"

namespace platform::app {

namespace {

using ClearColorFn = void (*)(float, float, float, float);
using ClearFn = void (*)(unsigned int);
using ViewportFn = void (*)(int, int, int, int);
using ReadPixelsFn = void (*)(int, int, int, int, unsigned int, unsigned int, void*);
constexpr unsigned int COLOR_BUFFER_BIT = 0x4000;
constexpr unsigned int RGBA = 0x1908;
constexpr unsigned int UNSIGNED_BYTE = 0x1401;

class GlHost final : public RenderHost {
public:
    bool init(std::string& error) {
        _clearColor = reinterpret_cast<ClearColorFn>(SDL_GL_GetProcAddress("glClearColor"));
        _clear = reinterpret_cast<ClearFn>(SDL_GL_GetProcAddress("glClear"));
        _viewport = reinterpret_cast<ViewportFn>(SDL_GL_GetProcAddress("glViewport"));
        _readPixels = reinterpret_cast<ReadPixelsFn>(SDL_GL_GetProcAddress("glReadPixels"));
        if (!_clearColor || !_clear || !_viewport || !_readPixels) {
            error = "GL functions missing";
            return false;
        }
        return true;
    }
    bool hasGl() const override { return true; }
    void render(display::Stage& stage) override {
        const auto& vp = stage.viewport();
        _w = static_cast<int>(vp.width);
        _h = static_cast<int>(vp.height);
        _viewport(0, 0, _w, _h);
        auto c = stage.color();
        _clearColor(((c >> 16) & 0xff) / 255.f, ((c >> 8) & 0xff) / 255.f, (c & 0xff) / 255.f, 1.f);
        _clear(COLOR_BUFFER_BIT);
        ++_frames;
    }
    bool readPixels(int& width, int& height, std::vector<std::uint8_t>& rgba,
                    std::string&) override {
        width = _w;
        height = _h;
        rgba.resize(static_cast<std::size_t>(_w) * _h * 4);
        _readPixels(0, 0, _w, _h, RGBA, UNSIGNED_BYTE, rgba.data());
        // GL rows run bottom to top.
        std::vector<std::uint8_t> row(static_cast<std::size_t>(_w) * 4);
        for (int y = 0; y < _h / 2; ++y) {
            auto* a = rgba.data() + static_cast<std::size_t>(y) * _w * 4;
            auto* b = rgba.data() + static_cast<std::size_t>(_h - 1 - y) * _w * 4;
            std::copy(a, a + row.size(), row.data());
            std::copy(b, b + row.size(), a);
            std::copy(row.begin(), row.end(), b);
        }
        return true;
    }
    int drawCallsOfLastFrame() const override { return 0; }

private:
    ClearColorFn _clearColor = nullptr;
    ClearFn _clear = nullptr;
    ViewportFn _viewport = nullptr;
    ReadPixelsFn _readPixels = nullptr;
    int _w = 0, _h = 0;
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
    auto host = std::make_unique<GlHost>();
    if (!host->init(error))
        return nullptr;
    return host;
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
