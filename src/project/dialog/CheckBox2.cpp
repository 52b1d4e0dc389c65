/*
 * A touch button with a tick over it that flips on each touch and reports through onValueChanged.
 * Boxes are made with create(), because build() calls shared_from_this(), which needs an owning
 * shared_ptr and so cannot run in the constructor.
 */
#include "project/dialog/CheckBox2.h"

#include "project/buttons/TouchButton.h"
#include "project/util/ImageUtil.h"

namespace project::dialog {

std::shared_ptr<CheckBox2> CheckBox2::create(platform::display::Point pos) {
    auto box = std::make_shared<CheckBox2>(pos);
    box->build();
    return box;
}

void CheckBox2::build() {
    createContent();
    const std::weak_ptr<CheckBox2> weak = std::static_pointer_cast<CheckBox2>(shared_from_this());
    _button =
        buttons::TouchButton::create("defeatCircle", "", platform::display::Point{0, 0}, [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->onTouched();
        });
    content->addChild(_button);
    _tick = util::ImageUtil::createGraphics("defeatPlus", false);
    if (_tick) {
        _tick->setTouchable(false);
        // The button's position is taken as its centre, so the tick moves back by half its size.
        _tick->setPosition(_button->x() - _tick->width() / 2, _button->y() - _tick->height() / 2);
        content->addChild(_tick);
        _tick->setVisible(false);
    }
    content->setPosition(adaptSize(_pos.x), adaptSize(_pos.y));
}

bool CheckBox2::isTickShown() const {
    return _tick && _tick->visible();
}

// Sends no event, so code can set the state without calling the listeners.
void CheckBox2::setSelected(bool value) {
    _selected = value;
    if (_tick)
        _tick->setVisible(value);
}

void CheckBox2::onTouched() {
    // Changed before the event, so listeners already read the new value.
    setSelected(!_selected);
    onValueChanged->dispatch();
}

void CheckBox2::destroy() {
    if (isDisposed)
        return;
    onValueChanged->removeAllListeners();
    if (_button)
        _button->destroy();
    _button.reset();
    _tick.reset();
    View::destroy();
}

}  // namespace project::dialog
