#pragma once
// Scores a lost or abandoned level by the win rule at the moment of failure, counts it in the
// day's statistics and sends the failure row. The defeat dialogs and the pause dialog's exit to
// the level map call it once.
#include "project/abstract/Controller.h"

namespace project::location {

class FailuresDataCalculator : public abstract::Controller {
public:
    void calculateFailure();
};

}  // namespace project::location
