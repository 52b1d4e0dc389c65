/*
 * Builds a badge out of optional atlas and library art with a number on its plate, and lets the
 * caller swap the small tile picture and the number afterwards. create() builds the badge before
 * handing it out, so setTile() and setCount() work on finished content. A missing piece of art is
 * skipped on its own and the rest of the badge is still built.
 */
#include "project/specialEvents/competition/CompetitionExitLevelBadge.h"

#include <string>

#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
#include "project/util/ImageUtil.h"
#include "project/util/TextUtil.h"
#include "zentrope/display/LibraryZentrope.h"

namespace project::specialEvents::competition {

namespace {
constexpr std::uint32_t COUNT_COLOR = 0x0071BC;
constexpr int COUNT_SIZE = 80;
constexpr int COUNT_WIDTH = 150;
constexpr double COUNT_X = 42;
constexpr double COUNT_Y = 66;
constexpr double TILE_SCALE = 0.7;
constexpr double TILE_X = -86;
constexpr double TILE_Y = 88;
}  // namespace

std::shared_ptr<CompetitionExitLevelBadge> CompetitionExitLevelBadge::create() {
    auto badge = std::make_shared<CompetitionExitLevelBadge>();
    badge->build();
    return badge;
}

void CompetitionExitLevelBadge::build() {
    // Bottom to top: the back, the figure, the loss sign, the count plate, the count; a tile
    // given later goes over all of them.
    if (auto back = createGraphics("counter_bage_collect_bg1")) {
        back->alignPivot();
        content->addChild(back);
    }
    // The figure is drawn only when the library holds this animation; the negated scaleX then
    // mirrors it left to right without changing its size.
    if (const auto lib = libraryDefault(); lib && lib->containsAnimation("icon_animation")) {
        drawAni("icon_animation", true);
        move(-8, 96);
        lastDrawn()->setScaleX(-lastDrawn()->scaleX());
    }
    if (auto sign = createGraphics("icon_losing_bg1")) {
        sign->alignPivot();
        sign->setPosition(adapt(40), adapt(-126));
        content->addChild(sign);
    }
    // The plate hangs from its place: the tile and the count stand on it.
    if (auto plate = createGraphics("counter_collect_bg1")) {
        plate->alignPivot("center", "top");
        plate->setPosition(0, adapt(34));
        content->addChild(plate);
    }
    // If no text field comes back, _count stays null and setCount() does nothing.
    _count = project::util::TextUtil::createTxt(0, 0, "0", project::util::TextUtil::ZA_DOD_MAIN,
                                                COUNT_SIZE, "center", COUNT_COLOR, COUNT_WIDTH);
    if (_count) {
        content->addChild(_count);
        placeCount();
    }
    content->setTouchable(false);
}

// The offsets are from the badge's origin, not from the plate: the plate's top is at 34 and the
// count's top at 66, so the text starts 32 design units below the plate's edge.
void CompetitionExitLevelBadge::placeCount() {
    _count->alignPivot("center", "top");
    _count->setPosition(adapt(COUNT_X), adapt(COUNT_Y));
}

// The old tile goes before the new name is checked, so an empty or unknown name leaves the badge
// without a tile.
void CompetitionExitLevelBadge::setTile(const std::string& pictureName) {
    if (_tile) {
        _tile->removeFromParent(true);
        _tile.reset();
    }
    const auto atlas = atlasDefault();
    if (!atlas || pictureName.empty() || !atlas->hasRegion(pictureName))
        return;
    _tile = project::util::ImageUtil::createImage(atlas, pictureName);
    _tile->alignPivot();
    _tile->setScale(TILE_SCALE);
    _tile->setPosition(adapt(TILE_X), adapt(TILE_Y));
    content->addChild(_tile);
}

void CompetitionExitLevelBadge::setCount(int n) {
    if (!_count)
        return;
    _count->setText(std::to_string(n));
    // The text is fitted first and its pivot set afterwards, because the centre depends on the
    // final width.
    project::util::TextUtil::applyMaxWidth(*_count, COUNT_WIDTH);
    placeCount();
}

void CompetitionExitLevelBadge::destroy() {
    if (isDisposed)
        return;
    _tile.reset();
    _count.reset();
    QuickView::destroy();
}

}  // namespace project::specialEvents::competition
