/*
 * Builds a person's framed picture for a level map and for a column of ranking cells. The static
 * rules are arithmetic and string work; the display methods take the picture itself from
 * pictureImage and lay a frame and texts around it. Lengths on the display side are stage units,
 * made from design units by adaptSize. A missing frame texture leaves the frame out, while
 * addProfilePicture gives null when it has no picture to show.
 */
#include "project/facebook/FbProfilePicture.h"

#include <algorithm>

#include "Main.h"
#include "orrinFramework/device/DeviceInfo.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "project/cloud/FriendData.h"
#include "project/data/AppData.h"
#include "project/screen/levelPack/LevelPositions.h"
#include "project/util/TextUtil.h"

namespace project::facebook {

using platform::display::DisplayObjectContainer;
using platform::display::Image;
using platform::display::Sprite;
using platform::display::Texture;
using screen::levelPack::LevelPositions;

// 1. Rules
// ---------------------------------------------------------------------------------------------

std::int32_t FbProfilePicture::pictureLevel(std::int32_t maxDoneLevel,
                                            std::int32_t maxLevelCount) {
    // With 50 levels, 0 done gives level 1, 49 gives 50, and both 50 and a stored 70 give 50. The
    // max with 1 keeps clamp's bounds in order and makes a level count of 0 answer level 1.
    const std::int32_t done = std::clamp(maxDoneLevel, 0, std::max(maxLevelCount, 1));
    return done >= maxLevelCount ? std::max(maxLevelCount, 1) : done + 1;
}

double FbProfilePicture::pictureScale(double width, double height) {
    const double longer = width > height ? width : height;
    return longer > 0 ? PICTURE_SIDE / longer : 1;
}

std::string FbProfilePicture::cutName(const std::string& utf8, std::size_t limit,
                                      const std::string& ellipsis) {
    // Walk the characters, counting UTF-16 code units (two for characters beyond U+FFFF).
    std::size_t units = 0, cut = 0;
    bool cutSet = false;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the length in bytes; a stray continuation byte counts as one
        // character, so the walk still advances.
        const std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        const std::size_t charUnits = len == 4 ? 2 : 1;
        // Only the first character that would pass the limit sets the cut. With a limit of 10,
        // nine letters and then an emoji reach 9 + 2 = 11, so the cut falls before the emoji, at
        // byte 9.
        if (!cutSet && units + charUnits > limit) {
            cut = i;
            cutSet = true;
        }
        units += charUnits;
        i += std::min(len, utf8.size() - i);
    }
    if (units <= limit)
        return utf8;
    return utf8.substr(0, cut) + ellipsis;
}

std::string FbProfilePicture::cellName(const std::string& utf8) {
    return cutName(utf8, NAME_UNITS, "..");
}

// A straight line fixed by two points: x = a stays at a, and x = d - a moves to w - a. With a =
// 400, d = 2048 and w = 2448, the middle 1024 becomes 1224. d must differ from 2a, or the divisor
// is zero.
double FbProfilePicture::stretchX(double x, double a, double d, double w) {
    return (a * (w - d) - x * w + 2 * a * x) / (2 * a - d);
}

FbProfilePicture::Point FbProfilePicture::mapPosition(Point layout, double stageWidth,
                                                      double unitsPerDesign) {
    const double k = unitsPerDesign;
    // The lengths are converted first because stageWidth is already in stage units. The 118 is
    // added after the stretch and is not stretched itself: with k = 0.5, a layout x of 500 becomes
    // 200, stays there as it equals a, and ends at 259.
    const double x = stretchX((layout.x - 100) * k, 400 * k, 2048 * k, stageWidth);
    return {x + 118 * k, (layout.y + 7680 - 80) * k};
}

// 2. Display objects
// ---------------------------------------------------------------------------------------------
std::shared_ptr<Image> FbProfilePicture::pictureImage(
    const std::shared_ptr<Texture>& picture) const {
    std::shared_ptr<Texture> texture = picture;
    if (!texture) {
        const auto atlas = commonAtlas();
        texture = atlas ? atlas->getTexture("icon_santa") : nullptr;
    }
    if (!texture)
        return nullptr;
    auto image = Image::create(std::move(texture));
    image->setTouchable(false);
    // Measured before the scale is set, so this is the unscaled size that the division below
    // needs.
    const double w = image->width(), h = image->height();
    const double longer = w > h ? w : h;
    if (longer > 0)
        image->setScale(adaptSize(PICTURE_SIDE) / longer);
    image->alignPivot();
    return image;
}

std::shared_ptr<Sprite> FbProfilePicture::addProfilePicture(
    cloud::FriendData& friendData, const std::shared_ptr<DisplayObjectContainer>& content,
    bool isFriend) {
    // A friend without a bitmap must stop here, because pictureImage would answer with the
    // "icon_santa" fallback.
    if (!content || (isFriend && !friendData.bitmap))
        return nullptr;
    auto image = pictureImage(friendData.bitmap);
    if (!image)
        return nullptr;
    friendData.image = image;

    const auto& data = appData();
    const std::int32_t count = data ? data->maxLevelCount() : data::AppData::DefaultMaxLevelsCount;
    const std::int32_t done = isFriend ? friendData.maxDoneLevel : (data ? data->maxDoneLevel() : 0);
    const auto layout = LevelPositions::getInternalPositionByLevelNum(pictureLevel(done, count));
    const Point at = mapPosition({layout.x, layout.y}, Main::stageWidth, adaptSize(1));

    auto frame = Sprite::create();
    frame->setTouchable(false);
    const auto atlas = commonAtlas();
    if (auto texture = atlas ? atlas->getTexture(isFriend ? "friendCell" : "userCell") : nullptr) {
        auto back = Image::create(std::move(texture));
        back->setTouchable(false);
        // The picture sits at the frame's origin by its centre, so the back is shifted by half its
        // size to share that centre. It is added first so that the picture is drawn over it.
        back->setPosition(-back->width() / 2, -back->height() / 2);
        frame->addChild(back);
    }
    frame->addChild(image);
    frame->setPosition(at.x, at.y);
    content->addChild(frame);

    if (orrinFramework::device::DeviceInfo::isPhoneLong) {
        // The pivot goes to the middle of the bottom edge, so the scaling at the end grows the
        // frame upwards and sideways. For a box 120 high centred on the origin, pivotY is 60 and
        // the bottom edge lies at at.y + 60, or at.y + 120 after the half-frame shift.
        const auto box = frame->getBounds(frame.get());
        frame->setPivotX(box.x + box.width / 2);
        frame->setPivotY(box.y + box.height);
        // The pivot keeps the frame where it was; the bottom then sits half a frame lower.
        frame->setPosition(at.x + frame->pivotX(), at.y + frame->pivotY());
        if (!orrinFramework::device::DeviceInfo::isiPhoneX)
            frame->setY(frame->y() + box.height / 2);
        frame->setScale(frame->scale() * LONG_PHONE_SCALE);
    }
    return frame;
}

std::shared_ptr<Sprite> FbProfilePicture::createVerticalFbUserCell(
    platform::display::Point pos, std::int32_t num, const std::string& name,
    std::shared_ptr<Texture> avatarBitmap, bool withScores, std::int32_t score, bool isYou) {
    using util::TextUtil;
    auto cell = Sprite::create();
    cell->setTouchable(false);
    cell->setPosition(pos.x, pos.y);
    const std::uint32_t color = isYou ? OWN_TEXT_COLOR : TEXT_COLOR;
    // Design units inside the cell: the rank's column left of the frame, the texts below it.
    // The frame is brought to FRAME_HEIGHT so that the two text lines fit under it within
    // CELL_HEIGHT.
    constexpr int RANK_WIDTH = 44, TEXT_GAP = 2, LINE = 50;
    constexpr double FRAME_HEIGHT = 122;
    if (auto rank = TextUtil::createTxt(0, 32, std::to_string(num) + ".", TextUtil::ZA_DOD_MAIN,
                                        56, "left", color, RANK_WIDTH))
        cell->addChild(rank);
    double frameWidth = adaptSize(260), frameHeight = adaptSize(FRAME_HEIGHT);
    const auto atlas = commonAtlas();
    if (auto texture = atlas ? atlas->getTexture(isYou ? "userCell2" : "friendCell2") : nullptr) {
        auto frame = Image::create(std::move(texture));
        frame->setTouchable(false);
        frame->setX(adaptSize(RANK_WIDTH));
        if (frame->height() > 0)
            frame->setScale(adaptSize(FRAME_HEIGHT) / frame->height());
        // Read after scaling, since the picture and the texts are placed by the size shown.
        frameWidth = frame->width();
        frameHeight = frame->height();
        cell->addChild(frame);
    }
    const double middle = adaptSize(RANK_WIDTH) + frameWidth / 2;
    if (auto picture = pictureImage(avatarBitmap)) {
        picture->setPosition(middle, frameHeight / 2);
        cell->addChild(picture);
    }
    // The texts are placed in design units, so the stage lengths are turned back. Under a frame
    // 122 high the name starts at 124 and the score at 174; two lines of 50 end at 224, inside
    // CELL_HEIGHT.
    const int textX = static_cast<int>(deAdaptsize(middle));
    const int nameY = static_cast<int>(deAdaptsize(frameHeight)) + TEXT_GAP;
    if (auto label = TextUtil::createTxt(textX, nameY, cellName(name), TextUtil::ZA_DOD_MAIN, 48,
                                         "center", color))
        cell->addChild(label);
    if (withScores)
        if (auto points = TextUtil::createTxt(textX, nameY + LINE, std::to_string(score),
                                              TextUtil::ZA_DOD_MAIN, 48, "center", color))
            cell->addChild(points);
    return cell;
}

}  // namespace project::facebook
