#pragma once
// The sparkle that changes a tile's colour during a reshuffle: after its delay it grows to four
// times the board scale while turning once (0.4 s); at 0.24 s the tile shows its new colour and
// the sparkle fades (0.12 s).
#include <memory>

#include "project/abstract/View.h"

namespace project::location {
class Tile;
}

namespace project::location::effects {

class ShufflingElement : public abstract::View {
public:
    static constexpr double TIME = 0.4;

    ShufflingElement(std::shared_ptr<Tile> tile, double delay);
    static std::shared_ptr<ShufflingElement> start(std::shared_ptr<Tile> tile, double delay);
    void destroy() override;

private:
    void build();

    std::weak_ptr<Tile> _tile;
    double _delay;
};

}  // namespace project::location::effects
