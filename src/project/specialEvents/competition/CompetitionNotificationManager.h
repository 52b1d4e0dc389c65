#pragma once
// The competition's two reminders: one when the coming iteration starts, one two hours before
// the running (or coming) iteration ends. Times are worked out in server time and scheduled in
// device time.
#include <memory>
#include <optional>

#include "project/abstract/Controller.h"
#include "project/abstract/interfaces/INotificationManager.h"

namespace project::specialEvents::competition {

class CompetitionNotificationManager : public project::abstract::Controller,
                                       public project::abstract::interfaces::INotificationManager {
public:
    static constexpr double END_WARNING_MS = 2.0 * 60 * 60 * 1000;

    // An iteration's window in server time (ms since the epoch); either end may be unknown.
    struct Window {
        std::optional<double> startMs;
        std::optional<double> endMs;
    };
    // What to schedule: the start reminder and the end warning, each only when it lies ahead.
    struct Plan {
        std::optional<double> startAt;
        std::optional<double> warningAt;
    };
    // The fire times for the current and the next iteration at server time nowMs. With a next
    // iteration but no current one, the next one counts as current. A start or warning that is
    // no longer ahead moves to the next iteration's.
    static Plan plan(std::optional<Window> current, std::optional<Window> next, double nowMs);

    // Refreshes once as it is built.
    static std::shared_ptr<CompetitionNotificationManager> create();
    // Cancels both reminders, then schedules what the competition's state asks for.
    void refreshNotifications() override;

private:
    static bool isReady();
    static void schedule(int id, const char* bodyTextId, double serverTimeMs);
};

}  // namespace project::specialEvents::competition
