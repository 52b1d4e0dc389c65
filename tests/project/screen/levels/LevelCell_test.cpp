// The level browser's miniature: what each cell code draws, the fit into the square, the texts,
// and the action buttons with their events.
#include "project/screen/levels/LevelCell.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "project/buttons/ButtonFixture.h"
#include "project/buttons/TextButton.h"
#include "project/data/LevelData.h"
#include "project/location/BackTile.h"
#include "project/location/Tile.h"
#include "project/location/TileFactory.h"
#include "project/location/bonus/Bomb1Tile.h"
#include "project/location/bonus/Bomb2Tile.h"
#include "project/location/bonus/Bomb3Tile.h"

namespace {

using orrinFramework::util::DeviceAdapt;
using project::screen::levels::LevelCell;
using Grid = std::vector<std::vector<std::string>>;

// Wraps a grid in a level; the default number 7 and author "designer2" are the texts the number
// and author test reads back from the cell.
std::shared_ptr<project::data::LevelData> levelOf(Grid grid, int num = 7,
                                                  std::string author = "designer2") {
    auto level = std::make_shared<project::data::LevelData>();
    level->num = num;
    level->serverID = 501;
    level->author = std::move(author);
    level->treeStarTime = 80;
    level->tileMatrix = std::move(grid);
    return level;
}

// Cells made through make() hang on the fixture's stage and are kept in made until TearDown, so a
// test can tap them and need not destroy them itself.
class LevelCellTest : public buttons_test::ButtonFixture {
protected:
    // The content has to be on the stage before tap() can find its place there. The position is in
    // design units: {100, 200} ends as units(100) and units(200) on the content.
    std::shared_ptr<LevelCell> make(Grid grid) {
        auto cell = LevelCell::create(levelOf(std::move(grid)), {100, 200});
        stage->addChild(cell->content);
        made.push_back(cell);
        return cell;
    }
    // Destroys the cells before the base fixture's own teardown. A cell created without make(), as
    // in the last test, is not in the list and must be destroyed by that test.
    void TearDown() override {
        for (const auto& cell : made)
            cell->destroy();
        ButtonFixture::TearDown();
    }
    // Measures in stage coordinates, so the scales and offsets of the parents count, and presses
    // the middle: bounds from x 100 with width 60 are pressed at 130.
    void tap(const platform::display::DisplayObject& object) {
        const auto b = object.getBounds(stage.get());
        press(b.x + b.width / 2, b.y + b.height / 2);
        release(b.x + b.width / 2, b.y + b.height / 2);
    }
    static double units(double design) { return DeviceAdapt::adaptSize(design); }
    std::vector<std::shared_ptr<LevelCell>> made;
};

TEST_F(LevelCellTest, EachCodeDrawsItsBackCellTileAndLock) {
    struct Case {
        const char* code;
        int layers;  // -1: no back cell
        int tile;    // -1: no tile; 0: a colour tile of any colour; else the tile number
        int lock;
        // Compared only in rows that expect a tile; in rows with tile -1 the value is a filler.
        project::location::TileFactory::TileClass tileClass;
    };
    using C = project::location::TileFactory::TileClass;
    // Read a row as code, back layers, tile, lock and class: "5" is a colour tile under lock 2 on
    // two layers, while "32" is tile 12 on two layers without a lock.
    const Case cases[] = {
        {"0", -1, -1, 0, C::Tile},
        {"1", 0, 0, 0, C::Tile},
        {"2", 1, 0, 0, C::Tile},
        {"3", 2, 0, 0, C::Tile},
        {"4", 2, 0, 1, C::Tile},
        {"5", 2, 0, 2, C::Tile},
        {"6", 1, -1, 0, C::Tile},
        {"7", 2, -1, 0, C::Tile},
        {"8", 0, 8, 0, C::Bomb1Tile},
        {"9", 0, 9, 0, C::Bomb2Tile},
        {"10", 0, 10, 0, C::Bomb3Tile},
        {"11", 0, 11, 0, C::Tile},
        {"12", 0, 12, 0, C::Tile},
        {"13", 0, 13, 0, C::Tile},
        {"14", 0, 14, 0, C::Tile},
        {"15", 0, 15, 0, C::Tile},
        {"16", 0, 16, 0, C::Tile},
        {"32", 2, 12, 0, C::Tile},
        {"33", 2, 13, 0, C::Tile},
        {"34", 2, 14, 0, C::Tile},
        {"40", 0, -1, 0, C::Tile},
        // Codes no reader names: a colour tile on a plain cell; text that is no whole number
        // reads as a hole.
        {"27", 0, 0, 0, C::Tile},
        {"41", 0, 0, 0, C::Tile},
        {"x", -1, -1, 0, C::Tile},
        {"4.5", -1, -1, 0, C::Tile},
        {"", -1, -1, 0, C::Tile},
        {"-3", -1, -1, 0, C::Tile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("code '") + c.code + "'");
        // The code between two plain cells, so that its place in the grid is checked too.
        auto cell = make({{"1", c.code, "1"}});
        // The outer cells bring two back cells and two tiles, so a third is the middle code's own;
        // "6" gives three back cells but two tiles. The sizes are asserted first because index 1
        // would otherwise be the right-hand neighbour.
        ASSERT_EQ(cell->backTiles().size(), c.layers < 0 ? 2u : 3u);
        ASSERT_EQ(cell->tiles().size(), c.tile < 0 ? 2u : 3u);
        if (c.layers >= 0) {
            // The lists follow the columns, so with a middle back cell present it stands at index
            // 1, which the check of j confirms.
            const auto& back = cell->backTiles()[1];
            EXPECT_EQ(back->j, 1);
            EXPECT_EQ(back->matchNum, c.layers);
            EXPECT_EQ(back->layerPicture() != nullptr, c.layers > 0);
            EXPECT_EQ(back->content->parent(), cell->miniature().get());
        }
        if (c.tile >= 0) {
            const auto& tile = cell->tiles()[1];
            EXPECT_EQ(tile->j, 1);
            // The colour of a colour tile is not fixed by the code, so a range is checked and not
            // a number.
            if (c.tile == 0) {
                EXPECT_GE(tile->tileNum, 1);
                EXPECT_LE(tile->tileNum, 6);
            } else {
                EXPECT_EQ(tile->tileNum, c.tile);
            }
            EXPECT_EQ(tile->lockNum(), c.lock);
            EXPECT_EQ(tile->hasLockPicture(), c.lock > 0);
            // The class is looked up from the number the tile really got, so a colour tile is
            // checked with its chosen colour.
            EXPECT_EQ(project::location::TileFactory::getTileClassByNum(tile->tileNum),
                      c.tileClass);
            // Every tile shows a picture: its own, or the editor's for 12 to 16 (11 has none).
            if (c.tile != 11) {
                EXPECT_GT(tile->content->numChildren(), 0) << "a picture";
            }
            // Tiles stand above every back cell.
            EXPECT_GT(cell->miniature()->getChildIndex(tile->content.get()),
                      cell->miniature()->getChildIndex(cell->backTiles().back()->content.get()));
        }
    }
}

TEST_F(LevelCellTest, TheBombClassesAreTheBoardsOwn) {
    auto cell = make({{"8", "9", "10"}});
    // The table above asks the factory which class belongs to a number; this test looks at the
    // objects the cell really made.
    ASSERT_EQ(cell->tiles().size(), 3u);
    EXPECT_TRUE(std::dynamic_pointer_cast<project::location::bonus::Bomb1Tile>(cell->tiles()[0]));
    EXPECT_TRUE(std::dynamic_pointer_cast<project::location::bonus::Bomb2Tile>(cell->tiles()[1]));
    EXPECT_TRUE(std::dynamic_pointer_cast<project::location::bonus::Bomb3Tile>(cell->tiles()[2]));
}

TEST_F(LevelCellTest, AWideGridFillsTheWidthAndIsCentredDown) {
    struct Case {
        int rows;
        int columns;
    };
    // A wide, a tall, a square and a one-row grid, so that either side may be the longer one and
    // the scale can become small.
    for (const Case c : {Case{3, 8}, Case{8, 3}, Case{5, 5}, Case{1, 16}}) {
        SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.columns));
        Grid grid(static_cast<std::size_t>(c.rows),
                  std::vector<std::string>(static_cast<std::size_t>(c.columns), "1"));
        // A hole in a corner changes nothing: the grid's size is what fits.
        grid[0][0] = "0";
        auto cell = make(grid);
        const auto b = cell->miniature()->getBounds(cell->content.get());
        const double side = units(LevelCell::SIZE);
        const double longer = std::max(c.rows, c.columns);
        // The longer side fills the square and the other keeps the proportion. For 3 rows by 8
        // columns the width is the whole side and the height 3/8 of it, which leaves 5/16 above
        // and below.
        const double width = side * c.columns / longer;
        const double height = side * c.rows / longer;
        const double tolerance = units(2);
        // The bounds of the drawn cells, which start at the second cell of the first row.
        EXPECT_NEAR(b.x + b.width, (side + width) / 2, tolerance);
        EXPECT_NEAR(b.y + b.height, (side + height) / 2, tolerance);
        // The miniature's own position is the margin, with or without the corner hole: 0 along the
        // longer side, half of the rest along the other.
        EXPECT_NEAR(cell->miniature()->x(), (side - width) / 2, tolerance);
        EXPECT_NEAR(cell->miniature()->y(), (side - height) / 2, tolerance);
        // A column is 160 design units wide before scaling, so eight columns are 1280 wide and the
        // scale has to bring them down to the expected width.
        EXPECT_NEAR(cell->miniature()->scaleX() * c.columns * units(160), width, tolerance);
    }
}

TEST_F(LevelCellTest, NumberOnTheLeftAndAuthorOnTheRightAboveTheSquare) {
    auto cell = make({{"1"}});
    ASSERT_TRUE(cell->numberText());
    ASSERT_TRUE(cell->authorText());
    EXPECT_EQ(cell->numberText()->text(), "7");
    EXPECT_EQ(cell->authorText()->text(), "designer2");
    // Both bounds are taken in the cell's own coordinates, so the cell's place on the stage does
    // not enter the numbers.
    const auto number = cell->numberText()->getBounds(cell->content.get());
    const auto author = cell->authorText()->getBounds(cell->content.get());
    EXPECT_NEAR(number.x, 0, units(1));
    EXPECT_NEAR(number.y, units(LevelCell::NUMBER_Y), units(1));
    // The author is checked by the right edge, since the left one moves with the length of the
    // name.
    EXPECT_NEAR(author.x + author.width, units(LevelCell::SIZE), units(1));
    EXPECT_NEAR(author.y, units(LevelCell::NUMBER_Y), units(1));
    EXPECT_EQ(cell->numberText()->format().color, LevelCell::NUMBER_COLOR);
    EXPECT_EQ(cell->authorText()->format().color, 0x000000u);
    EXPECT_EQ(cell->content->x(), units(100));
    EXPECT_EQ(cell->content->y(), units(200));
}

TEST_F(LevelCellTest, TheSquareSelectsAndTheActionButtonsRaiseTheirEvents) {
    auto cell = make({{"1", "2"}, {"3", "4"}});
    std::vector<std::string> heard;
    const auto listen = [&](const LevelCell::EventPtr& event, std::string name) {
        // The listener holds a raw pointer: a shared one, kept by the cell's own event, would keep
        // the cell alive in a circle. Comparing the sender shows that the event names the cell
        // itself, as an owner of many cells needs.
        event->addListener([&heard, name, raw = cell.get()](
                               const orrinFramework::util::EventSender::Sender& sender) {
            heard.push_back(sender.get() == static_cast<void*>(raw) ? name : "stranger");
        });
    };
    listen(cell->selectEvent, "select");
    listen(cell->playEvent, "play");
    listen(cell->editEvent, "edit");
    listen(cell->removeEvent, "remove");
    EXPECT_FALSE(cell->hasEditButtons());
    tap(*cell->selectButton());
    EXPECT_EQ(heard, std::vector<std::string>{"select"});
    EXPECT_FALSE(cell->hasEditButtons()) << "the owner decides what a selection shows";

    // The test plays the owner here, because a tap on the square just raises selectEvent.
    cell->createEditButtons();
    // Kept to see that the second call leaves the same button in place, and to ask it for its
    // parent after the buttons are destroyed.
    const auto play = cell->playButton();
    cell->createEditButtons();  // never twice
    EXPECT_EQ(cell->playButton(), play);
    ASSERT_TRUE(cell->editButton() && cell->removeButton());
    EXPECT_EQ(cell->playButton()->txt->text(), "Play");
    EXPECT_EQ(cell->editButton()->txt->text(), "Edit");
    EXPECT_EQ(cell->removeButton()->txt->text(), "Remove");
    EXPECT_NEAR(cell->playButton()->scaleX(), LevelCell::ACTION_SCALE, 1e-9);
    // Play and Edit side by side below the miniature's middle, Remove at the top.
    const auto at = [&](const platform::display::DisplayObject& o) {
        return o.getBounds(cell->content.get());
    };
    EXPECT_LT(at(*cell->playButton()).x, at(*cell->editButton()).x);
    EXPECT_LT(at(*cell->removeButton()).y, at(*cell->playButton()).y);
    tap(*cell->playButton());
    tap(*cell->editButton());
    tap(*cell->removeButton());
    // The whole list is compared, so an action tap that also reached the square beneath would show
    // as an extra "select".
    EXPECT_EQ(heard, (std::vector<std::string>{"select", "play", "edit", "remove"}));

    cell->destroyEditButtons();
    EXPECT_FALSE(cell->hasEditButtons());
    // The test's own pointer keeps the button alive, so it can be seen to have left its parent.
    EXPECT_EQ(play->parent(), nullptr);
    cell->destroyEditButtons();  // harmless again
}

TEST_F(LevelCellTest, ALevelWithoutGridIsAnEmptySquare) {
    // An empty grid has no longer side to fit by, yet the cell must still come out with its select
    // button.
    auto cell = make({});
    EXPECT_TRUE(cell->backTiles().empty());
    EXPECT_TRUE(cell->tiles().empty());
    EXPECT_TRUE(cell->selectButton());
    auto bare = LevelCell::create(nullptr, {0, 0});
    EXPECT_TRUE(bare->tiles().empty());
    // Without a level the number stays blank and does not read as 0.
    EXPECT_EQ(bare->numberText()->text(), "");
    bare->destroy();
    // The second call checks that destroying twice does no harm.
    bare->destroy();
    EXPECT_TRUE(bare->isDisposed);
}

}  // namespace
