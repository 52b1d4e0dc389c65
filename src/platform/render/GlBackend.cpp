#include "platform/render/GlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <deque>
#include <optional>
#include <stdexcept>

#include "platform/display/Color.h"
#include "platform/display/ColorOffsetStyle.h"
#include "platform/render/GlApi.h"

namespace platform::render {

using namespace platform::display;

// Sections: 1. function loading  2. shaders  3. texture cache  4. frame and draws  5. read-back

// 1. Function loading --------------------------------------------------------------------------
bool gl::Api::load(std::string& missing) {
#define GF_GL_LOAD(ret, name, args)                                          \
    name = reinterpret_cast<ret(*) args>(SDL_GL_GetProcAddress("gl" #name)); \
    if (!name)                                                               \
        missing += std::string(missing.empty() ? "" : ", ") + "gl" #name;
    GF_GL_FUNCTIONS(GF_GL_LOAD)
#undef GF_GL_LOAD
    return missing.empty();
}

namespace {

// 2. Shaders -----------------------------------------------------------------------------------
// One program per style of draw, made on first use: the software rasterizer runs the fragment
// shader for every pixel, so a draw pays only for what its style does. The features are
// switched on by defines in front of one source.
enum Feature : unsigned { TEXTURED = 1, COLOR_OFFSET = 2, COLOR_MATRIX = 4, FEATURE_COUNT = 8 };

const char* VERTEX_BODY = R"(
in vec2 aPosition;
in vec4 aColor;
uniform vec4 uStageToClip;
out vec4 vColor;
#if TEXTURED
in vec2 aTexCoords;
out vec2 vTexCoords;
#endif
#if COLOR_OFFSET
in vec4 aOffset;
out vec4 vOffset;
#endif
void main() {
    gl_Position = vec4(aPosition * uStageToClip.xy + uStageToClip.zw, 0.0, 1.0);
    vColor = vec4(aColor.rgb * aColor.a, aColor.a);
#if TEXTURED
    vTexCoords = aTexCoords;
#endif
#if COLOR_OFFSET
    vOffset = aOffset;
#endif
}
)";

// Colours are premultiplied; offsets and the colour matrix work on straight colours.
const char* FRAGMENT_BODY = R"(
in vec4 vColor;
out vec4 fragColor;
#if TEXTURED
in vec2 vTexCoords;
uniform sampler2D uTexture;
#endif
#if COLOR_OFFSET
in vec4 vOffset;
#endif
#if COLOR_MATRIX
uniform mat4 uColorMatrix;
uniform vec4 uColorMatrixOffset;
#endif
void main() {
#if TEXTURED
    vec4 c = texture(uTexture, vTexCoords) * vColor;
#else
    vec4 c = vColor;
#endif
#if COLOR_OFFSET || COLOR_MATRIX
    vec4 s = vec4(c.a > 0.0 ? c.rgb / c.a : vec3(0.0), c.a);
#if COLOR_OFFSET
    s = clamp(s + vOffset, 0.0, 1.0);
#endif
#if COLOR_MATRIX
    s = clamp(uColorMatrix * s + uColorMatrixOffset, 0.0, 1.0);
#endif
    c = vec4(s.rgb * s.a, s.a);
#endif
    fragColor = c;
}
)";

std::string defines(unsigned features) {
    auto flag = [&](const char* name, unsigned f) {
        return std::string("#define ") + name + ((features & f) ? " 1\n" : " 0\n");
    };
    return flag("TEXTURED", TEXTURED) + flag("COLOR_OFFSET", COLOR_OFFSET) +
           flag("COLOR_MATRIX", COLOR_MATRIX);
}

gl::GLuint compile(gl::Api& api, gl::GLenum type, const std::string& source) {
    gl::GLuint s = api.CreateShader(type);
    const char* src = source.c_str();
    api.ShaderSource(s, 1, &src, nullptr);
    api.CompileShader(s);
    gl::GLint ok = 0;
    api.GetShaderiv(s, gl::COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        api.GetShaderInfoLog(s, sizeof log, nullptr, log);
        api.DeleteShader(s);
        throw std::runtime_error(std::string("GL shader does not compile: ") + log);
    }
    return s;
}

// The GPU copy of a picture; freeing it queues the name for deletion by the backend that made it.
struct GlTexture {
    gl::GLuint id = 0;
    std::weak_ptr<std::vector<gl::GLuint>> graveyard;
    const void* owner = nullptr;
    gl::GLint filter = -1;
    gl::GLint wrap = -1;
    ~GlTexture() {
        if (auto g = graveyard.lock())
            g->push_back(id);
    }
};

struct Program {
    gl::GLuint id = 0;
    gl::GLint uStageToClip = -1, uColorMatrix = -1, uColorMatrixOffset = -1;
    std::array<float, 4> stageToClip{};  // what was last given to uStageToClip
};

}  // namespace

struct GlBackend::Impl {
    gl::Api api;
    std::string header;  // the shader version line and precision
    std::array<Program, FEATURE_COUNT> programs{};
    gl::GLuint vao = 0, vbo = 0, ibo = 0;
    const Program* current = nullptr;
    std::array<float, 4> stageToClip{};
    bool plainShaderOnly = false;
    bool blendEveryDraw = false;
    // One fence per frame drawn and not known to be finished, oldest first.
    std::deque<gl::GLsync> framesInFlight;
    std::uint64_t frameWaits = 0;
    std::shared_ptr<std::vector<gl::GLuint>> graveyard =
        std::make_shared<std::vector<gl::GLuint>>();
    int fbWidth = 0, fbHeight = 0;
    bool fixedSize = false;
    // Current GL state, to skip redundant calls.
    std::optional<BlendMode> blend;
    bool blending = true;
    std::uint64_t unblendedDraws = 0;
    std::optional<std::optional<PixelRect>> scissor;
    gl::GLuint boundTexture = ~0u;

    void setBlending(bool on) {
        if (blending == on)
            return;
        if (on)
            api.Enable(gl::BLEND);
        else
            api.Disable(gl::BLEND);
        blending = on;
    }

    void collectGarbage() {
        if (!graveyard->empty()) {
            api.DeleteTextures(static_cast<gl::GLsizei>(graveyard->size()), graveyard->data());
            graveyard->clear();
        }
    }

    Program& program(unsigned features) {
        Program& p = programs[features];
        if (!p.id)
            p = link(features);
        return p;
    }

    Program link(unsigned features) {
        std::string head = header + defines(features);
        gl::GLuint vs = compile(api, gl::VERTEX_SHADER, head + VERTEX_BODY);
        gl::GLuint fs = 0;
        try {
            fs = compile(api, gl::FRAGMENT_SHADER, head + FRAGMENT_BODY);
        } catch (...) {
            api.DeleteShader(vs);
            throw;
        }
        Program p;
        p.id = api.CreateProgram();
        api.AttachShader(p.id, vs);
        api.AttachShader(p.id, fs);
        api.BindAttribLocation(p.id, 0, "aPosition");
        api.BindAttribLocation(p.id, 1, "aTexCoords");
        api.BindAttribLocation(p.id, 2, "aColor");
        api.BindAttribLocation(p.id, 3, "aOffset");
        api.LinkProgram(p.id);
        api.DeleteShader(vs);
        api.DeleteShader(fs);
        gl::GLint ok = 0;
        api.GetProgramiv(p.id, gl::LINK_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            api.GetProgramInfoLog(p.id, sizeof log, nullptr, log);
            api.DeleteProgram(p.id);
            throw std::runtime_error(std::string("GL program does not link: ") + log);
        }
        p.uStageToClip = api.GetUniformLocation(p.id, "uStageToClip");
        p.uColorMatrix = api.GetUniformLocation(p.id, "uColorMatrix");
        p.uColorMatrixOffset = api.GetUniformLocation(p.id, "uColorMatrixOffset");
        api.UseProgram(p.id);
        api.Uniform1i(api.GetUniformLocation(p.id, "uTexture"), 0);
        p.stageToClip = {0, 0, 0, 0};
        api.Uniform4f(p.uStageToClip, 0, 0, 0, 0);
        current = nullptr;  // the program in use changed
        return p;
    }

    void use(Program& p) {
        if (current != &p) {
            api.UseProgram(p.id);
            current = &p;
        }
        if (p.stageToClip != stageToClip) {
            api.Uniform4f(p.uStageToClip, stageToClip[0], stageToClip[1], stageToClip[2],
                          stageToClip[3]);
            p.stageToClip = stageToClip;
        }
    }

    // Waits for the frame `framesAhead` frames back so that no more are queued behind it.
    void boundFramesInFlight(std::size_t framesAhead) {
        while (framesInFlight.size() > framesAhead) {
            gl::GLsync oldest = framesInFlight.front();
            framesInFlight.pop_front();
            wait(oldest);
        }
    }

    void wait(gl::GLsync sync) {
        constexpr gl::GLuint64 SECOND = 1'000'000'000ull;
        gl::GLenum r = api.ClientWaitSync(sync, gl::SYNC_FLUSH_COMMANDS_BIT, 0);
        if (r == gl::TIMEOUT_EXPIRED) {
            ++frameWaits;
            // A driver that stalls longer than this is waited for with a finish instead.
            r = api.ClientWaitSync(sync, gl::SYNC_FLUSH_COMMANDS_BIT, 5 * SECOND);
        }
        if (r == gl::TIMEOUT_EXPIRED || r == gl::WAIT_FAILED)
            api.Finish();
        api.DeleteSync(sync);
    }
};

GlBackend::GlBackend() : _impl(std::make_unique<Impl>()) {
    auto& api = _impl->api;
    std::string missing;
    if (!api.load(missing))
        throw std::runtime_error("GL functions missing: " + missing);
    const char* version = reinterpret_cast<const char*>(api.GetString(gl::VERSION));
    _version = version ? version : "";
    _gles = _version.rfind("OpenGL ES", 0) == 0;
    _impl->header = _gles ? "#version 300 es\nprecision mediump float;\n" : "#version 330 core\n";
    // The plain textured program is made now, so that a driver that cannot build shaders
    // fails here and not at the first draw.
    _impl->program(TEXTURED);

    api.GenVertexArrays(1, &_impl->vao);
    api.GenBuffers(1, &_impl->vbo);
    api.GenBuffers(1, &_impl->ibo);
    api.BindVertexArray(_impl->vao);
    api.BindBuffer(gl::ARRAY_BUFFER, _impl->vbo);
    api.BindBuffer(gl::ELEMENT_ARRAY_BUFFER, _impl->ibo);
    constexpr auto stride = static_cast<gl::GLsizei>(sizeof(Vertex));
    api.EnableVertexAttribArray(0);
    api.VertexAttribPointer(0, 2, gl::FLOAT, 0, stride,
                            reinterpret_cast<const void*>(offsetof(Vertex, x)));
    api.EnableVertexAttribArray(1);
    api.VertexAttribPointer(1, 2, gl::FLOAT, 0, stride,
                            reinterpret_cast<const void*>(offsetof(Vertex, u)));
    api.EnableVertexAttribArray(2);
    api.VertexAttribPointer(2, 4, gl::UNSIGNED_BYTE, 1, stride,
                            reinterpret_cast<const void*>(offsetof(Vertex, r)));
    api.EnableVertexAttribArray(3);
    api.VertexAttribPointer(3, 4, gl::FLOAT, 0, stride,
                            reinterpret_cast<const void*>(offsetof(Vertex, offsetR)));
    api.BindVertexArray(0);
}

GlBackend::~GlBackend() {
    auto& api = _impl->api;
    for (gl::GLsync sync : _impl->framesInFlight)
        api.DeleteSync(sync);
    _impl->framesInFlight.clear();
    // Handles still cached on live pictures cannot reach this backend any more.
    _impl->collectGarbage();
    if (_impl->vao)
        api.DeleteVertexArrays(1, &_impl->vao);
    if (_impl->vbo)
        api.DeleteBuffers(1, &_impl->vbo);
    if (_impl->ibo)
        api.DeleteBuffers(1, &_impl->ibo);
    for (const Program& p : _impl->programs)
        if (p.id)
            api.DeleteProgram(p.id);
}

void GlBackend::setFramebufferSize(int width, int height) {
    _impl->fbWidth = width;
    _impl->fbHeight = height;
    _impl->fixedSize = width > 0 && height > 0;
}

// 4. Frame and draws ---------------------------------------------------------------------------
void GlBackend::beginFrame(const FrameInfo& frame) {
    auto& im = *_impl;
    auto& api = im.api;
    im.collectGarbage();
    if (!im.fixedSize) {
        if (SDL_Window* w = SDL_GL_GetCurrentWindow())
            SDL_GL_GetDrawableSize(w, &im.fbWidth, &im.fbHeight);
    }
    if (im.fbWidth <= 0 || im.fbHeight <= 0) {
        im.fbWidth = static_cast<int>(frame.viewport.width);
        im.fbHeight = static_cast<int>(frame.viewport.height);
    }
    im.blend.reset();
    im.scissor.reset();
    im.boundTexture = ~0u;

    api.Disable(gl::SCISSOR_TEST);
    api.Disable(gl::DEPTH_TEST);
    api.Disable(gl::CULL_FACE);
    api.Viewport(0, 0, im.fbWidth, im.fbHeight);
    auto c = frame.clearColor;
    api.ClearColor(color::red(c) / 255.f, color::green(c) / 255.f, color::blue(c) / 255.f,
                   static_cast<float>(frame.clearAlpha));
    api.Clear(gl::COLOR_BUFFER_BIT);

    const auto& vp = frame.viewport;
    api.Viewport(static_cast<gl::GLint>(vp.x),
                 static_cast<gl::GLint>(im.fbHeight - vp.y - vp.height),
                 static_cast<gl::GLsizei>(vp.width), static_cast<gl::GLsizei>(vp.height));
    double sw = frame.stageWidth > 0 ? frame.stageWidth : 1,
           sh = frame.stageHeight > 0 ? frame.stageHeight : 1;
    im.stageToClip = {static_cast<float>(2.0 / sw), static_cast<float>(-2.0 / sh), -1.f, 1.f};
    im.current = nullptr;  // someone else may have used a program since the last frame
    api.ActiveTexture(gl::TEXTURE0);
    api.Enable(gl::BLEND);
    im.blending = true;
    api.BindVertexArray(im.vao);
}

void GlBackend::draw(const DrawCommand& cmd) {
    auto& im = *_impl;
    auto& api = im.api;
    const RenderState& s = cmd.state;

    if (!im.blend || *im.blend != s.blendMode) {
        im.blend = s.blendMode;
        switch (s.blendMode) {
            case BlendMode::None:
                api.BlendFunc(gl::ONE, gl::ZERO);
                break;
            case BlendMode::Add:
                api.BlendFunc(gl::ONE, gl::ONE);
                break;
            case BlendMode::Multiply:
                api.BlendFunc(gl::DST_COLOR, gl::ONE_MINUS_SRC_ALPHA);
                break;
            case BlendMode::Screen:
                api.BlendFunc(gl::ONE, gl::ONE_MINUS_SRC_COLOR);
                break;
            case BlendMode::Erase:
                api.BlendFunc(gl::ZERO, gl::ONE_MINUS_SRC_ALPHA);
                break;
            default:
                api.BlendFunc(gl::ONE, gl::ONE_MINUS_SRC_ALPHA);
                break;
        }
    }
    if (!im.scissor || *im.scissor != s.scissor) {
        im.scissor = s.scissor;
        if (s.scissor) {
            api.Enable(gl::SCISSOR_TEST);
            api.Scissor(s.scissor->x, im.fbHeight - s.scissor->y - s.scissor->height,
                        s.scissor->width, s.scissor->height);
        } else {
            api.Disable(gl::SCISSOR_TEST);
        }
    }

    // 3. Texture cache: the GPU copy hangs on the picture, made or refreshed on first use.
    if (TextureData* t = s.texture) {
        auto handle = std::static_pointer_cast<GlTexture>(t->backendHandle());
        bool fresh = !handle || handle->owner != this;
        if (fresh || t->uploadedVersion() != t->version()) {
            if (!t->hasPixels() && fresh)
                return;  // nothing to upload: skip rather than show garbage
            if (fresh) {
                handle = std::make_shared<GlTexture>();
                handle->graveyard = im.graveyard;
                handle->owner = this;
                api.GenTextures(1, &handle->id);
            }
            if (t->hasPixels()) {
                std::vector<std::uint8_t> px = t->pixels();
                if (!t->premultipliedAlpha())
                    for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
                        unsigned a = px[i + 3];
                        px[i] = static_cast<std::uint8_t>((px[i] * a + 127) / 255);
                        px[i + 1] = static_cast<std::uint8_t>((px[i + 1] * a + 127) / 255);
                        px[i + 2] = static_cast<std::uint8_t>((px[i + 2] * a + 127) / 255);
                    }
                api.BindTexture(gl::TEXTURE_2D, handle->id);
                api.PixelStorei(gl::UNPACK_ALIGNMENT, 1);
                api.TexImage2D(gl::TEXTURE_2D, 0, static_cast<gl::GLint>(gl::RGBA8), t->width(),
                               t->height(), 0, gl::RGBA, gl::UNSIGNED_BYTE, px.data());
                im.boundTexture = handle->id;
                handle->filter = handle->wrap = -1;
                ++_uploads;
            }
            t->setBackendHandle(handle, t->version());
            t->onUploaded();
        }
        if (im.boundTexture != handle->id) {
            api.BindTexture(gl::TEXTURE_2D, handle->id);
            im.boundTexture = handle->id;
        }
        gl::GLint filter = s.smoothing == TextureSmoothing::None ? gl::NEAREST : gl::LINEAR;
        if (handle->filter != filter) {
            api.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MIN_FILTER, filter);
            api.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MAG_FILTER, filter);
            handle->filter = filter;
        }
        gl::GLint wrap = s.repeat ? gl::REPEAT : gl::CLAMP_TO_EDGE;
        if (handle->wrap != wrap) {
            api.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_WRAP_S, wrap);
            api.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_WRAP_T, wrap);
            handle->wrap = wrap;
        }
    }

    unsigned features = 0;
    if (s.texture)
        features |= TEXTURED;
    if (s.styleType == ColorOffsetStyle::TYPE)
        features |= COLOR_OFFSET;
    if (s.colorMatrix)
        features |= COLOR_MATRIX;
    if (im.plainShaderOnly)
        features = TEXTURED;
    Program& program = im.program(features);
    im.use(program);
    if (features & COLOR_MATRIX) {
        const auto& m = *s.colorMatrix;
        // Row-major 4 x 5 to a column-major mat4 plus the offset column.
        float cols[16];
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row)
                cols[col * 4 + row] = m[row * 5 + col];
        api.UniformMatrix4fv(program.uColorMatrix, 1, 0, cols);
        api.Uniform4f(program.uColorMatrixOffset, m[4], m[9], m[14], m[19]);
    }

    api.BufferData(gl::ARRAY_BUFFER, static_cast<gl::GLsizeiptr>(cmd.vertices.size_bytes()),
                   cmd.vertices.data(), gl::STREAM_DRAW);
    api.BufferData(gl::ELEMENT_ARRAY_BUFFER, static_cast<gl::GLsizeiptr>(cmd.indices.size_bytes()),
                   cmd.indices.data(), gl::STREAM_DRAW);
    // Opaque meshes replace what is below them whatever the blend function says, and the
    // software rasterizer fills them much faster without blending; so runs of opaque meshes
    // are drawn with blending off. Other blend modes read what is below.
    bool mayDrawUnblended = s.blendMode == BlendMode::Normal || s.blendMode == BlendMode::None;
    if (!mayDrawUnblended || cmd.meshes.empty() || im.blendEveryDraw) {
        im.setBlending(true);
        api.DrawElements(gl::TRIANGLES, static_cast<gl::GLsizei>(cmd.indices.size()),
                         gl::UNSIGNED_SHORT, nullptr);
        return;
    }
    std::size_t i = 0;
    while (i < cmd.meshes.size()) {
        bool opaque = cmd.meshes[i].opaque;
        std::uint32_t first = cmd.meshes[i].firstIndex, count = 0;
        for (; i < cmd.meshes.size() && cmd.meshes[i].opaque == opaque; ++i)
            count += cmd.meshes[i].indexCount;
        if (count == 0)
            continue;
        im.setBlending(!opaque);
        im.unblendedDraws += opaque;
        api.DrawElements(gl::TRIANGLES, static_cast<gl::GLsizei>(count), gl::UNSIGNED_SHORT,
                         reinterpret_cast<const void*>(first * sizeof(std::uint16_t)));
    }
}

void GlBackend::endFrame() {
    auto& im = *_impl;
    auto& api = im.api;
    api.BindVertexArray(0);
    api.Disable(gl::SCISSOR_TEST);
    // Without a display to pace it (headless, or a swap that does not wait) the driver would
    // queue frames without end, each with its buffers; so the CPU stays at most
    // MAX_FRAMES_IN_FLIGHT frames ahead.
    if (gl::GLsync sync = api.FenceSync(gl::SYNC_GPU_COMMANDS_COMPLETE, 0))
        im.framesInFlight.push_back(sync);
    im.boundFramesInFlight(MAX_FRAMES_IN_FLIGHT);
}

void GlBackend::setPlainShaderOnly(bool plain) {
    _impl->plainShaderOnly = plain;
}

void GlBackend::setBlendEveryDraw(bool blend) {
    _impl->blendEveryDraw = blend;
}

std::size_t GlBackend::framesInFlight() const {
    return _impl->framesInFlight.size();
}

std::uint64_t GlBackend::frameWaits() const {
    return _impl->frameWaits;
}

std::uint64_t GlBackend::unblendedDraws() const {
    return _impl->unblendedDraws;
}

int GlBackend::programsBuilt() const {
    int n = 0;
    for (const Program& p : _impl->programs)
        n += p.id != 0;
    return n;
}

void GlBackend::finish() {
    _impl->api.Finish();
}

// 5. Read-back ---------------------------------------------------------------------------------
Screenshot GlBackend::readPixels() {
    auto& im = *_impl;
    Screenshot shot;
    shot.width = im.fbWidth;
    shot.height = im.fbHeight;
    if (shot.width <= 0 || shot.height <= 0)
        return shot;
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(shot.width) * shot.height * 4);
    im.api.PixelStorei(gl::PACK_ALIGNMENT, 1);
    im.api.ReadPixels(0, 0, shot.width, shot.height, gl::RGBA, gl::UNSIGNED_BYTE, raw.data());
    shot.rgba.resize(raw.size());
    std::size_t row = static_cast<std::size_t>(shot.width) * 4;
    for (int y = 0; y < shot.height; ++y) {
        std::copy_n(&raw[static_cast<std::size_t>(shot.height - 1 - y) * row], row,
                    &shot.rgba[y * row]);
        for (std::size_t x = 3; x < row; x += 4)
            shot.rgba[y * row + x] = 255;
    }
    return shot;
}

}  // namespace platform::render
