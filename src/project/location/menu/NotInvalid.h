#pragma once
// The short-lived sign shown on a tile a bomb cannot change: it stands for 0.5 s, then fades
// out over 0.5 s on the property tween engine (which runs through a pause) and ends itself.
#include <memory>

#include "platform/display/Point.h"
#include "project/abstract/View.h"

namespace project::location::menu {

class NotInvalid : public abstract::View {
public:
    static constexpr double DELAY = 0.5;
    static constexpr double TIME = 0.5;

    // point: the cell's centre in the tile layer.
    explicit NotInvalid(platform::display::Point point) : _point(point) {}
    static std::shared_ptr<NotInvalid> create(platform::display::Point point);
    void destroy() override;

private:
    void build();
    platform::display::Point _point;
};

}  // namespace project::location::menu
