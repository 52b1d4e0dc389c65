/*
 * Builds the competition tab of the cheat menu and carries out what its buttons do. createButtons
 * hands each label and action to the caller's button maker, wrapped so that the menu is switched
 * before the action runs. The actions reach the running game through the Application instance, and
 * those that need a manager or saved data leave it alone when there is none. One State for the
 * whole process joins the calls: createButtons stores the screen refresh that later taps use, and
 * the group fill keeps its place there between server replies.
 */
#include "project/cheats/CompetitionCheats.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orrinFramework/util/MathUtils.h"
#include "platform/core/CivilDate.h"
#include "platform/core/TimeZone.h"
#include "project/app/Application.h"
#include "project/buttons/TextButton.h"
#include "project/cloud/ParseDB.h"
#include "project/data/AppData.h"
#include "project/dialog/Dialog.h"
#include "project/screen/LevelScreen.h"
#include "project/screen/Screen.h"
#include "project/screen/ScreenManager.h"
#include "project/screen/levelPack/LevelPack.h"
#include "project/screen/mainMenu/MainMenu.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/specialEvents/competition/CompetitionLeaguesDialog.h"
#include "project/specialEvents/competition/CompetitionMainDialog.h"
#include "project/specialEvents/competition/CompetitionMultipliersDialog.h"
#include "project/specialEvents/competition/CompetitionPrizeDialog.h"
#include "project/specialEvents/competition/CompetitionWelcomeDialog.h"
#include "project/specialEvents/competition/config/CompetitionIterationConfig.h"
#include "project/specialEvents/competition/data/CompetitionSaveData.h"
#include "project/specialEvents/competition/managers/CompetitionManager.h"
#include "project/specialEvents/competition/util/CompetitionLog.h"
#include "project/util/Log.h"
#include "project/util/ServerDate.h"

namespace project::cheats {

using nlohmann::json;
using specialEvents::competition::CompetitionLeaguesDialog;
using specialEvents::competition::CompetitionMainDialog;
using specialEvents::competition::CompetitionMultipliersDialog;
using specialEvents::competition::CompetitionPrizeDialog;
using specialEvents::competition::CompetitionWelcomeDialog;
using specialEvents::competition::managers::CompetitionManager;

namespace {

// The tab's state: the panel's refresh of the last build and the fill's counter.
struct State {
    // Empty until createButtons has run, so each use tests it first.
    CompetitionCheats::UpdateScreen updateScreen;
    int fillCounter = 0;
};

// Made at the first call and handed out by reference, so what one action changes is seen by the
// next.
State& state() {
    static State s;
    return s;
}

// Returns a shared pointer of its own, so the manager stays alive for the caller's whole action.
// Null without an events manager.
std::shared_ptr<CompetitionManager> manager() {
    const auto& events = app::Application::instance().eventsManager;
    return events ? events->competitions : nullptr;
}

// Null when any link of the chain is absent, progressData included; callers must test the result.
std::shared_ptr<specialEvents::competition::data::CompetitionProgressData> progress() {
    const auto& data = app::Application::instance().data;
    if (!data || !data->competitionData)
        return nullptr;
    return data->competitionData->progressData;
}

// A disposed screen counts as no screen, so a dialog is not put on one that has already been torn
// down.
std::shared_ptr<screen::Screen> currentScreen() {
    const auto& screens = app::Application::instance().screenManager;
    return screens && screens->currentScreen && !screens->currentScreen->isDisposed
               ? screens->currentScreen
               : nullptr;
}

// Without a live screen the dialog is simply dropped.
void addToScreen(const std::shared_ptr<dialog::Dialog>& dialog) {
    if (auto screen = currentScreen())
        screen->addDialog(dialog);
}

void writeData() {
    if (const auto& data = app::Application::instance().data)
        data->write();
}

// An iteration as the developer log shows it: its dates and tile kind, or that there is none.
using Iteration = specialEvents::competition::config::CompConfigManager::Iteration;
// Declared ahead because devLogText calls it, while its body stands at the end in the reopened
// unnamed namespace.
json iterationForLog(const Iteration& iteration);

}  // namespace

CompetitionCheats::CompetitionCheats() {
    throw std::logic_error("Static class");
}

// 2. The buttons --------------------------------------------------------------------------------
void CompetitionCheats::createButtons(const CreateNewButton& aCreateNewButton,
                                      const std::function<void()>& incRow,
                                      const std::function<void()>& incCol,
                                      UpdateScreen updateScreen,
                                      std::function<void()> switchCheatMenu) {
    // Each build of the menu replaces the refresh; the actions read it at tap time, not when their
    // button is made.
    state().updateScreen = std::move(updateScreen);
    // Flips at each add and is not reset between rows or columns: welcomeDialog takes COLOR_FIRST,
    // mainDialog COLOR_SECOND, and elementForGrab, the sixth, COLOR_SECOND again.
    bool second = false;
    // Captures by reference because it is used only during this call. The listener it builds
    // outlives the call and so holds its own copies of the action and of switchCheatMenu.
    auto add = [&](const std::string& label, std::function<void()> action) {
        const std::uint32_t color = second ? COLOR_SECOND : COLOR_FIRST;
        second = !second;
        aCreateNewButton(
            label,
            [switchCheatMenu, action = std::move(action)] {
                if (switchCheatMenu)
                    switchCheatMenu();  // closes the menu first
                action();
            },
            STATE_COMPETITION, color);
    };

    add("welcomeDialog", openWelcomeDialog);
    add("mainDialog", openMainDialog);
    add("multipliersDialog", openMultipliersDialog);
    add("prizeDialog", openPrizeDialog);
    add("leaguesDialog", openLeaguesDialog);
    incRow();
    add("elementForGrab", elementForGrab);
    add("activateIteration", activateIteration);
    add("getPrize", getPrize);
    // Back to the top row of the next column, where the buttons that change saves, time and levels
    // begin.
    incCol();
    add("tryChangeLeague", tryChangeLeague);
    add("clearProgressSaves", clearProgressSaves);
    add("clearAllSaves", clearAllSaves);
    add("collected = 1", [] { setCollected(1); });
    add("collected+1000", [] { addCollected(1000); });
    // 15 seconds short of 10:00:00 on the forced day.
    add("EventEndAfter15sec", [] { util::ServerDate::setupForceTime(forcedTimeMs(9, 59, 45)); });
    add("TimeEventEnd", [] { util::ServerDate::setupForceTime(forcedTimeMs(11, 0, 0)); });
    add("setNow", [] { util::ServerDate::setupForceTime(-1); });
    // With false every level gets 3 stars; with true, as in the rndStart button, each level draws
    // its own.
    add("30 levels hard ", [] { setLevels(30, false); });
    add("50 levels rndStart ", [] { setLevels(50, true); });
    add("50 levels 3Start ", [] { setLevels(50, false); });
    incCol();
    add("devLog", [] {
        util::Log::dev(devLogText());
        util::Log::showDevDialog();
    });
    add("Competition logs", flipCompetitionLogs);
    add("my group +5", fillGroup);
}

// 3. The actions --------------------------------------------------------------------------------
void CompetitionCheats::openWelcomeDialog() {
    addToScreen(dialog::Dialog::create<CompetitionWelcomeDialog>());
}

// The rows are fixed before the refresh: the manager's last known leaders, or generated test rows
// when it has none.
void CompetitionCheats::openMainDialog() {
    const auto m = manager();
    const auto rows = m && m->lastStateOfLeaders() ? *m->lastStateOfLeaders()
                                                   : CompetitionMainDialog::generateTestData();
    // Holds the rows by value since it may run after this function has returned. It asks for the
    // current screen only when it runs, and so finds the new one after a refresh.
    auto open = [rows] {
        // On the level map the leaderboard takes the first place of the map's dialog queue, as
        // the competition opens it there; elsewhere it opens at once.
        if (auto map = std::dynamic_pointer_cast<screen::levelPack::LevelPack>(currentScreen()))
            map->addDialogQueueByClass<CompetitionMainDialog>(true, rows);
        else
            addToScreen(dialog::Dialog::create<CompetitionMainDialog>(rows));
    };
    // The refresh replaces the level map, the main menu or the level screen, and a dialog goes
    // with its screen: the leaderboard opens on the screen that comes.
    const auto current = currentScreen();
    const auto& screens = app::Application::instance().screenManager;
    // These are the three kinds of screen the panel's refresh replaces; on another screen no new
    // one is to be waited for.
    const bool replaced = current && screens &&
                          (std::dynamic_pointer_cast<screen::levelPack::LevelPack>(current) ||
                           std::dynamic_pointer_cast<screen::mainMenu::MainMenu>(current) ||
                           std::dynamic_pointer_cast<screen::LevelScreen>(current));
    // Must be registered before the refresh, or a screen added during that call would be missed.
    // Listening once keeps later screen changes from opening the leaderboard again.
    if (replaced)
        screens->screenAddedEvent->listenOnce(open);
    if (state().updateScreen)
        state().updateScreen(true);
    if (!replaced)
        open();
}

void CompetitionCheats::openMultipliersDialog() {
    addToScreen(dialog::Dialog::create<CompetitionMultipliersDialog>());
}

// Does nothing while the manager's openPrizeDialog hook is unset.
void CompetitionCheats::openPrizeDialog() {
    // The silver chest's prize dialog, as the manager opens a prize.
    if (CompetitionManager::openPrizeDialog)
        CompetitionManager::openPrizeDialog(CompetitionPrizeDialog::CHEST_TYPE_SILVER);
}

void CompetitionCheats::openLeaguesDialog() {
    addToScreen(dialog::Dialog::create<CompetitionLeaguesDialog>());
}

// The log dialog opens even without a manager; it then just gets no new lines from here.
void CompetitionCheats::elementForGrab() {
    const auto m = manager();
    const auto& data = app::Application::instance().data;
    if (m) {
        util::Log::dev("elementForGrab: " + std::to_string(m->getElementId()));
        // Without saved data the line shows 1, as if no level had been done.
        util::Log::dev("maxDoneLevel + 1: " + std::to_string(data ? data->maxDoneLevel() + 1 : 1));
        util::Log::dev(std::string("canActivateIteration: ") +
                       (m->canActivateIteration() ? "true" : "false"));
    }
    util::Log::showDevDialog();
}

// Leaves the decision to the manager: canActivateIteration is not asked here first.
void CompetitionCheats::activateIteration() {
    if (const auto m = manager())
        m->activateIteration();
}

void CompetitionCheats::getPrize() {
    if (const auto m = manager())
        m->tryGetPreviousPrizeConfig();
}

void CompetitionCheats::tryChangeLeague() {
    if (const auto m = manager())
        m->tryToChangeLeague();
}

void CompetitionCheats::clearProgressSaves() {
    if (const auto m = manager())
        m->clearSave();
}

void CompetitionCheats::clearAllSaves() {
    if (const auto m = manager())
        m->clearAllSave();
}

// Without progress data nothing is changed and nothing is written.
void CompetitionCheats::setCollected(std::int32_t value) {
    if (const auto p = progress()) {
        p->grabbedCount = value;
        writeData();
    }
}

// Adds to the present count, so "collected = 1" followed by "collected+1000" leaves 1001.
void CompetitionCheats::addCollected(std::int32_t value) {
    if (const auto p = progress()) {
        p->grabbedCount += value;
        writeData();
    }
}

// Adds the time of day to the forced date's midnight, in milliseconds, then turns that wall-clock
// value into an instant. For 9, 59, 45 the time of day is (9 * 60 + 59) * 60 + 45 = 35985 seconds,
// or 35985000 ms.
double CompetitionCheats::forcedTimeMs(int hours, int minutes, int seconds) {
    const std::int64_t wall =
        platform::core::CivilDate::daysFromCivil(FORCED_YEAR, FORCED_MONTH, FORCED_DAY) *
            platform::core::CivilDate::MS_PER_DAY +
        ((hours * 60 + minutes) * 60 + seconds) * 1000LL;
    return static_cast<double>(platform::core::TimeZone::instantOfWall(wall));
}

void CompetitionCheats::setLevels(std::int32_t count, bool randomStars) {
    const auto& data = app::Application::instance().data;
    if (!data)
        return;
    const std::int32_t levels = data->maxLevelCount();
    // Cut to the number of levels there are: a count of 50 in a game of 40 levels gives 40.
    data->setMaxDoneLevel(std::min(count, levels));
    const std::int32_t starred = std::min(count, levels);
    // Only ever lengthens the list. After 50 levels, a call for 30 rewrites the first 30 entries
    // and this function leaves the stars beyond them as they were.
    if (static_cast<std::int32_t>(data->stars.size()) < starred)
        data->stars.resize(static_cast<std::size_t>(starred), 0);
    for (std::int32_t i = 0; i < starred; ++i)
        data->stars[static_cast<std::size_t>(i)] =
            randomStars ? orrinFramework::util::MathUtils::getRandomInt(0, 3) : 3;
    // Saved before the refresh, so the write does not depend on a refresh being set.
    data->write();
    if (state().updateScreen)
        state().updateScreen(true);
}

// Empty text without a manager.
std::string CompetitionCheats::devLogText() {
    const auto m = manager();
    if (!m)
        return {};
    std::string text = "collected: " + std::to_string(m->getGrabbedResourceCount()) +
                       "\nleague: " + std::to_string(m->getCurrentLeague()) +
                       "\nelement: " + std::to_string(m->getElementId());
    // Milliseconds to hours: 5400000 shows as 1.500000. The line is left out when the time left is
    // exactly 0.
    if (const std::int64_t left = m->getTimeBeforeEnd(); left != 0)
        text += "\nhours left: " + std::to_string(static_cast<double>(left) / 3600000.0);
    const auto& configs = m->configManager();
    // A missing config manager reads the same as a missing iteration: both are logged as EMPTY.
    text += "\nconfig: " + iterationForLog(configs ? configs->config() : nullptr).dump();
    text += "\nnexConfig: " + iterationForLog(configs ? configs->nexConfig() : nullptr).dump();
    return text;
}

void CompetitionCheats::flipCompetitionLogs() {
    using specialEvents::competition::util::CompetitionLog;
    CompetitionLog::logToDev = !CompetitionLog::logToDev;
}

// Starts again from player 0 each time, so a second tap sends the same player ids as the first.
void CompetitionCheats::fillGroup() {
    state().fillCounter = 0;
    sendNextPlayer();
}

int CompetitionCheats::fillCounter() {
    return state().fillCounter;
}

// Sends one test player and lets the success reply call it again, so the requests go out one after
// another. The chain stops at FILL_MAX, at a failed request, or when the server object or the
// progress data is gone.
void CompetitionCheats::sendNextPlayer() {
    auto& counter = state().fillCounter;
    if (counter >= FILL_MAX)
        return;
    auto* parseDB = app::Application::instance().parseDB;
    const auto p = progress();
    if (!parseDB || !p)
        return;
    using orrinFramework::util::MathUtils;
    // Built anew for each player, so the iteration, league and group are those of the moment.
    // Player 0 is "test0" and "name0"; a random draw of 0.25 would give 750 collected, and the
    // same draw level 35.
    const json fields = {
        {"playerId", "test" + std::to_string(counter)},
        {"playerName", "name" + std::to_string(counter)},
        {"eventId", p->currentIterationId},
        {"collected", static_cast<std::int32_t>(std::lround(500 + MathUtils::random() * 1000))},
        {"league", p->currentLeague},
        {"group", p->group},
        {"level", static_cast<std::int32_t>(std::lround(10 + MathUtils::random() * 100))},
        {"limit", 100},
    };
    // Raised after the fields are built but before the request: a reply arriving inside the call
    // would otherwise send the same player again.
    ++counter;
    parseDB->updateCompetition(
        fields, [](const json&) { sendNextPlayer(); },
        [](const std::optional<cloud::ParseFailure>&) {});  // the fill ends, silently
}

namespace {

json iterationForLog(const Iteration& iteration) {
    if (!iteration)
        return {{"state", "EMPTY"}};
    // A date that is not set is written as null, so its key still shows in the log.
    return {{"eventId", iteration->eventId},
            {"startAt", iteration->startAt ? json(*iteration->startAt) : json(nullptr)},
            {"endAt", iteration->endAt ? json(*iteration->endAt) : json(nullptr)},
            {"elementType", iteration->elementType},
            {"other", "bla-bla-bla"}};
}

}  // namespace

}  // namespace project::cheats
