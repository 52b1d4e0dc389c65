/*
 * Assembles a button of a chosen width from three slices and centres a caption on it. The flags
 * given at construction pick the slice names and the caption's size and colour, with green winning
 * over bright and grey. The slices have to be in place first, because the caption's position is
 * worked out from the button's width() and height().
 */
#include "project/buttons/LargeButton.h"

#include <cmath>

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/display/TextField.h"
#include "project/util/ImageUtil.h"
#include "project/util/TextUtil.h"

namespace project::buttons {

using orrinFramework::util::DeviceAdapt;

LargeButton::LargeButton(bool isBright, int bWidth, Pos posAdapted, std::string txt,
                         Action touchFunction, bool isGreen)
    : TouchButton("", "", posAdapted, std::move(touchFunction)),
      _txt(std::move(txt)),
      _isBright(isBright),
      _width(bWidth),
      _isGreen(isGreen) {}

void LargeButton::createButtonBack() {
    const char* left = "largeBtnPart1";
    const char* middle = "largeBtnPart2";
    const char* right = "largeBtnPart3";
    if (_isGreen) {
        // In the green set the middle slice is number 3 and the right end number 2, unlike the
        // other two sets.
        left = "new_green_btn_el1";
        middle = "new_green_btn_el3";
        right = "new_green_btn_el2";
    } else if (!_isBright) {
        left = "greyLargeBtnPart1";
        middle = "greyLargeBtnPart2";
        right = "greyLargeBtnPart3";
    }
    _graphics1 = util::ImageUtil::createGraphics(left, true);
    _graphics2 = util::ImageUtil::createGraphics(middle, true);
    _graphics3 = util::ImageUtil::createGraphics(right, true);
    // The slices are added all together or not at all: if one is missing, no partial back appears.
    if (!_graphics1 || !_graphics2 || !_graphics3)
        return;
    const double endWidth = _graphics1->width();
    _graphics1->setX(0);
    _graphics2->setX(endWidth);
    // Both ends are taken to be as wide as the left one. A width that adapts to 400 with ends of
    // 50 leaves 300 for the middle; one of 80 would give -20, so it is held at 0.
    _graphics2->setWidth(std::max(0.0, DeviceAdapt::adaptSize(_width) - 2 * endWidth));
    _graphics3->setX(_graphics2->x() + _graphics2->width());
    addChild(_graphics1);
    addChild(_graphics2);
    addChild(_graphics3);
}

void LargeButton::addCaption(double size, std::uint32_t color, int maxWidth, double centreX) {
    _caption = util::TextUtil::createTxt(0, 0, _txt, util::TextUtil::ZA_DOD_MAIN, size, "center",
                                         color, maxWidth);
    _caption->setX(centreX);
    _caption->setY((height() - _caption->height()) / 2);
    addChild(_caption);
}

void LargeButton::createInButtonContent() {
    // Taking 60 off the width leaves 30 design units free on each side: a 400 wide button limits
    // its caption to 340.
    if (_isGreen)
        addCaption(80, 0xFFFFFF, _width - 60, width() / 2);
    else
        addCaption(72, 0x00688F, _width - 60, width() / 2);
}

void LargeButton::destroy() {
    if (isDestroyed())
        return;
    freeImgOC(_graphics1);
    freeImgOC(_graphics2);
    freeImgOC(_graphics3);
    _graphics1.reset();
    _graphics2.reset();
    _graphics3.reset();
    _caption.reset();
    // The base teardown comes last, after this class has released its own slices and caption.
    TouchButton::destroy();
}

}  // namespace project::buttons
