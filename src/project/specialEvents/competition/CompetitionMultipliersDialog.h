#pragma once
// The competition's multipliers explanation, at its least: opening it counts the welcome and the
// multipliers as seen, asks the competition to activate the iteration and saves the record; it
// shows its panel, the happy snail and a close button, sliding in and out.
#include <memory>

#include "project/specialEvents/competition/CompetitionDialogCommonsBase.h"

namespace project::specialEvents::competition {

class CompetitionMultipliersDialog : public CompetitionDialogCommonsBase {
public:
    static constexpr int WIDTH = 1420;
    static constexpr int HEIGHT = 1138;

    CompetitionMultipliersDialog();

protected:
    void create() override;
};

}  // namespace project::specialEvents::competition
