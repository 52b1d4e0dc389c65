#pragma once
// The thank-you after a neutral face or any outcome of the native rating dialog. Nothing is
// recorded.
#include <memory>

#include "project/dialog/ZentropeDialog.h"

namespace project::buttons {
class LargeButton;
}

namespace project::dialog::rateUs {

class RateUsThanksDialog : public ZentropeDialog {
public:
    static constexpr double WIDTH = 1036;
    static constexpr double HEIGHT = 540;

    RateUsThanksDialog();
    const std::shared_ptr<buttons::LargeButton>& okButton() const { return _button; }
    void destroy() override;

protected:
    void build() override;
    // The panel, title, text, close and the green button; the action is the subclass's.
    void buildWith(const char* back, const char* title, const char* text, const char* label,
                   int buttonWidth);
    virtual void onButton();

    std::shared_ptr<buttons::LargeButton> _button;
};

}  // namespace project::dialog::rateUs
