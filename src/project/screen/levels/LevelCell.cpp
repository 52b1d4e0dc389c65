/*
 * Draws one level as a small picture that can be tapped and turns taps into events for the
 * browser. The text codes of the level's grid are decoded once, while the cell is built, into back
 * cells and tiles that are then scaled together into the square. An invisible button over the
 * picture raises the select event; the action buttons come and go later, on the browser's call,
 * and lie above it. Button callbacks hold the cell weakly, and destroy gives back the buttons,
 * events, tiles and back cells before the base class finishes.
 */
#include "project/screen/levels/LevelCell.h"

#include <charconv>

#include "RandomUtil.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
#include "project/buttons/TextButton.h"
#include "project/buttons/TouchButton.h"
#include "project/data/LevelData.h"
#include "project/location/BackTile.h"
#include "project/location/CellCodes.h"
#include "project/location/Tile.h"
#include "project/location/TileFactory.h"
#include "project/location/TilesInfo.h"
#include "project/util/ButtonUtil.h"
#include "project/util/ImageUtil.h"
#include "project/util/TextUtil.h"

namespace project::screen::levels {

using platform::display::Point;

namespace {
// The share of a cell those pictures fill.
constexpr double OWN_PICTURE_SHARE = 0.8;
// Action buttons, relative to the cell.
constexpr int PLAY_WIDTH = 200;
constexpr int EDIT_WIDTH = 200;
constexpr int REMOVE_WIDTH = 280;
constexpr Point PLAY_AT{-16, 256};
constexpr Point EDIT_AT{166, 256};
constexpr Point REMOVE_AT{96, -8};
}  // namespace

// 1. Making --------------------------------------------------------------------------------------
std::shared_ptr<LevelCell> LevelCell::create(std::shared_ptr<data::LevelData> levelData,
                                             Point position) {
    auto cell = std::make_shared<LevelCell>(std::move(levelData), position);
    // Building waits until a shared_ptr owns the cell, because the button callbacks take
    // shared_from_this, which throws inside a constructor.
    cell->build();
    return cell;
}

LevelCell::LevelCell(std::shared_ptr<data::LevelData> levelData_, Point position)
    : levelData(std::move(levelData_)), _position(position) {}

// The whole text has to be a number that fits an int. "12" gives 12, while "12a", " 5", an empty
// text and a value too large for int give 0. from_chars reports success for the leading 12 of
// "12a", which is why the end position is checked too.
int LevelCell::codeOf(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && at == end && !text.empty() ? value : 0;
}

void LevelCell::build() {
    createContent();
    setPosition(_position);
    if (const auto atlas = commonAtlas(); atlas && atlas->getTexture("blackBack"))
        content->addChild(
            util::ImageUtil::createSquare("blackBack", 0, 0, SIZE, SIZE, true, atlas));
    createMiniature();
    createSelectButton();
    createTexts();
}

void LevelCell::createMiniature() {
    _miniature = platform::display::Sprite::create();
    _miniature->setTouchable(false);
    content->addChild(_miniature);
    // A cell without level data keeps an empty miniature, and still gets its button and texts.
    if (!levelData)
        return;
    const auto& grid = levelData->tileMatrix;
    const int rows = static_cast<int>(grid.size());
    int columns = 0;
    std::vector<std::vector<location::CellContent>> cells;
    for (const auto& row : grid) {
        auto& line = cells.emplace_back();
        for (const auto& text : row)
            line.push_back(
                location::CellCodes::decode(codeOf(text), location::CellCodePolicy::Miniature));
        // Rows may differ in length; the longest one sets the width used for fitting, and the
        // loops below take each row's own length.
        columns = std::max(columns, static_cast<int>(row.size()));
    }
    // Back cells first, so that every tile stands on them.
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < static_cast<int>(cells[static_cast<std::size_t>(i)].size()); ++j) {
            const auto& cell = cells[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
            // A negative layer count means no back cell here; 0 still makes one.
            if (cell.layers < 0)
                continue;
            auto back = location::BackTile::create(i, j, false);
            back->matchNum = cell.layers;
            back->init();
            _miniature->addChild(back->content);
            _backs.push_back(std::move(back));
        }
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < static_cast<int>(cells[static_cast<std::size_t>(i)].size()); ++j) {
            const auto& cell = cells[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
            if (cell.kind < 0)
                continue;
            // Kind 0 stands for a tile the code leaves open. Its colour is drawn anew whenever a
            // cell is built, so the same level can look different after its page is shown again.
            const int kind = cell.kind == 0
                                 ? RandomUtil::generateRandom(location::TilesInfo::TILE_RED_ONE,
                                                              location::TilesInfo::TILE_ORA_SIX + 1)
                                 : cell.kind;
            auto tile = location::TileFactory::createTile(i, j, kind, false);
            tile->setLockNum(cell.lock);
            tile->init();
            // A tile that brought no image of its own gets a picture named by its code, if the
            // atlas has it. The picture is moved back by half its side to centre it on the tile's
            // origin, and index 0 puts it under what the tile's content already holds.
            if (!tile->tileImage() && tile->content)
                if (const auto name = location::CellCodes::ownPictureOf(kind); !name.empty())
                    if (const auto atlas = commonAtlas(); atlas && atlas->getTexture(name)) {
                        auto picture = util::ImageUtil::createImage(atlas, name);
                        const double side = blockSize() * OWN_PICTURE_SHARE;
                        picture->setWidth(side);
                        picture->setHeight(side);
                        picture->setX(-side / 2);
                        picture->setY(-side / 2);
                        tile->content->addChildAt(picture, 0);
                    }
            _miniature->addChild(tile->content);
            _tiles.push_back(std::move(tile));
        }
    fitMiniature(rows, columns);
}

// The longer side fills the square and the other one is centred. With 7 rows of 9 columns the
// scale is side / (9 * cell), the height comes to 7/9 of the side, and the miniature moves down by
// 1/9 of it, about 39 of the 350 design units. Equal sides take the second branch with no shift.
void LevelCell::fitMiniature(int rows, int columns) {
    if (rows <= 0 || columns <= 0)
        return;
    // The grid's own extent (a row or column of holes still counts), so that grids of one size
    // line up alike.
    const double cell = blockSize();
    const double width = columns * cell;
    const double height = rows * cell;
    const double side = adaptSize(SIZE);
    if (height > width) {
        const double scale = side / height;
        _miniature->setScale(scale);
        _miniature->setX((side - width * scale) / 2);
        _miniature->setY(0);
    } else {
        const double scale = side / width;
        _miniature->setScale(scale);
        _miniature->setX(0);
        _miniature->setY((side - height * scale) / 2);
    }
}

void LevelCell::createSelectButton() {
    const std::weak_ptr<LevelCell> weak = std::static_pointer_cast<LevelCell>(shared_from_this());
    _select = util::ButtonUtil::createButton("blackBack", "", std::nullopt, [weak] {
        if (auto self = weak.lock(); self && !self->isDisposed)
            self->selectEvent->dispatch();
    });
    _select->setWidth(adaptSize(SIZE));
    _select->setHeight(adaptSize(SIZE));
    // Alpha 0 hides the button without taking it off the display list, so the miniature shows
    // through while the square still takes taps.
    _select->setAlpha(0);
    content->addChild(_select);
}

void LevelCell::createTexts() {
    using util::TextUtil;
    const std::string number = levelData ? std::to_string(levelData->num) : std::string();
    _number = TextUtil::createTxt(0, static_cast<int>(NUMBER_Y), number, TextUtil::ZA_DOD_MAIN,
                                  NUMBER_SIZE, "left", NUMBER_COLOR);
    if (_number)
        content->addChild(_number);
    const std::string author = levelData ? levelData->author : std::string();
    _author = TextUtil::createTxt(static_cast<int>(SIZE), static_cast<int>(NUMBER_Y), author,
                                  TextUtil::ZA_DOD_MAIN, AUTHOR_SIZE, "right", TextUtil::BLACK,
                                  static_cast<int>(SIZE / 2), -1, false, true);
    if (_author)
        content->addChild(_author);
}

// 2. Action buttons ------------------------------------------------------------------------------
std::shared_ptr<buttons::TextButton> LevelCell::actionButton(const char* caption, int width,
                                                             Point at, const EventPtr& event) {
    // The button belongs to the cell, so a strong pointer in its callback would form a cycle and
    // keep both alive. The locked pointers last through the dispatch, so the cell and event
    // outlive a listener that drops the cell.
    const std::weak_ptr<LevelCell> weak = std::static_pointer_cast<LevelCell>(shared_from_this());
    const std::weak_ptr<orrinFramework::util::EventSender> sender = event;
    auto button = util::ButtonUtil::createTextButton(width, caption, at, [weak, sender] {
        auto self = weak.lock();
        auto e = sender.lock();
        if (self && e && !self->isDisposed)
            e->dispatch();
    });
    button->setScale(ACTION_SCALE);
    content->addChild(button);
    return button;
}

void LevelCell::createEditButtons() {
    // A second call would otherwise overwrite the three pointers and leave the earlier buttons in
    // the content.
    if (isDisposed || hasEditButtons())
        return;
    _play = actionButton("Play", PLAY_WIDTH, PLAY_AT, playEvent);
    _edit = actionButton("Edit", EDIT_WIDTH, EDIT_AT, editEvent);
    _remove = actionButton("Remove", REMOVE_WIDTH, REMOVE_AT, removeEvent);
}

void LevelCell::destroyEditButtons() {
    // The reset makes hasEditButtons false again, so the buttons can be made anew at the next
    // selection.
    for (auto* button : {&_play, &_edit, &_remove}) {
        if (*button)
            freeTouchButton(*button);
        button->reset();
    }
}

void LevelCell::destroy() {
    if (isDisposed)
        return;
    destroyEditButtons();
    for (const auto& e : {selectEvent, playEvent, editEvent, removeEvent})
        e->destroy();
    if (_select)
        freeTouchButton(_select);
    _select.reset();
    for (const auto& tile : _tiles)
        tile->destroy();
    for (const auto& back : _backs)
        back->destroy();
    _tiles.clear();
    _backs.clear();
    _miniature.reset();
    _number.reset();
    _author.reset();
    View::destroy();
}

}  // namespace project::screen::levels
