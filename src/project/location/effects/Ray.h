#pragma once
// A colour bomb's ray at one tile: after its delay it grows from the colour bomb to the target
// at 5000 design units a second, acts on the target, and retracts into it; then removeEvent.
// Not an engine element: the colour bomb makes, starts and keeps it. Runs on the level
// animation clock.
#include <memory>
#include <string>

#include "orrinFramework/util/EventSender.h"
#include "platform/display/Point.h"
#include "project/abstract/View.h"

namespace platform::display {
class Image;
}

namespace project::location::effects {

class Ray : public abstract::View {
public:
    static constexpr int SPEED = 5000;
    static constexpr double FORCED_DELAY = 0.9;

    Ray(int i, int j, platform::display::Point startPos, platform::display::Point endPoint,
        double delay);

    // Shows the ray and starts it.
    void init();
    void destroy() override;

    bool forceDelay = false;
    // Raised with the ray as sender once it has retracted.
    std::shared_ptr<orrinFramework::util::EventSender> removeEvent;

    double delay() const { return _delay; }
    int distance() const { return _distance; }
    double time() const { return _time; }
    int targetRow() const { return _i; }
    int targetColumn() const { return _j; }

protected:
    virtual void rayAction();

    int _i;
    int _j;
    std::string _imageStr = "ray";

private:
    void onDelayEnded();
    void onGrown();
    void onRetracted();

    platform::display::Point _start;
    platform::display::Point _end;
    double _delay;
    int _distance = 0;
    double _time = 0;
    double _fullScaleX = 0;
    std::shared_ptr<platform::display::Image> _picture;
};

}  // namespace project::location::effects
