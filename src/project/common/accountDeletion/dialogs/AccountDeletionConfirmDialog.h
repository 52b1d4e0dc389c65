#pragma once
// The last window of a deletion request: the request is recorded and the account goes after
// 15 days unless cancelled. Its OK and close buttons both close it; it takes taps at once.
#include <memory>

#include "project/dialog/ZentropeDialog.h"

namespace project::common::accountDeletion::dialogs {

class AccountDeletionConfirmDialog : public dialog::ZentropeDialog {
public:
    static constexpr double WIDTH = 1238;
    static constexpr double HEIGHT = 1074;
    static constexpr double TITLE_Y = 40;
    static constexpr double TEXT_SIZE = 70;
    static constexpr int TEXT_BOX_WIDTH = 940;
    static constexpr int TEXT_BOX_HEIGHT = 348;
    static constexpr double TEXT_TOP = 490;
    static constexpr int BUTTON_WIDTH = 560;

    AccountDeletionConfirmDialog();
    const std::shared_ptr<buttons::TouchButton>& okButton() const { return _okBtn; }
    void onClose() override;
    void destroy() override;

protected:
    void build() override;

private:
    std::shared_ptr<buttons::TouchButton> _okBtn;
};

}  // namespace project::common::accountDeletion::dialogs
