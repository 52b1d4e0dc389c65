/*
 * Builds one button from the movie its subclass names and puts it on the panel handed over
 * beforehand; destroy takes it off again and lets go of the movie and the panel.
 */
#include "project/dialog/rateUs/BaseRateButton.h"

#include <stdexcept>

#include "orrinFramework/display/Free.h"
#include "project/app/Application.h"
#include "project/buttons/base/DisplayContainerButton.h"
#include "zentrope/display/LibraryZentrope.h"

namespace project::dialog::rateUs {

void BaseRateButton::create() {
    if (!_panel)
        throw std::runtime_error("set _panel first");
    const auto& library = app().gameLib;
    const std::string name = getIconName();
    if (library && library->containsStaticMovie(name))
        _movie = library->createDisplayObject(name);
    // With no library, or no movie of that name, an empty sprite stands in, so the button is still
    // made and placed.
    if (!_movie)
        _movie = platform::display::Sprite::create();
    _movie->setTouchable(true);
    std::function<void()> action = _callBack;
    if (!action) {
        // A strong pointer here would let the object keep itself alive through its own button's
        // action.
        const std::weak_ptr<BaseRateButton> weak =
            std::static_pointer_cast<BaseRateButton>(shared_from_this());
        action = [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->onButtonTouch();
        };
    }
    _button = buttons::base::DisplayContainerButton::create(_movie, _position, std::move(action));
    _panel->addChild(_button);
}

void BaseRateButton::destroy() {
    if (isDisposed)
        return;
    if (_button) {
        _button->removeFromParent();
        _button->destroy();
    }
    _button.reset();
    _movie = orrinFramework::display::free(_movie);
    _panel.reset();
    View::destroy();
}

}  // namespace project::dialog::rateUs
