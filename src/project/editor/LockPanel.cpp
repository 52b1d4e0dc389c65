#include "project/editor/LockPanel.h"

#include "project/app/Application.h"
#include "project/buttons/TouchButton.h"
#include "project/util/ButtonUtil.h"
#include "zentrope/display/MovieFactory.h"
#include "zentrope/display/StaticMovie.h"

namespace project::editor {

std::shared_ptr<buttons::TouchButton> LockPanel::makeButton() {
    const std::weak_ptr<LockPanel> weak = std::static_pointer_cast<LockPanel>(shared_from_this());
    auto button = util::ButtonUtil::createButton("editor_chain_frame", "", std::nullopt, [weak] {
        if (auto self = weak.lock())
            self->onMainButton();
    });
    // Placed by its centre.
    button->alignPivot();
    const auto& lib = app().gameLib;
    if (choice() > 0 && lib) {
        try {
            auto lock = zentrope::display::MovieFactory::createStaticMovie(
                choice() == 1 ? "lock1" : "lock2", lib);
            lock->setScale(0.7);
            lock->setTouchable(false);
            button->addChild(lock);
            // Centred on the back by its drawn bounds, wherever the movie has its origin.
            const auto b = lock->getBounds(button.get());
            lock->setX(lock->x() + button->width() / 2 / button->scaleX() - (b.x + b.width / 2));
            lock->setY(lock->y() + button->height() / 2 / button->scaleY() - (b.y + b.height / 2));
        } catch (const std::exception&) {
            // A library without the lock draws the frame alone.
        }
    }
    return button;
}

}  // namespace project::editor
