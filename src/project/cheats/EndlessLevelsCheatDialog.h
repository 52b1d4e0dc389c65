#pragma once
// The developer's endless-levels cheats: open all authored levels, or all but one gap's worth
// (of the authored levels, or of the level count now), so that the endless chain's growth can be
// tried from just before it starts.
#include <cstdint>
#include <string>

#include "project/cheats/SpecialEventsCheatDialog.h"

namespace project::cheats {

class EndlessLevelsCheatDialog : public SpecialEventsCheatDialog {
public:
    static constexpr const char* TITLE = "Endless levels";
    static constexpr std::int32_t AUTHORED_LEVELS = 4297;

    // A new one on the current screen.
    static void open();

    // maxDoneLevel grows to qtt, or by qtt up to the level count; the qtt levels ending there
    // get score 500 and 1 to 3 stars at random; written; the dialog closes.
    void openLevels(std::int32_t qtt);
    // The endless model's gap.
    static std::int32_t gap();

protected:
    void createTitleAndButtons() override;
};

}  // namespace project::cheats
