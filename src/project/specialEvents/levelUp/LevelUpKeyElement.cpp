/*
 * Shows the key on the level map, with a countdown while search time is left, and lets the event's
 * state drive its animations. Building ends by applying the present state, and later changes
 * arrive through onEventStateChanged, where _appliedState keeps one state from being played twice
 * running. When an animation ends it reports to the controller, which takes the event further.
 * Once _leaving is set it stays set, so a key that comes back needs a new element.
 */
#include "project/specialEvents/levelUp/LevelUpKeyElement.h"

#include "orrinFramework/device/DeviceInfo.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "platform/display/Sprite.h"
#include "platform/tween/Transitions.h"
#include "project/sound/SoundAssets.h"
#include "project/specialEvents/general/TimerElement.h"
#include "project/specialEvents/levelUp/LevelUpConfig.h"
#include "project/specialEvents/levelUp/LevelUpData.h"
#include "project/specialEvents/levelUp/LevelUpEventController.h"
#include "project/specialEvents/levelUp/LevelUpManager.h"
#include "project/util/ImageUtil.h"
#include "project/util/MovieUtils.h"
#include "zentrope/display/LibraryZentrope.h"
#include "zentrope/display/Movie.h"
#include "zentrope/display/StaticMovie.h"

namespace project::specialEvents::levelUp {

using orrinFramework::motion::MainJuggler;
using platform::tween::Transitions;
using D = LevelUpData;

namespace {
// Offsets from the content's origin, the point it scales around: the key lies above it, the bar
// and the timer below.
constexpr int TIME_LINE_X = -88;
constexpr int TIME_LINE_Y = 54;
constexpr int TIMER_Y = 84;
constexpr int KEY_Y = -24;
}  // namespace

double LevelUpKeyElement::contentScale() const {
    return orrinFramework::device::DeviceInfo::isPhoneLong ? LONG_PHONE_SCALE : 1;
}

void LevelUpKeyElement::create() {
    // A second build would add every part and the state listener again.
    if (_built || isDisposed)
        return;
    _built = true;
    const auto library = libraryDefault();
    const auto record = event();
    // Negative once the end has passed; without a record it is 0 and no countdown is built.
    double timeLeft = record ? record->getTimeTillKeyEnd() : 0;
    // A search that begins this very moment (a lost key come back) has its whole time ahead.
    if (record && timeLeft < 0 && record->keyShowTime == LevelUpConfig::nowDate())
        timeLeft = record->getTimeWhenKeyEndsMs() - static_cast<double>(record->keyShowTime);
    // In the special case above, a show time of 1,000,000 and an end at 1,600,000 start the timer
    // at 600,000 ms. It holds only while the clock still equals the show time to the millisecond.
    if (timeLeft > 0) {
        if (library && library->containsStaticMovie(TIME_LINE)) {
            auto line =
                util::MovieUtils::createStaticMovie(TIME_LINE, library, TIME_LINE_X, TIME_LINE_Y);
            line->setScale(PARTS_SCALE);
            content->addChild(line);
            addForDisposal(line);
        }
        _timer = general::TimerElement::create(TIMER_MAX_WIDTH, TIMER_FONT_SIZE, TIMER_COLOR);
        _timer->StartTimer(timeLeft);
        // Weak, because this element holds the timer that keeps the listener.
        const auto weak = weakSelf<LevelUpKeyElement>();
        _timer->TimerExpiredEvent->addListener([weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->onTimerExpired();
        });
        _timer->content->setPosition(0, adapt(TIMER_Y));
        content->addChild(_timer->content);
        addForDisposal(std::static_pointer_cast<project::abstract::View>(_timer));
    }
    if (library && library->containsAnimation(KEY)) {
        _key = util::ImageUtil::createLoopPlayMovie(KEY, library, std::nullopt, false);
        _key->setScale(PARTS_SCALE);
        _key->setPosition(0, adapt(KEY_Y));
        MainJuggler::get().add(_key);
        content->addChild(_key);
        addForDisposal(_key);
    }
    if (library && library->containsAnimation(DISAPPEAR)) {
        // Built ahead, stopped and hidden, and shown only when the key is lost. If the library
        // lacks it, a lost key simply shrinks like a found one.
        _disappear = util::MovieUtils::createMovie(DISAPPEAR, library, 0, KEY_Y);
        _disappear->setScale(PARTS_SCALE);
        _disappear->stop();
        _disappear->setVisible(false);
        content->addChild(_disappear);
        addForDisposal(_disappear);
    }
    // Touches pass through to the map beneath.
    content->setTouchable(false);
    // Full size is set before the state is applied, so a key that already stands on the map
    // appears without growing in.
    content->setScale(contentScale());
    listenToState();
    onEventStateChanged();
}

void LevelUpKeyElement::onEventStateChanged() {
    if (isDisposed || _leaving)
        return;
    const int now = state();
    if (now == _appliedState)
        return;
    // States without an animation are noted too, so a later return to an animated one plays again.
    _appliedState = now;
    if (now == D::STATE_KEY_START_SHOW)
        startOpenAnimation();
    else if (now == D::STATE_KEY_START_HIDE)
        startHideAnimation(false);
    else if (now == D::STATE_KEY_START_LOST)
        startHideAnimation(true);
}

void LevelUpKeyElement::startOpenAnimation() {
    if (isDisposed || _leaving)
        return;
    MainJuggler::get().removeTweens(content);
    content->setScale(0);
    // The callback uses nothing of the element. Until it moves the state to KEY_ON_STAGE, neither
    // a reached level nor the timer can end the search.
    MainJuggler::get().tween(
        content, TURN_TIME, {{"scale", contentScale()}},
        {.transition = std::string(Transitions::EASE_OUT_BACK), .onComplete = [] {
             playSound(sound::assets::LUKeyS);
             if (const auto c = controller())
                 c->keyOnStage();
         }});
}

void LevelUpKeyElement::startHideAnimation(bool lost) {
    // From here on state changes and the timer's end are ignored, so the exit runs only once.
    _leaving = true;
    if (lost && _disappear) {
        // The vanishing effect stands in for the idle key.
        if (_key)
            _key->setVisible(false);
        _disappear->setVisible(true);
        _disappear->playOnce();
        MainJuggler::get().add(_disappear);
    }
    playSound(sound::assets::HammerS);
    // A growth still under way would pull the scale against the shrinking.
    MainJuggler::get().removeTweens(content);
    MainJuggler::get().tween(
        content, TURN_TIME, {{"scale", 0.0}},
        {.transition = std::string(Transitions::EASE_IN_BACK), .onComplete = [lost] {
             const auto c = controller();
             if (!c)
                 return;
             // A lost key stays in KEY_START_LOST until the key-gone dialog reports KEY_LOST; a
             // found one moves on to KEY_HIDED, which lets the chest be opened.
             if (lost)
                 c->showKeyLostDialog();
             else
                 c->keyHided();
         }});
}

void LevelUpKeyElement::onTimerExpired() {
    if (isDisposed || _leaving)
        return;
    // A countdown that ends while the key is still growing does nothing here; the manager's next
    // update finds the expired key and starts its loss.
    if (state() == D::STATE_KEY_ON_STAGE)
        if (const auto c = controller())
            c->keyLostByTime();
}

void LevelUpKeyElement::destroy() {
    if (isDisposed)
        return;
    _leaving = true;
    stopListeningToState();
    MainJuggler::get().removeTweens(content);
    // Only the references are dropped: the parts were handed over with addForDisposal when they
    // were built.
    _timer.reset();
    _key.reset();
    _disappear.reset();
    LevelUpAbstractView::destroy();
}

}  // namespace project::specialEvents::levelUp
