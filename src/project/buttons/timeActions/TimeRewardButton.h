#pragma once
// The green "watch a video for time" button of the pre-defeat dialog: the time button's caption
// and star back with the video sign; only the video sign tints.
#include <memory>
#include <string>

#include "project/buttons/timeActions/UseTimeButton.h"

namespace project::buttons::timeActions {

class TimeRewardButton : public UseTimeButton {
public:
    static std::shared_ptr<TimeRewardButton> create(Pos pos, const std::string& txt,
                                                    Action touchFunction = {}) {
        return make<TimeRewardButton>(pos, txt, std::move(touchFunction));
    }
    TimeRewardButton(Pos pos, std::string txt, Action touchFunction = {});

    const std::shared_ptr<zentrope::display::StaticMovie>& rewardADsIcon() const {
        return _rewardADsIcon;
    }

protected:
    void createInButtonContent() override;

    std::shared_ptr<zentrope::display::StaticMovie> _rewardADsIcon;
};

}  // namespace project::buttons::timeActions
