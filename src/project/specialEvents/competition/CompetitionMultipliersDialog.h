#pragma once
// The competition's multipliers: what a won level's tiles count for (50 on the first try of a
// new level, 14 on a further try, 25 on gift-quest levels). Opening it is the step at which the
// player joins the running iteration: the welcome and the multipliers count as seen, the
// map's competition icon may show, the iteration is joined and the record saved, all before
// the art loads. Play starts the next new level; it slides in and out.
#include <memory>
#include <string>

#include "project/specialEvents/competition/CompetitionDialogCommonsBase.h"

namespace project::specialEvents::competition {

class CompetitionMultipliersDialog : public CompetitionDialogCommonsBase {
public:
    static constexpr int WIDTH = 1420;
    static constexpr int HEIGHT = 1138;
    static constexpr int TITLE_WIDTH = 708;
    static constexpr int TEXT_WIDTH = 1280;
    static constexpr int TEXT_HEIGHT = 330;
    static constexpr double SNAIL_SCALE = 1.1;

    CompetitionMultipliersDialog();
    void destroy() override;

    // The explanation's four lines, joined by line breaks.
    static std::string explanationText();
    // Play's action, as a tap runs it.
    void onPlayTouched();
    const std::shared_ptr<buttons::TouchButton>& playButton() const { return _playBtn; }
    const std::string& shownText() const { return _shownText; }

protected:
    void create() override;

private:
    std::shared_ptr<buttons::TouchButton> _playBtn;
    std::string _shownText;
};

}  // namespace project::specialEvents::competition
