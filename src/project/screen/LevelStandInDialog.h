#pragma once
// The framed stand-in of a level dialog that is not built yet: a title naming its kind and a
// close button. It slides in and out like every dialog.
#include <memory>

#include "project/dialog/Dialog.h"
#include "project/screen/LevelScreenDialogs.h"

namespace project::screen {

class LevelStandInDialog : public dialog::Dialog {
public:
    explicit LevelStandInDialog(LevelScreenDialogs::Kind kind, int shopTab = 0)
        : kind(kind), shopTab(shopTab) {}
    const LevelScreenDialogs::Kind kind;
    const int shopTab;

protected:
    void build() override;
};

}  // namespace project::screen
