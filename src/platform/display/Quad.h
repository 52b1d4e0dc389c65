#pragma once
// A rectangle of four vertices (top-left, top-right, bottom-left, bottom-right), plain colour or
// textured. Its bounds are its rectangle, also when a trimmed texture covers only part of it.
#include <memory>

#include "platform/display/Color.h"
#include "platform/display/Mesh.h"

namespace platform::display {

class Quad : public Mesh {
public:
    Quad(double width, double height, std::uint32_t rgb = color::WHITE);
    static std::shared_ptr<Quad> create(double width, double height,
                                        std::uint32_t rgb = color::WHITE) {
        return std::make_shared<Quad>(width, height, rgb);
    }

    // Keeps the quad's size; call readjustSize() to take the texture's.
    void setTexture(std::shared_ptr<Texture> t) override;
    // Gives the quad a size; -1 takes the texture's frame size (or keeps the current size).
    void readjustSize(double width = -1, double height = -1);

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    // Hit anywhere in the rectangle, also in the transparent margin of a trimmed texture.
    DisplayObject* hitTest(const Point& localPoint) override;

protected:
    void setupVertices();
    Rectangle _rect;
};

}  // namespace platform::display
