#pragma once
// The daily bonus: the week as seven day circles on a zig-zag path, the gifts of the days
// reached so far, and today's gift unveiled 1.5 s after opening, credited when the unveiling
// ends; only then does its one button, OK, fade in. The level map has already chosen today's day
// (smartDailyBonusIndex) and counted it before the dialog is made.
//
// Closing offers the publisher's cross-promotion picture, when there is one: queued on the level
// map after what it has already queued, at once on any other screen.
//
// Sections: 1. making  2. the unveiling  3. closing and teardown  4. for tests
#include <array>
#include <cstdint>
#include <memory>

#include "project/dialog/Dialog.h"

namespace project::abstract {
class DCObject;
}
namespace project::buttons {
class LargeButton;
}

namespace project::dialog::smartDailyBonus {

class OneDayView;

class SmartDailyBonusDialog : public Dialog {
public:
    static constexpr double WIDTH = 1242;
    static constexpr double HEIGHT = 1184;
    // On phones, after any purchase.
    static constexpr double PHONE_SCALE_AFTER_PURCHASE = 1.1;
    static constexpr double REVEAL_DELAY = 1.5;
    static constexpr double OK_FADE = 0.3;
    static constexpr double OK_WIDTH = 420;
    // Link tints: up to the one that leaves today's circle, and the later ones.
    static constexpr std::uint32_t LINK_REACHED = 0x0087D1;
    static constexpr std::uint32_t LINK_AHEAD = 0x860F1A;

    // 1. Making -----------------------------------------------------------------------------------
    SmartDailyBonusDialog();
    ~SmartDailyBonusDialog() override;

    // 3. Closing and teardown --------------------------------------------------------------------
    // Offers the cross-promotion once, then closes as every dialog does.
    void onClose() override;
    // A dialog destroyed before it credited (a screen change) credits today's gift here, once,
    // and shows nothing more: the map has already counted the day.
    void destroy() override;

    // 4. For tests
    // ---------------------------------------------------------------------------------
    const std::array<std::shared_ptr<OneDayView>, 7>& days() const { return _days; }
    const std::shared_ptr<OneDayView>& todayView() const { return _today; }
    const std::array<std::shared_ptr<platform::display::DisplayObject>, 6>& links() const {
        return _links;
    }
    const std::shared_ptr<buttons::LargeButton>& okButton() const { return _okBtn; }
    std::int32_t todayIndex() const { return _index; }

protected:
    void build() override;

private:
    // 2. The unveiling ---------------------------------------------------------------------------
    void startReveal();
    void onTodayShown();
    void addOkButton();

    std::int32_t _index = 0;
    std::array<std::shared_ptr<OneDayView>, 7> _days;
    std::array<std::shared_ptr<platform::display::DisplayObject>, 6> _links;
    std::shared_ptr<OneDayView> _today;
    std::shared_ptr<abstract::DCObject> _pendingReveal;
    std::shared_ptr<buttons::LargeButton> _okBtn;
    bool _closeOffered = false;
};

}  // namespace project::dialog::smartDailyBonus
