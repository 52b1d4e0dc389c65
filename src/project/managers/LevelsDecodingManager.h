#pragma once
// The level decoder: holds one level file and turns level numbers into LevelData records.
//
// At start-up createLevelDataFromXML() chooses the file once: the newer file that the publisher
// utility downloaded, when it holds a level numbered the current level count, else the file
// packed with the application. A level is served by the held file unless that file lacks it,
// holds fewer entries than the level count, or breaks the level limits of LevelFile (the reason
// is logged); the packed file serves it then. A level found in neither gives no record.
//
// The last record is kept (a one-entry cache), emptied whenever the held file changes. A
// development-server list (loadLevelsFromDB) replaces the held file until the next start.
//
// Sections: 1. choosing and holding a file  2. decoding  3. the development server
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "orrinFramework/util/EventSender.h"
#include "project/data/LevelData.h"
#include "project/managers/LevelFile.h"

namespace project::managers {

// What the development level server asks of a designer: its game id and the designer's bearer
// token. They live in the developer's data folder, never in the repository, and are never logged.
struct DevServerAccess {
    std::string gameId;
    std::string token;
    bool usable() const { return !gameId.empty() && !token.empty(); }
};

class LevelsDecodingManager {
public:
    static constexpr const char* PACKED_FILE = "assets/levels.xml";
    static constexpr const char* DEV_SERVER_PATH = "/dev/index.php";
    // The number of levels play may ask for when no save store tells (tests and tools).
    static constexpr std::int32_t DEFAULT_LEVEL_COUNT = 4297;

    LevelsDecodingManager();
    ~LevelsDecodingManager();

    // 1. Choosing ------------------------------------------------------------------------------
    void createLevelDataFromXML();
    // True once a level file was loaded successfully and is held.
    bool isLoaded() const { return _held != nullptr; }
    // Holds this text as the packed file and as the held file (tools, tests, fuzzing). False,
    // with the reason logged, when it does not parse.
    bool loadFromText(std::string_view xml);
    // Holds this text as the newer file in front of the packed one, under the newer file's
    // rules of choice (it must hold the level count's level). True when it was chosen.
    bool chooseNewerFile(std::string_view xml);
    bool holdsNewerFile() const { return _held && _held == _newer; }
    bool holdsServerList() const { return _held && _held->kind() == LevelFile::Kind::ServerList; }
    std::size_t levelCount() const { return _held ? _held->size() : 0; }

    // The level count play may ask for; the save store's unless replaced (tests).
    std::function<std::int32_t()> currentLevelCount;

    // 2. Decoding ------------------------------------------------------------------------------
    // The record of a level number (of a server level id while a server list is held); the
    // same object when the last decoded record has that number. Null when no file gives it.
    std::shared_ptr<data::LevelData> decodeSingleLevelFromXML(std::int32_t level);
    // The id (server list) or the number (built-in form) at that position; -1 when none.
    std::int32_t getLevelIdentificatorByXMLPosition(std::int32_t position) const;
    void clearLevelEditorXML() {}

    // 3. Development server --------------------------------------------------------------------
    // A page of levels (levelId -1) or one level from the development server; nothing without
    // a valid server address (https, or http on the loopback) or without the designer's access.
    // The answer is taken only while the application is active.
    void loadLevelsFromDB(std::int32_t levelId = -1, std::int32_t pageNum = -1);
    // The designer's access, asked at each request; a developer build's level-server client sets
    // it at start-up. Unset (a player's build): no request is made.
    std::function<DevServerAccess()> serverAccess;
    // A server answer as it arrives (public for the tests of the answer rules).
    void onServerAnswer(std::string_view body);
    // Raised with the list's count (int) when a non-empty list became the held file, without
    // argument for an empty one.
    std::shared_ptr<orrinFramework::util::EventSender> levelAreLoadedEvent;

    // Whether a development-server address may be used: https, or http to a loopback host.
    static bool isAcceptableServerUrl(std::string_view url);

private:
    std::int32_t levelCountNow() const;
    void hold(std::shared_ptr<LevelFile> file);
    bool ensurePacked();
    std::shared_ptr<data::LevelData> decodeFromPacked(std::int32_t level, const std::string& why);

    std::shared_ptr<LevelFile> _packed;
    std::shared_ptr<LevelFile> _newer;
    std::shared_ptr<LevelFile> _held;
    bool _packedTried = false;
    bool _chosen = false;
    std::shared_ptr<data::LevelData> _last;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace project::managers
