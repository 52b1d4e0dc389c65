/*
 * Keeps the extra picture's name from construction until the content is built; an empty name adds
 * nothing, and extra() then stays null.
 */
#include "project/buttons/FacebookSquareButton.h"

#include "platform/display/Image.h"

namespace project::buttons {

FacebookSquareButton::FacebookSquareButton(Action touchFunction, std::string extraPicture)
    : FreezableSquareButton(BASE, std::move(touchFunction)),
      _extraPicture(std::move(extraPicture)) {}

void FacebookSquareButton::createInButtonContent() {
    if (!_extraPicture.empty())
        _extra = addPicture(_extraPicture, 156, 152, true);
}

}  // namespace project::buttons
