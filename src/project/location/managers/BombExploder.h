#pragma once
// The final blast of a won level: every 0.4 s of the main animation clock after the board has
// come to rest, the first bonus tile in row order goes off; with none left, completedEvent.
#include <memory>

#include "project/abstract/Controller.h"

namespace project::abstract {
class DCObject;
}

namespace project::location::managers {

class BombExploder : public abstract::Controller {
public:
    static constexpr double WAIT = 0.4;

    // Makes the final blast and starts its first wait.
    static std::shared_ptr<BombExploder> create();
    // The next wait; the settle step of the won level calls it.
    void startSearchNewBomb();
    void destroy() override;

    bool isWaiting() const { return _pending != nullptr; }

private:
    void onWaitEnded();

    std::shared_ptr<abstract::DCObject> _pending;
};

}  // namespace project::location::managers
