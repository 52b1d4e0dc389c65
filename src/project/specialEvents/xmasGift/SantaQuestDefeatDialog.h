#pragma once
// The end of a lost gift quest level. It shows no window: it stamps the failure on the slot
// played (the next try waits from now), records the failure in the play statistics and the cloud
// row, and changes to the level map, which reopens the gift quest's main dialog.
#include "project/dialog/Dialog.h"

namespace project::specialEvents::xmasGift {

class SantaQuestDefeatDialog : public dialog::Dialog {
public:
    // The slot was stamped (a quest level was launched and its slot was there).
    bool stampedSlot() const { return _stamped; }

protected:
    void build() override;

private:
    bool _stamped = false;
};

}  // namespace project::specialEvents::xmasGift
