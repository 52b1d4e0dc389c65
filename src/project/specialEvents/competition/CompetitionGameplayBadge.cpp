/*
 * Shows a running score on a badge that slides in from a side of the stage, counts up in popping
 * steps and slides out again. setScore() only sets the target and step; the chain slideIn(),
 * countStep(), onPopEnded() then repeats until the shown count reaches the target. _state and
 * _isCounting decide whether a call starts that chain or leaves it to the running one, and a
 * request to leave made too early is kept in _outWaiting. animateOnComplete() ends this cycle for
 * good: it flies the badge to the centre, fades it out and destroys it.
 */
#include "project/specialEvents/competition/CompetitionGameplayBadge.h"

#include <cmath>
#include <string>

#include "Main.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
#include "platform/tween/Transitions.h"
#include "project/app/AppLayers.h"
#include "project/app/Application.h"
#include "project/util/ImageUtil.h"
#include "project/util/TextUtil.h"
#include "zentrope/display/LibraryZentrope.h"

namespace project::specialEvents::competition {

using orrinFramework::motion::MainJuggler;
using platform::tween::Transitions;

namespace {
constexpr std::uint32_t COUNT_COLOR = 0x0071BC;
constexpr double COUNT_SIZE = 80;
constexpr double TILE_SCALE = 0.7;
constexpr double DIM_ALPHA = 0.7;
constexpr double DIM_IN_TIME = 0.3;
constexpr double FLY_TIME = 1.0;
constexpr double FLY_SCALE = 1.3;
constexpr int FLY_ABOVE_CENTRE = 100;
constexpr double STAY_TIME = 1.5;
constexpr double LEAVE_TIME = 0.5;
constexpr double LEAVE_SCALE = 0.7;
// Counted from the arrival at the centre. The badge stays 1.5 s and leaves in 0.5 s, so it is gone
// 2.0 s after arriving, 0.3 s before the completion callback runs.
constexpr double COMPLETE_AFTER_ARRIVAL = 2.3;
}  // namespace

// The value a counting step runs through; the text follows it on every frame.
class CompetitionGameplayBadge::RunningCount : public platform::tween::TweenTarget {
public:
    double value = 0;
    // The juggler reaches the number through the name "value"; other names are refused, so a tween
    // on them finds no property here.
    bool getTweenProperty(std::string_view name, double& out) const override {
        if (name != "value")
            return false;
        out = value;
        return true;
    }
    bool setTweenProperty(std::string_view name, double v) override {
        if (name != "value")
            return false;
        value = v;
        return true;
    }
};

std::shared_ptr<CompetitionGameplayBadge> CompetitionGameplayBadge::create(
    std::function<bool()> isEventStillHappening, bool isTimeRight) {
    // The badge has to be owned by a shared_ptr: the slide, count and flight code calls
    // shared_from_this() for the weak references in its callbacks.
    auto badge =
        std::make_shared<CompetitionGameplayBadge>(std::move(isEventStillHappening), isTimeRight);
    badge->build();
    return badge;
}

CompetitionGameplayBadge::CompetitionGameplayBadge(std::function<bool()> isEventStillHappening,
                                                   bool isTimeRight)
    : _isEventStillHappening(std::move(isEventStillHappening)),
      _isTimeRight(isTimeRight),
      _runningCount(std::make_shared<RunningCount>()) {}

void CompetitionGameplayBadge::build() {
    // Bottom to top: the figure, the count plate, the count, the tile.
    if (const auto lib = libraryDefault(); lib && lib->containsAnimation("icon_animation")) {
        drawAni("icon_animation", true);
        move(-8, 62);
        lastDrawn()->setScaleX(-lastDrawn()->scaleX());
    }
    if (auto plate = createGraphics("counter_collect_bg3")) {
        content->addChild(plate);
        plate->alignPivot();
    }
    // The count sits in a holder of its own so that the pop can scale the holder and leave the
    // scale of the text itself alone.
    _textHolder = platform::display::Sprite::create();
    content->addChild(_textHolder);
    _textHolder->setPosition(adapt(44), adapt(52));
    _textHolder->setTouchable(false);
    _countText = util::TextUtil::createTxt(0, 0, "0", util::TextUtil::ZA_DOD_MAIN, COUNT_SIZE,
                                           "center", COUNT_COLOR, text_width);
    if (_countText) {
        _textHolder->addChild(_countText);
        _countText->setY(-_countText->height() / 2);
    }
    content->setTouchable(false);
}

// The previous tile is removed before the checks, so a name the atlas does not hold leaves no tile
// at all.
void CompetitionGameplayBadge::setTile(const std::string& tileName) {
    if (_tileImage) {
        _tileImage->removeFromParent();
        _tileImage.reset();
    }
    const auto atlas = atlasDefault();
    if (!atlas || !atlas->hasRegion(tileName))
        return;
    _tileImage = util::ImageUtil::createImage(atlas, tileName);
    _tileImage->alignPivot();
    _tileImage->setScale(TILE_SCALE);
    _tileImage->setPosition(adapt(-146), adapt(-4));
    _tileImage->setTouchable(false);
    content->addChild(_tileImage);
}

// Shown count, target and running value move together, so the next setScore() measures its
// distance from this score. The state does not change: a hidden badge stays hidden.
void CompetitionGameplayBadge::setScoreWithoutAnimation(int score) {
    _shownCount = score;
    _targetCount = score;
    _runningCount->value = score;
    showCount(score);
}

void CompetitionGameplayBadge::showCount(int value) {
    if (!_countText)
        return;
    _countText->setText(std::to_string(value));
    util::TextUtil::applyMaxWidth(*_countText, text_width);
    // A new text has a new size, so the pivot and position are set again on each change. With the
    // pivot at the top and y at minus half the height, the text is centred on the holder's origin,
    // the point the pop scales about.
    _countText->alignPivot("center", "top");
    _countText->setX(0);
    _countText->setY(-_countText->height() / 2);
}

// The callback hears real changes only; setting the current state again is silent.
void CompetitionGameplayBadge::setState(int state) {
    if (_state == state)
        return;
    _state = state;
    if (_stateChanged)
        _stateChanged(state);
}

void CompetitionGameplayBadge::setStateChangeCallback(std::function<void(int)> callback) {
    _stateChanged = std::move(callback);
}

// The parking place is a full content width beyond the edge: on a stage 1000 wide, a badge 200
// wide waits at 1200 on the right or at -200 on the left.
double CompetitionGameplayBadge::defaultXPos() const {
    const double width = content ? content->width() : 0;
    return _isTimeRight ? Main::stageWidth + width : -width;
}

double CompetitionGameplayBadge::shownXPos() const {
    return _isTimeRight ? Main::stageWidth - adapt(EDGE_INSET) : adapt(EDGE_INSET);
}

// Covers tweens only. A count already scheduled through addDelayedCall() survives this, which is
// why animateOnComplete() also clears the delayed calls.
void CompetitionGameplayBadge::stopTweens() {
    auto& juggler = MainJuggler::get();
    juggler.removeTweens(content);
    juggler.removeTweens(_textHolder);
    juggler.removeTweens(_runningCount);
}

void CompetitionGameplayBadge::setScore(int scoreTo, int scoreStep) {
    if (_destroyed)
        return;
    _targetCount = scoreTo;
    const int distance = _targetCount - _shownCount;
    // The step is used only if it divides the distance evenly; otherwise one step covers it all.
    // From 0 to 9 by 3 gives three steps, while 0 to 10 by 3 gives a single step of 10. A step of
    // zero or less also means one jump, and testing it first keeps the remainder from dividing by
    // zero.
    _step = (scoreStep <= 0 || distance % scoreStep != 0) ? distance : scoreStep;
    // A badge on its way out is turned round here as well: slideIn() stops the leaving tween, so
    // the callback given to animateOut() for it does not run.
    if (_state == state_hided || _state == state_anim_out)
        slideIn();
    else if (_state == state_visible && !_isCounting)
        countStep();
    // Sliding in or counting: the running chain reaches the new target by itself.
}

void CompetitionGameplayBadge::slideIn() {
    // Without a running event the badge stays as it is. The target is already stored, but the
    // shown count is not, so a later setScore() still counts from the number last shown.
    if (_flourishStarted || !_isEventStillHappening || !_isEventStillHappening())
        return;
    content->setX(defaultXPos());
    setState(state_anim_in);
    stopTweens();
    // The callbacks hold the badge weakly, so a pending tween does not keep it alive, and each
    // checks _destroyed because the object can outlive its destroy() while someone still holds it.
    std::weak_ptr<CompetitionGameplayBadge> weak =
        std::static_pointer_cast<CompetitionGameplayBadge>(shared_from_this());
    MainJuggler::get().tween(content, time_animation_in_out, {{"x", shownXPos()}},
                             {.transition = std::string(Transitions::EASE_OUT),
                              .delay = SLIDE_IN_DELAY,
                              .onComplete = [weak] {
                                  auto self = weak.lock();
                                  if (!self || self->_destroyed)
                                      return;
                                  self->addDelayedCall(MainJuggler::shared(), COUNT_AFTER_SLIDE_IN,
                                                       std::function<void()>([weak] {
                                                           if (auto s = weak.lock();
                                                               s && !s->_destroyed)
                                                               s->countStep();
                                                       }));
                              }});
}

void CompetitionGameplayBadge::countStep() {
    if (_flourishStarted || _destroyed)
        return;
    setState(state_visible);
    _isCounting = true;
    // Keeps a step from passing the target, and settles a lowered score in one go: shown 8, target
    // 5 and step 3 give 11 > 5, so the count becomes 5 with a step of 0 and is drawn directly
    // below.
    if (_shownCount + _step > _targetCount) {
        _shownCount = _targetCount;
        _step = 0;
    }
    auto& juggler = MainJuggler::get();
    std::weak_ptr<CompetitionGameplayBadge> weak =
        std::static_pointer_cast<CompetitionGameplayBadge>(shared_from_this());
    if (_step > 1) {
        _runningCount->value = _shownCount;
        // The shown count moves to the end of the step before the text gets there. A setScore()
        // arriving midway therefore measures from that end: at 3 of a first step of 3, a new
        // target of 10 leaves 7 to go.
        _shownCount += _step;
        juggler.tween(
            _runningCount, COUNT_STEP_TIME, {{"value", static_cast<double>(_shownCount)}},
            {.onUpdate =
                 [weak] {
                     // Rounded down, so the text shows whole numbers and does not run ahead of the
                     // value.
                     if (auto s = weak.lock(); s && !s->_destroyed)
                         s->showCount(static_cast<int>(std::floor(s->_runningCount->value)));
                 },
             .onComplete =
                 [weak] {
                     if (auto s = weak.lock(); s && !s->_destroyed)
                         s->showCount(s->_shownCount);
                 }});
    } else {
        // Steps of 1, 0 or below are drawn at once, as there is nothing to roll through. A falling
        // score without a step ends here too: 8 to 5 has the step -3 and shows 5.
        _shownCount += _step;
        _runningCount->value = _shownCount;
        showCount(_shownCount);
    }
    // The pop: up, then back, both linear; the next step follows its end.
    juggler.tween(_textHolder, POP_UP_TIME, {{"scale", POP_SCALE}}, {.onComplete = [weak] {
                      auto s = weak.lock();
                      if (!s || s->_destroyed)
                          return;
                      MainJuggler::get().tween(s->_textHolder, POP_DOWN_TIME, {{"scale", 1.0}},
                                               {.onComplete = [weak] {
                                                   if (auto t = weak.lock(); t && !t->_destroyed)
                                                       t->onPopEnded();
                                               }});
                  }});
}

// Drives the loop: while the target is ahead another step starts, with whatever step and target
// setScore() has stored meanwhile. Only after the last pop does _isCounting drop, which lets a new
// score start a chain again.
void CompetitionGameplayBadge::onPopEnded() {
    if (_flourishStarted)
        return;
    if (_shownCount < _targetCount) {
        countStep();
        return;
    }
    _isCounting = false;
    // A leave asked for during the slide or the count happens now. A score set in between does not
    // cancel it; it is counted first.
    if (_outWaiting)
        animateOut(nullptr, OUT_DELAY);
}

// The callback runs once the badge is hidden, or straight away when it is hidden or leaving
// already or when the exit has to be postponed. After destroy() or the start of the final flight
// the call is ignored and the callback with it.
void CompetitionGameplayBadge::animateOut(std::function<void()> callback, double delay) {
    if (_flourishStarted || _destroyed)
        return;
    if (_state == state_hided || _state == state_anim_out) {
        if (callback)
            callback();
        return;
    }
    if (_state == state_anim_in || (_state == state_visible && _isCounting)) {
        if (callback)
            callback();
        // The caller is not kept waiting for the count, so the later exit from onPopEnded()
        // carries no callback and uses OUT_DELAY instead of the delay given here.
        _outWaiting = true;
        return;
    }
    _outWaiting = false;
    setState(state_anim_out);
    stopTweens();
    std::weak_ptr<CompetitionGameplayBadge> weak =
        std::static_pointer_cast<CompetitionGameplayBadge>(shared_from_this());
    MainJuggler::get().tween(content, time_animation_in_out, {{"x", defaultXPos()}},
                             {.transition = std::string(Transitions::EASE_IN),
                              .delay = delay,
                              .onComplete = [weak, callback = std::move(callback)] {
                                  auto s = weak.lock();
                                  if (!s || s->_destroyed)
                                      return;
                                  s->setState(state_hided);
                                  if (callback)
                                      callback();
                              }});
}

void CompetitionGameplayBadge::animateOnComplete(std::function<void()> onComplete) {
    if (_destroyed || _flourishStarted)
        return;
    // Set before anything else starts: from here on slideIn(), countStep(), onPopEnded() and
    // animateOut() return at once, so nothing competes with the flight for the content.
    _flourishStarted = true;
    _outWaiting = false;
    stopTweens();
    removeAllDelayedCalls();
    auto& juggler = MainJuggler::get();
    const auto layers = appLayers();
    const double w = Main::stageWidth, h = Main::stageHeight;
    if (const auto atlas = atlasDefault(); atlas && atlas->hasRegion("black_btn_el4")) {
        _dimming = util::ImageUtil::createImage(atlas, "black_btn_el4");
        _dimming->setWidth(w);
        _dimming->setHeight(h);
        _dimming->setAlpha(0);
        // The dimming joins the dialog layer before the content does, which puts the badge above
        // it.
        if (layers)
            layers->dialog->addChild(_dimming);
        juggler.tween(_dimming, DIM_IN_TIME, {{"alpha", DIM_ALPHA}});
    }
    if (layers) {
        // The position is carried through global coordinates into the dialog layer, so the badge
        // does not jump when it changes parent. Without layers it keeps its parent and flies from
        // there.
        const auto at = content->parent()
                            ? content->parent()->localToGlobal({content->x(), content->y()})
                            : platform::display::Point{content->x(), content->y()};
        const auto local = layers->dialog->globalToLocal(at);
        layers->dialog->addChild(content);
        content->setPosition(local.x, local.y);
    }
    std::weak_ptr<CompetitionGameplayBadge> weak =
        std::static_pointer_cast<CompetitionGameplayBadge>(shared_from_this());
    juggler.tween(content, FLY_TIME,
                  {{"scale", FLY_SCALE}, {"x", w / 2}, {"y", h / 2 - adapt(FLY_ABOVE_CENTRE)}},
                  {.transition = std::string(Transitions::EASE_OUT),
                   .onComplete = [weak, onComplete = std::move(onComplete), h] {
                       auto& j = MainJuggler::get();
                       // The complete dialog does not wait for the badge: it may be gone by then.
                       if (onComplete)
                           j.delayCall(onComplete, COMPLETE_AFTER_ARRIVAL);
                       // The callback above is scheduled on the juggler itself, so once the badge
                       // has arrived, destroying it no longer cancels that call. The stay below is
                       // a delayed call of the badge and ends with it.
                       auto s = weak.lock();
                       if (!s || s->_destroyed)
                           return;
                       s->addDelayedCall(
                           MainJuggler::shared(), STAY_TIME, std::function<void()>([weak, h] {
                               auto t = weak.lock();
                               if (!t || t->_destroyed)
                                   return;
                               auto& jj = MainJuggler::get();
                               if (t->_dimming)
                                   jj.tween(t->_dimming, LEAVE_TIME, {{"alpha", 0.0}});
                               // The badge shrinks and fades while dropping to the stage's bottom
                               // edge, then destroys itself, which also removes the dimming.
                               jj.tween(t->content, LEAVE_TIME,
                                        {{"scale", LEAVE_SCALE}, {"alpha", 0.0}, {"y", h}},
                                        {.onComplete = [weak] {
                                            if (auto u = weak.lock(); u && !u->_destroyed)
                                                u->destroy();
                                        }});
                           }));
                   }});
}

void CompetitionGameplayBadge::destroy() {
    if (_destroyed)
        return;
    // Raised first so that callbacks still pending find it and return. The two stored functions
    // are released next, along with whatever they captured.
    _destroyed = true;
    _stateChanged = nullptr;
    _isEventStillHappening = nullptr;
    // Has to come before the references are reset, since stopTweens() looks the tweens up by
    // _textHolder and content. The dimming is not among its targets and is stopped separately.
    stopTweens();
    if (_dimming) {
        MainJuggler::get().removeTweens(_dimming);
        _dimming->removeFromParent(true);
        _dimming.reset();
    }
    if (_tileImage) {
        _tileImage->removeFromParent(true);
        _tileImage.reset();
    }
    _countText.reset();
    _textHolder.reset();
    QuickView::destroy();
}

}  // namespace project::specialEvents::competition
