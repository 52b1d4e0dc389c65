/*
 * Builds and tears down one leaderboard avatar. create() runs one of two picture hooks, which a
 * subclass fills in and which pass their result to adaptImageSize(); the frame is added
 * afterwards. Both become children of content, so this order puts the frame on top.
 */
#include "project/specialEvents/competition/UserIconBaseCreator.h"

#include <algorithm>

#include "orrinFramework/display/Free.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/Sprite.h"
#include "project/cloud/FriendData.h"

namespace project::specialEvents::competition {

void UserIconBaseCreator::create() {
    if (_isFriend)
        createFriendImage();
    else
        createNonFriendImage();
    createFrame();
}

void UserIconBaseCreator::createFrame() {
    _frame = createGraphics("icon_base", false, libraryLeaders());
    if (!_frame)
        return;
    _frame->setPosition(adapt(FRAME_OFFSET), adapt(FRAME_OFFSET));
    _frame->setScale(FRAME_SCALE);
    if (friendData && friendData->isYou) {
        auto filter = platform::display::ColorMatrixFilter::create();
        filter->adjustHue(OWN_FRAME_HUE);
        _frame->setFilter(filter);
    }
    content->addChild(_frame);
}

void UserIconBaseCreator::adaptImageSize(const DisplayPtr& picture) {
    if (!picture)
        return;
    // Measures the picture at scale 1, then scales by the longer side: 240 by 180 gets adapt(120)
    // / 240, and the proportions stay.
    picture->setScale(1);
    const double longer = std::max(picture->width(), picture->height());
    if (longer > 0)
        picture->setScale(adapt(IMAGE_SIZE) / longer);
    picture->setPosition(adapt(IMAGE_OFFSET), adapt(IMAGE_OFFSET));
    picture->setVisible(true);
    content->addChild(picture);
    _picture = picture;
}

void UserIconBaseCreator::destroy() {
    if (isDisposed)
        return;
    _frame = orrinFramework::display::free(_frame);
    // The photo is taken out before the base view is destroyed, since the record goes on holding
    // it.
    if (friendData && friendData->image)
        friendData->image->removeFromParent(false);
    _picture.reset();
    LeaderBoardView::destroy();
}

}  // namespace project::specialEvents::competition
