#pragma once
// The apology after a sad face, with a button for a support mail. Opening it ends the rate-us
// prompts for good.
#include "project/dialog/rateUs/RateUsThanksDialog.h"

namespace project::dialog::rateUs {

class RateUsLowRateDialog : public RateUsThanksDialog {
public:
    const std::shared_ptr<buttons::LargeButton>& supportButton() const { return _button; }

protected:
    void build() override;
    // While the dialog accepts a close: the support mail with the player's id and levels, then
    // the close.
    void onButton() override;
};

}  // namespace project::dialog::rateUs
