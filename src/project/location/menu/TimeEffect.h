#pragma once
// The overlay of the time booster's refill: the screen dims except the countdown bar's column
// (the dimmed pieces take touches, so the board cannot be played meanwhile), and a big clock
// spins in, pulses while the bar fills and spins away.
//
// Arrival and departure run on the main animation clock (they go on while the level is paused);
// the pulse runs on the level clock. The icon's holder is tweened whether or not its picture
// exists, so the overlay keeps its timing without art.
#include <memory>

#include "platform/display/Point.h"
#include "project/abstract/View.h"
#include "project/location/menu/ITimeEffect.h"
#include "project/location/menu/StarProgress.h"

namespace platform::display {
class Sprite;
}

namespace project::location::menu {

class TimeEffect : public abstract::View, public ITimeEffect {
public:
    // The backdrop's fade, seconds.
    static constexpr double TIME = 0.2;
    static constexpr double ICON_TIME = 0.5;
    static constexpr double BACKDROP_ALPHA = 0.7;

    explicit TimeEffect(StarProgress::Column bar);
    ~TimeEffect() override;
    // Makes the content on the level's menu layer and starts both arrivals.
    static std::shared_ptr<TimeEffect> create(StarProgress::Column bar);

    void removeTimeEffect() override;
    const EventPtr& appearedEvent() const override { return _appearedEvent; }
    const EventPtr& disappearedEvent() const override { return _disappearedEvent; }
    bool shouldDestroy() const override { return abstract::View::shouldDestroy(); }
    void setShouldDestroy(bool value) override { abstract::View::setShouldDestroy(value); }
    void destroy() override;

    // The three dimming pieces in stage units (left, right, below the bar).
    const std::shared_ptr<platform::display::Sprite>& backdrop() const { return _backdrop; }
    bool isAppeared() const { return _appeared; }

protected:
    void build();
    virtual void createTimeIcon();
    void onAppearedTimeIcon();
    void onDisappearedTimeIcon();
    // Spins the icon in from `fromScale` to `toScale` in ICON_TIME.
    void arrive(const char* picture, double fromScale, double toScale);
    void pulse(double toScale);

    StarProgress::Column _bar;
    std::shared_ptr<platform::display::Sprite> _backdrop;
    std::shared_ptr<platform::display::Sprite> _icon;
    bool _appeared = false;
    bool _leaving = false;

private:
    void untweenAll();

    EventPtr _appearedEvent;
    EventPtr _disappearedEvent;
};

}  // namespace project::location::menu
