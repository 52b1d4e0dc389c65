#pragma once
// A booster icon button under the in-level booster icons: the round back, the booster picture
// (or the lock while the booster is not available) and, when available, the count badge.
#include <memory>
#include <string>

#include "project/buttons/TouchButton.h"

namespace project::buttons {

class BonusButton : public TouchButton {
public:
    // The tallest the icon is drawn (design units).
    static constexpr int MAX_IMAGE_SIZE = 140;
    static constexpr const char* LOCKED_ICON = "lockedBonus";

    static std::shared_ptr<BonusButton> create(const std::string& iconStr, Pos pos,
                                               bool isAvailable, Action touchFunction = {}) {
        return make<BonusButton>(iconStr, pos, isAvailable, std::move(touchFunction));
    }
    BonusButton(std::string iconStr, Pos pos, bool isAvailable, Action touchFunction = {});

    const std::shared_ptr<platform::display::DisplayObject>& bonus() const { return _bonus; }
    bool isAvailable() const { return _isAvailable; }

protected:
    void createButtonBack() override;
    void createInButtonContent() override;

    std::string _iconStr;
    bool _isAvailable;
    std::shared_ptr<platform::display::DisplayObject> _bonus;
};

}  // namespace project::buttons
