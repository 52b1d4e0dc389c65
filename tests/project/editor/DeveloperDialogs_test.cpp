// The developer windows: the person dialog with its check boxes, the saved-level note, the
// removal question and the exception report window, on the screens that open them.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <set>
#include <string>
#include <vector>

#include "Main.h"
#include "orrinFramework/util/EventSender.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "project/buttons/BugButton.h"
#include "project/buttons/TouchButton.h"
#include "project/data/AppData.h"
#include "project/editor/BugDialog.h"
#include "project/editor/CheckBox.h"
#include "project/editor/PersonDialog.h"
#include "project/editor/RemoveLevelDialog.h"
#include "project/editor/SavedLevelDialog.h"
#include "project/screen/Screen.h"
#include "project/screen/ScreenFixture.h"
#include "support/store/MemoryStore.h"

namespace {

using orrinFramework::util::EventSender;
using project::dialog::Dialog;
using project::editor::BugDialog;
using project::editor::CheckBox;
using project::editor::PersonDialog;
using project::editor::RemoveLevelDialog;
using project::editor::SavedLevelDialog;
using project::screen::Screen;

// Runs the dialogs on plain screens told apart by name, with an in-memory store under AppData.
// anyRemoved counts the removal event shared by the dialogs, which shows whether a window reports
// its going to the rest of the program.
class DeveloperDialogsTest : public screen_test::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // The fixture keeps the store so a test can read back what AppData wrote. The base SetUp
        // comes first because app() and screens() are used right after it.
        store = support::store::MemoryStore::create();
        app().data = std::make_shared<project::data::AppData>(store);
        app().data->initialize();
        // The application's part of a screen change: load at once.
        screens().onChangeEvent->addListener([this] { screens().onResourceLoaded(); });
        anyRemoved = 0;
        Dialog::onAnyDialogRemovedEvent->addListener(this, &DeveloperDialogsTest::onAnyRemoved);
    }
    void TearDown() override {
        // The event is static and outlives the fixture, and the listener is bound to this object,
        // so it has to be taken off or a later removal would call into a dead fixture.
        Dialog::onAnyDialogRemovedEvent->removeListener(this, &DeveloperDialogsTest::onAnyRemoved);
        ScreenFixture::TearDown();
    }
    void onAnyRemoved() { ++anyRemoved; }

    std::shared_ptr<Screen> show(const std::string& name) {
        auto s = std::make_shared<Screen>(name);
        // changeScreen raises the change event, and the listener from SetUp finishes the loading
        // within the call. The screen shown before is destroyed along with its dialogs.
        screens().changeScreen(s, false);
        return s;
    }
    // A tap in the middle of the object, as a finger gives it.
    void tap(const std::shared_ptr<platform::display::DisplayObject>& object) {
        // A fatal assertion in a helper leaves the helper alone: the test is marked as failed but
        // goes on after the call.
        ASSERT_TRUE(object);
        // Bounds are taken against the stage, the space press and release work in, so the scale
        // and place of the parents are already counted in.
        const auto b = object->getBounds(stage.get());
        press(b.x + b.width / 2, b.y + b.height / 2);
        release(b.x + b.width / 2, b.y + b.height / 2);
    }
    // Texts of the panel that read `text`.
    static int textsReading(const platform::display::DisplayObjectContainer& panel,
                            const std::string& text) {
        // Looks at the panel's direct children alone; a text nested deeper is not counted.
        int n = 0;
        for (int i = 0; i < panel.numChildren(); ++i)
            if (auto* t = dynamic_cast<platform::display::TextField*>(panel.getChildAt(i).get());
                t && t->text() == text)
                ++n;
        return n;
    }
    static std::string frameOf(const CheckBox& box) {
        return box.frame() ? box.frame()->backTextureName() : "";
    }

    int anyRemoved = 0;
    std::shared_ptr<support::store::MemoryStore> store;
};

// --- the saved-level note ----------------------------------------------------------------------

TEST_F(DeveloperDialogsTest, EveryLevelSaveShowsTheTruthForASecondOnEveryScreen) {
    // result is the payload of savedLevelEvent, a std::any that may be empty. An error text is
    // shown word for word; a success text or no text at all gives the standard note.
    struct Case {
        const char* name;
        std::any result;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"a success", std::string("success: 4711"), SavedLevelDialog::TEXT},
        {"a refused save", std::string("error: Wrong game ID!"), "error: Wrong game ID!"},
        {"an unknown user", std::string("error: User is endefined!"), "error: User is endefined!"},
        {"no result text", std::any(), SavedLevelDialog::TEXT},
    };
    for (const auto& c : cases) {
        auto s = show("mainMenu");
        // Set by hand, as a save in progress would leave it, because clearing it is the note's
        // task.
        app().data->savingProcess = true;
        app().data->savedLevelEvent->dispatch(c.result);
        ASSERT_EQ(s->dialogs.size(), 1u) << c.name;
        auto note = std::dynamic_pointer_cast<SavedLevelDialog>(s->dialogs[0]);
        ASSERT_TRUE(note) << c.name;
        ASSERT_TRUE(note->text());
        EXPECT_EQ(note->text()->text(), c.shown) << c.name;
        EXPECT_FALSE(note->blackBack()) << "no backdrop";
        // The strip lies in the middle of the stage and holds the whole text.
        const auto strip = note->panel()->getBounds(stage.get());
        EXPECT_NEAR(strip.x + strip.width / 2, Main::stageWidth / 2, 1) << c.name;
        EXPECT_NEAR(strip.y + strip.height / 2, Main::stageHeight / 2, 1) << c.name;
        const auto text = note->text()->getBounds(stage.get());
        EXPECT_GE(text.x, strip.x) << c.name;
        EXPECT_LE(text.x + text.width, strip.x + strip.width + 0.5) << c.name;
        // 0.9 s is within the note's one second and 1.1 s is past it, so the two waits bracket the
        // moment it goes.
        seconds(0.9);
        EXPECT_EQ(s->dialogs.size(), 1u) << c.name;
        EXPECT_TRUE(app().data->savingProcess) << "cleared only when the note goes";
        seconds(0.2);
        EXPECT_TRUE(s->dialogs.empty()) << c.name << ": it goes by itself after a second";
        EXPECT_TRUE(note->isDisposed);
        EXPECT_FALSE(app().data->savingProcess) << c.name;
        EXPECT_EQ(anyRemoved, 0) << "nobody waits for the note";
    }
}

TEST_F(DeveloperDialogsTest, ANoteDestroyedEarlyStillLetsTheEditorSaveAgain) {
    // With a person registered, the editor screen does not open its person dialog, which would
    // otherwise share the list with the note.
    app().data->personId = "qa";
    auto s = show("levelEditor");
    app().data->savingProcess = true;
    app().data->savedLevelEvent->dispatch(std::any(std::string("success: 12")));
    ASSERT_TRUE(s->isHaveDialogByClass<SavedLevelDialog>());
    auto note = s->getDialogByClass<SavedLevelDialog>();
    // Well inside the note's second, so it is the screen change and not the timer that ends the
    // note and must clear savingProcess.
    seconds(0.3);
    show("levelPack");  // the screen goes with its dialogs
    EXPECT_TRUE(note->isDisposed);
    EXPECT_FALSE(app().data->savingProcess);
    seconds(1);  // its timer is gone with it
    EXPECT_EQ(anyRemoved, 0);
    // The destroyed screen no longer listens; the current one does.
    app().data->savedLevelEvent->dispatch(std::any(std::string("success: 13")));
    EXPECT_TRUE(s->dialogs.empty());
    EXPECT_EQ(screens().currentScreen->dialogs.size(), 1u);
}

// --- the person dialog -------------------------------------------------------------------------

TEST_F(DeveloperDialogsTest, TheDeveloperScreensAskWhoIsWorkingUntilSomebodyIsRegistered) {
    // asks tells whether the person dialog opens with the screen. It takes both a developer
    // screen, levels or levelEditor, and an empty personId.
    struct Case {
        const char* name;
        const char* person;
        bool asks;
    };
    for (const Case c : {Case{"levels", "", true}, Case{"levelEditor", "", true},
                         Case{"levelPack", "", false}, Case{"mainMenu", "", false},
                         Case{"levels", "qa", false}, Case{"levelEditor", "dev", false}}) {
        app().data->personId = c.person;
        auto s = show(c.name);
        EXPECT_EQ(s->isHaveDialogByClass<PersonDialog>(), c.asks) << c.name << " " << c.person;
    }
}

TEST_F(DeveloperDialogsTest, EightPeopleInTwoColumnsOfFive) {
    auto s = show("levels");
    auto ask = s->getDialogByClass<PersonDialog>();
    ASSERT_TRUE(ask);
    const auto& boxes = ask->checkBoxes();
    ASSERT_EQ(boxes.size(), 8u);
    const auto p = ask->panel()->getBounds(stage.get());
    std::vector<std::string> ids;
    for (const auto& b : boxes)
        ids.push_back(b->name);
    EXPECT_EQ(ids[6], "production");
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 8u) << "eight different ids";
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        // Five boxes fill the first column and the rest go into the second, with 100 between rows.
        // Box 6 gives x = 454 and y = 168 + 100 * 1 = 268. adapt turns these design values into
        // the sizes used in the panel.
        const double x = i < 5 ? 54 : 454;
        const double y = 168 + 100.0 * static_cast<double>(i % 5);
        EXPECT_DOUBLE_EQ(boxes[i]->content->x(), Dialog::adapt(x)) << ids[i];
        EXPECT_DOUBLE_EQ(boxes[i]->content->y(), Dialog::adapt(y)) << ids[i];
        EXPECT_EQ(boxes[i]->content->parent(), ask->panel().get()) << ids[i];
        EXPECT_FALSE(boxes[i]->isSelected());
        EXPECT_EQ(frameOf(*boxes[i]), CheckBox::FRAME_OFF);
        ASSERT_TRUE(boxes[i]->label());
        EXPECT_EQ(boxes[i]->label()->text(), ids[i]);
        EXPECT_EQ(boxes[i]->label()->format().font, platform::display::TextField::DEVICE_FONT);
        // The label stands beside the frame, within its column.
        const auto frame = boxes[i]->frame()->getBounds(stage.get());
        const auto label = boxes[i]->label()->getBounds(stage.get());
        EXPECT_GT(label.x, frame.x + frame.width) << ids[i];
        // A column is 400 wide, since 54 + 400 = 454 is where the second begins, so a label that
        // ends before x + 400 cannot run into the next box.
        EXPECT_LT(label.x + label.width, p.x + Dialog::adapt(x + 400)) << ids[i];
    }
    EXPECT_EQ(textsReading(*ask->panel(), PersonDialog::TITLE), 1);
    EXPECT_FALSE(ask->closeButton()) << "only a choice closes it";
    // The panel is centred on the stage.
    EXPECT_NEAR(p.x + p.width / 2, Main::stageWidth / 2, 1);
    EXPECT_NEAR(p.y + p.height / 2, Main::stageHeight / 2, 1);
}

TEST_F(DeveloperDialogsTest, ATapSelectsOneBoxAtATime) {
    auto s = show("levels");
    auto ask = s->getDialogByClass<PersonDialog>();
    ASSERT_TRUE(ask);
    const auto boxes = ask->checkBoxes();
    struct Step {
        std::size_t tapped;
        std::size_t selected;
    };
    // The second tap on box 6 leaves it selected: the boxes work as a choice of one, and a tap
    // does not switch one off.
    for (const Step step : {Step{0, 0}, Step{6, 6}, Step{6, 6}, Step{7, 7}, Step{2, 2}}) {
        tap(boxes[step.tapped]->frame());
        ASSERT_TRUE(ask->selected()) << step.tapped;
        EXPECT_EQ(ask->selected(), boxes[step.selected]) << step.tapped;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            // State and frame picture are compared over the whole set, so a box left marked after
            // another is chosen shows up.
            EXPECT_EQ(boxes[i]->isSelected(), i == step.selected) << i;
            EXPECT_EQ(frameOf(*boxes[i]),
                      i == step.selected ? CheckBox::FRAME_ON : CheckBox::FRAME_OFF)
                << i;
        }
    }
}

TEST_F(DeveloperDialogsTest, SaveWithoutAChoiceShowsOneMessageForAMoment) {
    auto s = show("levelEditor");
    auto ask = s->getDialogByClass<PersonDialog>();
    ASSERT_TRUE(ask);
    tap(ask->saveButton());
    ASSERT_TRUE(ask->errorMessage());
    const auto message = ask->errorMessage();
    EXPECT_EQ(textsReading(*ask->panel(), PersonDialog::INVALID), 1);
    EXPECT_EQ(message->format().color, PersonDialog::INVALID_COLOR);
    EXPECT_DOUBLE_EQ(message->x(), Dialog::adapt(240));
    EXPECT_DOUBLE_EQ(message->y(), Dialog::adapt(740));
    const auto m = message->getBounds(stage.get());
    EXPECT_LT(m.x + m.width, ask->saveButton()->getBounds(stage.get()).x) << "left of Save";
    // The waits add up to 0.45 s, 0.75 s and 1.0 s from the first Save. The second Save at 0.45 s
    // must not restart the message: a new half second would last until 0.95 s, and the alpha at
    // 0.75 s would still be 1.
    seconds(0.45);
    EXPECT_DOUBLE_EQ(message->alpha(), 1) << "it stays half a second";
    tap(ask->saveButton());  // again while it shows
    EXPECT_EQ(textsReading(*ask->panel(), PersonDialog::INVALID), 1);
    EXPECT_EQ(ask->errorMessage(), message);
    seconds(0.3);
    EXPECT_GT(message->alpha(), 0);
    EXPECT_LT(message->alpha(), 1) << "then it fades";
    seconds(0.25);
    EXPECT_FALSE(ask->errorMessage());
    EXPECT_EQ(textsReading(*ask->panel(), PersonDialog::INVALID), 0);
    EXPECT_TRUE(app().data->personId.empty());
    EXPECT_TRUE(s->isHaveDialogByClass<PersonDialog>()) << "still asking";
    // Once gone, a new Save shows it again; destroying the dialog stops its fade.
    tap(ask->saveButton());
    ASSERT_TRUE(ask->errorMessage());
    // The screen takes its dialog down with it. The second run afterwards would give a fade left
    // behind the chance to touch the destroyed field.
    s->destroy();
    EXPECT_TRUE(ask->isDisposed);
    EXPECT_FALSE(ask->errorMessage());
    seconds(1);
}

TEST_F(DeveloperDialogsTest, AChoiceIsStoredAndReloadsALevelBrowserButNotTheEditor) {
    int browsersMade = 0;
    // The maker is static and holds a reference to the local counter, so the last line of the test
    // clears it before that counter goes.
    PersonDialog::setLevelBrowserMaker([&browsersMade]() -> std::shared_ptr<Screen> {
        ++browsersMade;
        return std::make_shared<Screen>("levels");
    });
    struct Case {
        const char* screen;
        std::size_t box;
        bool reloads;
    };
    for (const Case c :
         {Case{"levelEditor", 6, false}, Case{"levels", 7, true}, Case{"levels", 0, true}}) {
        // Clears the choice of the pass before, otherwise the dialog would not open again.
        app().data->personId = "";
        browsersMade = 0;
        auto s = show(c.screen);
        auto ask = s->getDialogByClass<PersonDialog>();
        ASSERT_TRUE(ask) << c.screen;
        const std::string chosen = ask->checkBoxes()[c.box]->name;
        int removed = 0;
        ask->removeEvent->addListener([&removed] { ++removed; });
        tap(ask->checkBoxes()[c.box]->frame());
        tap(ask->saveButton());
        EXPECT_EQ(app().data->personId, chosen) << c.screen;
        EXPECT_EQ(removed, 1) << c.screen << ": closed at once";
        EXPECT_TRUE(ask->isDisposed) << c.screen;
        EXPECT_EQ(browsersMade, c.reloads ? 1 : 0) << c.screen;
        seconds(2);  // behind the gate
        if (c.reloads) {
            ASSERT_TRUE(screens().currentScreen);
            // s keeps the replaced screen alive, so the new one cannot happen to get the same
            // address and the comparison is reliable.
            EXPECT_NE(screens().currentScreen, s) << "a fresh browser";
            EXPECT_EQ(screens().currentScreen->name, "levels");
            EXPECT_FALSE(screens().currentScreen->isHaveDialogByClass<PersonDialog>())
                << "the new identity is known";
        } else {
            EXPECT_EQ(screens().currentScreen, s) << "the editor stays as it is";
            EXPECT_FALSE(s->isDisposed);
        }
        // The choice is written to the store.
        const auto stored = store->stored(project::data::AppData::RECORD_NAME);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->value("personId", ""), chosen) << c.screen;
    }
    PersonDialog::setLevelBrowserMaker(nullptr);
}

// --- the removal question ----------------------------------------------------------------------

TEST_F(DeveloperDialogsTest, TheRemovalQuestionAnswersOnce) {
    // heard is the exact sequence of events: yes comes before remove, so a listener learns the
    // answer before the removal is announced.
    struct Case {
        const char* name;
        bool yes;
        std::vector<std::string> heard;
    };
    for (const Case& c :
         std::vector<Case>{{"yes", true, {"yes", "remove"}}, {"no", false, {"remove"}}}) {
        app().data->personId = "qa";
        auto s = show("levels");
        auto question = Dialog::create<RemoveLevelDialog>();
        std::vector<std::string> heard;
        question->yesSelectedEvent->addListener([&heard] { heard.push_back("yes"); });
        question->removeEvent->addListener([&heard] { heard.push_back("remove"); });
        EXPECT_EQ(textsReading(*question->panel(), RemoveLevelDialog::TEXT), 1);
        ASSERT_TRUE(question->yesButton() && question->noButton());
        EXPECT_LT(question->yesButton()->x(), question->noButton()->x());
        auto button = c.yes ? question->yesButton() : question->noButton();
        tap(button);
        // The tap has already answered the question, so neither call may add an event. After No,
        // an onYes that got through would report a consent that was not given.
        question->onYes();  // a late second answer
        question->onNo();
        EXPECT_EQ(heard, c.heard) << c.name;
        // Unlike the saved-level note, this dialog does report to the shared removal event, once
        // per question. The counter is set back for the next pass.
        EXPECT_EQ(anyRemoved, 1) << c.name;
        anyRemoved = 0;
        question->destroy();
    }
}

// --- the exception report window ---------------------------------------------------------------

TEST_F(DeveloperDialogsTest, TheReportListsTheRecordInItsOrder) {
    // A player is recorded as a pointer object; the report prints its objectId alone.
    const nlohmann::json pointer = {
        {"__type", "Pointer"}, {"className", "Players"}, {"objectId", "pl4Y3r"}};
    struct Case {
        const char* name;
        nlohmann::json record;
        std::vector<std::string> entries;
    };
    // Six fixed entries come first, in an order of their own: nlohmann::json keeps object keys
    // sorted, so it cannot come from the record. A missing field gives an empty value, a missing
    // player "none". The description is then split at "&" or tabs and its pairs at "=", so
    // "sc=Map&max=22" adds "sc: Map" and "max: 22".
    const std::vector<Case> cases = {
        {"no player, no description",
         {{"version", 131},
          {"message", "boom"},
          {"errorId", 1009},
          {"name", "TypeError"},
          {"stacktrace", "at a()"}},
         {"version: 131", "playerId: none", "errorId: 1009", "name: TypeError", "message: boom",
          "stacktrace: at a()"}},
        {"a player and two pairs",
         {{"version", 131},
          {"playerId", pointer},
          {"message", "m"},
          {"description", "sc=Map&max=22"}},
         {"version: 131", "playerId: pl4Y3r", "errorId: ", "name: ", "message: m",
          "stacktrace: ", "sc: Map", "max: 22"}},
        {"the error context's tab-separated pairs",
         {{"version", 2}, {"description", "sc=LevelPack\tdialog=InfoDialog\tmax=3"}},
         {"version: 2", "playerId: none", "errorId: ", "name: ", "message: ", "stacktrace: ",
          "sc: LevelPack", "dialog: InfoDialog", "max: 3"}},
        {"a pair without value",
         {{"version", 1}, {"description", "paid"}},
         {"version: 1", "playerId: none",
          "errorId: ", "name: ", "message: ", "stacktrace: ", "paid: "}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BugDialog::entriesOf(c.record), c.entries) << c.name;
    // A description of many pairs is cut.
    std::string many;
    for (int i = 0; i < 500; ++i)
        many += (i ? "&k" : "k") + std::to_string(i) + "=v";
    // The six fixed entries stay whatever the length; the limit applies to the description's pairs
    // alone.
    EXPECT_EQ(BugDialog::entriesOf({{"description", many}}).size(),
              6 + BugDialog::MAX_DESCRIPTION_ENTRIES);
}

TEST_F(DeveloperDialogsTest, TheReportWindowComesOverEverythingAndGoesWithOk) {
    // The report attaches itself to the application root and not to a screen, so appRoot has to be
    // set before create.
    app().appRoot = root;
    show("levelPack");
    // 400 letters without a blank offer no place to break between words, which makes the width
    // check below a strict one.
    const std::string longMessage(400, 'x');
    auto report = BugDialog::create({{"version", 131}, {"message", longMessage}});
    ASSERT_EQ(report->content->parent(), root.get());
    // Children are drawn in index order, so the last index is the topmost.
    EXPECT_EQ(root->getChildIndex(report->content.get()), root->numChildren() - 1)
        << "above every layer";
    EXPECT_EQ(report->entryFields().size(), 6u);
    seconds(0.6);
    EXPECT_NEAR(report->cover()->alpha(), BugDialog::COVER_ALPHA, 1e-9);
    const auto panel = report->panel()->getBounds(stage.get());
    EXPECT_NEAR(panel.y + panel.height / 2, Main::stageHeight / 2, 1) << "slid in";
    for (const auto& entry : report->entryFields()) {
        const auto b = entry->getBounds(stage.get());
        EXPECT_LE(b.x + b.width, panel.x + panel.width + 0.5) << entry->text().substr(0, 20);
    }
    // Each field must start below the end of the one before, so the long message has to push the
    // later ones down instead of covering them.
    const auto entries = report->entryFields();
    for (std::size_t i = 1; i < entries.size(); ++i)
        EXPECT_GT(entries[i]->y(), entries[i - 1]->y() + entries[i - 1]->height());

    tap(report->okButton());
    EXPECT_TRUE(report->isClosing());
    // The second tap comes in the middle of the slide. At 0.2 + 0.35 = 0.55 s from the first tap
    // the window must be gone, so the later tap may neither restart nor lengthen the closing.
    seconds(0.2);
    tap(report->okButton());  // later taps do nothing
    seconds(0.35);
    EXPECT_EQ(report->content->parent(), nullptr) << "off the root once slid away";
    EXPECT_NEAR(report->cover()->alpha(), 0, 1e-9);
    report->destroy();
    EXPECT_TRUE(report->isDisposed);
}

}  // namespace
