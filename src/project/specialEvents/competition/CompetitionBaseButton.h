#pragma once
// The competition's play-button base: a back and a front container with three glares on the
// back that swing to a pressed pose with the press and come back on release.
#include <memory>

#include "project/buttons/newButtons/ButtonBase.h"

namespace project::specialEvents::competition {

class CompetitionBaseButton : public buttons::newButtons::ButtonBase {
public:
    struct GlarePose {
        double x, y, scaleX, scaleY, rotation, alpha;  // design units, degrees
    };
    // Rest and pressed poses of the three glares ("blik_btn", "blik_btn", "blik_btn2"), from the
    // back's centre.
    static constexpr GlarePose REST[3] = {
        {150, -60, 1.04, 1.19, 25, 1}, {176, -12, 0.35, 0.66, 55, 1}, {-150, 60, 0.63, 0.63, 0, 1}};
    static constexpr GlarePose PRESSED[3] = {{130, -50, 1.41, 1.31, -4, 0.45},
                                             {160, 0, 0.24, 0.45, 20, 0.25},
                                             {-130, 50, 0.45, 0.45, 25, 0.35}};

    explicit CompetitionBaseButton(Action touchFunction = {}, Atlas atlas = nullptr);

    const std::shared_ptr<platform::display::Image>& glare(int i) const {
        return i == 0 ? _blick1 : i == 1 ? _blick2 : _blick3;
    }
    void destroy() override;

protected:
    void onTouch() override;
    void onUnTouch() override;
    // Adds the glares on top of the back (call after the back's art).
    void addGlares();

private:
    void pose(const GlarePose (&poses)[3]);
    platform::display::Point _centre{};  // the back's centre, design units
};

}  // namespace project::specialEvents::competition
