#include "project/dialog/MoreGamesDialog.h"

#include <algorithm>

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"

namespace project::dialog {

MoreGamesDialog::MoreGamesDialog(std::shared_ptr<platform::display::Texture> picture)
    : _texture(std::move(picture)) {}

void MoreGamesDialog::build() {
    // The picture fitted into a square of PICTURE_SIDE, the panel around it.
    double scale = 1;
    if (_texture && _texture->width() > 0 && _texture->height() > 0)
        scale = adapt(PICTURE_SIDE) / std::max(_texture->width(), _texture->height());
    const double w = _texture ? _texture->width() * scale : adapt(PICTURE_SIDE);
    const double h = _texture ? _texture->height() * scale : adapt(PICTURE_SIDE);
    _dWidth = static_cast<int>(w + 2 * adapt(BORDER));
    _dHeight = static_cast<int>(h + 2 * adapt(BORDER));
    createBlackBack();
    createPanel();
    createDialogNew();
    if (_texture) {
        _picture = platform::display::Image::create(_texture);
        _picture->setScale(scale);
        _picture->setPosition(adapt(BORDER), adapt(BORDER));
        _picture->setTouchable(false);
        _panel->addChild(_picture);
    }
    createCloseButton();
}

}  // namespace project::dialog
