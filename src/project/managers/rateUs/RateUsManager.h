#pragma once
// The rate-us prompt's state keeper; built after the save store. The rate-us dialogs hand it the
// player's answers and it accepts a new state only by its rules; it shows the platform's native
// rating dialog and, after every outcome of it, a thank-you dialog on the current screen.
//
// When the prompt may be shown again (canShowRateDialog) and the saved record arrive with the
// platform-services subsystem; until then `rateDue` answers and the state lives in memory.
#include <cstdint>
#include <string>

namespace project::managers::rateUs {

class RateUsManager {
public:
    static constexpr const char* INIT_STATE = "initState";
    static constexpr const char* RATE_NOT_SUPPORT = "rate_not_support";
    static constexpr const char* DIALOG_NOT_SHOWED = "dialog_not_showed";
    static constexpr const char* READY_TO_SHOW = "ready_to_show";
    static constexpr const char* NATIVE_SHOW = "native_show";
    static constexpr const char* SHOWED_SUPPORT_DIALOG = "showed_support_dialog";
    static constexpr const char* SELECT_DECLINE = "select_decline";
    static constexpr const char* SELECT_LATER = "select_later";
    static constexpr const char* SELECT_RATED = "select_rated";

    // The native rating dialog's texts, as the happy face sets them.
    struct NativeTexts {
        std::string title, message, rate, later, decline;
    };

    virtual ~RateUsManager() = default;

    // Whether the rate-us dialog is due; the policy comes with the platform services.
    virtual bool canShowRateDialog() const { return rateDue; }
    bool rateDue = false;

    // The rate-us dialog opened: the highest completed level is recorded and the state moves to
    // "select_later".
    virtual void dialogShowed();
    // A new state handed by a dialog; false when the rules refuse it (the state stays).
    virtual bool setState(const std::string& next);
    // Shows the native rating dialog; its outcome sets the state and opens the thanks.
    virtual void showNativeDialog(const NativeTexts& texts);
    // The native dialog's outcome ("select_rated", "select_later" or "select_decline").
    virtual void onNativeOutcome(const std::string& outcome);

    // Whether the rules take `next` after `current`.
    static bool accepts(const std::string& current, const std::string& next);

    const std::string& state() const { return _state; }
    std::int32_t lastShowAtLevel() const { return _lastShowAtLevel; }
    void setStateForTests(std::string state) { _state = std::move(state); }

private:
    std::string _state = INIT_STATE;
    std::int32_t _lastShowAtLevel = 0;
};

}  // namespace project::managers::rateUs
