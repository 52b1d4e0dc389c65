/*
 * Fills the save with finished levels so that the endless chain can be tried without playing up to
 * it. open() puts a dialog on the current screen, and each of its three buttons works out a
 * quantity and hands it to openLevels(), which edits the application's AppData, writes it and
 * closes the dialog.
 */
#include "project/cheats/EndlessLevelsCheatDialog.h"

#include <algorithm>

#include "orrinFramework/util/MathUtils.h"
#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "project/managers/endlessLevels/EndlessLevelsModel.h"

namespace project::cheats {

namespace {
constexpr std::int32_t OPENED_SCORE = 500;

// Falls back to the authored count while there is no saved data, so that a label can still be
// built.
std::int32_t levelCount() {
    const auto& data = app::Application::instance().data;
    return data ? data->maxLevelCount() : EndlessLevelsCheatDialog::AUTHORED_LEVELS;
}
}  // namespace

void EndlessLevelsCheatDialog::open() {
    openOnScreen(dialog::Dialog::create<EndlessLevelsCheatDialog>());
}

std::int32_t EndlessLevelsCheatDialog::gap() {
    return managers::endlessLevels::EndlessLevelsModel::getInstance().levelsGap();
}

void EndlessLevelsCheatDialog::createTitleAndButtons() {
    createTitleAndFrame(TITLE);
    // The button keeps its listener and the dialog keeps its buttons, so a strong pointer here
    // would keep the dialog alive through itself.
    const auto self = weakSelf<EndlessLevelsCheatDialog>();
    // Takes a callable instead of a number, so the gap and the level count are read at the tap.
    // With a gap of 50, "op 1 gap" opens 4297 - 51 = 4246 levels.
    auto opening = [self](auto qtt) {
        return [self, qtt] {
            if (auto dialog = self.lock(); dialog && !dialog->isDisposed)
                dialog->openLevels(qtt());
        };
    };
    createSimpleCheatButton("op " + std::to_string(AUTHORED_LEVELS),
                            opening([] { return AUTHORED_LEVELS; }));
    createSimpleCheatButton("op 1 gap", opening([] { return AUTHORED_LEVELS - (gap() + 1); }));
    // The label keeps the count of now; the tap takes the count of its own moment.
    createSimpleCheatButton("op (" + std::to_string(levelCount() - (gap() + 1)) + ") lvl",
                            opening([] { return levelCount() - (gap() + 1); }));
}

void EndlessLevelsCheatDialog::openLevels(std::int32_t qtt) {
    const auto& data = app::Application::instance().data;
    if (!data || isDisposed)
        return;
    const std::int32_t done = data->maxDoneLevel();
    const std::int32_t count = data->maxLevelCount();
    // With 100 levels done and qtt 4297 the progress jumps to 4297. Tapped again with a level
    // count of 4400, the sum 8594 is cut to 4400.
    data->setMaxDoneLevel(done < qtt ? qtt : std::min(done + qtt, count));
    const std::int32_t last = data->maxDoneLevel();
    const auto size = static_cast<std::size_t>(std::max(last, 0));
    // Both lists only grow here, since the loop below writes up to index last - 1 without a check
    // of its own.
    if (data->scores.size() < size)
        data->scores.resize(size, 0);
    if (data->stars.size() < size)
        data->stars.resize(size, 0);
    // Counts back from the new end: last 4400 with qtt 4297 rewrites indexes 103 to 4399 and
    // leaves the earlier levels as they were. The lower bound of 0 covers a quantity larger than
    // last.
    for (std::int32_t i = std::max(last - qtt, 0); i < last; ++i) {
        data->scores[static_cast<std::size_t>(i)] = OPENED_SCORE;
        data->stars[static_cast<std::size_t>(i)] =
            orrinFramework::util::MathUtils::getRandomInt(1, 3);
    }
    data->write();
    onClose();
}

}  // namespace project::cheats
