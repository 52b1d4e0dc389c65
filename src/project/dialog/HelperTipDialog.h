#pragma once
// The window that reminds the player of the boosters the first time the time runs low on level 8
// or later: a title, an explanation, the hammer, the three bombs and the extra time on their
// backs, and an OK button. It sets wasHelperTip of the save store (and writes it) as it opens,
// so it never comes again. The level screen pauses the level around it.
//
// Unlike the base it centres the panel without the bottom inset of notched screens: only the
// bottom banner is left out of the height.
#include <memory>

#include "project/dialog/Dialog.h"

namespace project::buttons {
class LargeButton;
}

namespace project::dialog {

class HelperTipDialog : public Dialog {
public:
    static constexpr int WIDTH = 778;
    static constexpr int HEIGHT = 866;
    static constexpr int OK_WIDTH = 526;

    static std::shared_ptr<HelperTipDialog> create() { return Dialog::create<HelperTipDialog>(); }

    void destroy() override;
    const std::shared_ptr<buttons::LargeButton>& okButton() const { return _okBtn; }
    const std::shared_ptr<platform::display::TextField>& descriptionText() const {
        return _descriptionTxt;
    }

protected:
    void build() override;
    void updateDialogPositionAfterCreation() override;

private:
    void addBoosterTile(double centreX, double centreY);
    void onOkTouched();

    std::shared_ptr<buttons::LargeButton> _okBtn;
    std::shared_ptr<platform::display::TextField> _descriptionTxt;
    std::shared_ptr<platform::display::Sprite> _boosters;
};

}  // namespace project::dialog
