#pragma once
// An offer icon of the level map (the deal, the push sale): the given base picture and, when
// named, an inner picture of the common atlas centred in the square, its longer side 140.
#include <string>

#include "project/buttons/FreezableSquareButton.h"

namespace project::buttons {

class LargeIconButton : public FreezableSquareButton {
public:
    static constexpr double INNER_SIDE = 140;

    static std::shared_ptr<LargeIconButton> create(const std::string& backPicture,
                                                   const std::string& innerPicture,
                                                   Action touchFunction) {
        return make<LargeIconButton>(backPicture, innerPicture, std::move(touchFunction));
    }
    LargeIconButton(std::string backPicture, std::string innerPicture, Action touchFunction);

    const std::shared_ptr<platform::display::DisplayObject>& inner() const { return _inner; }

protected:
    void createInButtonContent() override;

    std::string _innerPicture;
    std::shared_ptr<platform::display::DisplayObject> _inner;
};

}  // namespace project::buttons
