#pragma once
// The picture of another of the publisher's games in the map's bottom-right corner, fitted into
// 380 units, 16 units from the right edge and 32 from the bottom, pulsing, with an invisible
// button over it that opens the publisher's interstitial for that game. Without a promotion
// picture it stays empty and takes no taps.
#include <memory>

#include "project/abstract/View.h"
#include "project/specialEvents/competition/IFreezable.h"

namespace platform::display {
class Image;
}
namespace project::buttons {
class TouchButton;
}

namespace project::screen::levelPack {

class CrossPromo : public abstract::View, public specialEvents::competition::IFreezable {
public:
    static constexpr double MAX_SIDE = 380;
    static constexpr double RIGHT_MARGIN = 16;
    static constexpr double BOTTOM_MARGIN = 32;

    static std::shared_ptr<CrossPromo> create();

    bool hasImage() const { return _image != nullptr; }
    bool isAlive() const override { return !isDisposed; }
    void freeze() override;
    void unfreeze() override;

    const std::shared_ptr<platform::display::Image>& image() const { return _image; }
    const std::shared_ptr<buttons::TouchButton>& button() const { return _button; }

private:
    void build();
    void onTouched();

    std::shared_ptr<platform::display::Image> _image;
    std::shared_ptr<buttons::TouchButton> _button;
};

}  // namespace project::screen::levelPack
