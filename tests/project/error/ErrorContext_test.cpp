// Error reports made in the running shell: the context names the real current screen and its
// open dialogs, touches under way are forgotten, error events and thrown values become records.
#include <gtest/gtest.h>

#include "platform/device/UncaughtErrors.h"
#include "platform/net/HttpClient.h"
#include "project/buttons/TouchButton.h"
#include "project/cloud/ParseDB.h"
#include "project/data/AppData.h"
#include "project/dialog/InfoDialog.h"
#include "project/error/ErrorDescription.h"
#include "project/error/ErrorHandler.h"
#include "project/location/GameLocation.h"
#include "project/screen/LevelScreen.h"
#include "project/screen/ScreenFixture.h"
#include "support/net/FakeHttpClient.h"
#include "platform/core/ServiceContext.h"

namespace {

using nlohmann::json;
using project::dialog::Dialog;
using project::error::ErrorDescription;
using project::error::ErrorHandler;

// Puts an ErrorHandler on the fixture's stage with a fake HTTP client behind it, so reports are
// read back from the requests sent. The stored values set here, level 23, highest level 22 and a
// purchase, reappear in the expected descriptions.
class ErrorContextTest : public screen_test::ScreenFixture {
protected:
    void SetUp() override {
        platform::core::ServiceContext::resetForTests();
        ScreenFixture::SetUp();
        http = support::net::FakeHttpClient::create();
        platform::net::HttpClient::setDevice(http);
        ErrorDescription::setDeviceModelSource(
            [] { return std::optional<std::string>("Orrin Phone7"); });
        app().data = std::make_shared<project::data::AppData>();
        app().data->levelNum = 23;
        app().data->setMaxDoneLevel(22);
        app().data->wasAnyPurchase = true;
        // Made last: it needs the stage from the base set-up, and a reset of the services after
        // this point would take its hooks away.
        handler = std::make_unique<ErrorHandler>(stage);
    }
    void TearDown() override {
        // The handler goes while the stage and services it works with are still there.
        handler.reset();
        platform::core::ServiceContext::resetForTests();
        ScreenFixture::TearDown();
    }
    // Keeps the order of sending and skips requests to other addresses, since the running shell
    // may send its own. A request without a body counts as an empty object.
    std::vector<json> rows() const {
        std::vector<json> out;
        for (const auto& s : http->sent())
            if (s.request.url.ends_with("classes/Errors"))
                out.push_back(json::parse(s.request.body.value_or("{}")));
        return out;
    }
    // Really throws, so the report is made from inside a catch block with the exception seen
    // through its base type.
    static void fail(const std::string& message) {
        try {
            throw std::runtime_error(message);
        } catch (const std::exception& e) {
            platform::device::UncaughtErrors::report(e);
        }
    }

    std::shared_ptr<support::net::FakeHttpClient> http;
    std::unique_ptr<ErrorHandler> handler;
};

// The description lists the screen, then its dialogs from oldest to newest, then level, store and
// device items, with a tab between neighbours.
TEST_F(ErrorContextTest, TheLevelScreenWithItsDialogsIsNamedInOrder) {
    auto level = project::screen::LevelScreen::create();
    screens().changeScreen(level, false);
    screens().onResourceLoaded();
    // The player pauses the level; a message arrives over the pause window.
    ASSERT_TRUE(project::location::GameLocation::instance());
    project::location::GameLocation::instance()->pauseEvent->dispatch();
    // Exactly one dialog may be open here, or the message added next would not come second in the
    // description.
    ASSERT_EQ(level->dialogs.size(), 1u);
    level->addDialog(Dialog::create<project::dialog::InfoDialog>("a", "b", false));
    fail("in the level");
    auto r = rows();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]["description"],
              "sc=LevelScreen\tdialog=PauseDialog\tdialog=InfoDialog\tcurrLev=23\tmax=22\t"
              "paid=true\tdevice=Orrin Phone7");
}

// The first report has neither screen nor dialog items. The second names both but has no currLev,
// although the store holds level 23: that item depends on the kind of screen.
TEST_F(ErrorContextTest, OtherScreensHaveNoLevelItemAndNoScreenMeansNoScreenItems) {
    fail("before any screen");
    // The level browser asks who is working: its registration dialog is open.
    screens().changeScreen(std::make_shared<project::screen::Screen>("levels"), false);
    screens().onResourceLoaded();
    fail("on the browser");
    auto r = rows();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0]["description"], "max=22\tpaid=true\tdevice=Orrin Phone7");
    EXPECT_EQ(r[1]["description"],
              "sc=Screen\tdialog=PersonDialog\tmax=22\tpaid=true\tdevice=Orrin Phone7");
}

TEST_F(ErrorContextTest, ATouchUnderWayWhenTheErrorStrikesIsForgotten) {
    int taps = 0;
    auto button = project::buttons::TouchButton::create(
        "shopPart1", "", platform::display::Point{100, 100}, [&] { ++taps; });
    stage->addChild(button);
    // The pivot is a point in the button's own coordinates; the touches need it in stage
    // coordinates.
    const auto at = button->localToGlobal({button->pivotX(), button->pivotY()});
    press(at.x, at.y);
    release(at.x, at.y);
    // Proves that the point hits the button, so a tap missing later can only come from the
    // forgotten touch.
    ASSERT_EQ(taps, 1);

    press(at.x, at.y);
    fail("while the finger is down");
    ASSERT_EQ(rows().size(), 1u);
    // This release would have completed a second tap if the press before the error still counted.
    release(at.x, at.y);
    EXPECT_EQ(taps, 1) << "the release of a forgotten touch reaches nobody";
    press(at.x, at.y);
    release(at.x, at.y);
    EXPECT_EQ(taps, 2) << "new touches work";
}

// Each source fills the record differently: an event gives its type, text and id, a thrown string
// is the message itself, and a thrown number is written out as text. Thrown values have no id of
// their own and get 0.
TEST_F(ErrorContextTest, ErrorEventsAndThrownValuesBecomeRecords) {
    platform::device::UncaughtErrors::reportEvent("ioError", "Error #2032: Stream Error", 2032);
    try {
        throw std::string("a plain text");
    } catch (...) {
        // Takes no argument, so it can learn the value only from the exception being handled and
        // has to be called inside the catch block.
        platform::device::UncaughtErrors::reportUnknown();
    }
    try {
        throw 17;
    } catch (...) {
        platform::device::UncaughtErrors::reportUnknown();
    }
    auto r = rows();
    ASSERT_EQ(r.size(), 3u);
    // Both parts are searched for separately, which leaves the wording around them free.
    const auto message = r[0]["message"].get<std::string>();
    EXPECT_NE(message.find("ioError"), std::string::npos) << message;
    EXPECT_NE(message.find("Error #2032: Stream Error"), std::string::npos) << message;
    EXPECT_EQ(r[0]["errorId"], 2032);
    EXPECT_EQ(r[1]["message"], "a plain text");
    EXPECT_EQ(r[1]["errorId"], 0);
    EXPECT_EQ(r[2]["message"], "17");
    EXPECT_EQ(r[2]["errorId"], 0);
}

}  // namespace
