#pragma once
// A visual object made in a second phase and placed by a point in design units.
#include "platform/display/Point.h"

namespace project::abstract::interfaces {

class IView {
public:
    virtual ~IView() = default;
    virtual void create() = 0;
    virtual void destroy() = 0;
    virtual void setPosition(const platform::display::Point& point) = 0;
};

}  // namespace project::abstract::interfaces
