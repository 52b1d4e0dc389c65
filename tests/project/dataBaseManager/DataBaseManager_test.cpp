// The development level server's client on a scripted transport: the level writer's texts, the
// save and its result texts, the removal, the two bulk tools, and replies that are broken,
// refused or far too large.
#include "project/dataBaseManager/DataBaseManager.h"

#include <gtest/gtest.h>

#include <any>
#include <map>
#include <string>
#include <vector>

#include "platform/net/HttpClient.h"
#include "project/config/BackendSettings.h"
#include "project/config/GamePlayConfig.h"
#include "project/data/AppData.h"
#include "project/dialog/InfoDialog.h"
#include "project/editor/SavedLevelDialog.h"
#include "project/managers/LevelsDecodingManager.h"
#include "project/screen/ScreenFixture.h"
#include "support/net/FakeHttpClient.h"
#include "support/store/MemoryStore.h"

namespace {

using project::dataBaseManager::DataBaseManager;
using project::dataBaseManager::DevLevelReply;
using project::dataBaseManager::DevLevelSettings;
using project::dataBaseManager::EditorLevelSnapshot;
using project::location::CellContent;
using support::net::FakeHttpClient;
using Form = std::map<std::string, std::string>;

constexpr const char* SERVER = "http://127.0.0.1:9";
constexpr const char* SAVE = "http://127.0.0.1:9/dev/index.php?action=levels&type=save";
constexpr const char* REMOVE = "http://127.0.0.1:9/dev/index.php?action=levels&type=removeOne";
const DevLevelSettings ACCESS{"123456789012", "designer-token-0123456789", ""};
const DevLevelSettings PRODUCTION_ACCESS{"123456789012", "production-token-0123456789", "Ab3"};

int hexValue(char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c - 'a' + 10;
}
std::string percentDecoded(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size()) {
            out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
            i += 2;
        } else {
            out += s[i] == '+' ? ' ' : s[i];
        }
    }
    return out;
}
// The form of a request body, and the names in their order.
Form formOf(const platform::net::HttpRequest& request, std::vector<std::string>* names = nullptr) {
    Form form;
    const std::string body = request.body.value_or("");
    std::size_t from = 0;
    while (from < body.size()) {
        auto end = body.find('&', from);
        if (end == std::string::npos)
            end = body.size();
        const auto pair = body.substr(from, end - from);
        const auto eq = pair.find('=');
        const auto name = percentDecoded(pair.substr(0, eq));
        form[name] = eq == std::string::npos ? "" : percentDecoded(pair.substr(eq + 1));
        if (names)
            names->push_back(name);
        from = end + 1;
    }
    return form;
}
std::string headerOf(const platform::net::HttpRequest& request, const std::string& name) {
    for (const auto& [k, v] : request.headers)
        if (k == name)
            return v;
    return "(none)";
}

EditorLevelSnapshot snapshot(std::vector<std::vector<CellContent>> cells, int num = 5,
                             int seconds = 60, int score = 0) {
    EditorLevelSnapshot s;
    s.cells = std::move(cells);
    s.num = num;
    s.treeStarTime = seconds;
    s.score = score;
    return s;
}

class DataBaseManagerTest : public screen_test::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        http = FakeHttpClient::create();
        platform::net::HttpClient::setDevice(http);
        store = support::store::MemoryStore::create();
        app().data = std::make_shared<project::data::AppData>(store);
        app().data->initialize();
        app().data->personId = "designer1";
        app().data->deviceName = "desk";
        project::config::BackendSettings::setDevLevelsUrl(SERVER);
        client = DataBaseManager::create();
        client->setSettings(ACCESS);
        client->editorLevel = [this] { return editor; };
        app().data->savedLevelEvent->addListener(
            [this](const orrinFramework::util::EventSender::Sender&, const std::any& arg) {
                const auto* text = std::any_cast<std::string>(&arg);
                results.push_back(text ? *text : "(no text)");
            });
        auto screen = std::make_shared<project::screen::Screen>("levelEditor");
        screens().onChangeEvent->addListener([this] { screens().onResourceLoaded(); });
        screens().changeScreen(screen, false);
    }
    void TearDown() override {
        client->destroy();
        platform::net::HttpClient::setDevice(nullptr);
        ScreenFixture::TearDown();
    }
    // Completes the oldest unanswered request with that reply and delivers it.
    void answer(platform::net::HttpResponse reply) {
        const auto waiting = http->waiting();
        ASSERT_FALSE(waiting.empty()) << "no request is waiting";
        http->complete(waiting.front(), std::move(reply));
        http->poll();
    }
    const platform::net::HttpRequest& last() const { return http->sent().back().request; }
    template <class T>
    std::shared_ptr<T> dialogOf() {
        return screens().currentScreen->template getDialogByClass<T>();
    }

    std::shared_ptr<FakeHttpClient> http;
    std::shared_ptr<support::store::MemoryStore> store;
    std::shared_ptr<DataBaseManager> client;
    std::optional<EditorLevelSnapshot> editor =
        snapshot({{CellContent{0, 0, 0}, CellContent{0, 0, 0}, CellContent{0, 0, 0}}});
    std::vector<std::string> results;
};

// 1. The level writer ----------------------------------------------------------------------------
TEST(LevelWriter, GoldenTexts) {
    const CellContent colour{0, 0, 0};
    const std::pair<EditorLevelSnapshot, std::string> cases[] = {
        {snapshot({{colour, colour, colour}}),
         "<level num=\"5\" colorCount=\"0\" treeStarTime=\"60\" moves=\"0\" score=\"0\">\n"
         "\t<row>1,1,1</row>\n"
         "</level>"},
        // Two layers and lock 2 write 5; a locked colour on one layer writes 4 (two layers, as
        // the lock tool makes them); an empty cell 40; a hole 0 whatever it holds; a bomb on
        // two layers 8; tile 13 on one layer 33, on none 13; a coloured tile on one layer 2.
        {snapshot({{{3, 2, 2}, {6, 1, 1}, {-1, 0, 0}, {4, -1, 0}},
                   {{8, 2, 0}, {13, 1, 0}, {13, 0, 0}, {2, 1, 0}},
                   {{-1, 1, 0}, {-1, 2, 0}, {0, 2, 0}, {9, 0, 0}}},
                  3048, 315, 4200),
         "<level num=\"3048\" colorCount=\"0\" treeStarTime=\"315\" moves=\"0\" score=\"4200\">\n"
         "\t<row>5,4,40,0</row>\n"
         "\t<row>8,33,13,2</row>\n"
         "\t<row>6,7,3,9</row>\n"
         "</level>"},
    };
    for (const auto& [level, text] : cases)
        EXPECT_EQ(DataBaseManager::traceLevel(level), text);
}

TEST(LevelWriter, TheLocalLevelFormHasNoTabAndWholeSeconds) {
    project::data::LevelData level;
    level.num = 2848;
    level.treeStarTime = 3630;  // 60.5 s in ticks
    level.tileMatrix = {{"1", "2"}, {"0", "40"}};
    EXPECT_EQ(DataBaseManager::localLevelXml(level),
              "<level num=\"2848\" treeStarTime=\"61\">\n<row>1,2</row>\n<row>0,40</row>\n"
              "</level>");
}

TEST_F(DataBaseManagerTest, TheEditorsLevelIsWrittenWithoutMovesAndNothingWithoutALevel) {
    editor->moves = 7;
    editor->colorCount = 4;
    EXPECT_EQ(client->traceEditorMatrix(),
              "<level num=\"5\" colorCount=\"4\" treeStarTime=\"60\" moves=\"0\" score=\"0\">\n"
              "\t<row>1,1,1</row>\n</level>");
    editor.reset();
    EXPECT_EQ(client->traceEditorMatrix(), "");
    client->saveLeveltoDB(5, -1, 60);
    EXPECT_TRUE(http->sent().empty());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], "error: no level is open in the editor");
}

// 2. Saving --------------------------------------------------------------------------------------
TEST_F(DataBaseManagerTest, ANewLevelIsSavedWithoutIdThenWithTheIdTheServerGave) {
    app().data->isPrivateLevels = 1;
    client->saveLeveltoDB(5, -1, 60);
    EXPECT_TRUE(app().data->savingProcess);
    ASSERT_EQ(http->sent().size(), 1u);
    EXPECT_EQ(FakeHttpClient::fullUrl(last()), SAVE);
    EXPECT_EQ(last().method, platform::net::Method::Post);
    EXPECT_EQ(headerOf(last(), "Authorization"), "Bearer designer-token-0123456789");
    EXPECT_EQ(headerOf(last(), "Content-Type"), "application/x-www-form-urlencoded");
    std::vector<std::string> names;
    auto form = formOf(last(), &names);
    EXPECT_EQ(names, (std::vector<std::string>{"userId", "deviceId", "gameId", "levelNum",
                                               "treeStarTime", "isPrivate", "levelXML"}));
    EXPECT_EQ(form["userId"], "designer1");
    EXPECT_EQ(form["deviceId"], "desk");
    EXPECT_EQ(form["gameId"], "123456789012");
    EXPECT_EQ(form["levelNum"], "5");
    EXPECT_EQ(form["treeStarTime"], "60");
    EXPECT_EQ(form["isPrivate"], "1");
    EXPECT_EQ(form["levelXML"], DataBaseManager::traceLevel(*editor));
    answer(FakeHttpClient::ok(R"(<response status="success" msg="Level saved!" levelId="77"/>)"));
    EXPECT_EQ(results, (std::vector<std::string>{"success: Level saved!"}));
    EXPECT_EQ(app().data->levelServerID, 77);
    EXPECT_TRUE(app().data->savingProcess) << "the note clears it when it goes";

    client->saveLeveltoDB(5, app().data->levelServerID, 75);
    form = formOf(last());
    EXPECT_EQ(form["levelId"], "77");
    EXPECT_EQ(form["treeStarTime"], "75");
    answer(FakeHttpClient::ok(R"(<response status="success" msg="Level saved!" levelId="77"/>)"));
    EXPECT_EQ(app().data->levelServerID, 77);
}

TEST_F(DataBaseManagerTest, EveryReplyAndFailureRaisesItsText) {
    using platform::net::HttpResponse;
    const std::string huge = "<r status=\"error\" msg=\"" + std::string(70000, 'x') + "\"/>";
    // The reason pugixml gives for a broken text is its own; the rest is ours.
    const std::string notXml = "the reply is not XML: ";
    const std::pair<HttpResponse, std::string> cases[] = {
        {FakeHttpClient::ok(R"(<response status="error" msg="User is undefined!"/>)"),
         "error: User is endefined!"},
        {FakeHttpClient::ok(R"(<response status="error" msg="Device is undefined!"/>)"),
         "error: Device is endefined!"},
        {FakeHttpClient::ok(R"(<response status="error" msg="Wrong game ID!"/>)"),
         "error: Wrong game ID!"},
        {FakeHttpClient::ok(R"(<any status="error" msg="Uneven rows!"/>)"), "error: Uneven rows!"},
        // A refusal with another HTTP status is read like any reply.
        {FakeHttpClient::httpError(403, R"(<response status="error" msg="Not authorised!"/>)"),
         "error: Not authorised!"},
        {FakeHttpClient::ok(R"(<response status="ok" msg="Stored" levelId="3"/>)"),
         "success: Stored"},
        {FakeHttpClient::ok(R"(<response status="success"/>)"), "success: "},
        {FakeHttpClient::ioError("connection refused"),
         "error: no reply from the level server (i/o error: connection refused)"},
        {FakeHttpClient::httpError(502, "<html><body>Bad gateway"),
         "error: the level server's reply (HTTP 502) is unusable: " + notXml},
        {FakeHttpClient::ok(""), "error: the level server's reply (HTTP 200) is unusable: " + notXml},
        {FakeHttpClient::ok("<?xml version=\"1.0\"?><!-- nothing -->"),
         "error: the level server's reply (HTTP 200) is unusable: " + notXml},
        {FakeHttpClient::ok(huge),
         "error: the level server's reply (HTTP 200) is unusable: the "
         "reply has " +
             std::to_string(huge.size()) + " bytes (at most 65536)"},
    };
    for (const auto& [reply, text] : cases) {
        SCOPED_TRACE(text);
        results.clear();
        app().data->levelServerID = -1;
        client->saveLeveltoDB(5, -1, 60);
        answer(reply);
        ASSERT_EQ(results.size(), 1u);
        if (text.ends_with(notXml)) {
            EXPECT_TRUE(results[0].starts_with(text) && results[0].size() > text.size())
                << results[0];
        } else {
            EXPECT_EQ(results[0], text);
        }
        EXPECT_EQ(app().data->levelServerID, text == "success: Stored" ? 3 : -1);
    }
}

TEST_F(DataBaseManagerTest, ASaveThatCannotBeSentIsToldAtOnce) {
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[] { project::config::BackendSettings::setDevLevelsUrl(""); },
         "error: no development level server (devLevelsUrl of config/backend.json)"},
        {[] { project::config::BackendSettings::setDevLevelsUrl("http://levels.example.org"); },
         "error: the development level server must be https or loopback"},
        {[this] { client->setSettings(std::nullopt); },
         "error: no designer access (devLevels.json in the data folder)"},
    };
    for (const auto& [breakIt, text] : cases) {
        SCOPED_TRACE(text);
        project::config::BackendSettings::setDevLevelsUrl(SERVER);
        client->setSettings(ACCESS);
        results.clear();
        breakIt();
        client->saveLeveltoDB(5, -1, 60);
        EXPECT_TRUE(http->sent().empty());
        EXPECT_EQ(results, (std::vector<std::string>{text}));
    }
}

TEST_F(DataBaseManagerTest, AFailedSaveShowsItsReasonAndTheNoteClearsTheFlag) {
    client->saveLeveltoDB(5, -1, 60);
    answer(FakeHttpClient::ioError("connection refused"));
    const auto note = dialogOf<project::editor::SavedLevelDialog>();
    ASSERT_NE(note, nullptr);
    frame(2);
    ASSERT_NE(note->text(), nullptr);
    EXPECT_EQ(note->text()->text(),
              "error: no reply from the level server (i/o error: connection refused)");
    EXPECT_TRUE(app().data->savingProcess);
    seconds(project::editor::SavedLevelDialog::SHOW_TIME + 1);
    EXPECT_FALSE(app().data->savingProcess);
}

// 3. Removing ------------------------------------------------------------------------------------
TEST_F(DataBaseManagerTest, ARemovalIsConfirmedIgnoredOrToldAsNoInternet) {
    int removed = 0;
    client->onRemoveLevel->addListener([&removed] { ++removed; });
    client->removeLevelFromDB(41);
    EXPECT_EQ(FakeHttpClient::fullUrl(last()), REMOVE);
    std::vector<std::string> names;
    auto form = formOf(last(), &names);
    EXPECT_EQ(names, (std::vector<std::string>{"userId", "deviceId", "gameId", "levelId"}));
    EXPECT_EQ(form["userId"], "designer1");
    EXPECT_EQ(form["levelId"], "41");
    EXPECT_EQ(headerOf(last(), "Authorization"), "Bearer designer-token-0123456789");
    answer(FakeHttpClient::ok(R"(<response status="success" msg="Level removed!"/>)"));
    EXPECT_EQ(removed, 1);

    client->removeLevelFromDB(42, "designer2");
    EXPECT_EQ(formOf(last())["userId"], "designer2");
    answer(FakeHttpClient::httpError(
        403, R"(<response status="error" msg="Only the author may remove the level!"/>)"));
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(dialogOf<project::dialog::InfoDialog>(), nullptr);

    app().data->savingProcess = true;
    client->removeLevelFromDB(43);
    answer(FakeHttpClient::ioError());
    EXPECT_EQ(removed, 1);
    EXPECT_FALSE(app().data->savingProcess);
    const auto dialog = dialogOf<project::dialog::InfoDialog>();
    ASSERT_NE(dialog, nullptr);
    seconds(project::dialog::InfoDialog::BUILD_DELAY + 0.1);
    ASSERT_TRUE(dialog->isBuilt());
    EXPECT_EQ(dialog->descriptionText()->text(), DataBaseManager::CANNOT_ERASE);
}

// 4. The bulk tools ------------------------------------------------------------------------------
class BulkToolsTest : public DataBaseManagerTest {
protected:
    void SetUp() override {
        DataBaseManagerTest::SetUp();
        client->setSettings(PRODUCTION_ACCESS);
        app().gameConfig = std::make_shared<project::config::GamePlayConfig>();
        app().gameConfig->levels = std::make_shared<project::managers::LevelsDecodingManager>();
        std::string file = "<data>\n";
        for (int n = 1; n <= 3100; ++n)
            file += "<level version=\"1\" num=\"" + std::to_string(n) + "\" treeStarTime=\"" +
                    std::to_string(n % 100 + 30) + "\" matrix=\"[1, 2], [7, " +
                    std::to_string(n % 10) + "]\"/>\n";
        ASSERT_TRUE(app().gameConfig->levels->loadFromText(file + "</data>"));
    }
    void TearDown() override {
        app().gameConfig.reset();
        DataBaseManagerTest::TearDown();
    }
    int finishedDialogs() {
        int n = 0;
        for (const auto& name : screens().currentScreen->getDialogClassesNames())
            n += name == "project::dialog::InfoDialog";
        return n;
    }
};

TEST_F(BulkToolsTest, TheUploadSendsLevels2848To3051ApartAndFinishesAfterTheLastReply) {
    client->saveLevelRecursion();
    std::vector<int> numbers;
    while (!http->waiting().empty()) {
        const auto form = formOf(last());
        numbers.push_back(std::stoi(form.at("levelNum")));
        EXPECT_EQ(form.count("levelId"), 0u);
        EXPECT_EQ(form.at("userId"), "production");
        EXPECT_EQ(form.at("isPrivate"), "1");
        EXPECT_EQ(form.at("levelXML"), client->getXMLFromLocalData(numbers.back()));
        EXPECT_EQ(form.at("treeStarTime"), std::to_string(numbers.back() % 100 + 30));
        EXPECT_EQ(finishedDialogs(), 0) << numbers.back();
        answer(FakeHttpClient::ok(R"(<response status="success" levelId="1"/>)"));
        // The next one waits for the pause on the animation clock.
        if (numbers.back() < DataBaseManager::UPLOAD_LAST) {
            EXPECT_TRUE(http->waiting().empty());
            seconds(DataBaseManager::UPLOAD_PAUSE + 1.0 / 60);
        }
    }
    ASSERT_EQ(numbers.size(), 204u);
    EXPECT_EQ(numbers.front(), 2848);
    EXPECT_EQ(numbers.back(), 3051);
    EXPECT_EQ(finishedDialogs(), 1);
    EXPECT_EQ(client->uploadCursor(), 0);
    EXPECT_EQ(client->getXMLFromLocalData(2849),
              "<level num=\"2849\" treeStarTime=\"79\">\n<row>1,2</row>\n<row>7,9</row>\n"
              "</level>");
}

TEST_F(BulkToolsTest, AnUploadThatFailsInTransportStopsWithoutFinished) {
    client->saveLevelRecursion();
    answer(FakeHttpClient::ok(R"(<response status="error" msg="Wrong level XML!"/>)"));
    seconds(DataBaseManager::UPLOAD_PAUSE + 1.0 / 60);
    answer(FakeHttpClient::ioError());
    seconds(1);
    EXPECT_EQ(http->sent().size(), 2u);
    EXPECT_TRUE(http->waiting().empty());
    EXPECT_EQ(finishedDialogs(), 0);
    EXPECT_EQ(client->uploadCursor(), 0);
}

const char* const DOWNLOAD = R"(<levels status="success" count="6">
<level levelId="11" num="3" treeStarTime="60" version="1">
	<row>1,2</row>
</level>
<level version="1" levelId="12" num="4" treeStarTime="61">
	<row>40,33</row>
</level>
<level levelId="13" num="5" treeStarTime="62" version="3">
	<row>0,1</row>
</level>
<level levelId="14" num="6" treeStarTime="63">
	<row>1,1</row>
	<row>1</row>
</level>
<level levelId="15" num="7" treeStarTime="64">
	<row>1,41</row>
</level>
<level levelId="16" num="8" treeStarTime="65"><row>3</row></level>
</levels>)";

TEST_F(BulkToolsTest, TheResaveSendsEachSoundLevelAgainWithoutItsVersion) {
    client->fixAllRavuradeLevelsWithVersions();
    ASSERT_EQ(http->sent().size(), 1u);
    EXPECT_EQ(FakeHttpClient::fullUrl(last()),
              std::string(SERVER) + "/dev/index.php?check=Ab3&game=gfl");
    EXPECT_EQ(headerOf(last(), "Authorization"), "Bearer production-token-0123456789");
    answer(FakeHttpClient::ok(DOWNLOAD));
    std::vector<Form> saves;
    while (!http->waiting().empty()) {
        saves.push_back(formOf(last()));
        answer(FakeHttpClient::ok(saves.size() == 2
                                      ? R"(<response status="error" msg="Wrong level XML!"/>)"
                                      : R"(<response status="success" levelId="1"/>)"));
    }
    ASSERT_EQ(saves.size(), 4u) << "ragged rows and unknown codes are not sent";
    const std::pair<const char*, const char*> expected[] = {
        {"11", "<level levelId=\"11\" num=\"3\" treeStarTime=\"60\">\n\t<row>1,2</row>\n</level>"},
        {"12",
         "<level levelId=\"12\" num=\"4\" treeStarTime=\"61\">\n\t<row>40,33</row>\n</level>"},
        {"13", "<level levelId=\"13\" num=\"5\" treeStarTime=\"62\">\n\t<row>0,1</row>\n</level>"},
        {"16", "<level levelId=\"16\" num=\"8\" treeStarTime=\"65\">\n\t<row>3</row>\n</level>"},
    };
    for (std::size_t k = 0; k < saves.size(); ++k) {
        EXPECT_EQ(saves[k]["levelId"], expected[k].first);
        EXPECT_EQ(saves[k]["levelXML"], expected[k].second);
        EXPECT_EQ(saves[k]["userId"], "production");
        EXPECT_EQ(saves[k]["isPrivate"], "1");
    }
    EXPECT_EQ(saves[0]["levelNum"], "3");
    EXPECT_EQ(saves[0]["treeStarTime"], "60");
    EXPECT_FALSE(client->resaveRunning());
}

TEST_F(BulkToolsTest, TheResaveStopsOnATransportFailureAndAFailedDownloadSendsNothing) {
    client->fixAllRavuradeLevelsWithVersions();
    answer(FakeHttpClient::ok(DOWNLOAD));
    answer(FakeHttpClient::ioError());
    EXPECT_TRUE(http->waiting().empty());
    EXPECT_EQ(http->sent().size(), 2u);
    EXPECT_FALSE(client->resaveRunning());
    EXPECT_EQ(client->resaveQueued(), 0u);

    for (auto reply :
         {FakeHttpClient::ioError(), FakeHttpClient::ok("not xml"),
          FakeHttpClient::httpError(403, R"(<r status="error" msg="Wrong check!"/>)")}) {
        const auto before = http->sent().size();
        client->fixAllRavuradeLevelsWithVersions();
        answer(reply);
        EXPECT_EQ(http->sent().size(), before + 1);
        EXPECT_FALSE(client->resaveRunning());
    }
    // Without the check value nothing is asked.
    client->setSettings(ACCESS);
    const auto before = http->sent().size();
    client->fixAllRavuradeLevelsWithVersions();
    EXPECT_EQ(http->sent().size(), before);
}

// 5. Outside input -------------------------------------------------------------------------------
TEST(DevLevelReplyParse, RepliesAreBounded) {
    const auto reply = DevLevelReply::parse("<r status=\"error\" msg=\"" + std::string(300, 'm') +
                                            "\" levelId=\"-4\" count=\"x\"/>");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->msg.size(), DevLevelReply::MAX_MESSAGE_BYTES);
    EXPECT_FALSE(reply->levelId);
    EXPECT_EQ(reply->count, 0);
    // A message cut inside a character keeps only whole characters.
    const auto utf8 = DevLevelReply::parse("<r msg=\"" + std::string(199, 'm') + "\xc3\xa9\"/>");
    ASSERT_TRUE(utf8);
    EXPECT_EQ(utf8->msg, std::string(199, 'm'));
    EXPECT_EQ(DevLevelReply::parse(R"(<r levelId="2147483648"/>)")->levelId, std::nullopt);
    EXPECT_EQ(DevLevelReply::parse(R"(<r levelId="2147483647"/>)")->levelId, 2147483647);
    std::string error;
    EXPECT_FALSE(DevLevelReply::parseDownload(
        std::string(DevLevelReply::MAX_DOWNLOAD_BYTES + 1, ' '), &error));
    EXPECT_NE(error.find("at most"), std::string::npos);
}

TEST(DevLevelReplyParse, DownloadLevelsAreCheckedAsTheServerStoresThem) {
    const std::pair<const char*, bool> cases[] = {
        {R"(<level levelId="1" num="2" treeStarTime="3"><row>1</row></level>)", true},
        {R"(<level levelId="1" num="2" treeStarTime="3" colorCount="4" moves="0" score="9"><row>1</row></level>)",
         true},
        {R"(<level num="2" treeStarTime="3"><row>1</row></level>)", false},
        {R"(<level levelId="0" num="2" treeStarTime="3"><row>1</row></level>)", false},
        {R"(<level levelId="1" num="0" treeStarTime="3"><row>1</row></level>)", false},
        {R"(<level levelId="1" num="2" treeStarTime="901"><row>1</row></level>)", false},
        {R"(<level levelId="1" num="2" treeStarTime="3" extra="1"><row>1</row></level>)", false},
        {R"(<level levelId="1" num="2" treeStarTime=" 3"><row>1</row></level>)", false},
        {R"(<level levelId="1" num="2" treeStarTime="3"></level>)", false},
        {R"(<level levelId="1" num="2" treeStarTime="3"><row>1, 2</row></level>)", false},
        {R"(<level levelId="1" num="2" treeStarTime="3"><row>1,,2</row></level>)", false},
        {R"(<level levelId="1" num="2" treeStarTime="3"><row>17</row></level>)", false},
        {R"(<level levelId="1" num="2" treeStarTime="3"><row>1</row><col>1</col></level>)", false},
        {R"(<level levelId="1" num="2" treeStarTime="3"><row a="1">1</row></level>)", false},
        {R"(<level levelId="1" num="2" treeStarTime="3"><row><b/>1</row></level>)", false},
        {R"(<level levelId="1" num="2" treeStarTime="3">x<row>1</row></level>)", false},
        {R"(<level levelId="1" num="2" treeStarTime="3"><row>1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1</row></level>)",
         false},
    };
    for (const auto& [level, sound] : cases) {
        SCOPED_TRACE(level);
        const auto download = DevLevelReply::parseDownload(std::string("<r>") + level + "</r>");
        ASSERT_TRUE(download);
        EXPECT_EQ(download->levels.size(), sound ? 1u : 0u);
        EXPECT_EQ(download->skipped.size(), sound ? 0u : 1u);
    }
    std::string rows;
    for (int r = 0; r < 17; ++r)
        rows += "<row>1</row>";
    EXPECT_TRUE(DevLevelReply::parseDownload(R"(<r><level levelId="1" num="2" treeStarTime="3">)" +
                                             rows + "</level></r>")
                    ->levels.empty());
}

TEST(DevLevelSettingsParse, OnlyValuesInTheirFormAreTaken) {
    const std::string token = "0123456789abcdef0123456789abcdef";
    const auto with = [&](const std::string& fields) { return "{" + fields + "}"; };
    const std::pair<std::string, std::string> cases[] = {
        {with(R"("gameId":"123456789012","token":")" + token + "\""), ""},
        {with(R"("gameId":"123456789012","token":")" + token + R"(","check":"Ab3")"), ""},
        {with(R"("token":")" + token + "\""), "devLevels.json has no \"gameId\""},
        {with(R"("gameId":"12345678901","token":")" + token + "\""),
         "devLevels.json: \"gameId\" is not 12 digits"},
        {with(R"("gameId":"12345678901x","token":")" + token + "\""),
         "devLevels.json: \"gameId\" is not 12 digits"},
        {with(R"("gameId":123456789012,"token":")" + token + "\""),
         "devLevels.json: \"gameId\" is not a text"},
        {with(R"("gameId":"123456789012","token":"short")"),
         "devLevels.json: \"token\" is not 16 to 256 visible characters"},
        {with(R"("gameId":"123456789012","token":"0123456789 abcdef")"),
         "devLevels.json: \"token\" is not 16 to 256 visible characters"},
        {with(R"("gameId":"123456789012","token":")" + std::string(257, 'a') + "\""),
         "devLevels.json: \"token\" is not 16 to 256 visible characters"},
        {with(R"("gameId":"123456789012","token":")" + token + R"(","check":"A-3")"),
         "devLevels.json: \"check\" is not 3 letters or digits"},
        {"[1]", "devLevels.json is not a JSON object"},
        {"{", "devLevels.json is not a JSON object"},
        {std::string(5000, ' '), "devLevels.json has 5000 bytes (at most 4096)"},
    };
    for (const auto& [text, error] : cases) {
        SCOPED_TRACE(text.substr(0, 80));
        std::string why;
        const auto settings = DevLevelSettings::parse(text, &why);
        EXPECT_EQ(settings.has_value(), error.empty());
        EXPECT_EQ(why, error);
        // A refusal never quotes the token.
        EXPECT_EQ(why.find(token), std::string::npos);
        if (settings) {
            EXPECT_EQ(settings->access().token, token);
        }
    }
}

}  // namespace
