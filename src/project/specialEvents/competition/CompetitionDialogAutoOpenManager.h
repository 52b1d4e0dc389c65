#pragma once
// Which competition dialogs open by themselves when the level map is entered: the welcome, or the
// leagues / main dialog, from the competition manager's state.
namespace project::screen::levelPack {
class DialogsQueue;
}

namespace project::specialEvents::competition {

class CompetitionDialogAutoOpenManager {
public:
    CompetitionDialogAutoOpenManager() = delete;

    // The competition exists, is available (or offline but existing), and its welcome was not
    // shown.
    static bool shouldCompetitionWelcomeOpen();
    // The manager is ready with a bound progress, and either an iteration is being finalised, or
    // server time is known, the competition runs for the player, its welcome was seen, the score
    // is above 0 and the leaders are due (once a session, a changed place, place 0) or a prize
    // was just achieved.
    static bool shouldAnyOpen(bool afterCompetitionPrize);
    // Pauses the queue and asks for the main dialog; the queue resumes on either outcome.
    static void openOrSkipMainDialog(screen::levelPack::DialogsQueue& queue);
};

}  // namespace project::specialEvents::competition
