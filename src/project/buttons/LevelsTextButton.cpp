/*
 * Builds a framed square with a centred caption and reads that caption as a page number at
 * construction. The square alone is registered as a part; the four frame strips are plain children
 * laid over it.
 */
#include "project/buttons/LevelsTextButton.h"

#include <charconv>

#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "project/util/ImageUtil.h"
#include "project/util/TextUtil.h"

namespace project::buttons {

namespace {

std::int32_t wholeNumber(const std::string& s) {
    std::int32_t v = 0;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, v);
    // from_chars stops at the first character it cannot use, so the end check is what rejects
    // trailing text. "12" gives 12, while "12a", " 12" and a number too large for 32 bits give 0.
    return (ec == std::errc() && p == end && !s.empty()) ? v : 0;
}

}  // namespace

LevelsTextButton::LevelsTextButton(int, int, std::string txt, Action touchFunction, Atlas atlas)
    : TouchButton("", "", std::nullopt, std::move(touchFunction), std::move(atlas)),
      pagNum(wholeNumber(txt)),
      _txt(std::move(txt)) {}

void LevelsTextButton::createButtonBack() {
    auto square = util::ImageUtil::createSquare("editor_btn", 0, 0, SIZE, SIZE, true, _atlas, true);
    registerPart(square);
    addChild(square);
    // This is 100 - 12 = 88: the side strips run from 6 to 94 and meet the top and bottom strips
    // without overlapping at the corners.
    const int inner = SIZE - 2 * FRAME;
    struct Strip {
        int x, y, w, h;
    };
    for (const Strip& s :
         {Strip{0, 0, SIZE, FRAME}, Strip{0, FRAME, FRAME, inner},
          Strip{0, SIZE - FRAME, SIZE, FRAME}, Strip{SIZE - FRAME, FRAME, FRAME, inner}})
        addChild(
            util::ImageUtil::createSquare("tileBack", s.x, s.y, s.w, s.h, true, _atlas, false));
}

void LevelsTextButton::createInButtonContent() {
    auto caption =
        util::TextUtil::createTxt(0, 0, _txt, util::TextUtil::ZA_DOD_MAIN, 48, "left", 0xFFCC00);
    caption->setX((width() - caption->width()) / 2);
    caption->setY((height() - caption->height()) / 2);
    addChild(caption);
}

}  // namespace project::buttons
