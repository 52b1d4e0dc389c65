#pragma once
// The competition's multiplier badge on a level button or a level-end dialog: the plate, the
// iteration's tile and "x" with the multiplier a win there earns, the text pulsing for good.
// It grows in upright from a tilt and may shrink away tilting the other way.
#include <memory>
#include <string_view>
#include <vector>

#include "project/location/QuickView.h"

namespace platform::display {
class TextField;
}

namespace project::specialEvents::competition {

class CompetitionMultiplierElement : public location::QuickView {
public:
    static constexpr double PULSE_UP = 1.1;
    static constexpr double PULSE_DOWN = 0.9;
    static constexpr double PULSE_TIME = 0.2;
    static constexpr double TILT_DEGREES = 25;
    static constexpr double TURN_TIME = 0.5;
    static constexpr double TILE_SCALE = 0.7;
    static constexpr int LEFT_OUTSIDE = 170;
    static constexpr int RIGHT_INSIDE = 36;
    static constexpr int BELOW_TOP = 70;

    static std::shared_ptr<CompetitionMultiplierElement> create(int value);
    explicit CompetitionMultiplierElement(int value);

    void setScale(double scale);
    double defaultScale() const { return _defaultScale; }
    void appear(double delaySec = 0);
    // Shrinks away, then destroys itself.
    void disappear();
    // At the first present object: beside its left edge or inside its right edge. Any other
    // alignment fails with "Align most be either Align.LEFT or Align.RIGHT".
    void moveToFirstExistingButton(
        const std::vector<std::shared_ptr<platform::display::DisplayObject>>& buttons,
        std::string_view horizontalAlign = "left");
    void setHorizontalOffset(int value) { _horizontalOffset = value; }
    void destroy() override;

    int value() const { return _value; }
    const std::shared_ptr<platform::display::TextField>& multiplierText() const {
        return _multiplierTF;
    }

private:
    void build();
    void pulse(bool up);

    int _value;
    double _defaultScale = 1;
    int _horizontalOffset = 0;
    std::shared_ptr<platform::display::TextField> _multiplierTF;
};

}  // namespace project::specialEvents::competition
