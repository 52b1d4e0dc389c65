#include "project/editor/PersonDialog.h"

#include "platform/display/Sprite.h"
#include "project/buttons/LargeButton.h"
#include "project/data/AppData.h"

namespace project::editor {

void PersonDialog::build() {
    _dWidth = static_cast<int>(adapt(900));
    _dHeight = static_cast<int>(adapt(300 + 200 * PERSONS.size()));
    createBlackBack();
    createPanel();
    createDialogNew();
    createTitle("Who are you?");
    const std::weak_ptr<PersonDialog> weak = weakSelf<PersonDialog>();
    double y = adapt(220);
    for (const char* person : PERSONS) {
        auto button = buttons::LargeButton::create(
            true, 600, platform::display::Point{(_dWidth - adapt(600)) / 2, y}, person,
            [weak, name = std::string(person)] {
                if (auto self = weak.lock(); self && !self->isDisposed && self->isResponsive())
                    self->choose(name);
            });
        _panel->addChild(button);
        _personButtons.push_back(button);
        y += adapt(200);
    }
}

void PersonDialog::choose(const std::string& person) {
    if (const auto& data = appData()) {
        data->personId = person;
        data->write();
    }
    for (const auto& b : _personButtons)
        b->removeListener();
    onClose();
}

void PersonDialog::destroy() {
    if (isDisposed)
        return;
    for (const auto& b : _personButtons)
        b->destroy();
    _personButtons.clear();
    Dialog::destroy();
}

}  // namespace project::editor
