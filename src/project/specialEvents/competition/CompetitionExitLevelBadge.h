#pragma once
// The badge on the competition's exit warnings: the points leaving the level would lose, with
// the picture of the tile kind over it and the "you lose" sign.
#include <memory>
#include <string>

#include "project/location/QuickView.h"

namespace platform::display {
class TextField;
}

namespace project::specialEvents::competition {

class CompetitionExitLevelBadge : public location::QuickView {
public:
    static std::shared_ptr<CompetitionExitLevelBadge> create();
    CompetitionExitLevelBadge() = default;

    void setTile(const std::string& pictureName);
    void setCount(int n);
    void destroy() override;

    const std::shared_ptr<platform::display::TextField>& countText() const { return _count; }
    const DisplayPtr& tileImage() const { return _tile; }

private:
    void build();
    // Centre-top of the count at its place, whatever its text.
    void placeCount();

    std::shared_ptr<platform::display::TextField> _count;
    DisplayPtr _tile;
};

}  // namespace project::specialEvents::competition
