#pragma once
// The celebration figure of the gift quest's complete dialog: a looping movie, enlarged.
#include "project/location/QuickView.h"

namespace project::specialEvents::xmasGift::complete {

class SantaAnimationElement : public location::QuickView {
public:
    static constexpr const char* MOVIE = "santa_complete_animation_new";
    static constexpr double SCALE = 1.498;
    // Built on the container at (x, y) design units.
    void build(const std::shared_ptr<platform::display::DisplayObjectContainer>& parent, double x,
               double y);
};

}  // namespace project::specialEvents::xmasGift::complete
