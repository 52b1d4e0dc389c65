/*
 * Builds one row from what the cloud knows of a friend, with the saved list of names as a second
 * source. Rows are made through create, since the constructor only stores the id and build does
 * the layout. If neither source knows the friend, the row still appears, with "..." for the name
 * and the level that default data gives.
 */
#include "project/dialog/FriendCell2.h"

#include <algorithm>

#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "project/app/Application.h"
#include "project/cloud/CloudManager.h"
#include "project/data/AppData.h"
#include "project/facebook/FbProfilePicture.h"
#include "project/util/ImageUtil.h"
#include "project/util/TextUtil.h"

namespace project::dialog {

namespace {
// NAME_X is the left edge of its text but LEVEL_X the centre, matching the alignments passed in
// build.
constexpr double NAME_X = 140;
constexpr int NAME_MAX_WIDTH = 340;
constexpr double LEVEL_X = 640;
constexpr double TEXT_SIZE = 60;
constexpr double PICTURE_CENTRE = 60;
}  // namespace

std::shared_ptr<FriendCell2> FriendCell2::create(const std::string& friendId) {
    auto cell = std::make_shared<FriendCell2>(friendId);
    cell->build();
    return cell;
}

std::string FriendCell2::shownName(const std::string& name) {
    if (name.empty())
        return "...";
    return facebook::FbProfilePicture::cutName(name, NAME_UNITS, "...");
}

void FriendCell2::build() {
    createContent();
    cloud::FriendData data;
    if (const auto& cloud = app().cloudManager)
        if (auto found = cloud->getFriendDataById(_friendId))
            data = *found;
    // The cloud's name takes precedence; the saved list is consulted only when that name is empty.
    if (data.name.empty())
        if (const auto& saved = appData()) {
            const auto& names = saved->friendsNames;
            // Searched from the back, so if an id was saved more than once the latest entry in the
            // list gives the name.
            const auto last = std::find_if(names.rbegin(), names.rend(),
                                           [&](const auto& n) { return n.id == _friendId; });
            if (last != names.rend())
                data.name = last->name;
        }

    auto back = util::ImageUtil::createGraphics("friendCell2", false);
    double rowHeight = adaptSize(120);
    if (back) {
        // The real height of the art replaces the fallback of 120 design units, and both texts are
        // centred in whichever applies.
        rowHeight = back->height();
        content->addChild(back);
    }
    using util::TextUtil;
    _nameText = shownName(data.name);
    if (auto name =
            TextUtil::createTxt(static_cast<int>(NAME_X), 0, _nameText, TextUtil::ZA_DOD_MAIN,
                                TEXT_SIZE, "left", TextUtil::WHITE, NAME_MAX_WIDTH)) {
        name->setY((rowHeight - name->height()) / 2);
        content->addChild(name);
    }
    // The level being played is the one after the highest completed: 6 done shows 7.
    _levelText = getText("level_num") + " " + std::to_string(data.maxDoneLevel + 1);
    if (auto level =
            TextUtil::createTxt(static_cast<int>(LEVEL_X), 0, _levelText, TextUtil::ZA_DOD_MAIN,
                                TEXT_SIZE, "center", TextUtil::WHITE)) {
        level->setY((rowHeight - level->height()) / 2);
        content->addChild(level);
    }
    if (data.bitmap) {
        // A copy of its own: the row releases it with itself.
        _picture = platform::display::Image::create(data.bitmap);
        const double w = data.bitmap->width(), h = data.bitmap->height();
        // Fitting the longer side keeps the proportions: a 200 by 100 bitmap becomes 100 by 50
        // design units. The pivot is in unscaled bitmap units, so half of w and h puts the
        // picture's middle on the position set below.
        _picture->setScale(adaptSize(PICTURE_SIDE) / std::max(1.0, std::max(w, h)));
        _picture->setPivotX(w / 2);
        _picture->setPivotY(h / 2);
        _picture->setPosition(adaptSize(PICTURE_CENTRE), adaptSize(PICTURE_CENTRE));
        _picture->setTouchable(false);
        content->addChild(_picture);
    }
}

void FriendCell2::destroy() {
    if (isDisposed)
        return;
    // A friend without a bitmap has no picture to take off.
    if (_picture) {
        _picture->removeFromParent();
        _picture.reset();
    }
    View::destroy();
}

}  // namespace project::dialog
