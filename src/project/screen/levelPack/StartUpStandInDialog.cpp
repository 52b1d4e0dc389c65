#include "project/screen/levelPack/StartUpStandInDialog.h"

namespace project::screen::levelPack {

void StartUpStandInDialog::build() {
    _dWidth = static_cast<int>(adapt(950));
    _dHeight = static_cast<int>(adapt(600));
    createBlackBack();
    createPanel();
    createDialogNew();
    createTitle(StartUpDialogs::kindName(kind), 510);
    createCloseButton();
}

}  // namespace project::screen::levelPack
