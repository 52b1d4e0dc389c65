#pragma once
// One flying booster unit of the reward animation. Made empty and transparent at its start
// point, it fades in over the last 0.1 s of its delay; at the delay it shows its picture (with
// AddBoosterS) and flies in a straight line to its end point at SPEED, shrinking from 2 to 1.
// On landing it credits one booster of its name, writes the store and raises onEndPosEvent.
//
// The fade and the shrinking run on the main animation clock, the move on the property tween
// engine (real time).
#include <cstdint>
#include <memory>
#include <string>

#include "orrinFramework/util/EventSender.h"
#include "platform/display/Point.h"
#include "project/abstract/View.h"

namespace project::dialog::bonusAnimator {

class FlyingBonus2 : public abstract::View {
public:
    // Design units per second.
    static constexpr double SPEED = 1600;
    static constexpr double FADE = 0.1;
    static constexpr double START_SCALE = 2;

    static std::shared_ptr<FlyingBonus2> create(platform::display::Point startPos,
                                                platform::display::Point endPos,
                                                const std::string& boosterName, double delay);
    FlyingBonus2(platform::display::Point startPos, platform::display::Point endPos,
                 std::string boosterName, double delay);
    ~FlyingBonus2() override;

    const std::string& boosterName() const { return _boosterName; }
    const platform::display::Point& startPos() const { return _start; }
    const platform::display::Point& endPos() const { return _end; }
    bool isFlying() const { return _flying; }
    bool hasLanded() const { return _landed; }
    // Seconds of the flight: the distance in whole screen units over SPEED.
    double flightTime() const;
    // The landing pays a unit owed to that source of PendingGrants ("" for a plain credit).
    void setGrantSource(std::string source) { _grantSource = std::move(source); }
    void destroy() override;

    // False when the owner credited the boosters already (in one write before the flight).
    bool creditOnLanding = true;

    // Sender: the unit.
    const std::shared_ptr<orrinFramework::util::EventSender> onEndPosEvent =
        orrinFramework::util::EventSender::create(this);

private:
    void start();
    void fly();
    void land();

    platform::display::Point _start;
    platform::display::Point _end;
    std::string _boosterName;
    std::string _grantSource;
    double _delay;
    bool _flying = false;
    bool _landed = false;
    std::uint64_t _moveTween = 0;
};

}  // namespace project::dialog::bonusAnimator
