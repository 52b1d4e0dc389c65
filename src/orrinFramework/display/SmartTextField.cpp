/*
 * Draws a text through one or two text fields inside a sprite and keeps both in step. Text, font,
 * size and leading go to the front field and, if it exists, to the shadow, while colour stays
 * separate. A single line is fitted by scaling the whole sprite, whereas word wrap sizes the
 * fields themselves, so many methods branch on that mode. A counting number runs as a tween on a
 * juggler, which drives the "number" property; each step rewrites the text, fits it to the maximum
 * width and realigns it. Disposal ends a running count before the fields go.
 */
#include "orrinFramework/display/SmartTextField.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "orrinFramework/motion/MainJuggler.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "orrinFramework/util/Transform.h"
#include "platform/tween/Juggler.h"

namespace orrinFramework::display {

using platform::display::HAlign;
using platform::display::TextField;
using platform::display::TextFieldAutoSize;
using platform::display::TextFormat;
using platform::display::TextOptions;
using platform::display::VAlign;
using util::DeviceAdapt;

namespace {
// Where a box of `size` starts for an alignment: left/top 0, right/bottom -size, else centred.
double offsetOf(std::string_view align, double size) {
    // For a size of 200, "left" gives 0, "right" gives -200 and "center" gives -100. A word that
    // is not recognised also centres.
    if (align == "left" || align == "top")
        return 0;
    if (align == "right" || align == "bottom")
        return -size;
    return -size / 2;
}

// The line spacing that makes a text look the same at both scale factors.
double compensatedLeading() {
    return DeviceAdapt::scaleFactor() == 4 ? 0.0 : -36.0;
}
}  // namespace

// 1. Construction ------------------------------------------------------------------------------

SmartTextField::SmartTextField(std::string aText, std::shared_ptr<TextFormat> aFormat,
                               std::optional<TextOptions> aOptions)
    : _dFormat(std::move(aFormat)), _dOptions(aOptions) {
    if (!_dFormat)
        throw std::invalid_argument("SmartTextField needs a text format");
    // The mode must be known before makeField runs, because that method sets a pivot only for
    // single-line text. The leading is likewise corrected first so that the new field is created
    // with it.
    _isWordWrap = _dOptions && _dOptions->wordWrap;
    if (isCompensatingBadScaleFactor)
        _dFormat->leading = compensatedLeading();
    _front = makeField(aText);
    // The starting box is 100 by 100 design units. isAdaptable is still false during construction,
    // so conv passes the adapted values through and they are converted once.
    if (_isWordWrap)
        convertToWordWrap(_front.get(), DeviceAdapt::adaptSize(100), DeviceAdapt::adaptSize(100));
    addChild(_front);
}

std::shared_ptr<SmartTextField> SmartTextField::create(std::string aText,
                                                       std::shared_ptr<TextFormat> aFormat,
                                                       std::optional<TextOptions> aOptions) {
    return std::make_shared<SmartTextField>(std::move(aText), std::move(aFormat), aOptions);
}

SmartTextField::~SmartTextField() = default;

std::shared_ptr<TextField> SmartTextField::makeField(const std::string& text) const {
    TextOptions options = _dOptions.value_or(TextOptions{});
    // The field is created at size 0 by 0 and grows with its text in both directions, whatever
    // auto-size the caller's options asked for.
    options.autoSize = TextFieldAutoSize::BothDirections;
    auto field = TextField::create(0, 0, text, *_dFormat, options);
    field->setBatchable(true);
    field->setTouchable(false);
    // The pivot follows the format's horizontal alignment, so right-aligned text ends at the
    // field's x and centred text lies evenly around it. Wrapped fields keep a zero pivot and are
    // placed by alignPrecisely instead.
    if (!_isWordWrap)
        field->alignPivot(_dFormat->horizontalAlign, VAlign::Top);
    return field;
}

void SmartTextField::convertToWordWrap(TextField* field, double w, double h) const {
    // Callers pass the shadow without checking it, so a null field is simply skipped.
    if (!field)
        return;
    field->setPivotX(0);
    field->setPivotY(0);
    field->setVerticalAlign(VAlign::Top);
    if (_wordWrapAutoScale) {
        field->setAutoSize(TextFieldAutoSize::None);
        field->setAutoScale(true);
    } else {
        field->setAutoSize(TextFieldAutoSize::Vertical);
        field->setAutoScale(false);
    }
    field->setWordWrap(true);
    // A zero means "leave this dimension alone"; setAutoScale relies on it to switch modes without
    // resizing the box.
    if (w != 0)
        field->setWidth(conv(w));
    if (h != 0)
        field->setHeight(conv(h));
}

double SmartTextField::conv(double v) const {
    // Conversion happens when a value is set, so changing isAdaptable later does not convert
    // values already given.
    return isAdaptable ? DeviceAdapt::adaptSize(v) : v;
}

SmartTextField& SmartTextField::applyShadow(std::uint32_t color, double opacity, int offsetX,
                                            int offsetY) {
    _backOffsetX = offsetX;
    _backOffsetY = offsetY;
    // Further calls reuse the existing shadow and only restyle and reposition it.
    if (!_back) {
        _back = makeField(_front->text());
        // Index 0 puts the shadow behind the front field.
        addChildAt(_back, 0);
        if (_isWordWrap)
            convertToWordWrap(_back.get(), _front->width(), _front->height());
    }
    _back->setColor(color);
    // The front's leading may have been changed by setLeading since construction, so it is copied
    // from the field's current format.
    _back->setLeading(_front->format().leading);
    _back->setAlpha(opacity);
    _back->setX(_front->x() + DeviceAdapt::adaptSize(offsetX));
    _back->setY(_front->y() + DeviceAdapt::adaptSize(offsetY));
    return *this;
}

SmartTextField& SmartTextField::applyMaxWidth(double value, double minProportions) {
    // The proportion is stored first because setMaxWidth applies the fit at once and reads it.
    _maxProportionDifference = minProportions;
    setMaxWidth(value);
    return *this;
}

SmartTextField& SmartTextField::applyWordWrap(double w, double h) {
    _isWordWrap = true;
    convertToWordWrap(_front.get(), w, h);
    convertToWordWrap(_back.get(), w, h);
    return *this;
}

SmartTextField& SmartTextField::applyTransform(const util::Transform* transform) {
    if (!transform)
        return *this;
    // The record converts its own position; the sprite setters it calls do not convert again,
    // so the position is converted exactly once either way.
    util::Transform::set(*this, *transform);
    return *this;
}

SmartTextField& SmartTextField::move(double aX, double aY) {
    // The fraction is dropped before any unit conversion, so 10.7 becomes 10 and -10.7 becomes
    // -10.
    setX(std::trunc(aX));
    setY(std::trunc(aY));
    return *this;
}

SmartTextField& SmartTextField::size(double w, double h) {
    for (auto* f : {_front.get(), _back.get()}) {
        if (!f)
            continue;
        f->setWidth(conv(w));
        // Leaving out h passes NaN, which keeps the fields' present height. A zero here is a real
        // height, unlike in convertToWordWrap.
        if (!std::isnan(h))
            f->setHeight(conv(h));
    }
    if (_isWordWrap)
        alignPrecisely(_containerAlignH, _containerAlignV);
    return *this;
}

SmartTextField& SmartTextField::rotate(double degree) {
    setRotationDeg(degree);
    return *this;
}

// 2. Text properties ---------------------------------------------------------------------------

const std::string& SmartTextField::text() const {
    return _front->text();
}

void SmartTextField::setText(std::string value) {
    // The shadow takes its copy first, because the front then moves the string away and leaves
    // nothing dependable to copy.
    if (_back)
        _back->setText(value);
    _front->setText(std::move(value));
    applyMaxWidthNow();
}

const std::string& SmartTextField::font() const {
    return _front->format().font;
}

void SmartTextField::setFont(std::string name) {
    if (_back)
        _back->setFontName(name);
    _front->setFontName(std::move(name));
}

void SmartTextField::setFontSize(double size) {
    _front->setFontSize(size);
    if (_back)
        _back->setFontSize(size);
}

std::uint32_t SmartTextField::color() const {
    return _front->format().color;
}

void SmartTextField::setColor(std::uint32_t rgb) {
    _front->setColor(rgb);
}

void SmartTextField::setLeading(double leading) {
    _front->setLeading(leading);
    if (_back)
        _back->setLeading(leading);
}

void SmartTextField::setMaxWidth(double value) {
    if (_isWordWrap)
        return;
    // The limit is kept in whole units, so a converted 150.9 becomes 150. A result below 1
    // switches the fitting off, but a squeeze already applied stays.
    _maxWidth = static_cast<int>(std::trunc(conv(value)));
    applyMaxWidthNow();
}

void SmartTextField::applyMaxWidthNow() {
    if (_isWordWrap || _maxWidth < 1)
        return;
    // Undoes the previous horizontal squeeze so that width() measures the new text at its natural
    // proportions. Without this a short text following a long one would stay narrow.
    if (isScaleResetOnChange)
        setScaleX(scaleY());
    const double w = width();
    if (w > _maxWidth)
        setScaleX(_maxWidth / w);
    const double p = _maxProportionDifference;
    // The floor counts only above 0.4 and up to 1; NaN turns it off. Starting from scales of 1, a
    // text 400 wide with a limit of 200 gets scaleX 0.5; with a floor of 0.8, scaleY then drops to
    // 0.5 / 0.8 = 0.625, making the text smaller instead of thinner.
    if (!std::isnan(p) && p > 0.4 && p <= 1 && scaleX() / scaleY() < p)
        setScaleY(scaleX() / p);
}

void SmartTextField::setAutoScale(bool value) {
    if (!_isWordWrap)
        throw std::logic_error(AUTO_SCALE_ERROR);
    _wordWrapAutoScale = value;
    convertToWordWrap(_front.get(), 0, 0);
    convertToWordWrap(_back.get(), 0, 0);
}

// 3. Geometry and alignment --------------------------------------------------------------------

void SmartTextField::setX(double v) {
    Sprite::setX(conv(v));
}

void SmartTextField::setY(double v) {
    Sprite::setY(conv(v));
}

void SmartTextField::setWidth(double value) {
    Sprite::setWidth(conv(value));
}

void SmartTextField::setHeight(double value) {
    Sprite::setHeight(conv(value));
}

void SmartTextField::setRotationDeg(double degree) {
    setRotation(degree * std::numbers::pi / 180.0);
}

void SmartTextField::setPivotX(double v) {
    // A pivot set directly no longer matches a named alignment, so the remembered one for this
    // axis is dropped.
    _containerAlignH.reset();
    Sprite::setPivotX(v);
}

void SmartTextField::setPivotY(double v) {
    _containerAlignV.reset();
    Sprite::setPivotY(v);
}

void SmartTextField::alignPivot(std::string_view horizontalAlign, std::string_view verticalAlign) {
    // Wrapped text is aligned by shifting the fields inside the sprite, with the sprite's pivot
    // held at zero.
    if (_isWordWrap) {
        alignPrecisely(horizontalAlign, verticalAlign);
        return;
    }
    // The base goes through the pivot setters, which forget the alignment: remember it after.
    Sprite::alignPivot(horizontalAlign, verticalAlign);
    _containerAlignH = std::string(horizontalAlign);
    _containerAlignV = std::string(verticalAlign);
}

void SmartTextField::alignTextOnly(std::optional<std::string_view> horizontalAlign,
                                   std::optional<std::string_view> verticalAlign) {
    for (auto* f : {_front.get(), _back.get()}) {
        if (!f)
            continue;
        // An empty optional leaves that axis as it is. Only the text inside its field moves;
        // pivots and field positions do not change.
        if (horizontalAlign)
            f->setHorizontalAlign(platform::display::parseHAlign(*horizontalAlign));
        if (verticalAlign)
            f->setVerticalAlign(platform::display::parseVAlign(*verticalAlign));
    }
}

void SmartTextField::alignPrecisely(std::optional<std::string_view> horizontalAlign,
                                    std::optional<std::string_view> verticalAlign) {
    if (horizontalAlign)
        _containerAlignH = std::string(*horizontalAlign);
    if (verticalAlign)
        _containerAlignV = std::string(*verticalAlign);
    // Without an argument the front field's own format decides the alignment, and the same holds
    // for the vertical axis below.
    const std::string h = horizontalAlign ? std::string(*horizontalAlign)
                                          : std::string(toString(_front->format().horizontalAlign));
    Sprite::setPivotX(0);
    _containerAlignH.reset();
    _front->setHorizontalAlign(platform::display::parseHAlign(h));
    _front->setX(offsetOf(h, _front->width()));
    if (_back) {
        _back->setHorizontalAlign(platform::display::parseHAlign(h));
        _back->setX(_front->x() + DeviceAdapt::adaptSize(_backOffsetX));
    }

    const std::string v = verticalAlign ? std::string(*verticalAlign)
                                        : std::string(toString(_front->format().verticalAlign));
    Sprite::setPivotY(0);
    _containerAlignV.reset();
    _front->setVerticalAlign(platform::display::parseVAlign(v));
    const double boxH = _front->height();
    double y = offsetOf(v, boxH);
    // The bounds are read after the vertical alignment is set, since that moves the text within
    // its box. The correction then aligns the visible text and not the box. With a box 100 high
    // and text at y 10 with height 60, "top" gives -10, "bottom" gives -100 + 30 = -70 and centre
    // gives -50 + 10 = -40, which puts the text between -30 and 30.
    const auto tb = _front->textBounds();
    if (v == "top")
        y -= tb.y;
    else if (v == "bottom")
        y += boxH - tb.height - tb.y;
    else
        y += (boxH - tb.height - 2 * tb.y) / 2;
    _front->setY(y);
    if (_back) {
        _back->setVerticalAlign(platform::display::parseVAlign(v));
        _back->setY(_front->y() + DeviceAdapt::adaptSize(_backOffsetY));
    }
}

// 4. Counting number ---------------------------------------------------------------------------

void SmartTextField::setNumber(double value) {
    _tweenValue = value;
    // Halves round upward: 2.5 shows 3 and -2.5 shows -2. The unrounded value stays in
    // _tweenValue, so number() can differ from the text.
    const auto shown = static_cast<long long>(std::floor(value + 0.5));
    setText(tweenNumberPrefix + std::to_string(shown) + tweenNumberSuffix);
    realignAfterNumber();
}

void SmartTextField::realignAfterNumber() {
    for (auto* f : {_front.get(), _back.get()}) {
        if (!f)
            continue;
        // The new digits may change the field's width, so its pivot is aligned afresh, but the
        // vertical pivot is put back to keep the line from shifting.
        const double py = f->pivotY();
        f->alignPivot(f->format().horizontalAlign, f->format().verticalAlign);
        f->setPivotY(py);
    }
    const double px = pivotX(), py = pivotY();
    const bool keepX = !_containerAlignH, keepY = !_containerAlignV;
    // The sprite's alignPivot goes through the pivot setters, which clear the remembered
    // alignments, so they are saved here and restored at the end. An axis with none gets its old
    // pivot back.
    const auto alignH = _containerAlignH, alignV = _containerAlignV;
    Sprite::alignPivot(HAlign::Center, VAlign::Center);
    if (keepX)
        Sprite::setPivotX(px);
    if (keepY)
        Sprite::setPivotY(py);
    _containerAlignH = alignH;
    _containerAlignV = alignV;
}

void SmartTextField::tweenNumber(std::int32_t finalValue, std::int32_t initialValue, double timeSec,
                                 std::shared_ptr<platform::tween::Juggler> juggler) {
    // This test precedes the running check, so equal values return quietly even while another
    // count is active.
    if (finalValue == initialValue)
        return;
    if (_isProcessingNumberTween)
        throw std::logic_error(TWEEN_RUNNING_ERROR);
    _isProcessingNumberTween = true;
    _tweenJuggler = juggler ? std::move(juggler) : motion::MainJuggler::shared();
    // The start value must be in place before the tween is created, because getTweenProperty
    // reports it as the current "number".
    _tweenValue = initialValue;
    _finalValue = finalValue;
    setText(tweenNumberPrefix + std::to_string(initialValue) + tweenNumberSuffix);
    platform::tween::TweenOptions options;
    // The callback holds only a weak reference, so it does not keep the control alive and does
    // nothing once the control is gone.
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    options.onComplete = [weak] {
        if (auto self = std::static_pointer_cast<SmartTextField>(weak.lock()))
            self->finishNumberTween();
    };
    // shared_from_this requires the control to be owned by a shared_ptr, as create() arranges.
    auto target = std::static_pointer_cast<platform::tween::TweenTarget>(
        std::static_pointer_cast<SmartTextField>(shared_from_this()));
    _tweenJuggler->tween(target, timeSec, {{"number", static_cast<double>(finalValue)}},
                         std::move(options));
}

void SmartTextField::finishNumberTween() {
    // Completion and disposal both end up here; the flag makes the call do nothing when no count
    // is running.
    if (!_isProcessingNumberTween)
        return;
    if (_tweenJuggler)
        _tweenJuggler->removeTweens(platform::tween::TweenKey(this));
    // Writes the exact final number, so a count cut short by disposal also ends on its target
    // text.
    setText(tweenNumberPrefix + std::to_string(_finalValue) + tweenNumberSuffix);
    _isProcessingNumberTween = false;
    _tweenJuggler.reset();
}

bool SmartTextField::getTweenProperty(std::string_view name, double& out) const {
    if (name == "number") {
        out = _tweenValue;
        return true;
    }
    return Sprite::getTweenProperty(name, out);
}

bool SmartTextField::setTweenProperty(std::string_view name, double value) {
    // Only "number" is handled here, and each tween step passes through setNumber; other names go
    // to the sprite.
    if (name == "number") {
        setNumber(value);
        return true;
    }
    return Sprite::setTweenProperty(name, value);
}

// 5. Disposal ----------------------------------------------------------------------------------

void SmartTextField::dispose() {
    // This must come first: it takes the tween off the juggler and still writes to the fields,
    // which are disposed next.
    finishNumberTween();
    // The fields stay referenced (disposed), so late calls find them and change nothing visible.
    removeChildren(0, -1, true);
    Sprite::dispose();
}

}  // namespace orrinFramework::display
