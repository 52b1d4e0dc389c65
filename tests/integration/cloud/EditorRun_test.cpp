// The level editor's whole round in the game of a developer build, against a development level
// server of the test's own (on the local back end's database): the game, started as with
// --dev-tools, plays docs/screens/editor-run.script from a save without a designer. The script
// opens the editor from the cheat panel, registers "designer1", draws holes, cells with one and
// two under-layers, a lock and a bomb on the default grid, saves, opens the level browser, takes
// the saved level's "Edit" and then the editor's "Play". Each frame the test notes what the game
// shows; afterwards it checks every step against the grid that was drawn: the server holds its
// codes, the browser's page shows its miniature, the editor reopens it cell by cell and the test
// play's board has its holes, layers, lock and bomb. The script's pictures are the README's
// (GF_UPDATE_SCREENS=<folder> copies them there).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "platform/net/Http.h"
#include "platform/net/HttpClient.h"
#include "platform/store/Store.h"
#include "project/app/Application.h"
#include "project/config/BackendSettings.h"
#include "project/data/AppData.h"
#include "project/data/LevelData.h"
#include "project/dataBaseManager/DevLevelSettings.h"
#include "project/editor/EditorLocation.h"
#include "project/editor/EditorScreen.h"
#include "project/location/BackMatrix.h"
#include "project/location/BackTile.h"
#include "project/location/CellCodes.h"
#include "project/location/GameLocation.h"
#include "project/location/Tile.h"
#include "project/location/TileMatrix.h"
#include "project/location/TilesInfo.h"
#include "project/screen/LevelScreen.h"
#include "project/screen/levels/LevelCell.h"
#include "project/screen/levels/Levels.h"
#include "support/game/GameProgram.h"
#include "support/game/OwnLevelServer.h"
#include "support/game/WholeGameRun.h"

namespace {

namespace fs = std::filesystem;
using project::dataBaseManager::DevLevelSettings;
using project::editor::EditorLocation;
using project::editor::EditorScreen;
using project::location::CellCodes;
using project::location::CellContent;
using project::location::GameLocation;
using project::location::TilesInfo;
using project::screen::levels::Levels;
using Grid = std::vector<std::vector<CellContent>>;
using Codes = std::vector<std::vector<int>>;

const fs::path SCRIPT = fs::path(GF_SOURCE_DIR) / "docs" / "screens" / "editor-run.script";
// The pictures the README shows.
const char* const PICTURES[] = {"editor-run-drawn", "editor-run-browser", "editor-run-edit",
                                "editor-run-play"};
constexpr const char* DESIGNER = "designer1";

// The frames of the script's taps (docs/screens/editor-run.script).
constexpr std::int64_t SAVE = 700, LEVELS = 800, SELECT = 1000, EDIT = 1040, PLAY = 1250;

// A cell as the level keeps it: a colour tile's colour is drawn anew on every load.
std::string kept(const CellContent& c) {
    const int kind = TilesInfo::isColor(c.kind) ? 0 : c.kind;
    return std::to_string(kind) + "/" + std::to_string(c.layers) + "/" + std::to_string(c.lock);
}

std::vector<std::string> keptGrid(const Grid& grid) {
    std::vector<std::string> out;
    for (const auto& row : grid) {
        std::string line;
        for (const auto& c : row)
            line += kept(c) + " ";
        out.push_back(line);
    }
    return out;
}

// The rows of a stored level's XML ("1,2,0" a row), as whole numbers.
Codes rowsOf(const pugi::xml_node& level) {
    Codes out;
    for (const auto& row : level.children("row")) {
        auto& codes = out.emplace_back();
        std::stringstream in(row.text().as_string());
        std::string piece;
        while (std::getline(in, piece, ','))
            codes.push_back(std::stoi(piece));
    }
    return out;
}

class EditorRun : public support::game::WholeGameRun {
protected:
    EditorRun() : WholeGameRun("gf_editor_run") {}

    void SetUp() override {
        WholeGameRun::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        server = std::make_unique<support::game::OwnLevelServer>(dir.path() / "levels");
        if (server->url.empty())
            GTEST_SKIP() << "needs " << server->unavailableReason();
        // The designer's settings in the game's data folder, as the README tells a designer; the
        // store's folder is that folder too, as --data-dir makes it.
        fs::create_directories(dir.path() / "data");
        platform::store::Store::setDataFolder(dir.path() / "data");
        fs::copy_file(server->clientFile(DESIGNER),
                      dir.path() / "data" / DevLevelSettings::FILE_NAME,
                      fs::copy_options::overwrite_existing);
        std::string error;
        const auto settings =
            DevLevelSettings::parse(support::game::readFile(server->clientFile(DESIGNER)), &error);
        ASSERT_TRUE(settings) << error;
        token = settings->token;
    }
    void TearDown() override {
        WholeGameRun::TearDown();
        project::app::Application::withDevTools = false;
        server.reset();
    }

    // Asks the server for one stored level, as the designer; the reply's body comes on the next
    // frames (a headless frame waits for the transfers under way).
    void askServerFor(std::int32_t levelId) {
        auto request = platform::net::HttpRequest::of(platform::net::Method::Post,
                                                      server->url + "/dev/index.php");
        request.param("action", "levels").param("type", "getOne");
        request.body = "levelId=" + std::to_string(levelId);
        request.header("Content-Type", "application/x-www-form-urlencoded");
        request.header("Authorization", "Bearer " + token);
        platform::net::HttpClient::device()->send(
            std::move(request), [this](const platform::net::HttpResponse& r) { stored = r.body; });
    }

    std::unique_ptr<support::game::OwnLevelServer> server;
    std::string token;
    std::optional<std::string> stored;
};

// What the frames showed.
struct Seen {
    Grid drawn;               // the editor's grid just before "Save"
    int drawnScore = -1;      // and its three-star score
    std::int64_t saved = -1;  // the frame the reply's level id arrived
    std::int32_t savedId = -1;
    std::int64_t listed = -1;  // the browser's page with the saved level
    std::size_t miniatureCells = 0;
    std::int64_t reopened = -1;  // the editor on the stored level
    Grid reopenedGrid;
    int reopenedScore = -1;
    std::int64_t played = -1;  // the test play's board
    std::vector<std::string> playedGrid;
};

TEST_F(EditorRun, ADrawnLevelIsSavedListedEditedAndPlayed) {
    writeSave([](project::data::AppData&) {});
    // As --dev-tools, at the level server of this test.
    if (!startGame(SCRIPT, [this] {
            project::app::Application::withDevTools = true;
            project::config::BackendSettings::setDevLevelsUrl(server->url);
        }))
        return;
    auto& app = project::app::Application::instance();
    ASSERT_TRUE(app.cheats) << "the panel of a developer build started with --dev-tools";

    Seen seen;
    playScript([&] {
        const std::int64_t frame = rt()->frameCount();
        auto* editor = EditorLocation::instance();
        if (frame == SAVE - 1 && editor) {
            seen.drawn = editor->cellContents();
            seen.drawnScore = editor->score();
        }
        if (seen.saved < 0 && frame >= SAVE && app.data && app.data->levelServerID > 0) {
            seen.saved = frame;
            seen.savedId = app.data->levelServerID;
            askServerFor(seen.savedId);
        }
        if (seen.listed < 0 && seen.savedId > 0)
            if (const auto browser = screenOf<Levels>())
                for (const auto& cell : browser->cells())
                    if (cell->levelData && cell->levelData->serverID == seen.savedId) {
                        seen.listed = frame;
                        seen.miniatureCells = cell->backTiles().size();
                    }
        if (seen.reopened < 0 && frame >= EDIT && editor)
            if (const auto s = screenOf<EditorScreen>(); s && s->isExistEditLevel()) {
                seen.reopened = frame;
                seen.reopenedGrid = editor->cellContents();
                seen.reopenedScore = editor->score();
            }
        if (seen.played < 0 && frame >= PLAY && screenOf<project::screen::LevelScreen>())
            if (auto* level = GameLocation::instance(); level && level->tileMatrix) {
                seen.played = frame;
                for (int i = 0; i < level->tileMatrix->rowCount; ++i) {
                    std::string line;
                    for (int j = 0; j < level->tileMatrix->colCount; ++j) {
                        const auto back = level->backMatrix->getValue(i, j);
                        const auto tile = level->tileMatrix->getValue(i, j);
                        line += kept(CellCodes::contentOf(back.get(), tile.get())) + " ";
                    }
                    seen.playedGrid.push_back(line);
                }
            }
    });
    ASSERT_NO_FATAL_FAILURE(checkCleanRun());

    // The designer the dialog registered is the one whose token the data folder holds.
    EXPECT_EQ(app.data->personId, DESIGNER);
    // The taps drew what the script says, on the default 5 x 7 grid: holes in the four corners,
    // one layer under (0, 1) and (0, 2), two under (1, 1) to (1, 3), a lock on (2, 3), a bomb
    // on (3, 4); the rest plain colour tiles.
    ASSERT_EQ(seen.drawn.size(), 5u) << "no editor before Save; " << dialogNames();
    ASSERT_EQ(seen.drawn[0].size(), 7u);
    const auto drawn = keptGrid(seen.drawn);
    const std::vector<std::string> expected = {
        "-1/-1/0 0/1/0 0/1/0 0/0/0 0/0/0 0/0/0 -1/-1/0 ",
        "0/0/0 0/2/0 0/2/0 0/2/0 0/0/0 0/0/0 0/0/0 ",
        "0/0/0 0/0/0 0/0/0 0/2/1 0/0/0 0/0/0 0/0/0 ",
        "0/0/0 0/0/0 0/0/0 0/0/0 8/0/0 0/0/0 0/0/0 ",
        "-1/-1/0 0/0/0 0/0/0 0/0/0 0/0/0 0/0/0 -1/-1/0 ",
    };
    EXPECT_EQ(drawn, expected);

    // Save: the server's reply named the stored level, which holds the drawn grid's codes.
    ASSERT_GE(seen.saved, SAVE) << "the save brought no level id";
    EXPECT_LT(seen.saved, LEVELS);
    ASSERT_TRUE(stored) << "the server did not answer the question for the stored level";
    pugi::xml_document reply;
    ASSERT_TRUE(reply.load_string(stored->c_str())) << *stored;
    const auto root = reply.document_element();
    EXPECT_STREQ(root.attribute("status").as_string(), "success") << *stored;
    const auto entry = root.child("levelVal");
    EXPECT_EQ(entry.attribute("levelId").as_int(), seen.savedId);
    EXPECT_STREQ(entry.attribute("author").as_string(), DESIGNER);
    EXPECT_EQ(rowsOf(entry.child("level")), CellCodes::encodeRows(seen.drawn)) << *stored;

    // Levels: the browser's page holds the saved level, its miniature a back cell for each of the
    // 31 cells that are no hole.
    EXPECT_GT(seen.listed, LEVELS) << "the browser never showed level " << seen.savedId;
    EXPECT_LT(seen.listed, SELECT);
    EXPECT_EQ(seen.miniatureCells, 31u);

    // Edit: the editor on the stored level, cell by cell the drawn grid.
    EXPECT_GE(seen.reopened, EDIT) << "Edit never reopened the editor";
    EXPECT_LT(seen.reopened, PLAY);
    EXPECT_EQ(keptGrid(seen.reopenedGrid), drawn);
    EXPECT_EQ(CellCodes::encodeRows(seen.reopenedGrid), CellCodes::encodeRows(seen.drawn));
    // With the three-star score it was saved with, so a save after the edit keeps it.
    EXPECT_EQ(seen.drawnScore, 5000) << "the score panel's start";
    EXPECT_EQ(seen.reopenedScore, seen.drawnScore);

    // Play: the test play's board has the same holes, layers, lock and bomb (its colours are
    // drawn anew).
    EXPECT_GE(seen.played, PLAY) << "Play never started the test play";
    EXPECT_EQ(seen.playedGrid, drawn);

    keepPictures({std::begin(PICTURES), std::end(PICTURES)});
}

}  // namespace
