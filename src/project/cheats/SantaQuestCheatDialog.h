#pragma once
// The developer's gift quest cheats: keys, the level and chest slots of the saved record (each
// change written at once), a fresh request of the remote configuration, and the quest's main
// dialog while there is a current event.
#include "project/cheats/SpecialEventsCheatDialog.h"

namespace project::cheats {

class SantaQuestCheatDialog : public SpecialEventsCheatDialog {
public:
    static constexpr const char* TITLE = "Santa Cheats";

    // A new one on the current screen.
    static void open();

    // The buttons' actions.
    static void addGoldKey();
    static void removeKeys();
    static void completeFirstLevel();
    static void clearLevels();
    static void clearChests();
    static void updateEventConfig();
    // With a current event: the quest's main dialog, and this one closes; else nothing.
    void openEventDialog();

protected:
    void createTitleAndButtons() override;
};

}  // namespace project::cheats
