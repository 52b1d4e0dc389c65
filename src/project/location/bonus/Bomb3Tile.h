#pragma once
// The colour bomb (tile number 10): rays to every tile of one colour; with another colour bomb,
// rays to every tile that is not a bonus tile; with a bomb or a cross bomb, converting rays that
// turn every tile of a random colour into that bonus tile. The rays and their bookkeeping
// outlive the colour bomb's tile (the rule hub holds the list).
#include <memory>
#include <vector>

#include "project/location/bonus/BombTile.h"
#include "project/location/managers/TileManager.h"

namespace project::location::bonus {

class Bomb3Tile : public BombTile {
public:
    static constexpr double START_DELAY = 0.1;
    static constexpr double STEP_DELAY = 0.15;

    Bomb3Tile(int i, int j, int tileNum, bool adding = true);

    // Rays to every tile of contactedColorNum (or a random colour for -1), then its own ray,
    // forced to 0.9 s.
    void detonate(int contactedColorNum = -1, bool isManualTouch = true) override;
    void bigDetonate();
    void bigDetonateWithBomb1();
    void bigDetonateWithBomb2();

    // The live rays, in the order they were made; empty once the last has ended.
    const std::shared_ptr<managers::TileManager::RayList>& rays() const { return _rays; }

private:
    template <class R>
    void addRay(int ti, int tj, platform::display::Point end, double delay, bool forceDelay,
                int bombNum);
    void convert(int bombNum);
    void release();

    std::shared_ptr<managers::TileManager::RayList> _rays =
        std::make_shared<managers::TileManager::RayList>();
};

}  // namespace project::location::bonus
