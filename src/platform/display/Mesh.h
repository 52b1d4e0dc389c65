#pragma once
// A display object made of textured, coloured triangles. Images, quads, mesh batches and the
// glyphs of text fields are meshes; the painter draws nothing else.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/display/MeshStyle.h"
#include "platform/display/Vertex.h"

namespace platform::display {

class Mesh : public DisplayObject {
public:
    Mesh(std::vector<Vertex> vertices, std::vector<std::uint16_t> indices,
         std::shared_ptr<MeshStyle> style = nullptr);
    ~Mesh() override;

    const std::vector<Vertex>& vertices() const { return _vertices; }
    const std::vector<std::uint16_t>& indices() const { return _indices; }
    int numVertices() const { return static_cast<int>(_vertices.size()); }
    int numIndices() const { return static_cast<int>(_indices.size()); }
    // For styles and subclasses that fill vertices themselves.
    std::vector<Vertex>& mutableVertices() { return _vertices; }
    std::vector<std::uint16_t>& mutableIndices() { return _indices; }

    void setVertexPosition(int i, double x, double y);
    Point vertexPosition(int i) const;
    void setVertexColor(int i, std::uint32_t rgb);
    std::uint32_t vertexColor(int i) const;
    void setVertexAlpha(int i, double a);
    double vertexAlpha(int i) const;
    void setTexCoords(int i, float u, float v);

    // The colour of the first vertex; writing tints every vertex (0xFFFFFF leaves textures as
    // they are).
    virtual std::uint32_t color() const;
    virtual void setColor(std::uint32_t rgb);

    const std::shared_ptr<Texture>& texture() const { return _style->texture(); }
    virtual void setTexture(std::shared_ptr<Texture> t) { _style->setTexture(std::move(t)); }
    const std::shared_ptr<MeshStyle>& style() const { return _style; }
    // The new style takes over texture and sampling of the old one when `mergeWithPredecessor`.
    // Null gives a default style. A style that already serves another mesh is copied.
    void setStyle(std::shared_ptr<MeshStyle> style, bool mergeWithPredecessor = true);
    TextureSmoothing textureSmoothing() const { return _style->textureSmoothing(); }
    void setTextureSmoothing(TextureSmoothing s) { _style->setTextureSmoothing(s); }

    // The bounds of the vertices.
    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    // Hit only inside one of the triangles (gaps between the pieces of a batch do not count).
    DisplayObject* hitTest(const Point& localPoint) override;

    // Adds "color", "red", "green", "blue" (0..255 per channel).
    bool getTweenProperty(std::string_view name, double& out) const override;
    bool setTweenProperty(std::string_view name, double value) override;

protected:
    // Vertex bounds in a space given by the matrix from this mesh to it.
    Rectangle vertexBounds(const Matrix& toTarget) const;
    // Rebuilds style-owned attributes after the vertices changed.
    void onVerticesChanged() { _style->updateVertices(); }

private:
    std::vector<Vertex> _vertices;
    std::vector<std::uint16_t> _indices;
    std::shared_ptr<MeshStyle> _style;
};

}  // namespace platform::display
