/*
 * Assembles a banner from two end pieces and a stretched middle, slides it in from above the stage
 * and takes it away after a number of engine steps. The level drives it: step() counts, and the
 * level clock runs both slides, so without a clock the banner appears and goes at once.
 * startDestroy() sets _leaving, which stops the counting, and onRemove() then frees the level's
 * field and marks the object for destruction.
 */
#include "project/dialog/ShufflingDialog.h"

#include <algorithm>

#include "Main.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "project/app/Application.h"
#include "project/location/GameLocation.h"
#include "project/location/LevelLayers.h"
#include "project/sound/SoundAssets.h"
#include "project/util/TextUtil.h"

namespace project::dialog {

namespace {
// Room between the text and each end piece (design units).
constexpr double TEXT_MARGIN = 60;
}  // namespace

// Null when there is no level or the level has no clock; callers must handle that.
std::shared_ptr<platform::tween::Juggler> ShufflingDialog::clock() const {
    auto* level = loc();
    return level && level->levelClock ? level->levelClock : nullptr;
}

void ShufflingDialog::build() {
    // The base made the content on the dialog layer: the banner belongs to the level.
    if (auto* level = loc(); level && level->layers && level->layers->gameMenu)
        level->layers->gameMenu->addChild(content);
    _banner = platform::display::Sprite::create();
    content->addChild(_banner);

    auto text = util::TextUtil::createTxt(0, 0, getText("shuffling"), util::TextUtil::ZA_DOD_MAIN,
                                          90, "center", util::TextUtil::WHITE);
    const double textWidth = text ? text->width() * text->scaleX() : 0;
    const auto& atlas = app().commonAtlas;
    auto left = createGraphics("noTurnsPart1", false, atlas);
    auto middle = createGraphics("noTurnsPart2", false, atlas);
    auto right = createGraphics("noTurnsPart1", false, atlas);
    // Taken 1:1, ends 50 wide and a text 400 wide give a middle of 400 + 2 * 60 = 520 and a whole
    // of 620.
    const double endWidth = left ? left->width() : 0;
    const double height = left ? left->height() : (text ? text->height() : 0);
    const double middleWidth = textWidth + 2 * adapt(TEXT_MARGIN);
    if (left)
        _banner->addChild(left);
    if (middle) {
        middle->setX(endWidth);
        middle->setWidth(middleWidth);
        middle->setHeight(height);
        _banner->addChild(middle);
    }
    if (right) {
        // A negative scale mirrors the piece, so it extends to the left of its x; that x is
        // therefore the banner's outer right edge, 620 in the example above.
        right->setScaleX(-right->scaleX());
        right->setX(2 * endWidth + middleWidth);
        _banner->addChild(right);
    }
    if (text) {
        // A text taller than the strip starts at 0 instead of above it.
        text->setPosition(endWidth + middleWidth / 2, std::max(0.0, (height - text->height()) / 2));
        _banner->addChild(text);
    }
    _banner->setX((Main::stageWidth - (2 * endWidth + middleWidth)) / 2);
    // Read after the parts are added, since the height comes from them; the banner starts just
    // above the top edge.
    _banner->setY(-_banner->height());
    if (auto c = clock())
        c->tween(_banner, SLIDE_TIME, {{"y", 0}});
    else
        _banner->setY(0);
}

void ShufflingDialog::step() {
    if (isDisposed || _leaving)
        return;
    // Fires on the 80th step. A goOnShowing() at a count of 79 gives another 80 steps.
    if (++_count == FRAMES)
        startDestroy();
}

void ShufflingDialog::startDestroy() {
    if (_leaving || isDisposed)
        return;
    // Set first, so this runs once; from here on resetting the count has no effect.
    _leaving = true;
    playSound(sound::assets::DialogDisappearingS);
    auto c = clock();
    if (!c || !_banner) {
        onRemove();
        return;
    }
    // The slide-in may still be running, and two tweens would pull y in opposite directions.
    c->removeTweens(_banner);
    const std::weak_ptr<ShufflingDialog> weak = weakSelf<ShufflingDialog>();
    c->tween(_banner, SLIDE_TIME, {{"y", -_banner->height()}}, {.onComplete = [weak] {
                 if (auto self = weak.lock(); self && !self->isDisposed)
                     self->onRemove();
             }});
}

void ShufflingDialog::onRemove() {
    // The field is cleared only if it still holds this banner, so another one put there is left
    // alone.
    if (auto* level = loc(); level && level->shufflingDialog.get() == this)
        level->shufflingDialog.reset();
    setShouldDestroy(true);
}

void ShufflingDialog::destroy() {
    if (isDisposed)
        return;
    // The clock does not belong to this dialog, so a slide cut short has to be taken off it here.
    if (auto c = clock(); c && _banner)
        c->removeTweens(_banner);
    _banner.reset();
    Dialog::destroy();
}

}  // namespace project::dialog
