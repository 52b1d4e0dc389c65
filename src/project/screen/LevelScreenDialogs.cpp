#include "project/screen/LevelScreenDialogs.h"

#include "project/dialog/pauseDialog/PauseDialog.h"
#include "project/screen/LevelStandInDialog.h"

namespace project::screen {

const char* LevelScreenDialogs::kindName(Kind kind) {
    switch (kind) {
        case Kind::PreComplete:
            return "PreCompleteDialog";
        case Kind::Complete:
            return "CompleteDialog";
        case Kind::EventComplete:
            return "EventCompleteDialog";
        case Kind::Defeat:
            return "DefeatDialog";
        case Kind::SantaQuestDefeat:
            return "SantaQuestDefeatDialog";
        case Kind::PreDefeat:
            return "PreDefeatDialog";
        case Kind::Pause:
            return "PauseDialog";
        case Kind::HelperTip:
            return "HelperTipDialog";
        case Kind::Shop:
            return "ShopDialog";
        case Kind::TimeConfirm:
            return "TimeConfirmDialog";
        case Kind::Batch:
            return "BatchDialog";
        case Kind::Other:
            break;
    }
    return "Dialog";
}

namespace {
LevelScreenDialogs standIns() {
    LevelScreenDialogs d;
    d.make = [](LevelScreenDialogs::Kind kind, int tab) -> std::shared_ptr<dialog::Dialog> {
        if (kind == LevelScreenDialogs::Kind::Pause)
            return dialog::Dialog::create<dialog::pauseDialog::PauseDialog>();
        return dialog::Dialog::create<LevelStandInDialog>(kind, tab);
    };
    d.kindOf = [](const dialog::Dialog& dialog) {
        if (const auto* standIn = dynamic_cast<const LevelStandInDialog*>(&dialog))
            return standIn->kind;
        if (dynamic_cast<const dialog::pauseDialog::PauseDialog*>(&dialog))
            return LevelScreenDialogs::Kind::Pause;
        return LevelScreenDialogs::Kind::Other;
    };
    d.gameState = [] { return 0; };
    return d;
}
}  // namespace

LevelScreenDialogs& LevelScreenDialogs::current() {
    static LevelScreenDialogs dialogs = standIns();
    return dialogs;
}

void LevelScreenDialogs::reset() {
    current() = standIns();
}

}  // namespace project::screen
