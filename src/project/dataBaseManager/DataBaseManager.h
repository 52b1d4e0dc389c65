#pragma once
// The client of the development level server, in a developer build only: saves the level open in
// the editor (or in its test play), removes stored levels, and carries two bulk tools for the
// studio's level stock. The application makes one at start-up and hands the level decoder the
// designer's access, so the level browser's lists go out with the same bearer token.
//
// Every request is a POST to <devLevelsUrl>/dev/index.php: the kind in the query, the fields as
// an URL-encoded form, "Authorization: Bearer" with the designer's token (DevLevelSettings); the
// replies are XML (DevLevelReply). Tokens, the check value and bodies are never logged.
//
// Failures are told: a save that cannot be sent, fails in transport or gets no XML back raises
// "error: " and the reason on savedLevelEvent like a refused one (the saved-level note shows it
// and, when it goes, clears savingProcess). A removal that fails so shows "No Internet?".
//
// Sections: 1. constants  2. saving and the level writer  3. removing  4. the bulk tools
//           5. settings and transport
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "orrinFramework/util/EventSender.h"
#include "project/abstract/Controller.h"
#include "project/dataBaseManager/DevLevelReply.h"
#include "project/dataBaseManager/DevLevelSettings.h"
#include "project/dataBaseManager/EditorLevelSnapshot.h"

namespace platform::net {
struct HttpResponse;
}
namespace project::data {
class LevelData;
}

namespace project::dataBaseManager {

class DataBaseManager : public abstract::Controller {
public:
    // 1. Constants -----------------------------------------------------------------------------
    static constexpr const char* PATH = "/dev/index.php";
    // The designer the bulk tools act as, and the bulk download's game name.
    static constexpr const char* PRODUCTION = "production";
    static constexpr const char* GAME = "gfl";
    static constexpr std::int32_t UPLOAD_FIRST = 2848;
    static constexpr std::int32_t UPLOAD_LAST = 3051;
    // Seconds between one upload's reply and the next upload, on the animation clock.
    static constexpr double UPLOAD_PAUSE = 0.05;
    static constexpr const char* NO_INTERNET = "No Internet?";
    static constexpr const char* CANNOT_ERASE = "Cannot ERASE the level";
    static constexpr const char* FINISHED = "Finished";
    static constexpr const char* FINISHED_TEXT = "Finished adding levels";

    static std::shared_ptr<DataBaseManager> create();
    // Makes the client the level editor's: its Save posts through saveLeveltoDB and the level
    // written is the one on the editor's grid with its settings panels' values.
    static void serveEditor(const std::shared_ptr<DataBaseManager>& client);
    DataBaseManager();
    void destroy() override;

    // 2. Saving --------------------------------------------------------------------------------
    // Saves the level open in the editor (or in its test play) as levelNum with that three-star
    // time in seconds; levelId -1 stores a new level, another id replaces that stored level.
    // Sets savingProcess; the result text comes on savedLevelEvent, and a success keeps the
    // reply's levelId in levelServerID.
    void saveLeveltoDB(std::int32_t levelNum, std::int32_t levelId, std::int32_t treeStarTime);
    // The text savedLevelEvent carries for a reply.
    static std::string resultText(const DevLevelReply& reply);
    // The level open in the test play (while a level location exists: the editing level) or
    // in the editor, in server level XML; empty when neither holds one.
    std::string traceEditorMatrix() const;
    // The editor's level while no level location exists; serveEditor sets it.
    std::function<std::optional<EditorLevelSnapshot>()> editorLevel;
    // One level in server level XML: the start tag (num, colorCount, treeStarTime, moves,
    // score), a line "\t<row>codes</row>" per row, "</level>" without a final line feed.
    static std::string traceLevel(const EditorLevelSnapshot& level);

    // 3. Removing ------------------------------------------------------------------------------
    // Removes a stored level; the author defaults to the designer. The server's confirmation
    // raises onRemoveLevel; its refusal does nothing.
    void removeLevelFromDB(std::int32_t levelId, const std::string& author = "");
    std::shared_ptr<orrinFramework::util::EventSender> onRemoveLevel;

    // 4. The bulk tools ------------------------------------------------------------------------
    // Downloads every stored level and saves each again, one after the other, without its
    // version (as production, private). A level that breaks the level limits is not sent.
    void fixAllRavuradeLevelsWithVersions();
    // One step of the re-save: saves that level, then goes on with the queue.
    void resaveLeveltoDB(const StoredLevel& level);
    // Uploads the built-in levels UPLOAD_FIRST to the lower of UPLOAD_LAST and maxLevelCount as
    // new private levels of production, UPLOAD_PAUSE apart; "Finished" shows after the last
    // upload's reply.
    void saveLevelRecursion();
    // A built-in level in the local-level form (num and treeStarTime in whole seconds, rows
    // without a tab); empty when the level is unknown.
    std::string getXMLFromLocalData(std::int32_t levelNum) const;
    static std::string localLevelXml(const data::LevelData& level);
    // For tests and the log: the re-save's queue, the upload's next number (0 when idle).
    std::size_t resaveQueued() const { return _resaveQueue.size(); }
    bool resaveRunning() const { return _resaveRunning; }
    std::int32_t uploadCursor() const { return _uploadCursor; }

    // 5. Settings ------------------------------------------------------------------------------
    // The designer's settings, read from devLevels.json in this folder (the save store's data
    // folder unless set) at first need; nothing, with the reason logged, while unusable.
    const DevLevelSettings* settings();
    void setSettingsFolder(std::filesystem::path folder);
    // Replaces what the file gives (tests).
    void setSettings(std::optional<DevLevelSettings> settings);

private:
    using Fields = std::vector<std::pair<std::string, std::string>>;
    struct Outcome {
        // Set when nothing usable came back: not sent, a transport failure, no XML.
        std::string failure;
        std::optional<DevLevelReply> reply;
        const platform::net::HttpResponse* response = nullptr;
    };
    using Handler = std::function<void(DataBaseManager&, const Outcome&)>;
    // Posts one request; the handler runs on the main thread with its outcome, unless this
    // client is destroyed first. `raw` hands the body over unparsed (the bulk download).
    void post(const Fields& query, const Fields& form, Handler handler, bool raw = false);
    // userId, deviceId and gameId, the fields every request but getOne starts with.
    Fields identity(const std::string& userId);
    void onSaveOutcome(const Outcome& outcome);
    void resaveNext();
    void uploadNext();
    void endUpload(const std::string& why);
    std::int32_t uploadLast() const;

    std::optional<DevLevelSettings> _settings;
    bool _settingsGiven = false;
    std::filesystem::path _settingsFolder;
    std::string _settingsError;
    std::deque<StoredLevel> _resaveQueue;
    bool _resaveRunning = false;
    std::int32_t _uploadCursor = 0;
    std::shared_ptr<abstract::DCObject> _uploadPause;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace project::dataBaseManager
