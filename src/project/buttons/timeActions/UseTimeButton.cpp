/*
 * Sets up a large button of fixed width and fills it in layers: caption, star back, then icon. The
 * first two come from a helper that subclasses can reuse with an icon of their own.
 */
#include "project/buttons/timeActions/UseTimeButton.h"

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "project/util/ImageUtil.h"
#include "project/util/TextUtil.h"
#include "zentrope/display/StaticMovie.h"

namespace project::buttons::timeActions {

using orrinFramework::util::DeviceAdapt;
using platform::display::Point;

UseTimeButton::UseTimeButton(Pos pos, std::string txt, Action touchFunction)
    : LargeButton(true, WIDTH, pos, std::move(txt), std::move(touchFunction), true) {}

void UseTimeButton::addTimeCaptionAndStar() {
    // The caption is centred on the slices alone, before the star back reaches above them.
    addCaption(80, 0xFFFFFF, 304, 0.36 * width());
    _starBack = util::ImageUtil::createStaticMovie("preDefeatPart", nullptr, Point{350, -40}, true);
    addChild(_starBack);
}

void UseTimeButton::createInButtonContent() {
    addTimeCaptionAndStar();
    auto icon = util::ImageUtil::createImage(nullptr, "shop_time_icon", 0, 0, 0.59, 0.59);
    // The pivot is moved first, so the position below places the icon by its centre rather than
    // its corner.
    icon->alignPivot();
    icon->setPosition(DeviceAdapt::adaptSize(456), DeviceAdapt::adaptSize(68));
    registerPart(icon);
    addChild(icon);
}

}  // namespace project::buttons::timeActions
