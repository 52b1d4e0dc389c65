#pragma once
// The no-ads reminder: after the 1st, 51st, 101st ... full-screen ad of a level it offers the
// removal of ads and opens the shop on its first tab (the reminder stays open under it).
#include <memory>

#include "project/dialog/FramedIconDialog.h"

namespace project::buttons {
class LargeButton;
}

namespace project::dialog {

class NoAdsDialog : public FramedIconDialog {
public:
    static constexpr double WIDTH = 778;
    static constexpr double HEIGHT = 1166;
    static constexpr double SCALE_ON_LONG_PHONES = 0.9;
    static constexpr const char* ICON = "AdsIconMc";

    NoAdsDialog();

    const std::shared_ptr<buttons::LargeButton>& shopButton() const { return _shopBtn; }
    void destroy() override;

protected:
    void build() override;
    void updateDialogPositionAfterCreation() override;

private:
    void onShopTouched();

    std::shared_ptr<buttons::LargeButton> _shopBtn;
};

}  // namespace project::dialog
