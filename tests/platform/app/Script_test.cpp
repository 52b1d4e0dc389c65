/*
 * Parses the small text language that drives a headless run and checks the commands, the order and
 * the error messages it yields. Script::parse turns text into commands sorted by frame,
 * Script::load does the same for a file, and both report problems as ScriptError. Key commands get
 * their codes from KeyCodes::fromName, whose table of names is tested here as well. The tests need
 * no runtime, since a script is plain data until something plays it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/app/KeyCodes.h"
#include "platform/app/Script.h"
#include "support/app/TempDir.h"

using namespace platform::app;
using Kind = ScriptCommand::Kind;

// The input is out of order on purpose and holds a full-line comment, a trailing comment, a blank
// line and a Windows line ending.
TEST(Script, ReadsEveryCommandSortedByFrameKeepingFileOrderWithinAFrame) {
    auto s = Script::parse(
        "# a comment line\n"
        "frame 40 drag 100 100 300 100 20\n"
        "\n"
        "frame 30 tap 512 384   # trailing comment\n"
        "frame 30 key back\n"
        "frame 50 focus-lost\n"
        "frame 51 focus-gained\n"
        "frame 52 background\n"
        "frame 53 foreground\n"
        "frame 60 screenshot /tmp/x.png\n"
        "frame 60 clock +259200\n"
        "frame 61 quit\n"
        "frame 30 key 16777238\r\n");
    const auto& c = s.commands();
    // 13 lines give 11 commands; the comment line and the blank line yield none.
    ASSERT_EQ(c.size(), 11u);
    // Three commands share frame 30. They keep their order in the file: the tap, then the named
    // key, then the numeric key from the last line, which the sort moves ahead of the frame 40
    // drag.
    EXPECT_EQ(c[0].kind, Kind::Tap);
    EXPECT_EQ(c[0].frame, 30);
    EXPECT_EQ(c[0].points, (std::vector<ScriptPoint>{{512, 384}}));
    EXPECT_EQ(c[1].kind, Kind::Key);
    EXPECT_EQ(c[1].keyCode, KeyCodes::BACK);
    EXPECT_EQ(c[2].kind, Kind::Key);
    EXPECT_EQ(c[2].keyCode, 16777238);
    // Skipped lines still count, so the number matches what an editor shows. The sort does not
    // change it.
    EXPECT_EQ(c[2].line, 13);
    EXPECT_EQ(c[3].kind, Kind::Drag);
    // The last number of a drag is its length in frames; the numbers before it are taken in pairs
    // as points.
    EXPECT_EQ(c[3].points, (std::vector<ScriptPoint>{{100, 100}, {300, 100}}));
    EXPECT_EQ(c[3].frames, 20);
    EXPECT_EQ(c[4].kind, Kind::FocusLost);
    EXPECT_EQ(c[5].kind, Kind::FocusGained);
    EXPECT_EQ(c[6].kind, Kind::Background);
    EXPECT_EQ(c[7].kind, Kind::Foreground);
    EXPECT_EQ(c[8].kind, Kind::Screenshot);
    EXPECT_EQ(c[8].file, "/tmp/x.png");
    EXPECT_EQ(c[9].kind, Kind::Clock);
    // Scripts give seconds and the command holds milliseconds: 259200 * 1000.
    EXPECT_EQ(c[9].clockMs, 259'200'000);
    EXPECT_EQ(c[10].kind, Kind::Quit);
    EXPECT_EQ(s.lastFrame(), 61);
}

TEST(Script, DragAlongSeveralPointsAndItsReleaseCountsAsTheLastFrame) {
    // Seven numbers are three points and a length of 5 frames.
    auto s = Script::parse("frame 10 drag 0 0 10.5 0 10.5 20 5\n");
    ASSERT_EQ(s.commands().size(), 1u);
    EXPECT_EQ(s.commands()[0].points.size(), 3u);
    EXPECT_FLOAT_EQ(s.commands()[0].points[1].x, 10.5f);
    // The drag starts in frame 10 and lets go 5 frames later, so a run that stopped at frame 10
    // would cut it off.
    EXPECT_EQ(s.lastFrame(), 15);
    // An empty script is valid and has no commands; 0 lies below the first valid frame number, 1.
    EXPECT_EQ(Script::parse("").lastFrame(), 0);
}

TEST(Script, BadLinesNameSourceLineAndProblem) {
    const std::pair<const char*, const char*> cases[] = {
        {"tap 1 2", "s.txt:1: expected 'frame N <command>', got 'tap'"},
        {"frame 10", "s.txt:1: expected 'frame N <command>'"},
        {"frame x tap 1 2", "s.txt:1: frame must be a whole number from 1, got 'x'"},
        {"frame 0 tap 1 2", "s.txt:1: frame must be a whole number from 1, got '0'"},
        {"\n\nframe 3 tapp 1 2", "s.txt:3: unknown command 'tapp'"},
        {"frame 3 tap 1", "s.txt:1: tap: expected 'tap X Y'"},
        {"frame 3 tap 1 y", "s.txt:1: tap: coordinates must be numbers, got '1 y'"},
        {"frame 3 tap nan 2", "s.txt:1: tap: coordinates must be numbers"},
        {"frame 3 drag 1 2 3 4", "s.txt:1: drag: expected 'drag X1 Y1 X2 Y2 [X Y ...] FRAMES'"},
        {"frame 3 drag 1 2 3 4 0", "s.txt:1: drag: FRAMES must be a whole number from 1, got '0'"},
        {"frame 3 key", "s.txt:1: key: expected 'key NAME'"},
        {"frame 3 key warp", "s.txt:1: key: unknown key 'warp'"},
        {"frame 3 quit now", "s.txt:1: quit: expected 'quit'"},
        {"frame 3 screenshot", "s.txt:1: screenshot: expected 'screenshot FILE'"},
        {"frame 3 clock", "s.txt:1: clock: expected 'clock +SECONDS'"},
        {"frame 3 clock 60", "s.txt:1: clock: expected '+SECONDS', a whole number from 1"},
        {"frame 3 clock +0", "got '+0'"},
        {"frame 3 clock -60", "got '-60'"},
        {"frame 3 clock +1.5", "got '+1.5'"},
        {"frame 3 clock +", "got '+'"},
        {"frame 3 clock +316224001", "got '+316224001'"},
        {"frame 3 clock +99999999999", "got '+99999999999'"},
    };
    for (const auto& [text, message] : cases) {
        try {
            Script::parse(text, "s.txt");
            // ADD_FAILURE records the problem without leaving the loop, so the remaining cases are
            // still tried.
            ADD_FAILURE() << "no error for '" << text << "'";
        } catch (const ScriptError& e) {
            // The message is searched, not compared as a whole, because some table entries give
            // just its tail.
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos)
                << "expected '" << message << "' in '" << e.what() << "'";
        }
    }
}

TEST(Script, LoadsAFileAndReportsAMissingOne) {
    support::app::TempDir dir;
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // load reads it.
    std::ofstream(dir.file("s.txt")) << "frame 2 tap 3 4\n";
    EXPECT_EQ(Script::load(dir.file("s.txt")).commands().size(), 1u);
    // A missing file raises the same type as a bad line, so one catch covers both.
    EXPECT_THROW(Script::load(dir.file("none.txt")), ScriptError);
}

TEST(KeyCodes, NamesMapToTheGameCodes) {
    // An empty code means that the name must be refused.
    struct Case {
        const char* name;
        std::optional<int> code;
    };
    // Letter case does not matter. A single digit names the key, so "7" is '7' (55), while a
    // longer number such as "65" is taken as the code itself. Function keys count up from f1 = 112
    // to f12 = 123 and the keypad from kp0 = 96 to kp9 = 105; f0, f13 and kp10 fall outside.
    const Case cases[] = {
        {"back", KeyCodes::BACK}, {"Escape", KeyCodes::BACK}, {"a", 'A'},
        {"s", 83},                {"R", 82},                  {"q", 81},
        {"7", '7'},               {"1", 49},                  {"ctrl", 17},
        {"Control", 17},          {"f1", 112},                {"F3", 114},
        {"f12", 123},             {"kp0", 96},                {"kp9", 105},
        {"left", 37},             {"up", 38},                 {"right", 39},
        {"down", 40},             {"65", 65},                 {"f13", std::nullopt},
        {"f0", std::nullopt},     {"kp", std::nullopt},       {"kp10", std::nullopt},
        {"", std::nullopt},       {"-5", std::nullopt},       {"ctl", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyCodes::fromName(c.name), c.code) << c.name;
}

TEST(Script, KeyCommandsTakeTheNamedCodes) {
    auto s = Script::parse("frame 5 key ctrl\nframe 6 key kp5\nframe 7 key f2\n");
    const auto& c = s.commands();
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].keyCode, KeyCodes::CONTROL);
    // The keypad codes are consecutive, so kp5 is 96 + 5 = 101.
    EXPECT_EQ(c[1].keyCode, KeyCodes::NUMPAD_0 + 5);
    EXPECT_EQ(c[2].keyCode, KeyCodes::F2);
    EXPECT_EQ(c[2].frame, 7);
}
