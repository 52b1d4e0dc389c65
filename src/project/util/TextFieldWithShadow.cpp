/*
 * Draws a text twice, the shadow copy first and the readable copy above it, and keeps the two in
 * step. The constructor gives both the same text, font, size, alignment and width limit, so they
 * differ in colour, alpha and position. Later text and width changes go to both copies, while the
 * shadow's place is worked out from the front's.
 */
#include "project/util/TextFieldWithShadow.h"

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/display/TextField.h"
#include "project/util/TextUtil.h"

namespace project::util {

using orrinFramework::util::DeviceAdapt;

TextFieldWithShadow::TextFieldWithShadow(int posX, int posY, const std::string& txt,
                                         const std::string& fontName, double size,
                                         std::string_view alignHor, std::uint32_t textColor,
                                         std::uint32_t shadowColor, int offsetX, int offsetY,
                                         double textAlpha, double shadowAlpha, int maxWidth,
                                         bool checkGlyphs) {
    // The offset is added in design units because createTxt converts the sum itself: 100 with
    // offset 6 lands at adaptSize(106).
    _back = TextUtil::createTxt(posX + offsetX, posY + offsetY, txt, fontName, size, alignHor,
                                shadowColor, maxWidth, -1, false, checkGlyphs);
    _back->setAlpha(shadowAlpha);
    addChild(_back);
    _front = TextUtil::createTxt(posX, posY, txt, fontName, size, alignHor, textColor, maxWidth, -1,
                                 false, checkGlyphs);
    _front->setAlpha(textAlpha);
    addChild(_front);
}

const std::string& TextFieldWithShadow::text() const {
    return _front->text();
}

// The constructor's maxWidth is not stored, so call applyMaxWidth after setting a longer text.
void TextFieldWithShadow::setText(const std::string& value) {
    _back->setText(value);
    _front->setText(value);
}

void TextFieldWithShadow::setShadowStyle(std::uint32_t color, double alpha, int offsetX,
                                         int offsetY) {
    _back->setColor(color);
    _back->setAlpha(alpha);
    // The front's position is already converted, so adaptSize is applied to the offset alone.
    _back->setX(_front->x() + DeviceAdapt::adaptSize(offsetX));
    _back->setY(_front->y() + DeviceAdapt::adaptSize(offsetY));
}

void TextFieldWithShadow::setColor(std::uint32_t rgb) {
    _front->setColor(rgb);
}

void TextFieldWithShadow::applyMaxWidth(int maxWidth) {
    TextUtil::applyMaxWidth(*_front, maxWidth);
    TextUtil::applyMaxWidth(*_back, maxWidth);
}

}  // namespace project::util
