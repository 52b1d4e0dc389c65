#pragma once
// The golden pot's fill scene on the level screen, right after a new level is won: a dim back,
// a panel sliding down from above with the pig and the pot's count, the booster of this win
// falling into the pot, then the panel sliding back up. It cannot be skipped; the board's input
// stays blocked. When it has gone it starts the level's final blast and asks its engine to drop
// it (it is destroyed by then).
//
// Timeline on the main animation clock: slide in 0.5 s, wait 5 s (2.5 s when the pot was full
// already), slide out 0.5 s. A pot not yet full takes its booster at once and shows the new
// total 2.5 s after the start.
#include <cstdint>
#include <memory>
#include <string>

#include "project/abstract/View.h"

namespace platform::display {
class Image;
class Sprite;
class TextField;
}  // namespace platform::display
namespace zentrope::display {
class Movie;
class StaticMovie;
}  // namespace zentrope::display

namespace project::specialEvents::pot {

class DiamondsInPotDialog : public project::abstract::View {
public:
    static constexpr const char* WRONG_BOOSTER_MESSAGE = "Wrong pot booster gained";
    static constexpr const char* PANEL_FULL = "bg_dialog_golden_piggy_pre_c2";
    static constexpr const char* PANEL_FILLING = "bg_dialog_golden_piggy_pre_c1";
    static constexpr const char* PIG_LOOP = "pig_pot";
    static constexpr double BACK_FADE_TIME = 0.2;
    static constexpr double BACK_OUT_DELAY = 0.3;
    static constexpr double SLIDE_TIME = 0.5;
    static constexpr double WAIT_FILLING = 5;
    static constexpr double WAIT_FULL = 2.5;
    static constexpr double SOUND_AT = 2.15;
    static constexpr double NEW_TOTAL_AT = 2.5;
    // Design units above the top edge where the panel's centre starts and ends.
    static constexpr double OFF_SCREEN_Y = -420;

    enum class Phase { SlidingIn, Waiting, SlidingOut, Removed };

    // Builds and starts the scene on the level in play.
    static std::shared_ptr<DiamondsInPotDialog> create();
    ~DiamondsInPotDialog() override;

    // The pig's movie for the pot type just added (1 hammer ... 5 extra time); any other type
    // fails with WRONG_BOOSTER_MESSAGE.
    static std::string boosterMovieName(std::int32_t type);

    bool wasFull() const { return _wasFull; }
    Phase phase() const { return _phase; }
    // The booster count the panel shows now; empty when it shows the full word.
    const std::string& shownCount() const { return _shownCount; }
    const std::shared_ptr<platform::display::Sprite>& panel() const { return _panel; }
    const std::shared_ptr<platform::display::Image>& back() const { return _back; }
    const std::shared_ptr<zentrope::display::StaticMovie>& panelBack() const { return _panelBack; }
    const std::shared_ptr<platform::display::TextField>& countText() const { return _countTxt; }
    // The pig movie on the panel now and its library name.
    const std::shared_ptr<zentrope::display::Movie>& pig() const { return _pig; }
    const std::string& pigName() const { return _pigName; }

    // Stops whatever still runs on the clock and takes the content off the level.
    void destroy() override;

private:
    void build();
    void createBack();
    void createPanel();
    void showCount(const std::string& text);
    void showPig(const std::string& name, bool loop);
    void onSlideInEnd();
    void slideOut();
    void onSlideOutEnd();
    std::weak_ptr<DiamondsInPotDialog> weakSelf();

    bool _wasFull = false;
    Phase _phase = Phase::SlidingIn;
    std::string _pigName;
    std::string _shownCount;
    std::shared_ptr<platform::display::Image> _back;
    std::shared_ptr<platform::display::Sprite> _panel;
    std::shared_ptr<zentrope::display::StaticMovie> _panelBack;
    std::shared_ptr<platform::display::TextField> _countTxt;
    std::shared_ptr<zentrope::display::Movie> _pig;
};

}  // namespace project::specialEvents::pot
