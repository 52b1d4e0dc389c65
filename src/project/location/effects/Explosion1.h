#pragma once
// The explosion of a bomb: the movie "explosion1" played once at its authored size in the
// effect layer on the level animation clock; the effect ends with the movie.
#include <memory>

#include "platform/display/Point.h"
#include "project/abstract/View.h"

namespace zentrope::display {
class Movie;
}

namespace project::location::effects {

class Explosion1 : public abstract::View {
public:
    // Seconds the effect lasts when the movie is missing (a board without art).
    static constexpr double NO_ART_TIME = 0.5;

    explicit Explosion1(platform::display::Point pos);
    static std::shared_ptr<Explosion1> start(platform::display::Point pos);
    void destroy() override;

private:
    void build();
    void onEnd();

    platform::display::Point _pos;
    std::shared_ptr<zentrope::display::Movie> _movie;
};

}  // namespace project::location::effects
