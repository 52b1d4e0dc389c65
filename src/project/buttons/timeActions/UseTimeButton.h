#pragma once
// The green "use a time booster" button of the pre-defeat and time-confirmation dialogs: a
// green large button 526 wide with the star back and the clock icon; only the icon tints.
#include <memory>
#include <string>

#include "project/buttons/LargeButton.h"

namespace zentrope::display {
class StaticMovie;
}

namespace project::buttons::timeActions {

class UseTimeButton : public LargeButton {
public:
    static constexpr int WIDTH = 526;
    static std::shared_ptr<UseTimeButton> create(Pos pos, const std::string& txt,
                                                 Action touchFunction = {}) {
        return make<UseTimeButton>(pos, txt, std::move(touchFunction));
    }
    UseTimeButton(Pos pos, std::string txt, Action touchFunction = {});

    const std::shared_ptr<zentrope::display::StaticMovie>& starBack() const { return _starBack; }

protected:
    void createInButtonContent() override;
    // The caption and the star back the two time buttons share.
    void addTimeCaptionAndStar();

    std::shared_ptr<zentrope::display::StaticMovie> _starBack;
};

}  // namespace project::buttons::timeActions
