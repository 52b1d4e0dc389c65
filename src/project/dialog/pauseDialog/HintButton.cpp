/*
 * Steps the hint delay round a fixed list and shows the present choice on a button that is
 * rebuilt, not relabelled. The constructor turns the stored delay into an index; a tap advances
 * that index, stores the matching delay, announces it, builds the next button and then writes the
 * store. The container is held weakly, and once it or this controller has gone no new button is
 * built.
 */
#include "project/dialog/pauseDialog/HintButton.h"

#include <algorithm>
#include <string>

#include "platform/display/DisplayObjectContainer.h"
#include "project/buttons/LargeButton.h"
#include "project/data/AppData.h"

namespace project::dialog::pauseDialog {

std::shared_ptr<HintButton> HintButton::create(
    const std::shared_ptr<platform::display::DisplayObjectContainer>& parent,
    platform::display::Point point) {
    auto b = std::make_shared<HintButton>(parent, point);
    // Cannot move into the constructor: defineHint calls shared_from_this(), which works only once
    // make_shared has returned an owner.
    b->defineHint();
    return b;
}

HintButton::HintButton(const std::shared_ptr<platform::display::DisplayObjectContainer>& parent,
                       platform::display::Point point)
    : _parent(parent), _point(point) {
    const auto& data = appData();
    const std::int32_t stored = data ? data->hintTime : HINT_TIMES[0];
    const auto found = std::find(HINT_TIMES.begin(), HINT_TIMES.end(), stored);
    // A value the list does not hold (a damaged store) shows the first delay.
    _hintIndex =
        found == HINT_TIMES.end() ? 0 : static_cast<std::int32_t>(found - HINT_TIMES.begin());
}

void HintButton::defineHint() {
    const auto parent = _parent.lock();
    if (isDisposed || !parent)
        return;
    if (hintBtn) {
        hintBtn->removeFromParent();
        hintBtn->destroy();
    }
    // Index 3 is the -1 entry and gets the "off" caption; index 1, for example, gives "5 " and the
    // word for seconds.
    const bool on = _hintIndex < 3;
    const std::string caption =
        on ? std::to_string(HINT_TIMES[static_cast<std::size_t>(_hintIndex)]) + " " + getText("sec")
           : getText("off");
    const std::weak_ptr<HintButton> weak = std::static_pointer_cast<HintButton>(shared_from_this());
    hintBtn =
        buttons::LargeButton::create(on, WIDTH, platform::display::Point{0, 0}, caption, [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->onHintTouched();
        });
    hintBtn->setScale(SCALE);
    hintBtn->setPosition(adaptSize(_point.x), adaptSize(_point.y));
    parent->addChild(hintBtn);
    hintChangedEvent->dispatch();
}

void HintButton::onHintTouched() {
    setHintIndex(_hintIndex + 1);
    if (const auto& data = appData()) {
        // Set before the dispatch, so that listeners read the new delay. From index 3 the step to
        // 4 wraps to 0, and 3 is stored.
        data->hintTime = HINT_TIMES[static_cast<std::size_t>(_hintIndex)];
        if (data->hintsAreChanged)
            data->hintsAreChanged->dispatch();
    }
    defineHint();
    if (const auto& data = appData())
        data->write();
}

void HintButton::destroy() {
    if (isDisposed)
        return;
    hintChangedEvent->destroy();
    if (hintBtn) {
        hintBtn->removeFromParent();
        hintBtn->destroy();
    }
    hintBtn.reset();
    Controller::destroy();
}

}  // namespace project::dialog::pauseDialog
