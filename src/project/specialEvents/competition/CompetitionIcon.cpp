/*
 * Switches a map icon between a countdown and an offline look, and turns taps into dialogs.
 * checkConnection decides the look: without server time it goes offline and listens for the time,
 * otherwise it asks Internet and ends in toConnected or toNoConnection. toNoConnection also
 * schedules the next check, so checks repeat while offline and stop once toConnected drops the
 * delayed call. Delayed calls and connection answers hold the icon weakly and test isDisposed,
 * since they may arrive after destroy. Taps share one lock, _touchPending, which each path through
 * onTouched has to release.
 */
#include "project/specialEvents/competition/CompetitionIcon.h"

#include "orrinFramework/motion/MainJuggler.h"
#include "orrinFramework/util/Internet.h"
#include "platform/display/TextField.h"
#include "platform/tween/Juggler.h"
#include "project/app/Application.h"
#include "project/dialog/Dialog.h"
#include "project/dialog/NoInternetDialog.h"
#include "project/managers/OnlineTimeManager.h"
#include "project/preloader/ResourceManager.h"
#include "project/screen/Screen.h"
#include "project/screen/ScreenManager.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/specialEvents/competition/CompetitionFreezeController.h"
#include "project/specialEvents/competition/CompetitionWelcomeDialog.h"
#include "project/specialEvents/competition/LeaderBoardsBaseDialog.h"
#include "project/specialEvents/competition/managers/CompetitionManager.h"
#include "project/specialEvents/general/TimerElement.h"
#include "project/util/TextUtil.h"
#include "zentrope/display/LibraryZentrope.h"
#include "zentrope/display/Movie.h"

namespace project::specialEvents::competition {

using orrinFramework::motion::MainJuggler;
using orrinFramework::util::Internet;

namespace {
std::shared_ptr<managers::CompetitionManager> competition() {
    const auto& events = app::Application::instance().eventsManager;
    return events ? events->competitions : nullptr;
}
std::shared_ptr<project::managers::OnlineTimeManager> onlineTime() {
    return app::Application::instance().onlineTimeManager;
}
bool isServerTimeReceived() {
    const auto otm = onlineTime();
    return otm && otm->isOnlineTimeReceived();
}
std::shared_ptr<screen::Screen> currentScreen() {
    const auto& screens = app::Application::instance().screenManager;
    // A disposed screen counts as none, so no dialog is added to a screen that is being left.
    auto s = screens ? screens->currentScreen : nullptr;
    return s && !s->isDisposed ? s : nullptr;
}
// Every competition dialog holds the competition's art loader, so none may open over another;
// the no-connection message is answered by closing it first.
bool isBlockingDialogOpen() {
    const auto s = currentScreen();
    if (!s)
        return false;
    for (const auto& d : s->dialogs)
        if (d && !d->isDisposed &&
            (std::dynamic_pointer_cast<LeaderBoardsBaseDialog>(d) ||
             std::dynamic_pointer_cast<dialog::NoInternetDialog>(d)))
            return true;
    return false;
}
}  // namespace

std::shared_ptr<CompetitionIcon> CompetitionIcon::create() {
    auto icon = std::make_shared<CompetitionIcon>();
    // Building is a second step because shared_from_this works only once a shared_ptr owns the
    // icon, which is not yet so in the constructor.
    icon->build();
    return icon;
}

CompetitionIcon::CompetitionIcon() {
    if (const auto& rm = app().resourceManager)
        _libraryDefault = rm->levelMapAnimationLib;
}

void CompetitionIcon::build() {
    CompetitionFreezeController::add(std::static_pointer_cast<CompetitionIcon>(shared_from_this()));
    // Drawn only from the level map's library; without it the icon keeps its texts.
    const auto lib = libraryDefault();
    if (lib && lib->containsAnimation("icon_animation")) {
        _figure = drawAni("icon_animation", true);
        move(146, 220);
    }
    if (auto plate = createGraphics("icon_counter5")) {
        content->addChild(plate);
        plate->setPosition(adapt(40), adapt(208));
        addForDisposal(plate);
    }
    // Set after the figure and plate but before the texts, sign and timer, so what is added later
    // has no part in the pivot.
    content->alignPivot();
    const std::weak_ptr<CompetitionIcon> weak =
        std::static_pointer_cast<CompetitionIcon>(shared_from_this());
    // A strong capture would let the icon's own button keep the icon alive.
    createContentButton([weak] {
        if (auto self = weak.lock(); self && !self->isDisposed)
            self->onTouched();
    });
    _noConnectionText = project::util::TextUtil::createTxt(
        0, 0, "----", project::util::TextUtil::ZA_DOD_MAIN, TIMER_FONT_SIZE, "center",
        project::util::TextUtil::WHITE);
    if (_noConnectionText) {
        _noConnectionText->alignPivot();
        _noConnectionText->setPosition(adapt(154), adapt(236));
        // Keeps the text from taking taps meant for the icon's button.
        _noConnectionText->setTouchable(false);
        content->addChild(_noConnectionText);
        addForDisposal(_noConnectionText);
    }
    // Gives the icon a defined look until the check answers, and already schedules a retry in case
    // no answer comes.
    toNoConnection();
    checkConnection();
    if (const auto& activated = app().onActivatedEvent) {
        activated->addListener(this, &CompetitionIcon::onActivated);
        // Remembered so that destroy removes only a listener that was really added.
        _listensForForeground = true;
    }
}

void CompetitionIcon::setTimerExpiredCallback(std::function<void()> callback) {
    _onExpired = std::move(callback);
}

void CompetitionIcon::onActivated() {
    checkConnection();
}

void CompetitionIcon::listenForServerTime(bool on) {
    const auto otm = onlineTime();
    // Calls that change nothing are dropped: the offline retry comes here with true each second
    // and would otherwise add the listener again and again. Without a time manager the flag stays
    // as it was, so a later check can still subscribe.
    if (!otm || on == _listensForTime)
        return;
    if (on)
        otm->onTimeReceivedEvent->addListener(this, &CompetitionIcon::checkConnection);
    else
        otm->onTimeReceivedEvent->removeListener(this, &CompetitionIcon::checkConnection);
    _listensForTime = on;
}

void CompetitionIcon::checkConnection() {
    if (isDisposed)
        return;
    if (!isServerTimeReceived()) {
        // Two ways lead back from here: the time event, and the delayed call made by
        // toNoConnection.
        listenForServerTime(true);
        toNoConnection();
        return;
    }
    listenForServerTime(false);
    const std::weak_ptr<CompetitionIcon> weak =
        std::static_pointer_cast<CompetitionIcon>(shared_from_this());
    Internet::checkConnection(
        [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->toConnected();
        },
        [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->toNoConnection();
        });
}

void CompetitionIcon::toConnected() {
    _connected = true;
    // Cancels the offline retry; a connected icon is checked again on a return to the foreground.
    if (_nextCheck)
        _nextCheck = destroyOneDCObject(_nextCheck);
    if (_noConnectionSign)
        _noConnectionSign->setVisible(false);
    if (_noConnectionText)
        _noConnectionText->setVisible(false);
    // The timer is rebuilt on each successful check, so the countdown restarts from the manager's
    // current remaining time and not from a value that went stale in the background.
    destroyTimer();
    _timer = general::TimerElement::create(TIMER_MAX_WIDTH, TIMER_FONT_SIZE,
                                           project::util::TextUtil::WHITE);
    _timer->content->setPosition(adapt(154), adapt(240));
    _timer->content->setTouchable(false);
    content->addChild(_timer->content);
    const auto c = competition();
    _timer->StartTimer(static_cast<double>(c ? c->getTimeBeforeEnd() : 0));
    _timer->TimerExpiredEvent->addListener(this, &CompetitionIcon::onTimerExpired);
}

void CompetitionIcon::toNoConnection() {
    _connected = false;
    // The sign is made on first need and then only shown or hidden. If the library lacks it, the
    // next offline round tries again.
    if (!_noConnectionSign) {
        if (const auto lib = libraryDefault(); lib && lib->containsAnimation("icon_wifi_mc1")) {
            auto sign = drawAni("icon_wifi_mc1", false);
            // Shown still: off the clock, at its third frame.
            jugglerDefault()->remove(sign.get());
            // Frames count from 0, so index 2 needs at least three frames; a shorter movie stays
            // on its current one.
            if (sign->numFrames() > SIGN_FRAME)
                sign->goTo(SIGN_FRAME);
            sign->stop();
            move(10, 10);
            sign->setTouchable(false);
            _noConnectionSign = sign;
        }
    }
    if (_noConnectionSign)
        _noConnectionSign->setVisible(true);
    if (_noConnectionText)
        _noConnectionText->setVisible(true);
    destroyTimer();
    // A tap, a failed check or the foreground event can come here while a retry is pending.
    // Dropping the old one keeps a single chain of checks instead of several running side by side.
    if (_nextCheck)
        _nextCheck = destroyOneDCObject(_nextCheck);
    const std::weak_ptr<CompetitionIcon> weak =
        std::static_pointer_cast<CompetitionIcon>(shared_from_this());
    _nextCheck =
        addDelayedCall(MainJuggler::shared(), CHECK_INTERVAL, std::function<void()>([weak] {
                           auto self = weak.lock();
                           if (!self || self->isDisposed)
                               return;
                           // This call has already fired, so it is forgotten first; otherwise
                           // toNoConnection, reached through checkConnection, would destroy the
                           // delayed call while it is still running.
                           self->_nextCheck.reset();
                           self->checkConnection();
                       }));
}

void CompetitionIcon::destroyTimer() {
    if (!_timer)
        return;
    // The field is emptied before the timer is taken apart, so a nested call returns at the top,
    // while the local keeps the object alive until destroy is done.
    auto timer = std::move(_timer);
    _timer.reset();
    if (timer->TimerExpiredEvent)
        timer->TimerExpiredEvent->removeListener(this, &CompetitionIcon::onTimerExpired);
    if (timer->content)
        timer->content->removeFromParent();
    timer->destroy();
}

void CompetitionIcon::onTimerExpired() {
    // The manager notices the end and starts finalising the iteration.
    if (const auto c = competition())
        c->isEventAvailable();
    // Runs on a copy because the callback may destroy this icon, and destroy clears _onExpired. No
    // member may be used after the call.
    if (auto callback = _onExpired)
        callback();
}

void CompetitionIcon::onTouched() {
    if (_touchPending || isBlockingDialogOpen())
        return;
    _touchPending = true;
    const std::weak_ptr<CompetitionIcon> weak =
        std::static_pointer_cast<CompetitionIcon>(shared_from_this());
    bool online = false;
    Internet::checkConnection([&online] { online = true; });
    if (!online) {
        onTapFailed();
        return;
    }
    const auto c = competition();
    // Both conditions are needed for the leaderboard: a player who has seen the welcome but
    // gathered 0 gets the welcome dialog again.
    if (c && c->wasWelcomeDialogShown() && c->getGrabbedResourceCount() > 0) {
        // Server time is required on this path only; the welcome dialog opens without it.
        if (!isServerTimeReceived()) {
            onTapFailed();
            return;
        }
        if (_noConnectionSign)
            _noConnectionSign->setVisible(false);
        // The lock stays on until the manager answers: the first callback releases it after a
        // delay through onTapFailed, the second at once.
        c->showMainDialogWithData(
            [weak] {
                if (auto self = weak.lock(); self && !self->isDisposed)
                    self->onTapFailed();
            },
            [weak] {
                if (auto self = weak.lock(); self && !self->isDisposed)
                    self->_touchPending = false;
            });
        return;
    }
    if (const auto s = currentScreen())
        s->addDialog(dialog::Dialog::create<CompetitionWelcomeDialog>());
    // Also reached when there is no screen, so a tap that opened nothing does not leave the icon
    // locked.
    releaseTouchLater();
}

void CompetitionIcon::onTapFailed() {
    // Going offline also restarts the retries, so the icon recovers by itself once a check
    // succeeds.
    toNoConnection();
    if (const auto s = currentScreen())
        s->addDialog(dialog::Dialog::create<dialog::NoInternetDialog>());
    releaseTouchLater();
}

void CompetitionIcon::releaseTouchLater() {
    const std::weak_ptr<CompetitionIcon> weak =
        std::static_pointer_cast<CompetitionIcon>(shared_from_this());
    // A second tap within the 0.1 s is dropped by the test at the top of onTouched.
    addDelayedCall(MainJuggler::shared(), TAP_RELEASE_DELAY, std::function<void()>([weak] {
                       if (auto self = weak.lock(); self && !self->isDisposed)
                           self->_touchPending = false;
                   }));
}

void CompetitionIcon::freeze() {
    const auto movie = std::dynamic_pointer_cast<zentrope::display::Movie>(_figure);
    // Off the juggler the movie gets no more time and holds its current frame.
    if (movie)
        jugglerDefault()->remove(movie.get());
}

void CompetitionIcon::unfreeze() {
    const auto movie = std::dynamic_pointer_cast<zentrope::display::Movie>(_figure);
    // The contains test keeps an unfreeze without an earlier freeze from adding the movie twice.
    if (movie && !isDisposed && !jugglerDefault()->contains(movie.get()))
        jugglerDefault()->add(movie);
}

void CompetitionIcon::destroy() {
    if (isDisposed)
        return;
    // The listeners are registered with a raw this, so they are removed before the base class
    // tears the icon down.
    CompetitionFreezeController::remove(this);
    _onExpired = nullptr;
    if (_listensForForeground)
        if (const auto& activated = app().onActivatedEvent)
            activated->removeListener(this, &CompetitionIcon::onActivated);
    _listensForForeground = false;
    listenForServerTime(false);
    destroyTimer();
    _nextCheck.reset();
    _figure.reset();
    _noConnectionSign.reset();
    _noConnectionText.reset();
    QuickView::destroy();
}

}  // namespace project::specialEvents::competition
