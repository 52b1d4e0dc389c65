/*
 * Lays out the placeholder from the base dialog's own parts, at 950 by 600 units adapted and then
 * cut to whole numbers.
 */
#include "project/screen/LevelStandInDialog.h"

namespace project::screen {

void LevelStandInDialog::build() {
    _dWidth = static_cast<int>(adapt(950));
    _dHeight = static_cast<int>(adapt(600));
    createBlackBack();
    createPanel();
    createDialogNew();
    createTitle(LevelScreenDialogs::kindName(kind), 510);
    createCloseButton();
}

}  // namespace project::screen
