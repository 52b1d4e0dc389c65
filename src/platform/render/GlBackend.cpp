#include "platform/render/GlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <deque>
#include <optional>
#include <stdexcept>

#include "platform/display/Color.h"
#include "platform/display/ColorOffsetStyle.h"
#include "platform/display/MeshStyle.h"
#include "platform/render/FrameDamage.h"
#include "platform/render/GlApi.h"
#include "platform/render/QuadCover.h"

namespace platform::render {

using namespace platform::display;

// Sections: 1. function loading  2. shaders  3. texture cache  4. frame and draws  5. read-back
//           6. kept draws  7. kept frames  8. quads cut to what shows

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
// switched on by defines in front of one source. COPY writes a picture's texels as they are
// sampled: the kept draws' copies, and draws whose vertices are all white and fully opaque
// (texel × white is the texel, and the rasterizer then has no colour to carry to every pixel
// and multiply by).
enum Feature : unsigned {
    TEXTURED = 1,
    COLOR_OFFSET = 2,
    COLOR_MATRIX = 4,
    COPY = 8,
    FEATURE_COUNT = 16
};

const char* VERTEX_BODY = R"(
in vec2 aPosition;
in vec4 aColor;
uniform vec4 uStageToClip;
#if !COPY
out vec4 vColor;
#endif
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
#if !COPY
    vColor = vec4(aColor.rgb * aColor.a, aColor.a);
#endif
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
#if !COPY
in vec4 vColor;
#endif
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
#if COPY
    fragColor = texture(uTexture, vTexCoords);
#else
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
#endif
}
)";

std::string defines(unsigned features) {
    auto flag = [&](const char* name, unsigned f) {
        return std::string("#define ") + name + ((features & f) ? " 1\n" : " 0\n");
    };
    return flag("TEXTURED", TEXTURED) + flag("COLOR_OFFSET", COLOR_OFFSET) +
           flag("COLOR_MATRIX", COLOR_MATRIX) + flag("COPY", COPY);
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

// 6. Kept draws (the data; the drawing is in GlBackend::Impl) -----------------------------------
// A big opaque draw that stays the same from frame to frame (a magnified background) pays for
// sampling and filtering its picture at every pixel of every frame, which on a software
// rasterizer is most of a frame. Its pixels are kept instead: drawn once into a texture of the
// framebuffer's size through a framebuffer object, then copied 1:1 with nearest sampling at
// texel centres, which gives the very same pixels; the copy is made of the same triangles at
// the same corners, so it covers exactly the pixels the draw covered. Only the draws of one
// quad (two triangles) that cover at least a quarter of the framebuffer are kept.
//
// A kept draw that is a rectangle on whole pixels (a background filling the window) is copied
// as pixels instead, out of the framebuffer right after it drew them and back into it later
// (glBlitFramebuffer): the software rasterizer copies memory to memory when the kept texture
// has the framebuffer's format and its rows lie as the framebuffer's do (top first in the
// window's own framebuffer, bottom first in a texture's), at a small part of the cost of
// shading every pixel of a copy. What a frame draws before such a copy must not be queued
// for nothing: a clear before a window-filling background is left out.
constexpr std::uint32_t KEPT_INDICES = 6;
// Quads on whole window pixels drawn by one GL draw at most (a frame's places need no more).
constexpr std::size_t WINDOW_QUADS = FrameDamage::MAX_RECTS;
constexpr int KEPT_SHARE_OF_FRAMEBUFFER = 4;  // at least 1 / this of its area
// White triangles in a row within a run of other colours are drawn apart from them, as their
// texels, when they cover at least this many window pixels.
constexpr double MIN_WHITE_PIXELS = 16384;

bool sameVertex(const Vertex& a, const Vertex& b) {
    return a.x == b.x && a.y == b.y && a.u == b.u && a.v == b.v && a.r == b.r && a.g == b.g &&
           a.b == b.b && a.a == b.a && a.offsetR == b.offsetR && a.offsetG == b.offsetG &&
           a.offsetB == b.offsetB && a.offsetA == b.offsetA;
}

// Everything a kept draw's pixels depend on.
struct KeptKey {
    std::weak_ptr<GlTexture> source;  // the picture's GPU copy (its end is the picture's end)
    std::uint64_t picture = 0, version = 0;
    std::array<Vertex, KEPT_INDICES> corners{};  // in index order
    std::array<float, 4> stageToClip{};
    std::array<gl::GLint, 4> viewport{};
    int fbWidth = 0, fbHeight = 0;
    std::optional<PixelRect> scissor;
    gl::GLint filter = -1, wrap = -1;
    unsigned features = 0;

    bool operator==(const KeptKey& o) const {
        bool sameSource =
            !source.expired() && !source.owner_before(o.source) && !o.source.owner_before(source);
        return sameSource && picture == o.picture && version == o.version &&
               std::equal(corners.begin(), corners.end(), o.corners.begin(), sameVertex) &&
               stageToClip == o.stageToClip && viewport == o.viewport && fbWidth == o.fbWidth &&
               fbHeight == o.fbHeight && scissor == o.scissor && filter == o.filter &&
               wrap == o.wrap && features == o.features;
    }
};

struct KeptDraw {
    KeptKey key;
    gl::GLuint texture = 0, framebuffer = 0;
    int width = 0, height = 0;  // of the texture
    bool filled = false;        // the texture holds the draw's pixels
    // The texture was made in the format of the framebuffer it was made beside.
    bool likeFramebuffer = false;
    // The pixels were copied out of the framebuffer (a rectangle on whole pixels), their rows
    // top first when that was the window's own framebuffer; they are copied back as pixels.
    bool copied = false, rowsTopFirst = false;
    std::uint64_t lastFrame = 0;
};

// A run of a draw's meshes drawn with one GL draw: a mesh whose pixels may be kept, or meshes of
// the same opacity in a row.
struct DrawRun {
    std::uint32_t first = 0, count = 0;  // indices
    bool opaque = false;
    std::optional<KeptKey> kept;
    bool white = false;  // drawn with the program that writes the texels as sampled
};

// Whether every vertex the indices name is white and fully opaque, so that a texel multiplied
// by its colour is the texel itself.
bool allWhite(std::span<const Vertex> vertices, std::span<const std::uint16_t> indices) {
    for (std::uint16_t index : indices) {
        if (index >= vertices.size())
            return false;
        const Vertex& v = vertices[index];
        if ((v.r & v.g & v.b & v.a) != 255)
            return false;
    }
    return !indices.empty();
}

// The pixels both have; no `a` is the whole window.
std::optional<PixelRect> intersect(const std::optional<PixelRect>& a, const PixelRect& b) {
    if (!a)
        return b;
    int left = std::max(a->x, b.x), top = std::max(a->y, b.y);
    int right = std::min(a->x + a->width, b.x + b.width);
    int bottom = std::min(a->y + a->height, b.y + b.height);
    if (right <= left || bottom <= top)
        return std::nullopt;
    return PixelRect{left, top, right - left, bottom - top};
}

// The pixels (window, top-left origin) that two triangles, given by their corners in window
// pixels, cover when they are the two halves of their box and its corners are on pixel corners
// (within rounding: the rasterizer puts corners on a grid of 1/256 pixel).
std::optional<PixelRect> wholePixelRectangle(std::array<std::array<double, 2>, 6> at) {
    constexpr double ON_CORNER = 1e-3;
    double left = 1e300, right = -1e300, top = 1e300, bottom = -1e300;
    for (auto& corner : at) {
        for (double& c : corner) {
            double whole = std::round(c);
            if (!(std::abs(c - whole) < ON_CORNER))
                return std::nullopt;
            c = whole;
        }
        left = std::min(left, corner[0]);
        right = std::max(right, corner[0]);
        top = std::min(top, corner[1]);
        bottom = std::max(bottom, corner[1]);
    }
    if (!(left < right && top < bottom))
        return std::nullopt;
    // Each triangle has three of the box's corners; the one it lacks must be opposite the
    // other's, so that they meet on a diagonal and cover the box once.
    std::array<unsigned, 2> lacks{};
    for (int t = 0; t < 2; ++t) {
        unsigned seen = 0;
        for (int k = 0; k < 3; ++k) {
            const auto& c = at[t * 3 + k];
            if ((c[0] != left && c[0] != right) || (c[1] != top && c[1] != bottom))
                return std::nullopt;
            seen |= 1u << ((c[0] == right ? 1 : 0) | (c[1] == bottom ? 2 : 0));
        }
        if (std::popcount(seen) != 3)
            return std::nullopt;
        lacks[t] = static_cast<unsigned>(std::countr_zero(~seen & 15u));
    }
    if ((lacks[0] ^ lacks[1]) != 3)
        return std::nullopt;
    auto x0 = static_cast<int>(left), y0 = static_cast<int>(top);
    return PixelRect{x0, y0, static_cast<int>(right) - x0, static_cast<int>(bottom) - y0};
}

// Where the frame's first draw begins with an opaque quad on whole pixels (a background), the
// pixels it covers (within the draw's scissor): what is there before it does not show.
std::optional<PixelRect> firstOpaqueRectangle(std::span<const FrameDamage::Draw> draws) {
    if (draws.empty())
        return std::nullopt;
    const FrameDamage::Draw& d = draws.front();
    if (d.meshes.empty() || !d.meshes.front().opaque || d.meshes.front().firstIndex != 0 ||
        d.meshes.front().indexCount != KEPT_INDICES || d.corners.size() < 2)
        return std::nullopt;
    std::array<std::array<double, 2>, 6> at{};
    for (int k = 0; k < 6; ++k)
        at[k] = {d.corners[k / 3][k % 3 * 2], d.corners[k / 3][k % 3 * 2 + 1]};
    auto covered = wholePixelRectangle(at);
    if (!covered || !d.state.scissor)
        return covered;
    const PixelRect& s = *d.state.scissor;
    int left = std::max(covered->x, s.x), top = std::max(covered->y, s.y);
    int right = std::min(covered->x + covered->width, s.x + s.width);
    int bottom = std::min(covered->y + covered->height, s.y + s.height);
    if (right <= left || bottom <= top)
        return std::nullopt;
    return PixelRect{left, top, right - left, bottom - top};
}

// The triangles of a run that reach one place of a frame drawn in places only, or (NO_PLACE)
// that lie inside the places they reach.
constexpr std::size_t NO_PLACE = ~std::size_t{0};
struct PartPiece {
    std::size_t rect = 0;
    std::uint32_t first = 0, count = 0;  // indices
};

}  // namespace

struct GlBackend::Parts {
    // Window pixels, top-left origin, disjoint, each within the draw's own scissor.
    std::span<const PixelRect> rects;
    // Per triangle of the draw, its window box.
    std::span<const FrameDamage::Box> boxes;
};

struct GlBackend::Impl {
    gl::Api api;
    std::string header;  // the shader version line and precision
    bool gles = true;
    std::array<Program, FEATURE_COUNT> programs{};
    gl::GLuint vao = 0, vbo = 0, ibo = 0;
    const Program* current = nullptr;
    std::array<float, 4> stageToClip{};
    bool plainShaderOnly = false;
    bool blendEveryDraw = false;
    // Meshes whose vertices are all white are drawn with the program that writes the texels.
    bool whiteAsTexels = true;
    std::uint64_t whiteRuns = 0;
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
    std::uint64_t glDraws = 0;
    std::optional<std::optional<PixelRect>> scissor;
    gl::GLuint boundTexture = ~0u;
    // The GL viewport as set for the frame: x, y from the bottom, width, height.
    std::array<gl::GLint, 4> viewport{};

    // 6. Kept draws.
    std::vector<KeptDraw> kept;
    bool keepBigOpaqueDraws = true;
    bool keepingFailed = false;  // the driver could not make a framebuffer for one
    std::uint64_t frame = 0, keptCopies = 0, keptFills = 0, keptBlits = 0;
    gl::GLuint copyVao = 0, copyVbo = 0, copyIbo = 0;
    // While a part of a frame is drawn: the scissor of the whole draw, which names its kept
    // draws (the part's own scissor only limits what is drawn).
    std::optional<std::optional<PixelRect>> keptScissor;
    // A draw's runs, and where a frame is drawn in places only, the pieces of each run, their
    // indices and the places where kept pixels are copied (kept for their room).
    std::vector<DrawRun> runs, whiteSplit;
    std::vector<PartPiece> pieces;
    std::vector<std::size_t> runPieces;  // per run, its first piece; then the count
    std::vector<std::uint16_t> partIndices, crossingIndices;
    std::vector<PartPiece> crossingPieces;
    std::vector<PixelRect> copies;
    std::vector<PixelRect> keptParts, cleared;
    std::vector<Vertex> windowQuads;
    std::uint32_t clearColor = 0;
    double clearAlpha = 1;

    // 7. Kept frames.
    FrameDamage damage;
    bool keepUnchangedPixels = true;
    bool keepingFramesFailed = false;  // the driver could not make the frame's framebuffer
    bool deferring = false;            // this frame's draws wait for its end
    gl::GLint target = 0;              // the framebuffer the frame is for
    gl::GLuint frameTexture = 0, frameFramebuffer = 0;
    int frameWidth = 0, frameHeight = 0;
    bool frameKept = false;      // the texture holds the last frame's pixels
    bool intoKeptFrame = false;  // draws go into the kept frame's framebuffer
    // The framebuffer keeps its pixels from one frame to the next: no kept frame is needed.
    bool framebufferKeepsPixels = false;
    std::uint64_t partialFrames = 0, redrawnPixels = 0, redrawnRects = 0;

    // 8. Quads cut to what shows: the draw as drawn, with its cut quads.
    QuadCover cover;
    bool cutClearParts = true;
    std::uint64_t cutQuads = 0;
    std::vector<Vertex> cutVertices;
    std::vector<std::uint16_t> cutIndices;
    std::vector<MeshRange> cutMeshes;
    // For a draw drawn in places: per triangle of the cut draw, its window box (a rectangle's
    // triangles take their quad's), and the places with those.
    std::vector<FrameDamage::Box> cutBoxes;
    Parts cutParts;

    void setBlending(bool on) {
        if (blending == on)
            return;
        if (on)
            api.Enable(gl::BLEND);
        else
            api.Disable(gl::BLEND);
        blending = on;
    }

    void setScissor(const std::optional<PixelRect>& r) {
        if (scissor && *scissor == r)
            return;
        scissor = r;
        if (r) {
            api.Enable(gl::SCISSOR_TEST);
            api.Scissor(r->x, scissorY(*r), r->width, r->height);
        } else {
            api.Disable(gl::SCISSOR_TEST);
        }
    }

    void drawRange(std::uint32_t firstIndex, std::uint32_t count, bool opaque) {
        ++glDraws;
        setBlending(!opaque);
        unblendedDraws += opaque;
        api.DrawElements(gl::TRIANGLES, static_cast<gl::GLsizei>(count), gl::UNSIGNED_SHORT,
                         reinterpret_cast<const void*>(firstIndex * sizeof(std::uint16_t)));
    }

    // Marks the runs whose vertices are all white. A run with white and other triangles is cut
    // where a stretch of white ones in a row covers at least MIN_WHITE_PIXELS (title and
    // figures after a faded light, in one draw of one atlas): every GL draw costs the software
    // rasterizer a copy of its fragment state, worth a few thousand pixels' colour, so small
    // stretches stay with the colour. Triangles keep their order, so every pixel is blended
    // as before.
    void markWhite(const DrawCommand& cmd) {
        std::vector<DrawRun>& out = whiteSplit;
        out.clear();
        auto whiteTriangle = [&](std::uint32_t k, std::uint32_t end) {
            return k + 3 <= end && allWhite(cmd.vertices, cmd.indices.subspan(k, 3));
        };
        auto pixelsOf = [&](std::uint32_t k) {
            auto a = toWindow(cmd.vertices[cmd.indices[k]]);
            auto b = toWindow(cmd.vertices[cmd.indices[k + 1]]);
            auto c = toWindow(cmd.vertices[cmd.indices[k + 2]]);
            return std::abs((b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1])) / 2;
        };
        for (DrawRun& run : runs) {
            const std::uint32_t end = run.first + run.count;
            if (end > cmd.indices.size()) {
                out.push_back(std::move(run));
                continue;
            }
            run.white = allWhite(cmd.vertices, cmd.indices.subspan(run.first, run.count));
            if (run.white || run.kept) {
                out.push_back(std::move(run));
                continue;
            }
            std::uint32_t coloured = run.first;  // where the stretch drawn with colour began
            for (std::uint32_t k = run.first; k < end;) {
                const bool w = whiteTriangle(k, end);
                const std::uint32_t from = k;
                double pixels = 0;
                // (A last partial triangle is not white: the loop then runs past the end.)
                for (; k < end && whiteTriangle(k, end) == w; k += 3)
                    if (w)
                        pixels += pixelsOf(k);
                if (!w || pixels < MIN_WHITE_PIXELS)
                    continue;
                if (coloured < from)
                    out.push_back({coloured, from - coloured, run.opaque, std::nullopt, false});
                out.push_back({from, k - from, run.opaque, std::nullopt, true});
                coloured = k;
            }
            if (coloured < end)
                out.push_back({coloured, end - coloured, run.opaque, std::nullopt, false});
        }
        runs.swap(out);
    }

    // Where a vertex lands in the framebuffer, in GL's window coordinates (y up).
    std::array<double, 2> toWindow(const Vertex& v) const {
        double cx = v.x * static_cast<double>(stageToClip[0]) + stageToClip[2];
        double cy = v.y * static_cast<double>(stageToClip[1]) + stageToClip[3];
        return {viewport[0] + (cx + 1) * 0.5 * viewport[2],
                viewport[1] + (cy + 1) * 0.5 * viewport[3]};
    }

    // The key of a mesh of the draw if it is one to keep.
    std::optional<KeptKey> keptKey(const DrawCommand& cmd, const MeshRange& range,
                                   unsigned features, const std::shared_ptr<GlTexture>& source) {
        if (!keepBigOpaqueDraws || keepingFailed || !range.opaque ||
            range.indexCount != KEPT_INDICES || !source || !cmd.state.texture ||
            (features & COLOR_MATRIX) || range.firstIndex + KEPT_INDICES > cmd.indices.size())
            return std::nullopt;
        KeptKey key;
        double left = fbWidth, bottom = fbHeight, right = 0, top = 0;
        for (std::uint32_t k = 0; k < KEPT_INDICES; ++k) {
            std::uint16_t index = cmd.indices[range.firstIndex + k];
            if (index >= cmd.vertices.size())
                return std::nullopt;
            key.corners[k] = cmd.vertices[index];
            auto [x, y] = toWindow(key.corners[k]);
            left = std::min(left, x);
            right = std::max(right, x);
            bottom = std::min(bottom, y);
            top = std::max(top, y);
        }
        left = std::max(left, 0.0);
        bottom = std::max(bottom, 0.0);
        right = std::min(right, static_cast<double>(fbWidth));
        top = std::min(top, static_cast<double>(fbHeight));
        if (right <= left || top <= bottom ||
            (right - left) * (top - bottom) * KEPT_SHARE_OF_FRAMEBUFFER <
                static_cast<double>(fbWidth) * fbHeight)
            return std::nullopt;
        key.source = source;
        key.picture = cmd.state.texture->id();
        key.version = cmd.state.texture->version();
        key.stageToClip = stageToClip;
        key.viewport = viewport;
        key.fbWidth = fbWidth;
        key.fbHeight = fbHeight;
        key.scissor = keptScissor ? *keptScissor : cmd.state.scissor;
        key.filter = source->filter;
        key.wrap = source->wrap;
        key.features = features;
        return key;
    }

    // Draws a mesh that is one to keep: from its picture the first time it is seen, into its
    // kept texture when it is seen again unchanged, and from that texture from then on.
    void drawKept(KeptKey key, const MeshRange& range, Program& drawProgram, gl::GLuint source) {
        auto found =
            std::find_if(kept.begin(), kept.end(), [&](const KeptDraw& d) { return d.key == key; });
        if (keptScissor) {
            // A part of the frame: kept pixels are copied (scissored to the part), never made.
            if (found != kept.end() && found->filled) {
                found->lastFrame = frame;
                if (found->copied && scissor && *scissor) {
                    const PixelRect part = **scissor;
                    copy(*found, drawProgram, source, {&part, 1});
                } else {
                    copy(*found, drawProgram, source);
                }
            } else {
                drawRange(range.firstIndex, range.indexCount, true);
            }
            return;
        }
        if (found == kept.end()) {
            KeptDraw& slot = kept.size() < GlBackend::MAX_KEPT_DRAWS
                                 ? kept.emplace_back()
                                 : *std::min_element(kept.begin(), kept.end(),
                                                     [](const KeptDraw& a, const KeptDraw& b) {
                                                         return a.lastFrame < b.lastFrame;
                                                     });
            slot.key = std::move(key);
            slot.filled = false;
            slot.lastFrame = frame;
            drawRange(range.firstIndex, range.indexCount, true);
            return;
        }
        KeptDraw& d = *found;
        bool seenBefore = d.lastFrame < frame;
        d.lastFrame = frame;
        if (!d.filled) {
            if (seenBefore && drawAndCopyOut(d, range, source))
                return;
            if (!(seenBefore && fill(d, range, source))) {
                drawRange(range.firstIndex, range.indexCount, true);
                return;
            }
        }
        copy(d, drawProgram, source);
    }

    // The framebuffer that draws go into now.
    gl::GLuint drawFramebuffer() const {
        return intoKeptFrame ? frameFramebuffer : static_cast<gl::GLuint>(target);
    }

    // Where a kept draw that is a rectangle on whole pixels leaves its pixels: its rectangle
    // within the viewport, its scissor and the framebuffer.
    std::optional<PixelRect> keptPixels(const KeptDraw& d) const {
        auto covered = keptRectangle(d);
        if (!covered)
            return std::nullopt;
        covered = intersect(covered, PixelRect{viewport[0], fbHeight - viewport[1] - viewport[3],
                                               viewport[2], viewport[3]});
        covered = intersect(covered, PixelRect{0, 0, fbWidth, fbHeight});
        if (covered && d.key.scissor)
            covered = intersect(covered, *d.key.scissor);
        return covered;
    }

    // Draws the mesh where it goes and copies its pixels out into the kept texture, when it is
    // a rectangle on whole pixels: they are then the very pixels the draw gives there.
    bool drawAndCopyOut(KeptDraw& d, const MeshRange& range, gl::GLuint source) {
        auto pixels = keptPixels(d);
        if (!pixels)
            return false;
        if (!d.likeFramebuffer || d.width != fbWidth || d.height != fbHeight) {
            bool made = makeKeptTexture(d, true);
            bindTexture(source);
            if (!made)
                return false;
        }
        drawRange(range.firstIndex, range.indexCount, true);
        d.rowsTopFirst = drawFramebuffer() == 0;
        const auto before = scissor;
        blitKept(d, {&*pixels, 1}, true);
        if (before)
            setScissor(*before);
        d.filled = d.copied = true;
        ++keptFills;
        return true;
    }

    // Copies window rectangles (top-left origin) from the framebuffer drawn into to the kept
    // texture (`out`), or back. The scissor is off: it would limit the copy, and a copy it
    // limits is drawn instead of copied.
    void blitKept(const KeptDraw& d, std::span<const PixelRect> rects, bool out) {
        setScissor(std::nullopt);
        const gl::GLuint drawn = drawFramebuffer();
        api.BindFramebuffer(gl::READ_FRAMEBUFFER, out ? drawn : d.framebuffer);
        api.BindFramebuffer(gl::DRAW_FRAMEBUFFER, out ? d.framebuffer : drawn);
        for (const PixelRect& r : rects) {
            if (r.width <= 0 || r.height <= 0)
                continue;
            const gl::GLint x0 = r.x, x1 = r.x + r.width;
            const gl::GLint y0 = fbHeight - r.y - r.height, y1 = fbHeight - r.y;
            // In the texture, rows top first: window row y is the texture's row y.
            const gl::GLint t0 = d.rowsTopFirst ? r.y + r.height : y0;
            const gl::GLint t1 = d.rowsTopFirst ? r.y : y1;
            if (out)
                api.BlitFramebuffer(x0, y0, x1, y1, x0, t0, x1, t1, gl::COLOR_BUFFER_BIT,
                                    static_cast<gl::GLenum>(gl::NEAREST));
            else
                api.BlitFramebuffer(x0, t0, x1, t1, x0, y0, x1, y1, gl::COLOR_BUFFER_BIT,
                                    static_cast<gl::GLenum>(gl::NEAREST));
            ++keptBlits;
        }
        api.BindFramebuffer(gl::FRAMEBUFFER, drawn);
    }

    // Makes the kept texture and its framebuffer at the framebuffer's size; `like` the
    // framebuffer drawn into, in its format where the driver has it (copies between the two
    // are then plain memory copies), else RGBA.
    bool makeKeptTexture(KeptDraw& d, bool like) {
        gl::GLint previous = 0;
        api.GetIntegerv(gl::FRAMEBUFFER_BINDING, &previous);
        gl::GLint format = 0;
        if (like)
            api.GetIntegerv(gl::IMPLEMENTATION_COLOR_READ_FORMAT, &format);
        release(d);
        for (bool bgra : {format == static_cast<gl::GLint>(gl::BGRA), false}) {
            if (d.texture)
                release(d);
            // Errors of earlier calls would be taken for this one's.
            for (int i = 0; i < 8 && api.GetError() != gl::NO_ERROR; ++i) {
            }
            api.GenTextures(1, &d.texture);
            bindTexture(d.texture);
            api.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MIN_FILTER, gl::NEAREST);
            api.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MAG_FILTER, gl::NEAREST);
            api.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_WRAP_S, gl::CLAMP_TO_EDGE);
            api.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_WRAP_T, gl::CLAMP_TO_EDGE);
            // GL ES names a BGRA texture by its format; desktop GL by RGBA8 given as BGRA.
            api.TexImage2D(gl::TEXTURE_2D, 0,
                           static_cast<gl::GLint>(bgra && gles ? gl::BGRA : gl::RGBA8), fbWidth,
                           fbHeight, 0, bgra ? gl::BGRA : gl::RGBA, gl::UNSIGNED_BYTE, nullptr);
            if (bgra && api.GetError() != gl::NO_ERROR)
                continue;
            api.GenFramebuffers(1, &d.framebuffer);
            api.BindFramebuffer(gl::FRAMEBUFFER, d.framebuffer);
            api.FramebufferTexture2D(gl::FRAMEBUFFER, gl::COLOR_ATTACHMENT0, gl::TEXTURE_2D,
                                     d.texture, 0);
            bool complete = api.CheckFramebufferStatus(gl::FRAMEBUFFER) == gl::FRAMEBUFFER_COMPLETE;
            api.BindFramebuffer(gl::FRAMEBUFFER, static_cast<gl::GLuint>(previous));
            if (complete) {
                d.width = fbWidth;
                d.height = fbHeight;
                d.likeFramebuffer = like;
                return true;
            }
        }
        release(d);
        keepingFailed = true;
        return false;
    }

    void bindTexture(gl::GLuint id) {
        api.BindTexture(gl::TEXTURE_2D, id);
        boundTexture = id;
    }

    // Draws the mesh into the kept texture (made, or made again at the framebuffer's size).
    bool fill(KeptDraw& d, const MeshRange& range, gl::GLuint source) {
        gl::GLint previous = 0;
        api.GetIntegerv(gl::FRAMEBUFFER_BINDING, &previous);
        if (!d.texture || d.width != fbWidth || d.height != fbHeight) {
            bool made = makeKeptTexture(d, false);
            bindTexture(source);
            if (!made)
                return false;
        }
        // Viewport and scissor are the frame's, so the pixels land where they would have.
        api.BindFramebuffer(gl::FRAMEBUFFER, d.framebuffer);
        setBlending(false);
        ++glDraws;
        api.DrawElements(gl::TRIANGLES, static_cast<gl::GLsizei>(range.indexCount),
                         gl::UNSIGNED_SHORT,
                         reinterpret_cast<const void*>(range.firstIndex * sizeof(std::uint16_t)));
        api.BindFramebuffer(gl::FRAMEBUFFER, static_cast<gl::GLuint>(previous));
        d.filled = true;
        d.copied = false;
        ++keptFills;
        return true;
    }

    // The window pixels (top-left origin) a kept draw covers, when it is a rectangle on whole
    // pixels (a background filling the window).
    std::optional<PixelRect> keptRectangle(const KeptDraw& d) const {
        std::array<std::array<double, 2>, KEPT_INDICES> at{};
        for (std::uint32_t k = 0; k < KEPT_INDICES; ++k) {
            at[k] = toWindow(d.key.corners[k]);
            at[k][1] = fbHeight - at[k][1];
        }
        return wholePixelRectangle(at);
    }

    // Draws quads on whole window pixels (top-left origin), in one GL draw with blending off:
    // with `texture` (of the framebuffer's size) each pixel from its own texel, else in
    // `rgb`. Their corners are on pixel corners, so each quad covers its pixels exactly.
    void drawWindowQuads(std::span<const PixelRect> rects, gl::GLuint texture, std::uint32_t rgb) {
        if (rects.empty())
            return;
        std::vector<Vertex>& quads = windowQuads;
        auto corner = [&](int x, int y) {
            Vertex v{};
            v.x = static_cast<float>(x);
            v.y = static_cast<float>(y);
            v.u = static_cast<float>(static_cast<double>(x) / fbWidth);
            v.v = static_cast<float>(static_cast<double>(fbHeight - y) / fbHeight);
            v.r = static_cast<std::uint8_t>(color::red(rgb));
            v.g = static_cast<std::uint8_t>(color::green(rgb));
            v.b = static_cast<std::uint8_t>(color::blue(rgb));
            v.a = 255;
            quads.push_back(v);
        };
        const std::array<float, 4> drawMapping = stageToClip;
        stageToClip = {2.f / static_cast<float>(fbWidth), -2.f / static_cast<float>(fbHeight), -1.f,
                       1.f};
        use(program(texture ? TEXTURED | COPY : 0));
        api.Viewport(0, 0, fbWidth, fbHeight);
        setScissor(std::nullopt);
        setBlending(false);
        if (texture)
            bindTexture(texture);
        api.BindVertexArray(copyVao);
        api.BindBuffer(gl::ARRAY_BUFFER, copyVbo);
        for (std::size_t from = 0; from < rects.size(); from += WINDOW_QUADS) {
            quads.clear();
            for (std::size_t i = from; i < std::min(rects.size(), from + WINDOW_QUADS); ++i) {
                const PixelRect& r = rects[i];
                const int x1 = r.x + r.width, y1 = r.y + r.height;
                corner(r.x, r.y);
                corner(x1, r.y);
                corner(x1, y1);
                corner(r.x, r.y);
                corner(x1, y1);
                corner(r.x, y1);
            }
            api.BufferData(gl::ARRAY_BUFFER,
                           static_cast<gl::GLsizeiptr>(quads.size() * sizeof(Vertex)), quads.data(),
                           gl::STREAM_DRAW);
            api.DrawElements(gl::TRIANGLES, static_cast<gl::GLsizei>(quads.size()),
                             gl::UNSIGNED_SHORT, nullptr);
            ++glDraws;
        }
        api.BindBuffer(gl::ARRAY_BUFFER, vbo);
        api.BindVertexArray(vao);
        api.Viewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        stageToClip = drawMapping;
    }

    // Draws the kept pixels with the draw's triangles, each pixel from its own texel; given
    // `within`, only there: as window quads where the draw is a rectangle on whole pixels,
    // else once scissored to each of them.
    void copy(const KeptDraw& d, Program& drawProgram, gl::GLuint source,
              std::span<const PixelRect> within = {}) {
        if (d.copied) {
            std::vector<PixelRect>& parts = keptParts;
            parts.clear();
            if (auto pixels = keptPixels(d)) {
                if (within.empty())
                    parts.push_back(*pixels);
                for (const PixelRect& r : within)
                    if (auto part = intersect(*pixels, r))
                        parts.push_back(*part);
            }
            const auto before = scissor;
            blitKept(d, parts, false);
            if (before)
                setScissor(*before);
            keptCopies += within.empty() ? 1 : within.size();
            return;
        }
        if (!within.empty()) {
            if (auto covered = keptRectangle(d)) {
                std::vector<PixelRect>& parts = keptParts;
                parts.clear();
                for (const PixelRect& r : within) {
                    int left = std::max(r.x, covered->x), top = std::max(r.y, covered->y);
                    int right = std::min(r.x + r.width, covered->x + covered->width);
                    int bottom = std::min(r.y + r.height, covered->y + covered->height);
                    if (left < right && top < bottom)
                        parts.push_back({left, top, right - left, bottom - top});
                }
                drawWindowQuads(parts, d.texture, 0);
                keptCopies += within.size();
                bindTexture(source);
                use(drawProgram);
                return;
            }
        }
        std::array<Vertex, KEPT_INDICES> quad{};
        for (std::uint32_t k = 0; k < KEPT_INDICES; ++k) {
            const Vertex& corner = d.key.corners[k];
            auto [x, y] = toWindow(corner);
            quad[k].x = corner.x;
            quad[k].y = corner.y;
            quad[k].u = static_cast<float>(x / d.width);
            quad[k].v = static_cast<float>(y / d.height);
        }
        use(program(TEXTURED | COPY));
        api.BindVertexArray(copyVao);
        api.BindBuffer(gl::ARRAY_BUFFER, copyVbo);
        api.BufferData(gl::ARRAY_BUFFER, static_cast<gl::GLsizeiptr>(sizeof quad), quad.data(),
                       gl::STREAM_DRAW);
        bindTexture(d.texture);
        if (within.empty()) {
            drawRange(0, KEPT_INDICES, true);
            ++keptCopies;
        }
        for (const PixelRect& r : within) {
            setScissor(r);
            drawRange(0, KEPT_INDICES, true);
            ++keptCopies;
        }
        api.BindBuffer(gl::ARRAY_BUFFER, vbo);
        api.BindVertexArray(vao);
        bindTexture(source);
        use(drawProgram);
    }

    void release(KeptDraw& d) {
        if (d.framebuffer)
            api.DeleteFramebuffers(1, &d.framebuffer);
        if (d.texture) {
            api.DeleteTextures(1, &d.texture);
            if (boundTexture == d.texture)
                boundTexture = ~0u;
        }
        d.framebuffer = d.texture = 0;
        d.width = d.height = 0;
        d.filled = d.likeFramebuffer = d.copied = false;
    }

    // 7. Kept frames: the texture that holds the last frame, made at the framebuffer's size.
    bool makeFrameTexture() {
        if (frameTexture && frameWidth == fbWidth && frameHeight == fbHeight)
            return true;
        releaseFrame();
        api.GenTextures(1, &frameTexture);
        bindTexture(frameTexture);
        api.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MIN_FILTER, gl::NEAREST);
        api.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MAG_FILTER, gl::NEAREST);
        api.TexImage2D(gl::TEXTURE_2D, 0, static_cast<gl::GLint>(gl::RGBA8), fbWidth, fbHeight, 0,
                       gl::RGBA, gl::UNSIGNED_BYTE, nullptr);
        api.GenFramebuffers(1, &frameFramebuffer);
        api.BindFramebuffer(gl::FRAMEBUFFER, frameFramebuffer);
        api.FramebufferTexture2D(gl::FRAMEBUFFER, gl::COLOR_ATTACHMENT0, gl::TEXTURE_2D,
                                 frameTexture, 0);
        bool complete = api.CheckFramebufferStatus(gl::FRAMEBUFFER) == gl::FRAMEBUFFER_COMPLETE;
        api.BindFramebuffer(gl::FRAMEBUFFER, static_cast<gl::GLuint>(target));
        if (!complete) {
            releaseFrame();
            keepingFramesFailed = true;
            return false;
        }
        frameWidth = fbWidth;
        frameHeight = fbHeight;
        return true;
    }

    void releaseFrame() {
        if (frameFramebuffer)
            api.DeleteFramebuffers(1, &frameFramebuffer);
        if (frameTexture) {
            api.DeleteTextures(1, &frameTexture);
            if (boundTexture == frameTexture)
                boundTexture = ~0u;
        }
        frameFramebuffer = frameTexture = 0;
        frameWidth = frameHeight = 0;
        frameKept = false;
    }

    // GL's scissor y of a rectangle in window pixels (top-left origin).
    gl::GLint scissorY(const PixelRect& r) const { return fbHeight - r.y - r.height; }

    // Draws from now on go into the kept frame, or again into the framebuffer the frame is for.
    void drawIntoKeptFrame(bool into) {
        if (into == intoKeptFrame)
            return;
        intoKeptFrame = into;
        api.BindFramebuffer(gl::FRAMEBUFFER,
                            into ? frameFramebuffer : static_cast<gl::GLuint>(target));
        scissor.reset();
    }

    // Copies the kept frame into the framebuffer the frame is for, pixel for pixel.
    void showKeptFrame() {
        api.Disable(gl::SCISSOR_TEST);
        scissor.reset();
        api.BindFramebuffer(gl::READ_FRAMEBUFFER, frameFramebuffer);
        api.BindFramebuffer(gl::DRAW_FRAMEBUFFER, static_cast<gl::GLuint>(target));
        api.BlitFramebuffer(0, 0, fbWidth, fbHeight, 0, 0, fbWidth, fbHeight, gl::COLOR_BUFFER_BIT,
                            static_cast<gl::GLenum>(gl::NEAREST));
        api.BindFramebuffer(gl::FRAMEBUFFER, static_cast<gl::GLuint>(target));
    }

    // Clears the whole framebuffer bound, or only `within` (window pixels, top-left origin).
    void clear(const std::optional<PixelRect>& within) {
        if (within) {
            api.Enable(gl::SCISSOR_TEST);
            api.Scissor(within->x, scissorY(*within), within->width, within->height);
        } else {
            api.Disable(gl::SCISSOR_TEST);
        }
        scissor.reset();
        api.Viewport(0, 0, fbWidth, fbHeight);
        api.Clear(gl::COLOR_BUFFER_BIT);
        api.Viewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    }

    // Lets go of kept draws not drawn for a while.
    void forgetOldKeptDraws() {
        for (auto it = kept.begin(); it != kept.end();) {
            if (frame - it->lastFrame > GlBackend::KEPT_DRAW_FRAMES) {
                release(*it);
                it = kept.erase(it);
            } else {
                ++it;
            }
        }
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

    // 8. The draw with its big quads whose pictures have wide clear parts drawn as the parts
    // that show (see QuadCover). Only where clear texels leave the pixels below as they are:
    // premultiplied sampling with no colour offset or matrix, under a blend function that keeps
    // the destination for a source of 0 (all but None). False when no quad was cut.
    bool cutToWhatShows(const DrawCommand& cmd, const Parts* parts) {
        const RenderState& s = cmd.state;
        if (!cutClearParts || !s.texture || s.repeat || s.styleType != MeshStyle::TYPE ||
            s.colorMatrix || s.blendMode == BlendMode::None)
            return false;
        double perUnitX = std::abs(stageToClip[0]) * viewport[2] / 2.0;
        double perUnitY = std::abs(stageToClip[1]) * viewport[3] / 2.0;
        cutVertices.clear();  // the corners of the rectangles, until something is cut
        cutIndices.clear();
        cutMeshes.clear();
        cutBoxes.clear();
        auto boxOf = [&](std::uint32_t index) {
            std::size_t t = index / 3;
            return parts && t < parts->boxes.size() ? parts->boxes[t] : FrameDamage::Box{};
        };
        std::uint64_t cut = 0;
        const auto all = static_cast<std::uint32_t>(cmd.indices.size());
        auto take = [&](std::uint32_t first, std::uint32_t count, bool opaque) {
            std::uint32_t end = std::min(first + count, all);
            for (std::uint32_t k = first; k < end;) {
                const std::size_t before = cutIndices.size();
                if (!opaque && k + 6 <= end &&
                    cover.cut(*s.texture, cmd.vertices, &cmd.indices[k], perUnitX, perUnitY,
                              cutVertices, cutIndices)) {
                    if (parts) {
                        FrameDamage::Box a = boxOf(k), b = boxOf(k + 3);
                        FrameDamage::Box both{std::min(a.left, b.left), std::min(a.top, b.top),
                                              std::max(a.right, b.right),
                                              std::max(a.bottom, b.bottom)};
                        cutBoxes.insert(cutBoxes.end(), (cutIndices.size() - before) / 3, both);
                    }
                    ++cut;
                    k += 6;
                    continue;
                }
                std::uint32_t n = std::min<std::uint32_t>(3, end - k);
                cutIndices.insert(cutIndices.end(), cmd.indices.begin() + k,
                                  cmd.indices.begin() + k + n);
                if (parts)
                    cutBoxes.push_back(boxOf(k));
                k += n;
            }
        };
        if (cmd.meshes.empty())
            take(0, all, false);
        for (const MeshRange& m : cmd.meshes) {
            auto first = static_cast<std::uint32_t>(cutIndices.size());
            take(m.firstIndex, m.indexCount, m.opaque);
            cutMeshes.push_back(
                {first, static_cast<std::uint32_t>(cutIndices.size()) - first, m.opaque});
        }
        if (cut == 0)
            return false;
        cutVertices.insert(cutVertices.begin(), cmd.vertices.begin(), cmd.vertices.end());
        if (parts)
            cutParts = Parts{parts->rects, cutBoxes};
        cutQuads += cut;
        return true;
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
    _impl->gles = _gles;
    // The plain textured program is made now, so that a driver that cannot build shaders
    // fails here and not at the first draw.
    _impl->program(TEXTURED);

    // The draws' vertex array, and the kept draws' copies' (its indices never change).
    auto vertexArray = [&](gl::GLuint& vao, gl::GLuint& vbo, gl::GLuint& ibo) {
        api.GenVertexArrays(1, &vao);
        api.GenBuffers(1, &vbo);
        api.GenBuffers(1, &ibo);
        api.BindVertexArray(vao);
        api.BindBuffer(gl::ARRAY_BUFFER, vbo);
        api.BindBuffer(gl::ELEMENT_ARRAY_BUFFER, ibo);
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
    };
    vertexArray(_impl->copyVao, _impl->copyVbo, _impl->copyIbo);
    // Vertices in order: a kept draw's six corners, or six corners per window quad.
    std::vector<std::uint16_t> inOrder(WINDOW_QUADS * KEPT_INDICES);
    for (std::size_t i = 0; i < inOrder.size(); ++i)
        inOrder[i] = static_cast<std::uint16_t>(i);
    api.BufferData(gl::ELEMENT_ARRAY_BUFFER,
                   static_cast<gl::GLsizeiptr>(inOrder.size() * sizeof(std::uint16_t)),
                   inOrder.data(), gl::STATIC_DRAW);
    // Last, so that its vertex buffer stays bound: the draws upload into it.
    vertexArray(_impl->vao, _impl->vbo, _impl->ibo);
    api.BindVertexArray(0);
}

GlBackend::~GlBackend() {
    auto& api = _impl->api;
    for (gl::GLsync sync : _impl->framesInFlight)
        api.DeleteSync(sync);
    _impl->framesInFlight.clear();
    // Handles still cached on live pictures cannot reach this backend any more.
    _impl->collectGarbage();
    for (KeptDraw& d : _impl->kept)
        _impl->release(d);
    _impl->releaseFrame();
    for (gl::GLuint* vao : {&_impl->vao, &_impl->copyVao})
        if (*vao)
            api.DeleteVertexArrays(1, vao);
    for (gl::GLuint* buffer : {&_impl->vbo, &_impl->ibo, &_impl->copyVbo, &_impl->copyIbo})
        if (*buffer)
            api.DeleteBuffers(1, buffer);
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
    ++im.frame;
    im.forgetOldKeptDraws();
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

    api.Disable(gl::DEPTH_TEST);
    api.Disable(gl::CULL_FACE);
    auto c = frame.clearColor;
    im.clearColor = c;
    im.clearAlpha = frame.clearAlpha;
    api.ClearColor(color::red(c) / 255.f, color::green(c) / 255.f, color::blue(c) / 255.f,
                   static_cast<float>(frame.clearAlpha));
    api.GetIntegerv(gl::FRAMEBUFFER_BINDING, &im.target);

    const auto& vp = frame.viewport;
    im.viewport = {static_cast<gl::GLint>(vp.x),
                   static_cast<gl::GLint>(im.fbHeight - vp.y - vp.height),
                   static_cast<gl::GLsizei>(vp.width), static_cast<gl::GLsizei>(vp.height)};
    double sw = frame.stageWidth > 0 ? frame.stageWidth : 1,
           sh = frame.stageHeight > 0 ? frame.stageHeight : 1;
    im.stageToClip = {static_cast<float>(2.0 / sw), static_cast<float>(-2.0 / sh), -1.f, 1.f};
    // A frame whose pixels may be kept is drawn at its end, once it is known where it differs
    // from the last one.
    im.deferring = im.keepUnchangedPixels && !im.keepingFramesFailed;
    if (im.deferring) {
        unsigned flags = (im.plainShaderOnly ? 1u : 0u) | (im.blendEveryDraw ? 2u : 0u) |
                         (static_cast<unsigned>(im.target) << 2);
        im.damage.begin(
            {im.fbWidth, im.fbHeight, im.viewport, im.stageToClip, c, frame.clearAlpha, flags});
        api.Viewport(im.viewport[0], im.viewport[1], im.viewport[2], im.viewport[3]);
    } else {
        im.damage.forget();
        im.frameKept = false;
        im.clear(std::nullopt);
    }
    im.current = nullptr;  // someone else may have used a program since the last frame
    api.ActiveTexture(gl::TEXTURE0);
    api.Enable(gl::BLEND);
    im.blending = true;
    api.BindVertexArray(im.vao);
    // The array buffer is not part of the vertex array: another backend may have bound its own.
    api.BindBuffer(gl::ARRAY_BUFFER, im.vbo);
}

void GlBackend::draw(const DrawCommand& cmd) {
    if (_impl->deferring) {
        _impl->damage.add(cmd);
        return;
    }
    drawNow(cmd, true);
}

bool GlBackend::drawNow(const DrawCommand& original, bool mayKeep, const Parts* parts) {
    auto& im = *_impl;
    auto& api = im.api;
    const RenderState& s = original.state;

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
    if (!parts)
        im.setScissor(s.scissor);

    // 3. Texture cache: the GPU copy hangs on the picture, made or refreshed on first use.
    std::shared_ptr<GlTexture> handle;
    if (TextureData* t = s.texture) {
        handle = std::static_pointer_cast<GlTexture>(t->backendHandle());
        bool fresh = !handle || handle->owner != this;
        if (fresh || t->uploadedVersion() != t->version()) {
            if (!t->hasPixels() && fresh)
                return false;  // nothing to upload: skip rather than show garbage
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

    // The draw's big quads with wide clear parts are drawn as the parts that show (their
    // rectangles' vertices after the draw's), in places as when whole, so that a frame drawn in
    // places has the pixels of the whole frame.
    const bool cut = im.cutToWhatShows(original, parts);
    if (cut && parts)
        parts = &im.cutParts;
    const DrawCommand cmd = cut ? DrawCommand{s, im.cutVertices, im.cutIndices, im.cutMeshes}
                                : DrawCommand{s, original.vertices, original.indices,
                                              original.meshes};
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
    if (!parts)
        api.BufferData(gl::ELEMENT_ARRAY_BUFFER,
                       static_cast<gl::GLsizeiptr>(cmd.indices.size_bytes()), cmd.indices.data(),
                       gl::STREAM_DRAW);
    // Opaque meshes replace what is below them whatever the blend function says, and the
    // software rasterizer fills them much faster without blending; so runs of opaque meshes
    // are drawn with blending off. Other blend modes read what is below. A mesh whose pixels
    // are kept is a run of its own.
    std::vector<DrawRun>& runs = im.runs;
    runs.clear();
    bool mayDrawUnblended = s.blendMode == BlendMode::Normal || s.blendMode == BlendMode::None;
    if (!mayDrawUnblended || cmd.meshes.empty() || im.blendEveryDraw) {
        runs.push_back({0, static_cast<std::uint32_t>(cmd.indices.size()), false, std::nullopt});
    } else {
        const auto& meshes = cmd.meshes;
        auto keptKey = [&](std::size_t k) {
            return mayKeep ? im.keptKey(cmd, meshes[k], features, handle) : std::nullopt;
        };
        std::size_t i = 0;
        while (i < meshes.size()) {
            if (auto key = keptKey(i)) {
                runs.push_back({meshes[i].firstIndex, meshes[i].indexCount, true, std::move(key)});
                ++i;
                continue;
            }
            bool opaque = meshes[i].opaque;
            std::uint32_t first = meshes[i].firstIndex, count = meshes[i].indexCount;
            for (++i; i < meshes.size() && meshes[i].opaque == opaque && !(opaque && keptKey(i));
                 ++i)
                count += meshes[i].indexCount;
            if (count > 0)
                runs.push_back({first, count, opaque, std::nullopt});
        }
    }
    // Runs whose vertices are all white need no colour: they are drawn with the program that
    // writes the texels as sampled, the very pixels of texel × white.
    Program* white = nullptr;
    if (features == TEXTURED && im.whiteAsTexels && !im.plainShaderOnly) {
        im.markWhite(cmd);
        for (const DrawRun& run : runs)
            if (run.white && !white)
                white = &im.program(TEXTURED | COPY);
    }
    auto programOf = [&](const DrawRun& run) -> Program& { return run.white ? *white : program; };
    if (!parts) {
        for (DrawRun& run : runs) {
            Program& p = programOf(run);
            im.use(p);
            im.whiteRuns += run.white;
            if (run.kept)
                im.drawKept(std::move(*run.kept), {run.first, run.count, true}, p, handle->id);
            else
                im.drawRange(run.first, run.count, run.opaque);
        }
        return true;
    }

    // In places only: run after run, the run's triangles that reach each place, scissored to
    // it. The places are disjoint, so every pixel is drawn by the same triangles in the same
    // order as in the whole frame, and the fragment state (program, blending, picture: on the
    // software rasterizer a record of some 33 KB is copied for each change) changes once a
    // run, not once a run and a place.
    //
    // Where every triangle of the run that reaches a place lies inside it (a snowflake in the
    // place it damaged), it needs no scissor: such pieces of a run, in all places, are one GL
    // draw (each draw costs that record again).
    std::vector<std::uint16_t>& indices = im.partIndices;
    std::vector<std::uint16_t>& crossing = im.crossingIndices;
    std::vector<PartPiece>& pieces = im.pieces;
    std::vector<PartPiece>& crossingPieces = im.crossingPieces;
    std::vector<std::size_t>& runPieces = im.runPieces;
    indices.clear();
    pieces.clear();
    runPieces.clear();
    for (const DrawRun& run : runs) {
        runPieces.push_back(pieces.size());
        crossing.clear();
        crossingPieces.clear();
        const auto inside = static_cast<std::uint32_t>(indices.size());
        const std::size_t from = run.first / 3,
                          to = std::min<std::size_t>((run.first + run.count) / 3,
                                                     parts->boxes.size());
        for (std::size_t r = 0; r < parts->rects.size(); ++r) {
            const PixelRect& place = parts->rects[r];
            auto first = static_cast<std::uint32_t>(crossing.size());
            bool within = !run.kept;
            for (std::size_t t = from; t < to; ++t) {
                const FrameDamage::Box& box = parts->boxes[t];
                if (!box.overlaps(place))
                    continue;
                within = within && box.left >= place.x && box.top >= place.y &&
                         box.right <= place.x + place.width && box.bottom <= place.y + place.height;
                crossing.insert(crossing.end(), cmd.indices.begin() + t * 3,
                                cmd.indices.begin() + t * 3 + 3);
            }
            auto count = static_cast<std::uint32_t>(crossing.size()) - first;
            if (count == 0)
                continue;
            if (within) {
                indices.insert(indices.end(), crossing.begin() + first, crossing.end());
                crossing.resize(first);
            } else {
                crossingPieces.push_back({r, first, count});
            }
        }
        if (auto count = static_cast<std::uint32_t>(indices.size()) - inside; count > 0)
            pieces.push_back({NO_PLACE, inside, count});
        const auto base = static_cast<std::uint32_t>(indices.size());
        indices.insert(indices.end(), crossing.begin(), crossing.end());
        for (PartPiece piece : crossingPieces) {
            piece.first += base;
            pieces.push_back(piece);
        }
    }
    runPieces.push_back(pieces.size());
    api.BufferData(gl::ELEMENT_ARRAY_BUFFER,
                   static_cast<gl::GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
                   indices.data(), gl::STREAM_DRAW);
    std::vector<PixelRect>& copies = im.copies;
    for (std::size_t k = 0; k < runs.size(); ++k) {
        const DrawRun& run = runs[k];
        // Kept pixels are copied where the place has the whole mesh; where it has a part of
        // it, the part is drawn from its picture.
        const KeptDraw* keptDraw = nullptr;
        if (run.kept) {
            auto found = std::find_if(im.kept.begin(), im.kept.end(),
                                      [&](const KeptDraw& d) { return d.key == *run.kept; });
            if (found != im.kept.end() && found->filled) {
                found->lastFrame = im.frame;
                keptDraw = &*found;
            }
        }
        copies.clear();
        Program& runProgram = programOf(run);
        im.use(runProgram);
        im.whiteRuns += run.white && runPieces[k] < runPieces[k + 1];
        for (std::size_t p = runPieces[k]; p < runPieces[k + 1]; ++p) {
            const PartPiece& piece = pieces[p];
            if (piece.rect == NO_PLACE) {
                im.setScissor(s.scissor);
                im.drawRange(piece.first, piece.count, run.opaque);
                continue;
            }
            if (keptDraw && piece.count == run.count) {
                copies.push_back(parts->rects[piece.rect]);
                continue;
            }
            im.setScissor(parts->rects[piece.rect]);
            im.drawRange(piece.first, piece.count, run.opaque);
        }
        if (!copies.empty())
            im.copy(*keptDraw, runProgram, handle->id, copies);
    }
    return true;
}

void GlBackend::endFrame() {
    auto& im = *_impl;
    auto& api = im.api;
    if (im.deferring)
        drawDeferred();
    api.BindVertexArray(0);
    api.Disable(gl::SCISSOR_TEST);
    // Without a display to pace it (headless, or a swap that does not wait) the driver would
    // queue frames without end, each with its buffers; so the CPU stays at most
    // MAX_FRAMES_IN_FLIGHT frames ahead.
    if (gl::GLsync sync = api.FenceSync(gl::SYNC_GPU_COMMANDS_COMPLETE, 0))
        im.framesInFlight.push_back(sync);
    im.boundFramesInFlight(MAX_FRAMES_IN_FLIGHT);
}

// 7. Kept frames ---------------------------------------------------------------------------------
void GlBackend::drawDeferred() {
    auto& im = *_impl;
    auto& api = im.api;
    im.deferring = false;
    auto rects = im.damage.finish(MAX_REDRAWN_SHARE);
    auto draws = im.damage.draws();
    // A whole frame whose background covers the window needs no clear (queued before a copy
    // of kept pixels, it would cost a pass over the window of its own); if the background
    // draws nothing after all, the window is cleared then.
    auto drawWhole = [&] {
        const auto background = firstOpaqueRectangle(draws);
        bool cleared = !(background && background->x <= 0 && background->y <= 0 &&
                         background->x + background->width >= im.fbWidth &&
                         background->y + background->height >= im.fbHeight);
        if (cleared)
            im.clear(std::nullopt);
        for (const FrameDamage::Draw& d : draws) {
            RenderState s = d.state;
            s.texture = d.texture;
            bool drawn = drawNow(DrawCommand{s, d.vertices, d.indices, d.meshes}, true);
            if (!cleared && !drawn)
                im.clear(std::nullopt);
            cleared = true;
        }
        if (!cleared)
            im.clear(std::nullopt);
    };
    const bool inPlace = im.framebufferKeepsPixels;
    if (rects && (inPlace || im.frameKept)) {
        // Only where this frame differs from the last: each rectangle cleared and drawn with
        // the triangles that reach it, scissored to it, into the framebuffer if it still holds
        // the last frame, else into the kept frame.
        im.drawIntoKeptFrame(!inPlace);
        // A rectangle under an opaque background is not cleared. An opaque clear colour is
        // drawn as one quad per rectangle, in one GL draw: a scissored clear costs the software
        // rasterizer a draw of its own each.
        std::vector<PixelRect>& cleared = im.cleared;
        cleared.clear();
        const auto background = firstOpaqueRectangle(draws);
        for (const PixelRect& r : *rects)
            if (!background || r.x < background->x || r.y < background->y ||
                r.x + r.width > background->x + background->width ||
                r.y + r.height > background->y + background->height)
                cleared.push_back(r);
        if (im.clearAlpha == 1) {
            im.drawWindowQuads(cleared, 0, im.clearColor);
        } else {
            for (const PixelRect& r : cleared)
                im.clear(r);
        }
        for (const PixelRect& r : *rects)
            im.redrawnPixels += static_cast<std::uint64_t>(r.width) * r.height;
        std::vector<PixelRect> within;
        for (const FrameDamage::Draw& d : draws) {
            within.clear();
            for (const PixelRect& r : *rects)
                if (auto part = intersect(d.state.scissor, r))
                    within.push_back(*part);
            // A draw that reaches none of them changes no GL state.
            bool reaches = std::any_of(d.boxes.begin(), d.boxes.end(), [&](const auto& box) {
                return std::any_of(within.begin(), within.end(),
                                   [&](const PixelRect& r) { return box.overlaps(r); });
            });
            if (!reaches)
                continue;
            RenderState s = d.state;
            s.texture = d.texture;
            const Parts parts{within, d.boxes};
            im.keptScissor = d.state.scissor;
            drawNow(DrawCommand{s, d.vertices, d.indices, d.meshes}, true, &parts);
            im.keptScissor.reset();
        }
        if (!inPlace) {
            im.drawIntoKeptFrame(false);
            im.showKeptFrame();
        }
        ++im.partialFrames;
        im.redrawnRects += rects->size();
    } else if (rects && !inPlace && im.makeFrameTexture()) {
        // Like the last frame but for a part: drawn whole into the kept frame, so that the
        // next frame may draw only its own differences.
        im.drawIntoKeptFrame(true);
        drawWhole();
        im.drawIntoKeptFrame(false);
        im.showKeptFrame();
        im.frameKept = true;
    } else {
        api.BindFramebuffer(gl::FRAMEBUFFER, static_cast<gl::GLuint>(im.target));
        drawWhole();
        im.frameKept = false;
    }
}

void GlBackend::setKeepUnchangedPixels(bool keep) {
    _impl->keepUnchangedPixels = keep;
}

void GlBackend::setFramebufferKeepsPixels(bool keeps) {
    if (keeps != _impl->framebufferKeepsPixels)
        _impl->damage.forget();
    _impl->framebufferKeepsPixels = keeps;
    if (keeps)
        _impl->releaseFrame();
}

std::uint64_t GlBackend::partialFrames() const {
    return _impl->partialFrames;
}

std::uint64_t GlBackend::redrawnPixels() const {
    return _impl->redrawnPixels;
}

void GlBackend::setPlainShaderOnly(bool plain) {
    _impl->plainShaderOnly = plain;
}

void GlBackend::setBlendEveryDraw(bool blend) {
    _impl->blendEveryDraw = blend;
}

void GlBackend::setWhiteAsTexels(bool white) {
    _impl->whiteAsTexels = white;
}

std::uint64_t GlBackend::whiteRuns() const {
    return _impl->whiteRuns;
}

void GlBackend::setKeepBigOpaqueDraws(bool keep) {
    _impl->keepBigOpaqueDraws = keep;
}

std::uint64_t GlBackend::keptDrawCopies() const {
    return _impl->keptCopies;
}

std::uint64_t GlBackend::keptDrawFills() const {
    return _impl->keptFills;
}

std::uint64_t GlBackend::keptPixelBlits() const {
    return _impl->keptBlits;
}

std::size_t GlBackend::keptDraws() const {
    return _impl->kept.size();
}

std::size_t GlBackend::framesInFlight() const {
    return _impl->framesInFlight.size();
}

std::uint64_t GlBackend::frameWaits() const {
    return _impl->frameWaits;
}

void GlBackend::setCutClearParts(bool cut) {
    _impl->cutClearParts = cut;
}

std::uint64_t GlBackend::cutQuads() const {
    return _impl->cutQuads;
}

std::uint64_t GlBackend::unblendedDraws() const {
    return _impl->unblendedDraws;
}

std::uint64_t GlBackend::glDraws() const {
    return _impl->glDraws;
}

std::uint64_t GlBackend::redrawnRectangles() const {
    return _impl->redrawnRects;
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
