#pragma once
// One level of the level browser's page: a miniature of its grid on a dark 350 x 350 square,
// the number the designer gave it above the square on the left and its author on the right. A
// tap on the square raises selectEvent; the selected cell shows "Play", "Edit" and "Remove",
// which raise playEvent, editEvent and removeEvent. Every event has the cell as sender and no
// argument; the browser decides what they do.
//
// The miniature reads the cell codes with the miniature policy: a back cell for every code above
// 0 with its under-layers, a tile for every code but holes and the empty cells (a colour tile of
// a random colour where the code does not name the tile), locks on 4 and 5. Codes arrive as text;
// a piece that is not a whole number reads as 0, a hole.
//
// Sections: 1. making  2. action buttons  3. what it shows (tests, pictures)
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "orrinFramework/util/EventSender.h"
#include "platform/display/Point.h"
#include "project/abstract/View.h"

namespace platform::display {
class Sprite;
class TextField;
}  // namespace platform::display
namespace project::buttons {
class TextButton;
class TouchButton;
}  // namespace project::buttons
namespace project::data {
class LevelData;
}
namespace project::location {
class BackTile;
class Tile;
}  // namespace project::location

namespace project::screen::levels {

class LevelCell : public abstract::View {
public:
    // Design units.
    static constexpr double SIZE = 350;
    static constexpr double NUMBER_Y = -44;
    static constexpr double NUMBER_SIZE = 62;
    static constexpr std::uint32_t NUMBER_COLOR = 0x220000;
    static constexpr double AUTHOR_SIZE = 50;
    static constexpr double ACTION_SCALE = 0.8;

    // 1. Making --------------------------------------------------------------------------------
    // `position` is the cell's top-left corner in design units of its container.
    static std::shared_ptr<LevelCell> create(std::shared_ptr<data::LevelData> levelData,
                                             platform::display::Point position);
    LevelCell(std::shared_ptr<data::LevelData> levelData, platform::display::Point position);

    const std::shared_ptr<data::LevelData> levelData;
    // The place number the browser gives the cell; -1 until it does.
    std::int32_t positionInsideArray = -1;

    using EventPtr = std::shared_ptr<orrinFramework::util::EventSender>;
    const EventPtr selectEvent = orrinFramework::util::EventSender::create(this);
    const EventPtr playEvent = orrinFramework::util::EventSender::create(this);
    const EventPtr editEvent = orrinFramework::util::EventSender::create(this);
    const EventPtr removeEvent = orrinFramework::util::EventSender::create(this);

    // 2. Action buttons ------------------------------------------------------------------------
    // Shows "Play", "Edit" and "Remove" (again on a second call: never twice).
    void createEditButtons();
    void destroyEditButtons();
    bool hasEditButtons() const { return _play != nullptr; }
    const std::shared_ptr<buttons::TextButton>& playButton() const { return _play; }
    const std::shared_ptr<buttons::TextButton>& editButton() const { return _edit; }
    const std::shared_ptr<buttons::TextButton>& removeButton() const { return _remove; }

    // 3. What it shows -------------------------------------------------------------------------
    // The back cells and tiles, fitted into the square.
    const std::shared_ptr<platform::display::Sprite>& miniature() const { return _miniature; }
    const std::vector<std::shared_ptr<location::BackTile>>& backTiles() const { return _backs; }
    const std::vector<std::shared_ptr<location::Tile>>& tiles() const { return _tiles; }
    const std::shared_ptr<buttons::TouchButton>& selectButton() const { return _select; }
    const std::shared_ptr<platform::display::TextField>& numberText() const { return _number; }
    const std::shared_ptr<platform::display::TextField>& authorText() const { return _author; }
    // A code of the grid as a number: a piece that is not a whole number reads as 0.
    static int codeOf(const std::string& text);

    void destroy() override;

private:
    void build();
    void createMiniature();
    void fitMiniature(int rows, int columns);
    void createSelectButton();
    void createTexts();
    std::shared_ptr<buttons::TextButton> actionButton(const char* caption, int width,
                                                      platform::display::Point at,
                                                      const EventPtr& event);

    platform::display::Point _position;
    std::shared_ptr<platform::display::Sprite> _miniature;
    std::vector<std::shared_ptr<location::BackTile>> _backs;
    std::vector<std::shared_ptr<location::Tile>> _tiles;
    std::shared_ptr<buttons::TouchButton> _select;
    std::shared_ptr<platform::display::TextField> _number;
    std::shared_ptr<platform::display::TextField> _author;
    std::shared_ptr<buttons::TextButton> _play;
    std::shared_ptr<buttons::TextButton> _edit;
    std::shared_ptr<buttons::TextButton> _remove;
};

}  // namespace project::screen::levels
