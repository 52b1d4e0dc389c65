/*
 * Creates and fits the game's text fields and does the string work around them. createTxt picks
 * the font, sets the format, measures and squeezes the field and then places it; a shadowed text
 * is built from two such fields. Width limits change scaleX alone, so letters get narrower but
 * keep their height. Glyph checks and cutting count UTF-16 code units, so the UTF-8 text is
 * converted first and, after a cut, converted back.
 */
#include "project/util/TextUtil.h"

#include "orrinFramework/display/SmartTextField.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "orrinFramework/util/StringsUtil.h"
#include "orrinFramework/util/Transform.h"
#include "platform/display/BitmapFont.h"
#include "platform/display/TextField.h"
#include "platform/display/Utf8.h"
#include "project/util/TextFieldWithShadow.h"

namespace project::util {

using orrinFramework::display::SmartTextField;
using orrinFramework::util::DeviceAdapt;
using platform::display::TextField;
using platform::display::TextFieldAutoSize;
using platform::display::TextFormat;

namespace {
std::u16string toUtf16(const std::string& utf8) {
    std::u16string out;
    for (char32_t cp : platform::display::decodeUtf8(utf8)) {
        // Code points above 0xFFFF need two units: 0x1F600 less 0x10000 is 0xF600, which gives
        // 0xD83D and 0xDE00.
        if (cp > 0xFFFF) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string fromUtf16(const std::u16string& units) {
    std::u32string cps;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t u = units[i];
        // A high half is joined only with a low half right after it, and the bound is tested
        // before units[i + 1] is read; 0xD83D and 0xDE00 give 0x1F600 back.
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000) {
            cps.push_back(0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u < 0xE000) {
            cps.push_back(0xFFFD);  // a pair cut in half
        } else {
            cps.push_back(u);
        }
    }
    return platform::display::encodeUtf8(cps);
}

// How a look record's colour and text width reach the game's text classes: the shadowed text
// colours its front and squeezes both copies, a smart text colours its front, and a plain text
// field takes the text-width rule of applyMaxWidth.
const bool TEXT_APPLIERS_REGISTERED = [] {
    // The variable exists for its initialiser, which registers both functions during static
    // initialisation, so no other code has to call it. Each function returns true when it handled
    // the object and false when it left it alone.
    orrinFramework::util::Transform::registerTextAppliers(
        [](platform::display::DisplayObject& object, std::uint32_t color) {
            if (auto* shadowed = dynamic_cast<TextFieldWithShadow*>(&object)) {
                shadowed->setColor(color);
                return true;
            }
            if (auto* smart = dynamic_cast<SmartTextField*>(&object)) {
                smart->setColor(color);
                return true;
            }
            return false;
        },
        [](platform::display::DisplayObject& object, std::int32_t width) {
            if (auto* shadowed = dynamic_cast<TextFieldWithShadow*>(&object)) {
                shadowed->applyMaxWidth(width);
                return true;
            }
            if (auto* field = dynamic_cast<TextField*>(&object)) {
                TextUtil::applyMaxWidth(*field, width);
                return true;
            }
            return false;
        });
    return true;
}();
}  // namespace

std::optional<double> TextUtil::lineSpacing() {
    const int f = DeviceAdapt::scaleFactor();
    if (f == 4)
        return 0.0;
    if (f == 2)
        return -36.0;
    return std::nullopt;
}

std::shared_ptr<TextField> TextUtil::createTxt(int x, int y, const std::string& txt,
                                               std::string txtType, double size,
                                               std::string_view alignHor, std::uint32_t color,
                                               int maxWidth, int maxHeight, bool autoSize,
                                               bool checkGlyphs) {
    auto field = TextField::create(0, 0, txt);
    // The developer tools write their labels in "Verdana" at half size.
    if (txtType == "Verdana") {
        txtType = ZA_DOD_MAIN;
        size *= 2;
    }
    // If getCompositor gives null, the check fails on the first character that is not a line
    // break, and the device font is used.
    if (checkGlyphs && !hasGlyphs(txt, TextField::getCompositor(txtType).get()))
        txtType = DEVICE_FONT;
    TextFormat format(txtType, size);  // centred on both axes, whatever alignHor says
    format.color = color;
    // This tests whether a spacing exists, not its value, so the 0 of scale factor 4 is set too;
    // at other factors the format keeps its own leading.
    if (auto spacing = lineSpacing())
        format.leading = *spacing;
    field->setFormat(format);
    field->setBatchable(true);
    field->setTouchable(false);
    field->setAutoSize(TextFieldAutoSize::BothDirections);
    // Here true means a fixed box, so maxWidth and maxHeight must both be real sizes; -1 is not
    // read as no limit in this branch.
    if (autoSize) {
        field->setAutoSize(TextFieldAutoSize::None);
        field->setWidth(DeviceAdapt::adaptSize(maxWidth));
        field->setHeight(DeviceAdapt::adaptSize(maxHeight));
    } else if (maxWidth != -1) {
        const double limit = DeviceAdapt::adaptSize(maxWidth);
        const double w = field->width();
        if (w > limit)
            field->setScaleX(limit / w);
    }
    field->setX(DeviceAdapt::adaptSize(x));
    field->setY(DeviceAdapt::adaptSize(y));
    // Done after the font and box are settled, because the pivot is taken from the field's size; x
    // then marks its left edge, centre or right edge.
    field->alignPivot(platform::display::parseHAlign(alignHor), platform::display::VAlign::Top);
    return field;
}

// Unlike in createTxt, the alignment goes into the format and no lineSpacing is applied.
std::shared_ptr<SmartTextField> TextUtil::newText(const std::string& text, double size,
                                                  std::uint32_t color, std::string_view align,
                                                  const std::string& font) {
    auto format = std::make_shared<TextFormat>(font.empty() ? ZA_DOD_MAIN : font, size, color,
                                               platform::display::parseHAlign(align));
    return SmartTextField::create(text, std::move(format));
}

std::shared_ptr<SmartTextField> TextUtil::newTextWithWordWrap(const std::string& text, double size,
                                                              int width, int height,
                                                              std::uint32_t color,
                                                              std::string_view align,
                                                              const std::string& font) {
    auto format = std::make_shared<TextFormat>(font.empty() ? ZA_DOD_MAIN : font, size, color,
                                               platform::display::parseHAlign(align));
    platform::display::TextOptions options;
    options.wordWrap = true;
    auto field = SmartTextField::create(text, std::move(format), options);
    field->applyWordWrap(DeviceAdapt::adaptSize(width), DeviceAdapt::adaptSize(height));
    return field;
}

std::shared_ptr<TextFieldWithShadow> TextUtil::createTextWithShadow(
    int posX, int posY, const std::string& txt, const std::string& txtType, double size,
    std::string_view alignHor, std::uint32_t color1, std::uint32_t color2, int offsetX, int offsetY,
    double alpha1, double alpha2, int maxWidth, bool checkGlyphs) {
    return TextFieldWithShadow::create(posX, posY, txt, txtType, size, alignHor, color1, color2,
                                       offsetX, offsetY, alpha1, alpha2, maxWidth, checkGlyphs);
}

// The measured width already includes the current scaleX, so the factor multiplies it: limit 200,
// width 250 and scaleX 0.8 give 0.64. This only narrows, so a shorter text keeps an earlier
// squeeze, and maxWidth must be positive.
void TextUtil::updateMaxSize(TextField& textField, int maxWidth) {
    const double limit = DeviceAdapt::adaptSize(maxWidth);
    const double w = textField.width();
    if (w > limit)
        textField.setScaleX(limit / w * textField.scaleX());
}

void TextUtil::applyMaxWidth(TextField& textField, int maxWidth) {
    // Undoing any earlier squeeze first lets a shorter text widen again. A field scaled by 1.5
    // both ways, 300 wide with limit 200, ends at scaleX 1.
    textField.setScaleX(textField.scaleY());
    if (maxWidth <= 0)
        return;
    const double limit = DeviceAdapt::adaptSize(maxWidth);
    const double w = textField.width();
    if (w > limit)
        textField.setScaleX(limit / w * textField.scaleX());
}

bool TextUtil::hasGlyphs(const std::optional<std::string>& text,
                         const platform::display::BitmapFont* font) {
    if (!text)
        return true;
    // A character above 0xFFFF is looked up as its two halves, so the font must have both. A null
    // font still passes an empty text or one made of line breaks.
    for (char16_t unit : toUtf16(*text)) {
        if (unit == 10 || unit == 13)
            continue;
        if (!font || !font->hasGlyph(unit))
            return false;
    }
    return true;
}

std::string TextUtil::removePartFromString(const std::string& str, const std::string& part) {
    return orrinFramework::util::StringsUtil::removePartFromString(str, part);
}

std::string TextUtil::getCutText(const std::string& txt, int letterCount) {
    const auto units = toUtf16(txt);
    // With 9, an eleven-letter text becomes nine letters and two dots, a nine-letter one stays as
    // it is, and a negative count returns the text whole.
    if (letterCount < 0 || units.size() <= static_cast<std::size_t>(letterCount))
        return txt;
    return fromUtf16(units.substr(0, static_cast<std::size_t>(letterCount))) + "..";
}

}  // namespace project::util
