#pragma once
// The last chance of a level from level 8 on: the time is out and the board rests. One
// extra-time booster refills the countdown fully, a rewarded ad refills a share of it, or the
// player gives up (the defeat follows). Closing it on a competition level asks first; on a
// gift-quest level it asks whether to leave the level. Nothing shows for its first half second.
//
// Sections: 1. building  2. use  3. free (the ad)  4. close, give up, exit  5. removal
#include <memory>

#include "project/specialEvents/xmasGift/BaseSantaEventDialog.h"

namespace project::buttons::timeActions {
class UseTimeButton;
class TimeRewardButton;
}  // namespace project::buttons::timeActions

namespace project::specialEvents::competition {
class CompetitionPreDefeatExitDialog;
}
namespace project::specialEvents::xmasGift {
class SantaQuestPreDefeatExitDialog;
}

namespace project::dialog::levelEnd {

class PreDefeatDialog : public ::project::specialEvents::xmasGift::BaseSantaEventDialog {
public:
    static constexpr int WIDTH = 1266;
    static constexpr int HEIGHT = 920;
    static constexpr double OFFSET = 40;
    static constexpr double BUILD_DELAY = 0.5;
    static constexpr const char* BACK = "bg_dialog_use_time_bg1";
    static constexpr int ITEM_TYPE_REWARDED_TIME = 17;

    bool isBuilt() const { return _built; }
    bool timeIsSelected() const { return _timeIsSelected; }
    bool giveUpIsSelected() const { return _giveUpIsSelected; }
    bool isUILocked() const { return _isUILocked; }
    const std::shared_ptr<buttons::timeActions::UseTimeButton>& useButton() const {
        return _useBtn;
    }
    const std::shared_ptr<buttons::timeActions::TimeRewardButton>& freeButton() const {
        return _rewardTimeBtn;
    }
    // The open exit confirmation (the gift quest's or the competition's), or none.
    std::shared_ptr<Dialog> exitConfirmation() const;
    const std::shared_ptr<platform::display::Sprite>& overlay() const { return _overlay; }

    // The buttons' actions (public for the tests and the exit confirmations).
    void onUseTouched();
    void onWatchTap();
    void onAdsWatchFailed();
    void onClose() override;
    void proceedToDefeatDialog();
    void onExitLevel();

    void startDestroy() override;
    void destroy() override;

protected:
    void build() override;
    void onRemove() override;

private:
    void buildContent();
    void onAdsWatched();
    void onAdsInfoDialogRemoved();
    void useExitConfirmDialog(const std::shared_ptr<Dialog>& dialog);
    // Takes the use and free buttons back from an exit confirmation's overlay.
    void buttonsBackOnPanel();
    void destroyExitConfirmation();
    void stopListeningToAds();

    std::shared_ptr<abstract::DCObject> _buildCall;
    bool _built = false;
    bool _isCloseButtonLocked = false;
    bool _giveUpIsSelected = false;
    bool _timeIsSelected = false;
    std::shared_ptr<buttons::timeActions::UseTimeButton> _useBtn;
    std::shared_ptr<buttons::timeActions::TimeRewardButton> _rewardTimeBtn;
    std::shared_ptr<specialEvents::xmasGift::SantaQuestPreDefeatExitDialog>
        _santaQuestPreDefeatExitDialog;
    std::shared_ptr<specialEvents::competition::CompetitionPreDefeatExitDialog>
        _competitionPreDefeatExitDialog;
    std::shared_ptr<platform::display::Sprite> _overlay;
};

}  // namespace project::dialog::levelEnd
