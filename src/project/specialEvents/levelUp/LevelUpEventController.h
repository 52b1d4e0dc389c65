#pragma once
// The named transitions of the level-up event: the only way the level map, the event's views
// and its dialogs move the state. Each state change goes through the state record and is saved
// by the manager.
#include <memory>
#include <vector>

#include "project/data/GiftBoosterData.h"
#include "project/specialEvents/levelUp/LevelUpAbstractController.h"

namespace project::specialEvents::levelUp {

class LevelUpEventController : public LevelUpAbstractController {
public:
    static std::shared_ptr<LevelUpEventController> create(std::weak_ptr<LevelUpManager> manager);
    explicit LevelUpEventController(std::weak_ptr<LevelUpManager> manager)
        : LevelUpAbstractController(std::move(manager)) {}

    void welcomeDialogShowed();
    bool canShowWelcomeDialog() const;
    void chestOnStage();              // 2
    void nextLevelReached();
    void startHideChestAnimation();   // 4
    void chestHided();                // 5
    // Key time left: the key is shown (6); else the loss is told (18, then the key-gone dialog).
    void keyFindDialogShowed();
    void keyOnStage();                // 7
    void startHideKeyNormalAnimation();  // 9
    void keyHided();                  // 10
    void chestStartOpen();            // 11
    void chestReadyGaveBoosters();    // 12
    // 13, with the gift to hand out (what is still owed of an opening cut short).
    std::vector<project::data::GiftBoosterData> startTakeGift();
    void boostersTook();              // 14, then an update
    void keyLostByTime();             // 17
    void changeStateToShowInfo();     // 18
    void keyLostInfoShowed();         // 15
    // The key-gone dialog: first in the level map's queue when the map shows, else at once on
    // the current screen.
    void showKeyLostDialog();

private:
    void moveTo(int state);
};

}  // namespace project::specialEvents::levelUp
