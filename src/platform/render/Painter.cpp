/*
 * Flattens a display tree into a sequence of draw commands. The walk hands each object a state
 * derived from its parent's, and a mesh reached this way has its vertices moved to stage space and
 * appended to shared vertex and index vectors. Those vectors hold one pending batch, described by
 * _batchState, which goes to the backend only on a flush. Drawing order is therefore tree order,
 * and whoever starts a walk must flush after it or the last batch stays undrawn.
 */
#include "platform/render/Painter.h"

#include <algorithm>
#include <cmath>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MeshBatch.h"

namespace platform::render {

using namespace platform::display;

namespace {
// The colour transform of `first` followed by `then`.
FragmentFilter::ColorMatrix combine(const FragmentFilter::ColorMatrix& first,
                                    const FragmentFilter::ColorMatrix& then) {
    FragmentFilter::ColorMatrix out{};
    for (int y = 0; y < 4; ++y) {
        int i = y * 5;
        // Each of the four rows holds four factors and a constant in column 4. The constants of
        // `first` pass through the factors of `then`, whose own constant is added on top.
        for (int x = 0; x < 5; ++x)
            out[i + x] = then[i] * first[x] + then[i + 1] * first[x + 5] +
                         then[i + 2] * first[x + 10] + then[i + 3] * first[x + 15] +
                         (x == 4 ? then[i + 4] : 0.f);
    }
    return out;
}
// Whether every pixel that sampling `texture` between the texture coordinates can reach is
// fully opaque. Coordinates inside the region ask the region (which keeps its answer); others
// ask the picture for their own rectangle, and a repeating texture for the whole picture.
bool coversOpaquePixels(const Texture& texture, bool repeat, float u0, float v0, float u1,
                        float v1) {
    const TextureData& root = *texture.root();
    if (repeat)
        return root.isOpaque(0, 0, root.width(), root.height());
    // Absorbs float rounding, so that coordinates meant to lie on the region's edge still count as
    // inside it.
    constexpr float SLACK = 1e-5f;
    if (u0 >= texture.u0() - SLACK && v0 >= texture.v0() - SLACK && u1 <= texture.u1() + SLACK &&
        v1 <= texture.v1() + SLACK)
        return texture.isOpaque();
    // One pixel more on each side: what bilinear sampling at the edges reaches.
    int left = static_cast<int>(std::floor(u0 * root.width())) - 1;
    int top = static_cast<int>(std::floor(v0 * root.height())) - 1;
    int right = static_cast<int>(std::ceil(u1 * root.width())) + 1;
    int bottom = static_cast<int>(std::ceil(v1 * root.height())) + 1;
    // With a picture 64 pixels wide, u from 0.25 to 0.5 gives left 15 and right 33, so 18 columns
    // are asked about.
    return root.isOpaque(left, top, right - left, bottom - top);
}
}  // namespace

void Painter::renderFrame(Stage& stage) {
    _stats = {};
    // toPixels divides by these sizes, so an empty stage counts as one unit.
    _stageWidth = stage.stageWidth() > 0 ? stage.stageWidth() : 1;
    _stageHeight = stage.stageHeight() > 0 ? stage.stageHeight() : 1;
    _viewport = stage.viewport();
    FrameInfo frame{_stageWidth, _stageHeight, _viewport, stage.color(), 1.0};
    _backend.beginFrame(frame);
    State root;
    visit(stage, root);
    // The last batch is still waiting here and has to reach the backend before the frame ends.
    flush();
    _backend.endFrame();
}

void Painter::renderObject(DisplayObject& object, const Matrix& toStage, double alpha) {
    State s;
    s.matrix = toStage;
    s.alpha = alpha;
    visit(object, s);
}

std::optional<PixelRect> Painter::toPixels(const std::optional<Rectangle>& clip) const {
    if (!clip)
        return std::nullopt;
    double sx = _viewport.width / _stageWidth, sy = _viewport.height / _stageHeight;
    // Edges are rounded, not sizes, so clips that share an edge in the stage share it in pixels
    // too. At 1.5 pixels per unit and a viewport at 0, a clip from 11 to 21 becomes 17 to 32, 15
    // pixels wide.
    int l = static_cast<int>(std::floor(_viewport.x + clip->left() * sx + 0.5));
    int t = static_cast<int>(std::floor(_viewport.y + clip->top() * sy + 0.5));
    int r = static_cast<int>(std::floor(_viewport.x + clip->right() * sx + 0.5));
    int b = static_cast<int>(std::floor(_viewport.y + clip->bottom() * sy + 0.5));
    return PixelRect{l, t, std::max(0, r - l), std::max(0, b - t)};
}

void Painter::visit(DisplayObject& object, const State& parent) {
    if (!object.hasVisibleArea())
        return;
    // Runs before anything else is read from the object, because it may still change its children.
    object.prepareForRender();

    State s;
    s.matrix = object.transformationMatrix().concat(parent.matrix);
    s.alpha = parent.alpha * object.alpha();
    s.blendMode = object.blendMode() == BlendMode::Auto ? parent.blendMode : object.blendMode();
    s.clip = parent.clip;
    s.colorMatrix = parent.colorMatrix;
    if (const auto& f = object.filter()) {
        // The object's own filter applies first and those of its ancestors after it; swapping the
        // arguments would change the colours.
        if (auto cm = f->colorMatrix())
            s.colorMatrix = s.colorMatrix ? combine(*cm, *s.colorMatrix) : *cm;
    }

    if (auto* mesh = dynamic_cast<Mesh*>(&object)) {
        auto* batch = dynamic_cast<MeshBatch*>(mesh);
        drawMesh(*mesh, s, batch != nullptr && !batch->batchable());
        return;
    }
    auto* container = dynamic_cast<DisplayObjectContainer*>(&object);
    if (!container)
        return;
    if (const auto& clip = container->clipRect()) {
        Rectangle inStage = s.matrix.transformRect(*clip);
        s.clip = s.clip ? s.clip->intersection(inStage) : inStage;
        if (s.clip->isEmpty())
            return;
    }
    // Children may be added or removed by code run from prepareForRender only, which has
    // finished; a copy is not needed.
    for (const auto& child : container->children())
        visit(*child, s);
}

void Painter::drawMesh(const Mesh& mesh, const State& s, bool ownCall) {
    if (mesh.numVertices() == 0 || mesh.numIndices() == 0)
        return;
    const auto& style = *mesh.style();
    const Texture* texture = style.texture().get();
    TextureData* tex = nullptr;
    if (texture) {
        if (texture->isDisposed())
            return;  // nothing left to sample
        tex = texture->root().get();
    }
    RenderState state;
    state.texture = tex;
    state.blendMode = s.blendMode;
    state.styleType = style.type();
    state.smoothing = style.textureSmoothing();
    state.repeat = style.textureRepeat();
    state.scissor = toPixels(s.clip);
    state.colorMatrix = s.colorMatrix;
    // Leaves before the batch is touched, so a fully clipped mesh does not split it.
    if (state.scissor && (state.scissor->width == 0 || state.scissor->height == 0))
        return;

    std::size_t n = mesh.vertices().size();
    // Must come before _batchState is replaced, since flush draws the waiting meshes with the old
    // state. The vertex limit keeps base + i within 16 bits: with 65000 vertices waiting, a mesh
    // of 600 starts a new batch at base 0.
    if (ownCall || !(state == _batchState) ||
        _vertices.size() + n > static_cast<std::size_t>(MeshBatch::MAX_NUM_VERTICES))
        flush();
    _batchState = state;

    auto base = static_cast<std::uint16_t>(_vertices.size());
    const Matrix& m = s.matrix;
    double alpha = s.alpha;
    bool opaqueColors = true;
    // Starting inverted, the bounds can come out too wide but not too narrow, which at worst costs
    // a mesh its opaque mark.
    float u0 = 1, v0 = 1, u1 = 0, v1 = 0;  // the texture coordinates' bounds
    for (const Vertex& src : mesh.vertices()) {
        Vertex v = src;
        v.x = static_cast<float>(m.a * src.x + m.c * src.y + m.tx);
        v.y = static_cast<float>(m.b * src.x + m.d * src.y + m.ty);
        if (alpha < 1.0)
            v.a = static_cast<std::uint8_t>(src.a * alpha + 0.5);
        // Tests the rounded byte: alpha 0.999 turns 255 into 255 and stays opaque, while 0.5 gives
        // 128.
        opaqueColors = opaqueColors && v.a == 255;
        u0 = std::min(u0, v.u);
        v0 = std::min(v0, v.v);
        u1 = std::max(u1, v.u);
        v1 = std::max(v1, v.v);
        _vertices.push_back(v);
    }
    auto firstIndex = static_cast<std::uint32_t>(_indices.size());
    for (std::uint16_t i : mesh.indices())
        if (i < n)
            _indices.push_back(static_cast<std::uint16_t>(base + i));
    // BlendMode::None replaces what is below whatever the alpha. Normal does so only if colours,
    // style, filter and picture all leave alpha full; the picture is asked last, once the cheaper
    // tests have passed.
    bool opaque = state.blendMode == BlendMode::None ||
                  (state.blendMode == BlendMode::Normal && opaqueColors &&
                   state.styleType == MeshStyle::TYPE && !state.colorMatrix &&
                   (!texture || coversOpaquePixels(*texture, state.repeat, u0, v0, u1, v1)));
    MeshRange range{firstIndex, static_cast<std::uint32_t>(_indices.size()) - firstIndex, opaque};
    // Neighbours that are not opaque are one range: nothing is drawn differently for them.
    if (!opaque && !_meshes.empty() && !_meshes.back().opaque)
        _meshes.back().indexCount += range.indexCount;
    else
        _meshes.push_back(range);
    ++_stats.meshes;
    _stats.vertices += static_cast<int>(n);
    // Flushing here as well keeps the next mesh from joining this one's draw.
    if (ownCall)
        flush();
}

void Painter::flush() {
    // Vertices can be waiting without any index; they are dropped without a draw call being
    // counted.
    if (_indices.empty()) {
        _vertices.clear();
        _meshes.clear();
        return;
    }
    DrawCommand cmd{_batchState, _vertices, _indices, _meshes};
    _backend.draw(cmd);
    ++_stats.drawCalls;
    _vertices.clear();
    _indices.clear();
    _meshes.clear();
}

}  // namespace platform::render
