#pragma once
// One house floor of the map's side towers: a block of the level-map library and, on some
// floors, a looping figure. The picture is chosen by the floor's number and side only, so a floor
// made again for the same number looks the same. Floors 1 to 8, 9 to 16, ... repeat one set of
// eight blocks; floor 0 (and below) is the basement.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/Sprite.h"

namespace zentrope::display {
class Movie;
}

namespace project::screen::levelPack {

class LevelPackFloor : public platform::display::Sprite {
public:
    static constexpr std::int32_t UNIQUE_FLOORS = 8;

    struct Figure {
        const char* movie;
        double x, y;  // design units from the floor's origin
    };
    struct Element {
        const char* block;
        bool mirrorFloor;
        std::optional<Figure> figure;
    };
    // [side: left 0, right 1][group]
    using Table = std::array<std::array<Element, UNIQUE_FLOORS + 1>, 2>;

    static std::shared_ptr<LevelPackFloor> create(std::int32_t floorNum, bool isRight);
    LevelPackFloor(std::int32_t floorNum, bool isRight);
    ~LevelPackFloor() override;

    // Builds the picture table once; later calls do nothing.
    static void init();
    static const Table& elements();
    // 0 for the basement (floor 0 or less), else 1..8.
    static std::int32_t groupOf(std::int32_t floorNum);

    std::int32_t floor = -1;
    bool isRight() const { return _isRight; }
    // The names it was made with (for checks of the recycling).
    const std::string& blockName() const { return _blockName; }
    const std::string& figureName() const { return _figureName; }
    const std::shared_ptr<platform::display::DisplayObject>& block() const { return _block; }
    const std::shared_ptr<zentrope::display::Movie>& figure() const { return _figure; }

    // Takes the figure off the main clock and disposes everything; idempotent.
    void destroy();
    bool isDestroyed() const { return _destroyed; }

private:
    void build();

    bool _isRight = false;
    bool _destroyed = false;
    std::string _blockName;
    std::string _figureName;
    std::shared_ptr<platform::display::DisplayObject> _block;
    std::shared_ptr<zentrope::display::Movie> _figure;
};

}  // namespace project::screen::levelPack
