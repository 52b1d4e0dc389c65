#pragma once
// The COMPETITION tab of the cheat panel: buttons that open the competition's dialogs, drive its
// iteration, league and prize by hand, edit the saved progress, open levels for testing and put
// invented players into the developer's own leaderboard group in the cloud. Every tap closes the
// menu first, then acts.
//
// Sections: 1. constants  2. the buttons  3. the actions (public for tests)
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace project::buttons {
class TextButton;
}

namespace project::cheats {

class CompetitionCheats {
public:
    // Fails with "Static class".
    CompetitionCheats();

    // 1. Constants -------------------------------------------------------------------------------
    static constexpr int STATE_COMPETITION = 5;
    static constexpr int FILL_MAX = 5;
    // The label colours, alternating from the first button on.
    static constexpr std::uint32_t COLOR_FIRST = 0x005588;
    static constexpr std::uint32_t COLOR_SECOND = 0x006699;
    // "EventEndAfter15sec" and "TimeEventEnd": 26 September 2020 in the device's local time.
    static constexpr int FORCED_YEAR = 2020;
    static constexpr int FORCED_MONTH = 9;
    static constexpr int FORCED_DAY = 26;

    // 2. The buttons -----------------------------------------------------------------------------
    using CreateNewButton = std::function<std::shared_ptr<buttons::TextButton>(
        const std::string& txt, std::function<void()> listener, int stateToShowAt,
        std::uint32_t aColor)>;
    using UpdateScreen = std::function<void(bool changeCheatMenu)>;

    // Called by the panel while it builds the COMPETITION tab, with its grid functions.
    static void createButtons(const CreateNewButton& aCreateNewButton,
                              const std::function<void()>& incRow,
                              const std::function<void()>& incCol, UpdateScreen updateScreen,
                              std::function<void()> switchCheatMenu);

    // 3. The actions -----------------------------------------------------------------------------
    static void openWelcomeDialog();
    // The leaderboard with the last answer's rows, else the generated test rows, on the screen
    // that the panel's refresh leaves; the refresh then opens the menu again.
    static void openMainDialog();
    static void openMultipliersDialog();
    static void openPrizeDialog();
    static void openLeaguesDialog();
    static void elementForGrab();
    static void activateIteration();
    static void getPrize();
    static void tryChangeLeague();
    static void clearProgressSaves();
    static void clearAllSaves();
    static void setCollected(std::int32_t value);
    static void addCollected(std::int32_t value);
    // The device-local instant of 26 September 2020 at that time of day, in milliseconds.
    static double forcedTimeMs(int hours, int minutes, int seconds);
    // maxDoneLevel becomes count (at most maxLevelCount), whatever it was; levels 1 to count
    // that exist get 3 stars, or a random 0 to 3 with randomStars; written; screen refresh.
    static void setLevels(std::int32_t count, bool randomStars);
    // The developer log's text of "devLog" (the developer log itself shows nothing).
    static std::string devLogText();
    static void flipCompetitionLogs();
    // "my group +5": invented players "test0" to "test4" into the own group, one call after
    // another's success, ending at the first failure.
    static void fillGroup();
    // How many invented players the last fill has sent.
    static int fillCounter();

private:
    static void sendNextPlayer();
};

}  // namespace project::cheats
