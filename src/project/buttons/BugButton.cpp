/*
 * Builds a plain captioned rectangle. The caption is made first because a side without a given
 * size is measured from it; the rectangle follows, and the caption is centred on it.
 */
#include "project/buttons/BugButton.h"

#include <cmath>

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include "project/util/TextUtil.h"

namespace project::buttons {

using orrinFramework::util::DeviceAdapt;

// Any negative size is stored as -1, the mark for fitting to the caption later; other sizes are
// adapted and cut to whole units.
BugButton::BugButton(Pos pos, std::string txt, Action touchFunction, int width, int height,
                     double size, Atlas atlas)
    : TouchButton("", "", pos, std::move(touchFunction), std::move(atlas)),
      _txt(std::move(txt)),
      _width(width < 0 ? -1 : static_cast<int>(DeviceAdapt::adaptSize(width))),
      _height(height < 0 ? -1 : static_cast<int>(DeviceAdapt::adaptSize(height))),
      _size(size) {}

void BugButton::createButtonBack() {
    _textField = util::TextUtil::createTxt(0, 0, _txt, util::TextUtil::ZA_DOD_MAIN, _size, "left",
                                           util::TextUtil::WHITE);
    const double margin = DeviceAdapt::adaptSize(AUTO_MARGIN);
    // With a margin of 40, a caption of 200 by 60 gives 280 by 100: a full margin on each side,
    // but half of one above and below.
    if (_width < 0)
        _width = static_cast<int>(std::ceil(_textField->width() + 2 * margin));
    if (_height < 0)
        _height = static_cast<int>(std::ceil(_textField->height() + margin));
    _back = platform::display::Quad::create(_width, _height, BACK_COLOR);
    _back->setTouchable(true);
    addChild(_back);
    _textField->setX((_width - _textField->width()) / 2);
    _textField->setY((_height - _textField->height()) / 2);
    addChild(_textField);
}

}  // namespace project::buttons
