#pragma once
// A box of text drawn with a bitmap font registered by name (or the device font "_sans" for
// names nobody registered and for letters the bitmap font lacks).
//
// The box is width x height points; the text is laid out in it by the format's alignment,
// wrapped at spaces when wordWrap is on, shrunk step by step when autoScale is on, or the box
// grows to the text on the axes autoSize names. Layout is lazy: it runs when something reads
// the result (bounds, textBounds, the painter).
//
// Registry: registerCompositor(font, name) / getCompositor(name) / unregisterCompositor(name).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/BitmapFont.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MeshBatch.h"
#include "platform/display/TextFormat.h"
#include "platform/display/TextOptions.h"

namespace platform::display {

class TextField : public DisplayObjectContainer {
public:
    static constexpr std::string_view DEVICE_FONT = "_sans";

    TextField(double width, double height, std::string text = "", TextFormat format = {},
              TextOptions options = {});
    static std::shared_ptr<TextField> create(double width, double height, std::string text = "",
                                             TextFormat format = {}, TextOptions options = {}) {
        return std::make_shared<TextField>(width, height, std::move(text), std::move(format),
                                           options);
    }

    // --- fonts ---------------------------------------------------------------------------------
    static void registerCompositor(std::shared_ptr<BitmapFont> font, std::string name);
    static void registerBitmapFont(std::shared_ptr<BitmapFont> font, std::string name) {
        registerCompositor(std::move(font), std::move(name));
    }
    static void unregisterCompositor(std::string_view name, bool dispose = false);
    // The font of that name; "_sans" gives the device font (null when its file is missing).
    static std::shared_ptr<BitmapFont> getCompositor(std::string_view name);
    static std::shared_ptr<BitmapFont> deviceFont();

    // --- content -------------------------------------------------------------------------------
    const std::string& text() const { return _text; }
    void setText(std::string t);
    const TextFormat& format() const { return _format; }
    void setFormat(const TextFormat& f);
    void setColor(std::uint32_t rgb);
    void setFontName(std::string name);
    void setFontSize(double size);
    void setLeading(double leading);
    void setLetterSpacing(double spacing);
    void setHorizontalAlign(HAlign a);
    void setVerticalAlign(VAlign a);
    const TextOptions& options() const { return _options; }
    void setOptions(const TextOptions& o);
    bool wordWrap() const { return _options.wordWrap; }
    void setWordWrap(bool v);
    bool autoScale() const { return _options.autoScale; }
    void setAutoScale(bool v);
    TextFieldAutoSize autoSize() const { return _options.autoSize; }
    void setAutoSize(TextFieldAutoSize a);
    // Lets the painter merge the glyphs with neighbouring meshes of the same texture.
    bool batchable() const { return _batchable; }
    void setBatchable(bool v);

    // --- geometry ------------------------------------------------------------------------------
    // The box, scaled into the parent's space; writing sets the box (undoing the scale).
    double width() const override;
    void setWidth(double value) override;
    double height() const override;
    void setHeight(double value) override;
    // The rectangle of the visible glyphs in the field's own space (empty text: zero size at 0, 0).
    Rectangle textBounds() const;
    Rectangle getTextBounds(const DisplayObject* targetSpace) const;
    // The box in the target space.
    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(const Point& localPoint) override;
    // The font size used after autoScale shrank it.
    double renderedFontSize() const;
    int numLines() const;

    void prepareForRender() override { recompose(); }
    // Lays the text out now when something changed.
    void recompose() const;

    // Adds "color" (and "red", "green", "blue") for the text colour.
    bool getTweenProperty(std::string_view name, double& out) const override;
    bool setTweenProperty(std::string_view name, double value) override;

private:
    void invalidate() { _dirty = true; }
    std::string _text;
    TextFormat _format;
    TextOptions _options;
    bool _batchable = false;
    mutable double _boxWidth, _boxHeight;
    mutable bool _dirty = true;
    mutable Rectangle _textBounds;
    mutable double _renderedSize = 0;
    mutable int _numLines = 0;
};

}  // namespace platform::display
