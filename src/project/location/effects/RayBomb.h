#pragma once
// A converting ray: on arrival an unlocked tile becomes a new bomb or cross bomb (bombNum); a
// locked tile loses a lock level instead.
#include "project/location/effects/Ray.h"

namespace project::location::effects {

class RayBomb : public Ray {
public:
    RayBomb(int i, int j, platform::display::Point startPos, platform::display::Point endPoint,
            double delay);

    int bombNum = 0;

protected:
    void rayAction() override;
};

}  // namespace project::location::effects
