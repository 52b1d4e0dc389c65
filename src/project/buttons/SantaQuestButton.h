#pragma once
// The picture of the gift quest's icon on the level map: the base "icon_event_base", a blue name
// plate with the quest's name under it, and the availability sign in the top-right corner, made
// the first time it is shown. The gift quest's map icon makes and drives it.
#include <memory>

#include "project/buttons/SquareIconButton.h"

namespace platform::display {
class Sprite;
class TextField;
}  // namespace platform::display

namespace project::buttons {

class SantaQuestButton : public SquareIconButton {
public:
    static constexpr const char* BASE = "icon_event_base";

    static std::shared_ptr<SantaQuestButton> create(Action touchFunction) {
        return make<SantaQuestButton>(std::move(touchFunction));
    }
    explicit SantaQuestButton(Action touchFunction)
        : SquareIconButton(BASE, std::move(touchFunction)) {}

    void showAvailableSign();
    void hideAvailableSign();

    const std::shared_ptr<platform::display::DisplayObject>& availableSign() const { return _sign; }
    const std::shared_ptr<platform::display::Sprite>& namePlate() const { return _plate; }
    const std::shared_ptr<platform::display::TextField>& name() const { return _name; }

protected:
    void createInButtonContent() override;

    std::shared_ptr<platform::display::DisplayObject> _sign;
    std::shared_ptr<platform::display::Sprite> _plate;
    std::shared_ptr<platform::display::TextField> _name;
};

}  // namespace project::buttons
