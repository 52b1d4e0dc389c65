// The editor's Save through the level server's client: the saver the client registers posts the
// level drawn on the editor's grid, with the settings panels' number, time and score.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/net/HttpClient.h"
#include "platform/net/Url.h"
#include "project/buttons/TextButton.h"
#include "project/config/BackendSettings.h"
#include "project/data/AppData.h"
#include "project/dataBaseManager/DataBaseManager.h"
#include "project/editor/EditorBigPanel.h"
#include "project/editor/EditorLocation.h"
#include "project/editor/EditorScreen.h"
#include "project/editor/LevelNumPanel.h"
#include "project/editor/LevelScorePanel.h"
#include "project/editor/LevelTimePanel.h"
#include "project/screen/ScreenFixture.h"
#include "support/app/FakeTextInputService.h"
#include "support/net/FakeHttpClient.h"
#include "support/store/MemoryStore.h"

namespace {

using project::dataBaseManager::DataBaseManager;
using project::editor::EditorLocation;
using support::net::FakeHttpClient;

// Every test here runs against fakes for HTTP and text input that are installed through static
// setDevice calls, so TearDown has to take them out again before the next fixture starts.
class EditorSaveTest : public screen_test::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        http = FakeHttpClient::create();
        // The fake goes in before the client is created, so no save in these tests can reach a
        // real connection.
        platform::net::HttpClient::setDevice(http);
        keyboard = std::make_shared<support::app::FakeTextInputService>();
        platform::app::TextInputService::setDevice(keyboard);
        store = support::store::MemoryStore::create();
        app().data = std::make_shared<project::data::AppData>(store);
        app().data->initialize();
        app().data->personId = "designer1";
        // Loading is answered at once: each screen change reports its resources as loaded, so the
        // editor can be used right after changeScreen.
        screens().onChangeEvent->addListener([this] { screens().onResourceLoaded(); });
        project::config::BackendSettings::setDevLevelsUrl("http://127.0.0.1:9");
        client = DataBaseManager::create();
        client->setSettings(
            project::dataBaseManager::DevLevelSettings{"123456789012", "0123456789abcdef", ""});
        // This ties the editor's Save button to the client; the test never calls the client to
        // save, it only taps the button.
        DataBaseManager::serveEditor(client);
    }
    void TearDown() override {
        // The client is destroyed first, while the fake devices it was set up with are still
        // installed.
        client->destroy();
        platform::app::TextInputService::setDevice(nullptr);
        platform::net::HttpClient::setDevice(nullptr);
        ScreenFixture::TearDown();
    }
    void tap(const std::shared_ptr<platform::display::DisplayObject>& object) {
        ASSERT_TRUE(object);
        // Bounds are taken in stage coordinates, so the centre is right wherever the object sits
        // in the panel tree.
        const auto b = object->getBounds(stage.get());
        press(b.x + b.width / 2, b.y + b.height / 2);
        release(b.x + b.width / 2, b.y + b.height / 2);
    }
    // The value of one form field of the last request.
    std::string field(const std::string& name) const {
        // Needs at least one sent request, because back() on an empty list is undefined. The test
        // therefore asserts the count first.
        const std::string body = http->sent().back().request.body.value_or("");
        const auto at = body.find(name + "=");
        if (at == std::string::npos)
            return "(none)";
        const auto end = body.find('&', at);
        // The length leaves out the name and the equals sign: in "levelNum=7&a=1" the ampersand is
        // at 10, so 10 - 0 - 8 - 1 = 1 character, "7". The last field has no ampersand and runs to
        // the end. The value stays encoded.
        return body.substr(at + name.size() + 1, end == std::string::npos
                                                     ? std::string::npos
                                                     : end - at - name.size() - 1);
    }

    std::shared_ptr<FakeHttpClient> http;
    std::shared_ptr<support::app::FakeTextInputService> keyboard;
    std::shared_ptr<support::store::MemoryStore> store;
    std::shared_ptr<DataBaseManager> client;
};

TEST_F(EditorSaveTest, SavePostsTheLevelDrawnOnTheGridWithThePanelsValues) {
    screens().changeScreen(project::editor::EditorScreen::create(false), false);
    auto* editor = EditorLocation::instance();
    ASSERT_NE(editor, nullptr);
    auto& panel = *editor->editorBigPanel;
    panel.levelNumPanel->setLevelNum(7);
    panel.levelTimePanel->setLevelTime(75);
    panel.levelScorePanel->setLevelScore(4200);
    // The first index is the row and the second the column: these cells come out as 0 and 8 at the
    // start of the first row, and 4 at the start of the second.
    editor->setCell(0, 0, {-1, -1, 0});
    editor->setCell(0, 1, {8, 2, 0});
    editor->setCell(1, 0, {0, 1, 1});
    tap(panel.saveButton());
    ASSERT_EQ(http->sent().size(), 1u);
    EXPECT_EQ(field("levelNum"), "7");
    EXPECT_EQ(field("treeStarTime"), "75");
    const auto xml = client->traceEditorMatrix();
    // rfind with position 0 can match only at the very start, so this is a prefix check; the rest
    // of the first row is left open.
    EXPECT_EQ(xml.rfind("<level num=\"7\" colorCount=\"0\" treeStarTime=\"75\" moves=\"0\" "
                        "score=\"4200\">\n\t<row>0,8,",
                        0),
              0u)
        << xml;
    EXPECT_NE(xml.find("\n\t<row>4,"), std::string::npos) << "the locked colour on one layer";
    // The posted field is still form-encoded, so the expected XML is encoded rather than the field
    // decoded.
    EXPECT_EQ(platform::net::Url::encode(xml), field("levelXML"));
    EXPECT_TRUE(app().data->savingProcess);
    // The editor refuses another save until the note goes.
    tap(panel.saveButton());
    EXPECT_EQ(http->sent().size(), 1u);
}

}  // namespace
