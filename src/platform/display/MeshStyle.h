#pragma once
// How a mesh is drawn: its texture and sampling. Meshes merge into one draw call only when
// their styles can batch: same kind of style, same root picture (or none), same sampling.
// A style belongs to one mesh at a time.
#include <memory>
#include <string_view>

#include "platform/display/Texture.h"

namespace platform::display {

class Mesh;

enum class TextureSmoothing { None, Bilinear };

class MeshStyle {
public:
    MeshStyle() = default;
    MeshStyle(const MeshStyle&) = default;
    virtual ~MeshStyle() = default;
    static std::shared_ptr<MeshStyle> create() { return std::make_shared<MeshStyle>(); }

    static constexpr std::string_view TYPE = "default";
    virtual std::string_view type() const { return TYPE; }

    const std::shared_ptr<Texture>& texture() const { return _texture; }
    void setTexture(std::shared_ptr<Texture> t) { _texture = std::move(t); }
    TextureSmoothing textureSmoothing() const { return _smoothing; }
    void setTextureSmoothing(TextureSmoothing s) { _smoothing = s; }
    bool textureRepeat() const { return _repeat; }
    void setTextureRepeat(bool r) { _repeat = r; }

    virtual bool canBatchWith(const MeshStyle& other) const;
    virtual std::shared_ptr<MeshStyle> clone() const { return std::make_shared<MeshStyle>(*this); }
    // Takes texture and sampling from another style (used when a mesh changes its style).
    virtual void copyFrom(const MeshStyle& other);

    Mesh* target() const { return _target; }
    // For meshes: attaches the style; it then writes the vertex attributes it owns.
    void setTarget(Mesh* mesh) {
        _target = mesh;
        if (mesh)
            updateVertices();
    }
    // Writes the style's own vertex attributes into the target (after the target's vertices
    // were rebuilt). Nothing for the default style.
    virtual void updateVertices() {}

private:
    std::shared_ptr<Texture> _texture;
    TextureSmoothing _smoothing = TextureSmoothing::Bilinear;
    bool _repeat = false;
    Mesh* _target = nullptr;
};

}  // namespace platform::display
