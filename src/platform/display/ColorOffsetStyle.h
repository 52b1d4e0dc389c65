#pragma once
// A mesh style that adds an offset to each colour channel after the tint: the colour of a pixel
// becomes texel * tint + offset (in 0..1 units per channel, -1..1 allowed). The offsets live in
// the vertices, so meshes of different offsets still batch together.
#include <memory>

#include "platform/display/MeshStyle.h"

namespace platform::display {

class ColorOffsetStyle : public MeshStyle {
public:
    ColorOffsetStyle(double red = 0, double green = 0, double blue = 0, double alpha = 0)
        : _r(red), _g(green), _b(blue), _a(alpha) {}
    static std::shared_ptr<ColorOffsetStyle> create(double red = 0, double green = 0,
                                                    double blue = 0, double alpha = 0) {
        return std::make_shared<ColorOffsetStyle>(red, green, blue, alpha);
    }

    static constexpr std::string_view TYPE = "colorOffset";
    std::string_view type() const override { return TYPE; }

    double redOffset() const { return _r; }
    double greenOffset() const { return _g; }
    double blueOffset() const { return _b; }
    double alphaOffset() const { return _a; }
    void setRedOffset(double v) { setOffsets(v, _g, _b, _a); }
    void setGreenOffset(double v) { setOffsets(_r, v, _b, _a); }
    void setBlueOffset(double v) { setOffsets(_r, _g, v, _a); }
    void setAlphaOffset(double v) { setOffsets(_r, _g, _b, v); }
    void setOffsets(double red, double green, double blue, double alpha = 0);

    std::shared_ptr<MeshStyle> clone() const override {
        return std::make_shared<ColorOffsetStyle>(*this);
    }
    void copyFrom(const MeshStyle& other) override;
    void updateVertices() override;

private:
    double _r, _g, _b, _a;
};

}  // namespace platform::display
