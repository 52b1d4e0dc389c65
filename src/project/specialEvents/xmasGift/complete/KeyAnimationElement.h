#pragma once
// The won key of the gift quest's complete dialog before it flies: a looping movie that fades
// out and destroys itself when the key takes off.
#include "project/location/QuickView.h"

namespace project::specialEvents::xmasGift::complete {

class KeyAnimationElement : public location::QuickView {
public:
    static constexpr const char* MOVIE = "key_animations";
    static constexpr double HIDE_TIME = 0.3;
    void build(const std::shared_ptr<platform::display::DisplayObjectContainer>& parent, double x,
               double y);
    // Fades out, then destroys itself; a second call does nothing.
    void startHideKey();
    bool isHiding() const { return _hiding; }

private:
    bool _hiding = false;
};

}  // namespace project::specialEvents::xmasGift::complete
