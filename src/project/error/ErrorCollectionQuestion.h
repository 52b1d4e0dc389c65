#pragma once
// The error-collection question: a native alert asking whether error reports may be sent. It
// is asked only while the player has not decided (AppData's decision flag false) and at most
// once per run; the answer is stored, written, sent to the player's cloud row and announced
// once through onPlayerDecided, which lets the cloud writer send the reports it held back.
//
// The answer is read by the label of the chosen button, not by its position, so "allow" always
// allows and "deny" always denies whatever order the alert gives its buttons.
//
// The application hub's showErrorSavingDecisionDialog() and onPlayerDecidedWithSavingErrorData
// are these.
#include <memory>

#include "orrinFramework/util/EventSender.h"

namespace platform::device {
class AlertService;
}

namespace project::error {

class ErrorCollectionQuestion {
public:
    ErrorCollectionQuestion() = delete;

    // The native alerts; without one (or one that is not supported) nothing is shown.
    static void setAlertService(std::shared_ptr<platform::device::AlertService> alerts);

    // Asks when no decision is stored and the question was not shown in this run.
    static void ask();
    // Stores the player's answer (as ask()'s alert does).
    static void answer(bool allowed);

    // Raised once per answer; its listeners are removed afterwards.
    static const std::shared_ptr<orrinFramework::util::EventSender>& onPlayerDecided();
};

}  // namespace project::error
