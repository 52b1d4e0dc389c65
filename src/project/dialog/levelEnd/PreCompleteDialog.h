#pragma once
// The win splash between the cleared board and the final blast: the dark backdrop, a movie
// played once and a greeting that springs out of the middle. No panel, no buttons. The end of
// the movie fades it all out; its removal starts the golden pot or the final blast.
#include <memory>

#include "project/dialog/Dialog.h"

namespace zentrope::display {
class Movie;
}

namespace project::dialog::levelEnd {

class PreCompleteDialog : public Dialog {
public:
    static constexpr const char* MOVIE = "pre_complete_animations";
    static constexpr double GREETING_SIZE = 160;
    static constexpr double SHADOW_OFFSET = 4;
    static constexpr double GREETING_START_SCALE = 0.1;
    static constexpr double GREETING_TIME = 1;
    static constexpr double GREETING_RISE = 60;
    // How long the splash lasts when the game library lacks its movie (its 71 frames at 30 fps).
    static constexpr double MOVIE_FALLBACK_TIME = 71.0 / 30;

    // The fade-out of the whole splash, then onRemove; called by the movie's end only.
    void startDestroy() override;
    void destroy() override;

    const std::shared_ptr<zentrope::display::Movie>& movie() const { return _movie; }
    const std::shared_ptr<platform::display::Sprite>& greeting() const { return _greeting; }
    // The localization id of the greeting shown.
    const std::string& greetingId() const { return _greetingId; }

protected:
    void build() override;
    // Starts the golden pot or the final blast, then the dialog part (removeEvent).
    void onRemove() override;

private:
    std::shared_ptr<zentrope::display::Movie> _movie;
    std::shared_ptr<platform::display::Sprite> _greeting;
    std::string _greetingId;
    bool _closing = false;
};

}  // namespace project::dialog::levelEnd
