#pragma once
// The text control of titles, descriptions, captions and counters: a sprite holding a bitmap-font
// text field (the front) and, on request, a darker copy behind it (the shadow).
//
// Sections:
//   1. construction and the chainable set-up calls (shadow, max width, word wrap, transform)
//   2. text properties (text, font, size, colour, leading, max width, auto-scale)
//   3. geometry overrides (position, size, pivots) and alignment (alignPivot, alignPrecisely)
//   4. the counting number (tweenNumber)
//   5. disposal
//
// Single-line mode squeezes the text horizontally to a maximum width (optionally with a floor on
// how thin the letters may become). Word-wrap mode lays the text out in a box that either shrinks
// the text to fit (auto-scale, the default) or grows downward. Values given to the control are
// stage units unless isAdaptable is set, in which case they are design units.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/TextFormat.h"
#include "platform/display/TextOptions.h"

namespace platform::tween {
class Juggler;
}
namespace orrinFramework::util {
class Transform;
}

namespace orrinFramework::display {

class SmartTextField : public platform::display::Sprite {
public:
    static inline bool showDevBoundingBoxes = false;
    // When set, the constructor corrects the given format's leading: 0 at scale factor 4, -36 at
    // any other.
    static inline bool isCompensatingBadScaleFactor = true;

    static constexpr const char* AUTO_SCALE_ERROR =
        "This should be used only for word wrap textfield";
    static constexpr const char* TWEEN_RUNNING_ERROR = "SmartTextField number is already in tween";

    // The format is required and shared with the caller (the leading correction changes it).
    SmartTextField(std::string aText, std::shared_ptr<platform::display::TextFormat> aFormat,
                   std::optional<platform::display::TextOptions> aOptions = std::nullopt);
    static std::shared_ptr<SmartTextField> create(
        std::string aText, std::shared_ptr<platform::display::TextFormat> aFormat,
        std::optional<platform::display::TextOptions> aOptions = std::nullopt);
    ~SmartTextField() override;

    bool isAdaptable = false;
    bool isScaleResetOnChange = true;
    std::string tweenNumberPrefix;
    std::string tweenNumberSuffix;

    // 1. Chainable set-up ---------------------------------------------------------------------
    SmartTextField& applyShadow(std::uint32_t color = 0, double opacity = 0.3, int offsetX = 0,
                                int offsetY = 6);
    SmartTextField& applyMaxWidth(double value,
                                  double minProportions = std::numeric_limits<double>::quiet_NaN());
    SmartTextField& applyWordWrap(double w, double h);
    SmartTextField& applyTransform(const util::Transform* transform);
    SmartTextField& move(double aX, double aY);
    SmartTextField& size(double w, double h = std::numeric_limits<double>::quiet_NaN());
    SmartTextField& rotate(double degree);

    // 2. Text properties ----------------------------------------------------------------------
    const std::string& text() const;
    void setText(std::string value);
    const std::string& font() const;
    void setFont(std::string name);
    void setFontSize(double size);
    std::uint32_t color() const;
    void setColor(std::uint32_t rgb);  // the front only
    void setLeading(double leading);
    void setMaxWidth(double value);
    int maxWidth() const { return _maxWidth; }
    void setAutoScale(bool value);
    bool isWordWrap() const { return _isWordWrap; }
    const std::shared_ptr<platform::display::TextField>& front() const { return _front; }
    const std::shared_ptr<platform::display::TextField>& back() const { return _back; }
    const std::shared_ptr<platform::display::TextFormat>& format() const { return _dFormat; }

    // 3. Geometry and alignment ---------------------------------------------------------------
    // Hide the sprite's setters so that isAdaptable converts.
    void setX(double v);
    void setY(double v);
    void setWidth(double value) override;
    void setHeight(double value) override;
    void setRotationDeg(double degree);
    void setPivotX(double v) override;
    void setPivotY(double v) override;
    void alignPivot(std::string_view horizontalAlign = "center",
                    std::string_view verticalAlign = "center") override;
    void alignTextOnly(std::optional<std::string_view> horizontalAlign = "center",
                       std::optional<std::string_view> verticalAlign = "center");
    void alignPrecisely(std::optional<std::string_view> horizontalAlign = std::nullopt,
                        std::optional<std::string_view> verticalAlign = std::nullopt);
    const std::optional<std::string>& containerAlignH() const { return _containerAlignH; }
    const std::optional<std::string>& containerAlignV() const { return _containerAlignV; }

    // 4. Counting number ----------------------------------------------------------------------
    double number() const { return _tweenValue; }
    void setNumber(double value);
    // Counts from initialValue to finalValue over timeSec on the clock (the main clock when
    // null). Equal values do nothing; a count during another fails.
    void tweenNumber(std::int32_t finalValue, std::int32_t initialValue = 0, double timeSec = 0.7,
                     std::shared_ptr<platform::tween::Juggler> juggler = nullptr);
    bool isProcessingNumberTween() const { return _isProcessingNumberTween; }

    bool getTweenProperty(std::string_view name, double& out) const override;
    bool setTweenProperty(std::string_view name, double value) override;

    // 5. Disposal -----------------------------------------------------------------------------
    void dispose() override;

private:
    std::shared_ptr<platform::display::TextField> makeField(const std::string& text) const;
    void convertToWordWrap(platform::display::TextField* field, double w, double h) const;
    void applyMaxWidthNow();
    double conv(double v) const;
    void realignAfterNumber();
    void finishNumberTween();

    double _maxProportionDifference = std::numeric_limits<double>::quiet_NaN();
    bool _wordWrapAutoScale = true;
    int _maxWidth = -1;
    std::shared_ptr<platform::display::TextField> _front;
    std::shared_ptr<platform::display::TextField> _back;
    int _backOffsetX = 0;
    int _backOffsetY = 0;
    std::optional<std::string> _containerAlignH;
    std::optional<std::string> _containerAlignV;
    std::shared_ptr<platform::display::TextFormat> _dFormat;
    std::optional<platform::display::TextOptions> _dOptions;
    bool _isWordWrap = false;
    bool _isProcessingNumberTween = false;
    std::shared_ptr<platform::tween::Juggler> _tweenJuggler;
    double _tweenValue = 0;
    std::int32_t _finalValue = 0;
};

}  // namespace orrinFramework::display
