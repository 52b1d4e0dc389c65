// The level tools' client and the level decoder's lists against the real development level
// server: a listener of its own per test (its own access folder, so its own game id, tokens and
// levels) on the shared back end's database, reached over HTTP like the game reaches it.
#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "orrinFramework/motion/MainJuggler.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/core/ServiceContext.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/net/HttpClient.h"
#include "platform/tween/Juggler.h"
#include "project/app/Application.h"
#include "project/config/BackendSettings.h"
#include "project/config/GamePlayConfig.h"
#include "project/data/AppData.h"
#include "project/dataBaseManager/DataBaseManager.h"
#include "project/managers/LevelsDecodingManager.h"
#include "support/common/TempFolder.h"
#include "support/game/LocalBackend.h"
#include "support/game/OwnLevelServer.h"
#include "support/store/MemoryStore.h"

namespace {

namespace fs = std::filesystem;
using project::dataBaseManager::DataBaseManager;
using project::dataBaseManager::DevLevelSettings;
using project::dataBaseManager::EditorLevelSnapshot;
using project::location::CellContent;

// A file that cannot be opened gives an empty text; settingsOf then reports that the parse failed.
std::string readText(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The settings a designer of that server puts into the data folder.
DevLevelSettings settingsOf(const support::game::OwnLevelServer& server,
                            const std::string& person) {
    // A failed parse is recorded with its error text, and default settings are returned so that
    // the caller can go on; ASSERT is not possible in a function that returns a value.
    std::string error;
    auto settings = DevLevelSettings::parse(readText(server.clientFile(person)), &error);
    EXPECT_TRUE(settings) << error;
    return settings.value_or(DevLevelSettings{});
}

// The test drives everything by hand: nothing is received and no animation moves unless pumpUntil
// runs. Results come back through two events of the game, which SetUp collects into results and
// lists for save() and list() to read.
class DevLevelsClient : public ::testing::Test {
protected:
    void SetUp() override {
        platform::core::ServiceContext::resetForTests();
        orrinFramework::util::DeviceAdapt::setScaleFactor(4);
        server = std::make_unique<support::game::OwnLevelServer>(folder.path());
        // The skip leaves SetUp at once, so the members set below stay null. TearDown still runs
        // and has to cope with that.
        if (server->url.empty())
            GTEST_SKIP() << "needs " << server->unavailableReason();
        http = std::make_shared<platform::net::CurlHttpClient>();
        platform::net::HttpClient::setDevice(http);
        juggler = std::make_shared<platform::tween::Juggler>();
        orrinFramework::motion::MainJuggler::install(juggler);
        project::config::BackendSettings::setDevLevelsUrl(server->url);
        store = support::store::MemoryStore::create();
        app().data = std::make_shared<project::data::AppData>(store);
        app().data->initialize();
        app().gameConfig = std::make_shared<project::config::GamePlayConfig>();
        // The test and the game's config share this decoder, so a list loaded through one is seen
        // by the other.
        levels = std::make_shared<project::managers::LevelsDecodingManager>();
        app().gameConfig->levels = levels;
        app().data->savedLevelEvent->addListener(
            [this](const orrinFramework::util::EventSender::Sender&, const std::any& arg) {
                // The pointer form of any_cast gives null for another type instead of throwing, so
                // an unexpected payload turns into a visible "(no text)".
                const auto* text = std::any_cast<std::string>(&arg);
                results.push_back(text ? *text : "(no text)");
            });
        levels->levelAreLoadedEvent->addListener(
            [this](const orrinFramework::util::EventSender::Sender&, const std::any& arg) {
                // The count has to arrive as exactly an int32_t; a payload of any other type is
                // recorded as 0, like an empty list.
                const auto* n = std::any_cast<std::int32_t>(&arg);
                lists.push_back(n ? *n : 0);
            });
        // Comes last because it needs the server's files, the game data and the decoder.
        act("designer1");
    }
    void TearDown() override {
        // Goes through the clients of all act() calls, not just the current one, while the
        // animation clock and the HTTP client are still installed. After a skip the list is empty.
        for (auto& c : clients)
            c->destroy();
        orrinFramework::motion::MainJuggler::install(nullptr);
        platform::net::HttpClient::setDevice(nullptr);
        app().gameConfig.reset();
        server.reset();
        platform::core::ServiceContext::resetForTests();
    }
    static project::app::Application& app() { return project::app::Application::instance(); }

    // The designer at the desk: their settings file in the data folder, their identity.
    void act(const std::string& person) {
        // A folder for each person keeps the settings of two designers apart within one test.
        const auto data = folder.path() / ("data-" + person);
        fs::create_directories(data);
        // A test may return to a person it has already acted as; without the overwrite option the
        // second copy would throw because the file exists.
        fs::copy_file(server->clientFile(person), data / DevLevelSettings::FILE_NAME,
                      fs::copy_options::overwrite_existing);
        client = DataBaseManager::create();
        client->setSettingsFolder(data);
        // The snapshot is read when the client asks for it, so a test can change editor between
        // two saves without telling the client.
        client->editorLevel = [this] { return editor; };
        clients.push_back(client);
        app().data->personId = person;
        // The decoder outlives a change of designer, so it holds the client weakly and does not
        // keep it alive. If the client is gone or has no settings, it gets an empty access.
        const std::weak_ptr<DataBaseManager> weak = client;
        levels->serverAccess = [weak] {
            const auto self = weak.lock();
            const auto* settings = self ? self->settings() : nullptr;
            return settings ? settings->access() : project::managers::DevServerAccess{};
        };
    }
    // Polls the transfers (and the animation clock) until done() holds.
    bool pumpUntil(const std::function<bool()>& done, double seconds = 30) {
        const auto end = std::chrono::steady_clock::now() +
                         std::chrono::milliseconds(static_cast<long>(seconds * 1000));
        // The condition is tested before the deadline, so one that already holds returns true
        // without any polling.
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            http->poll();
            // A turn sleeps for about 1 ms but moves the animations on by 1/60 s, so delays timed
            // by the juggler can pass faster than real ones.
            juggler->advanceTime(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Saves the editor's level and waits for its result text.
    std::string save(int num, int levelId, int seconds) {
        // Cleared before the request, so the text of an earlier save cannot end the wait.
        results.clear();
        client->saveLeveltoDB(num, levelId, seconds);
        EXPECT_TRUE(pumpUntil([this] { return !results.empty(); })) << "no result";
        return results.empty() ? "(none)" : results.back();
    }
    // A list from the level decoder, its count (0 for an empty one); -1 when none came.
    int list(int levelId, int pageNum = -1) {
        lists.clear();
        levels->loadLevelsFromDB(levelId, pageNum);
        // A level that is not stored raises no list event, so the wait also ends when no transfer
        // is left. The second look at lists below then tells that case (-1) from an empty list
        // (0).
        if (!pumpUntil([this] { return !lists.empty() || http->pending() == 0; }))
            return -1;
        return lists.empty() ? -1 : lists.back();
    }

    support::common::TempFolder folder{"gf_devlevels_client"};
    std::unique_ptr<support::game::OwnLevelServer> server;
    std::shared_ptr<platform::net::CurlHttpClient> http;
    std::shared_ptr<platform::tween::Juggler> juggler;
    std::shared_ptr<support::store::MemoryStore> store;
    std::shared_ptr<project::managers::LevelsDecodingManager> levels;
    std::shared_ptr<DataBaseManager> client;
    std::vector<std::shared_ptr<DataBaseManager>> clients;
    // Two rows of three cells. They are stored as one number per cell: {0, 0, 0} as 1, {-1, 0, 0}
    // as 40, {8, 2, 0} as 8, then 33, 5 and 0 for the second row. The tests compare the matrix
    // they read back with these.
    std::optional<EditorLevelSnapshot> editor = EditorLevelSnapshot{
        {{{0, 0, 0}, {-1, 0, 0}, {8, 2, 0}}, {{13, 1, 0}, {0, 2, 2}, {0, -1, 0}}},
        12,
        0,
        60,
        0,
        400};
    std::vector<std::string> results;
    std::vector<int> lists;
};

TEST_F(DevLevelsClient, ANewSaveThenASaveOverItThenGetOne) {
    EXPECT_EQ(save(12, -1, 60), "success: Level saved!");
    // A successful save leaves the server's id in the game data; passing it to the next save
    // instead of -1 makes that one replace the level.
    const auto id = app().data->levelServerID;
    ASSERT_GT(id, 0);
    // The changed cell turns the first number from 1 into 2, which shows below that the second
    // save really replaced the content.
    editor->cells[0][0] = {3, 1, 0};
    EXPECT_EQ(save(13, id, 75), "success: Level saved!");
    EXPECT_EQ(app().data->levelServerID, id) << "stored over its old copy";
    EXPECT_EQ(list(id), 1);
    const auto level = levels->decodeSingleLevelFromXML(id);
    ASSERT_NE(level, nullptr);
    // The second save was called with 13 and 75, yet the level reads back 12 and 60, the values
    // the snapshot still holds.
    EXPECT_EQ(level->num, 12) << "the number written in the level";
    EXPECT_EQ(level->author, "designer1");
    EXPECT_EQ(level->treeStarTime, 60);
    EXPECT_EQ(level->tileMatrix,
              (std::vector<std::vector<std::string>>{{"2", "40", "8"}, {"33", "5", "0"}}));
    // One not stored gives no list.
    EXPECT_EQ(list(id + 1000), -1);
}

TEST_F(DevLevelsClient, TheRefusalsReachTheNoteAsTheirTexts) {
    app().data->personId = "";
    EXPECT_EQ(save(12, -1, 60), "error: User is endefined!");
    // The client still has designer1's settings, so the token is valid but belongs to somebody
    // else.
    app().data->personId = "designer2";
    EXPECT_EQ(save(12, -1, 60), "error: Wrong user for this token!");
    app().data->personId = "designer1";
    auto wrongGame = settingsOf(*server, "designer1");
    // Picks whichever of the two made-up ids differs from the server's own, so the id is certain
    // to be wrong. The token stays right, which leaves one cause for the refusal.
    wrongGame.gameId = wrongGame.gameId == "111111111111" ? "222222222222" : "111111111111";
    client->setSettings(wrongGame);
    EXPECT_EQ(save(12, -1, 60), "error: Wrong game ID!");
    // Read afresh from the file, so the game id is right again and the token is the one thing
    // wrong.
    auto wrongToken = settingsOf(*server, "designer1");
    wrongToken.token = std::string(64, 'f');
    client->setSettings(wrongToken);
    EXPECT_EQ(save(12, -1, 60), "error: Not authorised!");
    client->setSettings(settingsOf(*server, "designer1"));
    // Leaves rows of three and two cells. The good settings are restored first, or the refusal of
    // the token would come instead.
    editor->cells[1].pop_back();
    EXPECT_EQ(save(12, -1, 60), "error: Uneven rows!");
    // None of the refused saves left an id behind.
    EXPECT_EQ(app().data->levelServerID, -1);
}

TEST_F(DevLevelsClient, ThePublicListAndTheDesignersPrivateListComeInPagesOfTen) {
    std::vector<int> privateIds;
    // The same flag decides where a save goes and which list is asked for, so it is switched again
    // before each list below.
    app().data->isPrivateLevels = 1;
    for (int k = 0; k < 12; ++k) {
        // The number read back is the one in the snapshot, so it has to move along with the
        // argument.
        editor->num = 100 + k;
        ASSERT_EQ(save(100 + k, -1, 60), "success: Level saved!");
        privateIds.push_back(app().data->levelServerID);
    }
    app().data->isPrivateLevels = 0;
    ASSERT_EQ(save(7, -1, 45), "success: Level saved!");
    const auto publicId = app().data->levelServerID;

    EXPECT_EQ(list(-1, 1), 1);
    EXPECT_EQ(levels->getLevelIdentificatorByXMLPosition(0), publicId);
    app().data->isPrivateLevels = 1;
    // The event brings the size of the whole list, 12, while the decoder holds just the page: page
    // 2 has the entries at positions 10 and 11, the second of which is number 100 + 11 = 111.
    EXPECT_EQ(list(-1, 2), 12);
    EXPECT_EQ(levels->levelCount(), 2u);
    EXPECT_EQ(levels->getLevelIdentificatorByXMLPosition(0), privateIds[10]);
    EXPECT_EQ(levels->decodeSingleLevelFromXML(privateIds[11])->num, 111);
    // Another designer's private list holds none of them: an empty list keeps the last one.
    act("designer2");
    EXPECT_EQ(list(-1, 1), 0);
    EXPECT_TRUE(levels->holdsServerList());
    EXPECT_EQ(levels->getLevelIdentificatorByXMLPosition(0), privateIds[10]);
}

TEST_F(DevLevelsClient, OnlyTheAuthorRemovesALevel) {
    ASSERT_EQ(save(12, -1, 60), "success: Level saved!");
    const auto id = app().data->levelServerID;
    int removed = 0;
    act("designer2");
    // Each client has its own event, so the listener is added again after the next act().
    client->onRemoveLevel->addListener([&removed] { ++removed; });
    // Tried once with the author's name passed along and once without; neither may remove the
    // level.
    client->removeLevelFromDB(id, "designer1");
    client->removeLevelFromDB(id);
    // A refused removal raises no event, so the test waits until no transfer is left before it
    // checks that nothing was counted.
    EXPECT_TRUE(pumpUntil([this] { return http->pending() == 0; }));
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(list(id), 1) << "still stored";

    act("designer1");
    client->onRemoveLevel->addListener([&removed] { ++removed; });
    client->removeLevelFromDB(id);
    EXPECT_TRUE(pumpUntil([&removed] { return removed == 1; }));
    EXPECT_EQ(list(id), -1) << "gone";
}

TEST_F(DevLevelsClient, TheBulkUploadAndTheResaveAsProduction) {
    std::string file = "<data>\n";
    // Numbers 2840 to 3060 make 221 levels. The upload takes 2848 to 3051, which is 204, so 8
    // levels before that range and 9 after it test both of its ends.
    for (int n = 2840; n <= 3060; ++n)
        file += "<level version=\"1\" num=\"" + std::to_string(n) +
                "\" treeStarTime=\"90\" matrix=\"[1, 2, 3], [7, 6, " + std::to_string(n % 11) +
                "]\"/>\n";
    ASSERT_TRUE(levels->loadFromText(file + "</data>"));
    // A designer's public level, which the re-save makes private and leaves its author.
    EXPECT_EQ(save(12, -1, 60), "success: Level saved!");
    const auto designersLevel = app().data->levelServerID;

    act("production");
    client->saveLevelRecursion();
    // The cursor is back at 0 once the upload has ended. So many saves need more than the usual 30
    // seconds.
    ASSERT_TRUE(pumpUntil([this] { return client->uploadCursor() == 0; }, 120));
    app().data->isPrivateLevels = 1;
    EXPECT_EQ(list(-1, 1), 204);
    const auto first =
        levels->decodeSingleLevelFromXML(levels->getLevelIdentificatorByXMLPosition(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->num, 2848);
    EXPECT_EQ(first->treeStarTime, 90);
    EXPECT_EQ(first->author, "production");
    // 204 levels fill 20 pages of ten and leave 4 for page 21; position 3 there is the last one,
    // 2848 + 203 = 3051.
    EXPECT_EQ(list(-1, 21), 204);
    EXPECT_EQ(levels->levelCount(), 4u);
    EXPECT_EQ(levels->decodeSingleLevelFromXML(levels->getLevelIdentificatorByXMLPosition(3))->num,
              3051);

    client->fixAllRavuradeLevelsWithVersions();
    ASSERT_TRUE(pumpUntil([this] { return !client->resaveRunning(); }, 120));
    // Every level is now production's private one; the designer's keeps its author.
    EXPECT_EQ(list(-1, 1), 204);
    EXPECT_EQ(list(designersLevel), 1);
    const auto resaved = levels->decodeSingleLevelFromXML(designersLevel);
    ASSERT_NE(resaved, nullptr);
    EXPECT_EQ(resaved->author, "designer1");
    // The re-save leaves the cells alone: the first number is 1 here, as this test did not change
    // the snapshot.
    EXPECT_EQ(resaved->tileMatrix,
              (std::vector<std::vector<std::string>>{{"1", "40", "8"}, {"33", "5", "0"}}));
    act("designer1");
    // Asks for the public list again as the author of the level that was public before the
    // re-save.
    app().data->isPrivateLevels = 0;
    EXPECT_EQ(list(-1, 1), 0) << "no public level is left";
}

}  // namespace
