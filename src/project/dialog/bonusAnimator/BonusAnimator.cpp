/*
 * Runs the booster reward sequence as a chain of events. onSelectedPanel covers the stage,
 * startBoostersAnimation makes one bubble per gift, and the last bubble to open starts the
 * flights. Each landing removes its unit from _units, and the landing that empties the list starts
 * the closing phase. The column has to exist before the flights start, since its icons provide the
 * landing points. Handlers hold the animator weakly and do nothing once it is disposed.
 */
#include "project/dialog/bonusAnimator/BonusAnimator.h"

#include <algorithm>

#include "Main.h"
#include "orrinFramework/device/DeviceInfo.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextureAtlas.h"
#include "platform/tween/Transitions.h"
#include "project/app/AppLayers.h"
#include "project/app/Application.h"
#include "project/dialog/bonusAnimator/BoosterImageMap.h"
#include "project/dialog/bonusAnimator/FlyingBonus2.h"
#include "project/dialog/bonusAnimator/OpeningBonus.h"
#include "project/location/menu/Bomb1Icon.h"
#include "project/location/menu/Bomb2Icon.h"
#include "project/location/menu/Bomb3Icon.h"
#include "project/location/menu/MittenIcon.h"
#include "project/location/menu/TimeIcon.h"
#include "project/util/ImageUtil.h"

namespace project::dialog::bonusAnimator {

using orrinFramework::motion::MainJuggler;
using platform::display::Point;
using platform::display::Sprite;
using platform::tween::Transitions;

// Within a row the order matters, because gifts take the points by index: for two gifts the first
// goes 344 to the left of the centre and the second 344 to the right.
const std::array<std::vector<BonusAnimator::Offset>, 5> BonusAnimator::REWARD_ELEMENTS_POSITIONS{{
    {{0, 0}},
    {{-344, 0}, {344, 0}},
    {{-344, 300}, {0, -300}, {344, 300}},
    {{-344, 300}, {0, -450}, {344, 300}, {0, -75}},
    {{-344, 300}, {0, -75}, {344, 300}, {-344, -450}, {344, -450}},
}};

namespace {
// The column's slide-out times: the cross bomb a little slower than the rest.
constexpr std::array<double, 5> HIDE_TIME = {0.3, 0.3, 0.34, 0.3, 0.3};
// On phones the owner panel's position weighs more in the units' start.
constexpr double PHONE_PANEL_FACTOR = 1.2;
}  // namespace

std::shared_ptr<BonusAnimator> BonusAnimator::create(std::shared_ptr<Sprite> parentContent,
                                                     std::shared_ptr<Sprite> parentPanel) {
    return std::make_shared<BonusAnimator>(std::move(parentContent), std::move(parentPanel));
}

BonusAnimator::BonusAnimator(std::shared_ptr<Sprite> parentContent,
                             std::shared_ptr<Sprite> parentPanel)
    : _panel(std::move(parentPanel)) {
    // With a parent the animator draws straight into that container and shares its child list with
    // whatever else is in there; otherwise it gets a container of its own.
    content = parentContent ? std::move(parentContent) : Sprite::create();
}

BonusAnimator::~BonusAnimator() = default;

// Works in place and returns the same vector. The result is computed from the start offsets, so a
// repeated call gives the same positions. If adaptSize leaves -344 as it is and the stage is 1920
// wide, x becomes -344 + 960 = 616; fractions are cut off. startBoostersAnimation reads these
// positions, so they must be filled in before it runs.
std::vector<data::GiftBoosterData>& BonusAnimator::adaptBonusesPositions(
    std::vector<data::GiftBoosterData>& gifts) {
    for (auto& gift : gifts) {
        gift.openBoosterPosX =
            static_cast<std::int32_t>(adaptSize(gift.startPosX) + Main::stageWidth / 2);
        gift.openBoosterPosY =
            static_cast<std::int32_t>(adaptSize(gift.startPosY) + Main::stageHeight / 2);
    }
    return gifts;
}

// 2. The column ----------------------------------------------------------------------------------
void BonusAnimator::showBoosters() {
    if (isDisposed || !_icons.empty())
        return;
    namespace menu = location::menu;
    using menu::BonusIcon;
    // The order must match COLUMN, because getEndPoint finds an icon by the index of its name;
    // COLUMN_Y and HIDE_TIME follow the same order.
    _icons = {BonusIcon::create<menu::MittenIcon>(COLUMN_Y[0], -1, false),
              BonusIcon::create<menu::Bomb1Icon>(COLUMN_Y[1], -1, false),
              BonusIcon::create<menu::Bomb2Icon>(COLUMN_Y[2], -1, false),
              BonusIcon::create<menu::Bomb3Icon>(COLUMN_Y[3], -1, false),
              BonusIcon::create<menu::TimeIcon>(COLUMN_Y[4], -1, false)};
    auto& juggler = MainJuggler::get();
    for (std::size_t i = 0; i < _icons.size(); ++i) {
        const auto& icon = _icons[i];
        content->addChild(icon->content);
        // The resting place is read before the icon is moved out, as it is the target of the
        // slide. The delays run from 0 to 0.4 seconds, so the last icon arrives 0.8 seconds after
        // the start.
        const double place = icon->content->x();
        icon->content->setX(adaptSize(COLUMN_OUT_X));
        juggler.tween(icon->content, COLUMN_SLIDE, {{"x", place}},
                      {.transition = std::string(Transitions::EASE_OUT_BACK),
                       .delay = COLUMN_DELAY_STEP * static_cast<double>(i)});
    }
}

void BonusAnimator::hideBoosters() {
    if (isDisposed || _icons.empty())
        return;
    auto& juggler = MainJuggler::get();
    for (std::size_t i = 0; i < _icons.size(); ++i) {
        // A slide-in that is still waiting or running would compete for the same x, so it is
        // dropped first.
        juggler.removeTweens(_icons[i]->content);
        juggler.tween(_icons[i]->content, HIDE_TIME[i], {{"x", adaptSize(COLUMN_OUT_X)}},
                      {.transition = std::string(Transitions::EASE_IN_BACK)});
    }
}

// 3. A run ---------------------------------------------------------------------------------------
void BonusAnimator::onSelectedPanel() {
    if (isDisposed)
        return;
    const auto& atlas = app().commonAtlas;
    if (!atlas || !atlas->hasRegion("blackBack"))
        return;
    // The cover is made once and kept for later runs; removeCover only detaches it.
    if (!_cover) {
        _cover = util::ImageUtil::createImage(atlas, "blackBack");
        _cover->setWidth(Main::stageWidth);
        _cover->setHeight(Main::stageHeight);
        _cover->setAlpha(0);
        _cover->setTouchable(true);
    }
    if (auto layers = appLayers())
        layers->upPath->addChild(_cover);
    if (_panel) {
        if (!_shadow) {
            _shadow = util::ImageUtil::createImage(atlas, "blackBack");
            _shadow->setWidth(Main::stageWidth);
            _shadow->setHeight(Main::stageHeight);
            _shadow->setTouchable(false);
        }
        // The shadow is a child of the panel, so the panel's offset is undone to line it up with
        // the stage: a panel at 200, 100 puts it at -200, -100. Adding it again on a later run
        // brings it to the front of the panel's children.
        _shadow->setPosition(-_panel->x(), -_panel->y());
        _shadow->setAlpha(0);
        _panel->addChild(_shadow);
        MainJuggler::get().removeTweens(_shadow);
        MainJuggler::get().tween(_shadow, SHADOW_FADE, {{"alpha", 1}});
    }
}

void BonusAnimator::startBoostersAnimation(std::vector<data::GiftBoosterData> gifts,
                                           Point panelItemPos) {
    if (isDisposed)
        return;
    _gifts = std::move(gifts);
    _panelItemPos = panelItemPos;
    // The count and _runBubbles start afresh, while _bubbles keeps the bubbles of an earlier run
    // that are still shrinking.
    _openedCount = 0;
    _runBubbles.clear();
    const std::weak_ptr<BonusAnimator> weak =
        std::static_pointer_cast<BonusAnimator>(shared_from_this());
    for (const auto& gift : _gifts) {
        auto bubble = OpeningBonus::create(BoosterImageMap::getImage(gift.bonusName), gift.count);
        bubble->content->setPosition(gift.openBoosterPosX, gift.openBoosterPosY);
        content->addChild(bubble->content);
        // The raw pointer serves as a key for finding the bubble in _bubbles. Capturing the shared
        // pointer would make the bubble own itself through its own event.
        OpeningBonus* raw = bubble.get();
        bubble->openedEvent->addListener([weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->onBubbleOpened();
        });
        bubble->removeEvent->addListener([weak, raw] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->onBubbleRemoved(orrinFramework::util::EventSender::Sender(raw));
        });
        _bubbles.push_back(bubble);
        _runBubbles.push_back(bubble);
    }
}

void BonusAnimator::onBubbleOpened() {
    ++_openedCount;
    // There is one bubble per gift, so the counts meet when the last one has opened, whatever the
    // order.
    if (_openedCount == static_cast<int>(_gifts.size()))
        OnStartFlyingBonuses(_gifts, _panelItemPos);
}

void BonusAnimator::OnStartFlyingBonuses(const std::vector<data::GiftBoosterData>& gifts,
                                         Point panelItemPos) {
    if (isDisposed)
        return;
    const double f = orrinFramework::device::DeviceInfo::isPhone ? PHONE_PANEL_FACTOR : 1;
    const Point panelPos = _panel ? Point{_panel->x(), _panel->y()} : Point{0, 0};
    const std::weak_ptr<BonusAnimator> weak =
        std::static_pointer_cast<BonusAnimator>(shared_from_this());
    int k = 0;
    for (const auto& gift : gifts) {
        // For example, with adaptSize leaving values unchanged, an item at x 500, an offset of
        // -344 and a panel at x 100 give 500 - 344 + 100 - 80 = 176; on a phone the panel counts
        // as 120 and the result is 196.
        const Point start{panelItemPos.x + adaptSize(gift.startPosX) + panelPos.x * f -
                              adaptSize(UNIT_START_SHIFT),
                          panelItemPos.y + adaptSize(gift.startPosY) + panelPos.y * f -
                              adaptSize(UNIT_START_SHIFT)};
        const auto end = getEndPoint(gift.bonusName);
        for (std::int32_t unit = 0; unit < gift.count; ++unit) {
            // A name without a landing place has no unit to fly (and none to wait for).
            if (!end)
                continue;
            // k runs on across the gifts, so units leave one at a time: gifts of 2 and 3 units get
            // delays of 0.2, 0.4, 0.6, 0.8 and 1.0 seconds.
            auto flying = FlyingBonus2::create(start, *end, gift.bonusName,
                                               UNIT_FIRST_DELAY + UNIT_DELAY_STEP * k);
            // Taken over when the unit is made, so changing creditsOnLanding later does not reach
            // units already waiting or flying.
            flying->creditOnLanding = creditsOnLanding;
            flying->setGrantSource(_grantSource);
            FlyingBonus2* raw = flying.get();
            flying->onEndPosEvent->addListener([weak, raw] {
                if (auto self = weak.lock(); self && !self->isDisposed)
                    self->onUnitLanded(orrinFramework::util::EventSender::Sender(raw));
            });
            // The index is capped at the number of children, which keeps it valid in a container
            // with fewer than four. Units inserted later at the same index lie beneath the earlier
            // ones.
            content->addChildAt(flying->content,
                                std::min(UNIT_CHILD_INDEX, content->numChildren()));
            _units.push_back(flying);
            ++k;
        }
    }
}

void BonusAnimator::onUnitLanded(const orrinFramework::util::EventSender::Sender& sender) {
    auto* landed = sender.as<FlyingBonus2>();
    const auto it = std::find_if(_units.begin(), _units.end(),
                                 [landed](const auto& u) { return u.get() == landed; });
    if (it == _units.end())
        return;
    // The copy keeps the unit alive after the erase until destroy has run. A sender that is no
    // longer in the list was ignored above, so a unit counts as landed only once.
    auto unit = *it;
    _units.erase(it);
    unit->destroy();
    if (_units.empty())
        startHideOpeningBonuses();
}

// The bubble reports here when it is ready to go. This changes _bubbles only, and the flow of the
// run does not depend on it.
void BonusAnimator::onBubbleRemoved(const orrinFramework::util::EventSender::Sender& sender) {
    auto* removed = sender.as<OpeningBonus>();
    const auto it = std::find_if(_bubbles.begin(), _bubbles.end(),
                                 [removed](const auto& b) { return b.get() == removed; });
    if (it == _bubbles.end())
        return;
    auto bubble = *it;
    _bubbles.erase(it);
    bubble->destroy();
}

void BonusAnimator::startHideOpeningBonuses() {
    if (isDisposed)
        return;
    // The bubbles stay in _bubbles until their removeEvent arrives, so destroy still reaches those
    // that are shrinking.
    for (const auto& bubble : _runBubbles)
        bubble->startRemove();
    _runBubbles.clear();
    EventBonusesEndFly->dispatch();
    if (isDisposed)  // an owner may destroy the animator on the end event
        return;
    if (_shadow) {
        MainJuggler::get().removeTweens(_shadow);
        // The shadow stays on the panel at alpha 0 for the next run, while the cover is detached
        // at once, without waiting for the fade.
        MainJuggler::get().tween(_shadow, SHADOW_FADE, {{"alpha", 0}});
    }
    removeCover();
}

void BonusAnimator::removeCover() {
    if (_cover)
        _cover->removeFromParent();
}

// 4. End points ----------------------------------------------------------------------------------
std::optional<Point> BonusAnimator::getEndPoint(const std::string& name) {
    for (std::size_t i = 0; i < COLUMN.size() && i < _icons.size(); ++i)
        if (name == COLUMN[i]) {
            // The icon's current position is used, so the column should be at rest when the
            // flights start; an icon still sliding gives a point off its final place. An icon at
            // 20, 228 gives 90, 298 if adaptSize leaves 70 unchanged. Without a column no name has
            // a landing point.
            const auto& icon = _icons[i]->content;
            return Point{icon->x() + adaptSize(END_POINT_SHIFT),
                         icon->y() + adaptSize(END_POINT_SHIFT)};
        }
    return std::nullopt;
}

void BonusAnimator::destroy() {
    if (isDisposed)
        return;
    // The end event goes first, then the units, so no landing is left to continue the run. Tweens
    // on the icons and the shadow are removed before their targets are torn down.
    EventBonusesEndFly->destroy();
    for (const auto& unit : _units)
        unit->destroy();
    _units.clear();
    for (const auto& bubble : _bubbles)
        bubble->destroy();
    _bubbles.clear();
    _runBubbles.clear();
    for (const auto& icon : _icons) {
        MainJuggler::get().removeTweens(icon->content);
        icon->destroy();
    }
    _icons.clear();
    if (_shadow) {
        MainJuggler::get().removeTweens(_shadow);
        _shadow->removeFromParent();
        _shadow->dispose();
    }
    removeCover();
    // removeCover has only detached the image, so it is disposed here.
    if (_cover)
        _cover->dispose();
    _shadow.reset();
    _cover.reset();
    View::destroy();
}

}  // namespace project::dialog::bonusAnimator
