#pragma once
// One falling snowflake: the "snowflake" picture of the common atlas on a layer, moved by a
// fixed step every frame. It reports removeEvent once it has left the stage at the bottom or at
// the right; one that drifts out at the left stays until it falls out at the bottom.
#include <memory>

#include "orrinFramework/util/EventSender.h"
#include "project/abstract/View.h"

namespace project::snow {

class SnowFlake : public abstract::View {
public:
    // Factor on the vertical motion of every flake of every screen (the level map's scrolling
    // sets it through SnowManager::setScrollPosition).
    static inline double verticalSpeedMultiplier = 1;

    // A flake entering at the top (onTop) or placed anywhere on the stage.
    static std::shared_ptr<SnowFlake> create(
        const std::shared_ptr<platform::display::DisplayObjectContainer>& layer, bool onTop = true);
    SnowFlake() = default;

    // Motion per step, stage units.
    double dx = 0;
    double dy = 0;
    // Raised (sender the flake) when the flake has left the stage.
    const std::shared_ptr<orrinFramework::util::EventSender> removeEvent =
        orrinFramework::util::EventSender::create(this);

    void step() override;
    // Takes the flake's content off its layer.
    void removeSnowFlake();
    void destroy() override;

private:
    void build(const std::shared_ptr<platform::display::DisplayObjectContainer>& layer, bool onTop);
    std::weak_ptr<platform::display::DisplayObjectContainer> _layer;
};

}  // namespace project::snow
