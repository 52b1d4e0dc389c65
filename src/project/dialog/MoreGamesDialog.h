#pragma once
// The cross-promotion window: the promoted game's full-screen picture on a framed panel with a
// close button. Opened by a tap on a dialog's promotion picture.
#include <memory>

#include "project/dialog/Dialog.h"

namespace platform::display {
class Texture;
}

namespace project::dialog {

class MoreGamesDialog : public Dialog {
public:
    // The picture's longer side on the panel (design units).
    static constexpr double PICTURE_SIDE = 1100;
    // The frame around the picture (design units).
    static constexpr double BORDER = 60;

    explicit MoreGamesDialog(std::shared_ptr<platform::display::Texture> picture);

    const std::shared_ptr<platform::display::Image>& picture() const { return _picture; }

protected:
    void build() override;

private:
    std::shared_ptr<platform::display::Texture> _texture;
    std::shared_ptr<platform::display::Image> _picture;
};

}  // namespace project::dialog
