#pragma once
// A square map icon that pulses on the level map: the competition's leaderboard freezes it by
// asking the current level map to stop its pulse, and unfreezes it by asking for the pulse again.
#include "project/buttons/SquareIconButton.h"
#include "project/specialEvents/competition/IFreezable.h"

namespace project::buttons {

class FreezableSquareButton : public SquareIconButton,
                              public specialEvents::competition::IFreezable {
public:
    using SquareIconButton::SquareIconButton;

    // While the current screen is a level map that is not disposed.
    bool isAlive() const override;
    void freeze() override;
    void unfreeze() override;
};

}  // namespace project::buttons
