#pragma once
// A small star spark of the countdown bar: a star that comes back draws ten sparks flying in to
// it (StarIn), a star that goes out ten flying away (StarOut). Each is an engine element that
// ends itself after its flight on the level clock.
#include <memory>

#include "platform/display/Point.h"
#include "project/abstract/View.h"

namespace platform::display {
class DisplayObjectContainer;
}

namespace project::location::menu {

class StarSpark : public abstract::View {
public:
    static constexpr int COUNT = 10;
    static constexpr double TIME = 0.5;
    static constexpr double DISTANCE = 100;

    // Ten sparks of the star at `position` (design units along the bar), added to the engine.
    static void burst(const std::shared_ptr<platform::display::DisplayObjectContainer>& bar,
                      double position, bool inward);

    StarSpark(bool inward, double angleDegrees);
    void destroy() override;

protected:
    void start(const std::shared_ptr<platform::display::DisplayObjectContainer>& bar,
               platform::display::Point sparkPoint);

private:
    bool _inward;
    double _angle;
};

}  // namespace project::location::menu
