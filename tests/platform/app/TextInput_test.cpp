// The single-line text input through the runtime: a tap takes the keyboard, typed text (SDL's
// text events) is appended up to the length limit, backspace and enter, and the change event.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/app/KeyCodes.h"
#include "platform/app/Runtime.h"
#include "platform/app/SdlEventTranslator.h"
#include "platform/app/TextInput.h"
#include "platform/app/TextInputEvent.h"
#include "platform/core/ServiceContext.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/Utf8.h"
#include "support/app/FakeTextInputService.h"
#include "support/app/TestRuntime.h"

namespace {

using platform::app::KeyCodes;
using platform::app::TextInput;

// Puts one input on the stage of a real test runtime, with a fake keyboard service behind it. The
// input covers x 100 to 300 and y 100 to 150, and each change event records the text as it stands
// at that moment.
class TextInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        keyboard = std::make_shared<support::app::FakeTextInputService>();
        platform::app::TextInputService::setDevice(keyboard);
        input = TextInput::create(200, 50, platform::display::TextFormat{});
        input->setX(100);
        input->setY(100);
        rt->stage()->addChild(input);
        input->addEventListener(
            platform::display::Event::CHANGE,
            [this](platform::display::Event&) { changes.push_back(input->text()); });
    }
    void TearDown() override {
        input->removeFromParent(true);
        platform::app::TextInputService::setDevice(nullptr);
    }
    // The frame stepped after the text lets the runtime handle it before the caller checks the
    // result.
    void type(const std::string& text) {
        rt->typeText(text);
        rt->stepFrames(1);
    }
    void key(int code) {
        rt->pressKey(code);
        rt->stepFrames(1);
    }
    // The middle of the input: 100 + 200 / 2 and 100 + 50 / 2.
    void tapInput() {
        rt.tapStage(200, 125);
        rt->stepFrames(2);
    }

    support::app::TestRuntime rt;
    std::shared_ptr<support::app::FakeTextInputService> keyboard;
    std::shared_ptr<TextInput> input;
    std::vector<std::string> changes;
};

TEST_F(TextInputTest, TypingNeedsATapOnTheInputFirst) {
    // Without focus the text is lost, not kept for later: after the tap the input holds a single
    // "abc", with one change recorded.
    type("abc");
    EXPECT_EQ(input->text(), "");
    EXPECT_FALSE(keyboard->active);
    tapInput();
    EXPECT_TRUE(input->isFocused());
    EXPECT_TRUE(keyboard->active);
    type("abc");
    EXPECT_EQ(input->text(), "abc");
    EXPECT_EQ(changes, (std::vector<std::string>{"abc"}));
}

TEST_F(TextInputTest, TextStopsAtSixteenCharactersCountedAsLetters) {
    tapInput();
    struct Step {
        std::string typed;
        std::string text;
        bool changed;
    };
    // The second step brings 10 + 8 = 18 letters, so the last two are cut. The third finds the
    // input full, and text that stays the same raises no event.
    const Step steps[] = {
        {"0123456789", "0123456789", true},
        {"abcdefgh", "0123456789abcdef", true},
        {"x", "0123456789abcdef", false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.typed);
        const auto before = changes.size();
        type(s.typed);
        EXPECT_EQ(input->text(), s.text);
        EXPECT_EQ(changes.size(), before + (s.changed ? 1 : 0));
    }
    // Emptied from code, which leaves the focus alone, so typing goes on without another tap.
    input->setText("");
    // These are 34 bytes. A limit counted in bytes would keep 8 letters; counted in letters it
    // keeps 16.
    type("ééééééééééééééééé");  // 17 two-byte letters
    EXPECT_EQ(platform::display::decodeUtf8(input->text()).size(), 16u);
}

TEST_F(TextInputTest, BackspaceTakesALetterAwayAndEnterLetsTheKeyboardGo) {
    tapInput();
    type("12é");
    // The last letter takes two bytes, and both must go, or a broken UTF-8 sequence would stay
    // behind.
    key(KeyCodes::BACKSPACE);
    EXPECT_EQ(input->text(), "12");
    key(KeyCodes::ENTER);
    EXPECT_FALSE(input->isFocused());
    EXPECT_FALSE(keyboard->active);
    // The focus is gone, so this key must not reach the text. Neither it nor enter adds a change
    // event.
    key(KeyCodes::BACKSPACE);
    EXPECT_EQ(input->text(), "12");
    EXPECT_EQ(changes, (std::vector<std::string>{"12é", "12"}));
}

TEST_F(TextInputTest, SettingTheTextRaisesNothingAndKeepsToTheLimit) {
    input->setText("a text longer than sixteen letters");
    EXPECT_EQ(input->text(), "a text longer th");
    EXPECT_TRUE(changes.empty());
    // A lower limit also cuts the text already held, here from 16 letters to 4.
    input->setMaxLength(4);
    EXPECT_EQ(input->text(), "a te");
}

TEST_F(TextInputTest, ASecondInputTakesTheKeyboardFromTheFirst) {
    auto other = TextInput::create(200, 50, platform::display::TextFormat{});
    // X stays at 0, so this input covers x 0 to 200 and y 300 to 350, clear of the first; the tap
    // below hits its middle.
    other->setY(300);
    rt->stage()->addChild(other);
    tapInput();
    rt.tapStage(100, 325);
    rt->stepFrames(2);
    EXPECT_FALSE(input->isFocused());
    EXPECT_TRUE(other->isFocused());
    type("9");
    EXPECT_EQ(input->text(), "");
    EXPECT_EQ(other->text(), "9");
    // TearDown knows only the fixture's own input, so this one is taken off the stage here.
    other->removeFromParent(true);
}

TEST(SdlTextEvents, BecomeTextActions) {
    platform::app::SdlEventTranslator translator;
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof(e.text.text), "%s", "ä1");
    std::vector<platform::app::InputAction> out;
    translator.translate(e, out);
    ASSERT_EQ(out.size(), 1u);
    // An action is a variant; get_if gives null when it holds another kind, which the assertion
    // turns into a failure before the text is read.
    const auto* text = std::get_if<platform::app::TextAction>(&out.front());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "ä1");
}

}  // namespace
