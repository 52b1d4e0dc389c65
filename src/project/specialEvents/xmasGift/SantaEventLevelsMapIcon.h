#pragma once
// The gift quest's button in the level map's icon column. Once a second it reads the saved
// progress: while the event level can be played it shows the availability sign, the
// competition's multiplier badge beside it while a competition runs, and (once ever) queues the
// welcome dialog on the map. A tap opens the main dialog. It pulses gently except while the
// competition's leaderboard freezes the map.
#include <memory>

#include "project/abstract/View.h"
#include "project/specialEvents/competition/IFreezable.h"

namespace project::buttons {
class SantaQuestButton;
}
namespace project::specialEvents::competition {
class CompetitionMultiplierElement;
}

namespace project::specialEvents::xmasGift {

namespace data {
class SantaEventData;
}

class SantaEventLevelsMapIcon : public project::abstract::View, public competition::IFreezable {
public:
    static constexpr double UPDATE_INTERVAL = 1.0;
    static constexpr double BADGE_SCALE = 0.5;
    // The button's centre in the icon (design units: the centre of the icons' 292 square).
    static constexpr double BUTTON_CENTRE = 146;

    static std::shared_ptr<SantaEventLevelsMapIcon> create();
    SantaEventLevelsMapIcon();
    ~SantaEventLevelsMapIcon() override;

    // Takes the current event; updates now and then every second.
    void eventIconInit();
    bool isAlive() const override { return !isDisposed; }
    void freeze() override;
    void unfreeze() override;
    void destroy() override;

    // The tap (public for tests).
    void onTap();
    const std::shared_ptr<buttons::SantaQuestButton>& button() const { return _button; }
    // The badge, none until first needed.
    const std::shared_ptr<competition::CompetitionMultiplierElement>& badge() const {
        return _badge;
    }
    bool badgeShown() const;
    bool signShown() const;
    bool isFrozen() const { return _frozen; }
    void update();

private:
    void build();
    void showBadge();
    void hideBadge();
    void queueWelcome();

    std::shared_ptr<data::SantaEventData> _event;
    std::shared_ptr<buttons::SantaQuestButton> _button;
    std::shared_ptr<project::abstract::DCObject> _updateCall;
    std::shared_ptr<competition::CompetitionMultiplierElement> _badge;
    bool _frozen = false;
    bool _registered = false;
};

}  // namespace project::specialEvents::xmasGift
