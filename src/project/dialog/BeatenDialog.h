#pragma once
// The friends who passed the player since the last friends sync: up to three rows, one per
// friend, and OK. Nothing is recorded.
#include <memory>
#include <vector>

#include "project/dialog/Dialog.h"

namespace project::buttons {
class LargeButton;
}

namespace project::dialog {

class FriendCell2;

class BeatenDialog : public Dialog {
public:
    static constexpr double WIDTH = 950;
    static constexpr double HEIGHT = 1054;
    static constexpr std::size_t MAX_ROWS = 3;
    static constexpr double FIRST_ROW_Y = 388;
    static constexpr double ROW_STEP = 132;

    // isTest: a preview that does not need the cloud manager's list (another piece's tool).
    explicit BeatenDialog(bool isTest = false) : _isTest(isTest) {}
    ~BeatenDialog() override;

    const std::vector<std::shared_ptr<FriendCell2>>& rows() const { return _rows; }
    const std::shared_ptr<buttons::LargeButton>& okButton() const { return _okBtn; }
    void destroy() override;

protected:
    void build() override;

private:
    bool _isTest;
    std::vector<std::shared_ptr<FriendCell2>> _rows;
    std::shared_ptr<buttons::LargeButton> _okBtn;
};

}  // namespace project::dialog
