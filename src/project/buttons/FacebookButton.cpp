/*
 * Builds a back from three slices and lays a caption over it. createButtonBack() has to run before
 * createInButtonContent(), because the caption is placed from _leftWidth and from the size the
 * slices give the button.
 */
#include "project/buttons/FacebookButton.h"

#include <cmath>

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "project/util/ImageUtil.h"
#include "project/util/TextUtil.h"

namespace project::buttons {

using orrinFramework::util::DeviceAdapt;

FacebookButton::FacebookButton(Pos pos, std::string txt, Action touchFunction, bool fbLogoInButton)
    : TouchButton("", "", pos, std::move(touchFunction)),
      _txt(std::move(txt)),
      _fbLogoInButton(fbLogoInButton) {}

void FacebookButton::createButtonBack() {
    const int inner = _fbLogoInButton ? INNER_WIDTH_WITH_LOGO : INNER_WIDTH_WITHOUT_LOGO;
    auto left = util::ImageUtil::createImage(_atlas, "fbBtn_l", 0, 0, 1, 1, 0, true);
    auto middle = util::ImageUtil::createImage(_atlas, "fbBtn_m", 0, 0, 1, 1, 0, true);
    _leftWidth = left->width();
    middle->setX(_leftWidth);
    // The middle takes 320 + 16 = 336 design units with the logo and 414 + 16 = 430 without it.
    middle->setWidth(DeviceAdapt::adaptSize(inner + 16));
    std::shared_ptr<platform::display::Image> right;
    if (_fbLogoInButton) {
        right = util::ImageUtil::createImage(_atlas, "fbBtn_r", 0, 0, 1, 1, 0, true);
        right->setX(middle->x() + middle->width());
    } else {
        // The left end mirrored closes the right side: its origin sits one end-width further.
        right = util::ImageUtil::createImage(_atlas, "fbBtn_l", 0, 0, -1, 1, 0, true);
        // A picture scaled by -1 extends to the left of its origin. With ends 40 wide and a middle
        // ending at 470, the origin goes to 510 and the end covers 470 to 510.
        right->setX(middle->x() + middle->width() + _leftWidth);
    }
    for (const auto& s : {left, middle, right}) {
        registerPart(s);
        addChild(s);
    }
}

void FacebookButton::createInButtonContent() {
    _caption = util::TextUtil::createTxt(0, 0, _txt, util::TextUtil::ZA_DOD_MAIN, 72, "center",
                                         0xFFFFFF, INNER_WIDTH_WITH_LOGO);
    // With the logo, the caption is centred on the 320 units after the left end, so the logo's
    // slice does not pull it to the right; without it, the whole button is the reference.
    const double x = _fbLogoInButton
                         ? _leftWidth + DeviceAdapt::adaptSize(INNER_WIDTH_WITH_LOGO) / 2
                         : width() / 2;
    _caption->setX(std::trunc(x));
    _caption->setY(std::trunc((height() - _caption->height()) / 2));
    addChild(_caption);
}

}  // namespace project::buttons
