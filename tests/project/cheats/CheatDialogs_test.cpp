// The developer's event cheat dialogs on a screen: the standing panel with its grid, closing by
// the cross or a tap outside, the gift quest record's buttons, the quest dialog only with a
// current event, and the endless-levels openings with the counts of their moments.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "project/app/Application.h"
#include "project/buttons/TextButton.h"
#include "project/buttons/TouchButton.h"
#include "project/cheats/EndlessLevelsCheatDialog.h"
#include "project/cheats/SantaQuestCheatDialog.h"
#include "project/data/AppData.h"
#include "project/managers/endlessLevels/EndlessLevelsLocalData.h"
#include "project/screen/Screen.h"
#include "project/screen/ScreenFixture.h"
#include "project/specialEvents/xmasGift/SantaEventDialog.h"
#include "project/specialEvents/xmasGift/SantaQuestEventManager.h"
#include "project/specialEvents/xmasGift/data/SantaQuestSavableData.h"
#include "support/store/MemoryStore.h"

namespace {

using orrinFramework::util::DeviceAdapt;
using project::cheats::EndlessLevelsCheatDialog;
using project::cheats::SantaQuestCheatDialog;
using project::cheats::SpecialEventsCheatDialog;
using project::screen::Screen;

class CheatDialogsTest : public screen_test::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // The fixture keeps the store itself, so that a second AppData can be built over the same
        // contents and show what was really written.
        store = support::store::MemoryStore::create();
        app().data = std::make_shared<project::data::AppData>(store);
        app().data->initialize();
        // The listener reports the resources as loaded as soon as a change begins, so no loading
        // is waited for. It must be in place before changeScreen, or the change would not be
        // completed.
        screens().onChangeEvent->addListener([this] { screens().onResourceLoaded(); });
        screen = std::make_shared<Screen>("cheatsGround");
        screens().changeScreen(screen, false);
    }
    // The open cheat dialog of that kind on the screen, or null.
    template <class T>
    std::shared_ptr<T> onScreen() const {
        // A closed dialog can still be in the list, so disposed ones are passed over. Asking for
        // the base type finds either of the two cheat dialogs.
        for (const auto& d : screen->dialogs)
            if (auto found = std::dynamic_pointer_cast<T>(d); found && !found->isDisposed)
                return found;
        return nullptr;
    }
    void tapAt(double x, double y) {
        press(x, y);
        release(x, y);
    }
    void tap(const std::shared_ptr<platform::display::DisplayObject>& object) {
        // A failed ASSERT leaves only this helper, not the test that called it, so the checks
        // after the call still run and may report further failures.
        ASSERT_TRUE(object);
        const auto r = object->getBounds(stage.get());
        tapAt(r.x + r.width / 2, r.y + r.height / 2);
    }
    void tapButton(const SpecialEventsCheatDialog& dialog, const std::string& label) {
        auto b = dialog.findButton(label);
        ASSERT_TRUE(b) << label;
        tap(b);
    }
    // What a restart reads back.
    std::shared_ptr<project::data::AppData> reread() const {
        // A fresh AppData shares nothing with the running one except the store. A change made only
        // in memory is therefore missing here, which is how the tests tell a written record from
        // an unwritten one.
        auto again = std::make_shared<project::data::AppData>(store);
        again->initialize();
        return again;
    }
    static double adapt(double v) { return DeviceAdapt::adaptSize(v); }

    std::shared_ptr<support::store::MemoryStore> store;
    std::shared_ptr<Screen> screen;
};

// Column and row count from 0, and rows may be left empty: in the first dialog nothing stands in
// row 2, between "rem keys" and "comp lvl1".
struct Place {
    std::string label;
    int column;
    int row;
};

TEST_F(CheatDialogsTest, BothStandStillWithTheirTitleAndTheirButtonsOnTheGrid) {
    struct Case {
        const char* title;
        std::function<void()> open;
        std::vector<Place> places;
    };
    const std::vector<Case> cases = {
        {"Santa Cheats",
         &SantaQuestCheatDialog::open,
         {{"+1 gold key", 0, 0},
          {"rem keys", 0, 1},
          {"comp lvl1", 0, 3},
          {"clear levels", 1, 0},
          {"clear chests", 1, 1},
          {"update Event Conf", 1, 3},
          {"EventDialog", 2, 0}}},
        {"Endless levels",
         &EndlessLevelsCheatDialog::open,
         {{"op 4297", 0, 0}, {"op 1 gap", 0, 1}, {"op (4246) lvl", 0, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        c.open();
        const auto dialog = onScreen<SpecialEventsCheatDialog>();
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(dialog->isResponsive()) << "it takes a close request at once";
        ASSERT_TRUE(dialog->titleText());
        EXPECT_EQ(dialog->titleText()->text(), c.title);
        EXPECT_NEAR(dialog->dialogWidth(), adapt(1870), 1.0);
        EXPECT_NEAR(dialog->dialogHeight(), adapt(1090), 1.0);
        // The height is taken right after opening and compared exactly after 0.6 seconds, so even
        // a small movement of the panel would be noticed.
        const double panelY = dialog->panel()->y();
        seconds(0.6);
        EXPECT_EQ(dialog->panel()->y(), panelY) << "no slide-in";
        // The buttons are compared by index, so the places must be listed in the order in which
        // the dialog adds its buttons; the size check protects the indexing.
        ASSERT_EQ(dialog->cheatButtons().size(), c.places.size());
        for (std::size_t i = 0; i < c.places.size(); ++i) {
            const auto& p = c.places[i];
            const auto& b = dialog->cheatButtons()[i];
            EXPECT_EQ(b->txt->text(), p.label);
            const auto r = b->getBounds(dialog->panel().get());
            // The bounds are taken relative to the panel, which makes the grid independent of
            // where the panel stands. For "update Event Conf" in column 1 and row 3 the corner is
            // expected at 50 + 510 = 560 and 120 + 390 = 510 design units.
            EXPECT_NEAR(r.x, adapt(50 + 510 * p.column), 1.0) << p.label;
            EXPECT_NEAR(r.y, adapt(120 + 130 * p.row), 1.0) << p.label;
            EXPECT_NEAR(r.width, adapt(460), 2.0) << p.label;
            EXPECT_EQ(b->txt->format().color, 0x007AB4u) << p.label;
        }
        // The outside button lies between the backdrop and the panel.
        ASSERT_TRUE(dialog->outsideButton());
        // A higher child index is drawn later and touched first. Above the backdrop the outside
        // button receives the taps beside the panel; below the panel it cannot take those meant
        // for the cheat buttons.
        const int outside = dialog->content->getChildIndex(dialog->outsideButton().get());
        EXPECT_LT(outside, dialog->content->getChildIndex(dialog->panel().get()));
        EXPECT_GT(outside, dialog->content->getChildIndex(dialog->blackBack().get()));
        // Removal without the closing animation matters here, because the next case looks for any
        // cheat dialog and must not find this one.
        dialog->removeEvent->dispatch();  // gone at once
    }
}

TEST_F(CheatDialogsTest, TheCrossOrATapOutsideThePanelClosesIt) {
    for (const bool outside : {true, false}) {
        SCOPED_TRACE(outside ? "outside" : "cross");
        SantaQuestCheatDialog::open();
        const auto dialog = onScreen<SantaQuestCheatDialog>();
        ASSERT_TRUE(dialog);
        frame();
        if (outside) {
            const auto panel = dialog->panel()->getBounds(stage.get());
            ASSERT_GT(panel.y, 4.0) << "room above the panel";
            // The tap goes halfway between the top of the stage and the panel: with the panel at
            // 40 it lands at 20. The check before it makes sure that such a gap exists.
            tapAt(panel.x + panel.width / 2, panel.y / 2);
        } else {
            tap(dialog->closeButton());
        }
        // Closing takes some time, so the dialog is looked for only after 1.5 seconds.
        seconds(1.5);
        EXPECT_FALSE(onScreen<SantaQuestCheatDialog>());
    }
}

TEST_F(CheatDialogsTest, TheGiftQuestButtonsChangeTheRecordAndWriteIt) {
    // The record is held by reference, so the checks below work only if the buttons change this
    // object in place and do not put a new one into the data.
    auto& record = *app().data->santaQuestEventData;
    ASSERT_FALSE(record.levelsData.empty());
    struct Case {
        const char* label;
        std::function<void(project::specialEvents::xmasGift::data::SantaQuestSavableData&)> before;
        std::function<bool(const project::specialEvents::xmasGift::data::SantaQuestSavableData&)>
            holds;
    };
    using Record = project::specialEvents::xmasGift::data::SantaQuestSavableData;
    const std::vector<Case> cases = {
        {"+1 gold key", [](Record& r) { r.goldKeysCount = 2; },
         [](const Record& r) { return r.goldKeysCount == 3; }},
        {"rem keys", [](Record& r) { r.goldKeysCount = 7; },
         [](const Record& r) { return r.goldKeysCount == 0; }},
        {"comp lvl1", [](Record& r) { r.levelsData[0].isCompleted = false; },
         [](const Record& r) { return r.levelsData[0].isCompleted; }},
        {"clear levels",
         [](Record& r) {
             r.levelsData[1].isCompleted = true;
             r.levelsData[1].playCount = 2;
         },
         [](const Record& r) {
             // Clearing resets the entries and keeps the list: three levels must remain, with the
             // second no longer completed and its play count back from 2 to 0. Code that indexes
             // the levels can go on doing so.
             return r.levelsData.size() == 3 && !r.levelsData[1].isCompleted &&
                    r.levelsData[1].playCount == 0;
         }},
        {"clear chests", [](Record& r) { r.chestsData[2].lastOpenTime = "2026-01-01 10:00:00"; },
         [](const Record& r) {
             // The same rule holds for the chests: all three stay, and an empty time is the
             // cleared state.
             return r.chestsData.size() == 3 && r.chestsData[2].lastOpenTime.empty();
         }},
    };
    SantaQuestCheatDialog::open();
    const auto dialog = onScreen<SantaQuestCheatDialog>();
    ASSERT_TRUE(dialog);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        c.before(record);
        // The prepared state must fail the check first. Otherwise a button that does nothing would
        // pass, for example when the key count already was 3.
        EXPECT_FALSE(c.holds(record));
        tapButton(*dialog, c.label);
        EXPECT_TRUE(c.holds(record));
        EXPECT_TRUE(c.holds(*reread()->santaQuestEventData)) << "written";
        EXPECT_TRUE(onScreen<SantaQuestCheatDialog>()) << "it stays open";
    }
}

TEST_F(CheatDialogsTest, TheQuestDialogOpensOnlyWithACurrentEvent) {
    // A gift quest manager that has received no configuration: no current event.
    app().santaEventManager =
        std::make_shared<project::specialEvents::xmasGift::SantaQuestEventManager>();
    ASSERT_FALSE(app().santaEventManager->CurrentEvent());
    // There are two ways to have no current event, a missing manager and a manager without one,
    // and the button has to stand both without opening anything.
    for (const bool withManager : {false, true}) {
        SCOPED_TRACE(withManager ? "manager without configuration" : "no manager");
        auto kept = app().santaEventManager;
        if (!withManager)
            app().santaEventManager.reset();
        SantaQuestCheatDialog::open();
        const auto dialog = onScreen<SantaQuestCheatDialog>();
        ASSERT_TRUE(dialog);
        tapButton(*dialog, "EventDialog");
        seconds(1);
        EXPECT_FALSE(onScreen<project::specialEvents::xmasGift::SantaEventDialog>());
        EXPECT_EQ(onScreen<SantaQuestCheatDialog>(), dialog) << "left open";
        EXPECT_TRUE(dialog->isResponsive());
        dialog->removeEvent->dispatch();  // gone at once
        // The manager removed for the first pass is put back, since the second pass needs it.
        app().santaEventManager = kept;
    }
}

TEST_F(CheatDialogsTest, TheEndlessOpeningsUseTheCountsOfTheirMoment) {
    struct Case {
        const char* name;
        int maxDone;
        int countAtTap;  // the level count when the button is tapped
        int button;      // 0 "op 4297", 1 "op 1 gap", 2 the third
        int expected;
    };
    // The gap is the endless settings' 50.
    const Case cases[] = {
        {"all authored levels from 10", 10, 4297, 0, 4297},
        {"one gap short from 100", 100, 4297, 1, 4246},
        {"one gap short from near the end", 4260, 4297, 1, 4297},
        {"the third takes the count of the tap", 10, 4400, 2, 4349},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& data = *app().data;
        // The count is set before the dialog opens because the third label is built from it: 4297
        // less the gap of 50 and one more gives 4246.
        data.endlessLevelsLocalData->setMaxLevelCount(4297);
        data.setMaxDoneLevel(c.maxDone);
        data.write();
        EndlessLevelsCheatDialog::open();
        const auto dialog = onScreen<EndlessLevelsCheatDialog>();
        ASSERT_TRUE(dialog);
        ASSERT_EQ(dialog->cheatButtons().size(), 3u);
        EXPECT_EQ(dialog->cheatButtons()[2]->txt->text(), "op (4246) lvl")
            << "the label of the moment it was built";
        // The count changes while the dialog is open. The third button must use the new one, so at
        // 4400 it opens 4400 - 51 = 4349 levels, although its label still says 4246.
        data.endlessLevelsLocalData->setMaxLevelCount(c.countAtTap);
        tap(dialog->cheatButtons()[static_cast<std::size_t>(c.button)]);
        EXPECT_EQ(data.maxDoneLevel(), c.expected);
        const int qtt = c.button == 0 ? 4297 : c.button == 1 ? 4246 : c.countAtTap - 51;
        // The opened levels are the last qtt ones up to the new maximum. Starting from 4260 the
        // maximum becomes 4297, so the 4246 opened levels begin at index 51 and index 50 must be
        // untouched. In the other cases the range begins at 0.
        const int first = c.expected - qtt;
        ASSERT_GE(data.scores.size(), static_cast<std::size_t>(c.expected));
        for (int i = first; i < c.expected; ++i) {
            EXPECT_EQ(data.scores[static_cast<std::size_t>(i)], 500) << i;
            // The score is fixed but the stars may vary, so only their range of 1 to 3 is checked.
            const int stars = data.stars[static_cast<std::size_t>(i)];
            EXPECT_TRUE(stars >= 1 && stars <= 3) << i;
        }
        if (first > 0) {
            EXPECT_NE(data.scores[static_cast<std::size_t>(first - 1)], 500)
                << "nothing before the opened levels";
        }
        EXPECT_EQ(reread()->maxDoneLevel(), c.expected) << "written";
        seconds(1.5);
        EXPECT_FALSE(onScreen<EndlessLevelsCheatDialog>()) << "it closes";
        // The cases share one data object. Without this reset the scores of 500 left by the first
        // two cases would still stand at index 50 in the third and break its check that nothing
        // before the range was opened.
        std::fill(data.scores.begin(), data.scores.end(), 0);
        std::fill(data.stars.begin(), data.stars.end(), 0);
    }
}

}  // namespace
