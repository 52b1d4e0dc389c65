/*
 * Checks in which order the start-up queue opens dialogs, using dialogs that draw nothing and are
 * known by a letter. The queue holds openers, runs the first at the launch, and runs the next when
 * the shared event reports that a dialog was removed. The openers append their letter to a log,
 * and a small script language strings the steps together, so a case is one script and one expected
 * string. Other tests look at error texts, at how classes are matched, and at a destroyed queue.
 */
#include "project/screen/levelPack/DialogsQueue.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "project/dialog/Dialog.h"
#include "project/screen/ScreenFixture.h"

namespace {

using project::dialog::Dialog;
using project::dialog::DialogClass;
using project::screen::Screen;
using project::screen::levelPack::DialogsQueue;

// Dialogs that draw nothing and can be made to finish leaving at once.
struct TestDialog : Dialog {
    // Makes the removal happen within the call, so the scripts need no frames for a closing
    // animation.
    void finish() { onRemove(); }
    virtual char tag() const = 0;
};
// A template, so that each letter is a class of its own and the queue can tell the dialogs apart
// by class.
template <char Tag>
struct Tagged : TestDialog {
    char tag() const override { return Tag; }
};
// Derives from the class of 'A' but answers to 'D', for the tests on exact and derived matches.
struct DerivedA : Tagged<'A'> {
    char tag() const override { return 'D'; }
};

DialogClass classOf(char tag) {
    switch (tag) {
        case 'A':
            return DialogClass::of<Tagged<'A'>>();
        case 'B':
            return DialogClass::of<Tagged<'B'>>();
        case 'C':
            return DialogClass::of<Tagged<'C'>>();
        case 'X':
            return DialogClass::of<Tagged<'X'>>();
        case 'Y':
            return DialogClass::of<Tagged<'Y'>>();
        case 'N':
            return DialogClass::of<Tagged<'N'>>();
        case 'D':
            return DialogClass::of<DerivedA>();
        default:
            return DialogClass::of<Tagged<'F'>>();
    }
}

// 'N' has a class above but no dialog here, since its opener opens nothing. make('N') would fall
// through to an 'F' dialog.
std::shared_ptr<TestDialog> make(char tag) {
    switch (tag) {
        case 'A':
            return Dialog::create<Tagged<'A'>>();
        case 'B':
            return Dialog::create<Tagged<'B'>>();
        case 'C':
            return Dialog::create<Tagged<'C'>>();
        case 'X':
            return Dialog::create<Tagged<'X'>>();
        case 'Y':
            return Dialog::create<Tagged<'Y'>>();
        case 'D':
            return Dialog::create<DerivedA>();
        default:
            return Dialog::create<Tagged<'F'>>();
    }
}

class DialogsQueueTest : public screen_test::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        screen = std::make_shared<Screen>("levelPack");
        screens().changeScreen(screen, false);
        // The fixture has no listener that reports the load, so the test does it to make the
        // screen current.
        screens().onResourceLoaded();
        queue = std::make_unique<DialogsQueue>(Dialog::onAnyDialogRemovedEvent);
    }
    void TearDown() override {
        // The queue goes before the base class destroys the screen, because its openers would add
        // dialogs to that screen.
        queue.reset();
        ScreenFixture::TearDown();
    }

    void open(char tag) { screen->addDialog(make(tag)); }
    // The open dialog of that tag (the oldest open one for '.'), finishing its way out.
    void close(char tag) {
        for (const auto& d : screen->dialogs)
            if (auto t = std::dynamic_pointer_cast<TestDialog>(d);
                t && (tag == '.' || t->tag() == tag)) {
                // finish() changes the list being walked, and an opener it triggers may add to it,
                // so the function returns at once. The pointer t keeps the dialog alive during the
                // call.
                t->finish();
                return;
            }
        ADD_FAILURE() << "no open dialog " << tag;
    }
    // An element of that class whose opener logs the tag and opens the dialog; 'N' opens none.
    void add(char tag, bool first, char opens = 0) {
        // The element is registered under the class of its tag even when it opens another dialog:
        // add('A', false, 'D') stands for A and shows D.
        queue->addDialogToQueue(
            [this, tag, opens] {
                // Logged before opening, so 'N' leaves its mark too and the log shows which
                // openers ran, not which dialogs appeared.
                log += tag;
                if (tag != 'N')
                    open(opens ? opens : tag);
            },
            classOf(tag), first);
    }

    // Runs "add A; first X; launch; close A; foreign; close F; skip; resume; clear; discard B".
    void run(const std::string& script) {
        std::stringstream in(script);
        std::string step;
        while (std::getline(in, step, ';')) {
            std::stringstream words(step);
            std::string op;
            // Stays '.' when a step has no second word, so a bare "close" takes the oldest open
            // dialog. Reading by words also skips the blank after each semicolon.
            char arg = '.';
            words >> op >> arg;
            if (op == "add")
                add(arg, false);
            else if (op == "first")
                add(arg, true);
            else if (op == "launch")
                queue->launch();
            else if (op == "close")
                close(arg);
            else if (op == "foreign")
                open('F');
            else if (op == "skip")
                queue->skipNext();
            else if (op == "resume")
                queue->resume();
            else if (op == "clear")
                queue->clear();
            else if (op == "discard")
                queue->discardCurrentDialog(classOf(arg));
            else
                FAIL() << "unknown step " << op;
        }
    }

    std::shared_ptr<Screen> screen;
    // Held by pointer so that the table test can start each case with a new queue.
    std::unique_ptr<DialogsQueue> queue;
    std::string log;
};

struct QueueCase {
    const char* name;
    const char* script;
    const char* opened;  // tags of the openers that ran, in order
};

TEST_F(DialogsQueueTest, CasesOfTheQueue) {
    // Two traces: "add A; first X; first Y" makes the order Y, X, A, so closing Y and then X logs
    // "YXA". With "skip" before the launch A still opens, its removal only uses up the pause, and
    // B needs a resume or one more removal.
    const QueueCase cases[] = {
        {"nothing before the launch", "add A; add B", ""},
        {"the first at the launch", "add A; add B; add C; launch", "A"},
        {"each on the removal of the one before", "add A; add B; add C; launch; close A; close B",
         "ABC"},
        {"first priority: last added first, ahead of the others",
         "add A; first X; first Y; launch; close Y; close X", "YXA"},
        {"launched and idle: opens at once", "launch; add A", "A"},
        {"launched with a dialog open: waits", "launch; foreign; add A", ""},
        {"... and opens on its removal", "launch; foreign; add A; close F", "A"},
        {"a foreign removal opens the next over the open one",
         "add A; add B; launch; foreign; close F", "AB"},
        {"nothing left: a removal opens nothing", "add A; launch; close A; foreign; close F", "A"},
        {"pause before launch: the first still opens", "skip; add A; add B; launch", "A"},
        {"... its removal is swallowed", "skip; add A; add B; launch; close A", "A"},
        {"... resume opens the second", "skip; add A; add B; launch; close A; resume", "AB"},
        {"... or a further removal", "skip; add A; add B; launch; close A; foreign; close F", "AB"},
        {"paused, resume with a dialog open waits", "add A; add B; launch; skip; resume", "A"},
        {"paused: a new element is stored", "launch; skip; add A", ""},
        {"clear while open: nothing more opens", "add A; add B; launch; clear; close A", "A"},
        {"... stays launched: a later element opens at once",
         "add A; add B; launch; clear; close A; add C", "AC"},
        {"discard of the open class hands the turn on", "add N; add A; launch; discard N", "NA"},
        {"an opener that opens nothing holds the queue", "add N; add A; launch", "N"},
        {"... until some dialog is removed", "add N; add A; launch; foreign; close F", "NA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Closing a leftover can make the old queue open its next element: A from "add A; add B;
        // add C; launch" brings up B, then C. So this repeats until none is open, and the log is
        // cleared afterwards.
        while (!screen->dialogs.empty())
            close('.');
        queue = std::make_unique<DialogsQueue>(Dialog::onAnyDialogRemovedEvent);
        log.clear();
        run(c.script);
        EXPECT_EQ(log, c.opened) << c.script;
    }
}

TEST_F(DialogsQueueTest, Errors) {
    // The inner catch checks the text and rethrows, so the outer macro can check the type as well.
    EXPECT_THROW(
        {
            try {
                queue->addDialogToQueue({}, classOf('A'));
            } catch (const std::logic_error& e) {
                EXPECT_STREQ(e.what(), "empty DialogsQueue.addDialogToQueue opener or class");
                throw;
            }
        },
        std::logic_error);
    EXPECT_THROW(queue->addDialogToQueue([] {}, DialogClass{}), std::logic_error);
    // A refused element isn't stored.
    EXPECT_EQ(queue->size(), 0u);

    try {
        // The queue's exception passes through dispatch() to the caller, which is why it can be
        // caught here.
        Dialog::onAnyDialogRemovedEvent->dispatch(std::shared_ptr<Dialog>());
        ADD_FAILURE() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "empty DialogsQueue.onAnyDialogRemoved dialog");
    }

    run("add A; launch");
    try {
        queue->discardCurrentDialog(classOf('B'));
        ADD_FAILURE() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_EQ(std::string(e.what()), "DialogsQueue: Cant discard dialog " +
                                             classOf('B').name() + " as its not first on queue");
        EXPECT_NE(classOf('B').name().find("Tagged"), std::string::npos);
    }
    // The refused discard leaves A as the open class.
    EXPECT_EQ(queue->openedDialogClass(), classOf('A'));
}

TEST_F(DialogsQueueTest, DerivedDialogClearsTheOpenedClassButNotTheOtherWay) {
    queue->launch();
    add('A', false, 'D');  // stands for A, opens a dialog derived from A
    // The queue remembers the class the element was registered with, not that of the dialog it
    // opened.
    EXPECT_EQ(queue->openedDialogClass(), classOf('A'));
    // A removed D is also an A, so it clears the entry. In the second half a removed A is not a D,
    // and the entry stays.
    close('D');
    EXPECT_TRUE(queue->openedDialogClass().empty());

    queue->addDialogToQueue([this] { open('A'); }, classOf('D'));  // stands for the derived class
    close('A');
    EXPECT_EQ(queue->openedDialogClass(), classOf('D'));
}

TEST_F(DialogsQueueTest, QueuedSeesOnlyWaitingElementsOfExactlyThatClass) {
    run("add A; add B");
    EXPECT_TRUE(queue->isDialogQueued(classOf('A')));
    // The lookup wants the exact class, in contrast to the match on removal, which accepts derived
    // ones.
    EXPECT_FALSE(queue->isDialogQueued(classOf('D')));
    run("launch");
    EXPECT_FALSE(queue->isDialogQueued(classOf('A')));  // it is the open one
    EXPECT_TRUE(queue->isDialogQueued(classOf('B')));
    EXPECT_TRUE(queue->wasLaunched());
    queue->skipNext();
    EXPECT_TRUE(queue->isPaused());
}

TEST_F(DialogsQueueTest, DestroyedQueueHearsNothing) {
    run("add A; add B; launch");
    queue->destroy();
    // A second destroy() must do no harm.
    queue->destroy();
    // Before the destruction this removal would have opened B. The log stays at "A", and the
    // waiting element is gone as well.
    close('A');
    EXPECT_EQ(log, "A");
    EXPECT_EQ(queue->size(), 0u);
}

}  // namespace
