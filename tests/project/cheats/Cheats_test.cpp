// The cheat panel: its grid per tab (labels in order, places, colours), opening, closing and tab
// changes on the main clock, the two text lines, and the keys.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Main.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "orrinFramework/util/LayoutHelper.h"
#include "platform/core/TimeZone.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "project/app/AppLayers.h"
#include "project/app/Application.h"
#include "project/buttons/ButtonFixture.h"
#include "project/buttons/LanguageButton.h"
#include "project/buttons/TextButton.h"
#include "project/cheats/Cheats.h"
#include "project/data/AppData.h"
#include "project/screen/ScreenManager.h"
#include "project/screen/levelPack/LevelPack.h"
#include "support/app/TestRuntime.h"
#include "support/store/MemoryStore.h"

using orrinFramework::util::DeviceAdapt;
using project::cheats::Cheats;

namespace {

// Stored as the player id in SetUp and expected again as a button label, since each tab has a
// button showing the id.
constexpr const char* PLAYER = "pl4y3r";

// What the Part's tab tables give: each column from the top, "" for an empty row.
using Columns = std::vector<std::vector<std::string>>;

// The position in this list must equal the tab's STATE_ value: the tests index it by tab and
// compare positions with the current tab to find the highlighted selector.
const std::vector<std::string> TABS = {"DEFAULT", "QA",          "QA 2",     "DEV",
                                       "EVENTS",  "COMPETITION", "LEVEL UP", "TIME"};
// The run of buttons that each tab repeats, in this order, though not in the same column or row.
const std::vector<std::string> SHARED = {"Win Level",    "PreComplete", "PreDefeat Level",
                                         "Defeat Level", "Next Level",  "ShowBanner",
                                         "ShowFS",       "DelAcc"};

// Builds the left column: the close button on row 0, the eight tab selectors on rows 1 to 8, then
// the tab's extras from row 9. "clear data" is therefore on row 9 on most tabs but on row 10 on
// DEV, where "show fps" comes first.
std::vector<std::string> firstColumn(std::initializer_list<std::string> extra) {
    std::vector<std::string> c = {"..."};
    c.insert(c.end(), TABS.begin(), TABS.end());
    c.insert(c.end(), extra);
    return c;
}

// Stacks lists into one column with no gap between them. On the TIME tab, two buttons, the eight
// shared ones and the player id make a column of 11 rows.
std::vector<std::string> join(std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The expected grid of one tab. The indexes of column and row give the place, so an entry's
// position in these lists is part of what is tested.
struct TabCase {
    int tab;
    Columns columns;
};

// The competition tab's own buttons by column, "" for an empty row.
const std::vector<std::vector<std::string>> COMPETITION = {
    {"welcomeDialog", "mainDialog", "multipliersDialog", "prizeDialog", "leaguesDialog", "",
     "elementForGrab", "activateIteration", "getPrize"},
    {"tryChangeLeague", "clearProgressSaves", "clearAllSaves", "collected = 1", "collected+1000",
     "EventEndAfter15sec", "TimeEventEnd", "setNow", "30 levels hard ", "50 levels rndStart ",
     "50 levels 3Start "},
    {"devLog", "Competition logs", "my group +5"}};

// The parts land differently on the tab: the first goes under "restart" and "open 72", the second
// is a column by itself, and the third stands above the shared buttons.
std::vector<std::string> competitionColumn(std::size_t column) {
    return COMPETITION[column];
}

// Their label colours alternate in creation order, starting with 0x005588.
std::map<std::string, std::uint32_t> competitionColours() {
    std::map<std::string, std::uint32_t> colours;
    // Declared outside the loops, so the alternation runs on from one column to the next. The
    // first column has 8 labels, so "tryChangeLeague", the ninth, gets 0x005588 again; the second
    // has 11, so "devLog", the twentieth, gets 0x006699.
    bool second = false;
    for (const auto& column : COMPETITION)
        for (const auto& label : column) {
            // An empty row makes no button and must not flip the colour: "leaguesDialog" is fifth
            // with 0x005588, and "elementForGrab" after the gap is sixth with 0x006699.
            if (label.empty())
                continue;
            colours[label] = second ? 0x006699 : 0x005588;
            second = !second;
        }
    return colours;
}

// The expected content of each tab. An empty string keeps its row free and pushes later entries
// down, and a "|" splits one row between two half-width buttons. The two empty rows on top of the
// QA tab's second column are where its language button stands.
std::vector<TabCase> tabCases() {
    return {
        {Cheats::STATE_DEFAULT,
         {firstColumn({"clear data", "RewADs"}), {"restart", "open 72"}, SHARED, {PLAYER}}},
        {Cheats::STATE_QA,
         {firstColumn({"clear data", "remove half time"}),
          {"", "", "LevelPack", ".level editor", ".edit level", ".levels", "restart", "open 72",
           "endlessLevels", "santaDaily", "Clear Stars", "Win 1 star", "Win 2 star"},
          join({SHARED,
                {"Help Dialog", "Awesome Deal", "Facebook", "Shuffling", "No Internet",
                 "Logout Dialog"}}),
          {PLAYER, "Facebook Reward", "Smart D Bonus", "Beaten Dialog", "No Ads", "All Levels Done",
           "Purchase failed", "Purchase canceled", "starter pack", "awesome pack", "ultimate pack",
           "Rate it !"}}},
        {Cheats::STATE_QA_2,
         {firstColumn({"clear data"}),
          {"restart", "open all", "open 20", "open 72", "open 250", "Reusable dialogs",
           "Dummy Error", "Crashlytics Crash", "T R A S H|S T O P"},
          SHARED,
          {PLAYER, "Batch1 Reward", "Batch2 Reward", "Batch3 Reward", "Batch4 Reward",
           "Batch5 Reward"}}},
        {Cheats::STATE_DEV,
         {firstColumn({"show fps", "clear data"}),
          {"restart", "open 72", "Boosters +5", "Slow Time", "Fast Time", "Quad Time",
           "switch Time 5", "switch Time 10", "switch Time 30", "switch left-right"},
          join({SHARED,
                {PLAYER, "Refill 0", "Refill 0.5", "Refill 1", "back++ 12", "ResetQuestDate",
                 "CatchBug", "track mem", "Pelk"}})}},
        {Cheats::STATE_EVENTS,
         {firstColumn({"clear data"}),
          {"restart", "open 72", "Pot add (0)", "Pot +5", "Pot clear", "Pot Log"},
          join({SHARED, {PLAYER}})}},
        // The competition's own columns; no break before the shared buttons.
        {Cheats::STATE_COMPETITION,
         {firstColumn({"clear data"}), join({{"restart", "open 72"}, competitionColumn(0)}),
          competitionColumn(1), join({competitionColumn(2), SHARED, {PLAYER}})}},
        {Cheats::STATE_LEVEL_UP,
         {firstColumn({"clear data"}),
          {"restart", "open 72", "Welcome Dialog", "Find Key Dialog", "Key Gone Dialog",
           "Open Dialog", "MaxDone - 10", "ChestLevel-", "ChestLevel+"},
          {"open 6 with stats", "open 2 with stats"},
          join({SHARED, {PLAYER}})}},
        {Cheats::STATE_TIME,
         {firstColumn({"clear data"}),
          join({{"restart", "open 72"}, SHARED, {PLAYER}}),
          {"Add 1 Day", "Remove 1 Day", "", "Add 1 Hour", "Remove 1 Hour", "Add 5 Hour",
           "Remove 5 Hour"},
          {"Add 1 Minute", "Remove 1 Minute", "Add 10 Minute", "Remove 10 Minute", "",
           "Reset Cheats"}}},
    };
}

// The label colours the Part names; every other label is coloured by whether it shows on
// every tab.
std::uint32_t expectedColour(const std::string& label, int tab, bool onEveryTab) {
    // Looked up first, because "...", "clear data", "restart" and the player id appear on each tab
    // and would otherwise get the common colour of the last line.
    static const std::map<std::string, std::uint32_t> special = {
        {"...", 0x5599CC},         {"clear data", 0x770000},        {"restart", 0x770000},
        {"Dummy Error", 0x770000}, {"Crashlytics Crash", 0xFF0000}, {PLAYER, 0x111111}};
    if (auto it = special.find(label); it != special.end())
        return it->second;
    // Built once and kept. These labels must be found before the last line, which would give them
    // 0x223344.
    static const auto competition = competitionColours();
    if (auto it = competition.find(label); it != competition.end())
        return it->second;
    // Selectors also show on each tab, so they are settled before the general rule: the current
    // tab's selector gets 0x881188 and the others 0x331133.
    for (std::size_t t = 0; t < TABS.size(); ++t)
        if (label == TABS[t])
            return static_cast<int>(t) == tab ? 0x881188 : 0x331133;
    return onEveryTab ? 0x0066AA : 0x223344;
}

// Sets up a panel over a small application: data in a memory store, layers on a sprite of the test
// stage, and a fixed time zone. Helpers read the buttons shown and tap them. Statics and the
// application instance are shared by the whole process, so TearDown puts them back.
class CheatsTest : public buttons_test::ButtonFixture {
protected:
    void SetUp() override {
        ButtonFixture::SetUp();
        // The chosen tab and the other statics outlive a panel, so they are cleared before the new
        // one is made.
        Cheats::resetSharedState();
        auto& app = project::app::Application::instance();
        store = support::store::MemoryStore::create();
        app.data = std::make_shared<project::data::AppData>(store);
        app.data->initialize();
        // Set before a menu is opened, since the id becomes the text of a button.
        app.data->setPlayerId(PLAYER);
        root = platform::display::Sprite::create();
        stage->addChild(root);
        // The corner button lives in the cheat layer, so the layers must exist before the panel.
        app.layers = std::make_shared<project::app::AppLayers>(*root);
        Main::stageWidth = stage->stageWidth();
        Main::stageHeight = stage->stageHeight();
        Main::bottomBackgroundBorderIOS = 12;
        platform::core::TimeZone::setFixed(-60);  // an hour ahead of universal time
        cheats = Cheats::create();
        cheats->onCommonLoaded();
    }
    void TearDown() override {
        // The panel goes first, while the application and its layers still exist. One test has
        // already destroyed its panel by now, so a second call must do no harm.
        cheats->destroy();
        Cheats::resetSharedState();
        platform::core::TimeZone::setFixed(std::nullopt);
        Main::bottomBackgroundBorderIOS = 0;
        project::app::Application::resetInstance();
        ButtonFixture::TearDown();
    }

    // Turns the sizes used in the tables into stage units. Expected places and widths go through
    // it; sizes taken from the stage itself do not.
    double adapt(double v) const { return DeviceAdapt::adaptSize(v); }
    std::string label(const project::buttons::TextButton& b) const { return b.txt->text(); }

    // The labels shown, in creation order.
    std::vector<std::string> labels() const {
        // Gives an empty list when no menu has been opened.
        std::vector<std::string> out;
        for (const auto& b : cheats->menuButtons())
            out.push_back(label(*b));
        return out;
    }
    // Returns the first button with exactly this text, or null. Callers that use the result at
    // once rely on the menu being open on a tab that has the label.
    std::shared_ptr<project::buttons::TextButton> find(const std::string& text) const {
        for (const auto& b : cheats->menuButtons())
            if (label(*b) == text)
                return b;
        return nullptr;
    }
    // Taps the middle of a display object on the stage.
    void tap(const platform::display::DisplayObject& object) {
        // Bounds are taken in stage coordinates, so the tap lands where the object is now, even
        // part of the way through a slide.
        auto r = object.getBounds(stage.get());
        press(r.x + r.width / 2, r.y + r.height / 2);
        release(r.x + r.width / 2, r.y + r.height / 2);
    }

    std::shared_ptr<support::store::MemoryStore> store;
    std::shared_ptr<platform::display::Sprite> root;
    std::shared_ptr<Cheats> cheats;
};

TEST_F(CheatsTest, EachTabShowsItsButtonsInOrderAtTheirPlacesAndColours) {
    // Labels that show on every tab.
    std::map<std::string, int> tabsShowing;
    // The first pass counts in how many tabs each entry occurs. No label occurs twice within one
    // tab, so a count of 8 means it shows on all of them, as "open 72" does.
    const auto cases = tabCases();
    for (const auto& c : cases)
        for (const auto& column : c.columns)
            for (const auto& l : column)
                ++tabsShowing[l];

    for (const auto& c : cases) {
        SCOPED_TRACE(TABS[c.tab]);
        // The tab must be set before opening, because the buttons are made when the menu opens.
        Cheats::state = c.tab;
        cheats->switchCheatMenu();
        ASSERT_TRUE(cheats->isMenuOpen());
        std::vector<std::string> expected;
        for (std::size_t col = 0; col < c.columns.size(); ++col) {
            for (std::size_t row = 0; row < c.columns[col].size(); ++row) {
                const std::string& l = c.columns[col][row];
                if (l.empty())
                    continue;
                // Columns are 490 apart, a 460 wide button and a gap of 30, and rows are 110
                // apart. "Add 1 Hour" on the TIME tab is in column 2, row 3, so it belongs at x =
                // 10 + 980 = 990 and y = 10 + 330 = 340 before scaling.
                const double x = 10 + 490.0 * static_cast<double>(col);
                const double y = 10 + 110.0 * static_cast<double>(row);
                // Two half-width buttons sharing a row, the first on the left.
                auto bar = l.find('|');
                // "T R A S H|S T O P" stands in column 1, row 8: its halves start at x = 500 and x
                // = 730, both at y = 890, and each is 230 wide.
                std::vector<std::pair<std::string, double>> parts =
                    bar == std::string::npos
                        ? std::vector<std::pair<std::string, double>>{{l, x}}
                        : std::vector<std::pair<std::string, double>>{{l.substr(0, bar), x},
                                                                      {l.substr(bar + 1), x + 230}};
                for (const auto& [text, left] : parts) {
                    expected.push_back(text);
                    auto b = find(text);
                    ASSERT_TRUE(b) << text;
                    // Measured against the container and not the stage, as the menu is still above
                    // the screen right after opening.
                    auto r = b->getBounds(cheats->buttonContainer().get());
                    EXPECT_NEAR(r.x, adapt(left), 1.0) << text;
                    EXPECT_NEAR(r.y, adapt(y), 1.0) << text;
                    EXPECT_NEAR(r.width, adapt(bar == std::string::npos ? 460 : 230), 2.0) << text;
                    // The count is looked up by the whole entry, since the first pass counted a
                    // shared row under its unsplit text.
                    EXPECT_EQ(b->txt->format().color,
                              expectedColour(text, c.tab, tabsShowing[l] == 8))
                        << text;
                }
            }
        }
        // Only these, in the order of the tables (columns top to bottom, left to right).
        EXPECT_EQ(labels(), expected);
        // The QA tab's language button sits in the second column's top rows.
        if (c.tab == Cheats::STATE_QA) {
            // The language button is not among the menu's text buttons, so the label comparison
            // cannot see it and it is checked here.
            ASSERT_TRUE(cheats->languageButton());
            auto r = cheats->languageButton()->getBounds(cheats->buttonContainer().get());
            EXPECT_NEAR(r.x, adapt(10 + 490 + 140), 1.0);
            EXPECT_NEAR(r.y, adapt(10), 1.0);
        } else {
            EXPECT_FALSE(cheats->languageButton());
        }
        cheats->switchCheatMenu();
        EXPECT_FALSE(cheats->isMenuOpen());
        // Half a second at 60 frames a second, enough for the 0.35 s slide to end before the next
        // tab opens.
        frame(30);
    }
}

TEST_F(CheatsTest, OpenSeventyTwoStandsOnEveryTabRightAfterRestartExceptOnQaTwo) {
    for (int tab = 0; tab < 8; ++tab) {
        SCOPED_TRACE(TABS[tab]);
        Cheats::state = tab;
        cheats->switchCheatMenu();
        auto l = labels();
        auto at = std::find(l.begin(), l.end(), "open 72");
        // Asserted before the neighbours are read through the iterator, which must not be the end.
        ASSERT_NE(at, l.end());
        if (tab == Cheats::STATE_QA_2) {
            // This tab has its own run of "open" buttons, with 72 in its place by number between
            // 20 and 250.
            EXPECT_EQ(*(at - 1), "open 20");
            EXPECT_EQ(*(at + 1), "open 250");
        } else {
            EXPECT_EQ(*(at - 1), "restart");
        }
        cheats->switchCheatMenu();
        frame(30);
    }
}

TEST_F(CheatsTest, TheCornerButtonOpensTheMenuWhichSlidesInAndOutOnTheMainClock) {
    auto corner = cheats->cornerButton();
    ASSERT_TRUE(corner);
    EXPECT_EQ(corner->parent(), project::app::Application::instance().layers->cheat.get());
    // Fully transparent, yet it must still take the tap made below.
    EXPECT_DOUBLE_EQ(corner->alpha(), 0);
    EXPECT_NEAR(corner->width(), adapt(140), 0.5);
    EXPECT_NEAR(corner->height(), adapt(140), 0.5);
    EXPECT_NEAR(corner->bounds().x, 0, 0.5);
    EXPECT_NEAR(corner->bounds().y, 0, 0.5);

    tap(*corner);
    ASSERT_TRUE(cheats->isMenuOpen());
    // Stretched over the stage, under the menu.
    EXPECT_NEAR(corner->width(), stage->stageWidth(), 0.5);
    EXPECT_NEAR(corner->height(), stage->stageHeight(), 0.5);
    cheats->switchCheatMenu();
    // 21 frames are 0.35 s, the whole length of the slide. The menu already counts as closed when
    // the slide out begins.
    frame(21);
    EXPECT_FALSE(cheats->isMenuOpen());

    cheats->switchCheatMenu();
    auto box = cheats->buttonContainer();
    // The height is taken at the start because it is also the distance of the slide: the box
    // starts with its lower edge at the top of the stage and comes down to y = 0.
    const double height = box->height();
    EXPECT_GT(height, adapt(1000));
    EXPECT_NEAR(box->y(), -height, 0.5);
    EXPECT_NEAR(cheats->backButton()->alpha(), 0, 1e-9);
    // Only the limits are checked part of the way, after 0.15 of 0.35 s, so the test does not
    // depend on the shape of the movement.
    frame(9);  // part of the way
    EXPECT_GT(box->y(), -height);
    EXPECT_LT(box->y(), 0);
    frame(12);  // 0.35 s in all
    EXPECT_NEAR(box->y(), 0, 1e-6);
    EXPECT_NEAR(cheats->backButton()->alpha(), 1, 1e-9);

    // "..." closes it; the content leaves the layer when it has slid up.
    auto content = box->parent()->self();
    tap(*find("..."));
    EXPECT_FALSE(cheats->isMenuOpen());
    EXPECT_NEAR(corner->width(), adapt(140), 0.5);
    // Closing takes effect at once for isMenuOpen and the corner button, while the content stays
    // on the layer until its slide is over.
    EXPECT_TRUE(content->parent());
    frame(21);
    EXPECT_NEAR(box->y(), -height, 0.5);
    EXPECT_FALSE(content->parent());

    // The back button closes it as well.
    cheats->switchCheatMenu();
    frame(21);
    ASSERT_TRUE(cheats->isMenuOpen());
    // A tap beside every button (the last column holds only the player id on this tab).
    press(stage->stageWidth() - 5, stage->stageHeight() / 2);
    release(stage->stageWidth() - 5, stage->stageHeight() / 2);
    EXPECT_FALSE(cheats->isMenuOpen());
}

TEST_F(CheatsTest, ATabChosenWhileTheMenuSlidesOutRemovesTheOldMenuAtOnce) {
    cheats->switchCheatMenu();
    frame(21);
    auto oldBox = cheats->buttonContainer();
    // Held, so that its parent link can still be read once the panel has let it go.
    auto oldContent = oldBox->parent()->self();
    cheats->switchCheatMenu();  // sliding out
    frame(5);
    ASSERT_TRUE(oldContent->parent());
    cheats->changeState(Cheats::STATE_TIME);
    // Checked with no frame in between: the change of tab itself removes the old content and does
    // not wait for the slide.
    EXPECT_FALSE(oldContent->parent());
    EXPECT_TRUE(cheats->isMenuOpen());
    EXPECT_EQ(Cheats::state, Cheats::STATE_TIME);
    EXPECT_NE(cheats->buttonContainer(), oldBox);
    EXPECT_TRUE(find("Add 1 Day"));
    // The new menu starts its own slide from above and does not take over the old one's position.
    EXPECT_NEAR(cheats->buttonContainer()->y(), -cheats->buttonContainer()->height(), 0.5);
    // The old slide had 16 of its 21 frames left when the tab changed, so these 21 also pass the
    // moment at which it would have ended.
    frame(21);
    EXPECT_NEAR(cheats->buttonContainer()->y(), 0, 1e-6);
    // Nothing of the old menu comes back when its slide would have ended.
    EXPECT_FALSE(oldContent->parent());
}

TEST_F(CheatsTest, ATabSelectorRebuildsTheMenuOnItsTabAndTheTabOutlivesClosing) {
    cheats->switchCheatMenu();
    frame(21);
    // The slide in is over, so the selector is on the stage and can be tapped.
    tap(*find("LEVEL UP"));
    EXPECT_EQ(Cheats::state, Cheats::STATE_LEVEL_UP);
    EXPECT_TRUE(cheats->isMenuOpen());
    EXPECT_TRUE(find("Welcome Dialog"));
    EXPECT_EQ(find("LEVEL UP")->txt->format().color, 0x881188u);
    EXPECT_EQ(find("DEFAULT")->txt->format().color, 0x331133u);
    // Closes and reopens without choosing a tab: the static state alone must bring back LEVEL UP,
    // the only tab with "open 6 with stats".
    cheats->switchCheatMenu();
    frame(21);
    cheats->switchCheatMenu();
    EXPECT_TRUE(find("open 6 with stats"));
}

TEST_F(CheatsTest, TheOnlineTimeAndTheBuildDateReadAsLocalDateAndTime) {
    auto& app = project::app::Application::instance();
    // 2026-03-04 05:06:07 UTC, an hour ahead locally.
    app.buildDate = 1772600767000;
    cheats->switchCheatMenu();
    auto online = cheats->onlineTimeText();
    ASSERT_TRUE(online);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    // The time after it is not checked.
    EXPECT_EQ(online->text().rfind("Online time: ", 0), 0u);
    EXPECT_EQ(online->format().color, 0xFFFF00u);
    auto r = online->getBounds(stage.get());
    // The online time ends 10 units from the right edge and the build date starts at the left
    // edge, both resting on the bottom of the stage.
    EXPECT_NEAR(r.x + r.width, stage->stageWidth() - adapt(10), 1.0);
    EXPECT_NEAR(r.y + r.height, stage->stageHeight(), 1.0);
    auto date = cheats->buildDateText();
    ASSERT_TRUE(date);
    EXPECT_EQ(date->text(), "2026-03-04 06:06:07");
    auto d = date->getBounds(stage.get());
    EXPECT_NEAR(d.x, 0, 1.0);
    EXPECT_NEAR(d.y + d.height, stage->stageHeight(), 1.0);
    cheats->switchCheatMenu();
    // The line is gone as soon as the menu closes, without waiting for the slide.
    EXPECT_FALSE(cheats->onlineTimeText());
}

// Needs no panel, because the conversion is static and depends only on the instant and the zone.
TEST(CheatsDateText, LocalDateAndTimeOfAnInstant) {
    struct Case {
        std::int64_t ms;
        // Positive to the west: 300 minutes behind turn 05:06:07 into 00:06:07, and 360 move it to
        // 23:06:07 of the day before. Milliseconds are cut off and not rounded, so an instant
        // ending in 999 still reads :07.
        std::int32_t minutesBehind;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, "1970-01-01 00:00:00"},
        {1772600767999, 0, "2026-03-04 05:06:07"},
        {1772600767000, 300, "2026-03-04 00:06:07"},   // UTC-5
        {1772600767000, 360, "2026-03-03 23:06:07"},   // the day before
        {1772600767000, -600, "2026-03-04 15:06:07"},  // UTC+10
        {951782400000, 0, "2000-02-29 00:00:00"},      // a leap day
    };
    for (const auto& c : cases) {
        platform::core::TimeZone::setFixed(c.minutesBehind);
        EXPECT_EQ(Cheats::dateTimeText(c.ms), c.text) << c.ms << " " << c.minutesBehind;
    }
    // The fixed zone holds for the whole process, so it is lifted again for later tests.
    platform::core::TimeZone::setFixed(std::nullopt);
}

TEST_F(CheatsTest, CtrlTogglesTheMenuOpenAndClosed) {
    // 17 is the key code of Ctrl. The menu opens and closes within the call, so no frame has to
    // run between the two presses.
    cheats->onKeyDown(17);
    EXPECT_TRUE(cheats->isMenuOpen());
    cheats->onKeyDown(17);
    EXPECT_FALSE(cheats->isMenuOpen());
    // Other keys leave it.
    for (int key : {16, int{'A'}, int{'W'}, 37})
        cheats->onKeyDown(key);
    EXPECT_FALSE(cheats->isMenuOpen());
}

TEST_F(CheatsTest, KeysPressedOnTheNativeStageReachThePanel) {
    // The fixture's panel has to go first, since only one layout tool may exist and each panel
    // makes one.
    cheats->destroy();
    // The runtime must be up before the new panel is made, as the panel starts listening on the
    // stage that is running then.
    support::app::TestRuntime rt;
    cheats = Cheats::create();  // listens on the running native stage
    rt->pressKey(17);
    // A key press gets one frame to reach the panel before the result is read.
    rt->stepFrames(1);
    EXPECT_TRUE(cheats->isMenuOpen());
    rt->pressKey(17);
    rt->stepFrames(1);
    EXPECT_FALSE(cheats->isMenuOpen());
    // The layout tool the panel made listens on the same stage.
    ASSERT_TRUE(orrinFramework::util::LayoutHelper::instance());
    rt->pressKey(113);  // F2: scale
    rt->stepFrames(1);
    EXPECT_EQ(orrinFramework::util::LayoutHelper::instance()->mode(),
              orrinFramework::util::LayoutHelper::STATE_SCALE);
    // A destroyed panel no longer listens.
    cheats->destroy();
    rt->pressKey(17);
    rt->stepFrames(1);
    EXPECT_FALSE(cheats->isMenuOpen());
    // An error raised inside a key handler would be collected here and would not fail the test by
    // itself.
    EXPECT_TRUE(rt.errors().empty());
}

TEST_F(CheatsTest, QRunsTheHookWhenSetAndOtherwiseNothingBreaks) {
    int runs = 0;
    // 81 is the key code of Q. With no hook set, the key must simply be ignored.
    cheats->onKeyDown(81);  // no hook yet
    EXPECT_EQ(runs, 0);
    // The hook is static but refers to a local counter, so it must not run once this test is over.
    Cheats::onQCheat = [&runs] { ++runs; };
    cheats->onKeyDown(81);
    cheats->onKeyDown(81);
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(cheats->isMenuOpen());
}

TEST_F(CheatsTest, SWithoutALevelDoesNothing) {
    cheats->onKeyDown(83);
    // Frames run so that a delayed reaction to the key would show as well.
    frame(30);
    EXPECT_FALSE(cheats->isMenuOpen());
    EXPECT_EQ(labels().size(), 0u);
}

TEST_F(CheatsTest, ROnTheMapRefreshesItAndTogglesTheMenuOnAnotherScreenOnlyToggles) {
    auto& app = project::app::Application::instance();
    app.screenManager = std::make_shared<project::screen::ScreenManager>();
    std::vector<std::shared_ptr<project::screen::Screen>> incoming;
    // Gathers each screen the manager announces. The cast needs exactly a shared pointer to the
    // base Screen and throws for any other content, so it also fixes the type the event carries.
    app.screenManager->onChangeEvent->addListener(
        [&incoming](const auto&, const orrinFramework::util::EventSender::Argument& a) {
            incoming.push_back(std::any_cast<std::shared_ptr<project::screen::Screen>>(a));
        });

    // No screen of the three: only the toggle.
    cheats->onKeyDown(82);
    EXPECT_TRUE(cheats->isMenuOpen());
    EXPECT_TRUE(incoming.empty());

    auto map = project::screen::levelPack::LevelPack::create();
    app.screenManager->currentScreen = map;
    cheats->onKeyDown(82);
    // The second press toggles the menu shut and refreshes the map as well.
    EXPECT_FALSE(cheats->isMenuOpen());
    ASSERT_EQ(incoming.size(), 1u);
    // Refreshing means going to a newly made map screen, not showing the same object again.
    EXPECT_NE(incoming[0], map);
    EXPECT_TRUE(std::dynamic_pointer_cast<project::screen::levelPack::LevelPack>(incoming[0]));
    // Without the gate: none was made.
    EXPECT_FALSE(app.screenManager->gate);
}

TEST_F(CheatsTest, ASecondPanelFailsOnTheSingleLayoutTool) {
    try {
        // The limit comes from the layout tool each panel makes: the second tool throws, and the
        // exception must come out of create. If create returns, the next line fails the test.
        Cheats::create();
        ADD_FAILURE() << "a second panel was made";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "LayoutHelper is Singleton");
    }
    // The first panel still works.
    cheats->onKeyDown(17);
    EXPECT_TRUE(cheats->isMenuOpen());
}

TEST_F(CheatsTest, SetEnabledHidesAndShowsTheCornerButton) {
    // The button is transparent while the menu is closed, so its visible flag, not its alpha,
    // tells whether it is switched off.
    cheats->setEnabled(false);
    EXPECT_FALSE(cheats->cornerButton()->visible());
    cheats->setEnabled(true);
    EXPECT_TRUE(cheats->cornerButton()->visible());
}

}  // namespace
