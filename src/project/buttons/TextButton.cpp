/*
 * Builds a button of any width from three slices and centres a caption on it; the caption is
 * placed by the measured size of the slices, so they must be added first.
 */
#include "project/buttons/TextButton.h"

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/display/TextField.h"
#include "project/util/ImageUtil.h"
#include "project/util/TextUtil.h"

namespace project::buttons {

using orrinFramework::util::DeviceAdapt;

namespace {
constexpr double SLICE_SCALE = 0.8;
}

TextButton::TextButton(int bWidth, Pos pos, std::string text, Action touchFunction)
    : TouchButton("", "", pos, std::move(touchFunction)), _text(std::move(text)), _width(bWidth) {}

void TextButton::build() {
    TouchButton::build();
    // The caption is created white and turned black here, after the base steps have made it.
    if (txt)
        txt->setColor(0x000000);
}

void TextButton::createButtonBack() {
    auto left = util::ImageUtil::createGraphics("largeBtnPart1", true);
    auto middle = util::ImageUtil::createGraphics("largeBtnPart2", true);
    auto right = util::ImageUtil::createGraphics("largeBtnPart3", true);
    // All three slices or none: a partial back is not shown.
    if (!left || !middle || !right)
        return;
    for (const auto& s : {left, middle, right})
        s->setScale(SLICE_SCALE);
    const double endWidth = left->width();
    middle->setX(endWidth);
    // Measured after scaling: with an adapted width of 400 and a left end of 60, the middle starts
    // at 60, is 280 wide, and the right end starts at 340.
    middle->setWidth(std::max(0.0, DeviceAdapt::adaptSize(_width) - 2 * endWidth));
    right->setX(middle->x() + middle->width());
    for (const auto& s : {left, middle, right}) {
        registerPart(s);
        addChild(s);
    }
}

void TextButton::createInButtonContent() {
    txt = util::TextUtil::createTxt(0, 0, _text, util::TextUtil::ZA_DOD_MAIN, 68, "left",
                                    util::TextUtil::WHITE, _width - 60);
    txt->setX((width() - txt->width()) / 2);
    txt->setY((height() - txt->height()) / 2);
    addChild(txt);
}

}  // namespace project::buttons
