#pragma once
// The golden pot, as far as a won level reaches it: whether it runs on the level just won and
// the element that shows it between the win splash and the final blast. The pot itself (its
// record, the shop's purchase, the map icon) arrives with the special events; until then it is
// never available, so no level shows it.
#include <cstdint>
#include <functional>
#include <memory>

namespace project::abstract {
class Controller;
}

namespace project::specialEvents::pot {

class PotManager {
public:
    PotManager() = delete;

    static constexpr std::int32_t FROM_LEVEL = 10;

    // The pot is available, maxDoneLevel is at least FROM_LEVEL and the level played is the
    // first one not yet done. Read before the level's results are written.
    static bool isRunningOnLevel(std::int32_t levelNum, std::int32_t maxDoneLevel) {
        return isAvailable && maxDoneLevel >= FROM_LEVEL && levelNum == maxDoneLevel + 1;
    }
    static inline bool isAvailable = false;

    // A new golden-pot element for the level's engine: it shows the pot and raises the level's
    // allBombsExplodeEvent when it has gone. The special events install the real one.
    static std::shared_ptr<abstract::Controller> createPotElement();
    static inline std::function<std::shared_ptr<abstract::Controller>()> potElementFactory;
};

}  // namespace project::specialEvents::pot
