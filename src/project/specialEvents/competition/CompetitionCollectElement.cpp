/*
 * Builds a panel around a centred plate: the caption above it, the tile picture near its middle
 * and, if the button is asked for, a question sign in its lower left corner plus a tap area.
 * create() constructs first and builds second, because the tap handler needs a weak pointer to an
 * object that a shared pointer already owns. The callback doubles as the switch for taps: once
 * makeUntouchable() empties it, the tap area stays but does nothing.
 */
#include "project/specialEvents/competition/CompetitionCollectElement.h"

#include <algorithm>

#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
#include "project/buttons/TouchButton.h"
#include "project/location/TileFactory.h"
#include "project/util/ImageUtil.h"
#include "project/util/TextUtil.h"

namespace project::specialEvents::competition {

namespace {
constexpr int CAPTION_WIDTH = 260;
constexpr int TILE_SIZE = 240;
constexpr int TILE_BELOW_CENTRE = 20;
constexpr int TILE_KINDS = 6;
}  // namespace

std::shared_ptr<CompetitionCollectElement> CompetitionCollectElement::create(
    int elementID, bool withButton, std::function<void()> callback) {
    auto element =
        std::make_shared<CompetitionCollectElement>(elementID, withButton, std::move(callback));
    element->build();
    return element;
}

CompetitionCollectElement::CompetitionCollectElement(int elementID, bool withButton,
                                                     std::function<void()> callback)
    : _elementID(elementID), _withButton(withButton), _callback(std::move(callback)) {}

void CompetitionCollectElement::build() {
    double plateTop = 0, plateBottom = 0, plateLeft = 0;
    if (auto plate = createGraphics("tile_blue_plate_bg2")) {
        content->addChild(plate);
        plate->alignPivot();
        // The plate's pivot is its centre, so its edges lie half its size from 0. Without a plate
        // they stay 0, and the caption and sign are placed from the origin.
        plateTop = -plate->height() / 2;
        plateBottom = plate->height() / 2;
        plateLeft = -plate->width() / 2;
    }
    if (auto caption = project::util::TextUtil::createTxt(
            0, 0, getText("meta_day_completed_BTN"), project::util::TextUtil::ZA_DOD_MAIN, 60,
            "center", project::util::TextUtil::WHITE, CAPTION_WIDTH)) {
        caption->setY(plateTop - caption->height());
        content->addChild(caption);
    }
    // The iteration's kind comes from the cloud: one outside the six colours shows tile 1.
    const int kind = _elementID >= 1 && _elementID <= TILE_KINDS ? _elementID : 1;
    const auto name = location::TileFactory::getTileStrByNum(kind);
    if (const auto atlas = atlasDefault(); atlas && !name.empty() && atlas->hasRegion(name)) {
        auto tile = project::util::ImageUtil::createImage(atlas, name);
        tile->alignPivot();
        const double side = adapt(TILE_SIZE);
        // Scaled by width alone: a side of 240 and a picture 120 wide give 2. The lower bound of 1
        // prevents a division by zero for an empty picture.
        tile->setScale(side / std::max(tile->width(), 1.0));
        tile->setPosition(0, adapt(TILE_BELOW_CENTRE));
        tile->setTouchable(false);
        content->addChild(tile);
    }
    if (!_withButton)
        return;
    if (auto sign = createGraphics("btn_question_mc1")) {
        sign->alignPivot();
        sign->setPosition(plateLeft + sign->width() / 2, plateBottom - sign->height() / 2);
        content->addChild(sign);
        _btnQuestionMark = sign;
    }
    // The panel owns the tap area and the tap area owns the handler, so a strong pointer here
    // would keep both alive for good.
    std::weak_ptr<CompetitionCollectElement> weak =
        std::static_pointer_cast<CompetitionCollectElement>(shared_from_this());
    _tapArea = createContentButton([weak] {
        if (auto self = weak.lock(); self && !self->isDisposed && self->_callback)
            self->_callback();
    });
}

void CompetitionCollectElement::removeQuestionMark() {
    // A second call finds nothing to remove, so the dialog's time-out and destroy() may both come
    // here.
    if (!_btnQuestionMark)
        return;
    _btnQuestionMark->removeFromParent(true);
    _btnQuestionMark.reset();
}

void CompetitionCollectElement::destroy() {
    if (isDisposed)
        return;
    removeQuestionMark();
    _callback = nullptr;
    _tapArea.reset();
    LeaderBoardView::destroy();
}

}  // namespace project::specialEvents::competition
