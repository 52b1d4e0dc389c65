#pragma once
// When the game asks the player to rate it. Built once after the special events; it keeps the
// saved record ("rateUsData") through its state machine and writes it after every request.
//
// The prompt is due once the highest level done is at least START_LEVEL and at least
// REPEAT_COMPLETE_LEVEL levels above the level of the last opening, and never while the remote
// "reviewVersion" names this build. The rate-us dialogs hand the player's answers here; the
// high face opens the platform's rating card, whose outcome sets the state and is followed by a
// thank-you dialog on the current screen.
//
// A clear of the save store replaces the record; the manager notices at its next call and
// takes the fresh record (as at a start), so it never writes the cleared state back.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/device/PhoneServices.h"
#include "project/abstract/Controller.h"
#include "project/managers/rateUs/RateUsStateSelector.h"

namespace project::managers::rateUs {

class RateUsManager : public abstract::Controller {
public:
    static constexpr const char* INIT_STATE = RateUsStateSelector::STATE_INIT;
    static constexpr const char* RATE_NOT_SUPPORT = RateUsStateSelector::STATE_NOT_SUPPORT;
    static constexpr const char* DIALOG_NOT_SHOWED = RateUsStateSelector::STATE_NOT_SHOWED;
    static constexpr const char* READY_TO_SHOW = RateUsStateSelector::STATE_READY_TO_SHOW;
    static constexpr const char* NATIVE_SHOW = RateUsStateSelector::STATE_SHOW_NATIVE;
    static constexpr const char* SHOWED_SUPPORT_DIALOG = RateUsStateSelector::STATE_SHOWED_SUPPORT;
    static constexpr const char* SELECT_DECLINE = RateUsStateSelector::STATE_DECLINE;
    static constexpr const char* SELECT_LATER = RateUsStateSelector::STATE_LATER;
    static constexpr const char* SELECT_RATED = RateUsStateSelector::STATE_RATED;

    static constexpr std::int32_t START_LEVEL = 25;
    static constexpr std::int32_t REPEAT_COMPLETE_LEVEL = 20;
    static constexpr const char* NO_STORE_MESSAGE = "RateUsManager, strange app.data == null";

    using NativeTexts = platform::device::RatingDialog::Texts;
    using Outcome = platform::device::RatingDialog::Outcome;

    // Reads the saved record (fails with NO_STORE_MESSAGE without a save store), sets up the
    // rating card, adjusts the state to the device and saves. A stored record that lacks a key
    // is logged and replaced by a fresh one, so the game still starts.
    RateUsManager();

    // Whether the rate-us dialog is due (runs updateData first).
    virtual bool canShowRateDialog();
    // Requests "ready_to_show" when the level conditions hold.
    void updateData();
    // The rate-us dialog opened: records the highest level done and requests "select_later".
    virtual void dialogShowed();
    // Requests a state; true when it changed. Saved in every case.
    virtual bool changeState(const std::string& state);
    // Opens the rating card; its outcome arrives in onNativeOutcome.
    virtual void showNativeDialog(const NativeTexts& texts);
    // The card's outcome: the state it requests, then the thank-you dialog (shown also when a
    // final state ignores the request).
    void onNativeOutcome(Outcome outcome);
    static const char* stateOf(Outcome outcome);

    // Hands the store package to the rating card (which never prompts by itself).
    static void initANE();
    // Outcomes that arrive later are ignored.
    void destroy() override;

    const std::string& state();
    std::int32_t lastShowAtLevel();

private:
    void readRecord();
    void setStateByANE();
    void writeData();
    // Takes the fresh record when the store was cleared since the last read.
    void followStore();

    std::shared_ptr<RateUsStateSelector> _selector = std::make_shared<RateUsStateSelector>();
    std::uint32_t _readAtClear = 0;
};

}  // namespace project::managers::rateUs
