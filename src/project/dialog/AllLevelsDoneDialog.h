#pragma once
// The congratulation of a player who has completed the last level: two lines of text around a
// trophy picture and OK. Nothing is recorded.
#include <memory>

#include "project/dialog/FramedIconDialog.h"

namespace project::buttons {
class LargeButton;
}

namespace project::dialog {

class AllLevelsDoneDialog : public FramedIconDialog {
public:
    static constexpr double WIDTH = 778;
    static constexpr double HEIGHT = 1068;
    static constexpr const char* ICON = "ComplitedLevelsIconMc";

    AllLevelsDoneDialog();

    const std::shared_ptr<buttons::LargeButton>& okButton() const { return _okBtn; }
    void destroy() override;

protected:
    void build() override;
    // The icon goes first, then the base's closing.
    void startDestroy() override;

private:
    std::shared_ptr<buttons::LargeButton> _okBtn;
};

}  // namespace project::dialog
