#pragma once
// The "shuffling" banner of a reshuffle. It derives from the dialog base but is an element of the
// level's engine on the level's game-menu layer, not one of the screen's dialogs, and pauses
// nothing. It slides down from the top edge (0.4 s, level clock), stays FRAMES engine steps
// (the slide-in included), then slides back up and sets its shouldDestroy; the level's
// shufflingDialog field holds it meanwhile. A reshuffle while it stays restarts the count.
#include <memory>

#include "project/dialog/Dialog.h"

namespace project::dialog {

class ShufflingDialog : public Dialog {
public:
    static constexpr int FRAMES = 80;
    static constexpr double SLIDE_TIME = 0.4;

    static std::shared_ptr<ShufflingDialog> create() { return Dialog::create<ShufflingDialog>(); }

    // The count starts again from 0.
    void goOnShowing() { _count = 0; }
    void step() override;
    void destroy() override;

    int count() const { return _count; }
    bool isLeaving() const { return _leaving; }
    const std::shared_ptr<platform::display::Sprite>& banner() const { return _banner; }

protected:
    void build() override;
    void startDestroy() override;
    void onRemove() override;

private:
    std::shared_ptr<platform::tween::Juggler> clock() const;

    std::shared_ptr<platform::display::Sprite> _banner;
    int _count = 0;
    bool _leaving = false;
};

}  // namespace project::dialog
