// The level editor on its screen: opening from the three entries, the tools through touches,
// the size cross with its limits, the layout by columns, the touch radius at a reduced scale,
// the settings panels and the play test's way there and back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Main.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/app/TextInput.h"
#include "platform/app/TextInputEvent.h"
#include "platform/display/TextField.h"
#include "project/buttons/TextButton.h"
#include "project/buttons/TouchButton.h"
#include "project/data/AppData.h"
#include "project/data/EditingLevelData.h"
#include "project/editor/BonusPanel.h"
#include "project/editor/ColorCountIndicatorPanel.h"
#include "project/editor/CopyPanel.h"
#include "project/editor/EditorBigPanel.h"
#include "project/editor/EditorLocation.h"
#include "project/editor/EditorNullTile.h"
#include "project/editor/EditorPanel.h"
#include "project/editor/EditorScreen.h"
#include "project/editor/EditorTools.h"
#include "project/editor/EditorTouchManager.h"
#include "project/editor/HexPanel.h"
#include "project/editor/LevelNumPanel.h"
#include "project/editor/LevelScorePanel.h"
#include "project/editor/LevelTimePanel.h"
#include "project/editor/LockPanel.h"
#include "project/location/BackMatrix.h"
#include "project/location/BackTile.h"
#include "project/location/LevelLayers.h"
#include "project/location/Tile.h"
#include "project/location/TileMatrix.h"
#include "project/screen/ScreenFixture.h"
#include "support/app/FakeTextInputService.h"
#include "support/store/MemoryStore.h"

namespace {

using orrinFramework::util::DeviceAdapt;
using project::editor::EditorLocation;
using project::editor::EditorScreen;
using project::location::CellContent;
using Grid = std::vector<std::vector<CellContent>>;

// Shared ground for the editor tests: a real screen manager and app data over an in-memory store,
// with a fake keyboard. A test opens the editor through open(), works it through stage touches or
// direct panel calls, then reads the grid back. expectDrawn() compares the stored cell contents
// with the display objects built from them, so a test that changes cells can end with it to show
// that the two have not drifted apart.
class EditorScreenTest : public screen_test::ScreenFixture {
protected:
    // The base set-up comes first, since app() and screens() are used right after it. The data
    // object is given its store before initialize(), and personId is set after that call so that
    // initialising cannot overwrite it.
    void SetUp() override {
        ScreenFixture::SetUp();
        store = support::store::MemoryStore::create();
        app().data = std::make_shared<project::data::AppData>(store);
        app().data->initialize();
        app().data->personId = "designer1";
        // Reports the resources as loaded as soon as a screen change is announced, so tests need
        // no real loading step before the new screen is there.
        screens().onChangeEvent->addListener([this] { screens().onResourceLoaded(); });
        keyboard = std::make_shared<support::app::FakeTextInputService>();
        platform::app::TextInputService::setDevice(keyboard);
    }
    // The text service is detached before the base tears down the screens. The last check runs
    // after that, when the editor's screen should be gone: an instance still registered here would
    // leak into the next test.
    void TearDown() override {
        platform::app::TextInputService::setDevice(nullptr);
        ScreenFixture::TearDown();
        EXPECT_EQ(EditorLocation::instance(), nullptr);
    }
    // Opens the editor and returns its current instance. The check is an EXPECT because a gtest
    // ASSERT needs a void function, so a failed opening is reported but not stopped here. The
    // reference belongs to this opening: after another screen change, fetch instance() again, as
    // the play test case does.
    EditorLocation& open(bool existing = false) {
        screens().changeScreen(EditorScreen::create(existing), false);
        auto* editor = EditorLocation::instance();
        EXPECT_NE(editor, nullptr);
        return *editor;
    }
    // Presses and releases at the middle of the object's bounds in stage coordinates, so the touch
    // goes through the normal hit path instead of calling a handler. A null object fails the
    // ASSERT, which leaves only this helper; the calling test goes on.
    void tap(const std::shared_ptr<platform::display::DisplayObject>& object) {
        ASSERT_TRUE(object);
        const auto b = object->getBounds(stage.get());
        press(b.x + b.width / 2, b.y + b.height / 2);
        release(b.x + b.width / 2, b.y + b.height / 2);
    }
    // The stage point of a cell's centre.
    platform::display::Point centreOf(EditorLocation& editor, int i, int j) {
        const auto& layer = editor.layers->tile;
        const double size = DeviceAdapt::adaptSize(EditorLocation::CELL_SIZE);
        // The column gives x and the row gives y, so cell (1, 2) lies at 2.5 sizes across and 1.5
        // down. Going through localToGlobal brings in the layer's place and scale, which keeps the
        // point right when many columns shrink the grid.
        return layer->localToGlobal({(j + 0.5) * size, (i + 0.5) * size});
    }
    void touchCell(EditorLocation& editor, int i, int j) {
        const auto at = centreOf(editor, i, j);
        press(at.x, at.y);
        release(at.x, at.y);
    }
    // Writes a cell as kind/layers/lock, so one string comparison covers all three fields and a
    // failure shows them. "-1/2/0" is a hole over two layers without a lock; "1/2/2" is a colour-1
    // tile over two layers with lock 2.
    static std::string text(const CellContent& c) {
        return std::to_string(c.kind) + "/" + std::to_string(c.layers) + "/" +
               std::to_string(c.lock);
    }
    // Every cell's objects match its content.
    static void expectDrawn(EditorLocation& editor) {
        for (int i = 0; i < editor.rowCount(); ++i)
            for (int j = 0; j < editor.colCount(); ++j) {
                SCOPED_TRACE(std::to_string(i) + "," + std::to_string(j));
                // The content is worked out a second time from the back and tile objects and
                // compared with the stored one. A tile object is required in every cell, holes
                // included, while the back pointer is passed on without such a check.
                const auto c = editor.cellAt(i, j);
                const auto back = editor.backMatrix->getValue(i, j);
                const auto tile = editor.tileMatrix->getValue(i, j);
                ASSERT_TRUE(tile);
                EXPECT_EQ(text(project::location::CellCodes::contentOf(back.get(), tile.get())),
                          text(c));
            }
    }

    std::shared_ptr<support::store::MemoryStore> store;
    std::shared_ptr<support::app::FakeTextInputService> keyboard;
};

TEST_F(EditorScreenTest, ANewLevelIsTheDefaultGridOfPlainColourCells) {
    auto& editor = open();
    EXPECT_EQ(editor.rowCount(), EditorLocation::DEFAULT_ROW_COUNT);
    EXPECT_EQ(editor.colCount(), EditorLocation::DEFAULT_COL_COUNT);
    for (const auto& row : editor.cellContents())
        for (const auto& c : row) {
            // Kinds 1 to 6 are the plain colours. The kind is checked as a range, not as one
            // value, because the test does not fix which colour a cell gets.
            EXPECT_GE(c.kind, 1);
            EXPECT_LE(c.kind, 6);
            EXPECT_EQ(c.layers, 0);
            EXPECT_EQ(c.lock, 0);
        }
    expectDrawn(editor);
    EXPECT_EQ(screens().currentScreen->name, "levelEditor");
    ASSERT_TRUE(editor.editorBigPanel);
    EXPECT_EQ(editor.editorBigPanel->activePanel, editor.hexPanel);
    EXPECT_EQ(editor.hexPanel->selectedHexNum(), 4);
    EXPECT_EQ(editor.lockPanel->selectedChainNum(), 0);
    EXPECT_EQ(editor.bonusPanel->selectedBonusNum(), 0);
}

TEST_F(EditorScreenTest, TouchesPaintWithTheActiveToolAndADragPaintsEveryCellItCrosses) {
    auto& editor = open();
    // Choice 0 of the hex tool clears a cell completely: it becomes "-1/-1/0", with no tile and no
    // layer count, unlike the hole over two layers that choice 3 paints below.
    editor.hexPanel->setSelectedHexNum(0);
    touchCell(editor, 1, 1);
    EXPECT_EQ(text(editor.cellAt(1, 1)), "-1/-1/0");
    // A drag along row 2 from column 0 to 3.
    const auto from = centreOf(editor, 2, 0);
    const auto to = centreOf(editor, 2, 3);
    editor.hexPanel->setSelectedHexNum(3);
    press(from.x, from.y);
    // Three cells are crossed in twelve moves, a quarter of a cell each, so every cell on the way
    // receives several touch points. The y stays that of row 2, and the last move lands exactly on
    // the centre of column 3.
    for (int step = 1; step <= 12; ++step)
        touch(platform::display::TouchPhase::Moved, from.x + (to.x - from.x) * step / 12, from.y);
    release(to.x, to.y);
    for (int j = 0; j <= 3; ++j)
        EXPECT_EQ(text(editor.cellAt(2, j)), "-1/2/0") << j;
    // The cell just past the end of the drag must keep its old content, which shows that painting
    // stops where the finger stopped.
    EXPECT_NE(text(editor.cellAt(2, 4)), "-1/2/0");
    // The lock tool over the hole: a colour-1 tile over two layers.
    tap(editor.lockPanel->mainButton());
    // The first tap activates the lock panel and moves its choice from 0 to 1, the second moves it
    // to 2. That 2 is the last number in the "1/2/2" expected below.
    tap(editor.lockPanel->mainButton());
    EXPECT_EQ(editor.editorBigPanel->activePanel, editor.lockPanel);
    touchCell(editor, 1, 1);
    EXPECT_EQ(text(editor.cellAt(1, 1)), "1/2/2");
    expectDrawn(editor);
    // The empty tile of a hole is touchable and transparent.
    auto null = std::dynamic_pointer_cast<project::editor::EditorNullTile>(
        editor.tileMatrix->getValue(2, 0));
    ASSERT_TRUE(null);
    EXPECT_TRUE(null->tileImage()->touchable());
    EXPECT_EQ(null->tileImage()->alpha(), 0);
}

TEST_F(EditorScreenTest, EveryChangeReplacesTheCellsObjects) {
    auto& editor = open();
    // Holding the old pointers keeps both objects alive after the replacement. Without them a new
    // object might be given the same address, and isDisposed could not be read.
    const auto tile = editor.tileMatrix->getValue(0, 0);
    const auto back = editor.backMatrix->getValue(0, 0);
    editor.hexPanel->setSelectedHexNum(5);
    touchCell(editor, 0, 0);
    EXPECT_NE(editor.tileMatrix->getValue(0, 0), tile);
    EXPECT_NE(editor.backMatrix->getValue(0, 0), back);
    EXPECT_TRUE(tile->isDisposed);
    EXPECT_TRUE(back->isDisposed);
    EXPECT_EQ(editor.cellAt(0, 0).layers, 1);
}

TEST_F(EditorScreenTest, TheSizeCrossStopsAtTheLimits) {
    // The steps below run on from one another, so their order matters: each row's expected size is
    // the starting size of the next.
    auto& editor = open();
    auto& panel = *editor.editorBigPanel;
    struct Step {
        std::shared_ptr<project::buttons::TouchButton> button;
        int times;
        int rows;
        int columns;
    };
    // The grid starts at 5 rows by 7 columns. Three row minuses would give 2 but stop at 4; seven
    // pluses would give 11 but stop at 9. Five column minuses stop at 4 instead of 2, and ten
    // pluses stop at 12 instead of 14. The last step, 9 to 8 rows, shows that a limit does not
    // block the way back.
    const Step steps[] = {
        {panel.rowMinusButton(), 3, 4, 7},  {panel.rowPlusButton(), 7, 9, 7},
        {panel.colMinusButton(), 5, 9, 4},  {panel.colPlusButton(), 10, 9, 12},
        {panel.rowMinusButton(), 1, 8, 12},
    };
    for (const auto& s : steps) {
        for (int n = 0; n < s.times; ++n)
            tap(s.button);
        EXPECT_EQ(editor.rowCount(), s.rows);
        EXPECT_EQ(editor.colCount(), s.columns);
        // The editor's counts and the matrices' own counts are stored apart, so a resize has to
        // reach both.
        EXPECT_EQ(editor.backMatrix->rowCount, s.rows);
        EXPECT_EQ(editor.tileMatrix->colCount, s.columns);
    }
    expectDrawn(editor);
}

TEST_F(EditorScreenTest, ANewRowOrColumnIsPlainColourCellsAndARemovedOneIsGone) {
    auto& editor = open();
    editor.hexPanel->setSelectedHexNum(3);
    // Row 4, the last of the default grid, is filled with holes over two layers. If addRow()
    // brought back the removed contents, the colour check below would meet kind -1 and fail.
    for (int j = 0; j < editor.colCount(); ++j)
        touchCell(editor, 4, j);
    const auto lost = editor.tileMatrix->getValue(4, 0);
    editor.removeRow();
    EXPECT_TRUE(lost->isDisposed);
    editor.addRow();
    // Adding the column after the row makes the grid 5 by 8, so the loops below also cover the new
    // corner cell (4, 7).
    editor.addCol();
    for (int j = 0; j < editor.colCount(); ++j)
        EXPECT_TRUE(project::editor::EditorTools::isColor(editor.cellAt(4, j).kind)) << j;
    // The default columns are 0 to 6, so index 7 is the added one. Its cells must have no layers
    // and no lock in every row, not only beside the repainted row.
    for (int i = 0; i < editor.rowCount(); ++i) {
        EXPECT_EQ(editor.cellAt(i, 7).layers, 0);
        EXPECT_EQ(editor.cellAt(i, 7).lock, 0);
    }
    expectDrawn(editor);
}

TEST_F(EditorScreenTest, TheGridIsScaledByItsColumnsAndCentredBelowTheMiddle) {
    auto& editor = open();
    struct Case {
        int columns;
        double scale;
    };
    // Up to 9 columns the scale stays 1; each further column takes off 0.1, so 12 columns give 1 -
    // 3 x 0.1 = 0.7. The closing case goes from 12 back to 4 and shows that the scale grows again
    // when columns are removed.
    const Case cases[] = {{7, 1}, {9, 1}, {10, 0.9}, {11, 0.8}, {12, 0.7}, {4, 1}};
    for (const auto& c : cases) {
        // One of the two loops does the work for each case, depending on whether the grid has to
        // grow or shrink from the size the previous case left.
        while (editor.colCount() < c.columns)
            editor.addCol();
        while (editor.colCount() > c.columns)
            editor.removeCol();
        const auto& layer = editor.layers->tile;
        EXPECT_DOUBLE_EQ(layer->scaleX(), c.scale) << c.columns;
        EXPECT_DOUBLE_EQ(editor.layers->boardFrame->scaleX(), c.scale);
        // These bounds already contain the layer's scale, so the centre is that of the grid as
        // seen. It must lie in the middle across and 10 adapted units below the middle down,
        // within one unit for rounding.
        const auto b = layer->bounds();
        EXPECT_NEAR(b.x + b.width / 2, Main::stageWidth / 2, 1) << c.columns;
        EXPECT_NEAR(b.y + b.height / 2, Main::stageHeight / 2 + DeviceAdapt::adaptSize(10), 1);
    }
    // Thirteen columns are beyond what the size cross allows, so this value is asked from the
    // function directly instead of from a grid.
    EXPECT_DOUBLE_EQ(EditorLocation::scaleForColumns(13), 0.6);
}

TEST_F(EditorScreenTest, AtScaleSevenTenthsTheFirstCentreNearerThanEightyUnitsIsChosen) {
    auto& editor = open();
    while (editor.colCount() < 12)
        editor.addCol();
    ASSERT_DOUBLE_EQ(editor.layers->tile->scaleX(), 0.7);
    const auto& layer = editor.layers->tile;
    const double unit = DeviceAdapt::adaptSize(1);
    // Points of the layer's parent: the layer's place plus design units times the unit.
    const auto point = [&](double x, double y) {
        // The point is not multiplied by the layer's scale, because the numbers in the table below
        // already include the 0.7.
        return platform::display::Point{layer->x() + x * unit, layer->y() + y * unit};
    };
    // x and y are design units measured from the layer's place; i and j are the expected row and
    // column, with -1 for both when no cell is hit.
    struct Case {
        double x;
        double y;
        int i;
        int j;
    };
    // Cell centres at 0.7 x (80 + 160 j): 56, 168, 280 ...
    const Case cases[] = {
        {56, 56, 0, 0},
        {168, 56, 0, 1},
        {137, 56, 0, 1},
        // Nearer to the second centre, yet within 80 of the first: the first is chosen.
        {135, 56, 0, 0},
        {100, 56, 0, 0},
        {112, 56, 0, 0},
        {56, 168, 1, 0},
        {0, 0, 0, 0},
        {-30, 56, -1, -1},
        {56, -30, -1, -1},
        {280, 280, 2, 2},
        {56 + 160 * 0.7 * 11, 56, 0, 11},
        {56 + 160 * 0.7 * 11 + 90, 56, -1, -1},
    };
    // Centres are 112 apart at this scale while the radius stays 80, so the circles overlap and
    // scan order decides. x 135 is 79 from the first centre and gives column 0; 137 is 81 away and
    // falls to column 1. The corner (0, 0) is about 79.2 from the first centre and still hits,
    // whereas -30 is 86 away and misses, as does a point 90 past the last column.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        const auto cell = editor.editorTouchManager->cellAt(point(c.x, c.y));
        EXPECT_EQ(cell.i, c.i);
        EXPECT_EQ(cell.j, c.j);
    }
}

TEST_F(EditorScreenTest, TheToolPanelsAdvanceWrapAndActivateInOneTouch) {
    auto& editor = open();
    auto& panel = *editor.editorBigPanel;
    // A single touch must do both things: make the lock panel active and move its choice from 0 to
    // 1.
    tap(editor.lockPanel->mainButton());
    EXPECT_EQ(panel.activePanel, editor.lockPanel);
    EXPECT_EQ(editor.lockPanel->selectedChainNum(), 1);
    EXPECT_TRUE(editor.lockPanel->isActive());
    EXPECT_FALSE(editor.hexPanel->isActive());
    // The check frame activates without changing the choice; the active one's changes nothing.
    tap(editor.hexPanel->checkFrame());
    EXPECT_EQ(panel.activePanel, editor.hexPanel);
    EXPECT_EQ(editor.hexPanel->selectedHexNum(), 4);
    tap(editor.hexPanel->checkFrame());
    EXPECT_EQ(panel.activePanel, editor.hexPanel);
    EXPECT_TRUE(editor.hexPanel->isActive());
    // The hex tool has seven choices, 0 to 6, so seven taps from 4 run 5, 6, 0, 1, 2, 3 and end at
    // 4 again.
    for (int n = 0; n < 7; ++n)
        tap(editor.hexPanel->mainButton());
    EXPECT_EQ(editor.hexPanel->selectedHexNum(), 4);
    // Here the hex panel is still active before the first tap. Four taps bring the bonus choice
    // back to 0 only if that first, activating tap counts as an advance too.
    for (int n = 0; n < 4; ++n)
        tap(editor.bonusPanel->mainButton());
    EXPECT_EQ(editor.bonusPanel->selectedBonusNum(), 0);
    EXPECT_EQ(panel.activePanel, editor.bonusPanel);
}

TEST_F(EditorScreenTest, TheTimeAndScorePanelsStepAndStopAndStoreEveryChange) {
    auto& editor = open();
    auto& time = *editor.editorBigPanel->levelTimePanel;
    auto& score = *editor.editorBigPanel->levelScorePanel;
    // The text is minutes, a dot, then the seconds without a leading zero, except that no seconds
    // are written as "00": 300 gives "5.00", 65 gives "1.5" and 90 gives "1.30".
    EXPECT_EQ(time.shownText(), "5.00");
    EXPECT_EQ(score.shownText(), "5000");
    struct TimeCase {
        int start;
        int minusTaps;
        int plusTaps;
        int end;
        const char* shown;
    };
    // One tap is 15 seconds, and a minus that would reach 0 or less is refused as a whole, not cut
    // short. So 15 stays 15, 20 goes to 5 and then stays, and 45 goes 30, 15.
    const TimeCase times[] = {
        {15, 1, 0, 15, "0.15"},   {20, 1, 0, 5, "0.5"},  {20, 2, 0, 5, "0.5"},
        {300, 0, 1, 315, "5.15"}, {65, 0, 0, 65, "1.5"}, {45, 2, 0, 15, "0.15"},
    };
    for (const auto& c : times) {
        SCOPED_TRACE(c.start);
        time.setLevelTime(c.start);
        for (int n = 0; n < c.minusTaps; ++n)
            tap(time.minusButton());
        for (int n = 0; n < c.plusTaps; ++n)
            tap(time.plusButton());
        EXPECT_EQ(time.levelTime(), c.end);
        EXPECT_EQ(time.shownText(), c.shown);
        // The stored value must follow every change, also one made by setLevelTime() alone: the
        // case of 65 has no taps at all.
        EXPECT_EQ(app().data->editorLevelTime, c.end);
    }
    struct ScoreCase {
        int start;
        int minusTaps;
        int end;
    };
    // The score moves by 200 under the same rule: 200 stays because it would reach 0, 250 goes to
    // 50 and then stays, and 1000 goes to 600 in two taps.
    const ScoreCase scores[] = {{200, 1, 200}, {250, 1, 50}, {250, 2, 50}, {1000, 2, 600}};
    for (const auto& c : scores) {
        SCOPED_TRACE(c.start);
        score.setLevelScore(c.start);
        for (int n = 0; n < c.minusTaps; ++n)
            tap(score.minusButton());
        EXPECT_EQ(score.levelScore(), c.end);
        EXPECT_EQ(score.shownText(), std::to_string(c.end));
        EXPECT_EQ(app().data->editorLevelScore, c.end);
    }
    // Runs on from the last case, which left 600, so the result is 800.
    tap(score.plusButton());
    EXPECT_EQ(score.levelScore(), 1000 - 400 + 200);
}

// Texts the panels draw in design units were once scaled to the window twice, which pushed the
// tool titles off the left edge and the values onto the plus buttons.
TEST_F(EditorScreenTest, ThePanelsTextsSitInsideTheirFramesAndTheValuesBetweenTheirButtons) {
    auto& editor = open();
    // Allows one unit on every side, so rounding of text bounds does not fail the check.
    const auto within = [&](const platform::display::Rectangle& inner,
                            const platform::display::Rectangle& outer) {
        EXPECT_GE(inner.x, outer.x - 1);
        EXPECT_GE(inner.y, outer.y - 1);
        EXPECT_LE(inner.x + inner.width, outer.x + outer.width + 1);
        EXPECT_LE(inner.y + inner.height, outer.y + outer.height + 1);
    };
    const std::shared_ptr<project::editor::EditorPanel> tools[] = {
        editor.hexPanel, editor.lockPanel, editor.bonusPanel};
    for (const auto& panel : tools) {
        ASSERT_TRUE(panel);
        SCOPED_TRACE(panel->title());
        const auto frame = panel->content->getBounds(stage.get());
        int texts = 0;
        for (const auto& child : panel->content->children())
            if (auto field = std::dynamic_pointer_cast<platform::display::TextField>(child)) {
                ++texts;
                EXPECT_EQ(field->text(), panel->title());
                within(field->getBounds(stage.get()), frame);
            }
        // Exactly one text field is expected. The count also keeps the loop from passing when it
        // finds no field to check.
        EXPECT_EQ(texts, 1);
    }
    // The time and score panels are handled through their common base, so the same checks cover
    // both.
    project::editor::LevelValuePanel* values[] = {editor.editorBigPanel->levelTimePanel.get(),
                                                  editor.editorBigPanel->levelScorePanel.get()};
    const platform::display::Rectangle window{0, 0, Main::stageWidth, Main::stageHeight};
    for (auto* panel : values) {
        ASSERT_TRUE(panel);
        SCOPED_TRACE(panel->shownText());
        // Fields with alpha 0 are left out, since what is not seen need not lie inside the window.
        for (const auto& child : panel->content->children())
            if (auto field = std::dynamic_pointer_cast<platform::display::TextField>(child);
                field && field->alpha() > 0)
                within(field->getBounds(stage.get()), window);
        const auto minus = panel->minusButton()->getBounds(stage.get());
        const auto plus = panel->plusButton()->getBounds(stage.get());
        const auto value = panel->valueField()->getBounds(stage.get());
        // The middle of the value must lie halfway between the centres of the two buttons, within
        // 2 units. This catches a shift to either side even when the text still fits the window.
        EXPECT_NEAR(value.x + value.width / 2,
                    (minus.x + minus.width / 2 + plus.x + plus.width / 2) / 2, 2);
    }
}

TEST_F(EditorScreenTest, AHeldPlusRepeatsWhileTheEngineStepsThePanel) {
    auto& editor = open();
    auto& time = *editor.editorBigPanel->levelTimePanel;
    const int start = time.levelTime();
    const auto b = time.plusButton()->getBounds(stage.get());
    // The press is sent without a release, unlike tap(), so the button stays held while frame()
    // steps the engine.
    press(b.x + b.width / 2, b.y + b.height / 2);
    frame(60);
    const int held = time.levelTime();
    // More than five steps of 15 seconds are asked for, not an exact number, so the repeat rate
    // may be tuned without breaking the test. The remainder check proves that the value moved in
    // whole steps.
    EXPECT_GT(held, start + 5 * 15) << "a second's hold repeats several times";
    EXPECT_EQ((held - start) % 15, 0);
    release(b.x + b.width / 2, b.y + b.height / 2);
    const int released = time.levelTime();
    // Half as many frames again after the release show that the repeat ends with the touch and
    // does not merely slow down.
    frame(30);
    EXPECT_EQ(time.levelTime(), released);
}

TEST_F(EditorScreenTest, TheLevelNumberReadsTypedTextAsAWholeNumber) {
    auto& editor = open();
    auto& num = *editor.editorBigPanel->levelNumPanel;
    EXPECT_EQ(num.levelNum(), 1);
    EXPECT_EQ(num.shownText(), "1");
    const auto& input = num.input();
    // The tap gives the field the focus and opens the keyboard; the text events sent below reach
    // it only through the stage.
    tap(input);
    EXPECT_TRUE(keyboard->active);
    const auto type = [&](const std::string& text) {
        platform::app::TextInputEvent event(text);
        stage->broadcastEvent(event);
    };
    // Typed text is added to what the field already holds, so "2" after "1" reads 12. The next
    // entry makes it "12ab", which is no number as a whole and gives 0, not 12.
    type("2");
    EXPECT_EQ(num.levelNum(), 12);
    EXPECT_EQ(num.shownText(), "12");
    type("ab");
    EXPECT_EQ(num.levelNum(), 0);
    EXPECT_EQ(num.shownText(), "0");
    // At 0 the minus button changes nothing, and the plus button then leads back to 1.
    tap(num.minusButton());
    EXPECT_EQ(num.levelNum(), 0);
    tap(num.plusButton());
    EXPECT_EQ(num.levelNum(), 1);
    // A play test never takes a number outside the level stock.
    num.setLevelNum(0);
    EXPECT_EQ(editor.levelNumber(), 1);
    EXPECT_EQ(app().data->editorLevelNum, 1) << "the panel stores no number";
}

struct NumberCase {
    const char* text;
    int number;
};
// Needs no screen fixture, because numberOf() is static and works on the text alone.
class LevelNumberText : public ::testing::TestWithParam<NumberCase> {};
TEST_P(LevelNumberText, GivesItsWholeNumber) {
    EXPECT_EQ(project::editor::LevelNumPanel::numberOf(GetParam().text), GetParam().number);
}
// Spaces around the number are ignored, a fraction is dropped (12.9 gives 12) and an exponent is
// read (1e3 gives 1000). Letters after the digits make the whole text 0, as do empty text and
// "nan". A value too large for an int stops at 2147483647, and a minus sign is kept.
INSTANTIATE_TEST_SUITE_P(Texts, LevelNumberText,
                         ::testing::Values(NumberCase{"12", 12}, NumberCase{" 7 ", 7},
                                           NumberCase{"12.9", 12}, NumberCase{"abc", 0},
                                           NumberCase{"12abc", 0}, NumberCase{"", 0},
                                           NumberCase{"-3", -3}, NumberCase{"1e3", 1000},
                                           NumberCase{"99999999999999999", 2147483647},
                                           NumberCase{"nan", 0}));

TEST_F(EditorScreenTest, APlayTestHandsTheGridsAndTheWayBackRebuildsTheSameGrid) {
    auto& editor = open();
    editor.hexPanel->setSelectedHexNum(0);
    touchCell(editor, 0, 0);
    editor.hexPanel->setSelectedHexNum(2);
    touchCell(editor, 0, 1);
    editor.lockPanel->setSelectedChainNum(1);
    // The panel is activated by a call because a tap on its button would also advance the choice
    // from 1 to 2.
    editor.editorBigPanel->onActivatePanel(editor.lockPanel);
    touchCell(editor, 1, 1);
    editor.editorBigPanel->levelTimePanel->setLevelTime(90);
    // Taken by value, and the tile grid below by shared pointer, so both can still be compared
    // once the first editor has been replaced.
    const auto before = editor.cellContents();
    const auto tiles = editor.tileMatrix;
    auto level = editor.editorBigPanel->createEditingLevelData();
    EXPECT_EQ(level->tileMatrix, tiles);
    EXPECT_EQ(level->treeStarTime, 90);
    EXPECT_EQ(level->colorCount, 0);
    EXPECT_EQ(level->moves, 0);
    EXPECT_EQ(level->author, "designer1");
    // The level travels between the screens through the app data, so it has to be stored before
    // the next editor is opened.
    app().data->editingLevelData = level;
    // The way back, as ".edit level" takes it.
    screens().changeScreen(EditorScreen::create(false), false);
    auto* again = EditorLocation::instance();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->tileMatrix, tiles) << "the editing level's tile grid is the editor's";
    const auto after = again->cellContents();
    // An ASSERT, because the loops below use the old sizes to index the new grid.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        for (std::size_t j = 0; j < before[i].size(); ++j)
            EXPECT_EQ(text(after[i][j]), text(before[i][j])) << i << "," << j;
    EXPECT_EQ(again->editorBigPanel->levelTimePanel->shownText(), "1.30");
    expectDrawn(*again);
}

TEST_F(EditorScreenTest, TheCopyToolPicksASourceThenPastesItsShape) {
    auto& editor = open();
    // The copy panel is not there when the editor opens; it has to be created by this call.
    auto copy = editor.editorBigPanel->createCopyPanel();
    ASSERT_TRUE(copy);
    // A locked colour over two layers as the source.
    editor.lockPanel->setSelectedChainNum(2);
    editor.editorBigPanel->onActivatePanel(editor.lockPanel);
    touchCell(editor, 0, 0);
    // Choice 1 means that the tool is waiting for a source. The next cell touch does not paint but
    // picks that cell, after which the choice is 2 and further touches paste.
    tap(copy->mainButton());
    EXPECT_EQ(editor.editorBigPanel->activePanel, copy);
    EXPECT_EQ(copy->selectedNum(), 1);
    ASSERT_TRUE(copy->prompt());
    EXPECT_EQ(copy->prompt()->text(), "select a tile");
    touchCell(editor, 0, 0);
    EXPECT_EQ(editor.copiedTile(), editor.tileMatrix->getValue(0, 0));
    EXPECT_EQ(copy->selectedNum(), 2);
    EXPECT_FALSE(copy->prompt());
    EXPECT_TRUE(copy->preview());
    EXPECT_EQ(copy->mainButton()->alpha(), 0);
    // Picking sets the other tools' choices to the source's shape: hex choice 6 for a colour over
    // two layers, and chain 2 for its lock.
    EXPECT_EQ(editor.hexPanel->selectedHexNum(), 6);
    EXPECT_EQ(editor.lockPanel->selectedChainNum(), 2);
    // Pasting onto a plain tile and onto a hole.
    editor.hexPanel->setSelectedHexNum(0);
    editor.editorBigPanel->onActivatePanel(editor.hexPanel);
    touchCell(editor, 2, 2);
    // Making the hole at (2, 2) changed the hex choice to 0, so the 6 that the pick had set is put
    // back before the copy tool is activated again.
    editor.hexPanel->setSelectedHexNum(6);
    editor.editorBigPanel->onActivatePanel(copy);
    touchCell(editor, 1, 1);
    touchCell(editor, 2, 2);
    for (const auto& [i, j] : {std::pair{1, 1}, std::pair{2, 2}}) {
        const auto c = editor.cellAt(i, j);
        // Layers and lock must equal the source's, but the kind only has to be some colour; the
        // test does not demand the source's own.
        EXPECT_TRUE(project::editor::EditorTools::isColor(c.kind));
        EXPECT_EQ(c.layers, 2);
        EXPECT_EQ(c.lock, 2);
    }
    // Another tool: prompt and preview go, the button shows again.
    editor.editorBigPanel->onActivatePanel(editor.bonusPanel);
    EXPECT_FALSE(copy->preview());
    EXPECT_EQ(copy->mainButton()->alpha(), 1);
    expectDrawn(editor);
}

TEST_F(EditorScreenTest, TheColourCountersCountFromZeroAndStopThere) {
    auto& editor = open();
    editor.editorBigPanel->createColorCountsIndicatorPanels();
    ASSERT_EQ(editor.colorCountsIndicatorPanel.size(), 6u);
    // The counters are ordered by colour, 1 at the front and 6 at the back.
    auto& red = *editor.colorCountsIndicatorPanel.front();
    EXPECT_EQ(red.colorNum, 1);
    EXPECT_EQ(editor.colorCountsIndicatorPanel.back()->colorNum, 6);
    // A minus at 0 leaves 0, so the two pluses that follow give exactly 2 and not 1.
    tap(red.minusButton());
    EXPECT_EQ(red.colorNumCount(), 0);
    tap(red.plusButton());
    tap(red.plusButton());
    EXPECT_EQ(red.colorNumCount(), 2);
    // Counting anew drops the 2 that was tapped in by hand.
    red.updateCount();
    EXPECT_EQ(red.colorNumCount(), 0);
    EXPECT_EQ(editor.colorCount(), 0) << "the colour count panel stays at 0";
}

}  // namespace

namespace {

TEST_F(EditorScreenTest, SaveCallsTheLevelClientOnlyWhileNoSaveIsUnderWay) {
    std::vector<std::vector<int>> calls;
    // The replaced saver only notes the level number, server id and seconds it is given, so no
    // real save is made.
    project::editor::EditorBigPanel::setLevelSaver([&](int num, int id, int seconds) {
        calls.push_back({num, id, seconds});
    });
    auto& editor = open();
    auto& panel = *editor.editorBigPanel;
    panel.levelNumPanel->setLevelNum(7);
    panel.levelTimePanel->setLevelTime(75);
    app().data->levelServerID = 31;
    tap(panel.saveButton());
    // With a save under way the tap must not reach the saver, so three taps leave two entries in
    // the list.
    app().data->savingProcess = true;
    tap(panel.saveButton());
    app().data->savingProcess = false;
    // An id of -1 is handed on as it stands, and does not hold the save back.
    app().data->levelServerID = -1;
    tap(panel.saveButton());
    EXPECT_EQ(calls, (std::vector<std::vector<int>>{{7, 31, 75}, {7, -1, 75}}));
}

TEST_F(EditorScreenTest, LevelsOpensTheBrowserThatRegisteredAndKeepsTheEditingLevel) {
    auto& editor = open();
    // With no maker registered the button leaves the editor in place. This tap has to come before
    // the maker is set below.
    tap(editor.editorBigPanel->levelsButton());
    EXPECT_EQ(screens().currentScreen->name, "levelEditor") << "no browser registered";
    project::editor::EditorBigPanel::setLevelBrowserMaker(
        [] { return std::make_shared<project::screen::Screen>("levels"); });
    auto editing = std::make_shared<project::data::EditingLevelData>();
    app().data->editingLevelData = editing;
    app().data->levelServerID = 12;
    tap(editor.editorBigPanel->levelsButton());
    // The button's screen change is given 120 frames to finish before the current screen is read.
    frame(120);
    EXPECT_EQ(screens().currentScreen->name, "levels");
    // Opening the browser must leave both the same editing level object and its server id in the
    // app data.
    EXPECT_EQ(app().data->editingLevelData, editing);
    EXPECT_EQ(app().data->levelServerID, 12);
}

}  // namespace
