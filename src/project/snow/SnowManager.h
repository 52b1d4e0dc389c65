#pragma once
// The snowfall of a screen: flakes scattered over the stage at the start, one more entering at
// the top every `snowflakeCreatingCount` steps, each dropped once it has left the stage. The
// screen that owns it steps it every frame and destroys it with itself.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "project/abstract/Controller.h"

namespace platform::display {
class DisplayObjectContainer;
}

namespace project::snow {

class SnowFlake;

class SnowManager : public abstract::Controller {
public:
    static std::shared_ptr<SnowManager> create(
        const std::shared_ptr<platform::display::DisplayObjectContainer>& layer,
        int flakesQuantity = 48, int count = 1);
    SnowManager(std::shared_ptr<platform::display::DisplayObjectContainer> layer, int count);
    ~SnowManager() override;

    std::vector<std::shared_ptr<SnowFlake>> snowflakes;
    // The spawn period in steps.
    std::int32_t snowflakeCreatingCount = 1;
    std::int32_t snowflakeCreatingIndex() const { return _snowflakeCreatingIndex; }
    void setSnowflakeCreatingIndex(std::int32_t value) { _snowflakeCreatingIndex = value; }

    void step() override;
    void destroy() override;

    // The level map's vertical scroll position, once a frame: sets the speed multiplier of
    // every flake from the distance scrolled since the last change (limited to 0.7 .. 2).
    static void setScrollPosition(double posY);
    // Forgets the remembered scroll position (tests).
    static void resetScrollPosition();

private:
    void addFlake(bool onTop);
    void onFlakeRemoved(const orrinFramework::util::EventSender::Sender& sender);

    std::shared_ptr<platform::display::DisplayObjectContainer> _layer;
    std::int32_t _snowflakeCreatingIndex = 0;
    static inline std::optional<double> _posYPrevious;
};

}  // namespace project::snow
