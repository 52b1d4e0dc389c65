#pragma once
// An animated button around a display object made elsewhere (the rate-us faces wrap a static
// movie): a press squashes the picture inside the button, or the whole button when centred.
// Nothing is tinted.
#include <memory>

#include "project/buttons/base/AnimatedButton.h"

namespace project::buttons::base {

class DisplayContainerButton : public AnimatedButton {
public:
    static std::shared_ptr<DisplayContainerButton> create(
        std::shared_ptr<platform::display::DisplayObject> backContainer, Pos pos = std::nullopt,
        Action touchFunction = {}, bool isCentered = false) {
        return make<DisplayContainerButton>(std::move(backContainer), pos, std::move(touchFunction),
                                            isCentered);
    }
    DisplayContainerButton(std::shared_ptr<platform::display::DisplayObject> backContainer,
                           Pos pos = std::nullopt, Action touchFunction = {},
                           bool isCentered = false);

    void animButtonCentered(const std::shared_ptr<platform::display::DisplayObject>& object) const {
        animScaleOnly(object);
    }
    const std::shared_ptr<platform::display::DisplayObject>& backDisplay() const {
        return _backDisplay;
    }

protected:
    void build() override;
    void createButtonBack() override;
    void animateButton() override;

    std::shared_ptr<platform::display::DisplayObject> _backDisplay;
    bool _isCentered;
};

}  // namespace project::buttons::base
