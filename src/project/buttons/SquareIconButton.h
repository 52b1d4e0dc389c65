#pragma once
// The look of the level map's square icons: the shadow "icon_shadow1" stretched to 292 x 292 and
// the icon's base picture at (38, 38), both of the level-map atlas, the button's origin at the
// centre of that square so icons are placed by their centres. The base picture (and what a skin
// registers) takes the press tint; the shadow does not.
#include <memory>
#include <string>

#include "project/buttons/TouchButton.h"

namespace platform::display {
class Image;
}

namespace project::buttons {

class SquareIconButton : public TouchButton {
public:
    static constexpr double SIDE = 292;
    static constexpr double BASE_OFFSET = 38;

    SquareIconButton(std::string basePicture, Action touchFunction);

    const std::shared_ptr<platform::display::DisplayObject>& shadow() const { return _shadow; }
    const std::shared_ptr<platform::display::DisplayObject>& base() const { return _base; }
    const std::string& basePicture() const { return _basePicture; }

protected:
    void build() override;
    void createButtonBack() override;
    // A picture of the level-map atlas at a design point of the 292 square, tinted on press
    // when `tinted`.
    std::shared_ptr<platform::display::Image> addPicture(const std::string& name, double x,
                                                         double y, bool tinted);

    std::string _basePicture;
    std::shared_ptr<platform::display::DisplayObject> _shadow;
    std::shared_ptr<platform::display::DisplayObject> _base;
};

}  // namespace project::buttons
