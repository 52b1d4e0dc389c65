#pragma once
// The level map's Facebook icon: the base "fb_icon" and, when named, an extra picture of the
// level-map atlas at (156, 152) (the gift badge until the player has once connected).
#include <string>

#include "project/buttons/FreezableSquareButton.h"

namespace project::buttons {

class FacebookSquareButton : public FreezableSquareButton {
public:
    static constexpr const char* BASE = "fb_icon";

    static std::shared_ptr<FacebookSquareButton> create(Action touchFunction,
                                                        const std::string& extraPicture = "") {
        return make<FacebookSquareButton>(std::move(touchFunction), extraPicture);
    }
    FacebookSquareButton(Action touchFunction, std::string extraPicture = "");

    const std::shared_ptr<platform::display::DisplayObject>& extra() const { return _extra; }

protected:
    void createInButtonContent() override;

    std::string _extraPicture;
    std::shared_ptr<platform::display::DisplayObject> _extra;
};

}  // namespace project::buttons
