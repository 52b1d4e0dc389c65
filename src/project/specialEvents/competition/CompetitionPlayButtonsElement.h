#pragma once
// A row of up to three competition play buttons, 330 design units apart and centred on the
// element. The row keeps the caller's first three entries in reverse order (the list given is
// changed in place) and gives each its place as back colour: white, blue, orange.
#include <memory>
#include <vector>

#include "project/location/QuickView.h"
#include "project/specialEvents/competition/data/CompetitionLevelActionData.h"

namespace project::specialEvents::competition {

class CompetitionDialogActionButton;

class CompetitionPlayButtonsElement : public location::QuickView {
public:
    static constexpr const char* ATLAS = "leaderBoard";
    static constexpr int MAX_BUTTONS = 3;
    static constexpr double SPACING = 330;

    CompetitionPlayButtonsElement();
    // Does nothing for an empty list.
    void createPlayButtons(std::vector<data::CompetitionLevelActionData>& data);
    const std::vector<std::shared_ptr<CompetitionDialogActionButton>>& buttons() const {
        return _buttons;
    }
    void destroy() override;

private:
    std::vector<std::shared_ptr<CompetitionDialogActionButton>> _buttons;
};

}  // namespace project::specialEvents::competition
