#pragma once
// The gift quest's answer to a chest the keys owned do not buy: one text and an "ok".
#include <memory>

#include "project/specialEvents/xmasGift/BaseSantaEventDialog.h"

namespace project::buttons {
class LargeButton;
}

namespace project::specialEvents::xmasGift {

class NotEnoughKeysDialog : public BaseSantaEventDialog {
public:
    static constexpr int WIDTH = 1042;
    static constexpr int HEIGHT = 650;

    const std::shared_ptr<buttons::LargeButton>& okButton() const { return _okBtn; }
    void destroy() override;

protected:
    void build() override;

private:
    std::shared_ptr<buttons::LargeButton> _okBtn;
};

}  // namespace project::specialEvents::xmasGift
