/*
 * Saves and removes levels on the development level server and runs two bulk jobs, a re-save of
 * downloaded levels and an upload of built-in ones. Requests go through post, which hands its
 * handler an Outcome holding a parsed reply, a raw response or a failure text. The bulk jobs are
 * chains in which the handler of one level starts the next; _resaveQueue and _resaveRunning carry
 * the first, _uploadCursor and _uploadPause the second. The editor's level comes in through the
 * editorLevel callback, set by serveEditor, and leaves as XML.
 */
#include "project/dataBaseManager/DataBaseManager.h"

#include <algorithm>
#include <cmath>

#include "orrinFramework/motion/MainJuggler.h"
#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Url.h"
#include "platform/store/Store.h"
#include "project/app/Application.h"
#include "project/config/BackendSettings.h"
#include "project/data/AppData.h"
#include "project/data/EditingLevelData.h"
#include "project/data/LevelData.h"
#include "project/dialog/InfoDialog.h"
#include "project/editor/EditorBigPanel.h"
#include "project/editor/EditorLocation.h"
#include "project/location/BackMatrix.h"
#include "project/location/GameLocation.h"
#include "project/location/TileMatrix.h"
#include "project/managers/LevelsDecodingManager.h"
#include "project/screen/ScreenManager.h"

namespace project::dataBaseManager {

namespace {
constexpr const char* TAG = "DataBaseManager";

// The comma goes before each code but the first: 3, 0 and 12 give "3,0,12", and an empty list
// gives an empty text.
std::string joined(const std::vector<int>& codes) {
    std::string out;
    for (std::size_t k = 0; k < codes.size(); ++k)
        out += (k ? "," : "") + std::to_string(codes[k]);
    return out;
}

// Plain texts: the level tools show no text ids. Without a screen (a bulk run before the first
// one) the log has it.
void inform(const char* title, const char* text) {
    const auto& screens = app::Application::instance().screenManager;
    if (!screens || !screens->currentScreen) {
        platform::core::Log::info(TAG, std::string(title) + ": " + text);
        return;
    }
    dialog::InfoDialog::create(title, text, false);
}
}  // namespace

std::shared_ptr<DataBaseManager> DataBaseManager::create() {
    return std::make_shared<DataBaseManager>();
}

// The editor keeps only a weak pointer to the client, so a save asked for after the client is gone
// or disposed does nothing. With a null client the saver is still replaced, by one that does
// nothing, which cuts off an earlier client.
void DataBaseManager::serveEditor(const std::shared_ptr<DataBaseManager>& client) {
    const std::weak_ptr<DataBaseManager> weak = client;
    editor::EditorBigPanel::setLevelSaver([weak](int levelNum, int levelServerId, int seconds) {
        if (const auto self = weak.lock(); self && !self->isDisposed)
            self->saveLeveltoDB(levelNum, levelServerId, seconds);
    });
    if (!client)
        return;
    client->editorLevel = []() -> std::optional<EditorLevelSnapshot> {
        const auto* editor = editor::EditorLocation::instance();
        // No open editor gives no level, which traceEditorMatrix turns into an empty text.
        if (!editor)
            return std::nullopt;
        EditorLevelSnapshot level;
        level.cells = editor->cellContents();
        level.num = editor->levelNumber();
        level.colorCount = editor->colorCount();
        level.treeStarTime = editor->timeSeconds();
        level.score = editor->score();
        return level;
    };
}

DataBaseManager::DataBaseManager()
    : onRemoveLevel(orrinFramework::util::EventSender::create(this)) {}

// Runs once; later calls return at the check. The queue, flag and cursor are reset and the pause
// is cancelled before the base class is destroyed, so neither bulk job has a next level waiting.
void DataBaseManager::destroy() {
    if (isDisposed)
        return;
    *_alive = false;
    _resaveQueue.clear();
    _resaveRunning = false;
    _uploadCursor = 0;
    _uploadPause = destroyOneDCObject(_uploadPause);
    onRemoveLevel = freeEventSender(onRemoveLevel);
    Controller::destroy();
}

// 2. Saving --------------------------------------------------------------------------------------
std::string DataBaseManager::resultText(const DevLevelReply& reply) {
    // Only an exact match of the whole message is respelled; another text, such as "no rights",
    // follows the prefix unchanged as "error: no rights".
    if (!reply.isError())
        return "success: " + reply.msg;
    // The studio's own spelling of these two.
    if (reply.msg == "User is undefined!")
        return "error: User is endefined!";
    if (reply.msg == "Device is undefined!")
        return "error: Device is endefined!";
    return "error: " + reply.msg;
}

// The attributes are plain numbers and the rows comma-separated codes, so nothing in the text
// needs XML escaping.
std::string DataBaseManager::traceLevel(const EditorLevelSnapshot& level) {
    std::string out = "<level num=\"" + std::to_string(level.num) + "\" colorCount=\"" +
                      std::to_string(level.colorCount) + "\" treeStarTime=\"" +
                      std::to_string(level.treeStarTime) + "\" moves=\"" +
                      std::to_string(level.moves) + "\" score=\"" + std::to_string(level.score) +
                      "\">\n";
    for (const auto& row : location::CellCodes::encodeRows(level.cells))
        out += "\t<row>" + joined(row) + "</row>\n";
    return out + "</level>";
}

std::string DataBaseManager::traceEditorMatrix() const {
    // A running game location takes precedence over the editor. An empty result means that there
    // is no level to save, and saveLeveltoDB reports it as a failure.
    if (location::GameLocation::instance()) {
        // A test play of the edited level is on screen: its editing level is what was drawn.
        const auto& data = appData();
        const auto editing = data ? data->editingLevelData : nullptr;
        if (!editing)
            return {};
        EditorLevelSnapshot level;
        level.num = editing->num;
        level.colorCount = editing->colorCount;
        level.treeStarTime = editing->treeStarTime;
        level.moves = editing->moves;
        level.score = editing->levelScore;
        // Without a tile matrix the cells stay empty and only the settings are filled in.
        if (const auto& tiles = editing->tileMatrix) {
            for (int i = 0; i < tiles->rowCount; ++i) {
                auto& row = level.cells.emplace_back();
                // Cells are appended row by row and column by column, so level.cells[i][j] matches
                // position (i, j) of both matrices. Without a back matrix, contentOf gets a null
                // back for each cell.
                for (int j = 0; j < tiles->colCount; ++j) {
                    const auto back =
                        editing->backMatrix ? editing->backMatrix->getValue(i, j) : nullptr;
                    const auto tile = tiles->getValue(i, j);
                    row.push_back(location::CellCodes::contentOf(back.get(), tile.get()));
                }
            }
        }
        return traceLevel(level);
    }
    // The callback is empty until serveEditor has set it, and calling an empty std::function
    // throws.
    if (!editorLevel)
        return {};
    auto level = editorLevel();
    if (!level)
        return {};
    // The editor has no moves setting.
    level->moves = 0;
    return traceLevel(*level);
}

void DataBaseManager::saveLeveltoDB(std::int32_t levelNum, std::int32_t levelId,
                                    std::int32_t treeStarTime) {
    const auto& data = appData();
    if (data)
        data->savingProcess = true;
    const auto xml = traceEditorMatrix();
    if (xml.empty()) {
        // Takes the same path as a server answer, so that listeners of savedLevelEvent also hear
        // of a save that was never sent.
        onSaveOutcome({"no level is open in the editor", std::nullopt, nullptr});
        return;
    }
    auto form = identity(data ? data->personId : std::string());
    form.emplace_back("levelNum", std::to_string(levelNum));
    form.emplace_back("treeStarTime", std::to_string(treeStarTime));
    // Private only when the setting is exactly 1; any other value, or no application data, sends
    // "0".
    form.emplace_back("isPrivate", data && data->isPrivateLevels == 1 ? "1" : "0");
    form.emplace_back("levelXML", xml);
    // The value -1 stands for a level without a server id, and the field is then left out instead
    // of being sent as -1.
    if (levelId != -1)
        form.emplace_back("levelId", std::to_string(levelId));
    post({{"action", "levels"}, {"type", "save"}}, form,
         [](DataBaseManager& self, const Outcome& outcome) { self.onSaveOutcome(outcome); });
}

void DataBaseManager::onSaveOutcome(const Outcome& outcome) {
    const auto& data = appData();
    std::string text;
    if (!outcome.reply) {
        platform::core::Log::warning(TAG, "the level was not saved: " + outcome.failure);
        text = "error: " + outcome.failure;
    } else {
        text = resultText(*outcome.reply);
        // The id is stored before savedLevelEvent is raised, so a listener that reads
        // levelServerID already finds the one the server gave. A reply without an id leaves the
        // old value.
        if (!outcome.reply->isError() && outcome.reply->levelId && data)
            data->levelServerID = *outcome.reply->levelId;
    }
    if (data && data->savedLevelEvent)
        data->savedLevelEvent->dispatch(text);
}

// 3. Removing ------------------------------------------------------------------------------------
void DataBaseManager::removeLevelFromDB(std::int32_t levelId, const std::string& author) {
    const auto& data = appData();
    // An empty author stands for the current player; without application data the user id stays
    // empty.
    auto form = identity(author.empty() && data ? data->personId : author);
    form.emplace_back("levelId", std::to_string(levelId));
    post({{"action", "levels"}, {"type", "removeOne"}}, form,
         [](DataBaseManager& self, const Outcome& outcome) {
             // The three results are told differently: no reply clears savingProcess and informs
             // the user, a refusal by the server goes only to the log, and a success raises
             // onRemoveLevel.
             if (!outcome.reply) {
                 platform::core::Log::warning(TAG, "the level was not removed: " + outcome.failure);
                 if (const auto& data = appData())
                     data->savingProcess = false;
                 inform(NO_INTERNET, CANNOT_ERASE);
                 return;
             }
             if (outcome.reply->isError()) {
                 platform::core::Log::info(TAG, "the server kept the level: " + outcome.reply->msg);
                 return;
             }
             // destroy frees this event sender, hence the check.
             if (self.onRemoveLevel)
                 self.onRemoveLevel->dispatch();
         });
}

// 4. The bulk tools ------------------------------------------------------------------------------
void DataBaseManager::fixAllRavuradeLevelsWithVersions() {
    // A second call during a run is ignored; it would otherwise refill the queue that the running
    // chain is emptying.
    if (_resaveRunning)
        return;
    const auto* access = settings();
    if (!access || access->check.empty()) {
        platform::core::Log::error(TAG,
                                   "the re-save needs the production designer's settings "
                                   "(with its check value)");
        return;
    }
    // Set before post, which can call the handler before it returns when the request cannot be
    // sent. The handler clears the flag, and setting it afterwards would block later runs.
    _resaveRunning = true;
    post(
        {{"check", access->check}, {"game", GAME}}, {},
        [](DataBaseManager& self, const Outcome& outcome) {
            std::string error;
            // The request is raw, so post leaves the body unparsed and it is read here, but only
            // if post noted no failure. When the parser gives no error of its own, the message
            // below falls back to that failure.
            const auto download = outcome.failure.empty() && outcome.response
                                      ? DevLevelReply::parseDownload(outcome.response->body, &error)
                                      : std::nullopt;
            if (!download) {
                platform::core::Log::error(
                    TAG, "the download failed: " + (error.empty() ? outcome.failure : error));
                self._resaveRunning = false;
                return;
            }
            // Levels the parser could not use are named in the log and do not stop the others.
            for (const auto& why : download->skipped)
                platform::core::Log::warning(TAG, "not re-saved, " + why);
            self._resaveQueue.assign(download->levels.begin(), download->levels.end());
            platform::core::Log::info(
                TAG, "re-saving " + std::to_string(self._resaveQueue.size()) + " levels");
            // An empty download is handled too: resaveNext finds no level, logs the end and clears
            // the flag.
            self.resaveNext();
        },
        true);
}

void DataBaseManager::resaveNext() {
    // The chain ends here. The message is logged only if the flag is still set, so a run that was
    // already stopped does not report that it is done.
    if (_resaveQueue.empty()) {
        if (_resaveRunning)
            platform::core::Log::info(TAG, "the re-save is done");
        _resaveRunning = false;
        return;
    }
    // Moved out before pop_front, which destroys the element at the front.
    const auto level = std::move(_resaveQueue.front());
    _resaveQueue.pop_front();
    resaveLeveltoDB(level);
}

void DataBaseManager::resaveLeveltoDB(const StoredLevel& level) {
    auto form = identity(PRODUCTION);
    form.emplace_back("isPrivate", "1");
    form.emplace_back("levelId", std::to_string(level.levelId));
    form.emplace_back("levelNum", std::to_string(level.num));
    form.emplace_back("treeStarTime", std::to_string(level.treeStarTime));
    form.emplace_back("levelXML", level.xml);
    // Copied for the handler, because the level passed in belongs to resaveNext and is gone when a
    // later reply arrives.
    const auto levelId = level.levelId;
    post({{"action", "levels"}, {"type", "save"}}, form,
         [levelId](DataBaseManager& self, const Outcome& outcome) {
             // No reply ends the whole run, as the levels after this one would probably meet the
             // same problem; a refusal further down costs only this level, and the chain goes on.
             if (!outcome.reply) {
                 platform::core::Log::error(TAG, "the re-save stops at level id " +
                                                     std::to_string(levelId) + ": " +
                                                     outcome.failure);
                 self._resaveQueue.clear();
                 self._resaveRunning = false;
                 return;
             }
             if (outcome.reply->isError())
                 platform::core::Log::warning(TAG, "level id " + std::to_string(levelId) +
                                                       " was not re-saved: " + outcome.reply->msg);
             self.resaveNext();
         });
}

std::int32_t DataBaseManager::uploadLast() const {
    const auto& data = appData();
    // The stock's size caps the range: with 40 levels in stock and a larger UPLOAD_LAST the result
    // is 40. Without application data the constant alone counts.
    const auto count = data ? data->maxLevelCount() : UPLOAD_LAST;
    return std::min(UPLOAD_LAST, count);
}

void DataBaseManager::saveLevelRecursion() {
    // A cursor of 0 means that no upload is under way, so it starts at UPLOAD_FIRST; otherwise the
    // upload goes on from where the cursor stands.
    if (_uploadCursor == 0)
        _uploadCursor = UPLOAD_FIRST;
    uploadNext();
}

void DataBaseManager::uploadNext() {
    // Lets go of the pause that led here, or cancels one still waiting when the call came from
    // saveLevelRecursion.
    _uploadPause = destroyOneDCObject(_uploadPause);
    const auto last = uploadLast();
    // Levels the stock lacks are passed over.
    std::shared_ptr<data::LevelData> level;
    // Stops at the first level found or past the last number, so a gap in the numbering costs a
    // warning but no request.
    while (_uploadCursor <= last && !level) {
        const auto& data = appData();
        level = data ? data->getLevelDataByNum(_uploadCursor) : nullptr;
        if (!level) {
            platform::core::Log::warning(
                TAG, "no built-in level " + std::to_string(_uploadCursor) + " to upload");
            ++_uploadCursor;
        }
    }
    // No level is left in the range, which counts as a finished upload and not as a failure.
    if (!level) {
        endUpload("");
        return;
    }
    // The handler needs the number of the level it sent, and the cursor has moved on by the time
    // it runs.
    const auto num = _uploadCursor;
    auto form = identity(PRODUCTION);
    form.emplace_back("levelNum", std::to_string(num));
    // Divided by 60 and rounded to the nearest whole number: 80 gives 1 and 90 gives 2. Without
    // the cast, integer division would cut 90 down to 1.
    form.emplace_back("treeStarTime",
                      std::to_string(std::lround(static_cast<double>(level->treeStarTime) / 60)));
    form.emplace_back("isPrivate", "1");
    form.emplace_back("levelXML", localLevelXml(*level));
    // Advanced before post, because a request that cannot be sent calls the handler at once and
    // endUpload sets the cursor to 0. Advancing afterwards would leave it at 1, and the next
    // upload would not start at UPLOAD_FIRST.
    ++_uploadCursor;
    post({{"action", "levels"}, {"type", "save"}}, form,
         [num](DataBaseManager& self, const Outcome& outcome) {
             if (!outcome.reply) {
                 self.endUpload("level " + std::to_string(num) + ": " + outcome.failure);
                 return;
             }
             if (outcome.reply->isError())
                 platform::core::Log::warning(TAG, "level " + std::to_string(num) +
                                                       " was not uploaded: " + outcome.reply->msg);
             // The cursor already points at the next level, so being past the end means that the
             // level just answered was the last, and the job ends without another pause.
             if (self._uploadCursor > self.uploadLast()) {
                 self.endUpload("");
                 return;
             }
             // The next level waits for this delayed call, which spaces the requests out. The call
             // is kept in _uploadPause so that destroy and endUpload can cancel it.
             self._uploadPause =
                 self.addDelayedCall(orrinFramework::motion::MainJuggler::shared(), UPLOAD_PAUSE,
                                     std::function<void()>([&self] { self.uploadNext(); }));
         });
}

void DataBaseManager::endUpload(const std::string& why) {
    // Back to 0, so that the next saveLevelRecursion starts from the beginning, also after a
    // failure. An empty reason means success and tells the user; a failure goes only to the log.
    _uploadCursor = 0;
    _uploadPause = destroyOneDCObject(_uploadPause);
    if (!why.empty()) {
        platform::core::Log::error(TAG, "the upload stops at " + why);
        return;
    }
    inform(FINISHED, FINISHED_TEXT);
}

// Unlike traceLevel it writes no colour count, moves or score, and it joins the cell texts as they
// are stored instead of encoding them.
std::string DataBaseManager::localLevelXml(const data::LevelData& level) {
    std::string out = "<level num=\"" + std::to_string(level.num) + "\" treeStarTime=\"" +
                      std::to_string(std::lround(static_cast<double>(level.treeStarTime) / 60)) +
                      "\">\n";
    for (const auto& row : level.tileMatrix) {
        out += "<row>";
        for (std::size_t k = 0; k < row.size(); ++k)
            out += (k ? "," : "") + row[k];
        out += "</row>\n";
    }
    return out + "</level>";
}

std::string DataBaseManager::getXMLFromLocalData(std::int32_t levelNum) const {
    const auto& data = appData();
    // A number the stock lacks, or missing application data, gives an empty text.
    const auto level = data ? data->getLevelDataByNum(levelNum) : nullptr;
    return level ? localLevelXml(*level) : std::string();
}

// 5. Settings and transport ----------------------------------------------------------------------
const DevLevelSettings* DataBaseManager::settings() {
    // Loaded on first need and kept once loaded; after a failed load the next request tries again.
    // Settings handed in through setSettings, even empty ones, rule out reading from the folder.
    if (!_settings && !_settingsGiven) {
        std::string error;
        _settings = DevLevelSettings::load(
            _settingsFolder.empty() ? platform::store::Store::dataFolder() : _settingsFolder,
            &error);
        // Told once per reason: every request asks again.
        if (!_settings && error != _settingsError)
            platform::core::Log::warning(TAG,
                                         "no access to the development level server: " + error);
        // Kept so that the same reason is not logged again at the next request, while a different
        // one is.
        _settingsError = error;
    }
    // Points into the member, so it must not be held across setSettings or setSettingsFolder.
    return _settings ? &*_settings : nullptr;
}

void DataBaseManager::setSettingsFolder(std::filesystem::path folder) {
    _settingsFolder = std::move(folder);
    // Forgets what was loaded from the former folder, so that the next request reads the new one.
    // Settings given directly stay in force.
    if (!_settingsGiven)
        _settings.reset();
}

// Passing nullopt is a choice as well: it means no access, and the folder is then not consulted.
void DataBaseManager::setSettings(std::optional<DevLevelSettings> settings) {
    _settings = std::move(settings);
    _settingsGiven = true;
}

DataBaseManager::Fields DataBaseManager::identity(const std::string& userId) {
    const auto& data = appData();
    const auto* access = settings();
    // Missing application data or settings give empty fields instead of an error; post itself
    // refuses to send without settings.
    return {{"userId", userId},
            {"deviceId", data ? data->deviceName : std::string()},
            {"gameId", access ? access->gameId : std::string()}};
}

// The query pairs become URL parameters and the form pairs the body. With raw set, the handler
// gets the response and no parsed reply.
void DataBaseManager::post(const Fields& query, const Fields& form, Handler handler, bool raw) {
    const auto& server = config::BackendSettings::devLevelsUrl();
    const auto* access = settings();
    std::string notSent;
    if (server.empty())
        notSent = "no development level server (devLevelsUrl of config/backend.json)";
    else if (!managers::LevelsDecodingManager::isAcceptableServerUrl(server))
        notSent = "the development level server must be https or loopback";
    else if (!access)
        notSent = "no designer access (devLevels.json in the data folder)";
    if (!notSent.empty()) {
        // The handler runs here before post returns, so callers must have their state in order
        // before they call post. Past this point access is not null, which the token header below
        // depends on.
        handler(*this, {notSent, std::nullopt, nullptr});
        return;
    }
    auto request = platform::net::HttpRequest::of(platform::net::Method::Post, server + PATH);
    for (const auto& [name, value] : query)
        request.param(name, value);
    std::string body;
    // Names and values are encoded separately, so an ampersand or equals sign inside the level XML
    // cannot split a field. A levelNum of 12 and an isPrivate of 1 become levelNum=12&isPrivate=1.
    for (const auto& [name, value] : form)
        body += (body.empty() ? "" : "&") + platform::net::Url::encode(name) + "=" +
                platform::net::Url::encode(value);
    request.body = std::move(body);
    request.header("Content-Type", "application/x-www-form-urlencoded");
    request.header("Authorization", "Bearer " + access->token);
    const std::weak_ptr<bool> alive = _alive;
    platform::net::HttpClient::device()->send(
        std::move(request), [this, alive, handler = std::move(handler),
                             raw](const platform::net::HttpResponse& response) {
            if (alive.expired())
                return;
            Outcome outcome;
            // Points at the callback's own argument, so a handler may use it during the call but
            // must not keep it.
            outcome.response = &response;
            // An HTTP error status still counts as an answer, since its body can hold the server's
            // message; other outcomes, with no answer at all, become a failure here.
            if (response.outcome != platform::net::HttpOutcome::Completed &&
                response.outcome != platform::net::HttpOutcome::HttpError) {
                outcome.failure = std::string("no reply from the level server (") +
                                  platform::net::outcomeName(response.outcome) +
                                  (response.error.empty() ? "" : ": " + response.error) + ")";
            } else if (raw) {
                if (!response.ok()) {
                    // The server's own words are added when the body can be parsed; otherwise the
                    // status alone describes the refusal.
                    const auto refusal = DevLevelReply::parse(response.body);
                    outcome.failure = "the level server answered HTTP " +
                                      std::to_string(response.status) +
                                      (refusal ? " " + refusal->msg : std::string());
                }
            } else {
                std::string error;
                // The body is parsed whatever the status, so an error status with a readable body
                // reaches the handler as a reply and not as a failure. This matters to the bulk
                // jobs, which stop on a failure but go on after a refusal.
                outcome.reply = DevLevelReply::parse(response.body, &error);
                if (!outcome.reply)
                    outcome.failure = "the level server's reply (HTTP " +
                                      std::to_string(response.status) + ") is unusable: " + error;
            }
            handler(*this, outcome);
        });
}

}  // namespace project::dataBaseManager
