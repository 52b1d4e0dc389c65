/*
 * Drives the developer log panel through its whole life in a test runtime: create, slide in,
 * button taps, slide out, gone. The panel hangs on the native overlay and its backdrop on the
 * stage, and both move only as frames are stepped, so position and removal checks come after
 * stepping. The fixture sets the scale factor and points the asset directory at a temporary folder
 * before the runtime starts.
 */
#include "orrinFramework/dialog/DevLogsDialog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/assets/AssetPaths.h"
#include "platform/core/Clock.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "support/app/TempDir.h"
#include "support/app/TestRuntime.h"
#include "platform/core/ServiceContext.h"

using orrinFramework::dialog::DevLogsDialog;
using orrinFramework::util::DeviceAdapt;
using platform::assets::AssetPaths;

namespace {

constexpr int SLIDE_FRAMES = 32;  // a little over 0.5 s

std::string manyLines(int n) {
    std::string s = "first line";
    for (int i = 1; i < n; ++i)
        s += "\nline " + std::to_string(i);
    return s;
}

class DevLogsDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        DeviceAdapt::setScaleFactor(2);  // the panel is 768 x 800 on a 1024 x 768 stage
        AssetPaths::setApplicationDirectory(dir.path());
        rt->start();
    }
    void TearDown() override {
        platform::core::ServiceContext::resetForTests();
    }
    // Returns only after the slide has finished, so the buttons are at rest when tap works out
    // where they are.
    std::shared_ptr<DevLogsDialog> open(DevLogsDialog::Data data) {
        auto d = DevLogsDialog::create(std::move(data));
        rt->stepFrames(SLIDE_FRAMES);
        return d;
    }
    void tap(const std::shared_ptr<DevLogsDialog>& d, const std::string& label) {
        auto b = d->button(label);
        ASSERT_NE(b, nullptr) << label;
        // Bounds are taken in stage coordinates, since the button lies deep inside the panel and
        // the tap is aimed at the stage.
        auto r = b->getBounds(rt->stage().get());
        rt.tapStage(r.x + r.width / 2, r.y + r.height / 2);
        rt->stepFrames(2);
    }

    // Declared before the runtime and therefore destroyed after it, so the folder outlasts
    // whatever the runtime still uses.
    support::app::TempDir dir{"gf_devlogs"};
    support::app::TestRuntime rt;
};

}  // namespace

TEST_F(DevLogsDialogTest, SlidesInOnTheNativeListOverADimmedStage) {
    auto d = DevLogsDialog::create({.description = "hello"});
    auto& stage = *rt->stage();
    EXPECT_EQ(d->panel()->parent(), rt->nativeOverlay().get());
    EXPECT_EQ(d->backdrop()->parent(), &stage);
    EXPECT_DOUBLE_EQ(d->backdrop()->alpha(), 0);
    // The panel is 800 high, so at -800 its lower edge just touches the top of the stage.
    EXPECT_DOUBLE_EQ(d->panel()->y(), -800) << "starts above the stage";
    EXPECT_DOUBLE_EQ(d->panel()->x(), (1024 - 768) / 2.0);
    // The order of the children is checked after a frame, not straight after create.
    rt->stepFrames(1);
    EXPECT_EQ(stage.getChildIndex(rt->nativeOverlay().get()), stage.numChildren() - 1)
        << "the native list is drawn over the backdrop";
    // Y grows downwards, so the largest value seen is the lowest point the panel reached.
    double lowest = -800;
    for (int i = 0; i < SLIDE_FRAMES; ++i) {
        rt->stepFrames(1);
        lowest = std::max(lowest, d->panel()->y());
    }
    // The panel is taller than the stage, so its centred position is negative: (768 - 800) / 2 =
    // -16.
    const double centre = (768 - 800) / 2.0;
    EXPECT_DOUBLE_EQ(d->panel()->y(), centre);
    EXPECT_GT(lowest, centre) << "the back-out ease overshoots the centre";
    EXPECT_NEAR(d->backdrop()->alpha(), 0.7, 1e-9);
    EXPECT_EQ(d->logText(), "hello");
}

TEST_F(DevLogsDialogTest, TitleLinesNameTheBuilderAndTheBuildDate) {
    struct Case {
        const char* name;
        const char* content;  // null: no file
        std::string expected;
    };
    std::filesystem::create_directories(dir.path() / "assets");
    // The file content is trimmed: the newline after devbox-7 disappears, and a file holding only
    // white space counts the same as no file.
    for (const Case& c :
         {Case{"named", "devbox-7\n", "build by devbox-7"}, Case{"blank", " \n", "build by Anonim"},
          Case{"missing", nullptr, "build by Anonim"}}) {
        auto file = dir.path() / "assets" / "hostname.txt";
        // Each case starts without the file, otherwise the missing case would read what the blank
        // one wrote.
        std::filesystem::remove(file);
        if (c.content)
            std::ofstream(file) << c.content;
        EXPECT_EQ(DevLogsDialog::buildByLine(), c.expected) << c.name;
    }
    // The date of a file is its modification time.
    auto mainFile = dir.path() / "game.bin";
    std::ofstream(mainFile) << "x";
    std::tm tm{};
    tm.tm_year = 2025 - 1900;
    // Months count from 0 in std::tm, so 10 is November, as the expected line shows.
    tm.tm_mon = 10;
    tm.tm_mday = 3;
    tm.tm_hour = 14;
    tm.tm_min = 5;
    tm.tm_sec = 9;
    // A negative value lets mktime find out whether daylight saving time applies, so the local
    // hour stays 14 in any time zone.
    tm.tm_isdst = -1;
    auto when = std::chrono::system_clock::from_time_t(std::mktime(&tm));
    std::filesystem::last_write_time(mainFile, std::chrono::file_clock::from_sys(when));
    EXPECT_EQ(DevLogsDialog::buildDateLine(mainFile), "build date: 2025-11-03 14:05:09");
    // A missing file gives the device's date.
    std::time_t now = static_cast<std::time_t>(platform::core::Clock::device().nowMs() / 1000);
    std::tm local{};
    localtime_r(&now, &local);
    char today[16];
    std::strftime(today, sizeof today, "%Y-%m-%d", &local);
    std::string missing = DevLogsDialog::buildDateLine(dir.path() / "nothing");
    // rfind with position 0 is a prefix test. Only the day is compared, as the time of day moves
    // on between the two clock readings.
    EXPECT_EQ(missing.rfind(std::string("build date: ") + today, 0), 0u) << missing;

    std::ofstream(dir.path() / "assets" / "hostname.txt") << "studio-pc";
    auto d = open({.description = "x"});
    EXPECT_EQ(d->titleLines()[0], "build by studio-pc");
    EXPECT_EQ(d->titleLines()[1].rfind("build date: ", 0), 0u);
}

TEST_F(DevLogsDialogTest, ButtonsFollowTheLogLengthAndTheLogHandler) {
    struct Case {
        const char* name;
        std::string description;
        bool withLog;
        std::vector<std::string> expected;
    };
    // Sixty lines are enough to bring up scroll and clear, one line is not. The log button depends
    // only on whether onLog is set, and it comes last.
    const std::vector<Case> cases = {
        {"short", "one line", false, {"OK"}},
        {"shortWithLog", "one line", true, {"OK", "log"}},
        {"long", manyLines(60), false, {"OK", "scroll", "clear"}},
        {"longWithLog", manyLines(60), true, {"OK", "scroll", "clear", "log"}},
    };
    for (const Case& c : cases) {
        DevLogsDialog::Data data{.description = c.description};
        if (c.withLog)
            data.onLog = [] {};
        auto d = DevLogsDialog::create(data);
        EXPECT_EQ(d->buttonLabels(), c.expected) << c.name;
        // Lets this panel slide out completely before the next case opens its own.
        d->hide();
        rt->stepFrames(SLIDE_FRAMES);
    }
}

TEST_F(DevLogsDialogTest, EntriesAreAppendedAsBulletLines) {
    auto d = open({.description = "start"});
    d->log("first");
    d->log("second");
    EXPECT_EQ(d->logText(), "start\n• first\n• second");
}

TEST_F(DevLogsDialogTest, ScrollDropsTheFirstLineAndClearEmptiesTheLog) {
    int scrolls = 0, clears = 0;
    auto d = open({.description = manyLines(60),
                   .onScroll = [&] { ++scrolls; },
                   .onClear = [&] { ++clears; }});
    tap(d, "scroll");
    EXPECT_EQ(scrolls, 1);
    EXPECT_EQ(d->logText().rfind("line 1\nline 2", 0), 0u) << "the first line went";
    tap(d, "scroll");
    EXPECT_EQ(d->logText().rfind("line 2\n", 0), 0u);
    tap(d, "clear");
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(d->logText(), "");
    tap(d, "scroll");  // nothing left to drop
    EXPECT_EQ(d->logText(), "");
    // The handler runs on every tap, even the third one, which found an empty log.
    EXPECT_EQ(scrolls, 3);
    EXPECT_FALSE(d->isHiding()) << "scroll and clear keep the panel";
    EXPECT_TRUE(rt.errors().empty());
}

TEST_F(DevLogsDialogTest, OkRemovesTheButtonsAndSlidesThePanelAway) {
    auto d = open({.description = "bye"});
    tap(d, "OK");
    EXPECT_TRUE(d->buttonLabels().empty()) << "the buttons go at once";
    EXPECT_TRUE(d->isHiding());
    // Keeps its own reference, because the dialog lets go of the backdrop once it is gone and its
    // parent could not be checked otherwise.
    auto backdrop = d->backdrop();
    rt->stepFrames(SLIDE_FRAMES);
    EXPECT_TRUE(d->isGone());
    EXPECT_EQ(d->panel()->parent(), nullptr);
    EXPECT_EQ(backdrop->parent(), nullptr);
    EXPECT_EQ(d->backdrop(), nullptr);
    EXPECT_DOUBLE_EQ(d->panel()->y(), 768) << "below the stage";
    EXPECT_EQ(rt->nativeOverlay()->numChildren(), 0);
    // The overlay is already empty but leaves the stage only in a following frame.
    rt->stepFrames(1);
    EXPECT_EQ(rt->nativeOverlay()->parent(), nullptr) << "an empty native list leaves the stage";
    // Calls that arrive after the end are accepted without an error and do not bring the panel
    // back.
    d->log("late");
    d->hide();
    EXPECT_TRUE(d->isGone());
    EXPECT_TRUE(d->titleLines().empty());
}

TEST_F(DevLogsDialogTest, LogButtonCallsItsHandlerAndHides) {
    int logs = 0;
    auto d = open({.description = "x", .onLog = [&] { ++logs; }});
    tap(d, "log");
    EXPECT_EQ(logs, 1);
    EXPECT_TRUE(d->isHiding());
    rt->stepFrames(SLIDE_FRAMES);
    EXPECT_TRUE(d->isGone());
}

// Uses no fixture, so no runtime is started here, and the Host passed in is empty. The scale
// factor is set by hand and put back to 0, the unset state, for later tests.
TEST(DevLogsDialogHostTest, NeedsANativeDisplayList) {
    DeviceAdapt::setScaleFactor(4);
    EXPECT_THROW(DevLogsDialog::create({.description = "x"}, DevLogsDialog::Host{}),
                 std::logic_error);
    DeviceAdapt::setScaleFactor(0);
}
