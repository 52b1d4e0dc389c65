#pragma once
// The level map's shop icon: the base "icon_3_base" and nothing more.
#include "project/buttons/FreezableSquareButton.h"

namespace project::buttons {

class BigShopButton : public FreezableSquareButton {
public:
    static constexpr const char* BASE = "icon_3_base";

    static std::shared_ptr<BigShopButton> create(Action touchFunction) {
        return make<BigShopButton>(std::move(touchFunction));
    }
    explicit BigShopButton(Action touchFunction)
        : FreezableSquareButton(BASE, std::move(touchFunction)) {}
};

}  // namespace project::buttons
