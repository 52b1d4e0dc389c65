#pragma once
// The level-up event begins: a flying chest waits some levels ahead. The dialog reports the
// welcome as shown at the end of its exit (the chest then appears on the map) and goes 1.2 s
// later, so the next dialog of the map's queue waits; destroyed before that end it reports
// nothing and the map offers it again.
#include <memory>

#include "project/specialEvents/levelUp/LevelUpBaseDialog.h"

namespace project::buttons {
class LargeButton;
}

namespace project::specialEvents::levelUp {

class LevelUpWelcomeDialog : public LevelUpBaseDialog {
public:
    static constexpr int WIDTH = 1536;
    static constexpr int HEIGHT = 1450;

    void destroy() override;

    const std::shared_ptr<buttons::LargeButton>& button() const { return _button; }
    const std::shared_ptr<zentrope::display::Movie>& chest() const { return _chest; }
    const std::shared_ptr<zentrope::display::Movie>& glow() const { return _glow; }
    const std::shared_ptr<platform::display::TextField>& title() const { return _title; }

protected:
    void onResourcesLoaded() override;
    void tweenDialog() override;
    void tweenPanelOut() override;
    void onRemove() override;

private:
    std::shared_ptr<platform::display::TextField> _title;
    std::shared_ptr<buttons::LargeButton> _button;
    std::shared_ptr<zentrope::display::Movie> _glow;
    std::shared_ptr<zentrope::display::Movie> _chest;
    double _titleY = 0;
    double _buttonY = 0;
};

}  // namespace project::specialEvents::levelUp
