/*
 * Fills the button with the shared caption and star back, then a static movie as its icon. The
 * override does not call the parent's version, which would add the clock icon as well.
 */
#include "project/buttons/timeActions/TimeRewardButton.h"

#include "project/util/ImageUtil.h"
#include "zentrope/display/StaticMovie.h"

namespace project::buttons::timeActions {

using platform::display::Point;

TimeRewardButton::TimeRewardButton(Pos pos, std::string txt, Action touchFunction)
    : UseTimeButton(pos, std::move(txt), std::move(touchFunction)) {}

void TimeRewardButton::createInButtonContent() {
    addTimeCaptionAndStar();
    _rewardADsIcon =
        util::ImageUtil::createStaticMovie("icon_watch_c1", nullptr, Point{354, 7}, false);
    // Registering makes the icon a tinted part; adding it last draws it over the star back.
    registerPart(_rewardADsIcon);
    addChild(_rewardADsIcon);
}

}  // namespace project::buttons::timeActions
