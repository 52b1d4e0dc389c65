#pragma once
// One star of a level-end dialog's row of three. A won star grows out of nothing while turning
// once, its glow turns the other way, rings with the star's own sound and fades; a star not won
// only fades in. It lives on the level's engine (so it goes with the level); its content stands
// on the dialog's panel.
#include <memory>

#include "platform/display/Point.h"
#include "project/abstract/View.h"

namespace project::dialog::levelEnd {

class CompleteStar : public abstract::View {
public:
    static constexpr double GROW_TIME = 40.0 / 60;
    static constexpr double GLOW_TIME = 0.55;
    static constexpr double GLOW_FADE_TIME = 22.0 / 60;
    static constexpr double GLOW_SCALE = 2;

    // `pos` in design units on `parent`; the animation starts at once (`delay` seconds for a
    // won star).
    static std::shared_ptr<CompleteStar> create(
        int num, platform::display::Point pos, double delay, bool isAchieve,
        const std::shared_ptr<platform::display::DisplayObjectContainer>& parent);
    CompleteStar(int num, double delay, bool isAchieve);

    void destroy() override;

    bool isAchieve() const { return _isAchieve; }
    const std::shared_ptr<platform::display::DisplayObject>& star() const { return _star; }
    const std::shared_ptr<platform::display::DisplayObject>& glow() const { return _glow; }

private:
    void start();
    void onGlowShown();

    int _num;
    double _delay;
    bool _isAchieve;
    std::shared_ptr<platform::display::DisplayObject> _star;
    std::shared_ptr<platform::display::DisplayObject> _glow;
};

}  // namespace project::dialog::levelEnd
