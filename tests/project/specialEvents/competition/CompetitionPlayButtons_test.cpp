// The competition's play-button row: which entries it keeps and in which order, the backs and
// ribbons by place and state, the taps, and the glares' press pose.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Main.h"
#include "platform/display/Image.h"
#include "project/screen/ScreenFixture.h"
#include "project/specialEvents/competition/CompetitionDialogActionButton.h"
#include "project/specialEvents/competition/CompetitionPlayButtonsElement.h"
#include "project/util/TextFieldWithShadow.h"

namespace {

using project::specialEvents::competition::CompetitionBaseButton;
using project::specialEvents::competition::CompetitionDialogActionButton;
using project::specialEvents::competition::CompetitionPlayButtonsElement;
using project::specialEvents::competition::data::CompetitionLevelActionData;

// Drives the play-button row and its single buttons through the screen fixture, with real presses
// at stage positions. The fixture builds level entries whose callbacks log the tapped level in a
// shared list, so a test can compare what was tapped with what the row shows. The row tests hand
// such entries to the row and read back the buttons it made. The button tests build one button
// directly, and it has to receive its data before it has anything to draw or tap.
class CompetitionPlayButtonsTest : public screen_test::ScreenFixture {
protected:
    // Entries for levels 11, 12, ... with multipliers 2, 3, ...; each tap is logged.
    std::vector<CompetitionLevelActionData> entries(int n, bool firstActive = true) {
        // Only the first entry can be inactive; entries(2, false) gives level 11 inactive with x2
        // and level 12 active with x3.
        std::vector<CompetitionLevelActionData> out;
        for (int i = 0; i < n; ++i) {
            CompetitionLevelActionData e;
            e.levelNum = 11 + i;
            e.multiplier = 2 + i;
            e.active = i == 0 ? firstActive : true;
            // The explicit function type picks the callback form that takes the level. It captures
            // the fixture, so an entry must not be called after its test has ended.
            e.actionCallBack = std::function<void(std::int32_t)>(
                [this](std::int32_t level) { taps.push_back(level); });
            out.push_back(e);
        }
        return out;
    }
    // Presses and releases at the centre of the button's current bounds, so the button has to be
    // on the stage and laid out first.
    void tap(const std::shared_ptr<platform::display::DisplayObject>& b) {
        const auto r = b->getBounds(nullptr);
        press(r.x + r.width / 2, r.y + r.height / 2);
        release(r.x + r.width / 2, r.y + r.height / 2);
        frame(8);  // past the screen's touch lock
    }
    // Grows with each tap until it is cleared; a test that loops over cases has to empty it
    // between them.
    std::vector<int> taps;
};

TEST_F(CompetitionPlayButtonsTest, TheRowKeepsThreeEntriesReversedOnWhiteBlueOrange) {
    struct Case {
        int entries;
        std::vector<int> levelsLeftToRight;
    };
    // The row drops entries past the third, then reverses the rest: 11, 12, 13, 14 becomes 13, 12,
    // 11, so level 14 is lost and the first entry ends up rightmost.
    for (const auto& c :
         {Case{4, {13, 12, 11}}, Case{3, {13, 12, 11}}, Case{2, {12, 11}}, Case{1, {11}}}) {
        SCOPED_TRACE(c.entries);
        auto row = std::make_shared<CompetitionPlayButtonsElement>();
        // The row lays its buttons out around its content's origin, so the content is moved to
        // mid-stage to put them where the taps can reach them.
        row->content->setPosition(Main::stageWidth / 2, Main::stageHeight / 2);
        root->addChild(row->content);
        auto list = entries(c.entries);
        row->createPlayButtons(list);
        // Both sizes are asserted because the loop below indexes the list, the expected levels and
        // the three-item art tables by button number.
        ASSERT_EQ(row->buttons().size(), c.levelsLeftToRight.size());
        ASSERT_EQ(list.size(), c.levelsLeftToRight.size()) << "the caller's list is cut";
        // Art goes by the position after the reversal, not by level: with two entries, level 12 is
        // white with a blue ribbon and level 11 blue with a violet one.
        const char* backs[] = {CompetitionDialogActionButton::BACK_TYPE_WHITE,
                               CompetitionDialogActionButton::BACK_TYPE_BLUE,
                               CompetitionDialogActionButton::BACK_TYPE_YELLOW};
        const char* ribbons[] = {CompetitionDialogActionButton::RIBBON_TYPE_BLUE,
                                 CompetitionDialogActionButton::RIBBON_TYPE_VIOLET,
                                 CompetitionDialogActionButton::RIBBON_TYPE_ORANGE};
        // Far left of any button, so the first centre passes the left-to-right check.
        double lastX = -1e9;
        double sum = 0;
        for (std::size_t i = 0; i < row->buttons().size(); ++i) {
            const auto& b = row->buttons()[i];
            EXPECT_EQ(list[i].levelNum, c.levelsLeftToRight[i]);
            // The row writes the place back into the caller's entries, counted from the left after
            // the cut and the reversal.
            EXPECT_EQ(list[i].backId, static_cast<int>(i));
            EXPECT_EQ(b->buttonData().levelNum, c.levelsLeftToRight[i]);
            EXPECT_EQ(b->backSymbol(), backs[i]);
            EXPECT_EQ(b->ribbonSymbol(), ribbons[i]);
            EXPECT_EQ(b->ribbonText(), "x" + std::to_string(b->buttonData().multiplier));
            // Measured in the content's own space, which makes the spacing and the zero mean below
            // independent of where the row stands on the stage.
            const auto r = b->getBounds(row->content.get());
            const double centre = r.x + r.width / 2;
            EXPECT_GT(centre, lastX);
            if (i > 0) {
                EXPECT_NEAR(
                    centre - lastX,
                    project::location::QuickView::adapt(CompetitionPlayButtonsElement::SPACING), 1);
            }
            lastX = centre;
            sum += centre;
        }
        EXPECT_NEAR(sum / static_cast<double>(row->buttons().size()), 0, 1) << "centred";
        for (const auto& b : row->buttons())
            tap(b);
        // Tapping from left to right must log the levels in the same order, which proves that each
        // button kept its own entry.
        EXPECT_EQ(taps, c.levelsLeftToRight);
        taps.clear();
        row->destroy();
        // A repeated destroy must do no harm.
        row->destroy();
    }
}

TEST_F(CompetitionPlayButtonsTest, BacksFollowPlaceAndState) {
    struct Case {
        int backId;
        bool active;
        const char* back;
        const char* ribbon;
    };
    using B = CompetitionDialogActionButton;
    // The state changes the back but never the ribbon. Place 5 is outside the row's three places
    // and falls back to the disabled white back with the blue ribbon, even though it is active.
    for (const auto& c : {Case{0, true, B::BACK_TYPE_WHITE, B::RIBBON_TYPE_BLUE},
                          Case{0, false, "button_cube_new_frame_white_bg2", B::RIBBON_TYPE_BLUE},
                          Case{1, false, B::BACK_DISABLE_BLUE, B::RIBBON_TYPE_VIOLET},
                          Case{2, false, B::BACK_DISABLE_YELLOW, B::RIBBON_TYPE_ORANGE},
                          Case{5, true, B::BACK_DISABLE_WHITE, B::RIBBON_TYPE_BLUE}}) {
        SCOPED_TRACE(std::to_string(c.backId) + (c.active ? " active" : " inactive"));
        EXPECT_STREQ(B::backName(c.backId, c.active), c.back);
        EXPECT_STREQ(B::ribbonName(c.backId), c.ribbon);
    }
    // An inactive first entry lands on the right after the reversal; alone it stays first.
    auto row = std::make_shared<CompetitionPlayButtonsElement>();
    auto list = entries(1, false);
    row->createPlayButtons(list);
    ASSERT_EQ(row->buttons().size(), 1u);
    EXPECT_EQ(row->buttons()[0]->backSymbol(), "button_cube_new_frame_white_bg2");
    row->destroy();
}

TEST_F(CompetitionPlayButtonsTest, NothingForAnEmptyListAndAButtonWaitsForItsData) {
    // An empty list must leave the content without children, not just the button list empty.
    auto row = std::make_shared<CompetitionPlayButtonsElement>();
    std::vector<CompetitionLevelActionData> none;
    row->createPlayButtons(none);
    EXPECT_TRUE(row->buttons().empty());
    EXPECT_EQ(row->content->numChildren(), 0);
    row->destroy();

    int calls = 0;
    // The handler given here is what a tap runs; the button itself does not call the entry's
    // callback.
    auto b = project::buttons::newButtons::ButtonBase::make<CompetitionDialogActionButton>(
        "Play",
        [&](const CompetitionLevelActionData&, CompetitionDialogActionButton&) { ++calls; });
    EXPECT_EQ(b->numChildren(), 0) << "no data, nothing drawn";
    CompetitionLevelActionData plain;
    int plainCalls = 0;
    // The same field also holds a callback without an argument.
    plain.actionCallBack = std::function<void()>([&] { ++plainCalls; });
    b->setButtonData(plain);
    EXPECT_GT(b->numChildren(), 0);
    ASSERT_TRUE(b->caption());
    EXPECT_EQ(b->caption()->text(), "Play");
    root->addChild(b);
    tap(b);
    EXPECT_EQ(calls, 1);
    // The row's own handler calls the entry without an argument when it takes none.
    plain.call();
    // Exactly one call, from the line above; a tap that had also run the entry's callback would
    // make it two.
    EXPECT_EQ(plainCalls, 1);
    CompetitionLevelActionData empty;
    empty.call();  // no callback: nothing
    b->destroy();
}

TEST_F(CompetitionPlayButtonsTest, GlaresTakeThePressedPoseAndComeBack) {
    auto b = project::buttons::newButtons::ButtonBase::make<CompetitionDialogActionButton>(
        "Play", [](const CompetitionLevelActionData&, CompetitionDialogActionButton&) {});
    // Default data is enough to have the button drawn, and the glares do not exist before that.
    b->setButtonData({});
    root->addChild(b);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(b->glare(i)) << i;
    // Taken once before the press, so the release hits the same point even if the pressed pose
    // changes the bounds.
    const auto r = b->getBounds(nullptr);
    press(r.x + r.width / 2, r.y + r.height / 2);
    // Long enough for the pose to settle; with a tolerance of 1e-6, a glare still on its way would
    // fail.
    frame(30);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(b->glare(i)->scaleX(), CompetitionBaseButton::PRESSED[i].scaleX, 1e-6);
        EXPECT_NEAR(b->glare(i)->alpha(), CompetitionBaseButton::PRESSED[i].alpha, 1e-6);
    }
    release(r.x + r.width / 2, r.y + r.height / 2);
    frame(30);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(b->glare(i)->scaleX(), CompetitionBaseButton::REST[i].scaleX, 1e-6);
        // At rest each glare is fully opaque again, while its scale comes from its own entry in
        // the rest table.
        EXPECT_NEAR(b->glare(i)->alpha(), 1, 1e-6);
    }
    b->destroy();
}

}  // namespace
