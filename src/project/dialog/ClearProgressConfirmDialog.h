#pragma once
// Asks whether the level progress is to be cleared, and clears it: the levels done, scores and
// stars, on the device and in the cloud, while the account, the purchases and the event records
// stay and every booster count is at least its start stock. Then a new main menu.
//
// The cloud side stays owed until it has succeeded: the save store marks the player, and every
// sync sends the reset before it merges anything, so a later sync never brings the old progress
// back (also when the clear was made offline).
#include <memory>

#include "project/dialog/Dialog.h"

namespace project::dialog {

class ClearProgressConfirmDialog : public Dialog {
public:
    static constexpr double WIDTH = 950;
    static constexpr double HEIGHT = 824;
    static constexpr double TEXT_SIZE = 72;
    static constexpr int BUTTON_WIDTH = 344;

    const std::shared_ptr<buttons::TouchButton>& yesButton() const { return _yesBtn; }
    const std::shared_ptr<buttons::TouchButton>& noButton() const { return _noBtn; }

    // The reset itself (the "yes" without the window): the "ResetProgress" row, the local
    // reset written at once, the cloud side sent through the save synchronisation.
    static void resetProgress();

    void onClose() override;
    void destroy() override;

protected:
    void build() override;

private:
    void onYes();
    void onNo();
    void lockButtons();

    std::shared_ptr<buttons::TouchButton> _yesBtn;
    std::shared_ptr<buttons::TouchButton> _noBtn;
};

}  // namespace project::dialog
