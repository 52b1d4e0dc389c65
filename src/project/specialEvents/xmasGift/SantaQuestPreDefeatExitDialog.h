#pragma once
// The gift quest's question over the pre-defeat offer: leave the event level? Its button leads
// to the level map (no defeat dialog on that road).
#include "project/dialog/ExitEventLevelDialog.h"

namespace project::specialEvents::xmasGift {

class SantaQuestPreDefeatExitDialog : public dialog::ExitEventLevelDialog {};

}  // namespace project::specialEvents::xmasGift
