#pragma once
// The golden pot's how-to-play overlay, opened from the pot dialog's information button: a
// full-screen dark back that is also the close button, the title and what the pot does sliding
// down, the how-to-play movie with its three step texts appearing one a second, and a pulsing
// "tap to continue". The caller adds `content` on top of the dialog layer. The first tap, at any
// time, raises onClosingStart, fades it all out in 0.4 s and destroys it.
#include <memory>
#include <vector>

#include "orrinFramework/util/EventSender.h"
#include "project/abstract/View.h"

namespace platform::display {
class TextField;
}
namespace project::buttons {
class TouchButton;
}
namespace zentrope::display {
class Movie;
}

namespace project::specialEvents::pot {

class PotTutorial : public project::abstract::View {
public:
    static constexpr double FADE_TIME = 0.4;
    static constexpr const char* MOVIE = "How_to_play";
    static constexpr int STEPS = 3;
    // Seconds after the movie starts at which step n (1 to 3) shows: n x STEP_EVERY.
    static constexpr double STEP_EVERY = 1;
    static constexpr double STEP_FADE_TIME = 0.5;
    static constexpr double TEXT_SLIDE_TIME = 0.2;
    static constexpr double TEXT_SLIDE = 200;
    static constexpr double PROMPT_HIDDEN_TIME = 3;
    static constexpr double PROMPT_FADE_TIME = 0.5;
    static constexpr double PULSE_TIME = 0.8;
    static constexpr double PULSE_ALPHA = 0.3;

    static std::shared_ptr<PotTutorial> create();
    ~PotTutorial() override;

    // Raised once (no argument) when a tap starts the closing.
    const std::shared_ptr<orrinFramework::util::EventSender> onClosingStart =
        orrinFramework::util::EventSender::create();

    // Stage units kept free at the bottom: the bottom banner when ads show there, plus the
    // device's own bottom inset.
    static double bottomOffset();

    bool isClosing() const { return _closing; }
    const std::shared_ptr<buttons::TouchButton>& closeArea() const { return _closeArea; }
    const std::shared_ptr<zentrope::display::Movie>& movie() const { return _movie; }
    const std::shared_ptr<platform::display::TextField>& title() const { return _title; }
    const std::shared_ptr<platform::display::TextField>& description() const {
        return _description;
    }
    // The step texts shown so far, in order.
    const std::vector<std::shared_ptr<platform::display::TextField>>& steps() const {
        return _steps;
    }
    const std::shared_ptr<platform::display::TextField>& prompt() const { return _prompt; }
    // Title and description, then the steps shown so far, then the prompt.
    std::vector<std::shared_ptr<platform::display::TextField>> texts() const;
    // Ends it at once: no fade, no event.
    void destroy() override;

private:
    void build();
    std::shared_ptr<platform::display::TextField> slideInText(const std::string& text, double size,
                                                              std::uint32_t color, double y);
    void startMovie();
    void showStep(int step);
    void pulsePrompt();
    void onTapped();
    std::weak_ptr<PotTutorial> weakSelf();

    std::shared_ptr<buttons::TouchButton> _closeArea;
    std::shared_ptr<zentrope::display::Movie> _movie;
    std::shared_ptr<platform::display::TextField> _title;
    std::shared_ptr<platform::display::TextField> _description;
    std::vector<std::shared_ptr<platform::display::TextField>> _steps;
    std::shared_ptr<platform::display::TextField> _prompt;
    bool _closing = false;
};

}  // namespace project::specialEvents::pot
