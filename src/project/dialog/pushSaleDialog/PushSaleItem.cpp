#include "project/dialog/pushSaleDialog/PushSaleItem.h"

#include <algorithm>

#include "platform/display/TextField.h"
#include "project/app/Application.h"
#include "project/util/TextUtil.h"

namespace project::dialog::pushSaleDialog {

namespace {
constexpr double BACK_SCALE = 1.33;
constexpr double PICTURE_CENTRE = 140;
constexpr double PICTURE_SIDE = 200;
constexpr double BADGE_X = 208;
constexpr double BADGE_Y = 36;
constexpr double BADGE_SCALE = 1.41;
constexpr double COUNT_SIZE = 62;
constexpr int COUNT_X = 258;
constexpr double COUNT_Y = 60;
// The share of the badge's width the count may take.
constexpr double COUNT_FILL = 0.8;

// Puts an object's top-left corner (by its bounds) at (x, y) of its parent.
void placeTopLeft(platform::display::DisplayObject& object, double x, double y) {
    const auto bounds = object.getBounds(object.parent());
    object.setPosition(object.x() + x - bounds.x, object.y() + y - bounds.y);
}
}  // namespace

std::shared_ptr<PushSaleItem> PushSaleItem::create(const std::string& picture, std::int32_t count) {
    auto item = std::make_shared<PushSaleItem>(picture, count);
    item->build();
    return item;
}

PushSaleItem::PushSaleItem(std::string picture, std::int32_t count)
    : _picture(std::move(picture)), _count(count) {}

void PushSaleItem::build() {
    const auto& atlas = app().commonAtlas;
    // The back is centred under the picture: our round back is smaller than the 280 units the
    // picture's place assumes, and its top-left corner would leave the picture off-centre.
    if (auto back = createGraphics("preDefeatPart", false, atlas)) {
        back->setScale(BACK_SCALE);
        content->addChild(back);
        const auto bounds = back->getBounds(content.get());
        back->setPosition(back->x() + adapt(PICTURE_CENTRE) - bounds.x - bounds.width / 2,
                          back->y() + adapt(PICTURE_CENTRE) - bounds.y - bounds.height / 2);
    }
    if (auto picture = createGraphics(_picture, false, atlas)) {
        const double side = std::max(picture->width(), picture->height());
        if (side > 0)
            picture->setScale(adapt(PICTURE_SIDE) / side);
        content->addChild(picture);
        const auto bounds = picture->getBounds(content.get());
        picture->setPosition(picture->x() + adapt(PICTURE_CENTRE) - bounds.x - bounds.width / 2,
                             picture->y() + adapt(PICTURE_CENTRE) - bounds.y - bounds.height / 2);
    }
    // The count is centred on the badge and kept inside it: our badge is smaller than the
    // place the count's position assumes.
    double countX = adapt(COUNT_X), countY = adapt(COUNT_Y), countWidth = 0;
    if (auto badge = createGraphics("bonusBack2", false, atlas)) {
        badge->setScale(BADGE_SCALE);
        content->addChild(badge);
        placeTopLeft(*badge, adapt(BADGE_X), adapt(BADGE_Y));
        const auto bounds = badge->getBounds(content.get());
        countX = bounds.x + bounds.width / 2;
        countY = bounds.y + bounds.height / 2;
        countWidth = bounds.width * COUNT_FILL;
    }
    _countText = util::TextUtil::createTxt(0, 0, "+" + std::to_string(_count),
                                           util::TextUtil::ZA_DOD_MAIN, COUNT_SIZE, "center");
    if (_countText) {
        if (countWidth > 0 && _countText->width() > countWidth)
            _countText->setScale(countWidth / _countText->width());
        content->addChild(_countText);
        const auto b = _countText->getBounds(content.get());
        _countText->setPosition(_countText->x() + countX - (b.x + b.width / 2),
                                _countText->y() + countY - (b.y + b.height / 2));
    }
    content->setTouchable(false);
}

}  // namespace project::dialog::pushSaleDialog
