/*
 * Runs the level's countdown and draws it as a bar with three stars. index holds the steps left:
 * step() lowers it, or raises it during a refill, then redraws the fill, switches stars and
 * updates the last-seconds badge. A refill goes through startRecast(), onEffectAppeared(),
 * endRecast() and onEffectDisappeared(), driven by the overlay's two events, and _withoutTime
 * stops the counting while the overlay comes and goes. At 0, timeOut() reports the defeat and
 * leaves index at -1. The menu's right panel must exist before create(), or the bar gets no
 * content.
 */
#include "project/location/menu/StarProgress.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Main.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "project/location/Engine.h"
#include "project/location/GameLocation.h"
#include "project/location/menu/GameMenu.h"
#include "project/location/menu/ITimeEffect.h"
#include "project/location/menu/StarSpark.h"
#include "project/location/menu/TimeEffect.h"
#include "project/location/menu/TimeRewardEffect.h"
#if GF_DEV_TOOLS
#include "project/cheats/Cheats.h"
#endif
#include "project/sound/SoundAssets.h"
#include "project/sound/SoundManager.h"
#include "project/util/TextUtil.h"

namespace project::location::menu {

namespace {
constexpr int FIRST_LEVEL_WITH_TIPS = 8;
constexpr double HELPER_TIP_SHARE = 0.2;
constexpr double TIP13_SHARE = 0.5;
// Bar geometry along the bar, design units.
constexpr double BAR_LENGTH = 1084;
constexpr double FILL_START = 14;
constexpr double MIDDLE_START = 36;
constexpr double MIDDLE_LENGTH = 1006;
constexpr double END_LENGTH = 28;
// A full fill ends at MIDDLE_START + MIDDLE_LENGTH + RIGHT_END = 36 + 1006 + 14 = 1056, less the
// screen's bottom inset.
constexpr double RIGHT_END = 14;
// Across the bar: the cover is the thickest piece; everything is centred on its middle.
constexpr double THICKNESS = 72;
constexpr double BAR_X_IN_PANEL = -92;
constexpr double SOUND_EVERY = 30;
constexpr double BADGE_BLINK = 0.5;
constexpr std::uint32_t GREY = 0xC8CCCC;
constexpr double BADGE_TEXT_DROP = 30;

void playSound(std::string_view name) {
    if (const auto& snd = app::Application::instance().snd)
        snd->playSound(name);
}
void stopSound(std::string_view name) {
    if (const auto& snd = app::Application::instance().snd)
        snd->stopSound(name);
}

std::shared_ptr<platform::display::Image> picture(const char* name) {
    const auto& atlas = app::Application::instance().commonAtlas;
    auto texture = atlas ? atlas->getTexture(name) : nullptr;
    return texture ? platform::display::Image::create(std::move(texture)) : nullptr;
}
}  // namespace

StarProgress::StarProgress() {
    const auto& data = app::Application::instance().data;
    if (data) {
        // A test play's time is in seconds; the level files' in frames.
        _treeStarScore = data->editingLevelData ? data->editingLevelData->treeStarTime * 60
                                                : data->getTreeStarTimeByNum(data->levelNum);
    }
    // The scores count steps used up, so a star is lost when index falls below the full time minus
    // its score. With 1000 for three stars, two stars get 1550 and the whole countdown is 2100:
    // the third star goes below 1100, the second below 550, the first at 0.
    _twoStarScore = static_cast<std::int32_t>(1.55 * _treeStarScore);
    _oneStarScore = static_cast<std::int32_t>(2.1 * _treeStarScore);
    index = _oneStarScore;
    _recastMaxValue = _oneStarScore;
    _cap = _oneStarScore * 28.0 / 810.0;
    if (auto* level = GameLocation::instance(); level && level->preCompletedEvent)
        level->preCompletedEvent->addListener(this, &StarProgress::onPreCompleted);
}

StarProgress::~StarProgress() = default;

std::shared_ptr<StarProgress> StarProgress::create() {
    auto bar = std::make_shared<StarProgress>();
    bar->build();
    return bar;
}

void StarProgress::destroy() {
    if (isDisposed)
        return;
    // Unhooked from the level's event, which could otherwise still call into this bar.
    if (auto* level = GameLocation::instance(); level && level->preCompletedEvent)
        level->preCompletedEvent->removeListener(this, &StarProgress::onPreCompleted);
    hideBadge();
    if (_timeEffect) {
        _timeEffect->appearedEvent()->removeAllListeners();
        _timeEffect->disappearedEvent()->removeAllListeners();
        // The engine destroys the overlay with the level; a countdown that goes first lets it go.
        _timeEffect->setShouldDestroy(true);
        _timeEffect.reset();
        _timeEffectElement.reset();
    }
    stopSound(sound::assets::TimeBackS);
    onStarOff = nullptr;
    onStarOn = nullptr;
    showTip13 = nullptr;
    View::destroy();
}

void StarProgress::onPreCompleted() { isActive = false; }

// Building ---------------------------------------------------------------------------------------
void StarProgress::build() {
    auto* level = loc();
    const auto menu = level ? level->gameMenu : nullptr;
    if (!menu || !menu->rightPanel)
        return;
    createContent(menu->rightPanel);
    content->setX(adaptSize(BAR_X_IN_PANEL));
    // A quarter turn back: the bar's x axis now runs up the screen and its y axis to the right, so
    // x = 0 is the lower end.
    content->setRotation(-std::numbers::pi / 2);
    _inset = deAdaptsize(GameLocation::currentScreen().bottomInset);
    const double mid = THICKNESS / 2;
    // A length of 0 keeps the picture's own length. A mirrored piece is given its far end as x, as
    // the negative scale makes it reach back from there; across is where its middle goes.
    auto put = [this](const char* name, double x, double length, bool mirrored, double across) {
        auto image = picture(name);
        if (!image)
            return image;
        const double height = image->height();
        if (length > 0)
            image->setWidth(adaptSize(length));
        if (mirrored)
            image->setScaleX(-image->scaleX());
        image->setX(adaptSize(x));
        image->setY(adaptSize(across) - height / 2);
        content->addChild(image);
        return image;
    };
    // Track, fill, cover, ticks, stars: the drawing order of the bar.
    put("starProgressPart1", FILL_START, 0, false, mid);
    // The far-end pieces and the stretched ones give up _inset, so the bar gets shorter by it
    // while x = 0 stays its start.
    put("starProgressPart1", 1068 - _inset, 0, true, mid);
    put("starProgressPart2", MIDDLE_START, MIDDLE_LENGTH - _inset, false, mid);
    // The three fill pieces get only provisional places here; redraw() below sets their real
    // positions and lengths.
    _fillLeft = put("starProgressPart3", FILL_START, 0, false, mid);
    _fillMiddle = put("starProgressPart4", MIDDLE_START, 0, false, mid);
    _fillRight = put("starProgressPart3", MIDDLE_START, 0, true, mid);
    put("starProgressPart5", 0, 0, false, mid);
    put("starProgressPart5", BAR_LENGTH - _inset, 0, true, mid);
    put("starProgressPart6", 42.5, 1002.5 - _inset, false, mid);
    put("starProgressPart7", BAR_LENGTH / 4 - 8, 0, false, mid);
    put("starProgressPart7", BAR_LENGTH / 2 - 8, 0, false, mid);
    for (int star = 1; star <= 3; ++star)
        placeStar(star, false);
    redraw();
}

void StarProgress::placeStar(int star, bool grey) {
    if (!content)
        return;
    // star must be 1 to 3, as it indexes the arrays without a check. The old picture is replaced,
    // so a star turned back on starts without the grey filter.
    auto& slot = _stars[star - 1];
    if (slot)
        slot->removeFromParent(true);
    slot = picture("progressStar0001");
    _grey[star - 1] = grey;
    if (!slot)
        return;
    slot->alignPivot();
    slot->setRotation(std::numbers::pi / 2);  // upright on the turned bar
    slot->setX(adaptSize(positions[star - 1]));
    slot->setY(adaptSize(THICKNESS / 2));
    if (grey) {
        auto filter = platform::display::ColorMatrixFilter::create();
        filter->adjustBrightness(0.3);
        filter->tint(GREY, 1.0);
        slot->setFilter(filter);
    }
    content->addChild(slot);
}

StarProgress::Column StarProgress::column() const {
    if (!content)
        return {};
    const auto lowerLeft = content->localToGlobal({0, 0});
    const auto lowerRight = content->localToGlobal({0, adaptSize(THICKNESS)});
    return {std::min(lowerLeft.x, lowerRight.x), std::max(lowerLeft.x, lowerRight.x),
            lowerLeft.y};
}

// Refill -----------------------------------------------------------------------------------------
std::int32_t StarProgress::recastStepFor(std::int32_t full, double unit) {
    // Two design units of the bar a step: with full 2100 and unit 1, 4200 / 808 = 5.2, so 5. A
    // short countdown would round to 0 and never fill (full 100 gives 0.25), so the least step is
    // 1.
    const double units = 808 * unit;
    const auto step = units > 0 ? static_cast<std::int32_t>(std::lround(2.0 * full / units)) : 1;
    return std::max<std::int32_t>(1, step);
}

void StarProgress::recastTime() { startRecast(_oneStarScore, false); }

void StarProgress::recastTimePercent(double value) {
    // NaN is turned to 0 first, as clamping does not remove it. The share is a level to reach, not
    // an amount to add: 0.5 of 2100 refills up to 1050, and a bar already there gains nothing.
    const double share = std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
    startRecast(static_cast<std::int32_t>(_oneStarScore * share), true);
}

void StarProgress::startRecast(std::int32_t target, bool reward) {
    if (isDisposed || _timeEffect)
        return;
    _recastMaxValue = target;
    playSound(sound::assets::TimeBackS);
    const Column bar = column();
    std::shared_ptr<TimeEffect> effect =
        reward ? TimeRewardEffect::create(bar) : TimeEffect::create(bar);
    _timeEffect = effect;
    _timeEffectElement = effect;
    // Connected before the overlay joins the engine, so its first step already finds the
    // listeners.
    effect->appearedEvent()->addListener(this, &StarProgress::onEffectAppeared);
    effect->disappearedEvent()->addListener(this, &StarProgress::onEffectDisappeared);
    if (auto e = engine())
        e->addElement(effect);
    hideBadge();
    // Counting stands still from here until the overlay has appeared.
    _withoutTime = true;
}

void StarProgress::onEffectAppeared() {
    if (isDisposed)
        return;
    _recastIndex = recastStepFor(_oneStarScore, adaptSize(1));
    _isRecastingProcess = true;
    _withoutTime = false;
    // Lowered so that a countdown that had run out can show its badge again once refilled.
    timeIsOut = false;
}

void StarProgress::endRecast() {
    _isRecastingProcess = false;
    stopSound(sound::assets::TimeBackS);
    // Holds index again until onEffectDisappeared(), so no time is lost while the overlay leaves.
    _withoutTime = true;
    if (_timeEffect)
        _timeEffect->removeTimeEffect();
}

void StarProgress::onEffectDisappeared() {
    if (isDisposed)
        return;
    _withoutTime = false;
    if (_timeEffect) {
        _timeEffect->appearedEvent()->removeListener(this, &StarProgress::onEffectAppeared);
        _timeEffect->disappearedEvent()->removeListener(this, &StarProgress::onEffectDisappeared);
        _timeEffect->setShouldDestroy(true);
    }
    _timeEffect.reset();
    _timeEffectElement.reset();
}

// Steps ------------------------------------------------------------------------------------------
void StarProgress::step() {
    if (isDisposed || _withoutTime)
        return;
    // A refill replaces the counting for this step. index may pass the target by less than one
    // refill step: going up by 5 towards 1050, 1048 becomes 1053, and the next step ends the
    // refill.
    if (_isRecastingProcess) {
        if (index < _recastMaxValue) {
            if (index % static_cast<std::int32_t>(SOUND_EVERY) == 0)
                playSound(sound::assets::TimeBackS);
            index += _recastIndex;
            redraw();
            updateStars();
        } else {
            endRecast();
        }
        updateBadge();
        return;
    }
    if (index > 0) {
        countDown();
    } else if (index == 0) {
        timeOut();
        return;
    }
    updateBadge();
}

void StarProgress::countDown() {
    const auto& data = app::Application::instance().data;
    auto* level = GameLocation::instance();
    const bool tipsLevel = data && data->levelNum >= FIRST_LEVEL_WITH_TIPS;
    // Below a fifth of the time (420 of 2100) the event goes out on each step until wasHelperTip
    // is set.
    if (tipsLevel && level && !data->wasHelperTip && index < HELPER_TIP_SHARE * _oneStarScore &&
        level->helperTipEvent)
        level->helperTipEvent->dispatch();
    // A listener may have destroyed the bar during the dispatch.
    if (isDisposed)
        return;
    if (tipsLevel && !data->wasTip13 && index < TIP13_SHARE * _oneStarScore && showTip13)
        showTip13();
    // onPreCompleted() clears isActive: the bar is still drawn, but its time no longer runs down.
    if (isActive)
        --index;
#if GF_DEV_TOOLS
    // A developer's test time gives way once the level's own last ten seconds begin.
    if (index < BADGE_FRAMES)
        cheats::Cheats::cheatedTime = 0;
#endif
    redraw();
    updateStars();
}

void StarProgress::timeOut() {
    // -1 fits neither branch of step(), so the defeat is not reported again on later steps.
    index = -1;
    timeIsOut = true;
    hideBadge();
    if (auto* level = GameLocation::instance())
        level->onPreDefeat();
}

void StarProgress::updateStars() {
    const std::int32_t full = _oneStarScore;
    // Stars go out one per call: the checks run from the first star up, so lowering starCount
    // cannot satisfy a later one. Coming on, the same order lets one call light several, for
    // example from 0 stars to 3 after a large jump in index. An index exactly on the threshold of
    // star 2 or 3 changes nothing.
    if (index == 0 && starCount == 1)
        starOff(1);
    if (index < full - _twoStarScore && starCount == 2)
        starOff(2);
    if (index < full - _treeStarScore && starCount == 3)
        starOff(3);
    if (index > 0 && starCount == 0)
        starOn(1);
    if (index > full - _twoStarScore && starCount == 1)
        starOn(2);
    if (index > full - _treeStarScore && starCount == 2)
        starOn(3);
}

void StarProgress::starOff(int star) {
    placeStar(star, true);
    playSound(sound::assets::StarOffS);
    if (content)
        StarSpark::burst(content, positions[star - 1], false);
    // Lowered before the callback, so onStarOff already sees the new count.
    --starCount;
    if (onStarOff)
        onStarOff(star);
}

void StarProgress::starOn(int star) {
    placeStar(star, false);
    playSound(sound::assets::StarOnS);
    if (content)
        StarSpark::burst(content, positions[star - 1], true);
    ++starCount;
    if (onStarOn)
        onStarOn(star);
}

// Ten-second badge -------------------------------------------------------------------------------
void StarProgress::updateBadge() {
    if (!timeIsOut && isActive && index < BADGE_FRAMES && !_isRecastingProcess) {
        showBadge();
        if (_badgeText) {
            // Rounded up to whole seconds: 541 to 600 show 10, 1 to 60 show 1.
            const auto seconds = index <= 0 ? 0 : (index + 59) / 60;
            const auto text = std::to_string(seconds);
            // Set only on a change, about once a second, which spares setting and centring the
            // text on every step.
            if (_badgeText->text() != text) {
                _badgeText->setText(text);
                centreBadgeText();
            }
        }
    } else {
        hideBadge();
    }
}

void StarProgress::showBadge() {
    if (_badgeShown || !content)
        return;
    // Made on first use and kept; later shows only attach it again.
    if (!_badge) {
        _badge = platform::display::Sprite::create();
        _badge->setRotation(std::numbers::pi / 2);
        _badge->setX(adaptSize(-56));
        _badge->setY(adaptSize(40));
        if (auto back = picture("red_part")) {
            back->setScale(2 * back->scale());
            back->alignPivot();
            _badge->addChild(back);
        }
        _badgeText = util::TextUtil::createTxt(0, 0, "10", util::TextUtil::ZA_DOD_MAIN, 96,
                                               "center", util::TextUtil::WHITE);
        if (_badgeText) {
            centreBadgeText();
            _badge->addChild(_badgeText);
        }
    }
    content->addChild(_badge);
    _badgeShown = true;
    _badge->setAlpha(0);
    // Up and down again and again, held while the level is paused.
    if (auto* level = loc(); level && level->levelClock)
        level->levelClock->tween(_badge, BADGE_BLINK, {{"alpha", 1}},
                                 {.transition = "easeInOut", .repeatCount = 0, .reverse = true});
}

void StarProgress::centreBadgeText() {
    _badgeText->alignPivot();
    // Digits have no descender: their middle sits above the field's, so they go down a little.
    _badgeText->setY(adaptSize(BADGE_TEXT_DROP));
}

void StarProgress::hideBadge() {
    if (!_badgeShown)
        return;
    _badgeShown = false;
    // The blink has no end of its own, so it has to be taken off the clock by its key.
    if (auto* level = loc(); level && level->levelClock && _badge)
        level->levelClock->removeTweens(platform::tween::TweenKey(_badge.get()));
    if (_badge)
        _badge->removeFromParent();
}

bool StarProgress::isBadgeShown() const { return _badgeShown; }

std::string StarProgress::badgeText() const { return _badgeText ? _badgeText->text() : ""; }

bool StarProgress::isStarGrey(int star) const {
    return star >= 1 && star <= 3 && _grey[star - 1];
}

// Drawing ----------------------------------------------------------------------------------------
StarProgress::Fill StarProgress::fillFor(std::int32_t index, std::int32_t full, double inset) {
    // The fill grows in three stages, cap being 28/810 of the full time. With full 810 and no
    // inset, cap is 28: index 14 draws only the right piece, 14 long at 14; index 42 draws a left
    // piece of 14 with the right piece at 28; index 810 has a middle of 1006 and the right piece
    // at 1042.
    Fill fill;
    const double cap = full * 28.0 / 810.0;
    // No time left, or a level with no time set, gives an empty fill and keeps the divisions below
    // away from a zero cap.
    if (full <= 0 || index <= 0)
        return fill;
    if (index > 2 * cap) {
        fill.left = END_LENGTH;
        fill.middle = (MIDDLE_LENGTH - inset) * (index - 2 * cap) / (full - 2 * cap);
        fill.rightX = MIDDLE_START + fill.middle;
        fill.right = RIGHT_END;
    } else if (index > cap) {
        fill.left = END_LENGTH * (index - cap) / cap;
        fill.rightX = FILL_START + fill.left;
        fill.right = RIGHT_END;
    } else {
        fill.rightX = FILL_START;
        fill.right = END_LENGTH * index / cap;
    }
    return fill;
}

void StarProgress::redraw() {
    if (!content)
        return;
    const Fill fill = fillFor(index, _oneStarScore, _inset);
    const auto size = [this](const std::shared_ptr<platform::display::Image>& image, double x,
                             double length, bool mirrored) {
        if (!image)
            return;
        image->setVisible(length > 0);
        if (length <= 0)
            return;
        // The previous redraw left the mirrored piece with a negative scale; each call starts from
        // 1 so that it is flipped just once.
        image->setScaleX(1);
        image->setWidth(adaptSize(length));
        if (mirrored) {
            // Mirrored about its own left edge: it then reaches from x to x + length.
            image->setScaleX(-image->scaleX());
            image->setX(adaptSize(x + length));
        } else {
            image->setX(adaptSize(x));
        }
    };
    size(_fillLeft, FILL_START, fill.left, false);
    size(_fillMiddle, MIDDLE_START, fill.middle, false);
    size(_fillRight, fill.rightX, fill.right, true);
}

}  // namespace project::location::menu
