#pragma once
// The competition's icon in the level map's left column while an iteration runs: the looping
// figure over a plate with the iteration's countdown, or, while the connection or the server
// time is missing, a no-connection sign and "----" (checked again every second and on every
// return to the foreground). A tap opens the welcome or, once the player has scored, the group
// leaderboard. Its figure stops while the leaderboard shows.
#include <functional>
#include <memory>

#include "orrinFramework/util/EventSender.h"
#include "project/location/QuickView.h"
#include "project/specialEvents/competition/IFreezable.h"

namespace platform::display {
class TextField;
}
namespace project::specialEvents::general {
class TimerElement;
}

namespace project::specialEvents::competition {

class CompetitionIcon : public location::QuickView, public IFreezable {
public:
    static constexpr int TIMER_MAX_WIDTH = 190;
    static constexpr double TIMER_FONT_SIZE = 46;
    static constexpr double CHECK_INTERVAL = 1.0;
    static constexpr double TAP_RELEASE_DELAY = 0.1;
    static constexpr int SIGN_FRAME = 2;

    static std::shared_ptr<CompetitionIcon> create();
    CompetitionIcon();

    // Called once the countdown ran out (after the manager has been told).
    void setTimerExpiredCallback(std::function<void()> callback);
    bool isAlive() const override { return !isDisposed; }
    void freeze() override;
    void unfreeze() override;
    void destroy() override;

    // What a tap does (the invisible button over the icon calls it).
    void onTouched();

    // For tests: what it shows.
    bool isConnected() const { return _connected; }
    bool isTouchPending() const { return _touchPending; }
    const std::shared_ptr<general::TimerElement>& timer() const { return _timer; }
    const std::shared_ptr<platform::display::TextField>& noConnectionText() const {
        return _noConnectionText;
    }
    const DisplayPtr& noConnectionSign() const { return _noConnectionSign; }
    const DisplayPtr& figure() const { return _figure; }

private:
    void build();
    void checkConnection();
    void onActivated();
    void listenForServerTime(bool on);
    void toConnected();
    void toNoConnection();
    void destroyTimer();
    void onTimerExpired();
    void releaseTouchLater();
    void onTapFailed();

    DisplayPtr _figure;
    DisplayPtr _noConnectionSign;
    std::shared_ptr<platform::display::TextField> _noConnectionText;
    std::shared_ptr<general::TimerElement> _timer;
    std::shared_ptr<project::abstract::DCObject> _nextCheck;
    std::function<void()> _onExpired;
    bool _connected = false;
    bool _touchPending = false;
    bool _listensForTime = false;
    bool _listensForForeground = false;
};

}  // namespace project::specialEvents::competition
