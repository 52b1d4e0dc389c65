#pragma once
// The competition's question over the pre-defeat offer: give the level up and lose its
// collected tiles? Its button gives up.
#include "project/dialog/ExitEventLevelDialog.h"

namespace project::specialEvents::competition {

class CompetitionPreDefeatExitDialog : public dialog::ExitEventLevelDialog {};

}  // namespace project::specialEvents::competition
