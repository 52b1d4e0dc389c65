#pragma once
// The screen of one level: the level whose number the save store holds when the screen is
// made. It creates the level location, steps the level's engine every frame ahead of everything
// else, turns the location's events into the dialogs that end or interrupt a level, and pauses
// the level while some of them are open.
//
// To pause the level is to take its own clock off the main clock, set isPaused and stop the
// engine; to resume it is to clear isPaused and put the clock back. A dialog that reaches this
// screen after it was destroyed (during the next screen change) finds no level and touches none.
#include <memory>
#include <string>

#include "project/screen/LevelScreenDialogs.h"
#include "project/screen/Screen.h"

namespace project::screen {

class LevelScreen : public Screen {
public:
    static constexpr const char* NAME = "levelScreen";
    static std::shared_ptr<LevelScreen> create() { return std::make_shared<LevelScreen>(); }
    LevelScreen();

    // "back1", "back2" or "back3" for level numbers 3n, 3n + 1, 3n + 2; every read also records
    // it as the last used one.
    static std::string backgroundTextureName();
    static inline std::string backgroundTextureNameLastUsed;

    void add() override;
    void step() override;
    void destroy() override;
    void addDialog(const std::shared_ptr<dialog::Dialog>& dialog) override;

    bool isInfoDialogOpen() const { return _isInfoDialog; }

protected:
    void createBackGround() override;
    void onRemoveDialog(const std::shared_ptr<dialog::Dialog>& dialog) override;

private:
    void pauseLevel();
    void resumeLevel();
    void open(LevelScreenDialogs::Kind kind, int shopTab = 0);
    void onPreCompleted();
    void onCompleted();
    void onDefeat();
    void onPreDefeated();
    void onPause();
    void onHelperTip();
    void onShop(const orrinFramework::util::EventSender::Sender& sender,
                const orrinFramework::util::EventSender::Argument& argument);
    void listenToLocation(bool listen);
    void onLevelMissing();

    bool _isInfoDialog = false;
};

}  // namespace project::screen
